#pragma once
// A document for the export tests: an 800 x 600 working picture of either
// depth and three planes in two groups whose projections are valid. Group A
// is a ground plane with a wall torn off its near right edge (three vanishing
// points of an acute triangle); group B is one ground plane whose third
// vanishing point comes from the document's centre of projection.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/images/SourceImage.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceRelations.h"
#include "core/tools/Measurement.h"
#include "core/tools/MeasurementManager.h"
#include "core/tools/SurfacesModeManager.h"
#include "support/FakeShellAccess.h"

namespace exportfixture {

using namespace Tavolin;

// Rays 1 and 5 toward va, 7 and 3 toward vb; corner 1 a fraction ta of the
// way from corner 0 to va, corner 2 a fraction tb toward vb.
inline SurfaceBox Box2(Point<double> c0, Point<double> va, Point<double> vb, double ta, double tb, EVanishPoint a,
                       EVanishPoint b)
{
    Point<double> const c1 = c0 + (va - c0) * ta;
    Point<double> const c2 = c0 + (vb - c0) * tb;
    return SurfaceBox(VanishRay(c0, va, false, a, VanishRay::kRay1), VanishRay(c2, va, false, a, VanishRay::kRay5),
                      VanishRay(c0, vb, false, b, VanishRay::kRay7), VanishRay(c1, vb, false, b, VanishRay::kRay3));
}

inline constexpr int kWidth = 800;
inline constexpr int kHeight = 600;

// The pixel the fixture paints at (x, y): a pattern that differs from pixel to pixel.
inline ImagePixel PatternAt(int x, int y)
{
    return ImagePixel{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                      static_cast<std::uint8_t>((x + 2 * y) / 7), 0};
}

struct ExportFixture {
    // depth 0: 8 bits per channel, 1: 16 bits.
    explicit ExportFixture(int depth = 0, std::optional<float> backingFactor = std::nullopt) : shell(backingFactor)
    {
        DocumentData& hub = *doc.GetDocumentData();
        auto picture = std::make_unique<ImageReference<TiledImage>>(depth == 0 ? kReference8Bit : kReference16Bit,
                                                                    Point<int>(kWidth, kHeight));
        picture->CreateArea(Rect<int>(0, 0, kWidth, kHeight));
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                ImagePixel p = PatternAt(x, y);
                if (picture->Get8())
                    picture->Get8()->Set(p, x, y);
                else
                    picture->Get16()->Set(ConvertPixel<ImagePixel16>(p), x, y);
            }
        hub.InstallSourceImage(std::make_unique<SourceImage>(std::move(picture), L"fixture"));

        SurfacesModeManager& planes = *hub.GetSurfacesModeManager();
        Point<double> const v0(-600, 100), v1(1400, 100), v2(400, 100 + 10000.0 / 3.0);
        groupA = std::make_shared<SurfaceRelations>(&planes, &doc, 30, 30, true, nullptr);
        auto g = std::make_unique<Surface>(Box2({400, 550}, v0, v1, 0.2, 0.2, kVP0, kVP1), groupA, nullptr, false);
        ground = g.get();
        // The wall shares the ground's edge from corner 0 toward v1 and stands
        // away from v2 at the grid angle a tear-off gives it, upright on the ground.
        std::vector<VanishRay> const wr = Box2({400, 550}, v1, v2, 0.2, -0.05, kVP1, kVP2).GetVanishRays();
        auto w = std::make_unique<Surface>(SurfaceBox(0, kVP2, v2, wr[0], wr[1], wr[2], wr[3]), groupA, ground, false);
        wall = w.get();
        groupB = std::make_shared<SurfaceRelations>(&planes, &doc, 30, 30, true, nullptr);
        auto l = std::make_unique<Surface>(Box2({150, 330}, v0, v1, 0.15, 0.15, kVP0, kVP1), groupB, nullptr, false);
        lone = l.get();
        planes.AddSurface(g);
        planes.AddSurface(w);
        planes.AddSurface(l);
    }

    DocumentData& Hub() const { return *doc.GetDocumentData(); }

    // Replaces the picture by a 16-bit ramp whose blue and green channels are
    // 32 times the pixel's x and y, so that a sample tells where it was taken.
    void InstallRamp16() const
    {
        auto ramp = std::make_unique<ImageReference<TiledImage>>(kReference16Bit, Point<int>(kWidth, kHeight));
        ramp->CreateArea(Rect<int>(0, 0, kWidth, kHeight));
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                ramp->Get16()->Set(
                    ImagePixel16{static_cast<std::uint16_t>(32 * x), static_cast<std::uint16_t>(32 * y), 0, 0}, x, y);
        Hub().InstallSourceImage(std::make_unique<SourceImage>(std::move(ramp), L"ramp"));
    }

    // Adds a plane in a group of its own, lying so close to its horizon that
    // its rectified texture would be some 28000 pixels high.
    Surface* AddForeshortenedPlane()
    {
        auto group = std::make_shared<SurfaceRelations>(Hub().GetSurfacesModeManager(), &doc, 30, 30, true, nullptr);
        auto plane = std::make_unique<Surface>(Box2({400, 590}, {-600, 100}, {1400, 100}, 0.99, 0.1, kVP0, kVP1), group,
                                               nullptr, false);
        Surface* const added = plane.get();
        Hub().GetSurfacesModeManager()->AddSurface(plane);
        return added;
    }

    support::FakeShellAccess shell;
    Document doc;
    std::shared_ptr<SurfaceRelations> groupA;
    std::shared_ptr<SurfaceRelations> groupB;
    Surface* ground = nullptr;
    Surface* wall = nullptr;
    Surface* lone = nullptr;
};

} // namespace exportfixture
