// The canvas in a window on the headless back end follows the window from a screen of
// backing scale 1 to one of scale 2 and back: the framework tells it of each change.
#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <vector>

#include "CanvasWindowScene.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceProjectionData.h"
#include "core/model/SurfaceRelations.h"
#include "core/model/SurfaceRelationsProjectionData.h"
#include "core/model/VanishPointData.h"
#include "core/tools/EditSurfaceUtils.h"
#include "core/tools/Measurement.h"
#include "core/tools/MeasurementLength.h"
#include "core/tools/MeasurementManager.h"
#include "core/tools/SurfacesModeManager.h"
#include "framework/ui/CProcess.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/Window.h"
#include "platform/ui/headless/HeadlessBackend.h"
#include "support/DenseScreen.h"
#include "support/DocumentPlanes.h"
#include "support/FakeShellAccess.h"
#include "support/RecordingAlertUI.h"

namespace {

using namespace canvasscene;

TEST(CanvasScreenMove, TheCanvasTakesTheDensityOfTheScreenItMovesTo)
{
    Native::Application& app = Native::Application::UseHeadless();
    auto& backend = static_cast<Native::HeadlessBackend&>(app.GetBackend());
    support::DenseScreenBeside denseScreen(backend);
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
TEST(CanvasScreenMove, AFloorWithTwoVanishingPointsKeepsItsThirdOnEveryScreen)
{
    Native::Application& app = Native::Application::UseHeadless();
    auto& backend = static_cast<Native::HeadlessBackend&>(app.GetBackend());
    support::DenseScreenBeside denseScreen(backend);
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
TEST(CanvasScreenMove, EveryGroupKeepsItsGridLinesAndMeasuredLengthsOnEveryScreen)
{
    Native::Application& app = Native::Application::UseHeadless();
    auto& backend = static_cast<Native::HeadlessBackend&>(app.GetBackend());
    support::DenseScreenBeside denseScreen(backend);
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

} // namespace
