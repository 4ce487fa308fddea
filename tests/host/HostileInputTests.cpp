// Files a user may name by mistake or an attacker may craft: each is refused at once,
// with a message that names it, before it costs the memory it claims.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <zlib.h>

#include <fstream>

#include "CommandFixture.h"
#include "HostFixtures.h"
#include "host/HostFailure.h"
#include "host/HostSettings.h"
#include "host/PngFile.h"

namespace {

using HostTest::HostCommands;
using HostTest::Lines;
using HostTest::Selectors;

std::string U32(std::uint32_t v)
{
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

// A chunk with its CRC; `declared` stands in for the length when it is given.
std::string Chunk(const std::string& type, const std::string& data, std::int64_t declared = -1)
{
    std::string body = type + data;
    std::uint32_t crc = std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size())));
    return U32(declared < 0 ? std::uint32_t(data.size()) : std::uint32_t(declared)) + body + U32(crc);
}

const std::string kSignature = "\x89PNG\r\n\x1a\n";

std::string Header(std::uint32_t w, std::uint32_t h, int depth, int colour, int interlace)
{
    return Chunk("IHDR", U32(w) + U32(h) + char(depth) + char(colour) + '\0' + '\0' + char(interlace));
}

std::string Deflated(const std::string& raw)
{
    uLongf n = compressBound(uLong(raw.size()));
    std::string out(n, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &n, reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()),
              9);
    out.resize(n);
    return out;
}

std::string Failure(const std::string& bytes, Host::PngForm form = Host::PngForm::kColor)
{
    try {
        Host::DecodePng(bytes, "hostile.png", form);
    } catch (const Host::HostFailure& e) {
        return e.what();
    }
    return "accepted";
}

// A 41-byte file whose one chunk after the header claims about 1.9 GB: libpng would
// allocate and clear that much for the text before it found the file's end.
TEST(HostilePng, AChunkLongerThanTheBytesLeftIsRefusedBeforeItIsRead)
{
    for (const char* type : {"tEXt", "zTXt", "iTXt", "sPLT", "iCCP", "IDAT", "abCd"}) {
        std::string file = kSignature + Header(4, 4, 8, 2, 0) + U32(1900000000) + type;
        ASSERT_EQ(file.size(), 41u);
        std::string why = Failure(file);
        EXPECT_NE(why.find(std::string("the file ends before the ") + type
                           + " chunk at byte 33 does: it claims 1900000000 bytes, 0 are left"),
                  std::string::npos)
            << why;
        EXPECT_EQ(why.rfind("hostile.png: cannot read the PNG: ", 0), 0u) << why;
    }
    // A length past the format's own limit, and a chunk header cut short.
    EXPECT_NE(Failure(kSignature + Header(4, 4, 8, 2, 0) + U32(0x80000000) + "tEXt").find("claims 2147483648"),
              std::string::npos);
    EXPECT_NE(Failure(kSignature + Header(4, 4, 8, 2, 0) + std::string(2, '\0')).find("ends inside a chunk header"),
              std::string::npos);
}

// 68 bytes declaring 30000 x 30000 16-bit RGBA, interlaced: libpng needs the whole
// image (7 GB) before it finds there is no data for it.
TEST(HostilePng, AnImageItsCompressedDataCannotHoldIsRefused)
{
    std::string idat = Chunk("IDAT", Deflated(std::string(10, '\0')));
    for (int interlace : {0, 1}) {
        std::string file = kSignature + Header(30000, 30000, 16, 6, interlace) + idat + Chunk("IEND", "");
        EXPECT_EQ(file.size(), 68u);
        std::string why = Failure(file);
        EXPECT_NE(why.find("bytes of compressed data cannot hold a 30000x30000 image"), std::string::npos) << why;
    }
    // Deflate turns at most 1032 bytes into one: the data of 1000 x 1000 gray rows
    // (1001000 bytes with their filter bytes) needs at least 970 of them.
    const std::string tail = Chunk("IEND", "");
    EXPECT_NE(Failure(kSignature + Header(1000, 1000, 8, 0, 0) + Chunk("IDAT", std::string(969, 'x')) + tail)
                  .find("969 bytes of compressed data"),
              std::string::npos);
    EXPECT_EQ(Failure(kSignature + Header(1000, 1000, 8, 0, 0) + Chunk("IDAT", std::string(970, 'x')) + tail)
                  .find("compressed data cannot hold"),
              std::string::npos)
        << "970 bytes could";
}

