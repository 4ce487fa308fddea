/*
 * Paints plane outlines and grid lines into a document's source picture with WriteGrids and
 * examines the resulting pixels. PaintAt sorts a pixel into untouched, outline, grid or other by
 * comparing it with the fixture's pattern and the two paint colours, at either bit depth.
 * NearestGridLine measures on the projected grid lines, which lets the tests first make sure that
 * a chosen corner is free of grid paint, or covered by it. The remaining tests cover the scale
 * factor and a document without planes.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "ExportFixture.h"
#include "core/exchange/WriteGrids.h"
#include "core/model/SurfaceProjectionData.h"
#include "core/model/SurfaceRelationsProjectionData.h"

using namespace exportfixture;

namespace {

// The members are in the order blue, green, red, alpha. The 16-bit constants are the 8-bit ones as
// v * 32768 / 255, rounded down: 204 gives 26214 and 75 gives 9637.
ImagePixel const kOutline8{204, 75, 28, 255};
ImagePixel16 const kOutline16{26214, 9637, 3598, 32768};
ImagePixel const kGrid8{255, 128, 79, 255};
ImagePixel16 const kGrid16{32768, 16448, 10151, 32768};

enum class Paint { untouched, outline, grid, other };

// The pattern is compared first, so a pixel whose pattern value happened to equal a paint colour
// would count as untouched. Get8 is null for a 16-bit picture, which selects the second half.
Paint PaintAt(ExportFixture const& f, int x, int y)
{
    ImageReference<TiledImage> const& image = *f.Hub().GetSourceImage()->GetImage();
    if (image.Get8()) {
        ImagePixel const p = image.Get8()->Get(x, y);
        return p == PatternAt(x, y) ? Paint::untouched
            : p == kOutline8        ? Paint::outline
            : p == kGrid8           ? Paint::grid
                                    : Paint::other;
    }
    ImagePixel16 const p = image.Get16()->Get(x, y);
    return p == ConvertPixel<ImagePixel16>(PatternAt(x, y)) ? Paint::untouched
        : p == kOutline16                                   ? Paint::outline
        : p == kGrid16                                      ? Paint::grid
                                                            : Paint::other;
}

// Scales before rounding, the order that the scale test below demands of WriteGrids.
Point<int> Pixel(Point<double> p, double scale = 1)
{
    return Point<int>(RoundToInt(p.x * scale), RoundToInt(p.y * scale));
}

double SegmentDistance(Point<double> p, Line<double> const& l)
{
    Point<double> const d = l.end - l.start;
    double const len2 = d.x * d.x + d.y * d.y;
    // t is the place of the nearest point along the line, 0 at the start and 1 at the end. A line
    // of zero length would divide by zero, so it takes t = 0 and the distance to its start.
    double t = len2 > 0 ? ((p.x - l.start.x) * d.x + (p.y - l.start.y) * d.y) / len2 : 0;
    // Clamping keeps the nearest point on the segment. From (13, 4) to the segment (0, 0)-(10, 0),
    // t = 1.3 becomes 1, and the distance is that to (10, 0), which is 5.
    t = std::fmax(0, std::fmin(1, t));
    Point<double> const q = l.start + d * t;
    return std::hypot(p.x - q.x, p.y - q.y);
}

// The projection data belongs to the plane's relations group and is looked up there by plane. The
// result is dereferenced unchecked, so the plane must have an entry; its valid flag may still be
// false.
SurfaceProjectionData const& DataOf(Surface const* plane)
{
    return *plane->GetRelations()->GetProjectionData().GetProjectionData(plane);
}

double NearestGridLine(Surface const* plane, Point<double> p)
{
    // Also the result when the plane has no grid lines, which then reads as very far away.
    double nearest = 1e9;
    for (auto const& [direction, lines] : DataOf(plane).gridLines)
        for (auto const& line : lines)
            nearest = std::fmin(nearest, SegmentDistance(p, line));
    return nearest;
}

} // namespace

TEST(WriteGrids, OutlinesThenGridLinesInEightAndSixteenBits)
{
    for (int depth : {0, 1}) {
        SCOPED_TRACE(depth == 0 ? "8 bits" : "16 bits");
        ExportFixture f(depth);
        // A plane without a valid projection, away from the others.
        auto bad = std::make_shared<SurfaceRelations>(f.Hub().GetSurfacesModeManager(), &f.doc, 30, 30, true, nullptr);
        auto invalid = std::make_unique<Surface>(Box2({700, 500}, {-400, 100}, {100, 100}, 0.1, 0.1, kVP0, kVP1), bad,
                                                 nullptr, false);
        // Taken before AddSurface receives the unique_ptr, since the plane is examined again after
        // the painting.
        Surface* const skipped = invalid.get();
        f.Hub().GetSurfacesModeManager()->AddSurface(invalid);
        // Without this check the untouched corner further down could pass for another reason than
        // the invalid projection.
        ASSERT_FALSE(DataOf(skipped).valid);

        WriteGrids(f.doc, 1.0);

        for (Surface* plane : {f.ground, f.lone}) {
            Box<double> const quad = plane->GetSurfaceBox().GetBox();
            // Grid lines are painted over the outline, so the outline colour can be expected only
            // at a corner that no grid line reaches.
            ASSERT_GT(NearestGridLine(plane, quad.c0), 1.5);
            EXPECT_EQ(PaintAt(f, Pixel(quad.c0).x, Pixel(quad.c0).y), Paint::outline);
            // The far corner lies on the first grid line of each direction,
            // painted after the outline.
            EXPECT_LT(NearestGridLine(plane, quad.c3), 0.5);
            EXPECT_EQ(PaintAt(f, Pixel(quad.c3).x, Pixel(quad.c3).y), Paint::grid);
            // The middle of every grid line away from the outline is grid blue.
            for (auto const& [direction, lines] : DataOf(plane).gridLines)
                for (auto const& line : lines) {
                    Point<int> const mid = Pixel((line.start + line.end) * 0.5);
                    bool found = false;
                    // Rounding the middle of a slanted line can land one pixel beside the painted
                    // one, so the 3 x 3 neighbourhood is searched.
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx)
                            found = found || PaintAt(f, mid.x + dx, mid.y + dy) == Paint::grid;
                    EXPECT_TRUE(found) << mid.x << ", " << mid.y;
                }
        }
        Box<double> const skippedQuad = skipped->GetSurfaceBox().GetBox();
        EXPECT_EQ(PaintAt(f, Pixel(skippedQuad.c0).x, Pixel(skippedQuad.c0).y), Paint::untouched);

        // Only the two colours are painted.
        int painted = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                Paint const p = PaintAt(f, x, y);
                // Any blended or wrongly converted colour lands in other and stops the test at its
                // first pixel.
                ASSERT_NE(p, Paint::other) << x << ", " << y;
                painted += p != Paint::untouched;
            }
        // Rules out a run that painted next to nothing and so met the check above trivially.
        EXPECT_GT(painted, 500);
    }
}

TEST(WriteGrids, TheScaleMultipliesEveryCoordinateBeforeRounding)
{
    // The fixture's ground and wall at half size, moved so that their common
    // corner 0 lies at (10.3, 4.75): with the scale 2 it is painted at (21, 10).
    support::FakeShellAccess shell(std::nullopt);
    Document doc;
    DocumentData& hub = *doc.GetDocumentData();
    auto picture = std::make_unique<ImageReference<TiledImage>>(kReference8Bit, Point<int>(kWidth, kHeight));
    picture->CreateArea(Rect<int>(0, 0, kWidth, kHeight));
    hub.InstallSourceImage(std::make_unique<SourceImage>(std::move(picture), L"scaled"));
    // The fixture's corner (400, 550) becomes (200, 275) at half size, and this offset moves it to
    // (10.3, 4.75). Scaled first, x is 20.6 and rounds to 21; rounded first, it would be 10 and
    // end at 20, so x tells the two orders apart.
    Point<double> const offset(10.3 - 200, 4.75 - 275);
    auto at = [&](double x, double y) { return Point<double>(x * 0.5, y * 0.5) + offset; };
    // The vanishing points go through the same mapping as the corner, which keeps the perspective
    // of the planes unchanged.
    Point<double> const v0 = at(-600, 100), v1 = at(1400, 100), v2 = at(400, 100 + 10000.0 / 3.0);
    auto group = std::make_shared<SurfaceRelations>(hub.GetSurfacesModeManager(), &doc, 30, 30, true, nullptr);
    auto ground = std::make_unique<Surface>(Box2(at(400, 550), v0, v1, 0.2, 0.2, kVP0, kVP1), group, nullptr, false);
    // The wall names the ground as its parent, and the checks below use it too, so the pointer is
    // taken before the ground is handed over.
    Surface* const g = ground.get();
    auto wall = std::make_unique<Surface>(Box2(at(400, 550), v1, v2, 0.2, -0.05, kVP1, kVP2), group, g, false);
    hub.GetSurfacesModeManager()->AddSurface(ground);
    hub.GetSurfacesModeManager()->AddSurface(wall);
    ASSERT_TRUE(DataOf(g).valid);
    Point<double> const corner = g->GetSurfaceBox().GetBox().c0;
    ASSERT_NEAR(corner.x, 10.3, 1e-9);
    ASSERT_NEAR(corner.y, 4.75, 1e-9);
    // The distance is doubled because the paint lands at twice the document's coordinates.
    ASSERT_GT(NearestGridLine(g, corner) * 2, 1.5);

    WriteGrids(doc, 2.0);
    TiledImage<ImagePixel> const& image = *hub.GetSourceImage()->GetImage()->Get8();
    EXPECT_EQ(image.Get(21, 10), kOutline8);
}

TEST(WriteGrids, ADocumentWithoutPlanesKeepsItsPicture)
{
    support::FakeShellAccess shell(std::nullopt);
    Document doc;
    auto picture = std::make_unique<ImageReference<TiledImage>>(kReference16Bit, Point<int>(64, 64));
    picture->CreateArea(Rect<int>(0, 0, 64, 64));
    // The four channels all differ, and alpha is 0, so a write to alpha alone would be noticed as
    // well.
    ImagePixel16 const grey{1000, 2000, 3000, 0};
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            picture->Get16()->Set(grey, x, y);
    doc.GetDocumentData()->InstallSourceImage(std::make_unique<SourceImage>(std::move(picture), L"empty"));
    WriteGrids(doc, 1.0);
    TiledImage<ImagePixel16> const& image = *doc.GetDocumentData()->GetSourceImage()->GetImage()->Get16();
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(image.Get(x, y), grey) << x << ", " << y;
}
