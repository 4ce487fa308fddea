/*
 * Checks how a document's private clipboard is written to a text stream and read back into another
 * document. The record starts with a stamp and a flag; when the flag is 1, the planes, the source
 * area and finally the picture with its raw pixels follow. ClipToStream writes the whole record,
 * but ClipFromStream expects the stamp and flag to have been read already. The fixture builds one
 * valid clipboard, and the tests then damage single fields of its text to see what is refused and
 * what the target document keeps.
 */
#include "core/model/ClipStream.h"

#include "core/editing/PseudoClipboard.h"
#include "core/images/SourceImage.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceRelations.h"
#include "support/DocumentPlanes.h"
#include "support/PlaneBoxes.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace {

using namespace Tavolin;
using support::MakeBox;

// Taking int values lets a caller write 0x80 or 0 directly; a zero stays in the string as an
// ordinary character.
std::string Bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values) {
        s.push_back(static_cast<char>(v));
    }
    return s;
}

std::string Written(Document const& doc)
{
    std::ostringstream out;
    ClipToStream(doc, out);
    return out.str();
}

// An 8-bit or 16-bit picture of the size with the tiles of created made.
std::shared_ptr<SourceImage> Picture(EReferenceType type, Point<int> size, Rect<int> created)
{
    auto ref = std::make_unique<ImageReference<TiledImage>>(type, size);
    ref->CreateArea(created);
    return std::make_shared<SourceImage>(std::move(ref), L"image");
}

// Writes the picture part alone, without stamp, flag or planes.
std::string Record(SourceImage const& image)
{
    std::ostringstream out;
    out << image;
    return out.str();
}

TEST(ClipRecord, WithoutAPrivateClipboardOnlyTheStampAndAZeroFlagAreWritten)
{
    Document doc;
    EXPECT_EQ(Written(doc), std::string("0\n0\0", 4)) << "the data handle's initial form";
    doc.GetDocumentData()->clipboardStamp = 4000000000u;
    // The stamp does not fit a signed 32-bit int, so it has to be written as unsigned. Ten digits,
    // a newline, '0' and the null make 13 characters.
    EXPECT_EQ(Written(doc), std::string("4000000000\n0\0", 13));

    // A clipboard taken from the host clipboard is not ours to keep.
    support::DocumentPlanes planes(doc);
    Surface* const plane = planes.Add(planes.NewGroup(), MakeBox({0, 600}, {-1000, 0}, {1000, 0}, 0.2));
    Rect<int> host(0, 0, 10, 10);
    // This clipboard has a picture and a plane, yet the output must equal that of a document
    // without one.
    doc.GetDocumentData()->pseudoClipboard = std::make_shared<PseudoClipboard>(
        Picture(kReference8Bit, {10, 10}, {0, 0, 10, 10}), plane, Rect<double>(0, 0, 10, 10), true, &host);
    EXPECT_EQ(Written(doc), std::string("4000000000\n0\0", 13));
}

