/*
 * Runs the host's edit, apply and about commands on the probe bundle and judges each run by its
 * exit status, its messages, the probe's log and the files left behind. Tests that call Run stay
 * in this process, so they can read back the variables a command sets; those that call RunHost or
 * RunProgram start the real program, where its streams and exit status count. Runs inside one test
 * share the sidecar beside the image, the state file and the log. A second run therefore picks up
 * what the first stored, and tests unlink the log before a run whose selectors they compare.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "CommandFixture.h"
#include "HostFixtures.h"
#include "ScratchFolder.h"
#include "host/Commands.h"
#include "host/HostFiles.h"
#include "host/PngFile.h"
#include "host/Room.h"

namespace {

using HostTest::HostCommands;
using HostTest::Lines;
using HostTest::LineStarting;
using HostTest::ReadAll;
using HostTest::Selectors;

// The type under which the sidecar's resources are looked up; ParseSidecar's map has it as key,
// with a list of strings for each type.
constexpr std::uint32_t kTvln = HOST_FOURCC('T', 'v', 'l', 'n');

// Two runs in a chain: edit writes out.png, its sidecar and the state file, then apply takes
// out.png as input and output and has to find what edit stored. The numbers in the probe's strings
// (run 1, desc 1, count=1) tell which run wrote them.
TEST_F(HostCommands, EditThenApplyCallTheirSelectorsAndCarryResourcesDescriptorAndDataHandle)
{
    // Ten wide, six high, three channels of 8 bits; the probe's left half is then columns 0 to 4.
    Host::PngImage original = HostTest::Pattern(10, 6, 3, 8);
    std::string in = Image(original);
    std::string out = dir / "out.png";
    ASSERT_EQ(Run({"edit", in, "-o", out, "--headless", "--script", Script()}), 0) << messages.str();
    auto first = Lines(log);
    // Selector 1 asks for the parameters, 2 prepares, 3 starts and 5 finishes. The apply run below
    // goes without 1, as it repeats stored parameters.
    EXPECT_EQ(Selectors(first), (std::vector<std::string>{"1", "2", "3", "5"}));
    // The data handle is the one the probe made at the parameters selector.
    const std::string started =
        "start plip=0x0 vers=0xd0001 name=picture.png| mode=3 planes=3 size=10x6 selection=0 clipboard=0 play=1 "
        "descriptor=none data=0\\n0\\0\\0";
    // Compares the beginning of the line alone, so what follows the data's first bytes may vary.
    // The log shows those bytes escaped: the expected text has a backslash and an n where the data
    // has a line feed, which keeps the entry on one line for Lines.
    EXPECT_EQ(LineStarting(first, "start ").substr(0, started.size()), started);
    // The left half is inverted, the rest is the input's.
    Host::PngImage edited = Host::ReadPng(out, Host::PngForm::kColor);
    // Stops the test here on a size mismatch, since the loop below indexes all 10 * 6 * 3 = 180
    // samples of both images.
    ASSERT_EQ(edited.pixels.size(), original.pixels.size());
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 10; ++x)
            for (int k = 0; k < 3; ++k) {
                // Samples are interleaved by pixel, rows from the top: x=4, y=1, k=2 gives (10 +
                // 4) * 3 + 2 = 44, in the inverted half, while x=5 is the first column left alone.
                std::size_t i = std::size_t((y * 10 + x) * 3 + k);
                EXPECT_EQ(edited.pixels[i], x < 5 ? 255 - original.pixels[i] : original.pixels[i]) << x << "," << y;
            }
    Host::SidecarContents side = Host::ParseSidecar(ReadAll(out + ".marrowick"));
    EXPECT_EQ(side.resources.at(kTvln), std::vector<std::string>{"run 1"});
    EXPECT_EQ(side.descriptor, std::optional<std::string>("desc 1"));
    EXPECT_EQ(StateSlot(), "count=1");
    // Image wrote the file with the same EncodePng call, so encoding the original again has to
    // give the file's exact bytes.
    EXPECT_EQ(ReadAll(in), Host::EncodePng(original, {})) << "the input stays as it was";

    // Without this the first run's selectors could still stand in the log when the second list is
    // compared.
    unlink(log.c_str());
    ASSERT_EQ(Run({"apply", out, "-o", out}), 0) << messages.str();
    auto second = Lines(log);
    EXPECT_EQ(Selectors(second), (std::vector<std::string>{"2", "3", "5"}));
    // Each field shows where its value was kept: "desc 1" comes from the sidecar of out.png,
    // count=1 from the state file. The name is now out.png, since apply reads the first run's
    // output.
    EXPECT_EQ(LineStarting(second, "start "),
              "start plip=0x1 vers=0xd0001 name=out.png| mode=3 planes=3 size=10x6 selection=0 clipboard=0 play=2 "
              "descriptor=desc 1 data=count=1");
    // Inverting a sample twice gives it back, 255 - (255 - v) = v, so equal pixels show that apply
    // read the edited image and not picture.png.
    EXPECT_EQ(Host::ReadPng(out, Host::PngForm::kColor).pixels, original.pixels) << "inverted twice";
    side = Host::ParseSidecar(ReadAll(out + ".marrowick"));
    EXPECT_EQ(side.resources.at(kTvln), std::vector<std::string>{"run 2"});
    EXPECT_EQ(side.descriptor, std::optional<std::string>("desc 2"));
    EXPECT_EQ(StateSlot(), "count=2");
    struct stat st;
    ASSERT_EQ(stat((out + ".marrowick").c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: the sidecar is for its owner
    // to read and write, and for nobody else.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// The test's folders start empty, so there is neither a sidecar nor a state file to read. Their
// absence is no error: the record carries none for both and the run succeeds.
TEST_F(HostCommands, ApplyWithoutAStoredDescriptorPassesNone)
{
    std::string in = Image(HostTest::Pattern(4, 4, 3, 8));
    ASSERT_EQ(Run({"apply", in}), 0) << messages.str();
    EXPECT_NE(LineStarting(Lines(log), "start ").find("descriptor=none data=none"), std::string::npos);
}

TEST_F(HostCommands, SixteenBitSamplesTheProbeLeavesKeepTheirBits)
{
    Host::PngImage original = HostTest::Pattern(8, 3, 4, 16);
    std::string in = Image(original);
    std::string out = dir / "out.png";
    ASSERT_EQ(Run({"edit", in, "-o", out, "--headless", "--script", Script()}), 0) << messages.str();
    Host::PngImage edited = Host::ReadPng(out, Host::PngForm::kColor);
    // Depth and channel count are checked before the loop because its index and Sample16 rely on
    // four 16-bit samples a pixel.
    ASSERT_EQ(edited.depth, 16);
    ASSERT_EQ(edited.channels, 4) << "RGBA when the layer has transparency";
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 8; ++x)
            for (int k = 0; k < 4; ++k) {
                std::size_t i = std::size_t((y * 8 + x) * 4 + k);
                std::uint16_t v = HostTest::Sample16(original, i);
                // The probe inverts in the host's range, which ends at 32768, so the expected
                // value goes through the same two conversions, rounding included. Alpha (k = 3)
                // and the right half are compared with the raw v: the file's 65536 values do not
                // fit one to one in the host's 32769, so a plain round trip would lose bits.
                std::uint16_t expected =
                    (x < 4 && k < 3) ? Host::HostToFile16(std::uint16_t(32768 - Host::FileToHost16(v))) : v;
                EXPECT_EQ(HostTest::Sample16(edited, i), expected) << x << "," << y << "," << k;
            }
}

TEST_F(HostCommands, SelectionAndClipboardReachTheRecord)
{
    std::string in = Image(HostTest::Pattern(6, 6, 3, 8));
    // The selection is one channel of the image's own size; another size is refused, as the 4x5
    // case further down shows. The clipboard image may differ in size, here 3x2.
    std::string mask = Image(HostTest::Pattern(6, 6, 1, 8), "mask.png");
    std::string clip = Image(HostTest::Pattern(3, 2, 4, 8), "clip.png");
    ASSERT_EQ(Run({"edit", in, "--headless", "--script", Script(), "--selection", mask, "--clipboard", clip}), 0)
        << messages.str();
    EXPECT_NE(LineStarting(Lines(log), "start ").find("selection=1 clipboard=1"), std::string::npos);
}

TEST_F(HostCommands, ALowerLayerGivesTheDocumentTwoLayersAndIsNotWritten)
{
    Host::PngImage original = HostTest::Pattern(6, 4, 4, 8);
    std::string in = Image(original);
    std::string lower = Image(HostTest::Pattern(6, 4, 3, 8), "lower.png");
    std::string out = dir / "out.png";
    ASSERT_EQ(Run({"apply", in, "-o", out, "--lower", lower}), 0) << messages.str();
    EXPECT_EQ(LineStarting(Lines(log), "layers "), "layers 2");
    // The lower image has three channels and the input four, so the channel count tells which
    // layer was written.
    Host::PngImage written = Host::ReadPng(out, Host::PngForm::kColor);
    EXPECT_EQ(written.channels, 4) << "the image's own layer";
    // The lower layer has to match the image's size: 5x4 under 6x4 ends the run. Run empties the
    // messages first, so the text found below is from this run.
    ASSERT_EQ(Run({"apply", in, "--lower", Image(HostTest::Pattern(5, 4, 3, 8), "small.png")}), Host::kExitFailure);
    EXPECT_NE(messages.str().find("lower layer"), std::string::npos) << messages.str();
}

// One row of the table: the probe is told to give `value` at `selector`, and the rest is what the
// host should make of it. `value` is text because it travels in an environment variable.
// `selectors` is the log's full list, in which the entry that was overridden ends in " answers "
// and the value.
struct Answer {
    const char* what;
    const char* command;
    int selector;
    const char* value;
    int exit;
    std::vector<std::string> selectors;
    // Stands for the output and its sidecar together: a run leaves both or neither.
    bool written;
    // An empty text is found in any message, so such rows check nothing about the wording.
    const char* message;
};

// Joins the fixture's folders, log and variables with GetParam, so that each row runs as a test of
// its own with fresh state.
class HostAnswers : public HostCommands, public ::testing::WithParamInterface<Answer> {};

TEST_P(HostAnswers, MapToExitStatus)
{
    const Answer& a = GetParam();
    // Goes through the fixture's Set, so TearDown puts the variable back and the next row does not
    // inherit the answer.
    Set(("PROBE_ANSWER_" + std::to_string(a.selector)).c_str(), a.value);
    std::string in = Image(HostTest::Pattern(4, 4, 3, 8));
    std::string out = dir / "out.png";
    std::vector<std::string> args = {a.command, "--headless", "--script", Script()};
    // about takes no image and would refuse one as an unexpected argument, so its rows go without
    // input and output.
    if (std::string(a.command) != "about")
        args.insert(args.end(), {in, "-o", out});
    EXPECT_EQ(Run(args), a.exit) << messages.str();
    EXPECT_EQ(Selectors(Lines(log)), a.selectors);
    EXPECT_EQ(access(out.c_str(), F_OK) == 0, a.written);
    EXPECT_EQ(access((out + ".marrowick").c_str(), F_OK) == 0, a.written);
    EXPECT_NE(messages.str().find(a.message), std::string::npos) << messages.str();
}

// An answer of 1 means the plug-in stopped without an error to report and gives exit 1; a negative
// answer is an error and gives exit 2, with its number in the message. That holds for -128 too. A
// failure up to selector 3 writes nothing, while one at selector 5 comes after the image was
// changed, so the files are there although the exit status is 2.
INSTANTIATE_TEST_SUITE_P(
    Results, HostAnswers,
    ::testing::Values(
        Answer{"parameters_refused", "edit", 1, "1", 1, {"1 answers 1"}, false, ""},
        Answer{"prepare_out_of_memory",
               "edit",
               2,
               "-108",
               2,
               {"1", "2 answers -108"},
               false,
               "host error -108: not enough memory"},
        Answer{"start_cancelled", "edit", 3, "1", 1, {"1", "2", "3 answers 1"}, false, ""},
        Answer{"start_user_cancelled", "apply", 3, "-128", 2, {"2", "3 answers -128"}, false, "-128"},
        Answer{"unsuitable_host",
               "edit",
               1,
               "-30900",
               2,
               {"1 answers -30900"},
               false,
               "-30900: the plug-in does not run in this host"},
        Answer{"finish_fails_after_applying", "edit", 5, "-50", 2, {"1", "2", "3", "5 answers -50"}, true, "-50"},
        Answer{"about_fails", "about", 0, "-109", 2, {"0 answers -109"}, false, "-109"},
        Answer{"about_shown_error", "about", 0, "1", 1, {"0 answers 1"}, false, ""}),
    [](const auto& info) { return std::string(info.param.what); });

// about calls selector 0 and no other, so nothing is prepared, started or finished and no image is
// needed.
TEST_F(HostCommands, AboutCallsSelectorZeroWithTheBasicSuite)
{
    EXPECT_EQ(Run({"about", "--headless", "--script", Script()}), 0) << messages.str();
    auto lines = Lines(log);
    EXPECT_EQ(Selectors(lines), std::vector<std::string>{"0"});
    EXPECT_EQ(LineStarting(lines, "about "), "about basic=1 ports=1");
}

TEST_F(HostCommands, TheHostsOwnFailuresExitThreeWithTheirReason)
{
    std::string good = Image(HostTest::Pattern(4, 4, 3, 8));
    std::string bytes = ReadAll(good);
    std::string truncated = dir / "truncated.png";
    // A PNG ends in an IEND chunk of 12 bytes, so cutting 20 also takes the last 8 bytes of the
    // chunk before it: its CRC and 4 bytes of data.
    std::ofstream(truncated, std::ios::binary) << bytes.substr(0, bytes.size() - 20);
    std::string badCrc = dir / "crc.png";
    std::string corrupted = bytes;
    // The offset is 8 bytes of signature, 4 of length, 4 of type and 13 of IHDR data, 29 in all;
    // flipping one bit there leaves the header's fields intact.
    corrupted[29] ^= 1; // the IHDR's CRC
    std::ofstream(badCrc, std::ios::binary) << corrupted;
    std::string huge = dir / "huge.png";
    std::string wide = bytes;
    // The width is big-endian at offset 16: 0x7531 is 30001, one over the limit, and the height
    // stays 4. The CRC is left as it was and no longer matches, so the message expected below
    // requires the size to be refused before the CRC is.
    wide[16] = 0, wide[17] = 0, wide[18] = 0x75, wide[19] = 0x31; // 30001 pixels wide
    std::ofstream(huge, std::ios::binary) << wide;
    std::string noBundle = dir / "Nothing.plugin";
    // The folder exists and is named like a bundle but holds no library, which sets this case
    // apart from Absent.plugin, where the folder itself is missing.
    mkdir(noBundle.c_str(), 0700);
    std::string settings = dir / "settings.txt";
    std::ofstream(settings) << "TSiz = lots\n";
    struct Case {
        std::vector<std::string> args;
        // False for rows that bring their own --plugin, and for the bare -o, which has to stay the
        // last word of the command line.
        bool probe;
        const char* message;
    };
    const Case cases[] = {
        {{"edit", truncated}, true, "truncated.png: cannot read the PNG"},
        {{"edit", badCrc}, true, "crc.png: cannot read the PNG: IHDR: CRC error"},
        {{"apply", huge},
         true,
         "huge.png: cannot read the PNG: 30001x4 is larger than the 30000 pixels a side allowed"},
        {{"edit", dir / "missing.png"}, true, "missing.png"},
        {{"edit", good, "--plugin", noBundle}, false, "Nothing.so"},
        {{"edit", good, "--plugin", dir.Path()}, false, "name ends in .plugin"},
        {{"edit", good, "--plugin", dir / "Absent.plugin"}, false, "no such plug-in bundle"},
        {{"edit", good, "--settings", settings}, true, "settings line 1"},
        {{"edit", good, "--script", dir / "no-script"}, true, "no such script"},
        {{"edit", good, "--selection", Image(HostTest::Pattern(4, 5, 1, 8), "tall.png")}, true, "the selection is 4x5"},
        {{"apply"}, true, "apply needs an IMAGE"},
        {{"paint", good}, true, "unknown command paint"},
        {{"edit", good, "--bogus"}, true, "unknown option --bogus"},
        {{"edit", good, "-o"}, false, "-o needs a value"},
    };
    for (const Case& c : cases) {
        unlink(log.c_str());
        // A script is given up front so that a row fails for its own reason and not for want of
        // one. Where a row names another --script, the later one has to count.
        std::vector<std::string> args = {"--headless", "--script", Script()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        EXPECT_EQ(Run(args, c.probe), 3) << c.args[0];
        EXPECT_NE(messages.str().find(c.message), std::string::npos) << messages.str();
        // Passes when there is no log at all and also when there is one without selector lines.
        EXPECT_FALSE(access(log.c_str(), F_OK) == 0 && !Selectors(Lines(log)).empty()) << "no selector was called";
    }
}

// A sidecar or state file that does not read stops the run before any selector, and
// the message says which file it is and what it holds: the state file lies out of sight.
TEST_F(HostCommands, AKeptFileThatDoesNotReadIsNamedWithWhatItHolds)
{
    std::string in = Image(HostTest::Pattern(4, 4, 3, 8));
    // mkdir makes one level at a time, so the parent has to come first.
    mkdir((dir / "state").c_str(), 0700);
    mkdir((dir / "state/marrowick-host").c_str(), 0700);
    const std::string state = dir / "state/marrowick-host/state";
    const struct {
        std::string path;
        const char* holds;
    } cases[] = {{in + ".marrowick", "the planes and the last run of picture.png"},
                 {state, "the private clipboard between runs"}};
    for (const auto& c : cases) {
        std::ofstream(c.path, std::ios::binary) << "not what the host writes";
        unlink(log.c_str());
        EXPECT_EQ(Run({"edit", in, "--headless", "--script", Script()}), 3);
        EXPECT_NE(messages.str().find(c.path + ": "), std::string::npos) << messages.str();
        EXPECT_NE(messages.str().find(c.holds), std::string::npos) << messages.str();
        EXPECT_TRUE(Selectors(Lines(log)).empty()) << c.path;
        // The broken sidecar has to go before the next round, or it could stop the run before the
        // state file is reported.
        unlink(c.path.c_str());
    }
}

TEST_F(HostCommands, ALinkAtTheSidecarOrStatePathStopsTheRun)
{
    std::string in = Image(HostTest::Pattern(4, 4, 3, 8));
    std::string target = dir / "target";
    // This text is no valid sidecar or state either, so the check for "symbolic link" tells a
    // refusal of the link itself from a failure to parse what it points to.
    std::ofstream(target) << "keep";
    ASSERT_EQ(symlink(target.c_str(), (in + ".marrowick").c_str()), 0);
    EXPECT_EQ(Run({"edit", in, "--headless", "--script", Script()}), 3);
    EXPECT_NE(messages.str().find("symbolic link"), std::string::npos) << messages.str();
    // Removes the link and leaves its target, so that the second run gets as far as the link at
    // the state path.
    unlink((in + ".marrowick").c_str());

    mkdir((dir / "state").c_str(), 0700);
    mkdir((dir / "state/marrowick-host").c_str(), 0700);
    ASSERT_EQ(symlink(target.c_str(), (dir / "state/marrowick-host/state").c_str()), 0);
    EXPECT_EQ(Run({"edit", in, "--headless", "--script", Script()}), 3);
    EXPECT_NE(messages.str().find("symbolic link"), std::string::npos) << messages.str();
    // Neither run wrote through its link.
    EXPECT_EQ(ReadAll(target), "keep");
}

TEST_F(HostCommands, TheUserInterfaceOptionsReachThePlatformThroughItsVariables)
{
    std::string in = Image(HostTest::Pattern(4, 4, 3, 8));
    std::string script = dir / "events.txt";
    std::ofstream(script) << "\n";
    // Run works inside this process, so what the command sets with its variables is still there
    // for getenv afterwards.
    ASSERT_EQ(Run({"edit", in, "--headless", "--script", script}), 0) << messages.str();
    EXPECT_STREQ(getenv("ORTHELION_DISPLAY"), "headless");
    EXPECT_EQ(std::string(getenv("ORTHELION_EVENT_SCRIPT")), script);
    // The image's folder, made absolute, for a save panel that is given none.
    char* folder = realpath(in.substr(0, in.rfind('/')).c_str(), nullptr);
    ASSERT_NE(folder, nullptr);
    EXPECT_STREQ(getenv("ORTHELION_DOCUMENT_FOLDER"), folder);
    // realpath allocates its result when it is given no buffer, and the caller has to free it.
    free(folder);
    // The files a screenshot of the script may not replace, with what each is; names
    // with a tab, a line feed or a backslash fit in one line.
    const std::string odd = Image(HostTest::Pattern(4, 4, 3, 8), "a\tb\nc\\d.png");
    const std::string out = dir / "out.png", state = dir / "state/marrowick-host/state";
    ASSERT_EQ(Run({"edit", odd, "-o", out, "--headless", "--script", script}), 0) << messages.str();
    const std::string shown = dir / "a\\tb\\nc\\\\d.png";
    // Each entry is a label, a tab, a path and a line feed, so a raw tab or line feed in a name
    // would split it. The name's tab becomes \t, its line feed \n and its backslash a double one,
    // which keeps the escaped form unambiguous.
    EXPECT_EQ(std::string(getenv("ORTHELION_RUN_FILES")),
              "the image edited\t" + shown + "\nthe --script file\t" + script + "\nthe sidecar of the image edited\t"
                  + shown + ".marrowick\nthe output\t" + out + "\nthe sidecar of the output\t" + out
                  + ".marrowick\nthe host's state file\t" + state + "\n");
    Set("DISPLAY", ":99"); // never opened: the probe shows no window
    // The headless runs above left their values in this process, so this one has to replace the
    // display and remove the script, not merely leave it unset.
    ASSERT_EQ(Run({"edit", in}), 0) << messages.str();
    EXPECT_STREQ(getenv("ORTHELION_DISPLAY"), "desktop");
    EXPECT_EQ(getenv("ORTHELION_EVENT_SCRIPT"), nullptr);
}

TEST_F(HostCommands, EditWithoutAnImageMakesTheRoomOnceAndEditsIt)
{
    // With no image named, room.png in the data folder is input and output at once. Both runs of
    // this test work on that one file.
    ASSERT_EQ(Run({"edit", "--headless", "--script", Script()}), 0) << messages.str();
    std::string room = dir / "data/marrowick-host/room.png";
    EXPECT_NE(messages.str().find("marrowick-host: the room is edited in place: " + room + ", its planes in " + room
                                  + ".marrowick\n"),
              std::string::npos)
        << messages.str();
    Host::PngImage edited = Host::ReadPng(room, Host::PngForm::kColor);
    EXPECT_EQ(edited.width, 1600);
    EXPECT_EQ(edited.height, 1000);
    EXPECT_NE(LineStarting(Lines(log), "start ").find("name=room.png| mode=3 planes=3 size=1600x1000"),
              std::string::npos);
    std::string afterFirst = ReadAll(room);
    EXPECT_NE(afterFirst, Host::EncodePng(Host::MakeRoom(), Host::HostPngOptions())) << "the edit went there";
    ASSERT_EQ(Run({"edit", "--headless", "--script", Script()}), 0) << messages.str();
    // A room drawn again would show its left half inverted once and differ from MakeRoom.
    EXPECT_EQ(Host::ReadPng(room, Host::PngForm::kColor).pixels, Host::MakeRoom().pixels)
        << "not made again: the second edit inverted the first one back";
}

// A room an earlier build drew stayed for ever: its perspective no longer matched the editor's.
// Earlier builds left no stamp beside it, or the generation of their picture: 2 for the
// room seen straight down its depth, in one-point perspective.
TEST_F(HostCommands, ARoomAnEarlierBuildDrewMovesAsideWithItsPlanes)
{
    const std::string folder = dir / "data/marrowick-host";
    std::filesystem::create_directories(folder);
    const std::string room = folder + "/room.png";
    // The cast gives both entries the type const char*; a bare nullptr beside a string literal
    // would leave the list without a common type.
    for (const char* stamp : {static_cast<const char*>(nullptr), "2\n"}) {
        SCOPED_TRACE(stamp ? "stamped 2" : "no stamp");
        // Clears what the round before left. The stamp matters most: a run that has drawn the
        // present room may leave its own, and the "no stamp" case must not find it. remove does
        // not mind a missing file.
        std::filesystem::remove(folder + "/room-earlier.png");
        std::filesystem::remove(folder + "/room-earlier.png.marrowick");
        std::filesystem::remove(room + ".generation");
        Host::PngImage old = Host::MakeRoom();
        // One flat value in every sample makes the old picture easy to tell from the drawn room,
        // at the same size.
        old.pixels.assign(old.pixels.size(), 7);
        std::ofstream(room, std::ios::binary) << Host::EncodePng(old, Host::HostPngOptions());
        std::ofstream(room + ".marrowick", std::ios::binary) << "earlier planes";
        if (stamp)
            std::ofstream(room + ".generation", std::ios::binary) << stamp;

        messages.str("");
        ASSERT_EQ(Run({"edit", "--headless", "--script", Script()}), 0) << messages.str();
        EXPECT_NE(
            messages.str().find("the sample room is drawn anew; the earlier one is " + folder + "/room-earlier.png"),
            std::string::npos)
            << messages.str();
        // Picture and planes move together and unchanged, so the earlier sidecar still belongs to
        // the image it sits beside.
        EXPECT_EQ(Host::ReadPng(folder + "/room-earlier.png", Host::PngForm::kColor).pixels, old.pixels);
        EXPECT_EQ(ReadAll(folder + "/room-earlier.png.marrowick"), "earlier planes");
        EXPECT_NE(Host::ReadPng(room, Host::PngForm::kColor).pixels, old.pixels) << "the present room, edited";

        messages.str("");
        ASSERT_EQ(Run({"edit", "--headless", "--script", Script()}), 0) << messages.str();
        EXPECT_EQ(messages.str().find("drawn anew"), std::string::npos) << "the present room stays";
        // The second edit inverts the first one back, so these pixels also show that the room was
        // not drawn again in between.
        EXPECT_EQ(Host::ReadPng(room, Host::PngForm::kColor).pixels, Host::MakeRoom().pixels);
    }
}

// Runs the program through the shell, which splits `args` at spaces, so paths in it must hold no
// blanks or shell characters. The child inherits the variables the fixture set. Its error output
// is dropped, and -1 stands for an end without an exit status, as by a signal.
int RunProgram(const std::string& args)
{
    std::string command = std::string(ORTH_HOST_PROGRAM) + " " + args + " 2>/dev/null";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(HostCommands, TheProgramExitsWithTheCommandsStatus)
{
    std::string in = Image(HostTest::Pattern(4, 4, 3, 8));
    // This local string hides the fixture's member of the same name and holds the option as well
    // as the path.
    std::string bundle = std::string(" --plugin ") + ORTH_PROBE_BUNDLE;
    std::string headless = " --headless --script " + Script();
    EXPECT_EQ(RunProgram("edit " + in + headless + bundle), 0);
    EXPECT_EQ(RunProgram("about" + headless + bundle), 0);
    Set("PROBE_ANSWER_3", "1");
    EXPECT_EQ(RunProgram("edit " + in + headless + bundle), 1);
    // Set records the value it replaces each time, and TearDown goes through the records
    // backwards, so the value from before the test is the last one restored.
    Set("PROBE_ANSWER_3", "-43");
    EXPECT_EQ(RunProgram("apply " + in + bundle), 2);
    EXPECT_EQ(RunProgram("edit " + dir / "missing.png" + bundle), 3);
    EXPECT_EQ(RunProgram(""), 3);
}

TEST_F(HostCommands, HelpGoesToStandardOutputAndSucceeds)
{
    // Help wins wherever it stands: alone, after a command, or after an image. No picture.png is
    // made here, so the last row also shows that help is given before the image is opened.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--help"}, {"-h"}, {"edit", "--help"}, {"about", "-h"}, {"apply", "picture.png", "--help"}}) {
        unlink(log.c_str());
        EXPECT_EQ(RunHost(args), 0) << args[0] << programErr;
        // rfind with position 0 can match at the start alone, so this asks that the output begins
        // with the usage line.
        EXPECT_EQ(programOut.rfind("usage: marrowick-host ", 0), 0u) << programOut;
        for (const char* word : {"edit", "apply", "about", "-o OUT", "--headless", "--script", "--settings",
                                 "--selection", "--clipboard", "--lower", "--plugin", "PNG"})
            EXPECT_NE(programOut.find(word), std::string::npos) << word;
        EXPECT_EQ(programErr, "");
        EXPECT_TRUE(Selectors(Lines(log)).empty());
    }
}

// "the edited image is PATH" gave the terminal the name's bytes: a line feed and ESC [2J
// in it cleared the screen.
TEST_F(HostCommands, TheEditedImagesNameIsShownEscaped)
{
    const std::string in = Image(HostTest::Pattern(4, 4, 3, 8), "pic\n\x1b[2J.png");
    // Without -o the output's name is made from the input's, with -edited before the extension.
    ASSERT_EQ(RunHost({"apply", in}), Host::kExitApplied) << programErr;
    EXPECT_NE(programErr.find("marrowick-host: the edited image is " + dir.Path() + "/pic\\x0a\\x1b[2J-edited.png\n"),
              std::string::npos)
        << programErr;
    EXPECT_EQ(programErr.find('\x1b'), std::string::npos) << programErr;
    // The one line feed is the end of the message; the name's own is shown as \x0a.
    EXPECT_EQ(std::count(programErr.begin(), programErr.end(), '\n'), 1) << programErr;
    // Escaping is for the message alone: the file on disk keeps the raw bytes in its name.
    EXPECT_EQ(access((dir / "pic\n\x1b[2J-edited.png").c_str(), F_OK), 0);
}

// "edit -- -x.png" said "unknown option --": after "--" every argument is a name, as
// POSIX tools take it, so that a file whose name begins with "-" can be edited.
TEST_F(HostCommands, TwoDashesEndTheOptions)
{
    const std::string original = ReadAll(Image(HostTest::Pattern(4, 4, 3, 8), "-x.png"));
    // The child runs in the image's folder so that the argument can be -x.png itself; a full path
    // would begin with a slash and test nothing about dashes.
    cwd = dir.Path();
    // The rows run in order and share the folder: the first makes -x-edited.png, so the second has
    // to choose -x-edited-2.png. In the third, -y.png is taken as the value of -o although it
    // begins with a dash, and the command may itself come after the two dashes.
    const struct {
        std::vector<std::string> args;
        int status;
        std::string said; // in the messages
        std::string made; // the edited image
    } cases[] = {
        {{"edit", "--headless", "--script", Script(), "--", "-x.png"},
         0,
         "edited image is -x-edited.png",
         "-x-edited.png"},
        {{"apply", "--", "-x.png"}, 0, "edited image is -x-edited-2.png", "-x-edited-2.png"},
        {{"-o", "-y.png", "--", "apply", "-x.png"}, 0, "", "-y.png"},
        // Options after it are names too.
        {{"apply", "--", "-x.png", "-o", "z.png"}, 3, "unexpected argument -o", ""},
        {{"apply", "--", "--help"}, 3, "--help: No such file or directory", ""},
        {{"apply", "-x.png"}, 3, "unknown option -x.png (a name that begins with - goes after --)", ""},
    };
    for (const auto& c : cases) {
        unlink(log.c_str());
        EXPECT_EQ(RunHost(c.args), c.status) << c.args[0] << " " << c.args.back() << "\n" << programErr;
        EXPECT_NE(programErr.find(c.said), std::string::npos) << programErr;
        // The probe has to be called exactly in the rows that succeed; a refused command line ends
        // before any selector.
        EXPECT_EQ(Selectors(Lines(log)).empty(), c.status != 0) << programErr;
        if (!c.made.empty()) {
            EXPECT_EQ(Host::ReadPng(dir / c.made, Host::PngForm::kColor).width, 4) << c.made;
        }
        EXPECT_EQ(ReadAll(dir / "-x.png"), original);
    }
    EXPECT_EQ(RunHost({"--help"}), 0);
    EXPECT_NE(programOut.find("\n  --                  ends the options"), std::string::npos) << programOut;
}

TEST_F(HostCommands, OptionsComeBeforeOrAfterTheCommand)
{
    std::string in = Image(HostTest::Pattern(4, 4, 3, 8));
    std::string out = dir / "out.png";
    // The command is the first word that is neither an option nor an option's value, here after
    // three options.
    ASSERT_EQ(Run({"--headless", "-o", out, "--script", Script(), "edit", in}), 0) << messages.str();
    EXPECT_EQ(Selectors(Lines(log)), (std::vector<std::string>{"1", "2", "3", "5"}));
    EXPECT_EQ(access(out.c_str(), F_OK), 0);
}

// A usage error said only "usage"; a headless dialog without a script ended later with
// the plug-in's generic error; about never looked at its script.
TEST_F(HostCommands, AUsageErrorNamesWhatWasWrong)
{
    std::string in = Image(HostTest::Pattern(4, 4, 3, 8));
    const struct {
        std::vector<std::string> args;
        std::string message;
        // True for a wrong command line; a script that is missing or is a folder is a fault of the
        // file, and there the help would not serve.
        bool usage; // the message points to the help
    } cases[] = {
        {{}, "no command given", true},
        {{"paint", in}, "unknown command paint", true},
        {{"--headless", "paint"}, "unknown command paint", true},
        {{"edit", in, "extra.png"}, "unexpected argument extra.png", true},
        {{"about", in}, "unexpected argument " + in, true},
        {{"edit", in, "--bogus"}, "unknown option --bogus", true},
        {{"edit", in, "--script"}, "--script needs a value", true},
        {{"edit", in, "--headless"}, "a headless dialog needs a script: add --script FILE", true},
        {{"about", "--headless"}, "a headless dialog needs a script: add --script FILE", true},
        {{"about", "--script", dir / "missing.events"}, dir / "missing.events: no such script", false},
        {{"edit", in, "--headless", "--script", dir.Path()}, dir.Path() + ": the script is not a regular file", false},
    };
    for (const auto& c : cases) {
        unlink(log.c_str());
        // Run adds --plugin and its path after the row's words. In the row that ends in --script
        // the next word is thus another option, which has to count as a missing value.
        EXPECT_EQ(Run(c.args), Host::kExitFailure) << c.message;
        EXPECT_NE(messages.str().find(c.message), std::string::npos) << messages.str();
        EXPECT_EQ(messages.str().find("marrowick-host --help") != std::string::npos, c.usage) << messages.str();
        EXPECT_TRUE(Selectors(Lines(log)).empty()) << c.message;
    }
}

TEST_F(HostCommands, ADialogWithoutADisplaySaysHowToRunHeadless)
{
    std::string in = Image(HostTest::Pattern(4, 4, 3, 8));
    // Both variables are cleared, so that the desktop session the tests may run in is not taken as
    // the display.
    Set("DISPLAY", nullptr);
    Set("WAYLAND_DISPLAY", nullptr);
    for (const char* command : {"edit", "about"}) {
        unlink(log.c_str());
        std::vector<std::string> args = {command};
        if (std::string(command) == "edit")
            args.push_back(in);
        EXPECT_EQ(Run(args), Host::kExitFailure);
        EXPECT_NE(messages.str().find("no display"), std::string::npos) << messages.str();
        EXPECT_NE(messages.str().find("--headless --script FILE"), std::string::npos) << messages.str();
        EXPECT_TRUE(Selectors(Lines(log)).empty());
    }
    // apply shows no dialog, so it succeeds with the same variables cleared.
    EXPECT_EQ(Run({"apply", in, "-o", dir / "out.png"}), 0) << "no dialog, no display needed" << messages.str();
}

// The host finds the plug-in's entry by name in the library, and the exact list also catches a
// helper that becomes visible by accident.
TEST(PluginBundle, TheLibraryExportsEntryFIAlone)
{
    // -D reads the dynamic symbols, those a loader can see, and --defined-only leaves out what the
    // library imports.
    std::string command = std::string("nm -D --defined-only ") + ORTH_PROBE_BUNDLE + "/Probe.so";
    FILE* nm = popen(command.c_str(), "r");
    ASSERT_NE(nm, nullptr);
    std::vector<std::string> names;
    char line[512];
    while (std::fgets(line, sizeof line, nm)) {
        std::istringstream in(line);
        // A line of nm reads address, kind, name, such as "0000000000001139 T EntryFI"; a line
        // with fewer words leaves the name empty and is passed over.
        std::string address, kind, name;
        in >> address >> kind >> name;
        if (!name.empty())
            names.push_back(name);
    }
    // pclose gives nm's own status, which tells a failed nm from a library that exports nothing.
    EXPECT_EQ(pclose(nm), 0);
    EXPECT_EQ(names, std::vector<std::string>{"EntryFI"});
    struct stat st;
    // The bundle's resource file has to be built in beside the library.
    EXPECT_EQ(stat((std::string(ORTH_PROBE_BUNDLE) + "/Resources/ProbeNote.txt").c_str(), &st), 0);
}

} // namespace
