/*
 * Checks how an icon index held in memory is parsed and searched, and how four-letter resource
 * types translate into icon states and resolutions. The index tests build their bytes with
 * WriteIconIndex and put them in a MemoryProvider, whose overrides stand in for file access. A
 * lookup makes the base class call LoadIconResourceIndex the first time, then answers from the
 * parsed records and, for images, from the in-memory data of the chosen resolution. Index and data
 * must therefore be filled in before the first lookup. The thunk test at the end shares nothing
 * with the provider.
 */
#include "framework/foundation/ResourceDataProvider.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/IconIndexWriter.h"

using namespace Kalvex;
using TestSupport::IconFamilySpec;
using TestSupport::WriteIconIndex;

namespace {

// Serves an index and data files from memory.
class MemoryProvider : public ResourceDataProvider {
public:
    // Raw index bytes, read when the base class asks for the index, so a change after the first
    // lookup has no effect.
    std::vector<char> index;
    // Image data, one block per resolution: 0 is low and 1 is high.
    std::vector<char> data[4];
    // Counts loads, so a test can show that several lookups share one parsed index.
    int indexLoads = 0;

    bool LoadIconResourceIndex() override
    {
        ++indexLoads;
        // The base class gets a separate heap copy made with new[], which is not released here;
        // the vector's own storage is never handed over.
        char* buffer = new char[index.size()];
        if (!index.empty())
            std::memcpy(buffer, index.data(), index.size());
        MapBufferToIconResourceIndex(buffer, index.size());
        return true;
    }
    const char* LoadIconDataAll(ResourceIconResolution r) override
    {
        // An empty vector may return a non-null data(), so absence is turned into an explicit
        // null. The pointer looks into the vector and holds only until that vector changes.
        return data[r].empty() ? nullptr : data[r].data();
    }

protected:
    // Gives the upper bound for offset plus size; with 10 bytes here, an image at offset 8 may
    // have 2 bytes but not 3.
    unsigned long IconDataLength(ResourceIconResolution r) const override { return data[r].size(); }
};

// Runs the parser alone on the given bytes, without the lazy loading that a lookup would start.
bool Parses(const std::vector<char>& bytes)
{
    MemoryProvider p;
    // The extra byte is not counted in the length passed on, so the parser still sees exactly
    // bytes.size().
    char* buffer = new char[bytes.size() + 1];
    if (!bytes.empty())
        std::memcpy(buffer, bytes.data(), bytes.size());
    return p.MapBufferToIconResourceIndex(buffer, bytes.size());
}

// Data file names by resolution: the low one comes first, then the high one.
const std::string kFiles[4] = {"Icons.dat", "Icons@2x.dat", "", ""};

} // namespace

TEST(IconResourceIndex, AcceptsOnlyTheSignatureNamesAndWholeRecords)
{
    const std::vector<char> empty = WriteIconIndex(kFiles, {});
    // The smallest accepted index: 34 signature bytes plus four 128-byte file names, 34 + 512 =
    // 546, with no family records.
    ASSERT_EQ(empty.size(), 546u);
    EXPECT_TRUE(Parses(empty));

    std::vector<char> longer = empty;
    longer.push_back(0);
    EXPECT_FALSE(Parses(longer)); // 547 bytes
    // One byte short of the last file name; the next check keeps just the 34 signature bytes and
    // no names.
    EXPECT_FALSE(Parses(std::vector<char>(empty.begin(), empty.begin() + 545)));
    EXPECT_FALSE(Parses(std::vector<char>(empty.begin(), empty.begin() + 34)));
    EXPECT_FALSE(Parses({}));
    for (std::size_t i = 0; i < 34; ++i) {
        std::vector<char> wrong = empty;
        // XOR with a non-zero mask always changes the byte, so each pass breaks exactly one
        // signature position.
        wrong[i] ^= 0x20;
        EXPECT_FALSE(Parses(wrong)) << "signature byte " << i;
    }
    IconFamilySpec one;
    one.name = "A";
    std::vector<char> withOne = WriteIconIndex(kFiles, {one});
    EXPECT_TRUE(Parses(withOne));
    // Cuts one byte from the only record, so the rest is no longer a whole number of records.
    withOne.pop_back();
    EXPECT_FALSE(Parses(withOne));
}