TEST(ClipRecord, PixelsAreWrittenRawAsAlphaRedGreenBlue)
{
    // The channels are listed as blue, green, red, alpha, so {1, 2, 3, 4} goes out as 4, 3, 2, 1.
    // In 16-bit pictures each channel is written low byte first: alpha 0x1234 becomes 0x34, 0x12.
    struct Case {
        EReferenceType type;
        std::string header; // the depth byte, size and area
        std::string firstPixel;
    };
    // One 4 x 2 tile, cropped: the area is the whole picture.
    Case const cases[] = {
        {kReference8Bit, Bytes({8}) + "4\n2\n0\n0\n4\n2\n", Bytes({4, 3, 2, 1})},
        {kReference16Bit, Bytes({16}) + "4\n2\n0\n0\n4\n2\n", Bytes({0x34, 0x12, 0x02, 0x01, 0x04, 0x03, 0x00, 0x80})},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.type);
        auto const picture = Picture(c.type, {4, 2}, {0, 0, 4, 2});
        if (c.type == kReference8Bit) {
            picture->GetImage()->Get8()->Set(ImagePixel{1, 2, 3, 4}, 0, 0);
        } else {
            picture->GetImage()->Get16()->Set(ImagePixel16{0x8000, 0x0304, 0x0102, 0x1234}, 0, 0);
        }
        std::size_t const pixelBytes = c.firstPixel.size();
        // The other seven pixels are the zero bytes of a made tile.
        std::string const expected = c.header + c.firstPixel + std::string(7 * pixelBytes, '\0');
        EXPECT_EQ(Record(*picture), expected);

        // The image starts without any pixel storage, so size, depth and tiles must all come from
        // the stream.
        SourceImage back(nullptr, L"");
        // The picture's record ends with its last pixel. The newline is added here because the
        // full clip text ends with one.
        std::istringstream in(expected + "\n");
        in >> back;
        ASSERT_TRUE(in.good());
        EXPECT_EQ(back.DataRef(), L"clip");
        ASSERT_EQ(back.GetSize(), Point<int>(4, 2));
        if (c.type == kReference8Bit) {
            EXPECT_EQ(back.GetImage()->Get8()->Get(0, 0), (ImagePixel{1, 2, 3, 4}));
        } else {
            EXPECT_EQ(back.GetImage()->Get16()->Get(0, 0), (ImagePixel16{0x8000, 0x0304, 0x0102, 0x1234}));
        }
    }
}

TEST(ClipRecord, APictureWithoutTilesWritesTheEmptyAreaAndNoPixels)
{
    auto const picture = std::make_shared<SourceImage>(
        std::make_unique<ImageReference<TiledImage>>(kReference8Bit, Point<int>(300, 200)), L"image");
    std::string const record = Record(*picture);
    // An empty area is written with its limits as they stand. The reader has to take the negative
    // width as "no tiles" here, although a negative area is refused elsewhere.
    EXPECT_EQ(record, Bytes({8}) + "300\n200\n999999\n999999\n-999999\n-999999\n");

    SourceImage back(nullptr, L"");
    std::istringstream in(record + "\n");
    in >> back;
    EXPECT_TRUE(in.good());
    EXPECT_EQ(back.DataRef(), L"clip");
    EXPECT_EQ(back.GetSize(), Point<int>(300, 200));
    EXPECT_EQ(back.GetImage()->Get8()->GetMinEnclosingRect().width, -999999) << "no tile was made";
}

// Holds a document with two planes, the wall being a child of root, and a clipboard on the wall.
// The planes member is built from source, so source must stay declared before it.
class ClipRoundTrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto const group = planes.NewGroup(20);
        root = planes.Add(group, MakeBox({0, 600}, {-1000, 0}, {1000, 0}, 0.2));
        wall = planes.Add(group, MakeBox({0, 600}, {-1000, 0}, {250, 3750}, 0.2, kVP0, kVP2), root);
        picture = Picture(kReference8Bit, {300, 40}, {0, 0, 10, 10});
        for (int y = 0; y < 40; ++y) {
            // The loop stops at 256 because only the first tile was made, though the picture is
            // 300 wide. Each pixel stores its own column and row, so a shifted or swapped pixel
            // shows up.
            for (int x = 0; x < 256; ++x) {
                picture->GetImage()->Get8()->Set(ImagePixel{std::uint8_t(x), std::uint8_t(y), 7, 255}, x, y);
            }
        }
        source.GetDocumentData()->clipboardStamp = 77;
        source.GetDocumentData()->pseudoClipboard =
            std::make_shared<PseudoClipboard>(picture, wall, Rect<double>(1.5, 2.25, 30, 12.125), false, nullptr);
    }

    // Reads the stamp and flag as the shell does, then the rest.
    bool ReadInto(Document& target, std::string const& text)
    {
        std::istringstream in(text);
        unsigned stamp = 0;
        bool flag = false;
        in >> stamp >> flag;
        EXPECT_EQ(stamp, 77u);
        EXPECT_TRUE(flag);
        // Reading the flag stops in front of its newline, so that newline is still in the stream
        // at this point.
        return ClipFromStream(target, in);
    }

    Document source;
    support::DocumentPlanes planes{source};
    Surface* root = nullptr;
    Surface* wall = nullptr;
    std::shared_ptr<SourceImage> picture;
};

