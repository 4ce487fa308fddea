/*
 * Writes resource files in memory and on disk, reads them back, and checks that damaged or
 * oversized ones raise ResourceFormatError. Several tests start from OneResourceFile, whose 316
 * bytes are a 256-byte header area, 7 bytes of data and a 53-byte map; the fixed offsets they use,
 * such as 263 for the map, hold only for those contents. Serialize and Parse work on bytes, Save
 * and Load on files in a ScratchFolder. The tests of Save compare the folder's full listing, so a
 * leftover temporary file is noticed.
 */
#include "platform/resources/ResourceFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/ScratchFolder.h"

using Native::FourCharCode;
using Native::ResourceFile;
using Native::ResourceFormatError;

namespace {

std::vector<std::uint8_t> Bytes(const std::string& text)
{
    // The iterators do not convert to the element type, so the braces choose the range constructor
    // and not a list of two elements.
    return {text.begin(), text.end()};
}
std::string Text(std::span<const std::uint8_t> bytes)
{
    return {bytes.begin(), bytes.end()};
}

// The most significant byte comes first: 00 00 01 07 reads as 263. Bytes are widened before the
// shift, since a byte promoted to int could overflow at 24. Nothing checks the range, so at + 3
// must lie inside b.
std::uint32_t Be32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return (std::uint32_t(b[at]) << 24) | (std::uint32_t(b[at + 1]) << 16) | (std::uint32_t(b[at + 2]) << 8)
        | b[at + 3];
}
std::uint32_t Be16(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return (std::uint32_t(b[at]) << 8) | b[at + 1];
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // The stream buffer iterator keeps white space and reads raw bytes. A file that does not open
    // gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Links are listed by their own names and not followed, and the set makes the order of the folder
// irrelevant.
std::set<std::string> Entries(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.insert(e.path().filename().string());
    return names;
}

// One named resource 'TEST' 128 "Nm" holding "abc".
std::vector<std::uint8_t> OneResourceFile()
{
    ResourceFile file;
    file.Add(FourCharCode("TEST"), 128, "Nm", Bytes("abc"));
    return file.Serialize();
}

} // namespace

TEST(ResourceFile, WritesTheClassicLayout)
{
    const std::vector<std::uint8_t> b = OneResourceFile();
    // Header: data at 256, 4 + 3 data bytes, the map right after them.
    ASSERT_EQ(b.size(), 256u + 7u + 53u);
    EXPECT_EQ(Be32(b, 0), 256u);
    EXPECT_EQ(Be32(b, 4), 263u);
    EXPECT_EQ(Be32(b, 8), 7u);
    EXPECT_EQ(Be32(b, 12), 53u); // 28 map header + 10 type list + 12 reference + 3 name
    EXPECT_EQ(Be32(b, 256), 3u);
    EXPECT_EQ(Text(std::span(b).subspan(260, 3)), "abc");
    const std::size_t map = 263;
    // The map begins with a repeat of the 16 header bytes.
    for (std::size_t i = 0; i < 16; ++i)
        EXPECT_EQ(b[map + i], b[i]) << "header copy byte " << i;
    // Both offsets count from the start of the map: the names begin at 28 + 10 + 12 = 50.
    EXPECT_EQ(Be16(b, map + 24), 28u); // type list
    EXPECT_EQ(Be16(b, map + 26), 50u); // name list
    const std::size_t types = map + 28;
    EXPECT_EQ(Be16(b, types), 0u); // one type, stored less one
    EXPECT_EQ(Be32(b, types + 2), FourCharCode("TEST"));
    EXPECT_EQ(Be16(b, types + 6), 0u); // one resource, stored less one
    EXPECT_EQ(Be16(b, types + 8), 10u); // its reference list, from the type list
    // A reference takes 12 bytes, among them 2 for the id, 2 for the name offset, 1 for attributes
    // and 3 for the data offset.
    const std::size_t ref = types + 10;
    EXPECT_EQ(Be16(b, ref), 128u);
    EXPECT_EQ(Be16(b, ref + 2), 0u); // name at the start of the name list
    EXPECT_EQ(b[ref + 4], 0u);
    // Three bytes hold the data offset, so four are read from the attribute byte on and the top
    // one is masked away.
    EXPECT_EQ(Be32(b, ref + 4) & 0xFFFFFF, 0u); // data at the start of the data section
    // A name is stored as a length byte followed by its characters.
    EXPECT_EQ(b[map + 50], 2u);
    EXPECT_EQ(Text(std::span(b).subspan(map + 51, 2)), "Nm");
}

