#pragma once
// A document with one plane group folded like the inside corner of a box, for
// tests of tools that work across planes: the ground (root, vanishing points 0
// and 1), a wall torn off the ground's edge toward vanishing point 1 (points 1
// and 2), and a side wall torn off the wall's edge toward point 2 (points 2 and
// 0). All three start at corner (0, 600); the vanishing points are (-1000, 0),
// (1000, 0) and (0, 10000 / 3), whose triangle holds the centre (0, 300). Each
// plane is added to the document's planes manager, newest first.
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceRelations.h"
#include "core/tools/SurfacesModeManager.h"
#include "support/PlaneBoxes.h"

#include <memory>

namespace support {

struct FoldScene {
    static constexpr double kThird = 10000.0 / 3.0;

    FoldScene()
    {
        using namespace Tavolin;
        SurfacesModeManager& planes = Planes();
        group = std::make_shared<SurfaceRelations>(&planes, &document, 30, 30, true, nullptr);
        auto g =
            std::make_unique<Surface>(MakeBox({0, 600}, {-1000, 0}, {1000, 0}, 0.2, kVP0, kVP1), group, nullptr, false);
        ground = g.get();
        planes.AddSurface(g);
        auto w =
            std::make_unique<Surface>(MakeBox({0, 600}, {1000, 0}, {0, kThird}, 0.2, kVP1, kVP2), group, ground, false);
        wall = w.get();
        planes.AddSurface(w);
        auto s =
            std::make_unique<Surface>(MakeBox({0, 600}, {0, kThird}, {-1000, 0}, 0.2, kVP2, kVP0), group, wall, false);
        side = s.get();
        planes.AddSurface(s);
    }

    Tavolin::SurfacesModeManager& Planes() { return *document.GetDocumentData()->GetSurfacesModeManager(); }

    Tavolin::Document document;
    std::shared_ptr<Tavolin::SurfaceRelations> group;
    Tavolin::Surface* ground = nullptr;
    Tavolin::Surface* wall = nullptr;
    Tavolin::Surface* side = nullptr;
};

} // namespace support