TEST_F(ClipRoundTrip, TheClipboardComesBackOnACopyOfItsPlanesWithItsPixels)
{
    std::string const text = Written(source);
    ASSERT_EQ(text.substr(0, 5), "77\n1\n");
    ASSERT_EQ(text.back(), '\n');

    Document target;
    ASSERT_TRUE(ReadInto(target, text));
    auto const clip = target.GetDocumentData()->pseudoClipboard;
    ASSERT_TRUE(clip);
    EXPECT_FALSE(clip->IsQXSource());
    // The boxes are compared, not the pointers, because the target document has its own copies of
    // the planes.
    EXPECT_TRUE(clip->GetSourceSurface()->GetSurfaceBox() == wall->GetSurfaceBox());
    ASSERT_NE(clip->GetCalibrationSurface(), nullptr);
    EXPECT_TRUE(clip->GetCalibrationSurface()->GetSurfaceBox() == root->GetSurfaceBox());
    EXPECT_EQ(clip->GetSourceSurface()->GetRelations()->GetTickDistance(), 20);
    // These fractions are exact in binary and short in decimal, so they must survive the text form
    // without any rounding.
    Rect<double> const area = clip->GetSourceSurfaceArea();
    EXPECT_EQ(area.x, 1.5);
    EXPECT_EQ(area.y, 2.25);
    EXPECT_EQ(area.width, 30);
    EXPECT_EQ(area.height, 12.125);

    SourceImage const& image = *clip->GetSourceImage();
    EXPECT_EQ(image.DataRef(), L"clip");
    ASSERT_EQ(image.GetSize(), Point<int>(300, 40));
    for (Point<int> p : {Point<int>(0, 0), Point<int>(255, 39), Point<int>(100, 17)}) {
        EXPECT_EQ(image.GetImage()->Get8()->Get(p.x, p.y), (ImagePixel{std::uint8_t(p.x), std::uint8_t(p.y), 7, 255}));
    }
    // Columns 256 to 299 had no tile in the source, and reading must not create one for them.
    EXPECT_EQ(
        target.GetDocumentData()->pseudoClipboard->GetSourceImage()->GetImage()->Get8()->GetMinEnclosingRect().width,
        256);
}