TEST(ResourceFile, ReadsBackWhatItWrote)
{
    ResourceFile file;
    file.Add(FourCharCode("Tkst"), 128, std::nullopt, Bytes("first"));
    file.Add(FourCharCode("LUMf"), 1000, "PDialog.lumo", Bytes("layout"));
    // This covers a negative id, no data, and an empty name, which must stay distinct from having
    // no name.
    file.Add(FourCharCode("Tkst"), -5, "", Bytes(""));
    // 70000 bytes do not fit a 16-bit length.
    file.Add(FourCharCode("Tkst"), 300, "three", Bytes(std::string(70000, 'x')), 0x20);
    const ResourceFile back = ResourceFile::Parse(file.Serialize());

    ASSERT_EQ(back.TypeCount(), 2u);
    // Types keep the order of their first Add, although more Tkst resources follow the LUMf one.
    EXPECT_EQ(back.TypeAt(0), FourCharCode("Tkst"));
    EXPECT_EQ(back.TypeAt(1), FourCharCode("LUMf"));
    ASSERT_EQ(back.Count(FourCharCode("Tkst")), 3u);
    // The index starts at 0 and follows the order of adding, 128, -5, 300; index 3 is one past the
    // end and gives null.
    EXPECT_EQ(back.AtIndex(FourCharCode("Tkst"), 1)->id, -5);
    EXPECT_EQ(back.AtIndex(FourCharCode("Tkst"), 3), nullptr);

    const auto* first = back.Find(FourCharCode("Tkst"), 128);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->name.has_value());
    EXPECT_EQ(Text(back.Data(*first)), "first");
    const auto* big = back.Find(FourCharCode("Tkst"), 300);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->attributes, 0x20);
    EXPECT_EQ(back.Data(*big).size(), 70000u);
    ASSERT_NE(back.FindNamed(FourCharCode("LUMf"), "PDialog.lumo"), nullptr);
    EXPECT_EQ(Text(back.Data(*back.FindNamed(FourCharCode("LUMf"), "PDialog.lumo"))), "layout");
    EXPECT_EQ(back.FindNamed(FourCharCode("Tkst"), "")->id, -5); // the empty name is a name
    // Unlike font families, resource names are matched with their case.
    EXPECT_EQ(back.FindNamed(FourCharCode("LUMf"), "pdialog.lumo"), nullptr);
    EXPECT_EQ(back.Find(FourCharCode("LUMf"), 1001), nullptr);
}

TEST(ResourceFile, EmptyFileHasNoTypes)
{
    // The type count is stored less one, so having no types at all is a case of its own.
    const ResourceFile back = ResourceFile::Parse(ResourceFile().Serialize());
    EXPECT_EQ(back.TypeCount(), 0u);
    EXPECT_EQ(back.Count(FourCharCode("Tkst")), 0u);
}

