// The canvas in a window on the headless back end follows the window from a screen of
// backing scale 1 to one of scale 2 and back: the framework tells it of each change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <optional>
#include <vector>

#include "CanvasWindowScene.h"
#include "core/editing/BrushMessages.h"
#include "core/editing/CloneBrushModeManager.h"
#include "core/editing/MarqueeModeManager.h"
#include "core/editing/PaintBrushModeManager.h"
#include "core/editing/PseudoClipboard.h"
#include "core/editing/SurfaceSelection.h"
#include "core/model/ShellAccess.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceProjectionData.h"
#include "core/model/SurfaceRelations.h"
#include "core/model/SurfaceRelationsProjectionData.h"
#include "core/model/ToolID.h"
#include "core/model/TransformMatrix.h"
#include "core/model/VanishPointData.h"
#include "core/tools/EditSurfaceUtils.h"
#include "core/tools/Measurement.h"
#include "core/tools/MeasurementLength.h"
#include "core/tools/MeasurementManager.h"
#include "core/tools/SurfacesModeManager.h"
#include "core/tools/Tracker.h"
#include "framework/ui/CProcess.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/Window.h"
#include "platform/ui/headless/HeadlessBackend.h"
#include "support/DenseScreen.h"
#include "support/DocumentPlanes.h"
#include "support/DuplicateModel.h"
#include "support/FakeShellAccess.h"
#include "support/RecordingAlertUI.h"