TEST(IconResourceIndex, AnswersImagesSizesAndHotSpotsByFamily)
{
    IconFamilySpec cursor;
    cursor.name = "Alpha_26000";
    cursor.width[0] = 16, cursor.height[0] = 16, cursor.width[1] = 32, cursor.height[1] = 32;
    cursor.hotX[0] = 3, cursor.hotY[0] = 4, cursor.hotX[1] = 6, cursor.hotY[1] = 8;
    // Offsets and sizes are indexed by resolution, then state. In "xHELLO-dim", offset 1 with size
    // 5 is HELLO and offset 6 with size 4 is -dim.
    cursor.offset[0][0] = 1, cursor.size[0][0] = 5;
    cursor.offset[1][0] = 2, cursor.size[1][0] = 3;
    cursor.size[0][4] = 9; // a size without an offset: no pressed image
    IconFamilySpec tool;
    tool.name = "TB_editPlane";
    tool.width[0] = tool.height[0] = 24;
    tool.offset[0][2] = 6, tool.size[0][2] = 4;

    MemoryProvider p;
    p.index = WriteIconIndex(kFiles, {cursor, tool});
    // The filler in front keeps the images away from offset 0, which counts as no image.
    const std::string low = "xHELLO-dim";
    const std::string high = "__abc";
    p.data[0].assign(low.begin(), low.end());
    p.data[1].assign(high.begin(), high.end());

    unsigned long size = 0;
    const char* data = nullptr;
    // The short id 26000 finds the family stored as Alpha_26000, while Alpha_26000x further down
    // finds nothing.
    ASSERT_TRUE(p.GetIconDataPointer("26000", kIconResolutionLow, ResourceIconState(0), size, data));
    EXPECT_EQ(std::string(data, size), "HELLO");
    ASSERT_TRUE(p.GetIconDataPointer("26000", kIconResolutionHigh, ResourceIconState(0), size, data));
    EXPECT_EQ(std::string(data, size), "abc");
    ASSERT_TRUE(p.GetIconDataPointer("TB_editPlane", kIconResolutionLow, ResourceIconState(2), size, data));
    EXPECT_EQ(std::string(data, size), "-dim");
    // A miss must also clear the outputs, which still hold the 4 bytes of the previous hit.
    EXPECT_FALSE(p.GetIconDataPointer("TB_editPlane", kIconResolutionHigh, ResourceIconState(2), size, data));
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(data, nullptr);
    EXPECT_FALSE(p.GetIconDataPointer("Alpha_26000x", kIconResolutionLow, ResourceIconState(0), size, data));

    int w = -1, h = -1;
    EXPECT_TRUE(p.GetIconSize("26000", kIconResolutionHigh, ResourceIconState(0), w, h));
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 32);
    // State 4 has no low-resolution image, so the size is refused and zeroed although the family
    // records 16 by 16 for that resolution.
    EXPECT_FALSE(p.GetIconSize("26000", kIconResolutionLow, ResourceIconState(4), w, h));
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    int x = -1, y = -1;
    EXPECT_TRUE(p.GetIconHotSpot("26000", x, y));
    EXPECT_EQ(x, 3); // always the low-resolution hot spot
    EXPECT_EQ(y, 4);
    EXPECT_FALSE(p.GetIconHotSpot("nothing", x, y));
    EXPECT_EQ(p.indexLoads, 1); // loaded once, at the first lookup

    std::string name;
    EXPECT_TRUE(p.GetIconDataFilenameThisResolution(kIconResolutionHigh, name));
    EXPECT_EQ(name, "Icons@2x.dat");
    EXPECT_FALSE(p.GetIconDataFilenameThisResolution(ResourceIconResolution(2), name));
}

TEST(IconResourceIndex, LastRecordOfANameWins)
{
    IconFamilySpec first, second;
    first.name = second.name = "Twice";
    // Different hot spots under one name show which record answers.
    first.hotX[0] = 1;
    second.hotX[0] = 2;
    MemoryProvider p;
    p.index = WriteIconIndex(kFiles, {first, second});
    int x = 0, y = 0;
    ASSERT_TRUE(p.GetIconHotSpot("Twice", x, y));
    EXPECT_EQ(x, 2);
}