TEST(HostilePng, TheMostCompressedImagesStillRead)
{
    // Zeros at zlib's best level come close to deflate's limit.
    Host::PngImage zeros;
    zeros.width = 4000;
    zeros.height = 2000;
    zeros.channels = 3;
    zeros.pixels.assign(zeros.RowBytes() * 2000, 0);
    Host::PngWriteOptions best;
    best.level = 9;
    std::string file = Host::EncodePng(zeros, best);
    ASSERT_LT(file.size() * 1000, zeros.pixels.size()) << "compressed more than 1000 to 1";
    Host::PngImage back = Host::DecodePng(file, "zeros.png", Host::PngForm::kColor);
    EXPECT_EQ(back.pixels, zeros.pixels);
    // Interlaced gray at 1 bit a pixel, expanded to 8-bit RGB.
    std::string raw;
    const int passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                              {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}; // x0, y0, dx, dy
    for (auto& p : passes) {
        int w = (64 - p[0] + p[2] - 1) / p[2], h = (48 - p[1] + p[3] - 1) / p[3];
        for (int y = 0; y < h; ++y)
            raw += '\0' + std::string(std::size_t((w + 7) / 8), char(0xFF));
    }
    Host::PngImage white =
        Host::DecodePng(kSignature + Header(64, 48, 1, 0, 1) + Chunk("IDAT", Deflated(raw)) + Chunk("IEND", ""),
                        "white.png", Host::PngForm::kColor);
    EXPECT_EQ(white.pixels, std::vector<std::uint8_t>(64 * 48 * 3, 255));
}

TEST(HostilePng, AnImageOverTheHostsAllowanceIsRefusedBeforeItIsDecoded)
{
    // 30000 x 30000 gray at 1 bit a pixel: 113 MB of rows, which 110 KB of compressed
    // data can hold, but 2.7 GB as the host's RGB.
    const std::size_t rows = 30000u * (1 + 3750);
    std::string file = kSignature + Header(30000, 30000, 1, 0, 0) + Chunk("IDAT", std::string(rows / 1032 + 1, 'x'))
        + Chunk("IEND", "");
    std::string why = Failure(file);
    EXPECT_NE(why.find("a 30000x30000 image needs 2700000000 bytes, more than the 1073741824 the host allows"),
              std::string::npos)
        << why;
    EXPECT_EQ(Failure(file, Host::PngForm::kGray).find("the host allows"), std::string::npos)
        << "as a selection it is one 8-bit channel, 900 MB, within the allowance";
}

