/*
 * Sends generated images through the encoder, the decoder and Host::HostDocument, and compares
 * what returns with what went in. The round trips cover 8-bit and 16-bit samples, with the 16-bit
 * scale conversions checked on their own against a floating-point formula. Palette, gray and
 * interlaced inputs are written with libpng directly, so the decoder also meets forms built apart
 * from Host::EncodePng. Damaged files are made by altering the bytes of a good encoding, and must
 * end in a HostFailure whose text names the file and the trouble.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cmath>

#include "HostFixtures.h"
#include "host/HostFailure.h"

namespace {

using Host::PngForm;

// Goes through the document and then through encoded bytes, so a loss in either shows up as a
// difference. The final decode asks for kColor, and the tests rely on that keeping three or four
// channels as they were.
Host::PngImage RoundTrip(const Host::PngImage& image)
{
    auto doc = Host::HostDocument::FromPng(image, "image");
    return Host::DecodePng(Host::EncodePng(doc->ToPng(), Host::HostPngOptions()), "out", PngForm::kColor);
}

TEST(PngDocument, EightBitImagesComeBackBitForBit)
{
    for (int channels : {3, 4}) {
        Host::PngImage image = HostTest::Pattern(33, 17, channels, 8);
        Host::PngImage back = RoundTrip(image);
        EXPECT_EQ(back.channels, channels);
        EXPECT_EQ(back.depth, 8);
        EXPECT_EQ(back.pixels, image.pixels);
    }
}

TEST(PngDocument, UntouchedSixteenBitSamplesKeepTheirBits)
{
    Host::PngImage image = HostTest::Pattern(31, 9, 4, 16);
    // Values the host range cannot hold exactly.
    std::uint16_t odd[] = {1, 2, 3, 32767, 32769, 65533, 65534};
    // Overwrites the first seven interleaved samples, so the first pixel's alpha is among them.
    // File values 1 and 2 both become host value 1, which converts back to 2; a sample of 1 can
    // therefore only survive if the document keeps the original bits of untouched samples.
    for (std::size_t i = 0; i < std::size(odd); ++i)
        std::memcpy(image.pixels.data() + 2 * i, &odd[i], 2);
    Host::PngImage back = RoundTrip(image);
    EXPECT_EQ(back.depth, 16);
    EXPECT_EQ(back.pixels, image.pixels);
}

TEST(PngDocument, SixteenBitSamplesMapToTheHostRangeRoundedAndBack)
{
    // Covers the whole 16-bit input, so the converter must agree with round-half-up at each value.
    // For example, 65535 gives 32768, the top of the host range.
    for (std::uint32_t v = 0; v <= 65535; ++v) {
        std::uint16_t host = Host::FileToHost16(std::uint16_t(v));
        ASSERT_EQ(host, std::uint16_t(std::floor(v * 32768.0 / 65535.0 + 0.5))) << v;
    }
    // One host step is nearly two file steps, so rounding to a file value moves a sample by about
    // a quarter of a host step at most, and converting back lands on the same number.
    for (std::uint32_t h = 0; h <= 32768; ++h) {
        std::uint16_t file = Host::HostToFile16(std::uint16_t(h));
        ASSERT_EQ(file, std::uint16_t(std::floor(h * 65535.0 / 32768.0 + 0.5))) << h;
        ASSERT_EQ(Host::FileToHost16(file), h) << "every host value survives the file";
    }
    EXPECT_EQ(Host::HostToFile16(40000), 65535) << "values past the range are clamped";
}

TEST(PngDocument, AChangedSixteenBitSampleIsWrittenFromItsHostValue)
{
    Host::PngImage image = HostTest::Pattern(2, 1, 3, 16);
    auto doc = Host::HostDocument::FromPng(image, "image");
    // Only the first red sample is changed. Sample 3 of the output is the red of the second pixel,
    // which must keep its file value although it shares a channel with the edited one.
    Host::Channel& red = *doc->Layer()[0];
    std::uint16_t h = 16384;
    std::memcpy(red.samples.data(), &h, 2);
    Host::PngImage out = doc->ToPng();
    EXPECT_EQ(HostTest::Sample16(out, 0), 32768); // 16384 * 65535 / 32768 = 32767.5, rounded up
    EXPECT_EQ(HostTest::Sample16(out, 3), HostTest::Sample16(image, 3));
}

// Makes a 4 by 1 image of 8 bits per pixel. The row bytes are palette indices, or the gray levels
// themselves when gray is true.
std::string WritePalettePng(bool gray)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::string out;
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep d, png_size_t n) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<char*>(d), n);
        },
        nullptr);
    png_set_IHDR(png, info, 4, 1, 8, gray ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[2] = {{10, 20, 30}, {200, 100, 50}};
    // The palette has to be set before png_write_info, which writes the chunks that precede the
    // image data.
    if (!gray)
        png_set_PLTE(png, info, palette, 2);
    png_write_info(png, info);
    png_byte row[4] = {0, 1, 1, 0};
    if (gray)
        row[1] = row[2] = 99;
    png_write_row(png, row);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

TEST(PngDocument, GrayAndPaletteImagesBecomeRgb)
{
    Host::PngImage pal = Host::DecodePng(WritePalettePng(false), "palette", PngForm::kColor);
    ASSERT_EQ(pal.channels, 3);
    std::vector<std::uint8_t> expected = {10, 20, 30, 200, 100, 50, 200, 100, 50, 10, 20, 30};
    EXPECT_EQ(pal.pixels, expected);
    Host::PngImage gray = Host::DecodePng(WritePalettePng(true), "gray", PngForm::kColor);
    ASSERT_EQ(gray.channels, 3);
    // Bytes 3 to 5 are the second pixel, whose single gray level of 99 must be repeated in red,
    // green and blue.
    EXPECT_EQ(gray.pixels[3], 99);
    EXPECT_EQ(gray.pixels[4], 99);
    EXPECT_EQ(gray.pixels[5], 99);
    Host::PngImage mask = Host::DecodePng(Host::EncodePng(HostTest::Pattern(3, 3, 4, 8), {}), "m", PngForm::kGray);
    EXPECT_EQ(mask.channels, 1);
}

// Expects an 8-bit RGB image, since the header is fixed to that form whatever the image says.
std::string WriteInterlaced(const Host::PngImage& image)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::string out;
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep d, png_size_t n) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<char*>(d), n);
        },
        nullptr);
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_bytep> rows;
    // Adam7 goes over the picture in seven passes, so libpng needs pointers to all the rows at
    // once. They point into the caller's pixels without copying; the cast only satisfies libpng's
    // parameter type.
    for (int y = 0; y < image.height; ++y)
        rows.push_back(const_cast<png_bytep>(image.pixels.data() + image.RowBytes() * std::size_t(y)));
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

TEST(PngDocument, InterlacedImagesAreReadWhole)
{
    // Neither side is a multiple of 8, so the interlace pattern is cut off at the right and bottom
    // edges.
    Host::PngImage image = HostTest::Pattern(13, 11, 3, 8);
    EXPECT_EQ(Host::DecodePng(WriteInterlaced(image), "interlaced", PngForm::kColor).pixels, image.pixels);
}

// Writes big-endian, as PNG stores its integers: the shift runs 24, 16, 8, 0. The four bytes must
// already exist in the string.
void PutU32(std::string& s, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s[at + std::size_t(i)] = char((v >> (24 - 8 * i)) & 0xFF);
}

// An encoded image with its IHDR's width and height replaced and the CRC made good.
std::string WithSize(std::uint32_t w, std::uint32_t h)
{
    // After the 8-byte signature and 4-byte length, the IHDR type is at 12, the width at 16 and
    // the height at 20. The CRC covers the type and 13 data bytes, 17 in all, and so sits at 29.
    // Without renewing it, the decoder could refuse the file for its checksum before it judged the
    // size.
    std::string png = Host::EncodePng(HostTest::Pattern(4, 4, 3, 8), {});
    PutU32(png, 16, w);
    PutU32(png, 20, h);
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17);
    PutU32(png, 29, std::uint32_t(crc));
    return png;
}

// The message is a fragment that the failure's text must contain, not the whole text.
struct BadPng {
    const char* what;
    std::string bytes;
    const char* message;
};

TEST(PngDocument, DamagedAndOversizedFilesFailWithAClearMessage)
{
    std::string good = Host::EncodePng(HostTest::Pattern(64, 64, 3, 8), {});
    // The chunk's length is in the four bytes before its type. Each byte goes through uint8_t
    // first, because a negative char would otherwise spread its sign over the higher bits.
    std::size_t idat = good.find("IDAT");
    std::string badCrc = good;
    std::uint32_t idatLength = std::uint32_t(std::uint8_t(good[idat - 4])) << 24
        | std::uint32_t(std::uint8_t(good[idat - 3])) << 16 | std::uint32_t(std::uint8_t(good[idat - 2])) << 8
        | std::uint8_t(good[idat - 1]);
    // Skips the type and the data to reach the first CRC byte, so the compressed data stays intact
    // and only the checksum disagrees.
    badCrc[idat + 4 + idatLength] ^= 0x55;
    std::vector<BadPng> cases = {
        {"truncated", good.substr(0, good.size() / 2), "ends before"},
        {"bad_crc", badCrc, "CRC"},
        {"too_wide", WithSize(30001, 4), "larger than"},
        {"too_tall", WithSize(4, 40000), "larger than"},
        {"not_png", "GIF89a....", "not a PNG"},
        // The largest size allowed, with a few bytes of data: refused at their end, quickly.
        {"claims_the_largest_size", WithSize(30000, 30000), "file.png: cannot read the PNG"},
    };
    // Reaching ADD_FAILURE means the decoder accepted the bytes. The file name is checked apart
    // from the fragment, as each message must carry both.
    for (const BadPng& c : cases) {
        try {
            Host::DecodePng(c.bytes, "file.png", PngForm::kColor);
            ADD_FAILURE() << c.what;
        } catch (const Host::HostFailure& e) {
            std::string m = e.what();
            EXPECT_NE(m.find("file.png"), std::string::npos) << c.what << ": " << m;
            EXPECT_NE(m.find(c.message), std::string::npos) << c.what << ": " << m;
        }
    }
    // The same patching with the true size must still decode, which shows that the size cases fail
    // for their size and not for a badly rebuilt header.
    EXPECT_NO_THROW(Host::DecodePng(WithSize(4, 4), "file.png", PngForm::kColor));
}

TEST(PngDocument, ASelectionOfAnotherSizeIsRefused)
{
    // The mask is one row taller than the image. Besides throwing, the refusal must leave the
    // document with no selection.
    auto doc = Host::HostDocument::FromPng(HostTest::Pattern(4, 4, 3, 8), "image");
    EXPECT_THROW(doc->SetSelection(HostTest::Pattern(4, 5, 1, 8), "mask"), Host::HostFailure);
    EXPECT_EQ(doc->Selection(), nullptr);
}

} // namespace
