#pragma once
// A document for tests of area selections: a 2000 x 600 working image (its
// centre of projection (1000, 300) needs the running shell this scene
// installs), one plane group folded like the inside corner of a box, and a
// second group of one flat plane.
//
// The fold: the floor (root, vanishing points 0 and 1), a wall torn off the
// floor's edge toward vanishing point 1 (points 1 and 2), and a side wall torn
// off the wall's edge toward point 2 (points 2 and 0). All three start at
// corner (1000, 600); the vanishing points are (0, 0), (2000, 0) and
// (1000, 10000 / 3), whose triangle's orthocentre is the centre of projection.
// The card: a 200 x 100 rectangle at (1400, 100) with parallel edges.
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

#include <memory>

namespace support {

struct SelectionScene : ShellDocument {
    static constexpr double kThird = 10000.0 / 3.0;

    SelectionScene()
    {
        using namespace Tavolin;
        auto image = std::make_unique<ImageReference<TiledImage>>(
            std::make_unique<TiledImage<ImagePixel>>(Point<int>(2000, 600), true), nullptr);
        Data().InstallSourceImage(std::make_unique<SourceImage>(std::move(image), L"image"));

        SurfacesModeManager& planes = Planes();
        fold = std::make_shared<SurfaceRelations>(&planes, &document, 30, 30, true, nullptr);
        auto f =
            std::make_unique<Surface>(MakeBox({1000, 600}, {0, 0}, {2000, 0}, 0.2, kVP0, kVP1), fold, nullptr, false);
        floor = f.get();
        planes.AddSurface(f);
        auto w = std::make_unique<Surface>(MakeBox({1000, 600}, {2000, 0}, {1000, kThird}, 0.2, kVP1, kVP2), fold,
                                           floor, false);
        wall = w.get();
        planes.AddSurface(w);
        auto s =
            std::make_unique<Surface>(MakeBox({1000, 600}, {1000, kThird}, {0, 0}, 0.2, kVP2, kVP0), fold, wall, false);
        side = s.get();
        planes.AddSurface(s);

        flat = std::make_shared<SurfaceRelations>(&planes, &document, 30, 30, true, nullptr);
        auto c = std::make_unique<Surface>(test::SpoofedBox({1400, 100}, {1600, 100}, {1400, 200}, {1600, 200}), flat,
                                           nullptr, false);
        card = c.get();
        planes.AddSurface(c);
    }

    std::shared_ptr<Tavolin::SurfaceRelations> fold;
    std::shared_ptr<Tavolin::SurfaceRelations> flat;
    Tavolin::Surface* floor = nullptr;
    Tavolin::Surface* wall = nullptr;
    Tavolin::Surface* side = nullptr;
    Tavolin::Surface* card = nullptr;
};

} // namespace support