// The header must come first: libpng takes one after other chunks, and the limits
// read from it were then never checked. 83 bytes claimed a 7 GB image.
TEST_F(HostCommands, AnImageWhoseHeaderIsNotItsFirstChunkIsRefusedBeforeItIsRead)
{
    const std::string tail = Chunk("IDAT", Deflated(std::string(10, '\0'))) + Chunk("IEND", "");
    const std::string hidden =
        kSignature + Chunk("tEXt", std::string("a\0b", 3)) + Header(30000, 30000, 16, 6, 1) + tail;
    ASSERT_EQ(hidden.size(), 83u);
    // A real image is no more taken with its header behind a chunk.
    const std::string real = HostTest::ReadAll(Image(HostTest::Pattern(4, 4, 3, 8), "real.png"));
    const std::string realBehind = kSignature + Chunk("gAMA", U32(45455)) + real.substr(8);
    const std::string twice = kSignature + Header(4, 4, 8, 2, 0) + real.substr(8);
    struct Case {
        std::string name, bytes, why;
    };
    const Case files[] = {
        {"hidden.png", hidden, "a PNG begins with a 13-byte IHDR chunk, not the tEXt chunk at byte 8 (3 bytes)"},
        {"behind.png", realBehind, "a PNG begins with a 13-byte IHDR chunk, not the gAMA chunk at byte 8 (4 bytes)"},
        {"long.png", kSignature + Chunk("IHDR", real.substr(16, 13) + "xyz") + real.substr(33),
         "a PNG begins with a 13-byte IHDR chunk, not the IHDR chunk at byte 8 (16 bytes)"},
        {"twice.png", twice, "the IHDR chunk at byte 33 is a second header"},
        {"bare.png", kSignature, "the file ends before its IHDR chunk"},
    };
    const std::string plain = Image(HostTest::Pattern(4, 4, 3, 8));
    for (const Case& f : files) {
        const std::string path = dir / f.name;
        std::ofstream(path, std::ios::binary) << f.bytes;
        for (const char* option : {"", "--selection", "--clipboard", "--lower"}) {
            unlink(log.c_str());
            std::vector<std::string> args = {"edit", *option ? plain : path};
            if (*option)
                args.insert(args.end(), {option, path});
            args.insert(args.end(), {"-o", dir / "out.png", "--headless", "--script", Script()});
            EXPECT_EQ(Run(args), Host::kExitFailure) << f.name << " " << option;
            EXPECT_NE(messages.str().find(path + ": cannot read the PNG: " + f.why), std::string::npos)
                << option << "\n"
                << messages.str();
            EXPECT_TRUE(Selectors(Lines(log)).empty()) << f.name << " " << option;
        }
    }
    // Chunks other than the header may still come before the image's data.
    const std::string text = kSignature + real.substr(8, 25) + Chunk("tEXt", std::string("a\0b", 3)) + real.substr(33);
    std::ofstream(dir / "text.png", std::ios::binary) << text;
    unlink(log.c_str());
    EXPECT_EQ(Run({"edit", dir / "text.png", "-o", dir / "out.png", "--headless", "--script", Script()}),
              Host::kExitApplied)
        << messages.str();
}

// A --lower or --selection of the wrong size was decoded whole before its size was looked
// at (15000 x 15000: 2.3 s, 683 MB). Its header says it: a file that ends after its
// header, or whose data claims more than it holds, is refused for its size, not for the
// data it lacks, so nothing past the header was read.
TEST_F(HostCommands, ASelectionOrLowerLayerOfTheWrongSizeIsRefusedFromItsHeader)
{
    const std::string in = Image(HostTest::Pattern(4, 4, 3, 8));
    const std::string big = kSignature + Header(15000, 15000, 8, 2, 0);
    const struct {
        std::string name, bytes, size;
    } files[] = {
        {"header.png", big, "15000x15000"},
        {"claims.png", big + U32(1900000000) + "IDAT", "15000x15000"},
        {"wide.png", kSignature + Header(40000, 4, 16, 6, 0), "40000x4"},
        {"small.png", HostTest::ReadAll(Image(HostTest::Pattern(5, 4, 3, 8), "five.png")), "5x4"},
    };
    for (const auto& f : files) {
        const std::string path = dir / f.name;
        std::ofstream(path, std::ios::binary) << f.bytes;
        for (const auto& [option, what] :
             {std::pair<const char*, const char*>{"--selection", "the selection"}, {"--lower", "the lower layer"}}) {
            unlink(log.c_str());
            EXPECT_EQ(RunHost({"edit", in, option, path, "-o", dir / "out.png", "--headless", "--script", Script()}),
                      Host::kExitFailure);
            EXPECT_NE(programErr.find(path + ": " + what + " is " + f.size + ", the image 4x4"), std::string::npos)
                << programErr;
            EXPECT_EQ(programErr.find("cannot read the PNG"), std::string::npos) << programErr;
            EXPECT_TRUE(Selectors(Lines(log)).empty()) << f.name << " " << option;
        }
    }
    // A header of the right size is no image either.
    const std::string fits = dir / "fits.png";
    std::ofstream(fits, std::ios::binary) << kSignature + Header(4, 4, 8, 2, 0);
    EXPECT_EQ(RunHost({"edit", in, "--lower", fits, "-o", dir / "out.png", "--headless", "--script", Script()}),
              Host::kExitFailure);
    EXPECT_NE(programErr.find(fits + ": cannot read the PNG"), std::string::npos) << programErr;
    EXPECT_FALSE(std::ifstream(dir / "out.png").good());
}

