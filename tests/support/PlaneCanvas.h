#pragma once
// A whole canvas for the plane tools: a document, the layered view over a fake
// scroll pane at zoom 1 with the canvas, tool-keys and planes layers
// installed as the shell installs them, the tracker driver, and recording
// cursors and help line. Planes join the document through its planes
// manager.
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/MultiUndoer.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceBox.h"
#include "core/model/SurfaceRelations.h"
#include "core/tools/CanvasLayer.h"
#include "core/tools/CanvasViewBase.h"
#include "core/tools/KeyEvent.h"
#include "core/tools/SurfaceGeometry.h"
#include "core/tools/SurfacesLayer.h"
#include "core/tools/SurfacesModeManager.h"
#include "core/tools/ToolKeysLayer.h"
#include "support/DocumentPlanes.h"
#include "support/FakeFrameworkView.h"
#include "support/RecordingCursors.h"
#include "support/RecordingHelperText.h"
#include "support/TrackerDriver.h"

#include <list>
#include <map>
#include <memory>
#include <vector>

namespace Tavolin::test {

class PlaneCanvas {
public:
    explicit PlaneCanvas(Point<int> dataSize = Point<int>(1000, 800), Point<int> paneSize = Point<int>(1200, 1000))
        : fake(paneSize), view(&fake), driver(view, fake), planes(document)
    {
        fake.SetLayeredView(&view);
        auto canvas = std::make_unique<CanvasLayer>(&document, &view);
        canvasLayer = canvas.get();
        view.InstallLayer(std::move(canvas));
        view.InstallLayer(std::make_unique<ToolKeysLayer>(&document, &view));
        auto surfaces = std::make_unique<SurfacesLayer>(&document, &view);
        surfacesLayer = surfaces.get();
        view.InstallLayer(std::move(surfaces));
        view.ResizeDataSize(dataSize, false);
        view.SetZoom(1, Point<double>(dataSize.x / 2.0, dataSize.y / 2.0));
        Data().SetCurTool(kToolEditPlane);
        fake.ClearRecords();
    }

    DocumentData& Data() const { return *document.GetDocumentData(); }
    SurfacesModeManager& Planes() const { return *Data().GetSurfacesModeManager(); }
    MultiUndoer& Undoer() const { return *Data().GetMultiUndoer(); }

    // A plane in a new group of its own, unselected, as the only plane of the
    // group (or torn off parent, in the parent's group).
    Surface* Add(SurfaceBox const& box, Surface* parent = nullptr)
    {
        std::shared_ptr<SurfaceRelations> group = parent != nullptr ? parent->GetRelations() : planes.NewGroup();
        Surface* const plane = planes.Add(group, box, parent);
        plane->selected = false;
        return plane;
    }

    void SelectOnly(Surface* plane) { Planes().Select(std::list<Selectable*>{plane}); }

    // A mouse movement without the button: the probe of what a click would do.
    void Probe(Point<double> point, EKeyModifiers modifiers = kNoModifiers) { driver.Move(point, modifiers); }
    // Probe, press and release at the point, as a user's click arrives.
    void Click(Point<double> point, EKeyModifiers modifiers = kNoModifiers)
    {
        driver.Move(point, modifiers);
        driver.Press(point, modifiers);
        driver.Release(point);
    }
    // Probe at the start, then press, move through the path and release.
    void Drag(Point<double> from, std::initializer_list<Point<double>> path, EKeyModifiers modifiers = kNoModifiers)
    {
        driver.Move(from, modifiers);
        driver.Drag(from, path, modifiers);
    }

    // Where a node of the plane lies in data coordinates.
    static Point<double> NodePosition(Surface const* plane, SurfaceGeometry::EditNode node)
    {
        TransformMatrix const identity;
        return SurfaceGeometry(*plane, identity, identity).GetPosition(node);
    }

    // A Command-drag of the parent's stretch node by the offset; the plane it
    // made, or null.
    Surface* TearOff(Surface* parent, SurfaceGeometry::EditNode node, Point<double> by)
    {
        SelectOnly(parent);
        Point<double> const from = NodePosition(parent, node);
        std::size_t const before = Planes().size();
        Drag(from, {from + by * 0.5, from + by}, kCommandKey);
        return Planes().size() > before ? *Planes().begin() : nullptr;
    }

    bool Key(std::int32_t code, EKeyModifiers modifiers = kNoModifiers, KeyEvent::Kind kind = KeyEvent::kKeyDown)
    {
        return view.ProcessKeyEvent(KeyEvent{code, modifiers, kind});
    }

    // Every plane's box, by plane.
    std::map<Surface*, SurfaceBox> Boxes() const
    {
        std::map<Surface*, SurfaceBox> out;
        for (Surface* plane : Planes())
            out.emplace(plane, plane->GetSurfaceBox());
        return out;
    }

    RecordingCursors cursors;
    RecordingHelperText help;
    Document document;
    FakeFrameworkView fake;
    CanvasViewBase view;
    TrackerDriver driver;
    support::DocumentPlanes planes;
    CanvasLayer* canvasLayer = nullptr;
    SurfacesLayer* surfacesLayer = nullptr;
};

// The four corners of a box are pairwise apart by more than a tenth of a unit.
inline bool DistinctCorners(Box<double> const& b)
{
    Point<double> const c[4] = {b.c0, b.c1, b.c2, b.c3};
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            if (std::abs(c[i].x - c[j].x) < 0.1 && std::abs(c[i].y - c[j].y) < 0.1)
                return false;
    return true;
}

} // namespace Tavolin::test