TEST(ResourceFile, RefusesWhatTheLayoutCannotHold)
{
    ResourceFile file;
    file.Add(FourCharCode("TEST"), 1, std::nullopt, Bytes("a"));
    EXPECT_THROW(file.Add(FourCharCode("TEST"), 1, std::nullopt, Bytes("b")), ResourceFormatError);
    // The length of a name has one byte: 255 characters fit and 256 do not.
    EXPECT_THROW(file.Add(FourCharCode("TEST"), 2, std::string(256, 'n'), Bytes("b")), ResourceFormatError);
    file.Add(FourCharCode("TEST"), 3, std::string(255, 'n'), Bytes("b"));
    file.Add(FourCharCode("BIG "), 1, std::nullopt, Bytes(std::string(ResourceFile::kMaxDataSection, 'z')));
    // Add accepts this one although the data section is now past its limit; the refusal comes from
    // Serialize.
    file.Add(FourCharCode("BIG "), 2, std::nullopt, Bytes("past the 24-bit data offsets"));
    EXPECT_THROW(file.Serialize(), ResourceFormatError);
}

TEST(ResourceFile, RefusesMoreResourcesThanAMapHolds)
{
    // A map of one type: 28 + 2 + 8 bytes, then 12 a reference, all before the name
    // list, whose offset has 16 bits.
    const std::size_t most = (65535 - 38) / 12;
    ResourceFile file;
    for (std::size_t i = 0; i < most; ++i)
        file.Add(FourCharCode("MANY"), std::int16_t(i), std::nullopt, Bytes("x"));
    // The division gives 5458, which puts the name list at 38 + 5458 * 12 = 65534; one more
    // reference would need 65546. The id -1 is unused, so a duplicate cannot be the reason for the
    // refusal.
    EXPECT_THROW(file.Add(FourCharCode("MANY"), -1, std::nullopt, Bytes("x")), ResourceFormatError);
    // A new type costs even more, 8 bytes for its entry and 12 for its reference.
    EXPECT_THROW(file.Add(FourCharCode("MORE"), 1, std::nullopt, Bytes("x")), ResourceFormatError);
    EXPECT_EQ(ResourceFile::Parse(file.Serialize()).Count(FourCharCode("MANY")), most);
}

TEST(ResourceFile, EveryTruncationIsRefused)
{
    const std::vector<std::uint8_t> whole = OneResourceFile();
    // The loop runs from an empty input to one byte short. The name ends the file, so even the
    // last cut takes away something the map needs.
    for (std::size_t n = 0; n < whole.size(); ++n) {
        std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + n);
        EXPECT_THROW(ResourceFile::Parse(cut), ResourceFormatError) << "length " << n;
    }
}

TEST(ResourceFile, OffsetsAndLengthsOutsideTheirRegionsAreRefused)
{
    const std::size_t map = 263, types = map + 28, ref = types + 10;
    // Each case overwrites one field and leaves the rest intact. Most values pass a limit of the
    // 53-byte map or the 7-byte data section: a map length of 0x1B is 27, one below its header;
    // 0x40 is 64, past the map; a name offset of 0x10 leads to 50 + 16 = 66; a name length of 3
    // ends at 51 + 3 = 54; and a resource of length 4 ends at 4 + 4 = 8.
    struct Case {
        const char* what;
        // Position in the file of the first byte to replace.
        std::size_t at;
        // Big-endian bytes to put there. The map offset of 0xFFFFFFFF is meant for sums in 32
        // bits: adding the map length 53 would wrap to 52 and seem to lie inside the file.
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"data offset past the file", 0, {0xFF, 0xFF, 0xFF, 0x00}},
        {"data length past the file", 8, {0x00, 0x01, 0x00, 0x00}},
        {"map offset wraps around", 4, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"map length below its header", 12, {0x00, 0x00, 0x00, 0x1B}},
        {"type list past the map", map + 24, {0x00, 0x40}},
        {"name list past the map", map + 26, {0x00, 0x40}},
        {"more types than the map holds", types, {0x00, 0x05}},
        {"more references than the map holds", types + 6, {0x00, 0x01}},
        {"reference list past the map", types + 8, {0x00, 0x30}},
        {"name past the map", ref + 2, {0x00, 0x10}},
        {"resource data past the data section", ref + 5, {0x00, 0x00, 0x04}},
        {"resource length past the data section", 256, {0x00, 0x00, 0x00, 0x04}},
        {"huge resource length", 256, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"name length past the map", map + 50, {0x03}},
    };
    for (const Case& c : cases) {
        // A new copy for each case keeps an earlier change from causing the refusal.
        std::vector<std::uint8_t> b = OneResourceFile();
        std::copy(c.bytes.begin(), c.bytes.end(), b.begin() + std::ptrdiff_t(c.at));
        EXPECT_THROW(ResourceFile::Parse(b), ResourceFormatError) << c.what;
    }
}

