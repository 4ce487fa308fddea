/*
 * Checks how a picture and a selection matte swap in a reduced proxy and go back to the full
 * image. CreateProxy makes the small copy, GetImage or GetMatte then answer with it, and
 * DeleteProxy brings the full one back. Coordinates given in full-size units go through
 * ScaleToProxy to match whichever image is current. For the matte, a selection-restricted version
 * can also take the place of the host's, and the tests pin down which of the three wins.
 */
#include <list>
#include <memory>

#include <gtest/gtest.h>

#include "core/images/SelectionMatte.h"
#include "core/images/SourceImage.h"
#include "core/model/CreateTransMatrix.h"

using namespace Tavolin;

namespace {

// Builds a 16-bit picture whose blue tells the column and green the row, so a proxy pixel shows
// where it was taken from. The largest size used here keeps both at 30000, below the full 32768.
// Alpha is 0 on purpose, to show that a proxy is made opaque.
std::unique_ptr<ImageReference<TiledImage>> Deep(Point<int> size)
{
    auto image = std::make_unique<TiledImage<ImagePixel16>>(size, true);
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x)
            image->Set(ImagePixel16{std::uint16_t(x * 30), std::uint16_t(y * 60), 32768, 0}, x, y);
    return std::make_unique<ImageReference<TiledImage>>(nullptr, std::move(image));
}

} // namespace

TEST(SourceImage, ScalesOfOneOrMoreMakeNoProxy)
{
    SourceImage source(Deep(Point<int>(20, 10)), L"");
    ImageReference<TiledImage>* full = source.GetImage();
    // Besides sizes that would not shrink the picture, zero and negative scales are refused; the
    // same full image must still be handed out.
    for (double scale : {1.0, 2.0, 0.0, -0.5}) {
        source.CreateProxy(scale);
        EXPECT_FALSE(source.HasProxy()) << scale;
        EXPECT_EQ(source.GetProxyScale(), 1.0);
        EXPECT_EQ(source.GetImage(), full);
    }
    EXPECT_EQ(source.DataRef(), L"");
    EXPECT_EQ(SourceImage(Deep(Point<int>(1, 1)), L"clip").DataRef(), L"clip");
}

TEST(SourceImage, HalfScaleProxyOfADeepPictureIsEightBitAndOpaque)
{
    SourceImage source(Deep(Point<int>(1001, 501)), L"");
    source.CreateProxy(0.5);
    ASSERT_TRUE(source.HasProxy());
    ImageReference<TiledImage>* proxy = source.GetImage();
    EXPECT_EQ(proxy->GetReferenceType(), kReference8Bit);
    // Odd sizes are cut down: 1001 * 0.5 = 500.5 gives 500 and 501 * 0.5 = 250.5 gives 250.
    EXPECT_EQ(source.GetDisplayedSize(), Point<int>(500, 250));
    EXPECT_EQ(source.GetSize(), Point<int>(1001, 501));
    // Proxy pixel (x, y) is full pixel (2x, 2y), narrowed, made opaque.
    for (auto [x, y] : {std::pair{0, 0}, std::pair{3, 2}, std::pair{499, 249}}) {
        // For (3, 2) the source is (6, 4): blue 180 narrows to 1, green 240 to 1 and red 32768 to
        // 255.
        ImagePixel16 full = ImagePixel16{std::uint16_t(2 * x * 30), std::uint16_t(2 * y * 60), 32768, 0};
        ImagePixel expected = ConvertPixel<ImagePixel>(full);
        expected.a = 255;
        EXPECT_EQ(proxy->Get8()->Get(x, y), expected) << x << "," << y;
    }
    source.DeleteProxy();
    EXPECT_FALSE(source.HasProxy());
    EXPECT_EQ(source.GetProxyScale(), 1.0);
    EXPECT_EQ(source.GetDisplayedSize(), Point<int>(1001, 501));
}

TEST(SourceImage, HostClipboardProxyKeepsItsAlpha)
{
    auto image = std::make_unique<TiledImage<ImagePixel>>(Point<int>(8, 8), true);
    image->Set(ImagePixel{1, 2, 3, 40}, 4, 4);
    SourceImage clip(std::make_unique<ImageReference<TiledImage>>(std::move(image), nullptr), L"clip");
    // Set before CreateProxy, since it decides whether the proxy's alpha is forced to 255 or
    // copied, here 40.
    clip.SetHostClipboard(true);
    clip.CreateProxy(0.5);
    EXPECT_EQ(clip.GetImage()->Get8()->Get(2, 2), (ImagePixel{1, 2, 3, 40}));
}