// A chunk type is four letters: the walk stops at the first that is not, and the
// terminal is shown its bytes, never given them (ESC [2J would clear it).
TEST_F(HostCommands, AChunkTypeOfOtherBytesIsRefusedAndShownEscaped)
{
    const std::string real = HostTest::ReadAll(Image(HostTest::Pattern(4, 4, 3, 8), "real.png"));
    const std::string file = kSignature + real.substr(8, 25) + Chunk("\x1b[2J", "") + real.substr(33);
    const std::string path = dir / "escape.png";
    std::ofstream(path, std::ios::binary) << file;
    EXPECT_EQ(Run({"edit", path, "-o", dir / "out.png", "--headless", "--script", Script()}), Host::kExitFailure);
    const std::string programErr = messages.str();
    EXPECT_NE(programErr.find(path
                              + ": cannot read the PNG: the \\x1b[2J chunk at byte 33 has a type that is not "
                                "four letters"),
              std::string::npos)
        << programErr;
    EXPECT_EQ(programErr.find('\x1b'), std::string::npos) << programErr;
}

std::string MakeFifo(const ScratchFolder& dir, const std::string& name)
{
    std::string path = dir / name;
    EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
    return path;
}

// A bound socket's file, left behind as a server that died leaves it.
std::string MakeSocket(const ScratchFolder& dir, const std::string& name)
{
    std::string path = dir / name;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    EXPECT_LT(path.size(), sizeof address.sun_path);
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    EXPECT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << path;
    close(fd);
    return path;
}

// A FIFO blocked the host for ever in open, a folder given as the settings was read as
// empty settings, and a socket was "No such device or address".
TEST_F(HostCommands, NothingButARegularFileIsReadAsAnInput)
{
    std::string in = Image(HostTest::Pattern(4, 4, 3, 8));
    std::string folder = dir / "folder.png";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    const std::string fifo = MakeFifo(dir, "fifo.png");
    const std::string socket = MakeSocket(dir, "socket.png");
    struct Case {
        std::vector<std::string> args;
        std::string named;
    };
    const Case cases[] = {
        {{"edit", fifo}, fifo},
        {{"edit", folder}, folder},
        {{"apply", "/dev/zero"}, "/dev/zero"},
        {{"edit", in, "--selection", fifo}, fifo},
        {{"edit", in, "--clipboard", fifo}, fifo},
        {{"edit", in, "--lower", fifo}, fifo},
        {{"edit", in, "--settings", fifo}, fifo},
        {{"edit", in, "--settings", folder}, folder},
        {{"edit", in, "--selection", folder}, folder},
        {{"edit", socket}, socket},
        {{"edit", in, "--lower", socket}, socket},
        {{"edit", in, "--settings", socket}, socket},
    };
    for (const Case& c : cases) {
        unlink(log.c_str());
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--headless", "--script", Script()});
        EXPECT_EQ(Run(args), Host::kExitFailure) << c.args.back();
        EXPECT_NE(messages.str().find(c.named + ": not a regular file"), std::string::npos) << messages.str();
        EXPECT_TRUE(Selectors(Lines(log)).empty()) << c.args.back();
    }
}

TEST(HostileFiles, AnImageFileIsCheckedBeforeItIsReadWhole)
{
    ScratchFolder dir;
    // Sparse files: nothing of them is on the disk or needs to be read.
    auto sparse = [&](const std::string& name, std::int64_t size, const std::string& head) {
        std::string path = dir / name;
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        EXPECT_EQ(write(fd, head.data(), head.size()), ssize_t(head.size()));
        EXPECT_EQ(ftruncate(fd, size), 0);
        close(fd);
        return path;
    };
    auto why = [](const std::string& path) {
        try {
            Host::ReadPng(path, Host::PngForm::kColor);
        } catch (const Host::HostFailure& e) {
            return std::string(e.what());
        }
        return std::string("accepted");
    };
    const std::string zeros = sparse("zeros.png", std::int64_t(3) << 30, "");
    EXPECT_EQ(why(zeros), zeros + ": not a PNG file");
    const std::string huge = sparse("huge.png", std::int64_t(Host::kMaxPngFileBytes) + 1, kSignature);
    EXPECT_EQ(why(huge), huge + ": longer than the " + std::to_string(Host::kMaxPngFileBytes) + " bytes allowed");
    const std::string empty = sparse("empty.png", 0, "");
    EXPECT_EQ(why(empty), empty + ": not a PNG file");
}

