/*
 * Builds small PNG files in memory, runs them through CPNGDecoder and checks the pixels, the
 * raised errors or the decoder's own fields. Valid images go through the table test, which writes
 * a file with WritePng and compares the result plane by plane with what LibpngDecode makes of the
 * same bytes. Hand-made streams cover what an encoder would not write, such as unknown filter
 * types, short data and wrong checksums. Failures go through DecodeError, which turns a CError
 * into a Thrown record for a second table. Tests that look at the container or decoder afterwards
 * create their own instead of calling Decode.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "PngTestSupport.h"
#include "framework/foundation/CContainer.h"
#include "framework/foundation/CError.h"
#include "framework/pixels/CPNGDecoder.h"

using namespace Kalvex;
using namespace pngtest;

namespace {

// Error texts carry their key in front, up to and including the equals sign. The failure table
// compares just this prefix, so the wording after it can change without touching the table.
const char kSigKey[] = "$$$/Kalvex/PNGDecoder/Error/InvalidSig=";
const char kHeaderKey[] = "$$$/Kalvex/PNGDecoder/Error/InvalidHeader=";
const char kDepthKey[] = "$$$/Kalvex/PNGDecoder/Error/InvalidDepth=";
const char kMemoryKey[] = "$$$/Kalvex/CPNGDecoder/Error/MemoryError=";
const char kEndKey[] = "$$$/Kalvex/Container/Error/EndOfData=";

// Uses a new decoder for each call, so no state passes between two decodes. The returned pointer
// belongs to the caller and is empty when the decoder gives no pixmap, so tests check it before
// use.
std::unique_ptr<CMemoryPixmap> Decode(const Bytes& bytes)
{
    CMemoryContainer c;
    c.Put(bytes.data(), bytes.size());
    CPNGDecoder decoder;
    return std::unique_ptr<CMemoryPixmap>(decoder.ContainerToPixmap(c));
}

// The defaults are the opposite of what the failure table expects. A decode that throws nothing
// therefore fails on the text, the silent flag and the alert flag alike.
struct Thrown {
    std::string text;
    bool silent = true;
    bool alert = false;
};

// Catches CError alone; another exception type leaves this function and fails the test that called
// it. The decoded pixmap is dropped, since just the error matters here.
Thrown DecodeError(const Bytes& bytes)
{
    Thrown t;
    try {
        Decode(bytes);
    } catch (const CError& e) {
        CString text;
        e.GetError(text);
        t.text = text.GetUTF8String();
        t.silent = e.IsSilent();
        t.alert = e.ShowAlert();
    }
    return t;
}

// Searching backwards from position 0 can match at the start only, so the rest of the text is not
// scanned.
bool StartsWith(const std::string& s, const char* prefix)
{
    return s.rfind(prefix, 0) == 0;
}

// Copies the view into one tightly packed vector per plane. Rows are stepped by rowBytes, which
// may include padding, but the padding is left out, so a sample is found at y * width + x. One
// byte is read per sample, which fits 8-bit pixmaps.
std::vector<Bytes> Planes(const CMemoryPixmap& map)
{
    CPixels view;
    map.Pixels(view);
    std::vector<Bytes> planes(view.planeCount);
    for (int p = 0; p < view.planeCount; ++p)
        for (int y = 0; y < view.height; ++y)
            for (int x = 0; x < view.width; ++x)
                planes[p].push_back(view.GetPtr(p)[y * view.rowBytes + x]);
    return planes;
}

// The same n, seed and mod give the same bytes on each run, because the output of std::mt19937 is
// fixed by the C++ standard. Values stay below mod, which the indexed cases use to stay inside
// their palette.
Bytes Noise(std::size_t n, unsigned seed, int mod = 256)
{
    std::mt19937 rng(seed);
    Bytes b(n);
    // Runs of equal bytes beside noise, so that every filter type gets chosen.
    for (std::size_t i = 0; i < n; ++i)
        b[i] = (i / 7) % 3 == 0 ? static_cast<unsigned char>(i % mod) : rng() % mod;
    return b;
}

// One image to encode and decode. The expected plane count is the number of colour planes plus one
// if there is alpha: an indexed image gives 3, or 4 with tRNS entries, and a gray image with a key
// gives 2.
struct DecodeCase {
    const char* name;
    int colorType;
    int width;
    int height;
    bool interlaced;
    int paletteAlphaCount; // indexed: tRNS entries
    bool key; // gray and RGB: a tRNS key
    int planes;
};

const DecodeCase kDecodeCases[] = {
    {"Gray", PNG_COLOR_TYPE_GRAY, 13, 7, false, 0, false, 1},
    {"GrayInterlaced", PNG_COLOR_TYPE_GRAY, 13, 7, true, 0, false, 1},
    {"GrayKey", PNG_COLOR_TYPE_GRAY, 9, 9, false, 0, true, 2},
    {"GrayKeyInterlaced", PNG_COLOR_TYPE_GRAY, 9, 9, true, 0, true, 2},
    {"RGB", PNG_COLOR_TYPE_RGB, 17, 5, false, 0, false, 3},
    {"RGBInterlaced", PNG_COLOR_TYPE_RGB, 17, 5, true, 0, false, 3},
    {"RGBKey", PNG_COLOR_TYPE_RGB, 6, 11, false, 0, true, 4},
    {"Indexed", PNG_COLOR_TYPE_PALETTE, 10, 10, false, 0, false, 3},
    {"IndexedInterlaced", PNG_COLOR_TYPE_PALETTE, 10, 10, true, 0, false, 3},
    {"IndexedThreeAlphas", PNG_COLOR_TYPE_PALETTE, 12, 4, false, 3, false, 4},
    {"IndexedAlphaInterlaced", PNG_COLOR_TYPE_PALETTE, 12, 4, true, 20, false, 4},
    {"GrayAlpha", PNG_COLOR_TYPE_GRAY_ALPHA, 7, 3, false, 0, false, 2},
    {"GrayAlphaInterlaced", PNG_COLOR_TYPE_GRAY_ALPHA, 7, 3, true, 0, false, 2},
    {"RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 8, 8, false, 0, false, 4},
    {"RGBAInterlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, 8, true, 0, false, 4},
    {"RGBAInterlacedOneColumn", PNG_COLOR_TYPE_RGB_ALPHA, 1, 9, true, 0, false, 4},
    {"RGBAInterlacedOneRow", PNG_COLOR_TYPE_RGB_ALPHA, 11, 1, true, 0, false, 4},
    {"RGBALarge", PNG_COLOR_TYPE_RGB_ALPHA, 67, 45, false, 0, false, 4},
};

class PNGDecodeTable : public ::testing::TestWithParam<DecodeCase> {};

// The reference is libpng reading the very same file, so a mistake in the test's pixel setup
// cannot hide a difference between the two decoders.
TEST_P(PNGDecodeTable, DecodesToTheSamePlanesAsLibpng)
{
    const DecodeCase& c = GetParam();
    PngImage image;
    image.width = c.width;
    image.height = c.height;
    image.colorType = c.colorType;
    image.interlaced = c.interlaced;
    const int paletteSize = 40;
    // Indexes beyond the palette's 40 entries are not written, libpng refuses them.
    image.pixels = Noise(static_cast<std::size_t>(c.width) * c.height * Channels(c.colorType), c.width * 31 + c.height,
                         c.colorType == PNG_COLOR_TYPE_PALETTE ? paletteSize : 256);
    // Each entry gets a different colour, so a wrong index shows up in the planes. The third
    // component wraps at 256: entry 7 has 7 * 37 = 259, stored as 3.
    if (c.colorType == PNG_COLOR_TYPE_PALETTE) {
        for (int i = 0; i < paletteSize; ++i)
            image.palette.push_back(
                png_color{static_cast<png_byte>(i * 6), static_cast<png_byte>(255 - i), static_cast<png_byte>(i * 37)});
        // Alphas run 3, 14, 25 and so on, up to 212 for 20 entries, so none is the opaque 255 that
        // entries without a tRNS value get.
        for (int i = 0; i < c.paletteAlphaCount; ++i)
            image.paletteAlpha.push_back(static_cast<unsigned char>(i * 11 + 3));
    }
    if (c.key) {
        image.hasKey = true;
        // A key that occurs in the image.
        image.key.gray = image.pixels[0];
        image.key.red = image.pixels[0];
        // For RGB, samples 0, 1 and 2 are the first pixel, so at least that pixel matches the key.
        // The modulo keeps the index inside the buffer even if the image had a single sample.
        image.key.green = image.pixels[1 % image.pixels.size()];
        image.key.blue = image.pixels[2 % image.pixels.size()];
    }
    const Bytes file = WritePng(image);
    const Decoded expected = LibpngDecode(file);
    auto map = Decode(file);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->GetWidth(), c.width);
    EXPECT_EQ(map->GetHeight(), c.height);
    EXPECT_EQ(map->GetPixBits(), 8);
    // Both plane counts are asserted, not just expected, because the loop below indexes both
    // vectors up to c.planes.
    ASSERT_EQ(map->GetPlanes(), c.planes);
    ASSERT_EQ(static_cast<int>(expected.planes.size()), c.planes);
    const auto planes = Planes(*map);
    for (int p = 0; p < c.planes; ++p)
        EXPECT_EQ(planes[p], expected.planes[p]) << "plane " << p;
}

// GoogleTest builds test names from these strings, so each case name must be unique and hold just
// letters and digits.
INSTANTIATE_TEST_SUITE_P(ColourTypes, PNGDecodeTable, ::testing::ValuesIn(kDecodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Adam7 repeats over 8 x 8 tiles, so at this size each of the seven passes holds at least one
// pixel. The check needs no reference decoder: storage order must not change the result.
TEST(PNGDecoder, InterlacedImageEqualsTheSameImageStoredPlain)
{
    PngImage image;
    image.width = 8;
    image.height = 8;
    image.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    image.pixels = Noise(8 * 8 * 4, 5);
    auto plain = Decode(WritePng(image));
    image.interlaced = true;
    auto interlaced = Decode(WritePng(image));
    ASSERT_TRUE(plain && interlaced);
    EXPECT_EQ(Planes(*plain), Planes(*interlaced));
}

TEST(PNGDecoder, EveryRowFilterIsReversed)
{
    // One row per filter type over a known previous row, for 3 and 4 bytes a pixel;
    // the filtered bytes are worked out here from the filter definitions.
    for (const int channels : {3, 4}) {
        const int width = 5;
        const int n = width * channels;
        // Row 0 holds first with filter 0. Rows 1 to 4 all decode to target, each through a
        // different filter, so one expected row serves for four checks.
        Bytes first(n), target(n);
        for (int i = 0; i < n; ++i) {
            first[i] = static_cast<unsigned char>(i * 53 + 7);
            target[i] = static_cast<unsigned char>(250 - i * 29);
        }
        Bytes raw;
        raw.push_back(0);
        raw.insert(raw.end(), first.begin(), first.end());
        // Left means the same channel one pixel back, hence the step of channels bytes. The first
        // pixel has no left neighbour and uses 0.
        auto left = [&](const Bytes& row, int i) { return i >= channels ? row[i - channels] : 0; };
        // The order of the comparisons matters: on a tie the filter prefers left, then up, then
        // upper left. Another order would predict a different byte.
        auto paeth = [](int a, int b, int c) {
            int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
            return (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
        };
        for (int type = 1; type <= 4; ++type) {
            raw.push_back(static_cast<unsigned char>(type));
            // The row above row 1 is first; from row 2 on it is target, since the row before has
            // already decoded to it.
            const Bytes& up = type == 1 ? first : target;
            for (int i = 0; i < n; ++i) {
                int pred = 0;
                if (type == 1)
                    pred = left(target, i);
                if (type == 2)
                    pred = up[i];
                // The sum is taken in int, so it does not wrap at 256 before it is halved. At i =
                // 0, left is 0 and up is 250, so the prediction is 125 and the stored byte is 125.
                if (type == 3)
                    pred = (left(target, i) + up[i]) / 2;
                if (type == 4)
                    pred = paeth(left(target, i), up[i], left(up, i));
                // The cast wraps modulo 256, as PNG filters need. With 3 channels, type 1 at i = 3
                // stores 163 - 250 = -87, which becomes 169; adding 250 again gives 163.
                raw.push_back(static_cast<unsigned char>(target[i] - pred));
            }
        }
        auto map = Decode(MakeFile(Header(width, 5, 8, channels == 3 ? 2 : 6), raw));
        ASSERT_TRUE(map);
        const auto planes = Planes(*map);
        for (int row = 1; row < 5; ++row)
            for (int x = 0; x < width; ++x)
                for (int p = 0; p < channels; ++p)
                    EXPECT_EQ(planes[p][row * width + x], target[x * channels + p])
                        << channels << ": " << row << "," << x;
    }
}

TEST(PNGDecoder, UnknownFilterTypeKeepsItsBytesAndServesAsThePreviousRow)
{
    const Bytes raw = {7, 5, 6, 2, 1, 1}; // a gray 2 x 2: type 7, then Up
    auto map = Decode(MakeFile(Header(2, 2, 8, 0), {raw.begin(), raw.end()}));
    ASSERT_TRUE(map);
    // The type 7 row stays 5, 6 as stored. The Up row then adds it: 1 + 5 = 6 and 1 + 6 = 7.
    EXPECT_EQ(Planes(*map)[0], (Bytes{5, 6, 6, 7}));
}

// The palette has five entries and tRNS covers three. Indexes 3 and 4 therefore come out opaque,
// and index 9 gives black with alpha 255 rather than an error.
TEST(PNGDecoder, IndexedTransparency)
{
    const Bytes plte = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const Bytes raw = {0, 0, 1, 2, 3, 4, 9}; // six indexes; 9 lies beyond the palette
    {
        auto map = Decode(MakeFile(Header(6, 1, 8, 3), raw, {{"PLTE", plte}, {"tRNS", {0, 100, 200}}}));
        ASSERT_TRUE(map);
        ASSERT_EQ(map->GetPlanes(), 4);
        const auto p = Planes(*map);
        EXPECT_EQ(p[0], (Bytes{1, 4, 7, 10, 13, 0}));
        EXPECT_EQ(p[1], (Bytes{2, 5, 8, 11, 14, 0}));
        EXPECT_EQ(p[3], (Bytes{0, 100, 200, 255, 255, 255}));
    }
    {
        // A tRNS chunk with no entries counts as no transparency, so no alpha plane is made.
        auto map = Decode(MakeFile(Header(6, 1, 8, 3), raw, {{"PLTE", plte}, {"tRNS", {}}}));
        ASSERT_TRUE(map);
        EXPECT_EQ(map->GetPlanes(), 3);
    }
}

TEST(PNGDecoder, KeysAboveTheSampleRangeNeverMatch)
{
    Bytes key;
    // 300 is 0x012C, and its low byte is 44, a sample of the image. A decoder that compared just
    // the low byte would make that pixel transparent. The alpha plane still exists, with 255
    // throughout.
    PutU32(key, 300u << 16);
    key.resize(2);
    auto map = Decode(MakeFile(Header(3, 1, 8, 0), {0, 44, 1, 2}, {{"tRNS", key}}));
    ASSERT_TRUE(map);
    ASSERT_EQ(map->GetPlanes(), 2);
    EXPECT_EQ(Planes(*map)[1], (Bytes{255, 255, 255}));
}

// The tRNS values 1, 2, 3 equal the pixel's colour, so applying the key would change the alpha.
// The stored 77 must win.
TEST(PNGDecoder, TransparencyOfAnRGBAImageIsIgnored)
{
    auto map = Decode(MakeFile(Header(1, 1, 8, 6), {0, 1, 2, 3, 77}, {{"tRNS", {0, 1, 0, 2, 0, 3}}}));
    ASSERT_TRUE(map);
    ASSERT_EQ(map->GetPlanes(), 4);
    EXPECT_EQ(Planes(*map)[3], (Bytes{77}));
}

// PNG defines no colour types 1 and 5. The result is an empty pointer and no exception, unlike the
// header errors in the failure table.
TEST(PNGDecoder, ColourTypeWithoutOutputGivesNoPixmap)
{
    EXPECT_FALSE(Decode(MakeFile(Header(2, 2, 8, 1), Bytes(2 * 1, 0))));
    EXPECT_FALSE(Decode(MakeFile(Header(2, 2, 8, 5), Bytes(2 * 1, 0))));
}

TEST(PNGDecoder, WrongCrcDecodesAndNothingAfterIENDIsRead)
{
    Bytes file = Signature();
    PutChunk(file, "IHDR", Header(1, 1, 8, 0), true);
    PutChunk(file, "tEXt", {'a', 0, 'b'}, true);
    PutChunk(file, "IDAT", Deflate({0, 42}), true);
    PutChunk(file, "IEND", {});
    const std::size_t end = file.size();
    // These bytes would read as a chunk length of 0xFFFFFFFF and a type. The position check below
    // shows that reading stops right behind IEND.
    file.insert(file.end(), {0xFF, 0xFF, 0xFF, 0xFF, 'j', 'u', 'n', 'k'});
    CMemoryContainer c;
    c.Put(file.data(), file.size());
    CPNGDecoder decoder;
    std::unique_ptr<CMemoryPixmap> map(decoder.ContainerToPixmap(c));
    ASSERT_TRUE(map);
    EXPECT_EQ(Planes(*map)[0], (Bytes{42}));
    EXPECT_EQ(c.GetPosition(), end);
    // The decoder leaves the container's swap flag switched on when it returns.
    EXPECT_TRUE(c.swap);
}

// A 2 x 3 gray image needs 3 * (1 + 2) = 9 inflated bytes and gets 3. The missing rows read as
// zeros, whereas too many bytes raise the memory error.
TEST(PNGDecoder, DataThatInflatesShortGivesZeroRows)
{
    auto map = Decode(MakeFile(Header(2, 3, 8, 0), {0, 9, 8}));
    ASSERT_TRUE(map);
    EXPECT_EQ(Planes(*map)[0], (Bytes{9, 8, 0, 0, 0, 0}));
}

TEST(PNGDecoder, OneDecoderDecodesSeveralStreamsInTurn)
{
    CPNGDecoder decoder;
    const Bytes a = MakeFile(Header(2, 1, 8, 3), {0, 1, 0}, {{"PLTE", {1, 1, 1, 2, 2, 2}}, {"tRNS", {5}}});
    const Bytes b = MakeFile(Header(1, 1, 8, 0), {0, 3});
    for (const Bytes* bytes : {&a, &b}) {
        CMemoryContainer c;
        c.Put(bytes->data(), bytes->size());
        std::unique_ptr<CMemoryPixmap> map(decoder.ContainerToPixmap(c));
        ASSERT_TRUE(map);
        EXPECT_EQ(map->GetPlanes(), bytes == &a ? 4 : 1);
    }
    // After a decode the fields are back at their start values. The first palette alpha was 5 in
    // stream a and is 255 again, so it cannot leak into a later image.
    EXPECT_EQ(decoder.width, 0u);
    EXPECT_EQ(decoder.transparencyCount, 0u);
    EXPECT_EQ(decoder.paletteAlpha[0], 255);
}

// Layout entry 0 describes the whole image and entries 1 to 7 the passes. Pass 3 starts at row 4,
// which a height of 3 does not reach, so its width is 0 as well, although three columns would fit.
TEST(PNGDecoder, HeaderLayoutOfTheAdam7Passes)
{
    CPNGDecoder d;
    CMemoryContainer c;
    Bytes chunk;
    PutChunk(chunk, "IHDR", Header(10, 3, 8, 2, 1));
    c.Put(chunk.data(), chunk.size());
    // ReadHeader is called directly here, so the test itself must rewind the container and switch
    // on byte swapping first.
    c.SetReadPosition(0);
    c.swap = true;
    d.ReadHeader(c);
    // (width, height) of each pass of a 10 x 3 image, and its row bytes at 3 bytes a pixel.
    const int expected[8][2] = {{10, 3}, {2, 1}, {1, 1}, {0, 0}, {2, 1}, {5, 1}, {5, 2}, {10, 1}};
    std::uint32_t total = 0;
    for (int e = 0; e < 8; ++e) {
        EXPECT_EQ(d.layout[e].width, expected[e][0]) << e;
        EXPECT_EQ(d.layout[e].height, expected[e][1]) << e;
        // Each row has one filter byte before its samples, so 2 pixels take 2 * 3 + 1 = 7 bytes.
        // An empty pass has no rows and thus no filter byte.
        const int rowBytes = expected[e][0] ? expected[e][0] * 3 + 1 : 0;
        EXPECT_EQ(d.layout[e].rowBytes, rowBytes) << e;
        EXPECT_EQ(d.layout[e].bytes, rowBytes * expected[e][1]) << e;
        // Entry 0 stays out of the sum, as an interlaced file stores just the passes: 7 + 4 + 0 +
        // 7 + 16 + 32 + 31 = 97 bytes.
        if (e)
            total += rowBytes * expected[e][1];
    }
    EXPECT_EQ(d.layout[4].firstColumn, 2);
    EXPECT_EQ(d.layout[5].rowStep, 4);
    EXPECT_EQ(d.totalBytes, total);
}

struct ErrorCase {
    const char* name;
    Bytes file;
    const char* key;
};

// An empty chunk takes 12 bytes: 4 for the length, 4 for the type and 4 for the CRC. Removing them
// takes off IEND exactly.
Bytes WithoutIEND()
{
    Bytes f = MakeFile(Header(1, 1, 8, 0), {0, 1});
    f.resize(f.size() - 12);
    return f;
}

// Takes off the 12 bytes of IEND and 8 more, so the chunk before it promises more data than the
// container holds.
Bytes Truncated()
{
    Bytes f = MakeFile(Header(4, 4, 8, 0), Bytes(20, 0));
    f.resize(f.size() - 20);
    return f;
}

// The length is 2^31, one more than PNG allows for a chunk.
Bytes HugeChunk()
{
    Bytes f = Signature();
    PutChunk(f, "IHDR", Header(1, 1, 8, 0));
    PutU32(f, 0x80000000u);
    f.insert(f.end(), {'I', 'D', 'A', 'T', 0, 0, 0, 0});
    return f;
}

// The chunk itself is well formed, but carries 12 data bytes where IHDR needs 13.
Bytes ShortHeader()
{
    Bytes f = Signature();
    Bytes h = Header(1, 1, 8, 0);
    h.pop_back();
    PutChunk(f, "IHDR", h);
    PutChunk(f, "IEND", {});
    return f;
}

Bytes NoIDAT()
{
    Bytes f = Signature();
    PutChunk(f, "IHDR", Header(1, 1, 8, 0));
    PutChunk(f, "IEND", {});
    return f;
}

// The first byte names compression method 1, while a zlib stream needs 8, so inflating fails at
// once.
Bytes CorruptData()
{
    Bytes f = Signature();
    PutChunk(f, "IHDR", Header(1, 1, 8, 0));
    PutChunk(f, "IDAT", {1, 2, 3, 4, 5, 6});
    PutChunk(f, "IEND", {});
    return f;
}

// Each file breaks one rule, so its key tells which check caught it. For the total, 0x10000 rows
// of 0x10000 * 4 + 1 bytes come to more than 2^34, beyond 32 bits.
const ErrorCase kErrorCases[] = {
    {"WrongSignature",
     [] {
         Bytes f = MakeFile(Header(1, 1, 8, 0), {0, 1});
         f[1] = 'Q';
         return f;
     }(),
     kSigKey},
    {"FirstChunkNotIHDR",
     [] {
         Bytes f = Signature();
         // The payload is a valid header, so the chunk type alone is at fault.
         PutChunk(f, "IDAT", Header(1, 1, 8, 0));
         return f;
     }(),
     kHeaderKey},
    {"HeaderShorterThan13", ShortHeader(), kHeaderKey},
    {"ZeroWidth", MakeFile(Header(0, 1, 8, 0), {0}), kHeaderKey},
    {"ZeroHeight", MakeFile(Header(1, 0, 8, 0), {0}), kHeaderKey},
    {"WidthAbove31Bits", MakeFile(Header(0x80000000u, 1, 8, 0), {0}), kHeaderKey},
    {"TotalBeyond32Bits", MakeFile(Header(0x10000, 0x10000, 8, 6), {0}), kHeaderKey},
    {"FilterMethodOtherThan0", MakeFile(Header(1, 1, 8, 0, 0, 1), {1}), kHeaderKey},
    {"SixteenBitDepth", MakeFile(Header(1, 1, 16, 0), {0, 1, 2}), kDepthKey},
    {"OneBitDepth", MakeFile(Header(8, 1, 1, 0), {0, 0xAA}), kDepthKey},
    {"NoImageData", NoIDAT(), kMemoryKey},
    {"CorruptImageData", CorruptData(), kMemoryKey},
    {"DataInflatingBeyondTheTotal", MakeFile(Header(1, 1, 8, 0), {0, 1, 2, 3}), kMemoryKey},
    {"NoIEND", WithoutIEND(), kEndKey},
    {"TruncatedChunk", Truncated(), kEndKey},
    {"ChunkLengthAbove31Bits", HugeChunk(), kEndKey},
};

class PNGErrorTable : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(PNGErrorTable, RaisesItsErrorNotSilentWithAnAlert)
{
    const Thrown t = DecodeError(GetParam().file);
    EXPECT_TRUE(StartsWith(t.text, GetParam().key)) << t.text;
    EXPECT_FALSE(t.silent);
    EXPECT_TRUE(t.alert);
}

INSTANTIATE_TEST_SUITE_P(Failures, PNGErrorTable, ::testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PNGDecoder, ErrorTextsAreTheFormatsOwn)
{
    // Eight bytes are as long as the PNG signature, so this fails on the comparison and not for
    // lack of data.
    EXPECT_EQ(DecodeError(Bytes(8, 0)).text,
              "$$$/Kalvex/PNGDecoder/Error/InvalidSig=This is not valid PNG data. It does not begin with a proper "
              "signature.");
    EXPECT_EQ(DecodeError(ShortHeader()).text,
              "$$$/Kalvex/PNGDecoder/Error/InvalidHeader=The PNG header data is not valid.");
    EXPECT_EQ(DecodeError(MakeFile(Header(1, 1, 16, 0), {0, 1, 2})).text,
              "$$$/Kalvex/PNGDecoder/Error/InvalidDepth=The PNG pixel depth is not supported.");
    EXPECT_EQ(DecodeError(NoIDAT()).text, "$$$/Kalvex/CPNGDecoder/Error/MemoryError=PNG Decoder Memory Error.");
}

// The header is refused for its 16-bit depth. Its fields must be cleared on the throwing path too,
// so that the same decoder can be used again.
TEST(PNGDecoder, DecoderIsResetAfterAFailure)
{
    CPNGDecoder decoder;
    const Bytes bad = MakeFile(Header(3, 2, 16, 2), Bytes(2 * 7, 0));
    CMemoryContainer c;
    c.Put(bad.data(), bad.size());
    EXPECT_THROW(decoder.ContainerToPixmap(c), CError);
    EXPECT_EQ(decoder.width, 0u);
    EXPECT_EQ(decoder.bitDepth, 0);
    EXPECT_EQ(decoder.totalBytes, 0u);
}

} // namespace
