// The plane tools driven as the canvas adapter drives them: every mouse
// movement without the button probes, a press hands out a tracker from the
// layers, movements continue it and the release ends it.
#include "demo/ToolsDemo.h"

#include "core/images/ImageReference.h"
#include "core/images/SourceImage.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/DocumentStream.h"
#include "core/model/MultiUndoer.h"
#include "core/model/ShellAccess.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceRelations.h"
#include "core/tools/CanvasLayer.h"
#include "core/tools/CanvasViewBase.h"
#include "core/tools/FrameworkView.h"
#include "core/tools/PlatformDrawer.h"
#include "core/tools/SurfaceGeometry.h"
#include "core/tools/SurfacesLayer.h"
#include "core/tools/SurfacesModeManager.h"
#include "core/tools/ToolKeysLayer.h"
#include "core/tools/Tracker.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <vector>

using namespace Tavolin;

namespace {

// A 1000 x 600 image seen from its centre, the horizon above the ground.
constexpr int kWidth = 1000;
constexpr int kHeight = 600;

// Drops all drawing, but answers the queries with fixed values, so code that measures text or asks
// for the clip rectangle can still compute with them.
class NullDrawer : public PlatformDrawer {
public:
    float GetBackingScaleFactor() const override { return 1.0f; }
    void SetPenColor(RGBColor const&) override {}
    void SetPenWidth(unsigned int) override {}
    void SetPenDashed(bool) override {}
    void FillRect(Rect<int> const&) override {}
    void StrokeRect(Rect<int> const&) override {}
    void StrokeLine(Point<int> const&, Point<int> const&) override {}
    void StrokeBox(Box<int> const&) override {}
    void StrokePolygon(std::list<Point<int>> const&) override {}
    void FillStrokeRect(Rect<int> const&, RGBColor const&, RGBColor const&) override {}
    void FillStrokeOval(Rect<int> const&, RGBColor const&, RGBColor const&) override {}
    Point<int> MeasureString(std::wstring const& text) const override
    {
        // Counts 6 units per character and a height of 12: "demo" measures 24 x 12.
        return Point<int>(static_cast<int>(6 * text.size()), 12);
    }
    void DrawString(Point<int> const&, std::wstring const&) override {}
    void GetOrigin(Point<int>& origin) const override { origin = Point<int>(); }
    void SetOrigin(Point<int> const&) override {}
    void GetClipBounds(Rect<int>& clip) const override { clip = Rect<int>(0, 0, kWidth, kHeight); }
    void SetClipBounds(Rect<int> const&) override {}
    void CopyImage(Image<ImagePixel> const&, Rect<int> const&, Rect<int> const&) override {}
};

// A view port as large as the image, never scrolled.
class HeadlessView : public FrameworkView {
public:
    // Scroll requests are dropped; the position reported below comes from the layered view's own
    // conversion.
    void ViewPortDataPos(Point<double> const&, bool) override {}
    Point<double> ViewPortDataPos() const override
    {
        // The default point is taken as local coordinates and converted in place; without a
        // layered view it is returned unconverted.
        Point<double> p;
        if (LayeredView* view = GetLayeredView())
            view->LocalToData(p);
        return p;
    }
    Point<double> ViewPortDataSize() const override
    {
        LayeredView* view = GetLayeredView();
        // Tested before the division: until a zoom is set the view port has no size.
        if (view == nullptr || !view->HasZoom())
            return Point<double>();
        // The size in data units shrinks as the zoom grows: at zoom 2 the port shows 500 x 300 of
        // the image.
        return Point<double>(kWidth / view->GetZoomFactor().x, kHeight / view->GetZoomFactor().y);
    }
    void InvalidateDataRect(Rect<double> const&) override {}
    void ValidateDataRect(Rect<double> const&) override {}
    // Every press counts as a single click, however quickly the demo's clicks follow each other.
    int GetClickCount() override { return 1; }
    void SetUpDrawingEnvironment() override {}
    void ReleaseDrawingEnvironment() override {}
    std::unique_ptr<PlatformDrawer> AquirePlatformDrawer() const override { return std::make_unique<NullDrawer>(); }
    void StartIdleCallbacks(int) override {}
    void StopIdleCallbacks() override {}
    void DisplayResized(bool) override {}
    Point<double> GetCurMouseDataPos() const override { return mouse; }
    void LocalToScreen(Point<int>&) const override {}
    void ScreenToLocal(Point<int>&) const override {}
    RGBColor GetScreenColor(Point<int> const&) override { return RGBColor{}; }
    void PostAutoScroll(Point<double> const&) override {}
    void RedrawDataRect(Rect<double> const&, bool) override {}