namespace {

using namespace canvasscene;

// Every test has a screen of backing scale 2 beside the first one.
class CanvasScreenMove : public ::testing::Test {
protected:
    Native::HeadlessBackend& backend_ =
        static_cast<Native::HeadlessBackend&>(Native::Application::UseHeadless().GetBackend());
    support::DenseScreenBeside denseScreen_{backend_};
};

TEST_F(CanvasScreenMove, TheCanvasTakesTheDensityOfTheScreenItMovesTo)
{
    {
        OpenCanvas canvas;
        ASSERT_TRUE(canvas.window);
        std::unique_ptr<Kalvex::CWindow>& window = canvas.window;
        auto* pane = canvas.Pane();
        ASSERT_NE(pane, nullptr);
        ASSERT_NE(pane->GetLayeredView(), nullptr);
        const double zoom = pane->GetZoom();
        EXPECT_DOUBLE_EQ(pane->GetAppliedBackingScale(), 1);
        EXPECT_EQ(pane->GetLayeredView()->DataSize(), Tavolin::Point<int>(kPictureWidth, kPictureHeight));

        struct Step {
            const char* what;
            Kalvex::CPointL to;
            double scale;
        } steps[] = {
            {"onto the dense screen", {1600, 140}, 2},
            {"along it", {1700, 200}, 2},
            {"back", {120, 140}, 1},
        };
        for (const Step& s : steps) {
            SCOPED_TRACE(s.what);
            window->Move(s.to);
            EXPECT_DOUBLE_EQ(window->GetOSWindow()->BackingScale(), s.scale);
            EXPECT_DOUBLE_EQ(pane->GetAppliedBackingScale(), s.scale);
            // The data holds the picture in units of the screen's points.
            EXPECT_EQ(pane->GetLayeredView()->DataSize(),
                      Tavolin::Point<int>(int(kPictureWidth / s.scale), int(kPictureHeight / s.scale)));
            EXPECT_NEAR(pane->GetZoom(), zoom * s.scale, 1e-9);
            // Drawn anew at the screen's density, the picture keeps its place and size in
            // points: its pixel (x, y) covers s.scale device pixels each way.
            window->UpdateAllWindows();
            Native::Window* os = window->GetOSWindow();
            os->Display();
            const Native::Picture drawn = Native::WindowPicture(*os);
            ASSERT_EQ(drawn.width, int(kCanvasWidth * s.scale));
            const int k = int(s.scale);
            for (int y = 0; y < kPictureHeight; y += 9)
                for (int x = 0; x < kPictureWidth; x += 9) {
                    const std::size_t at = std::size_t(k * (20 + y) + k - 1) * std::size_t(drawn.width)
                        + std::size_t(k * (30 + x) + k - 1);
                    ASSERT_EQ(drawn.pixels[at], 0xFF000000u | QuarterAt(x, y)) << x << ", " << y;
                }
        }
        window->Close();
    }
}

// A floor whose far edge leans has two vanishing points and takes its third from the
// centre of projection, which is in the planes' units: moved with the window onto a
// screen of another density and back, its corners and all three vanishing points scale
// with the data.
TEST_F(CanvasScreenMove, AFloorWithTwoVanishingPointsKeepsItsThirdOnEveryScreen)
{
    {
        support::RecordingAlertUI alerts;
        Kalvex::CProcess process(false);
        Scene scene;
        support::FakeShellAccess shell(1.0f); // the centre of projection from the picture
        support::DocumentPlanes planes(scene.document);
        // The room's leaning floor at the picture's size, about its centre (120, 80).
        Tavolin::Surface* floor = planes.Add(
            planes.NewGroup(),
            Tavolin::EditSurfaceUtils::WoundPointsToSurfaceBox({82.5, 96}, {157.5, 102}, {221, 154}, {19, 154}));
        auto projected = [&] {
            const Tavolin::SurfaceRelationsProjectionData& group = floor->GetRelations()->GetProjectionData();
            const Tavolin::SurfaceProjectionData* data = group.GetProjectionData(floor);
            return group.projectionType == 0 && data != nullptr && data->valid;
        };
        ASSERT_TRUE(projected()) << "three vanishing points about the centre";
        const Tavolin::Box<double> corners = floor->GetSurfaceBox().GetBox();
        std::vector<Tavolin::VanishPointData> points;
        for (Tavolin::EVanishPoint vp : {Tavolin::kVP0, Tavolin::kVP1, Tavolin::kVP2})
            points.push_back(floor->GetRelations()->GetVanishPoint(vp));

        std::unique_ptr<Kalvex::CWindow> window = scene.MakeWindow(120, 140);
        ASSERT_TRUE(window);
        window->Open();
        struct Step {
            const char* what;
            Kalvex::CPointL to;
            double scale;
        } steps[] = {{"onto the dense screen", {1600, 140}, 2}, {"back", {120, 140}, 1}};
        for (const Step& s : steps) {
            SCOPED_TRACE(s.what);
            window->Move(s.to);
            ASSERT_DOUBLE_EQ(window->GetOSWindow()->BackingScale(), s.scale);
            EXPECT_TRUE(projected());
            for (Tavolin::EVanishPoint vp : {Tavolin::kVP0, Tavolin::kVP1, Tavolin::kVP2}) {
                const Tavolin::VanishPointData now = floor->GetRelations()->GetVanishPoint(vp);
                EXPECT_EQ(now.known, points[vp].known) << vp;
                EXPECT_NEAR(now.location.x, points[vp].location.x / s.scale, 1e-6 * std::abs(points[vp].location.x))
                    << vp;
                EXPECT_NEAR(now.location.y, points[vp].location.y / s.scale, 1e-6 * std::abs(points[vp].location.y))
                    << vp;
            }
            const Tavolin::Box<double> now = floor->GetSurfaceBox().GetBox();
            for (int i = 0; i < 4; ++i) {
                EXPECT_NEAR(now[i].x, corners[i].x / s.scale, 1e-6) << i;
                EXPECT_NEAR(now[i].y, corners[i].y / s.scale, 1e-6) << i;
            }
        }
        window->Close();
    }
}

// Tick distances are in the planes' units: moved onto a screen of another density and
// back, every group, selected or not, keeps its grid lines and its measured lengths,
// and a group whose measure ticks are its grid ticks stays linked.
TEST_F(CanvasScreenMove, EveryGroupKeepsItsGridLinesAndMeasuredLengthsOnEveryScreen)
{
    {
        support::RecordingAlertUI alerts;
        Kalvex::CProcess process(false);
        Scene scene;
        support::FakeShellAccess shell(1.0f);
        support::DocumentPlanes planes(scene.document);
        Tavolin::Surface* floor = planes.Add(
            planes.NewGroup(10),
            Tavolin::EditSurfaceUtils::WoundPointsToSurfaceBox({82.5, 96}, {157.5, 102}, {221, 154}, {19, 154}));
        std::shared_ptr<Tavolin::SurfaceRelations> unlinked = planes.NewGroup(12);
        Tavolin::Surface* wall = planes.Add(
            unlinked, Tavolin::EditSurfaceUtils::WoundPointsToSurfaceBox({20, 10}, {110, 20}, {105, 80}, {25, 70}));
        unlinked->SetUseGridTicksForMeasureTicks(false);
        unlinked->SetMeasureTickDistance(7);
        Tavolin::MeasurementManager& measures = *scene.document.GetDocumentData()->GetMeasurementManager();
        std::list<Tavolin::Measurement*> added{new Tavolin::Measurement(floor, {60, 130}, {180, 140}),
                                               new Tavolin::Measurement(wall, {35, 30}, {95, 55})};
        measures.AddMeasurements(added);
        measures.DeselectAll();
        planes.Planes().Select({floor});

        struct Seen {
            std::size_t lines;
            double length;
        };
        auto seen = [&](Tavolin::Surface* plane) {
            const Tavolin::SurfaceProjectionData* data =
                plane->GetRelations()->GetProjectionData().GetProjectionData(plane);
            std::size_t lines = 0;
            if (data != nullptr && data->valid)
                for (const auto& [vp, list] : data->gridLines)
                    lines += list.size();
            double length = 0;
            for (Tavolin::Measurement* m : measures.GetMeasurementsForSurface(*plane)) {
                const Tavolin::SurfaceProjectionData* measuring = Tavolin::GetMeasuringData(plane);
                Tavolin::Point<double> start, end;
                m->GetLocation(start, end);
                if (measuring != nullptr && measuring->valid)
                    length = Tavolin::MeasuredLength(*measuring, start, end);
            }
            return Seen{lines, length};
        };
        const Seen floorAtOne = seen(floor), wallAtOne = seen(wall);
        ASSERT_GT(floorAtOne.lines, 4u);
        ASSERT_GT(wallAtOne.lines, 4u);
        ASSERT_GT(floorAtOne.length, 1);
        ASSERT_GT(wallAtOne.length, 1);

        std::unique_ptr<Kalvex::CWindow> window = scene.MakeWindow(120, 140);
        ASSERT_TRUE(window);
        window->Open();
        struct Step {
            const char* what;
            Kalvex::CPointL to;
            double scale;
        } steps[] = {{"onto the dense screen", {1600, 140}, 2}, {"back", {120, 140}, 1}};
        for (const Step& s : steps) {
            SCOPED_TRACE(s.what);
            window->Move(s.to);
            ASSERT_DOUBLE_EQ(window->GetOSWindow()->BackingScale(), s.scale);
            for (auto [plane, was] : {std::pair{floor, floorAtOne}, std::pair{wall, wallAtOne}}) {
                SCOPED_TRACE(plane == floor ? "the selected floor" : "the wall");
                const Seen now = seen(plane);
                EXPECT_EQ(now.lines, was.lines);
                EXPECT_NEAR(now.length, was.length, 1e-6 * was.length);
            }
            EXPECT_TRUE(floor->GetRelations()->GetUseGridTicksForMeasureTicks());
            EXPECT_FALSE(unlinked->GetUseGridTicksForMeasureTicks());
            int minimum = 0, maximum = 0;
            EXPECT_NEAR(planes.Planes().GetActiveTickDistance(minimum, maximum), 10 / s.scale, 1e-9);
        }
        window->Close();
    }
}

namespace clip {

// The shell's side as the running dialog gives it: the factor of the screen the
// window is on now.
class WindowShell : public Tavolin::ShellAccess {
public:
    WindowShell() : previous_(Install(this)) {}
    ~WindowShell() override { Install(previous_); }
    WindowShell(const WindowShell&) = delete;
    WindowShell& operator=(const WindowShell&) = delete;