TEST(ResourceFile, TypeListedTwiceIsRefused)
{
    ResourceFile file;
    file.Add(FourCharCode("AAAA"), 1, std::nullopt, Bytes("a"));
    file.Add(FourCharCode("BBBB"), 1, std::nullopt, Bytes("b"));
    std::vector<std::uint8_t> b = file.Serialize();
    // The map offset is read from the header because this file's data section is longer than that
    // of OneResourceFile.
    const std::size_t types = Be32(b, 4) + 28;
    // Type entries are 8 bytes each after a 2-byte count, so the codes sit at 2 and 10. Copying
    // the first over the second lists AAAA twice.
    std::copy(b.begin() + std::ptrdiff_t(types + 2), b.begin() + std::ptrdiff_t(types + 6),
              b.begin() + std::ptrdiff_t(types + 10));
    EXPECT_THROW(ResourceFile::Parse(b), ResourceFormatError);
}

TEST(ResourceFile, SaveFollowsNoLinkAndClobbersNoFileBesideTheOutput)
{
    ScratchFolder folder;
    const std::string out = folder / "out.rsrc";
    std::ofstream(folder / "victim") << "keep";
    std::ofstream(folder / "out.rsrc.new") << "mine";
    // If Save wrote through this name, the link would lead it to overwrite the victim file.
    ASSERT_EQ(::symlink((folder / "victim").c_str(), (out + ".tmp").c_str()), 0);
    ResourceFile file;
    file.Add(FourCharCode("TEST"), 128, "Nm", Bytes("abc"));
    file.Save(out);

    EXPECT_EQ(ReadFile(folder / "victim"), "keep");
    EXPECT_EQ(ReadFile(folder / "out.rsrc.new"), "mine");
    struct stat info {};
    // lstat looks at the entry itself, so a link left at the output name would not pass for a
    // regular file.
    ASSERT_EQ(::lstat(out.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    ASSERT_EQ(::lstat((out + ".tmp").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(Text(ResourceFile::Load(out).Data(*ResourceFile::Load(out).Find(FourCharCode("TEST"), 128))), "abc");
    EXPECT_EQ(Entries(folder.Path()), (std::set<std::string>{"victim", "out.rsrc", "out.rsrc.new", "out.rsrc.tmp"}));
}

TEST(ResourceFile, SavedFileHasTheModeTheUmaskGives)
{
    ScratchFolder folder;
    for (const mode_t mask : {mode_t(022), mode_t(027), mode_t(077)}) {
        const std::string out = folder / "out.rsrc";
        // The mask belongs to the whole process, so the old one is put back right after the save.
        const mode_t old = ::umask(mask);
        ResourceFile().Save(out);
        ::umask(old);
        struct stat info {};
        ASSERT_EQ(::stat(out.c_str(), &info), 0);
        // With mask 027 the mode is 0666 & ~027 = 0640. The later rounds save over the file of the
        // round before, so its mode must not carry over.
        EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask) << std::oct << mask;
    }
}

TEST(ResourceFile, FailedSaveLeavesTheFolderAsItWas)
{
    ScratchFolder folder;
    std::filesystem::create_directory(folder / "out.rsrc");
    // A folder with something in it cannot be replaced by a file of that name, which makes the
    // save fail at the output itself.
    std::ofstream(folder / "out.rsrc/inside") << "x";
    EXPECT_THROW(ResourceFile().Save(folder / "out.rsrc"), ResourceFormatError);
    EXPECT_EQ(Entries(folder.Path()), (std::set<std::string>{"out.rsrc"}));
    // Here the parent folder is missing, and Save must not create it.
    EXPECT_THROW(ResourceFile().Save(folder / "missing/out.rsrc"), ResourceFormatError);
    EXPECT_EQ(Entries(folder.Path()), (std::set<std::string>{"out.rsrc"}));
}

TEST(ResourceFile, WriterRefusesWhatTheLoaderWouldRefuse)
{
    // One unnamed resource: the 256-byte header area, its 4-byte length, and a map of
    // header (28), type count (2), one type entry (8) and one reference (12).
    const std::size_t overhead = 256 + 4 + 28 + 2 + 8 + 12;
    ScratchFolder folder;
    const std::string out = folder / "big.rsrc";
    {
        // The inner block frees these large buffers before the next large one is built.
        ResourceFile largest;
        // The overhead adds up to 310 bytes, so this data brings the file to exactly kMaxFileSize,
        // the largest size that must still load.
        largest.Add(FourCharCode("BIG "), 1, std::nullopt,
                    std::vector<std::uint8_t>(ResourceFile::kMaxFileSize - overhead, 7));
        largest.Save(out);
        EXPECT_EQ(std::filesystem::file_size(out), ResourceFile::kMaxFileSize);
        const ResourceFile back = ResourceFile::Load(out);
        EXPECT_EQ(back.Find(FourCharCode("BIG "), 1)->length, ResourceFile::kMaxFileSize - overhead);
    }
    // One byte more must be refused before anything reaches the folder, as the listing at the end
    // shows.
    ResourceFile tooLarge;
    tooLarge.Add(FourCharCode("BIG "), 1, std::nullopt,
                 std::vector<std::uint8_t>(ResourceFile::kMaxFileSize - overhead + 1, 7));
    EXPECT_THROW(tooLarge.Serialize(), ResourceFormatError);
    EXPECT_THROW(tooLarge.Save(folder / "other.rsrc"), ResourceFormatError);
    EXPECT_EQ(Entries(folder.Path()), (std::set<std::string>{"big.rsrc"}));
}

namespace {

TEST(ResourceFile, OnlyARegularFileIsLoadedAndAFifoIsRefusedAtOnce)
{
    ScratchFolder folder;
    const std::string fifo = folder / "pipe.rsrc";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A reader that blocked in the open would be let go by this writer, late.
    std::promise<void> returned;
    // Opening a FIFO for reading normally waits for a writer. If Load has not returned after three
    // seconds, this thread opens the other end so that the test fails instead of hanging. With
    // O_NONBLOCK its own open fails at once when there is no reader.
    std::thread unblock([&fifo, done = returned.get_future()] {
        if (done.wait_for(std::chrono::seconds(3)) == std::future_status::ready)
            return;
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    });
    const auto start = std::chrono::steady_clock::now();
    std::string what;
    // The exception is caught by hand to keep its message, and so that the thread below is still
    // released and joined.
    try {
        ResourceFile::Load(fifo);
    } catch (const ResourceFormatError& e) {
        what = e.what();
    }
    // This must come before the join, or the join would wait out the full three seconds.
    returned.set_value();
    // Two seconds is less than the helper's three, so a Load that had to be let go by the writer
    // fails here.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_NE(what.find("not a regular file"), std::string::npos) << what;
    unblock.join();

    std::filesystem::create_directory(folder / "folder.rsrc");
    EXPECT_THROW(ResourceFile::Load(folder / "folder.rsrc"), ResourceFormatError);
    EXPECT_THROW(ResourceFile::Load(folder / "missing.rsrc"), ResourceFormatError);
}

} // namespace