// A file at the length allowed (1088 MiB) whose chunk after the header has a bad type
// was read whole, 1.1 GB resident, before the walk refused it: the walk follows the
// read. The run is measured against the same refusal of a file of 1 MiB, which cannot
// cost more than its size; the large file is sparse, so nothing of it is on the disk.
TEST_F(HostCommands, AFileWhoseChunksAreWrongIsRefusedBeforeItIsReadWhole)
{
    const std::string real = HostTest::ReadAll(Image(HostTest::Pattern(4, 4, 3, 8), "real.png"));
    const std::string head = kSignature + real.substr(8, 25) + U32(0) + "1DAT";
    auto sized = [&](const std::string& name, std::uint64_t size) {
        const std::string path = dir / name;
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        EXPECT_EQ(write(fd, head.data(), head.size()), ssize_t(head.size()));
        EXPECT_EQ(ftruncate(fd, off_t(size)), 0);
        close(fd);
        return path;
    };
    struct Run {
        std::string path;
        long peakKiB = 0;
    };
    Run runs[] = {{sized("small.png", 1 << 20)}, {sized("large.png", Host::kMaxPngFileBytes)}};
    for (Run& r : runs) {
        struct rusage usage {};
        EXPECT_EQ(RunHost({"edit", r.path, "-o", dir / "out.png", "--headless", "--script", Script()}, 0, &usage),
                  Host::kExitFailure);
        EXPECT_NE(programErr.find(r.path
                                  + ": cannot read the PNG: the 1DAT chunk at byte 33 has a type that is not "
                                    "four letters"),
                  std::string::npos)
            << programErr;
        r.peakKiB = usage.ru_maxrss;
    }
    EXPECT_LT(runs[1].peakKiB, runs[0].peakKiB + 8 * 1024)
        << "resident KiB of the 1 MiB file's run: " << runs[0].peakKiB;
    EXPECT_FALSE(std::ifstream(dir / "out.png").good());
}

TEST(HostileFiles, SettingsAreReadFromARegularFileOnly)
{
    ScratchFolder dir;
    EXPECT_THROW(Host::ReadSettings(dir.Path()), Host::HostFailure);
    std::string big = dir / "big.txt";
    std::ofstream(big) << std::string(Host::kMaxSettingsBytes + 1, '#');
    try {
        Host::ReadSettings(big);
        ADD_FAILURE() << "accepted";
    } catch (const Host::HostFailure& e) {
        EXPECT_NE(std::string(e.what()).find(big + ": longer than the 65536 bytes allowed"), std::string::npos)
            << e.what();
    }
}

// strtoll stops at a NUL, so "maxSpace = 1<NUL>2" was read as 1 and the run went on.
TEST_F(HostCommands, ASettingsValueWithANulByteIsRefusedBeforeTheDialog)
{
    const std::string in = Image(HostTest::Pattern(4, 4, 3, 8));
    const std::string settings = dir / "settings.txt";
    const std::string nul(1, '\0');
    for (const std::string& line :
         {"maxSpace = 1" + nul + "2", "foreground = #1020" + nul + "30", "TSiz = 5" + nul + "12"}) {
        SCOPED_TRACE(line.substr(0, line.find('\0')));
        std::ofstream(settings, std::ios::binary) << "# host settings\n" << line << "\n";
        unlink(log.c_str());
        EXPECT_EQ(Run({"edit", in, "-o", dir / "out.png", "--settings", settings, "--headless", "--script", Script()}),
                  Host::kExitFailure);
        EXPECT_NE(messages.str().find(settings + ": settings line 2: a NUL byte in the line"), std::string::npos)
            << messages.str();
        EXPECT_TRUE(Selectors(Lines(log)).empty());
        EXPECT_FALSE(std::ifstream(dir / "out.png").good());
    }
}

} // namespace
