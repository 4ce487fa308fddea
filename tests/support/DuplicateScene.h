#pragma once
// A document for tests of floating duplicates: a 64 x 64 working image of 8 or
// 16 bits filled with a pattern in every channel (alpha included), a plane
// facing the viewer that covers the whole image in a group of its own, and a
// fold of two planes: a floor (root, vanishing points 0 and 1) and a wall torn
// off the floor's edge toward vanishing point 1 (points 1 and 2). Both fold
// planes start at corner (32, 26); the vanishing points (-32, 0), (96, 0) and
// (32, 128) have the image centre (32, 32) as orthocentre, the centre of
// projection of the running shell this scene installs.
#include "core/editing/MarqueeModeManager.h"
#include "core/images/ImageReference.h"
#include "core/images/SourceImage.h"
#include "core/images/TiledImage.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceRelations.h"
#include "core/model/TransformMatrix.h"
#include "core/tools/SurfacesModeManager.h"
#include "support/BoxBuilders.h"
#include "support/PlaneBoxes.h"
#include "support/ShellDocument.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace support {

struct DuplicateScene : ShellDocument {
    static constexpr int kSize = 64;

    // The pattern's channels at (x, y), on the 8-bit scale.
    static Tavolin::ImagePixel Pattern(int x, int y)
    {
        return Tavolin::ImagePixel{
            static_cast<std::uint8_t>((x * 7 + y * 3) & 255), static_cast<std::uint8_t>((x * y + 11) & 255),
            static_cast<std::uint8_t>(((x ^ y) * 4) & 255), static_cast<std::uint8_t>(((x + 2 * y) * 5) & 255)};
    }

    explicit DuplicateScene(bool sixteenBit = false)
    {
        using namespace Tavolin;
        Point<int> const size(kSize, kSize);
        std::unique_ptr<ImageReference<TiledImage>> image;
        if (sixteenBit) {
            auto tiled = std::make_unique<TiledImage<ImagePixel16>>(size, true);
            for (int y = 0; y < kSize; ++y) {
                for (int x = 0; x < kSize; ++x) {
                    ImagePixel const p = Pattern(x, y);
                    auto const wide = [](std::uint8_t v) { return static_cast<std::uint16_t>(v * 32768 / 255); };
                    tiled->Set(ImagePixel16{wide(p.b), wide(p.g), wide(p.r), wide(p.a)}, x, y);
                }
            }
            image = std::make_unique<ImageReference<TiledImage>>(nullptr, std::move(tiled));
        } else {
            auto tiled = std::make_unique<TiledImage<ImagePixel>>(size, true);
            for (int y = 0; y < kSize; ++y) {
                for (int x = 0; x < kSize; ++x) {
                    tiled->Set(Pattern(x, y), x, y);
                }
            }
            image = std::make_unique<ImageReference<TiledImage>>(std::move(tiled), nullptr);
        }
        Data().InstallSourceImage(std::make_unique<SourceImage>(std::move(image), L"image"));

        SurfacesModeManager& planes = Planes();
        flat = std::make_shared<SurfaceRelations>(&planes, &document, 30, 30, true, nullptr);
        auto f = std::make_unique<Surface>(test::SpoofedBox({0, 0}, {64, 0}, {0, 64}, {64, 64}), flat, nullptr, false);
        front = f.get();
        planes.AddSurface(f);

        fold = std::make_shared<SurfaceRelations>(&planes, &document, 30, 30, true, nullptr);
        auto r =
            std::make_unique<Surface>(MakeBox({32, 26}, {-32, 0}, {96, 0}, 0.37, kVP0, kVP1), fold, nullptr, false);
        floor = r.get();
        planes.AddSurface(r);
        auto w = std::make_unique<Surface>(MakeBox({32, 26}, {32, 128}, {96, 0}, 0.37, kVP2, kVP1), fold, floor, false);
        wall = w.get();
        planes.AddSurface(w);
    }

    Tavolin::MarqueeModeManager& Marquee() { return *Data().GetMarqueeModeManager(); }

    std::shared_ptr<Tavolin::SurfaceRelations> flat;
    std::shared_ptr<Tavolin::SurfaceRelations> fold;
    Tavolin::Surface* front = nullptr;
    Tavolin::Surface* floor = nullptr;
    Tavolin::Surface* wall = nullptr;
};

} // namespace support