    // Hand writes the position here before it calls a tracker, so GetCurMouseDataPos agrees with
    // the point being passed.
    Point<double> mouse;
};

// A dialog at backing scale 1, so that the centre of projection is the
// image's centre.
class DemoShell : public ShellAccess {
public:
    // Install hands back the shell that was in place before. The destructor puts it back, so
    // shells have to be destroyed in the reverse order of their construction.
    DemoShell() : mPrevious(Install(this)) {}
    ~DemoShell() override { Install(mPrevious); }
    std::optional<float> GetDialogBackingScaleFactor() const override { return 1.0f; }
    void ScaleDataModel(double) override {}
    void ReportException(std::exception_ptr error) noexcept override
    {
        try {
            // Rethrowing is the way to get at the type behind an exception_ptr. The function is
            // noexcept, so the catch-all below is needed: an exception of another type would
            // otherwise end the program.
            std::rethrow_exception(error);
        } catch (std::exception const& e) {
            std::fprintf(stderr, "orthelion-demo: %s\n", e.what());
        } catch (...) {
            std::fputs("orthelion-demo: unknown failure\n", stderr);
        }
    }

private:
    ShellAccess* mPrevious;
};

// Plays the mouse: it passes points in data coordinates to the layers and drives the trackers they
// return. It keeps references, so both views must outlive it.
class Hand {
public:
    Hand(LayeredView& view, HeadlessView& frameworkView) : mView(view), mFrameworkView(frameworkView) {}

    void Probe(Point<double> point, EKeyModifiers modifiers)
    {
        mFrameworkView.mouse = point;
        // A null result means that no tracker was handed out at this point, and the probe does
        // nothing. Otherwise the tracker lives until the end of this statement.
        if (std::unique_ptr<Tracker> probe = mView.ProcessAcquireTracker(point, false))
            probe->BeginTracking(modifiers, point, true);
    }

    // Probe, press, one movement per point, release.
    void Drag(Point<double> from, std::vector<Point<double>> const& path, EKeyModifiers modifiers)
    {
        Probe(from, modifiers);
        // The press asks for a tracker of its own, because the probe's is already destroyed. If
        // there is none, the drag ends silently, and RunToolsDemo notices by counting planes.
        std::unique_ptr<Tracker> tracker = mView.ProcessAcquireTracker(from, false);
        if (!tracker)
            return;
        tracker->BeginTracking(modifiers, from, false);
        tracker->ContinueTracking(modifiers, from);
        // Starts at the press, so an empty path releases where it pressed; Click relies on this.
        Point<double> last = from;
        for (Point<double> const& p : path) {
            mFrameworkView.mouse = p;
            tracker->ContinueTracking(modifiers, p);
            last = p;
        }
        tracker->EndTracking(modifiers, last);
    }

    void Click(Point<double> point) { Drag(point, {}, kNoModifiers); }

private:
    LayeredView& mView;
    HeadlessView& mFrameworkView;
};

Point<double> NodeAt(Surface const& plane, SurfaceGeometry::EditNode node)
{
    // Identity for both matrices leaves the node in data coordinates, the ones Hand expects.
    TransformMatrix const identity;
    return SurfaceGeometry(plane, identity, identity).GetPosition(node);
}

// The stretch nodes of the plane's two edges farthest up the image.
std::vector<SurfaceGeometry::EditNode> BackEdges(Surface const& plane)
{
    std::vector<SurfaceGeometry::EditNode> nodes{SurfaceGeometry::kStretch1, SurfaceGeometry::kStretch3,
                                                 SurfaceGeometry::kStretch5, SurfaceGeometry::kStretch7};
    // Image y grows downward, so ascending order puts the nodes farthest up the image first, and
    // the resize keeps those two.
    std::sort(nodes.begin(), nodes.end(), [&plane](SurfaceGeometry::EditNode a, SurfaceGeometry::EditNode b) {
        return NodeAt(plane, a).y < NodeAt(plane, b).y;
    });
    nodes.resize(2);
    return nodes;
}

} // namespace

