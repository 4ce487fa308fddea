/*
 * Builds preference files byte by byte and checks that PPreferences reads and writes exactly those
 * bytes. Plain records hold the expected values, small functions turn them into window, settings
 * and whole-file bytes through one Writer, and a memory container carries the result into Read.
 * Because the expected bytes never come from PPreferences::Write, an error shared by its reader
 * and writer still shows. The tests cover the default file, a save and reload, big-endian input,
 * skipped chunks, foreign files and files cut short.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "framework/foundation/CContainer.h"
#include "plugin/shell/PPreferences.h"

namespace {

using Project::PPreferences;
using Project::PSettings;

// Writes the file format from its description, in either byte order.
struct Writer {
    // The order holds for everything one Writer emits, so bytes appended from another Writer must
    // have been made with the same setting.
    bool bigEndian = false;
    std::string bytes;

    void U32(std::uint32_t v)
    {
        // The shift picks which byte goes out first: for 0x01020304 big-endian starts at shift 24
        // and gives 01 02 03 04, little-endian starts at 0 and gives 04 03 02 01.
        for (int i = 0; i < 4; ++i) {
            const int shift = bigEndian ? 24 - 8 * i : 8 * i;
            bytes.push_back(char((v >> shift) & 0xFF));
        }
    }
    void I32(std::int32_t v) { U32(std::uint32_t(v)); }
    void I16(std::int16_t v)
    {
        // Going through the unsigned type makes the split work on the bit pattern, so -9 is 0xFFF7
        // and is written FF F7 in big-endian order.
        const auto u = std::uint16_t(v);
        if (bigEndian) {
            bytes.push_back(char(u >> 8));
            bytes.push_back(char(u & 0xFF));
        } else {
            bytes.push_back(char(u & 0xFF));
            bytes.push_back(char(u >> 8));
        }
    }
    void U8(std::uint8_t v) { bytes.push_back(char(v)); }
    void F64(double d)
    {
        std::uint64_t u;
        // The double's bits are copied into an integer and ordered as one eight-byte value, not as
        // two four-byte halves. 37.25 is 0x4042A00000000000, so a big-endian file holds 40 42 A0
        // and then five zero bytes.
        std::memcpy(&u, &d, 8);
        for (int i = 0; i < 8; ++i) {
            const int shift = bigEndian ? 56 - 8 * i : 8 * i;
            bytes.push_back(char((u >> shift) & 0xFF));
        }
    }
};

// Packs a four-character code with its first character in the highest byte: "Klvx" becomes
// 0x4B6C7678. The array of five counts the terminating zero, so a literal of another length does
// not compile. The uint8_t casts keep a character above 0x7F from spreading its sign over the
// other bytes.
constexpr std::uint32_t Code(const char (&c)[5])
{
    return std::uint32_t(std::uint8_t(c[0])) << 24 | std::uint32_t(std::uint8_t(c[1])) << 16
        | std::uint32_t(std::uint8_t(c[2])) << 8 | std::uint32_t(std::uint8_t(c[3]));
}

// The rectangles are stored left, top, right, bottom; size, position and slop are stored
// horizontal first, then vertical. The initial values are what the default file must contain, so
// they have to agree with the defaults of PPreferences.
struct WindowRecord {
    std::int32_t state = 0, monitor = 0;
    std::int32_t last[4] = {}, user[4] = {};
    std::int32_t size[2] = {-100, -100}, position[2] = {-50, -50};
    std::int16_t slop[2] = {2, 2};
};

// The window-state record: version 2, its length 60, the fields.
std::string WindowBytes(const WindowRecord& w, bool bigEndian, std::uint32_t extra = 0)
{
    // The stored length counts what follows it: 4 + 4 + 16 + 16 + 8 + 8 + 4 = 60 bytes, which
    // makes the whole record 68. Extra raises that length and appends as many filler bytes, giving
    // a record that is longer but consistent with itself.
    Writer o{bigEndian, {}};
    o.U32(2);
    o.U32(60 + extra);
    o.I32(w.state);
    o.I32(w.monitor);
    for (int v : w.last)
        o.I32(v);
    for (int v : w.user)
        o.I32(v);
    o.I32(w.size[0]);
    o.I32(w.size[1]);
    o.I32(w.position[0]);
    o.I32(w.position[1]);
    o.I16(w.slop[0]);
    o.I16(w.slop[1]);
    o.bytes.append(extra, '\x7');
    return o.bytes;
}

// The settings carry a window record of their own, separate from the one in the file's WnSt chunk,
// so a test can give the two different values.
struct SettingsRecord {
    WindowRecord window;
    std::int8_t leading = 1;
    std::int32_t cloneWidth = 100, cloneHardness = 50, cloneOpacity = 100, cloneHeal = 0;
    std::uint8_t cloneAligned = 1;
    std::int32_t paintWidth = 100, paintHardness = 50, paintOpacity = 100, paintHeal = 0;
    std::uint32_t colour = 0xFFFFFFFF;
    double grid = 100.0;
    std::uint8_t flags[6] = {1, 1, 1, 1, 1, 1};
};

std::string SettingsBytes(const SettingsRecord& s, bool bigEndian)
{
    // Starting from the window bytes puts the settings' fields right behind them with no padding:
    // the leading byte is at offset 68 and cloneWidth at 69. The whole payload is 120 bytes, so
    // writing a struct in one piece would not give this layout.
    Writer o{bigEndian, WindowBytes(s.window, bigEndian)};
    o.U8(std::uint8_t(s.leading));
    o.I32(s.cloneWidth);
    o.I32(s.cloneHardness);
    o.I32(s.cloneOpacity);
    o.I32(s.cloneHeal);
    o.U8(s.cloneAligned);
    o.I32(s.paintWidth);
    o.I32(s.paintHardness);
    o.I32(s.paintOpacity);
    o.I32(s.paintHeal);
    o.U32(s.colour);
    o.F64(s.grid);
    for (std::uint8_t f : s.flags)
        o.U8(f);
    return o.bytes;
}

// Tests fill this by position, so the order of the members matters: owner, type, id, version,
// payload.
struct Chunk {
    std::uint32_t owner, type;
    std::int32_t id;
    std::uint32_t version;
    std::string payload;
};

// A file is a 20-byte header, then for each chunk a 20-byte header and its payload, then the end
// marker. No separate flag tells the byte order; it shows only in how the codes are spelled. A
// negative sizeOverride stores the true body size, and any other value is stored as given to make
// a header that disagrees with its body.
std::string FileBytes(const std::vector<Chunk>& chunks, bool bigEndian, std::int64_t sizeOverride = -1)
{
    Writer body{bigEndian, {}};
    for (const Chunk& c : chunks) {
        body.U32(c.owner);
        body.U32(c.type);
        body.I32(c.id);
        body.U32(c.version);
        body.U32(std::uint32_t(c.payload.size()));
        body.bytes += c.payload;
    }
    // The end marker is a lone zero where the next chunk's owner would stand. It is part of the
    // body, so the size in the header includes it.
    body.U32(0);
    Writer head{bigEndian, {}};
    head.U32(Code("Klvx"));
    head.U32(Code("Proj"));
    head.I32(0);
    head.U32(0);
    head.U32(sizeOverride >= 0 ? std::uint32_t(sizeOverride) : std::uint32_t(body.bytes.size()));
    return head.bytes + body.bytes;
}

std::string DefaultFile()
{
    return FileBytes({{Code("Klvx"), Code("WnSt"), 0, 0, WindowBytes({}, false)},
                      {Code("Proj"), Code("Sett"), 0, 0, SettingsBytes({}, false)}},
                     false);
}

Kalvex::CMemoryContainer Container(const std::string& bytes)
{
    Kalvex::CMemoryContainer c(4096);
    c.Put(bytes.data(), bytes.size());
    // Read is to begin at the file's first byte, so the read position is set there after the data
    // has been put in.
    c.SetReadPosition(0);
    return c;
}

std::string Bytes(const Kalvex::CMemoryContainer& c)
{
    // The length is passed explicitly because the data is full of zero bytes, at which a plain C
    // string would end.
    return std::string(reinterpret_cast<const char*>(c.GetData()), std::size_t(c.GetLength()));
}

// A settings record and its object, with every field off its default.
SettingsRecord OddRecord()
{
    SettingsRecord s;
    s.window.state = 1;
    s.window.monitor = 1;
    s.window.last[0] = 10;
    s.window.last[3] = 400;
    s.window.user[2] = -3;
    s.window.size[0] = 640;
    s.window.position[1] = 7;
    s.window.slop[0] = 5;
    s.leading = -4;
    s.cloneWidth = 31;
    s.cloneHardness = 12;
    s.cloneOpacity = 77;
    s.cloneHeal = 2;
    s.cloneAligned = 0;
    s.paintWidth = 400;
    s.paintHardness = 0;
    s.paintOpacity = 5;
    s.paintHeal = 1;
    // Four different bytes with the top bit set, so a swapped byte order or a lost high bit
    // changes the value.
    s.colour = 0x80123456;
    // 37.25 is exact in binary, so the comparison after reading can be for equality with no
    // tolerance.
    s.grid = 37.25;
    s.flags[0] = 0;
    s.flags[3] = 0;
    s.flags[5] = 0;
    return s;
}

// Compares the scalar settings one by one but only samples the window record, taking at least one
// value from each of its parts.
void ExpectSettings(const PSettings& p, const SettingsRecord& s)
{
    EXPECT_EQ(int(p.GetState()), s.window.state);
    EXPECT_EQ(int(p.GetMonitor()), s.window.monitor);
    EXPECT_EQ(p.LastBounds().left, s.window.last[0]);
    EXPECT_EQ(p.LastBounds().bottom, s.window.last[3]);
    EXPECT_EQ(p.UserBounds().right, s.window.user[2]);
    EXPECT_EQ(p.GetSize().h, s.window.size[0]);
    EXPECT_EQ(p.GetPosition().v, s.window.position[1]);
    EXPECT_EQ(p.GetSlop().h, s.window.slop[0]);
    EXPECT_EQ(p.leadingByte, s.leading);
    EXPECT_EQ(p.cloneWidth, s.cloneWidth);
    EXPECT_EQ(p.cloneHardness, s.cloneHardness);
    EXPECT_EQ(p.cloneOpacity, s.cloneOpacity);
    EXPECT_EQ(p.cloneHealMode, s.cloneHeal);
    EXPECT_EQ(p.cloneAligned, s.cloneAligned != 0);
    EXPECT_EQ(p.paintWidth, s.paintWidth);
    EXPECT_EQ(p.paintHardness, s.paintHardness);
    EXPECT_EQ(p.paintOpacity, s.paintOpacity);
    EXPECT_EQ(p.paintHealMode, s.paintHeal);
    EXPECT_EQ(p.paintColor.Value(), s.colour);
    EXPECT_EQ(p.gridSize, s.grid);
    EXPECT_EQ(p.calcProjection, s.flags[0] != 0);
    EXPECT_EQ(p.autoRevertToEditTool, s.flags[1] != 0);
    EXPECT_EQ(p.marqueeMultiSurface, s.flags[2] != 0);
    EXPECT_EQ(p.marqueeClipToSurface, s.flags[3] != 0);
    EXPECT_EQ(p.brushMultiSurface, s.flags[4] != 0);
    EXPECT_EQ(p.brushClipToSurface, s.flags[5] != 0);
}

TEST(Preferences, TheDefaultFileIsByteForByteTheFormat)
{
    Kalvex::CMemoryContainer file(4096);
    PPreferences().Write(file);
    const std::string expected = DefaultFile();
    // 20 for the header, 20 + 68 for the window chunk, 20 + 120 for the settings chunk and 4 for
    // the end marker make 252. A field added to either record changes this sum.
    ASSERT_EQ(expected.size(), 252u);
    EXPECT_EQ(Bytes(file), expected);
    // The codes read backwards in a little-endian file.
    EXPECT_EQ(Bytes(file).substr(0, 8), "xvlKjorP");
}

TEST(Preferences, DefaultsReadBackAsDefaults)
{
    PPreferences read;
    // Moved off its default first, since otherwise a Read that did nothing would pass.
    read.settings.cloneWidth = 3;
    Kalvex::CMemoryContainer c = Container(DefaultFile());
    read.Read(c);
    EXPECT_TRUE(read.settings == PSettings());
    EXPECT_TRUE(static_cast<const Kalvex::CWindowState&>(read) == Project::DefaultPrefsWindowState());
}

TEST(Preferences, SettingsReadBackAfterSaveFieldByField)
{
    PPreferences written;
    Kalvex::CMemoryContainer src =
        Container(FileBytes({{Code("Proj"), Code("Sett"), 0, 0, SettingsBytes(OddRecord(), false)}}, false));
    written.Read(src);
    ExpectSettings(written.settings, OddRecord());
    // Changes the dialog's own window state, which the source file did not contain. The reload
    // then has to bring back both this and the settings.
    written.SetState(Kalvex::kWinState_Maximized, Kalvex::CRectL(1, 2, 3, 4));

    Kalvex::CMemoryContainer file(4096);
    written.Write(file);
    PPreferences read;
    file.SetReadPosition(0);
    read.Read(file);
    EXPECT_TRUE(read.settings == written.settings);
    EXPECT_EQ(read.GetState(), Kalvex::kWinState_Maximized);
    EXPECT_EQ(read.UserBounds(), Kalvex::CRectL(1, 2, 3, 4));
}

TEST(Preferences, ABigEndianFileIsReadWholeIncludingWindowStateAndDouble)
{
    // The dialog's window gets values other than those in OddRecord, so mixing up the two window
    // records would fail. State 3 is the stored form of kWinState_Maximized, and -9 checks that a
    // 16-bit value keeps its sign.
    WindowRecord dialog;
    dialog.state = 3;
    dialog.size[1] = 480;
    dialog.slop[1] = -9;
    Kalvex::CMemoryContainer c =
        Container(FileBytes({{Code("Klvx"), Code("WnSt"), 0, 0, WindowBytes(dialog, true)},
                             {Code("Proj"), Code("Sett"), 0, 0, SettingsBytes(OddRecord(), true)}},
                            true));
    PPreferences read;
    read.Read(c);
    ExpectSettings(read.settings, OddRecord());
    EXPECT_EQ(read.GetState(), Kalvex::kWinState_Maximized);
    EXPECT_EQ(read.GetSize().v, 480);
    EXPECT_EQ(read.GetSlop().v, -9);
}

TEST(Preferences, UnknownAndOtherVersionChunksAreSkippedByTheirSize)
{
    WindowRecord dialog;
    // The window chunk comes first in every case, so reading 11 back shows that it was taken even
    // when a later chunk is skipped.
    dialog.position[0] = 11;
    struct Case {
        const char* name;
        std::vector<Chunk> chunks;
        bool settingsRead;
    };
    // The three-byte payload and the added "pad" leave the next chunk at an offset that is no
    // multiple of four, so the reader must advance by exactly the stored size. In the last case
    // the record's own length grows to 68 and the chunk's size grows with it. Settings of version
    // 1 hold readable bytes, yet must leave the defaults.
    const Case cases[] = {
        {"unknown chunk between",
         {{Code("Klvx"), Code("WnSt"), 0, 0, WindowBytes(dialog, false)},
          {Code("Abcd"), Code("Efgh"), 7, 0, "xyz"},
          {Code("Proj"), Code("Sett"), 0, 0, SettingsBytes(OddRecord(), false)}},
         true},
        {"settings of version 1",
         {{Code("Klvx"), Code("WnSt"), 0, 0, WindowBytes(dialog, false)},
          {Code("Proj"), Code("Sett"), 0, 1, SettingsBytes(OddRecord(), false)}},
         false},
        {"window state payload longer than its reader takes",
         {{Code("Klvx"), Code("WnSt"), 0, 0, WindowBytes(dialog, false) + "pad"},
          {Code("Proj"), Code("Sett"), 0, 0, SettingsBytes(OddRecord(), false)}},
         true},
        {"window record of a longer length",
         {{Code("Klvx"), Code("WnSt"), 0, 0, WindowBytes(dialog, false, 8)},
          {Code("Proj"), Code("Sett"), 0, 0, SettingsBytes(OddRecord(), false)}},
         true},
    };
    for (const Case& c : cases) {
        PPreferences read;
        Kalvex::CMemoryContainer file = Container(FileBytes(c.chunks, false));
        read.Read(file);
        EXPECT_EQ(read.GetPosition().h, 11) << c.name;
        if (c.settingsRead)
            ExpectSettings(read.settings, OddRecord());
        else
            EXPECT_TRUE(read.settings == PSettings()) << c.name;
    }
}

TEST(Preferences, FilesThatAreNotOursLeaveTheDefaults)
{
    // Offsets into this file: signature at 0, type at 4, version at 12, body size at 16. The codes
    // are stored low byte first, so index 0 is the 'x' of "Klvx" and index 4 the 'j' of "Proj".
    const std::string good = FileBytes({{Code("Proj"), Code("Sett"), 0, 0, SettingsBytes(OddRecord(), false)}}, false);
    std::string wrongSignature = good;
    wrongSignature[0] = 'y';
    std::string wrongType = good;
    wrongType[4] = 'k';
    std::string wrongVersion = good;
    wrongVersion[12] = 1;
    const std::string sizeFour =
        FileBytes({{Code("Proj"), Code("Sett"), 0, 0, SettingsBytes(OddRecord(), false)}}, false, 4);
    // Exactly the header, with no chunk or end marker behind it. This counts as a foreign file and
    // is ignored quietly, whereas the 30 bytes used in the next test must throw.
    const std::string tooShort = good.substr(0, 20);
    std::string tooLong = good;
    // The content is still good at the front, so it is the length, one byte over the limit, that
    // must turn it away.
    tooLong.resize(std::size_t(Project::kMaxPrefsFileBytes) + 1, '\0');
    for (const std::string* bytes : std::initializer_list<const std::string*>{
             &wrongSignature, &wrongType, &wrongVersion, &sizeFour, &tooShort, &tooLong}) {
        PPreferences read;
        Kalvex::CMemoryContainer c = Container(*bytes);
        EXPECT_NO_THROW(read.Read(c));
        EXPECT_TRUE(read.settings == PSettings()) << bytes->size();
    }
}

TEST(Preferences, AFileCutShortIsTheEndOfDataErrorWithNoHalfReadSettings)
{
    const std::string good = FileBytes({{Code("Proj"), Code("Sett"), 0, 0, SettingsBytes(OddRecord(), false)}}, false);
    std::string hugePayload = good;
    // The chunk's payload size claims 4 GiB less one.
    std::memset(hugePayload.data() + 36, 0xFF, 4);
    // The file is 164 bytes long. A cut at 30 falls inside the chunk's header, and one at 100
    // falls 60 bytes into the 120-byte payload. The huge size sits at offset 36, after the file
    // header and the chunk's owner, type, id and version. Read must throw each time with the
    // settings still at their defaults, so values may not be stored as they are parsed.
    for (const std::string& bytes : {good.substr(0, 30), good.substr(0, 100), hugePayload}) {
        PPreferences read;
        Kalvex::CMemoryContainer c = Container(bytes);
        EXPECT_ANY_THROW(read.Read(c)) << bytes.size();
        EXPECT_TRUE(read.settings == PSettings()) << bytes.size();
    }
    // Without its end marker.
    PPreferences read;
    // Here the settings chunk is complete and only the last four bytes are gone, so the test asks
    // for the error alone and says nothing about the settings.
    Kalvex::CMemoryContainer c = Container(good.substr(0, good.size() - 4));
    EXPECT_ANY_THROW(read.Read(c));
}

} // namespace