    std::optional<float> GetDialogBackingScaleFactor() const override
    {
        if (window == nullptr || window->GetOSWindow() == nullptr)
            return 1.0f;
        return float(window->GetOSWindow()->BackingScale());
    }
    void ScaleDataModel(double) override {}
    void ReportException(std::exception_ptr) noexcept override { ++reported; }

    Kalvex::CWindow* window = nullptr;
    int reported = 0;

private:
    Tavolin::ShellAccess* previous_;
};

// The floor of the room over the picture's lower quarters, about the fold between them.
Tavolin::SurfaceBox Floor()
{
    return Tavolin::EditSurfaceUtils::WoundPointsToSurfaceBox({82.5, 96}, {157.5, 102}, {221, 154}, {19, 154});
}

// The area on the plane (its units) whose corners lie over the image pixels from
// (left, top) to (right, bottom) at backing scale 1.
Tavolin::Rect<double> AreaOver(Tavolin::Surface& plane, Tavolin::Point<double> from, Tavolin::Point<double> to)
{
    const Tavolin::TransformMatrix toPlane = plane.DataToSurfaceXForm(nullptr);
    Tavolin::Point<double> a, b;
    Tavolin::Transform(from, a, toPlane);
    Tavolin::Transform(to, b, toPlane);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// A quad in data units at the scale, in image pixels.
Tavolin::Box<double> InPixels(Tavolin::Box<double> q, double scale)
{
    for (int i = 0; i < 4; ++i)
        q[i] = q[i] * scale;
    return q;
}

struct Moves {
    const char* what;
    std::vector<double> beforeCopy, afterCopy, afterPaste = {};
    // The floor goes after the copy, so that the paste floats on the clip's own plane.
    bool removeFloor = false;
};

// Where a screen of the scale puts the window.
Kalvex::CPointL ScreenAt(double scale)
{
    return scale == 2 ? Kalvex::CPointL(1600, 140) : Kalvex::CPointL(120, 140);
}

// The scene's window, open and given to the shell; null (and a failure) where it
// could not be made.
std::unique_ptr<Kalvex::CWindow> OpenWindow(Scene& scene, WindowShell& shell)
{
    std::unique_ptr<Kalvex::CWindow> window = scene.MakeWindow(120, 140);
    EXPECT_TRUE(window);
    if (window) {
        shell.window = window.get();
        window->Open();
    }
    return window;
}

// Moves the window onto the screen of the scale, whose density its pane takes.
void MoveTo(Kalvex::CWindow& window, Tavolin::CanvasViewPane& pane, double scale)
{
    window.Move(ScreenAt(scale));
    EXPECT_DOUBLE_EQ(pane.GetAppliedBackingScale(), scale);
}

struct Pasted {
    Tavolin::Box<double> where; // the floating paste's quad in image pixels
    std::vector<Tavolin::ImagePixel> pixels;
};

// A session: the floor, a marquee over the fold copied, the window moved, the clip
// pasted, the window moved again and the paste nudged 30 image pixels along the floor.
Pasted PasteAfter(const Moves& moves)
{
    support::RecordingAlertUI alerts;
    Kalvex::CProcess process(false);
    Scene scene;
    WindowShell shell;
    support::DocumentPlanes planes(scene.document);
    Tavolin::Surface* floor = planes.Add(planes.NewGroup(), Floor());
    Tavolin::DocumentData& data = *scene.document.GetDocumentData();
    Tavolin::MarqueeModeManager& marquee = *data.GetMarqueeModeManager();
    const Tavolin::Rect<double> area = AreaOver(*floor, {105, 112}, {135, 140});

    std::unique_ptr<Kalvex::CWindow> window = OpenWindow(scene, shell);
    if (!window)
        return {};
    auto* pane = dynamic_cast<Tavolin::CanvasViewPane*>(window->GetChild(0));
    auto moveTo = [&](double scale) { MoveTo(*window, *pane, scale); };
    for (double s : moves.beforeCopy)
        moveTo(s);
    std::shared_ptr<Tavolin::PseudoClipboard> none;
    EXPECT_TRUE(marquee.CreateNewSelection(
        Tavolin::SurfaceSelection(data.GetSourceImage(), data.GetSourceImage(), floor, area, none, true, true), true));
    marquee.CopyToPseudoClipboard();
    marquee.ClearIfSelection();
    if (moves.removeFloor)
        planes.Planes().RemoveSurface(floor, true);
    for (double s : moves.afterCopy)
        moveTo(s);
    marquee.PasteFromPseudoClipboard();
    EXPECT_EQ(marquee.GetState(), 2);
    if (const Tavolin::SurfaceSelection* pasted = marquee.GetSelection()) {
        // Onto the document's floor where it still is, else onto the clip's own plane.
        EXPECT_EQ(pasted->GetDestSurface() == floor, !moves.removeFloor);
    }
    for (double s : moves.afterPaste)
        moveTo(s);
    const double s = pane->GetAppliedBackingScale();
    marquee.Nudge({30 / s, 0}, Tavolin::MarqueeModeManager::kNudgePressed, 1.0);
    marquee.Nudge({30 / s, 0}, Tavolin::MarqueeModeManager::kNudgeReleased, 1.0);
    Pasted out;
    if (const Tavolin::SurfaceSelection* pasted = marquee.GetSelection())
        out.where = InPixels(pasted->GetDestDataArea(Tavolin::SurfaceSelection::kDataCoordinates), s);
    out.pixels = support::ReadPixels(*data.GetSourceImage()->GetImage()->Get8());
    EXPECT_EQ(shell.reported, 0);
    window->Close();
    return out;
}

// The paste lies over the same image pixels and left the same picture, but for the
// resampling's few levels.
void ExpectTheSamePaste(const Pasted& moved, const Pasted& still)
{
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(moved.where[i].x, still.where[i].x, 1e-6) << i;
        EXPECT_NEAR(moved.where[i].y, still.where[i].y, 1e-6) << i;
    }
    ASSERT_EQ(moved.pixels.size(), still.pixels.size());
    int off = 0;
    for (std::size_t i = 0; i < moved.pixels.size(); ++i) {
        const Tavolin::ImagePixel a = moved.pixels[i], b = still.pixels[i];
        if (std::abs(a.r - b.r) > 8 || std::abs(a.g - b.g) > 8 || std::abs(a.b - b.b) > 8)
            ++off;
    }
    EXPECT_EQ(off, 0);
}

} // namespace clip

// The private clipboard holds its planes in the data's units: copied on one screen and
// pasted after the window moved to another density, the paste lands over the image
// pixels it lands on in a session that never moved.
TEST_F(CanvasScreenMove, ACopyPastedOnAnotherScreenLandsWhereItDoesOnTheFirst)
{
    const clip::Pasted still = clip::PasteAfter({"never moved", {}, {}});
    ASSERT_EQ(still.pixels.size(), std::size_t(kPictureWidth * kPictureHeight));
    int pasted = 0;
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x) {
            const Tavolin::ImagePixel p = still.pixels[std::size_t(y * kPictureWidth + x)];
            pasted += std::uint32_t(p.r | p.g << 8 | p.b << 16) != QuarterAt(x, y);
        }
    ASSERT_GT(pasted, 200) << "the nudged paste shows";
    const clip::Moves cases[] = {
        {"copied at 1, pasted at 2", {}, {2}},
        {"copied at 2, pasted at 1", {2}, {1}},
        {"copied at 2, pasted at 2 after a visit to 1", {2}, {1, 2}},
        {"copied at 1, pasted at 1 after a visit to 2", {}, {2, 1}},
    };
    for (const clip::Moves& c : cases) {
        SCOPED_TRACE(c.what);
        clip::ExpectTheSamePaste(clip::PasteAfter(c), still);
    }
}

