/*
 * Checks a holder that carries an 8-bit picture, a 16-bit one or none, over both tiled and flat
 * images. Construction, copying and resizing are judged by the depth, size and tiles of the
 * result; drawing, blending and recording run between two holders and are judged by the pixels
 * that arrive. In the last test the steps share their pictures, so an earlier draw or clear
 * decides what a later step reads.
 */
#include <memory>

#include <gtest/gtest.h>

#include "core/images/ImageReference.h"

using namespace Tavolin;

namespace {
// What GetMinEnclosingRect is expected to give when no tile exists: a far origin with a negative
// size, which differs from the empty Rect<int>() that Bounds gives.
Rect<int> const kNoTiles(999999, 999999, -999999, -999999);
}

TEST(ImageReference, TypesAndSizes)
{
    ImageReference<TiledImage> empty(2, Point<int>(10, 10));
    EXPECT_EQ(empty.GetReferenceType(), kReferenceEmpty);
    EXPECT_EQ(empty.Size(), Point<int>(0, 0));
    EXPECT_EQ(empty.Bounds(), Rect<int>());
    ImageReference<TiledImage> eight(kReference8Bit, Point<int>(30, 20));
    // Drawing from an empty reference reports an empty rectangle, although the target is 30 x 20.
    EXPECT_EQ(empty.Draw(eight), Rect<int>(0, 0, 0, 0));
    EXPECT_EQ(eight.GetReferenceType(), kReference8Bit);
    EXPECT_EQ(eight.Bounds(), Rect<int>(0, 0, 30, 20));

    ImageReference<TiledImage> ref16(1, Point<int>(700, 700));
    ref16.CreateArea(ref16.Bounds());
    // The last argument decides whether tiles are made: false gives the depth and size alone, true
    // also gives tiles for the whole new area.
    ImageReference<TiledImage> sized(ref16, Point<int>(100, 50), false);
    EXPECT_EQ(sized.GetReferenceType(), kReference16Bit);
    EXPECT_EQ(sized.Size(), Point<int>(100, 50));
    EXPECT_EQ(sized.Get16()->GetMinEnclosingRect(), kNoTiles);
    ImageReference<TiledImage> allocated(ref16, Point<int>(100, 50), true);
    EXPECT_EQ(allocated.Get16()->GetMinEnclosingRect(), Rect<int>(0, 0, 100, 50));

    // With both pictures set the 8-bit one counts.
    ImageReference<TiledImage> both(std::make_unique<TiledImage<ImagePixel>>(Point<int>(3, 3), false),
                                    std::make_unique<TiledImage<ImagePixel16>>(Point<int>(9, 9), false));
    EXPECT_EQ(both.GetReferenceType(), kReference8Bit);
    EXPECT_EQ(both.Size(), Point<int>(3, 3));
    EXPECT_EQ(both.Get16(), nullptr);
}

TEST(ImageReference, CopiesKeepDepthAndSize)
{
    ImageReference<TiledImage> source(0, Point<int>(300, 10));
    source.CreateArea(source.Bounds());
    // Column 299 lies beyond the first 256-pixel tile, so a deep copy has to carry the second tile
    // too.
    source.Get8()->Set(ImagePixel{1, 2, 3, 4}, 299, 9);
    ImageReference<TiledImage> deep(source, true);
    EXPECT_EQ(deep.Get8()->Get(299, 9), (ImagePixel{1, 2, 3, 4}));
    ImageReference<TiledImage> bare(source, false);
    EXPECT_EQ(bare.Size(), Point<int>(300, 10));
    for (int x : {0, 150, 299})
        EXPECT_EQ(bare.Get8()->Get(x, 9), (ImagePixel{255, 255, 255, 0}));
    ImageReference<TiledImage> none(ImageReference<TiledImage>(2, Point<int>()), true);
    EXPECT_EQ(none.GetReferenceType(), kReferenceEmpty);

    ImageReference<Image> flat(1, Point<int>(4, 4));
    flat.Get16()->Set(ImagePixel16{5, 6, 7, 8}, 3, 3);
    ImageReference<Image> flatCopy(flat);
    EXPECT_EQ(flatCopy.GetReferenceType(), kReference16Bit);
    EXPECT_EQ(flatCopy.Get16()->Get(3, 3), (ImagePixel16{5, 6, 7, 8}));
    ImageReference<Image> resized(flat, Point<int>(2, 7), false);
    EXPECT_EQ(resized.Size(), Point<int>(2, 7));
    EXPECT_EQ(resized.GetReferenceType(), kReference16Bit);
    EXPECT_EQ(ImageReference<Image>(kReferenceEmpty, Point<int>(2, 2)).Bounds(), Rect<int>());
}

TEST(ImageReference, OperationsWorkBetweenPicturesOfTheSameDepthOnly)
{
    ImageReference<TiledImage> eight(0, Point<int>(20, 20));
    eight.CreateArea(eight.Bounds());
    eight.Get8()->Set(ImagePixel{1, 2, 3, 200}, 5, 5);
    ImageReference<TiledImage> sixteen(1, Point<int>(20, 20));
    sixteen.CreateArea(sixteen.Bounds());

    EXPECT_EQ(eight.Draw(sixteen), Rect<int>());
    EXPECT_EQ(sixteen.Get16()->Get(5, 5), (ImagePixel16{0, 0, 0, 0}));
    eight.BlendAlpha(sixteen);
    EXPECT_EQ(sixteen.Get16()->Get(5, 5).a, 0);

    ImageReference<TiledImage> target(0, Point<int>(20, 20));
    target.CreateArea(target.Bounds());
    // The result covers whole tiles: a 20 x 20 picture in one tile reports 256 x 256.
    EXPECT_EQ(eight.Draw(target), Rect<int>(0, 0, 256, 256));
    EXPECT_EQ(target.Get8()->Get(5, 5), (ImagePixel{1, 2, 3, 200}));

    ImageReference<TiledImage> record(0, Point<int>(20, 20));
    record.RecordArea(sixteen, record.Bounds(), false); // wrong depth: nothing
    EXPECT_EQ(record.Get8()->GetMinEnclosingRect(), kNoTiles);
    record.RecordArea(eight, record.Bounds(), true);
    EXPECT_EQ(record.Get8()->Get(5, 5), (ImagePixel{1, 2, 3, 200}));
    EXPECT_EQ(eight.Get8()->Get(5, 5).a, 0); // cleared on the source

    ImageReference<TiledImage> covered(0, Point<int>(20, 20));
    // The source is target, drawn earlier; eight no longer holds the pixel, since the recording
    // above cleared it.
    covered.RecordArea(target, record);
    EXPECT_EQ(covered.Get8()->Get(5, 5), (ImagePixel{1, 2, 3, 200}));
}