int RunToolsDemo()
{
    try {
        // Declared first and so destroyed last: the shell stays installed while the document and
        // the views are torn down.
        DemoShell const shell;
        Document document;
        DocumentData* const data = document.GetDocumentData();
        data->InstallSourceImage(std::make_unique<SourceImage>(
            std::make_unique<ImageReference<TiledImage>>(kReference8Bit, Point<int>(kWidth, kHeight)), L"demo"));

        HeadlessView frameworkView;
        CanvasViewBase view(&frameworkView);
        // The canvas received the framework view in its constructor; this sets the link back,
        // which the view port's position and size are computed from.
        frameworkView.SetLayeredView(&view);
        // The order of these calls matters: the canvas layer goes in ahead of ToolKeysLayer, which
        // leaves most Command letters to it.
        view.InstallLayer(std::make_unique<CanvasLayer>(&document, &view));
        view.InstallLayer(std::make_unique<ToolKeysLayer>(&document, &view));
        view.InstallLayer(std::make_unique<SurfacesLayer>(&document, &view));
        view.ResizeDataSize(Point<int>(kWidth, kHeight), false);
        // Zoom 1 about the centre (500, 300) makes data and view port sizes equal. Without a zoom,
        // HeadlessView would report an empty view port.
        view.SetZoom(1, Point<double>(kWidth / 2.0, kHeight / 2.0));
        Hand hand(view, frameworkView);

        // The ground: its near corner at the bottom, its edges running to
        // vanishing points at (-700, 60) and (1900, 60).
        data->SetCurTool(kToolCreatePlane);
        // The clicks go around the outline. From (560, 560), the edge to (245, 435) falls 125 over
        // 315, the same slope as the line on to (-700, 60), which falls 500 over 1260. The far
        // corner (576, 360) lies where the lines from its two neighbours to the opposite vanishing
        // points cross.
        for (Point<double> corner :
             {Point<double>(560, 560), Point<double>(245, 435), Point<double>(576, 360), Point<double>(895, 435)})
            hand.Click(corner);
        SurfacesModeManager* const planes = data->GetSurfacesModeManager();
        if (planes->size() != 1) {
            std::fputs("orthelion-demo: the four clicks made no plane\n", stderr);
            return 1;
        }
        // Taken while the set holds exactly one plane, so the first element is the ground; after
        // the tear-offs that could no longer be assumed.
        Surface* const ground = *planes->begin();

        // Two walls standing on its back edges, torn off with Command.
        for (SurfaceGeometry::EditNode node : BackEdges(*ground)) {
            // The two nodes were chosen once, before the first tear-off. The ground is selected
            // again on each pass, so that the second drag starts from the same selection as the
            // first.
            planes->Select(std::list<Selectable*>{ground});
            Point<double> const from = NodeAt(*ground, node);
            // Both offsets count from the start of the drag: the mouse passes 60 units above the
            // node and is released 150 above it.
            hand.Drag(from, {from + Point<double>(0, -60), from + Point<double>(0, -150)}, kCommandKey);
        }

        std::list<SurfaceRelations*> const groups = planes->GetRelations(true);
        // Goes to stderr so that stdout carries just the saved-planes text and can be redirected
        // or piped.
        std::fprintf(stderr, "planes: %zu, groups: %zu, undo steps: %zu, projection type: %d\n", planes->size(),
                     groups.size(), data->GetMultiUndoer()->Count(),
                     groups.empty() ? 0 : groups.front()->GetProjectionType());
        // Checks both counts: a drag that tore nothing off leaves fewer than three planes, and a
        // wall outside the ground's group makes a second group.
        if (planes->size() != 3 || groups.size() != 1) {
            std::fputs("orthelion-demo: the tear-offs did not make a three-plane group\n", stderr);
            return 1;
        }
        DocumentToStream(document, std::cout);
        // Flushed before the test below, so that a failed write, such as to a full disk, shows in
        // the stream's state and gives exit code 1.
        std::cout.flush();
        return std::cout ? 0 : 1;
    } catch (std::exception const& e) {
        std::fprintf(stderr, "orthelion-demo: %s\n", e.what());
        return 1;
    }
}