// A marquee is held on its plane, whose units follow the data: moved with the window
// onto a screen of another density and back, a drawn marquee keeps lying over the same
// image pixels, and a floating paste moved on after the window did reads the pixels of
// the clip that a session that never moved reads.
TEST_F(CanvasScreenMove, AMarqueeKeepsLyingOverTheSameImagePixelsOnEveryScreen)
{
    {
        support::RecordingAlertUI alerts;
        Kalvex::CProcess process(false);
        Scene scene;
        clip::WindowShell shell;
        support::DocumentPlanes planes(scene.document);
        Tavolin::Surface* floor = planes.Add(planes.NewGroup(), clip::Floor());
        Tavolin::DocumentData& data = *scene.document.GetDocumentData();
        Tavolin::MarqueeModeManager& marquee = *data.GetMarqueeModeManager();
        std::shared_ptr<Tavolin::PseudoClipboard> none;
        ASSERT_TRUE(marquee.CreateNewSelection(
            Tavolin::SurfaceSelection(data.GetSourceImage(), data.GetSourceImage(), floor,
                                      clip::AreaOver(*floor, {105, 112}, {135, 140}), none, true, true),
            true));
        // Where it lies at scale 1, before the window opens.
        const Tavolin::Box<double> drawn =
            marquee.GetSelection()->GetSourceDataArea(Tavolin::SurfaceSelection::kDataCoordinates);
        const Tavolin::Rect<double> enclosing =
            marquee.GetSelection()->GetEnclosingArea(Tavolin::SurfaceSelection::kDataCoordinates, true);

        std::unique_ptr<Kalvex::CWindow> window = scene.MakeWindow(120, 140);
        ASSERT_TRUE(window);
        shell.window = window.get();
        window->Open();
        for (double s : {2.0, 1.0, 2.0}) {
            SCOPED_TRACE(s);
            window->Move(clip::ScreenAt(s));
            ASSERT_DOUBLE_EQ(window->GetOSWindow()->BackingScale(), s);
            ASSERT_EQ(marquee.GetState(), 1);
            const Tavolin::Box<double> now = clip::InPixels(
                marquee.GetSelection()->GetSourceDataArea(Tavolin::SurfaceSelection::kDataCoordinates), s);
            for (int i = 0; i < 4; ++i) {
                EXPECT_NEAR(now[i].x, drawn[i].x, 1e-6) << i;
                EXPECT_NEAR(now[i].y, drawn[i].y, 1e-6) << i;
            }
            const Tavolin::Rect<double> around =
                marquee.GetSelection()->GetEnclosingArea(Tavolin::SurfaceSelection::kDataCoordinates, true);
            // Grown by one data unit each way at every scale.
            EXPECT_NEAR((around.x + 1) * s, enclosing.x + 1, 1e-6);
            EXPECT_NEAR((around.width - 2) * s, enclosing.width - 2, 1e-6);
        }
        window->Close();
    }

    const clip::Pasted still = clip::PasteAfter({"never moved", {}, {}});
    const clip::Pasted stillOnTheClip = clip::PasteAfter({"never moved", {}, {}, {}, true});
    const clip::Moves cases[] = {
        {"pasted at 1, moved on at 2", {}, {}, {2}},
        {"pasted at 2, moved on at 1", {2}, {}, {1}},
        {"pasted at 1 on the clip's plane, moved on at 2", {}, {}, {2}, true},
        {"pasted at 2 on the clip's plane, moved on at 1", {2}, {}, {1}, true},
        {"copied at 1, pasted at 2 on the clip's plane", {}, {2}, {}, true},
    };
    for (const clip::Moves& c : cases) {
        SCOPED_TRACE(c.what);
        clip::ExpectTheSamePaste(clip::PasteAfter(c), c.removeFloor ? stillOnTheClip : still);
    }
}