TEST_F(ClipRoundTrip, ADamagedRecordLeavesThePreviousClipboard)
{
    std::string const good = Written(source);
    // The first byte of value 8 is the picture's depth, since the text in front of it consists of
    // printable numbers and newlines. It splits the record into parts that can be recombined.
    std::size_t const depth = good.find('\x08');
    ASSERT_NE(depth, std::string::npos);
    std::string const head = good.substr(0, depth); // everything before the picture
    // One cropped tile of the 300 x 40 picture holds pixels.
    std::string const area = "300\n40\n0\n0\n256\n40\n";
    ASSERT_EQ(good.substr(depth + 1, area.size()), area);
    std::string const pixels = good.substr(depth + 1 + area.size());
    // Puts a changed size and area between an intact head and the given pixels, so each case
    // differs from a valid record in one respect.
    auto picture = [&](std::string const& sizeAndArea, std::string const& rest) {
        return head + '\x08' + sizeAndArea + rest;
    };
    struct Case {
        char const* name;
        std::string text;
    };
    // The case off the tile grid still ends at column 256, inside the picture, so its start at 1
    // is what makes it wrong. The one the record cannot hold asks for 100000 * 100000 pixels of 4
    // bytes, about 40 GB, while the record has only 256 * 40 * 4 = 40960 bytes of them.
    Case const cases[] = {
        {"pixels cut short", good.substr(0, good.size() - 100)},
        {"no pixels at all", picture(area, "")},
        {"a width of 0", picture("0\n40\n0\n0\n256\n40\n", pixels)},
        {"an area beyond the picture", picture("300\n40\n0\n0\n512\n40\n", pixels)},
        {"an area off the tile grid", picture("300\n40\n1\n0\n255\n40\n", pixels)},
        {"a negative area", picture("300\n40\n0\n0\n-256\n40\n", pixels)},
        {"a picture too large", picture("2000000\n40\n0\n0\n256\n40\n", pixels)},
        {"pixels the record cannot hold", picture("100000\n100000\n0\n0\n100000\n100000\n", pixels)},
        {"an unknown depth", head + '\x07' + area + pixels},
        {"an unknown source plane",
         [&] {
             std::string t = good;
             // The source id, the calibration flag and id, the area.
             std::size_t const at = t.rfind("\n2\n1\n1\n1.5\n");
             t.replace(at, 3, "\n9\n");
             return t;
         }()},
        {"no planes", "77\n1\n0\n0\n\n20\n0\n"},
        {"letters for the tick distance", "77\n1\n0\n0\n\ntwenty\n2\n"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Document target;
        auto const previous = std::make_shared<PseudoClipboard>(*source.GetDocumentData()->pseudoClipboard);
        target.GetDocumentData()->pseudoClipboard = previous;
        EXPECT_FALSE(ReadInto(target, c.text));
        // The pointers are compared, so the target must keep the very same object and not merely
        // an equal one.
        EXPECT_EQ(target.GetDocumentData()->pseudoClipboard, previous);
    }
}

TEST_F(ClipRoundTrip, SixteenBitChannelsAboveFullAreRefused)
{
    auto const deep = Picture(kReference16Bit, {2, 1}, {0, 0, 2, 1});
    std::string record = Record(*deep);
    // Channels are stored low byte first, so this turns the last blue value from 0 into 0xFF00.
    // Full is 0x8000, a value that is still accepted.
    record[record.size() - 1] = '\xff'; // the high byte of the last pixel's blue
    SourceImage back(nullptr, L"kept");
    std::istringstream in(record + "\n");
    in >> back;
    EXPECT_TRUE(in.fail());
    // The old name shows that the failed read did not replace the image's contents.
    EXPECT_EQ(back.DataRef(), L"kept");
}

TEST_F(ClipRoundTrip, APlaneNamingAMissingParentIsAnError)
{
    std::string text = Written(source);
    // The wall's record starts with its id 2, its parent 1 and its angle -1.
    std::size_t const at = text.find("\n2\n1\n-1\n");
    ASSERT_NE(at, std::string::npos);
    // No plane in the record has the id 5. Unlike the damaged records above, this one ends in an
    // exception and not in a false return.
    text.replace(at, 5, "\n2\n5\n");
    Document target;
    try {
        ReadInto(target, text);
        // Without this line the test would pass if nothing were thrown.
        ADD_FAILURE() << "no error";
    } catch (std::logic_error const& e) {
        EXPECT_STREQ(e.what(), "Expected calibration surface in ID Map.");
    }
    EXPECT_FALSE(target.GetDocumentData()->pseudoClipboard);
}

TEST_F(ClipRoundTrip, AClipOfAPlaneBelowADisabledOneComesBack)
{
    // The wall's own child, cut off from the enabled tree when the wall goes dark.
    Surface* const side =
        planes.Add(root->GetRelations(), MakeBox({100, 900}, {1000, 0}, {250, 3750}, 0.2, kVP1, kVP2), wall);
    // The wall is disabled only after its child has been added, so the child stays below a plane
    // that is no longer enabled. The writer still has to find and save it.
    root->GetRelations()->EnableSurface(wall, false);
    source.GetDocumentData()->pseudoClipboard =
        std::make_shared<PseudoClipboard>(picture, side, Rect<double>(1, 2, 3, 4), false, nullptr);

    Document target;
    ASSERT_TRUE(ReadInto(target, Written(source)));
    auto const clip = target.GetDocumentData()->pseudoClipboard;
    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip->GetSourceSurface()->GetSurfaceBox() == side->GetSurfaceBox());
    // This clip comes back without a calibration surface, whereas the clip on the wall itself had
    // root.
    EXPECT_EQ(clip->GetCalibrationSurface(), nullptr);
    EXPECT_EQ(clip->GetSourceSurfaceArea(), Rect<double>(1, 2, 3, 4));
}

} // namespace
