/*
 * Drives the filter through its selectors (parameters, prepare, start, finish) against a host
 * session in the same process, and checks result codes, handles, alerts and the preferences file.
 * MakeSession puts a new session over a small pattern picture, Call sends a selector, and script
 * takes the place of the dialog: its run function receives the live PFilter during start, and its
 * counter tells whether the dialog ran at all. State crosses between calls in the parameter
 * handle, the stored action's descriptor and the preferences file. Tests that loop over cases
 * therefore make a new session and reset script for each one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "framework/foundation/CAbort.h"
#include "framework/foundation/CContainer.h"
#include "framework/foundation/CDirectory.h"
#include "framework/foundation/CError.h"
#include "framework/foundation/CStringTable.h"
#include "platform/ui/Event.h"

using namespace ShellTest;

namespace {

// Packs four characters into one number, the first in the top byte: Code("ABCD") is 0x41424344.
// The parameter type admits only arrays of five, four characters and the closing NUL, so a literal
// of another length does not compile.
constexpr std::uint32_t Code(const char (&c)[5])
{
    // Going through uint8_t first stops a negative char from spreading its sign bits over the
    // bytes above it.
    return std::uint32_t(std::uint8_t(c[0])) << 24 | std::uint32_t(std::uint8_t(c[1])) << 16
        | std::uint32_t(std::uint8_t(c[2])) << 8 | std::uint32_t(std::uint8_t(c[3]));
}

// A stored action of the host's: its keys in order, each text handed out as a new
// handle of the session's.
struct FakeDescriptor {
    std::vector<std::uint32_t> keys;
    // Index of the key handed out next; open rewinds it, so an action can be read more than once.
    std::size_t next = 0;
    // Counted apart so that a test can check that every open was matched by a close.
    int opens = 0, closes = 0;
    // Every handle given out by getText, kept so that a test can ask the session afterwards
    // whether the filter disposed of it.
    std::vector<HostHandle> texts;
    ReadDescriptorProcs procs{};

    // The procs are plain function pointers and can capture nothing, so they find their fake
    // through this static. It holds one pointer, hence one fake alive at a time. The reference
    // return lets the constructor and destructor assign to it.
    static FakeDescriptor*& Current()
    {
        static FakeDescriptor* current = nullptr;
        return current;
    }
    FakeDescriptor()
    {
        Current() = this;
        procs.version = 1;
        procs.routineCount = 18;
        // The reader handed back is the fake's own address in disguise; the other procs ignore it
        // and go through Current().
        procs.open = [](HostHandle, const std::uint32_t*) -> DescriptorReader {
            ++Current()->opens;
            Current()->next = 0;
            return reinterpret_cast<DescriptorReader>(Current());
        };
        procs.close = [](DescriptorReader) -> std::int16_t {
            ++Current()->closes;
            return 0;
        };
        // Returns 1 with the next key, or 0 once the list is used up. With three keys the first
        // three calls return 1 and the fourth returns 0, leaving the outputs untouched. Every key
        // is reported as text.
        procs.nextKey = [](DescriptorReader, std::uint32_t* key, std::uint32_t* type,
                           std::int32_t* flags) -> std::uint8_t {
            FakeDescriptor& d = *Current();
            if (d.next >= d.keys.size())
                return 0;
            *key = d.keys[d.next++];
            *type = Code("TEXT");
            *flags = 0;
            return 1;
        };
        // Makes a new handle in the current session on each call and passes it to the caller, who
        // has to dispose of it.
        procs.getText = [](DescriptorReader, HostHandle* text) -> std::int16_t {
            HostHandle h = Host::Session::Current()->Handles().NewWithBytes("kept text");
            Current()->texts.push_back(h);
            *text = h;
            return 0;
        };
    }
    ~FakeDescriptor() { Current() = nullptr; }
};

class Filter : public ShellFixture {
protected:
    // The session keeps a pointer to the fake's procs, so the fake must outlive the selector calls
    // that read the action. The returned handle lets a test check later whether the filter
    // disposed of it.
    HostHandle InstallDescriptor(FakeDescriptor& fake)
    {
        DescriptorParameters& d = Session().Descriptor();
        d.descriptor = Session().Handles().NewWithBytes("stored action");
        d.readDescriptorProcs = &fake.procs;
        return d.descriptor;
    }
    // Sends the event through the shared application, the same object for all sessions. A key sent
    // down needs its up event too, or it stays held for the next case.
    void Key(unsigned short code, bool down)
    {
        Native::Event e;
        e.type = down ? Native::EventType::KeyDown : Native::EventType::KeyUp;
        e.keyCode = code;
        Native::Application::Shared().ReceiveEvent(e);
    }
};

TEST_F(Filter, ParametersMakeTheInitialHandleAndASecondCallLeavesIt)
{
    ASSERT_EQ(Call(kSelectorParameters), 0);
    const HostHandle first = Slot();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Session().Handles().Size(first), 40);
    // The explicit length keeps the NUL that ends the four bytes; a string built from the bare
    // literal would stop after three.
    EXPECT_EQ(SlotBytes().substr(0, 4), std::string("0\n0\0", 4));
    EXPECT_FALSE(Session().Handles().IsLocked(first));

    char* bytes = Session().Handles().Lock(first);
    // Changes the bytes through the locked handle, so a second parameters call that wrote its
    // initial text again would be noticed.
    std::memcpy(bytes, "77\n1", 4);
    Session().Handles().Unlock(first);
    ASSERT_EQ(Call(kSelectorParameters), 0);
    EXPECT_EQ(Slot(), first);
    EXPECT_EQ(SlotBytes().substr(0, 4), "77\n1");
    EXPECT_TRUE(alerts.alerts.empty());
}

TEST_F(Filter, AnotherHostIsRefusedWithItsCodeAndNoAlert)
{
    Record().hostSignature = Code("ABCD");
    EXPECT_EQ(Call(kSelectorParameters), Project::kUnsuitableHost);
    EXPECT_TRUE(alerts.alerts.empty());
    EXPECT_EQ(alerts.beeps, 0);
}

TEST_F(Filter, StartReplaysOnlyAStoredActionNotAskedForParametersThisTime)
{
    // replays means that start finishes without the dialog; consumes means that the stored action
    // is opened, read and disposed of. They differ in the third row, where the action is used up
    // and the dialog still runs.
    struct Case {
        bool playing;
        bool descriptor;
        bool parameters;
        bool replays;
        bool consumes;
    };
    const Case cases[] = {
        {false, true, true, false, false}, // 'plip' 0: the dialog even with an action
        {true, false, false, false, false}, // nothing to replay
        {true, true, true, false, true}, // parameters served: the action is read, the dialog runs
        {true, true, false, true, true}, // the replay
    };
    for (const Case& c : cases) {
        MakeSession(HostTest::Pattern(6, 5, 3, 8), c.playing);
        script = {};
        FakeDescriptor fake;
        // The text key stands between two others, so the filter has to pass over keys it does not
        // want and fetch one text only.
        fake.keys = {Code("Abcd"), Project::kActionTextKey, Code("Efgh")};
        const HostHandle stored = c.descriptor ? InstallDescriptor(fake) : nullptr;
        if (c.parameters) {
            ASSERT_EQ(Call(kSelectorParameters), 0);
        }
        ASSERT_EQ(Call(kSelectorPrepare), 0);
        const short result = Call(kSelectorStart);
        const std::string name =
            std::to_string(c.playing) + std::to_string(c.descriptor) + std::to_string(c.parameters);
        // A replay answers 0. Otherwise the dialog runs, and the reset script leaves it cancelled,
        // which answers 1.
        EXPECT_EQ(result, c.replays ? 0 : 1) << name;
        EXPECT_EQ(script.runs, c.replays ? 0 : 1)
            << name << (alerts.alerts.empty() ? "" : alerts.alerts.back().message);
        EXPECT_EQ(fake.opens, c.consumes ? 1 : 0) << name;
        EXPECT_EQ(fake.closes, fake.opens) << name;
        if (c.consumes) {
            // Reading the action uses it up: the text handle and the descriptor are both gone from
            // the session, and the descriptor field is null, so nothing points at a disposed
            // handle.
            ASSERT_EQ(fake.texts.size(), 1u) << name;
            EXPECT_FALSE(Session().Handles().Knows(fake.texts[0])) << name;
            EXPECT_FALSE(Session().Handles().Knows(stored)) << name;
            EXPECT_EQ(Session().Descriptor().descriptor, nullptr) << name;
        } else if (stored) {
            EXPECT_TRUE(Session().Handles().Knows(stored)) << name;
        }
        // Finish is sent only after a start that answered 0.
        if (result == 0)
            Call(kSelectorFinish);
    }
}

TEST_F(Filter, TheReplayKeepsThePicturePlanesAndHandle)
{
    const Host::PngImage picture = HostTest::Pattern(6, 5, 3, 8);
    MakeSession(picture, true);
    FakeDescriptor fake;
    fake.keys = {Project::kActionTextKey};
    InstallDescriptor(fake);
    // No parameters call comes first: it would bring up the dialog instead of the replay, and
    // would leave a 40-byte handle in the slot rather than the four bytes expected below.
    ASSERT_EQ(Call(kSelectorPrepare), 0);
    ASSERT_EQ(Call(kSelectorStart), 0);
    EXPECT_EQ(host->document->ToPng().pixels, picture.pixels);
    // A new handle holds exactly the clip writer's text for no private clipboard.
    EXPECT_EQ(SlotBytes(), std::string("0\n0\0", 4));
    EXPECT_EQ(Call(kSelectorFinish), 0);
}

TEST_F(Filter, ADocumentWithoutMergedOrAlphaChannelsIsAParameterError)
{
    ASSERT_EQ(Call(kSelectorParameters), 0);
    // The lists are removed after the parameters call, so it is start that meets the gap, and it
    // refuses before the dialog runs. Both go together; the test does not tell whether one missing
    // list is enough.
    Record().documentInfo->mergedCompositeChannels = nullptr;
    Record().documentInfo->alphaChannels = nullptr;
    EXPECT_EQ(Call(kSelectorStart), Project::kParameterError);
    EXPECT_EQ(script.runs, 0);
}

// A framework error that escapes the dialog's run reaches the user with its own texts
// and flags, not the reporter's generic text.
TEST_F(Filter, AFrameworkErrorLeavingTheDialogKeepsItsTexts)
{
    // fail throws from inside the dialog's run; alerts is the number of alerts the user should
    // then see, none for a silent abort.
    struct Case {
        const char* name;
        std::function<void()> fail;
        std::size_t alerts;
        std::string message, detail;
    };
    const Case cases[] = {
        {"task and error",
         [] { throw Kalvex::CError("$$$/Test/Task=Saving the planes", "$$$/Test/Why=The disk is full.", false, true); },
         1, "$$$/Test/Task=Saving the planes", "$$$/Test/Why=The disk is full."},
        {"one text", [] { throw Kalvex::CError("$$$/Test/Only=Nothing to do."); }, 1, "$$$/Test/Only=Nothing to do.",
         ""},
        {"silent", [] { throw Kalvex::CAbort(true, false); }, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeSession(HostTest::Pattern(6, 5, 3, 8), false);
        // The recorded alerts belong to the fixture and outlast a session, so the previous case's
        // must go before counting.
        alerts.alerts.clear();
        ASSERT_EQ(Call(kSelectorParameters), 0);
        ASSERT_EQ(Call(kSelectorPrepare), 0);
        script = {};
        script.run = [&](Project::PFilter&) { c.fail(); };
        // Start answers 1 for all three, the silent abort included; only the alerts tell them
        // apart.
        EXPECT_EQ(Call(kSelectorStart), 1);
        // Must be an ASSERT: the lines below index the first alert.
        ASSERT_EQ(alerts.alerts.size(), c.alerts);
        if (c.alerts) {
            EXPECT_EQ(alerts.alerts[0].message, c.message);
            EXPECT_EQ(alerts.alerts[0].detail, c.detail);
        }
    }
}

TEST_F(Filter, CancelAnswersOneAndStillSavesThePreferences)
{
    ASSERT_EQ(Call(kSelectorParameters), 0);
    ASSERT_EQ(Call(kSelectorPrepare), 0);
    EXPECT_EQ(Call(kSelectorStart), 1);
    EXPECT_EQ(script.runs, 1);
    std::ifstream in(PrefsFile(), std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The expected bytes come from the preferences' own Write, so the test does not repeat the
    // file's layout.
    Kalvex::CMemoryContainer expected(4096);
    Project::PPreferences defaults;
    // What the run took from the document: the host's foreground colour over the
    // default paint colour's top byte.
    defaults.settings.paintColor = Kalvex::CColor(0xFF000000u);
    defaults.Write(expected);
    EXPECT_EQ(file, std::string(reinterpret_cast<const char*>(expected.GetData()), std::size_t(expected.GetLength())));
}

TEST_F(Filter, PreferencesAreReadUnlessCommandOptionAndShiftAreHeld)
{
    // A stored clone width of 33 tells whether the file was read.
    {
        Project::PPreferences stored;
        stored.settings.cloneWidth = 33;
        Kalvex::CMemoryContainer file(4096);
        stored.Write(file);
        // An output stream creates no folders, and no filter has run yet in this test that could
        // have made this one.
        std::filesystem::create_directories(PrefsFile().parent_path());
        std::ofstream(PrefsFile(), std::ios::binary)
            .write(reinterpret_cast<const char*>(file.GetData()), std::streamsize(file.GetLength()));
    }
    // Virtual key codes: Command 55, Shift 56, Option 58, Control 59.
    struct Case {
        std::vector<unsigned short> held;
        bool read;
    };
    // The file is passed over only when Command, Shift and Option are all down. Control on top
    // changes nothing, and Control in place of Command does not count.
    const Case cases[] = {
        {{}, true}, {{55, 58}, true}, {{55, 56, 58}, false}, {{55, 56, 58, 59}, false}, {{56, 58, 59}, true},
    };
    for (const Case& c : cases) {
        MakeSession(HostTest::Pattern(6, 5, 3, 8), false);
        int width = 0;
        script = {};
        script.run = [&](Project::PFilter& filter) { width = filter.GetPreferences().settings.cloneWidth; };
        // The keys go down before the first selector and come up after start, so the filter sees
        // them held whichever call reads the preferences.
        for (unsigned short k : c.held)
            Key(k, true);
        ASSERT_EQ(Call(kSelectorParameters), 0);
        Call(kSelectorStart);
        for (unsigned short k : c.held)
            Key(k, false);
        // 33 comes from the file, 100 is the default width that stays when the file is passed
        // over.
        EXPECT_EQ(width, c.read ? 33 : 100) << c.held.size();
        // The run wrote the file again; put the marker back.
        Project::PPreferences stored;
        // Needed after each case: a run that ignored the file saves the default width over the
        // marker, and the next case would read 100 even where the file was read.
        stored.settings.cloneWidth = 33;
        Kalvex::CMemoryContainer file(4096);
        stored.Write(file);
        std::ofstream(PrefsFile(), std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(file.GetData()), std::streamsize(file.GetLength()));
    }
}

TEST_F(Filter, SettingsAreAppliedClampedWithTheHostsPaintColourAndTakenBack)
{
    Host::HostSettings settings;
    settings.foreground[0] = 12;
    settings.foreground[1] = 34;
    settings.foreground[2] = 56;
    // Built directly instead of through MakeSession, to hand in the host settings with their
    // foreground colour.
    host = std::make_unique<HostTest::SessionOver>(HostTest::Pattern(6, 5, 3, 8), false, nullptr, nullptr,
                                                   "picture.png", settings);
    // Most numbers lie just or far outside their range, to show the limit each is brought to: 9000
    // becomes 500, -5 becomes 0, 101 becomes 100. The paint opacity of 55 and heal mode of 1 are
    // in range and must come back unchanged.
    Project::PSettings odd;
    odd.calcProjection = false;
    odd.autoRevertToEditTool = false;
    odd.cloneWidth = 9000;
    odd.cloneHardness = -5;
    odd.cloneOpacity = 0;
    odd.cloneHealMode = 7;
    odd.cloneAligned = false;
    odd.paintWidth = 0;
    odd.paintHardness = 101;
    odd.paintOpacity = 55;
    odd.paintHealMode = 1;
    odd.paintColor = Kalvex::CColor(0x7F010203u);
    // NaN fails every ordered comparison, so a plain clamp would let it through; it has to come
    // back as 100.
    odd.gridSize = std::nan("");
    odd.marqueeClipToSurface = false;
    odd.brushMultiSurface = false;
    Project::PSettings back;
    // Only the top byte matters here. The host's 12, 34, 56 are 0C, 22, 38 in hex, and under AB
    // they give 0xAB0C2238; the colour sent in odd leaves no trace.
    back.paintColor = Kalvex::CColor(0xAB000000u);
    script.run = [&](Project::PFilter& filter) {
        filter.SetDocSettings(odd);
        filter.GetDocSettings(back);
    };
    ASSERT_EQ(Call(kSelectorParameters), 0);
    Call(kSelectorStart);
    ASSERT_EQ(script.runs, 1);
    // These two were sent as false and still come back true, unlike the other flags sent as false.
    EXPECT_TRUE(back.calcProjection);
    EXPECT_TRUE(back.autoRevertToEditTool);
    EXPECT_EQ(back.cloneWidth, 500);
    EXPECT_EQ(back.cloneHardness, 0);
    EXPECT_EQ(back.cloneOpacity, 1);
    EXPECT_EQ(back.cloneHealMode, 2);
    EXPECT_FALSE(back.cloneAligned);
    EXPECT_EQ(back.paintWidth, 1);
    EXPECT_EQ(back.paintHardness, 100);
    EXPECT_EQ(back.paintOpacity, 55);
    EXPECT_EQ(back.paintHealMode, 1);
    // The host's foreground colour, under the top byte the record had.
    EXPECT_EQ(back.paintColor.Value(), 0xAB0C2238u);
    EXPECT_EQ(back.gridSize, 100.0);
    EXPECT_FALSE(back.marqueeClipToSurface);
    // odd never assigns this flag, so it comes back true beside two neighbours that were sent as
    // false.
    EXPECT_TRUE(back.marqueeMultiSurface);
    EXPECT_FALSE(back.brushMultiSurface);
}

TEST_F(Filter, TranslatedFolderAndFileNamesThatAreNotOneComponentGiveWayToTheDefaults)
{
    // One translation is used for both the folder and the file name; file is the file name
    // expected from it. Separators, the two dot names and an empty name are turned down, while a
    // plain single component is taken.
    struct Case {
        const char* translation;
        const char* file;
    };
    const Case cases[] = {{"../evil", "Orthelion Prefs.twp"}, {"a/b", "Orthelion Prefs.twp"},
                          {"..", "Orthelion Prefs.twp"},      {".", "Orthelion Prefs.twp"},
                          {"", "Orthelion Prefs.twp"},        {"Eigene.twp", "Eigene.twp"}};
    for (const Case& c : cases) {
        std::string folder, file;
        script = {};
        // The translations stand in the framework's string table while the filter runs.
        script.run = [&](Project::PFilter& filter) {
            Kalvex::CStringTable* table = Kalvex::CStringTable::Get(true);
            table->Insert("/Orthelion/Prefs/FileName", Kalvex::CString(c.translation), true);
            table->Insert("/private/Prefs/Directory/MarrowickPrefs", Kalvex::CString(c.translation), true);
            Kalvex::CString path, name, fileName;
            Project::PPreferences::CommonPrefsStrings(path, name, fileName);
            file = fileName.GetUTF8String();
            Kalvex::CDirectory prefs;
            filter.GetPreferencesDirectory(prefs);
            folder = prefs.Path().GetUTF8String();
        };
        MakeSession(HostTest::Pattern(6, 5, 3, 8), false);
        ASSERT_EQ(Call(kSelectorParameters), 0);
        Call(kSelectorStart);
        EXPECT_EQ(file, c.file) << c.translation;
        // An accepted translation renames the folder as well, so the default folder is expected
        // only for the others. The std::string makes this compare characters, not pointers.
        if (std::string(c.file) != "Eigene.twp") {
            EXPECT_EQ(std::filesystem::path(folder), PrefsFile().parent_path()) << c.translation;
        }
    }
}

// A host whose new handles come filled with 'x'.
struct FilledHandles {
    // Static, so that its address fits the host's table of function pointers. It finds the session
    // through Current(), as the table passes only a size.
    static HostHandle New(std::int32_t size)
    {
        return Host::Session::Current()->Handles().NewWithBytes(std::string(std::size_t(size), 'x'));
    }
};

TEST_F(Filter, TheNewHandlesFirstFourBytesAreWrittenAndTheRestLeftAsTheHostGaveIt)
{
    // The record keeps pointing at the table until the fixture's finish.
    static HandleProcs filled;
    // Copies the host's whole table and swaps one entry, so locking, sizing and disposal still go
    // to the real session.
    filled = *Record().handleProcs;
    filled.newHandle = &FilledHandles::New;
    Record().handleProcs = &filled;
    ASSERT_EQ(Call(kSelectorParameters), 0);
    // 4 written bytes and 36 untouched ones make up the 40-byte handle; a filter that cleared the
    // block would show zeros instead of 'x'.
    EXPECT_EQ(SlotBytes(), std::string("0\n0\0", 4) + std::string(36, 'x'));
}

} // namespace