TEST(IconResourceIndex, UntrustworthyEntriesAreAbsent)
{
    IconFamilySpec unterminated;
    // 48 characters: the family must not be found even when asked for by exactly this name.
    unterminated.name = std::string(48, 'N');
    IconFamilySpec pastEnd;
    pastEnd.name = "PastEnd";
    pastEnd.offset[0][0] = 8, pastEnd.size[0][0] = 3; // 8 + 3 passes a 10-byte data file
    IconFamilySpec wraps;
    wraps.name = "Wraps";
    // In 32-bit arithmetic 4 + 0xFFFFFFFF wraps to 3, which would seem to fit into 10 bytes; the
    // entry must still count as absent.
    wraps.offset[0][0] = 4, wraps.size[0][0] = 0xFFFFFFFF;
    IconFamilySpec fits;
    fits.name = "Fits";
    // 8 + 2 = 10 ends exactly at the end of the data, which is allowed.
    fits.offset[0][0] = 8, fits.size[0][0] = 2;
    // Only the first is a plain, terminated name. The others hold a path separator or fill the
    // whole 128-byte field, and must not be reported.
    const std::string files[4] = {"Icons.dat", "../outside.dat", std::string(128, 'f'), "sub/dir.dat"};

    MemoryProvider p;
    p.index = WriteIconIndex(files, {unterminated, pastEnd, wraps, fits});
    p.data[0].assign(10, 'd');
    unsigned long size = 0;
    const char* data = nullptr;
    int x, y;
    EXPECT_FALSE(p.GetIconHotSpot(std::string(48, 'N').c_str(), x, y));
    EXPECT_FALSE(p.GetIconDataPointer("PastEnd", kIconResolutionLow, ResourceIconState(0), size, data));
    EXPECT_FALSE(p.GetIconDataPointer("Wraps", kIconResolutionLow, ResourceIconState(0), size, data));
    EXPECT_TRUE(p.GetIconDataPointer("Fits", kIconResolutionLow, ResourceIconState(0), size, data));
    EXPECT_EQ(size, 2u);

    std::string name;
    EXPECT_TRUE(p.GetIconDataFilenameThisResolution(kIconResolutionLow, name));
    for (int r = 1; r < 4; ++r)
        EXPECT_FALSE(p.GetIconDataFilenameThisResolution(ResourceIconResolution(r), name)) << r;
}

#include "framework/foundation/ResourceConversionThunk.h"
#include "platform/resources/ResourceFile.h"

TEST(ResourceConversionThunk, TypesMapToStatesAndResolutions)
{
    using Native::FourCharCode;
    ResourceConversionThunk thunk;
    // The first letter picks the resolution, P for low and H for high, and the last letter the
    // state. An unknown type returns false but still sets both outputs, to 8 and 4.
    const struct {
        const char* type;
        int state, resolution;
        bool known;
    } cases[] = {
        {"PNGf", 0, 0, true}, {"HNGf", 0, 1, true}, {"PICn", 0, 0, true}, {"PICr", 0, 0, true},
        {"PICp", 4, 0, true}, {"HICp", 4, 1, true}, {"PICi", 2, 0, true}, {"HICd", 2, 1, true},
        {"PICx", 2, 0, true}, {"PIND", 6, 0, true}, {"HIND", 6, 1, true}, {"LUMf", 8, 4, false},
    };
    for (const auto& c : cases) {
        ResourceIconState state = ResourceIconState(0);
        ResourceIconResolution resolution = kIconResolutionLow;
        // A four-letter literal is an array of five chars; this copy has that same type, which the
        // pointer c.type does not.
        const char code[5] = {c.type[0], c.type[1], c.type[2], c.type[3], 0};
        EXPECT_EQ(thunk.ConvertID(FourCharCode(code), state, resolution), c.known) << c.type;
        EXPECT_EQ(state, c.state) << c.type;
        EXPECT_EQ(resolution, c.resolution) << c.type;
    }
    unsigned int result = 0;
    EXPECT_TRUE(thunk.ConvertIDFromLowToHigh(FourCharCode("PICp"), result));
    EXPECT_EQ(result, FourCharCode("HICp"));
    EXPECT_TRUE(thunk.ConvertIDFromHighToLow(FourCharCode("HNGf"), result));
    EXPECT_EQ(result, FourCharCode("PNGf"));
    // A sentinel: converting a type that is already low-resolution fails and must leave the result
    // untouched.
    result = 7;
    EXPECT_FALSE(thunk.ConvertIDFromHighToLow(FourCharCode("PICp"), result));
    EXPECT_EQ(result, 7u);
    // Only a png extension is dropped, in whatever case; photo.jpg keeps its own.
    EXPECT_EQ(thunk.ConvertName("TB_editPlane.png").GetUTF8String(), "TB_editPlane");
    EXPECT_EQ(thunk.ConvertName("About.PnG").GetUTF8String(), "About");
    EXPECT_EQ(thunk.ConvertName("photo.jpg").GetUTF8String(), "photo.jpg");
    EXPECT_EQ(thunk.ConvertName(".png").GetUTF8String(), "");
}