namespace stroke {

// The data points of the dabs a stroke paints (the press's and the queued segments'),
// in image pixels at the scale.
struct DabLog : Tavolin::Listener<const Tavolin::ChangeBrushSelectionMessage&> {
    DabLog(Tavolin::BrushModeManager& manager, double scale) : scale(scale) { manager.RegisterForChangeSelect(this); }
    void ListenToMessage(const Tavolin::ChangeBrushSelectionMessage& m) override
    {
        const Tavolin::SurfaceSelection& s = m.newSelection;
        if (m.immediate || s.GetDestSurface() == nullptr)
            return;
        Tavolin::Point<double> p;
        Tavolin::Transform(s.GetDestLocation(), p, s.GetDestSurface()->SurfaceToDataXForm(s.GetSourceSurface()));
        dabs.push_back(p * scale);
    }
    double scale;
    std::vector<Tavolin::Point<double>> dabs;
};

// A press, one movement per point and a release through the tracker the canvas's
// layers hand out, after a cursor probe at the press point as the pointer makes.
void Drag(Tavolin::LayeredView& view, Tavolin::EKeyModifiers modifiers, const std::vector<Tavolin::Point<double>>& path)
{
    if (std::unique_ptr<Tavolin::Tracker> probe = view.ProcessAcquireTracker(path.front(), false))
        probe->BeginTracking(modifiers, path.front(), true);
    std::unique_ptr<Tavolin::Tracker> tracker = view.ProcessAcquireTracker(path.front(), false);
    ASSERT_NE(tracker, nullptr);
    tracker->BeginTracking(modifiers, path.front(), false);
    for (const Tavolin::Point<double>& p : path)
        tracker->ContinueTracking(modifiers, p);
    tracker->EndTracking(modifiers, path.back());
}

struct Moves {
    const char* what;
    std::vector<double> beforeStroke, afterStroke;
};

struct Joined {
    std::vector<Tavolin::Point<double>> dabs; // of the Shift-click, in image pixels
    // The clone source in image pixels after the first stroke and after the moves.
    Tavolin::Box<double> sourceBefore, sourceAfter;
};

// In image pixels: the first stroke along the floor from A to B, the Shift-click at C.
const Tavolin::Point<double> kA(60, 140), kB(100, 140), kC(170, 145);
// The clone source, a little behind the first stroke's start.
const Tavolin::Point<double> kSource(60, 128);

// A session: a stroke of the tool along the floor, the window moved, a Shift-click.
Joined ShiftClickAfter(Tavolin::ToolID tool, const Moves& moves)
{
    support::RecordingAlertUI alerts;
    Kalvex::CProcess process(false);
    Scene scene;
    clip::WindowShell shell;
    support::DocumentPlanes planes(scene.document);
    planes.Add(planes.NewGroup(), clip::Floor());
    Tavolin::DocumentData& data = *scene.document.GetDocumentData();
    data.SetCurTool(tool);
    Tavolin::BrushModeManager& brush = tool == Tavolin::kToolCloneStamp
        ? static_cast<Tavolin::BrushModeManager&>(*data.GetCloneBrushModeManager())
        : static_cast<Tavolin::BrushModeManager&>(*data.GetPaintBrushModeManager());
    brush.SetBrushWidth(10);

    std::unique_ptr<Kalvex::CWindow> window = clip::OpenWindow(scene, shell);
    if (!window)
        return {};
    auto* pane = dynamic_cast<Tavolin::CanvasViewPane*>(window->GetChild(0));
    Tavolin::LayeredView& view = *pane->GetLayeredView();
    auto moveTo = [&](double scale) { clip::MoveTo(*window, *pane, scale); };
    for (double s : moves.beforeStroke)
        moveTo(s);
    double s = pane->GetAppliedBackingScale();
    if (tool == Tavolin::kToolCloneStamp)
        Drag(view, Tavolin::kOptionKey, {kSource * (1 / s)});
    Drag(view, Tavolin::kNoModifiers, {kA * (1 / s), (kA + kB) * (0.5 / s), kB * (1 / s)});
    EXPECT_EQ(brush.GetState(), 1);
    Joined out;
    auto source = [&] {
        const Tavolin::SurfaceSelection* selection = brush.GetSelection();
        return selection == nullptr
            ? Tavolin::Box<double>()
            : clip::InPixels(selection->GetSourceDataArea(Tavolin::SurfaceSelection::kDataCoordinates),
                             pane->GetAppliedBackingScale());
    };
    out.sourceBefore = source();
    for (double to : moves.afterStroke)
        moveTo(to);
    s = pane->GetAppliedBackingScale();
    out.sourceAfter = source();
    {
        DabLog log(brush, s);
        Drag(view, Tavolin::kShiftKey, {kC * (1 / s)});
        out.dabs = log.dabs;
    }
    EXPECT_EQ(shell.reported, 0);
    window->Close();
    return out;
}

double Distance(Tavolin::Point<double> a, Tavolin::Point<double> b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace stroke

// The last stroke's end is a point in the data's units: a Shift-click after the window
// moved to a screen of another density paints the straight line from the click to
// where the previous stroke ended on the image, as in a session that never moved; the
// clone source, held on its plane, stays over the same image pixels.
TEST_F(CanvasScreenMove, AShiftClickAfterAMoveJoinsThePreviousStrokesEndOnTheImage)
{
    const stroke::Moves cases[] = {
        {"stroke at 1, Shift-click at 2", {}, {2}},
        {"stroke at 2, Shift-click at 1", {2}, {1}},
        {"stroke at 1, Shift-click at 1 after a visit to 2", {}, {2, 1}},
        {"stroke at 2, Shift-click at 2 after a visit to 1", {2}, {1, 2}},
    };
    for (Tavolin::ToolID tool : {Tavolin::kToolBrush, Tavolin::kToolCloneStamp}) {
        SCOPED_TRACE(tool == Tavolin::kToolBrush ? "paint brush" : "clone stamp");
        const stroke::Joined still = stroke::ShiftClickAfter(tool, {"never moved", {}, {}});
        for (const stroke::Moves& c : cases) {
            SCOPED_TRACE(c.what);
            const stroke::Joined moved = stroke::ShiftClickAfter(tool, c);
            // In both sessions: the press's dab at C, then dabs along the line to B, the
            // last one within a spacing of B.
            for (const stroke::Joined* j : {&still, &moved}) {
                SCOPED_TRACE(j == &still ? "never moved" : "moved");
                ASSERT_GE(j->dabs.size(), 3u);
                EXPECT_LT(stroke::Distance(j->dabs.front(), stroke::kC), 1e-6);
                const Tavolin::Point<double> last = j->dabs.back(), before = j->dabs[j->dabs.size() - 2];
                EXPECT_LE(stroke::Distance(last, stroke::kB), stroke::Distance(last, before) + 1e-6)
                    << last.x << ", " << last.y;
                const Tavolin::Point<double> along = stroke::kB - stroke::kC;
                double off = 0;
                for (const Tavolin::Point<double>& d : j->dabs)
                    off = std::max(off,
                                   std::abs(along.x * (d.y - stroke::kC.y) - along.y * (d.x - stroke::kC.x))
                                       / std::hypot(along.x, along.y));
                EXPECT_LT(off, 1e-6) << "every dab on the line from C to B";
            }
            if (tool == Tavolin::kToolCloneStamp)
                for (int i = 0; i < 4; ++i) {
                    EXPECT_NEAR(moved.sourceAfter[i].x, moved.sourceBefore[i].x, 1e-6) << i;
                    EXPECT_NEAR(moved.sourceAfter[i].y, moved.sourceBefore[i].y, 1e-6) << i;
                }
        }
    }
}

} // namespace
