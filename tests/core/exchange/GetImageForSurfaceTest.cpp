/*
 * Checks GetImageForSurface on the fixture's planes by looking at where in the picture each
 * texture pixel came from. The ramp image stores a pixel's own position in its colours, so
 * SampledAt can turn a texture pixel back into picture coordinates, which are then compared with
 * the plane's quad. Further tests cover the texture's depth, the progress shown and the refusal of
 * a texture that is too large.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "ExportFixture.h"
#include "core/exchange/GetImageForSurface.h"
#include "core/exchange/export_error.h"
#include "support/ProgressRecorder.h"

using namespace exportfixture;

namespace {

// Where in the picture a ramp texture's pixel was sampled.
Point<double> SampledAt(ImageReference<Image> const& texture, int x, int y)
{
    ImagePixel16 const p = texture.Get16()->Get(x, y);
    // Blue holds 32 times x and green 32 times y: blue 320 and green 64 mean the point (10, 2).
    return Point<double>(p.b / 32.0, p.g / 32.0);
}

double Distance(Point<double> a, Point<double> b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Where the quad's diagonals cross: the image of the plane's centre.
Point<double> DiagonalCrossing(Box<double> const& q)
{
    Point<double> const d1 = q.c3 - q.c0;
    Point<double> const d2 = q.c2 - q.c1;
    // Solves c0 + t * d1 = c1 + s * d2 for t by taking the cross product with d2, which removes s.
    // For the unit square with c1 at (1, 0) and c2 at (0, 1), t is (1 * 1 - 0) / (1 + 1) = 0.5.
    // Parallel diagonals would divide by zero.
    double const t = ((q.c1.x - q.c0.x) * d2.y - (q.c1.y - q.c0.y) * d2.x) / (d1.x * d2.y - d1.y * d2.x);
    return q.c0 + d1 * t;
}

} // namespace

TEST(GetImageForSurface, TextureRectifiesThePlaneInPerspective)
{
    ExportFixture f;
    f.InstallRamp16();
    for (Surface* plane : {f.ground, f.wall, f.lone}) {
        auto texture = GetImageForSurface(f.doc, *plane, nullptr, 1.0f);
        ASSERT_EQ(texture->GetReferenceType(), kReference16Bit);
        int const w = texture->Size().x;
        int const h = texture->Size().y;
        ASSERT_GT(w, 20);
        ASSERT_GT(h, 20);
        Box<double> const quad = plane->GetSurfaceBox().GetBox();
        // One texture pixel spans at most a few picture pixels here.
        double const tolerance = 4;

        // The texture's middle shows the plane's middle, not the quad's
        // bounding-box centre.
        EXPECT_LT(Distance(SampledAt(*texture, w / 2, h / 2), DiagonalCrossing(quad)), tolerance);

        // Its corners show the quad's four corners, each once.
        std::vector<bool> matched(4, false);
        for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}}) {
            Point<double> const at = SampledAt(*texture, x, y);
            int hit = -1;
            for (int i = 0; i < 4; ++i)
                if (Distance(at, quad[i]) < tolerance)
                    hit = i;
            ASSERT_GE(hit, 0) << x << ", " << y;
            // Four hits without a repeat mean that all four quad corners are covered, so a texture
            // collapsed onto one edge fails here.
            EXPECT_FALSE(matched[hit]);
            matched[hit] = true;
        }
    }
}

TEST(GetImageForSurface, TakesTheDepthOfThePictureAndReportsProgress)
{
    ExportFixture f(0);
    support::ProgressRecorder recorder;
    // The lambda ends the root progress before the recorder is examined, while the texture
    // outlives it.
    auto texture = [&] {
        PlatformProgress root;
        return GetImageForSurface(f.doc, *f.lone, &root, 1.0f);
    }();
    EXPECT_EQ(texture->GetReferenceType(), kReference8Bit);
    ASSERT_FALSE(recorder.shown.empty());
    EXPECT_EQ(recorder.shown.back(), 1.0);
}

TEST(GetImageForSurface, ATextureOverTheLimitIsRefusedBeforeAllocation)
{
    ExportFixture f;
    Surface* const plane = f.AddForeshortenedPlane();
    try {
        GetImageForSurface(f.doc, *plane, nullptr, 1.0f);
        FAIL() << "no throw";
    } catch (export_error const& e) {
        EXPECT_NE(std::string(e.what()).find("exceeds"), std::string::npos) << e.what();
    }
}