TEST(SourceImage, ScaleToProxy)
{
    SourceImage source(Deep(Point<int>(40, 40)), L"");
    Rect<int> unchanged(3, 3, 5, 5);
    source.ScaleToProxy(unchanged);
    EXPECT_EQ(unchanged, Rect<int>(3, 3, 5, 5));

    source.CreateProxy(0.5);
    Rect<int> ri(3, 3, 5, 5);
    source.ScaleToProxy(ri);
    EXPECT_EQ(ri, Rect<int>(1, 1, 2, 2));
    // The height of 1 becomes 0, so a thin rectangle can turn empty when scaled to the proxy.
    Rect<int> negative(-3, -5, 7, 1);
    source.ScaleToProxy(negative);
    EXPECT_EQ(negative, Rect<int>(-1, -2, 3, 0)); // truncated toward zero
    Rect<double> rd(3, 3, 5, 5);
    source.ScaleToProxy(rd);
    EXPECT_EQ(rd, Rect<double>(1.5, 1.5, 2.5, 2.5));
    Box<double> box(Point<double>(2, 4), Point<double>(6, 8), Point<double>(-2, 0), Point<double>(1, 3));
    source.ScaleToProxy(box);
    EXPECT_EQ(box,
              Box<double>(Point<double>(1, 2), Point<double>(3, 4), Point<double>(-1, 0), Point<double>(0.5, 1.5)));
    std::list<Point<double>> points{{2, 2}, {5, -1}};
    source.ScaleToProxy(points);
    EXPECT_EQ(points, (std::list<Point<double>>{{1, 1}, {2.5, -0.5}}));

    // m becomes m x S: S applies first, so a point maps as m of (p scaled).
    TransformMatrix m = CreateTransMatrix::Translate(10, 20, 0);
    source.ScaleToProxy(m);
    Point<double> p;
    Transform(Point<double>(4, 6), p, m);
    // (4, 6) is halved to (2, 3) and then moved by (10, 20). In the opposite order it would land
    // on (7, 13).
    EXPECT_EQ(p, Point<double>(12, 23));
}

TEST(SelectionMatte, PrefersProxyThenRestrictedThenHostMatte)
{
    auto host = std::make_unique<TiledImage<MattePixel>>(Point<int>(40, 20), true);
    // Taken before the move, which empties the unique_ptr; the tests below tell the mattes apart
    // by address.
    TiledImage<MattePixel>* hostPtr = host.get();
    SelectionMatte matte(std::move(host));
    EXPECT_EQ(matte.GetMatte(), hostPtr);

    auto restricted = std::make_unique<TiledImage<MattePixel>>(Point<int>(40, 20), true);
    restricted->Set(200, 10, 10);
    TiledImage<MattePixel>* restrictedPtr = restricted.get();
    matte.UpdateWithSelection(std::move(restricted));
    EXPECT_EQ(matte.GetMatte(), restrictedPtr);
    EXPECT_EQ(matte.GetUnscaledMatte(), restrictedPtr);

    matte.CreateProxy(0.5);
    ASSERT_TRUE(matte.HasProxy());
    TiledImage<MattePixel>* proxy = matte.GetMatte();
    EXPECT_EQ(proxy->Size(), Point<int>(20, 10));
    // Proxy pixel (5, 5) comes from (10, 10), the one pixel set in the restricted matte.
    EXPECT_EQ(proxy->Get(5, 5), 200); // made from the restricted matte, not opaque
    EXPECT_EQ(proxy->Get(4, 4), 0);

    // Drops the restricted matte but leaves the proxy alone, so GetMatte goes on giving the proxy
    // made from the old selection until DeleteProxy is called.
    matte.RestoreOriginalMatte();
    EXPECT_EQ(matte.GetMatte(), proxy);
    EXPECT_EQ(matte.GetUnscaledMatte(), hostPtr);
    matte.DeleteProxy();
    EXPECT_EQ(matte.GetMatte(), hostPtr);
    EXPECT_EQ(matte.GetSize(), Point<int>(40, 20));
}

TEST(SelectionMatte, WithoutAnyMatteCreateProxyDoesNothing)
{
    // A null matte is a valid state: the proxy request is ignored and the size reads as (0, 0).
    SelectionMatte none(nullptr);
    none.CreateProxy(0.5);
    EXPECT_FALSE(none.HasProxy());
    EXPECT_EQ(none.GetProxyScale(), 1.0);
    EXPECT_EQ(none.GetMatte(), nullptr);
    EXPECT_EQ(none.GetSize(), Point<int>(0, 0));
}
