// marrowick-host edit on the product bundle, headless, driven by an event script: the
// palette starts on the create-plane tool, four corners make the floor plane, the
// options bar then enables OK, and Return applies: the picture comes back unchanged
// and the plane is in the sidecar.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "HostEditRun.h"
#include "core/exchange/HostPixels.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/DocumentStream.h"
#include "core/model/Surface.h"
#include "core/tools/SurfacesModeManager.h"
#include "host/HostFiles.h"
#include "host/PngFile.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/GraphicsContext.h"
#include "support/FakeShellAccess.h"
#include "support/RoomPicture.h"

namespace {

class EditRun : public support::HostEditRun {};

// The room fills the dialog at 74.3 %, its top-left corner at (143, 47) of the window:
// the floor plane's corners (400, 900), (600, 700), (1000, 700), (1200, 900) of the image.
const std::string kFloorCorners = "window\n"
                                  "wait 0.3\n"
                                  "move 440 716\nclick 440 716\n"
                                  "move 589 567\nclick 589 567\n"
                                  "move 886 567\nclick 886 567\n"
                                  "move 1035 716\nclick 1035 716\n"
                                  "wait 0.3\n";
const std::string kFloorPlane = kFloorCorners + "screenshot SHOT\nkey Return\n";

TEST_F(EditRun, FourCornersMakeTheFloorPlaneAndReturnAppliesItWithThePictureUnchanged)
{
    std::string script = kFloorPlane;
    const std::string shot = dir / "plane.png";
    script.replace(script.find("SHOT"), 4, shot);
    const std::string out = dir / "out.png";
    ASSERT_EQ(0, Run({"edit", "-o", out, "--script", Script("plane.txt", script)})) << messages;

    const Host::PngImage room = Host::ReadPng(dir / "data/marrowick-host/room.png", Host::PngForm::kColor);
    const Host::PngImage edited = Host::ReadPng(out, Host::PngForm::kColor);
    EXPECT_EQ(room.width, edited.width);
    EXPECT_EQ(room.height, edited.height);
    EXPECT_TRUE(room.pixels == edited.pixels) << "planes alone change no pixel";

    support::FakeShellAccess shell(1.0f);
    Tavolin::Document document;
    ASSERT_TRUE(support::ReadStoredPlanes(out, document)) << "one planes record in the sidecar";
    EXPECT_EQ(1u, document.GetDocumentData()->GetSurfacesModeManager()->size());
    EXPECT_GT(Host::ReadPng(shot, Host::PngForm::kColor).width, 880) << "the dialog's screenshot";
}

// What the README promises: a run applied in the dialog is replayed by apply without
// one. The plug-in hands back no descriptor of its own; the host keeps the run anyway,
// so that apply, headless with no script to answer a dialog, applies at once and keeps
// the planes, and its own run is kept in turn.
TEST_F(EditRun, AnEditAppliedInTheDialogIsReplayedByApplyWithoutIt)
{
    const std::string out = dir / "out.png", again = dir / "again.png", third = dir / "third.png";
    ASSERT_EQ(0, Run({"edit", "-o", out, "--script", Script("plane.txt", kFloorCorners + "key Return\n")})) << messages;
    ASSERT_EQ(0, Run({"apply", out, "-o", again})) << messages;
    ASSERT_EQ(0, Run({"apply", again, "-o", third})) << messages;
    const Host::PngImage edited = Host::ReadPng(out, Host::PngForm::kColor);
    EXPECT_TRUE(Host::ReadPng(third, Host::PngForm::kColor).pixels == edited.pixels);
    support::FakeShellAccess shell(1.0f);
    Tavolin::Document document;
    ASSERT_TRUE(support::ReadStoredPlanes(third, document)) << "the planes go on with the replays";
    EXPECT_EQ(1u, document.GetDocumentData()->GetSurfacesModeManager()->size());
}

// A dialog with nothing to show it on and no script to play it off screen says so,
// whether the display cannot be opened or the run was asked to be headless (an apply
// with no run to replay opens the dialog), instead of the run loop's own words.
TEST_F(EditRun, ADialogNothingCanAnswerSaysWhy)
{
    // Cancelled: the room is made, with no run kept beside it.
    ASSERT_EQ(1, Run({"edit", "--script", Script("cancel.txt", "window\nwait 0.2\nkey Escape\n")})) << messages;
    const std::string room = dir / "data/marrowick-host/room.png";
    struct Case {
        std::vector<std::string> args, display;
        const char* says;
    };
    const Case cases[] = {
        {{"edit", room, "-o", dir / "a.png"},
         {"DISPLAY=:7391", "ORTHELION_DISPLAY=desktop"},
         "No display could be opened (DISPLAY \":7391\")"},
        {{"apply", room, "-o", dir / "b.png"}, {}, "no event script plays it"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(1, Run(c.args, c.display)) << messages;
        EXPECT_NE(messages.find(c.says), std::string::npos) << messages;
        EXPECT_EQ(messages.find("run loop"), std::string::npos) << messages;
    }
}

TEST_F(EditRun, WithNothingToApplyEscapeCancelsAndWritesNothing)
{
    const std::string out = dir / "out.png";
    EXPECT_EQ(1, Run({"edit", "-o", out, "--script", Script("cancel.txt", "window\nwait 0.2\nkey Escape\n")}))
        << messages;
    EXPECT_FALSE(std::ifstream(out).good());
}

// A plane that a camera fits, then the flyout (its button at the bar's left end, its
// menu below it, 18 points an entry after a 4-point border and 8 a separator): Render
// Grids, Return 3D Layer.
const std::string kGridsAnd3DLayer = std::string("window\nwait 0.3\n") + support::kCameraPlaneCorners
    + "click 21 24\nwait 0.3\nclick 90 92\nwait 0.3\n"
      "click 21 24\nwait 0.3\nclick 90 128\nwait 0.3\n"
      "key Return\n";

TEST_F(EditRun, RenderGridsAndReturn3DLayerFromTheFlyoutDrawTheGridOnlyInsideThePlaneAndLeaveTheScene)
{
    const std::string out = dir / "out.png";
    ASSERT_EQ(0, Run({"edit", "-o", out, "--script", Script("grids.txt", kGridsAnd3DLayer)})) << messages;
    const Host::PngImage room = Host::ReadPng(dir / "data/marrowick-host/room.png", Host::PngForm::kColor);
    const Host::PngImage edited = Host::ReadPng(out, Host::PngForm::kColor);
    ASSERT_EQ(room.width, edited.width);
    ASSERT_EQ(room.height, edited.height);
    ASSERT_EQ(room.pixels.size(), edited.pixels.size());
    int inside = 0, outside = 0;
    const std::size_t channels = std::size_t(room.channels);
    for (int y = 0; y < room.height; ++y)
        for (int x = 0; x < room.width; ++x) {
            const std::size_t i = (std::size_t(y) * std::size_t(room.width) + std::size_t(x)) * channels;
            bool same = true;
            for (std::size_t c = 0; c < 3; ++c)
                same = same && room.pixels[i + c] == edited.pixels[i + c];
            if (same)
                continue;
            // The plane's bounds, with a margin for the lines' width.
            if (x >= 295 && x <= 1305 && y >= 695 && y <= 905)
                ++inside;
            else
                ++outside;
        }
    EXPECT_GT(inside, 1000) << "the grid is drawn into the picture";
    EXPECT_EQ(0, outside) << "nothing outside the plane changes";
    const std::string scene = support::ReadText(dir / "temp.3ds");
    ASSERT_GE(scene.size(), 6u) << "the 3D layer's scene lies beside OUT";
    EXPECT_EQ(0x4D, static_cast<unsigned char>(scene[0]));
    EXPECT_EQ(0x4D, static_cast<unsigned char>(scene[1]));
}

// The floor plane, Render Grids and Return 3D Layer from the flyout, then OK: the floor in
// one-point perspective around the room's centre has no camera, so the 3D layer fails.
// After the alert (ALERT: the steps that answer it) the dialog goes on: the plane is
// deleted and OK applies with the grids still on, giving the picture back as it was.
const std::string kFailingOK = kFloorCorners
    + "click 21 24\nwait 0.3\nclick 90 92\nwait 0.3\n"
      "click 21 24\nwait 0.3\nclick 90 128\nwait 0.3\n"
      "key Return\n"
      "ALERT"
      "wait 0.3\n"
      "key BackSpace\nwait 0.3\n"
      "key Return\n";

const char* kLayerError = "Error: Cannot Export a Marrowick 3D Layer Planes could not be exported as 3D geometry. "
                          "Ensure all your planes are 3D-valid (colored blue) before exporting a 3D layer.";

TEST_F(EditRun, AFailedOKShowsTheLayersErrorInPlainWordsAndTheDialogGoesOn)
{
    std::string script = kFailingOK;
    script.replace(script.find("ALERT"), 5, "");
    const std::string out = dir / "out.png";
    ASSERT_EQ(0, Run({"edit", "-o", out, "--script", Script("failing.txt", script)})) << messages;
    EXPECT_NE(messages.find(kLayerError), std::string::npos) << messages;
    EXPECT_EQ(messages.find("$$$/"), std::string::npos) << messages;
    const Host::PngImage room = Host::ReadPng(dir / "data/marrowick-host/room.png", Host::PngForm::kColor);
    const Host::PngImage edited = Host::ReadPng(out, Host::PngForm::kColor);
    EXPECT_TRUE(room.pixels == edited.pixels) << "the dialog went on to the second OK";
}

// The planes the sidecar of OUT holds, in image pixels: each plane's four corners.
std::vector<Tavolin::Box<double>> StoredPlanes(const std::string& out)
{
    support::FakeShellAccess shell(1.0f);
    Tavolin::Document document;
    std::vector<Tavolin::Box<double>> boxes;
    if (support::ReadStoredPlanes(out, document))
        for (Tavolin::Surface* plane : *document.GetDocumentData()->GetSurfacesModeManager())
            boxes.push_back(plane->GetSurfaceBox().GetBox());
    return boxes;
}

struct Spot {
    double x = 0, y = 0;
};

std::string Step(const char* what, Spot p)
{
    std::ostringstream line;
    line.precision(10);
    line << what << " " << p.x << " " << p.y << "\n";
    return line.str();
}

// A drag with Command held from one point of the dialog to another, in small steps.
std::string TearOff(Spot from, Spot to)
{
    std::string steps = "mods command\n" + Step("move", from) + "wait 0.2\n" + Step("down", from);
    for (int k = 1; k <= 10; ++k)
        steps += Step("drag", {from.x + (to.x - from.x) * k / 10, from.y + (to.y - from.y) * k / 10});
    return steps + Step("up", to) + "mods\nwait 0.3\n";
}

// At actual pixels a point of the dialog is a pixel of the image: the floor's corners
// are clicked to within half a pixel. Zoom In from the fitted view gives it, around the
// image's centre.
const char* kActualPixels = "window\nwait 0.3\nmods command\nkey plus\nmods\nwait 0.3\n";

// Where two lines of the picture, each through two points, cross.
Spot Crossing(Spot a, Spot b, Spot c, Spot d)
{
    const double den = (a.x - b.x) * (c.y - d.y) - (a.y - b.y) * (c.x - d.x);
    const double u = ((a.x - c.x) * (c.y - d.y) - (a.y - c.y) * (c.x - d.x)) / den;
    return Spot{a.x + u * (b.x - a.x), a.y + u * (b.y - a.y)};
}

// A floor drawn on the room's tiles, a square standing on a corner whose corners are
// corners of squares of the checker (three squares apart across, on the middle line and
// on the lines three squares to either side), so that its sides run to two vanishing
// points on the horizon and give the camera; then a wall torn off each of its far
// sides. The walls stand as the room's walls do: their sides are upright to within a
// pixel, which they are only when the room is seen with its principal point at the
// centre, where the editor puts the centre of projection.
TEST_F(EditRun, AFloorDrawnOnTheRoomsTilesAndWallsTornOffItFitTheRoomsWalls)
{
    // Where image pixels lie in the dialog: a plane drawn at four points of it whose
    // sides all meet somewhere is stored as drawn, each corner a whole pixel off.
    const Spot drawn[4] = {{400, 300}, {1000, 340}, {1060, 700}, {340, 650}};
    std::string calibrate = kActualPixels;
    for (Spot p : drawn)
        calibrate += Step("click", p);
    const std::string first = dir / "first.png";
    ASSERT_EQ(0, Run({"edit", "-o", first, "--script", Script("calibrate.txt", calibrate + "wait 0.3\nkey Return\n")}))
        << messages;
    const std::vector<Tavolin::Box<double>> calibration = StoredPlanes(first);
    ASSERT_EQ(calibration.size(), 1u);
    // The stored corner with the least x + y is the first drawn point.
    int firstCorner = 0;
    for (int i = 1; i < 4; ++i)
        if (calibration[0][i].x + calibration[0][i].y < calibration[0][firstCorner].x + calibration[0][firstCorner].y)
            firstCorner = i;
    const Spot offset{std::round(calibration[0][firstCorner].x - drawn[0].x),
                      std::round(calibration[0][firstCorner].y - drawn[0].y)};
    for (Spot p : drawn) {
        bool kept = false;
        for (int i = 0; i < 4; ++i)
            kept =
                kept || std::hypot(calibration[0][i].x - p.x - offset.x, calibration[0][i].y - p.y - offset.y) < 1e-3;
        ASSERT_TRUE(kept) << "a point of the dialog is a pixel of the image at " << p.x << ", " << p.y;
    }
    auto window = [&](Spot p) { return Spot{p.x - offset.x, p.y - offset.y}; };

    // The checker's corners as the picture shows them.
    const Host::PngImage room = Host::ReadPng(dir / "data/marrowick-host/room.png", Host::PngForm::kColor);
    const auto lines = support::FloorDepthLines(room);
    ASSERT_TRUE(lines);
    const auto [levelDark, levelLight] = support::CheckerLevels(room);
    // Rows where squares meet, down a column just right of the middle line, whose
    // squares it stays in at every depth.
    const std::vector<double> rows =
        support::CheckerEdgesDown(room, int(std::ceil((*lines)[4].X(room.height))) + 3, levelDark, levelLight);
    // The nearest row in view and the rows three and six squares farther.
    const auto nearest = std::find_if(rows.rbegin(), rows.rend(), [](double y) { return y < 860; });
    ASSERT_TRUE(nearest != rows.rend() && nearest + 6 < rows.rend()) << "rows of squares in view";
    const double nearRow = *nearest, middleRow = *(nearest + 3), farRow = *(nearest + 6);
    const Spot nearCorner{(*lines)[4].X(nearRow), nearRow}, rightCorner{(*lines)[7].X(middleRow), middleRow};
    const Spot farCorner{(*lines)[4].X(farRow), farRow}, leftCorner{(*lines)[1].X(middleRow), middleRow};
    const Spot centre = Crossing(nearCorner, farCorner, leftCorner, rightCorner);
    // A side's handle sits at its middle in depth: on the line from the other sides'
    // vanishing point through the floor's centre.
    auto middle = [&](Spot a, Spot b, Spot c, Spot d) { // side ab; sides ad and bc run the other way
        return Crossing(a, b, Crossing(a, d, b, c), centre);
    };
    const Spot farRight = middle(farCorner, rightCorner, nearCorner, leftCorner);
    const Spot farLeft = middle(farCorner, leftCorner, nearCorner, rightCorner);

    std::string script = kActualPixels;
    for (Spot corner : {farCorner, rightCorner, nearCorner, leftCorner})
        script += Step("move", window(corner)) + Step("click", window(corner));
    script += "wait 0.3\n";
    script += TearOff(window(farRight), window({farRight.x, 400}));
    script += Step("click", window(centre)) + "wait 0.3\n";
    script += TearOff(window(farLeft), window({farLeft.x, 400}));
    script += "key Return\n";
    const std::string out = dir / "out.png";
    ASSERT_EQ(0, Run({"edit", "-o", out, "--script", Script("walls.txt", script)})) << messages;

    const std::vector<Tavolin::Box<double>> planes = StoredPlanes(out);
    ASSERT_EQ(planes.size(), 3u) << "the floor and two walls";
    auto at = [](Tavolin::Point<double> p, Spot s) { return std::hypot(p.x - s.x, p.y - s.y) <= 1.0; };
    int floors = 0, walls = 0;
    for (const Tavolin::Box<double>& box : planes) {
        // Around the quad as 0, 1, 3, 2.
        const int cycle[4] = {0, 1, 3, 2};
        std::vector<int> onFloor;
        for (int i = 0; i < 4; ++i)
            for (Spot corner : {farCorner, rightCorner, nearCorner, leftCorner})
                if (at(box[cycle[i]], corner))
                    onFloor.push_back(i);
        if (onFloor.size() == 4) {
            ++floors;
            continue;
        }
        ASSERT_EQ(onFloor.size(), 2u) << "a wall stands on a side of the floor";
        SCOPED_TRACE(testing::Message() << "wall " << ++walls);
        for (int i : onFloor) {
            // The corner next to i around the quad that is not on the floor is above it.
            const int other = onFloor[0] == i ? onFloor[1] : onFloor[0];
            const int j = (i + 1) % 4 == other ? (i + 3) % 4 : (i + 1) % 4;
            const Tavolin::Point<double> foot = box[cycle[i]], head = box[cycle[j]];
            EXPECT_NEAR(head.x, foot.x, 1.0) << "an upright side at " << foot.x << ", " << foot.y;
            EXPECT_LT(head.y, foot.y - 100) << "standing up from the floor";
        }
    }
    EXPECT_EQ(floors, 1);
    EXPECT_EQ(walls, 2);
}

using support::Differing;

// Under a private X server (scripts/with-xvfb): the same run on the desktop back end.
TEST_F(EditRun, OnTheDesktopTheSameRunShowsTheOptionsBarPaletteAndHelpLineAsHeadless)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        GTEST_SKIP() << "no display";
    std::string headless = kFloorPlane, desktop = kFloorPlane;
    const std::string headlessShot = dir / "headless.png", desktopShot = dir / "desktop.png";
    headless.replace(headless.find("SHOT"), 4, headlessShot);
    desktop.replace(desktop.find("SHOT"), 4, desktopShot);
    ASSERT_EQ(0, Run({"edit", "-o", dir / "headless-out.png", "--script", Script("h.txt", headless)})) << messages;
    ASSERT_EQ(0,
              Run({"edit", "-o", dir / "desktop-out.png", "--script", Script("d.txt", desktop)},
                  {std::string("DISPLAY=") + display, "ORTHELION_DISPLAY=desktop", "GDK_CORE_DEVICE_EVENTS=1",
                   "NO_AT_BRIDGE=1"}))
        << messages;
    const Host::PngImage a = Host::ReadPng(headlessShot, Host::PngForm::kColor);
    const Host::PngImage b = Host::ReadPng(desktopShot, Host::PngForm::kColor);
    ASSERT_GE(std::min(a.width, b.width), 700);
    ASSERT_GE(std::min(a.height, b.height), 500);
    // The display may be narrower than the dialog wants, so the canvas differs; the strip
    // above it, the palette beside it and the help line below it are anchored to corners.
    EXPECT_EQ(0, Differing(a, b, 0, 0, 300, 45, false)) << "options bar";
    EXPECT_EQ(0, Differing(a, b, 0, 45, 45, 300, false)) << "palette";
    EXPECT_EQ(0, Differing(a, b, 240, 20, 700, 48, true)) << "help line";
    const Host::SidecarContents sidecar =
        Host::ParseSidecar(support::ReadText(Host::SidecarPath(dir / "desktop-out.png")));
    EXPECT_EQ(1u, sidecar.resources.count(Tavolin::kPlanesResourceType)) << "the desktop run made its plane too";
}

// The floor plane, the marquee tool's panel (MARQUEE), the brush tool's (BRUSH), the
// hand tool's (HAND), and the flyout menu opened from the hand panel's button (MENU),
// closed again before Return.
const char* kFlyoutAndSwatch = "window\n"
                               "wait 0.3\n"
                               "move 440 716\nclick 440 716\n"
                               "move 589 567\nclick 589 567\n"
                               "move 886 567\nclick 886 567\n"
                               "move 1035 716\nclick 1035 716\n"
                               "wait 0.3\n"
                               "key m\nwait 0.3\nscreenshot MARQUEE\n"
                               "key b\nwait 0.3\nscreenshot BRUSH\n"
                               "key h\nwait 0.3\nscreenshot HAND\n"
                               "click 21 24\nwait 0.5\nscreenshot MENU\n"
                               "key Escape\nwait 0.3\n"
                               "key Return\n";

std::string WithShots(std::string script, const std::string& prefix)
{
    for (const char* mark : {"MARQUEE", "BRUSH", "HAND", "MENU"})
        script.replace(script.find(mark), std::string(mark).size(), prefix + mark + ".png");
    return script;
}

std::uint32_t RGBAt(const Host::PngImage& p, int x, int y)
{
    const std::size_t i = (std::size_t(y) * std::size_t(p.width) + std::size_t(x)) * std::size_t(p.channels);
    return std::uint32_t(p.pixels[i]) << 16 | std::uint32_t(p.pixels[i + 1]) << 8 | p.pixels[i + 2];
}

// The menu's frame below the flyout button: its left and right border columns on a
// row of its top margin, or -1 when no menu shows.
std::pair<int, int> MenuColumns(const Host::PngImage& shot)
{
    const std::uint32_t border = 0x8C8C8C;
    for (int y = 30; y < 60; ++y) {
        int left = -1;
        for (int x = 0; x < 100 && left < 0; ++x)
            if (RGBAt(shot, x, y) == border && RGBAt(shot, x + 1, y + 2) == 0xFFFFFF)
                left = x;
        if (left < 0)
            continue;
        for (int x = left + 1; x < shot.width; ++x)
            if (RGBAt(shot, x, y + 2) == border)
                return {left, x};
    }
    return {-1, -1};
}

// The runs below compare the two back ends on a screen of the headless one's size.
class FlyoutRun : public EditRun {};

// Headless: the flyout menu is as wide as its widest item (the mark's column, the text
// and the right margin), and the colour swatch paints nothing over the flyout button.
TEST_F(FlyoutRun, TheMenuFitsItsWidestItemAndTheSwatchLeavesTheFlyoutButtonAlone)
{
    const std::string prefix = dir / "h-";
    ASSERT_EQ(0, Run({"edit", "-o", dir / "out.png", "--script", Script("s.txt", WithShots(kFlyoutAndSwatch, prefix))}))
        << messages;
    const Host::PngImage brush = Host::ReadPng(prefix + "BRUSH.png", Host::PngForm::kColor);
    const Host::PngImage hand = Host::ReadPng(prefix + "HAND.png", Host::PngForm::kColor);
    const Host::PngImage menu = Host::ReadPng(prefix + "MENU.png", Host::PngForm::kColor);
    EXPECT_EQ(0, Differing(brush, hand, 0, 0, 40, 45, false)) << "the flyout button looks the same in both panels";
    const auto [left, right] = MenuColumns(menu);
    ASSERT_GE(left, 0) << "the menu shows";
    // The flyout's items with their key labels: the mark's column, the text, a gap of
    // 24 before the label, and a margin of 12.
    const struct {
        const char* text;
        const char* key;
    } items[] = {{"Show Edges", "Ctrl+H"},
                 {"Show Measurements", "Shift+Ctrl+H"},
                 {"Render Grids to Marrowick", nullptr},
                 {"Render Measurements to Marrowick", nullptr},
                 {"Return 3D Layer to Marrowick", nullptr},
                 {"Export to DXF...", "Ctrl+E"},
                 {"Export to 3DS...", "Shift+Ctrl+E"},
                 {"Export for Kinemar (.orx)...", nullptr},
                 {"Allow Multi-surface Operations", nullptr},
                 {"Clip Operations to Surface Edges", nullptr}};
    const auto font = Native::Font::MenuFontOfSize(0);
    double widest = 0;
    for (const auto& item : items) {
        double w = 18 + Native::GraphicsContext::TextSize(item.text, *font).width + 12;
        if (item.key)
            w += 24 + Native::GraphicsContext::TextSize(item.key, *font).width;
        widest = std::max(widest, std::ceil(w));
    }
    EXPECT_EQ(right - left + 1, int(widest)) << "as wide as its widest item";
}

// The same run on the desktop back end (under scripts/with-xvfb on a 1440 x 856 screen)
// shows the marquee and brush panels and the open menu as the headless back end draws
// them.
TEST_F(FlyoutRun, OnTheDesktopTheMenuAndTheMarqueeAndBrushPanelsShowAsHeadless)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        GTEST_SKIP() << "no display";
    const std::string h = dir / "h-", d = dir / "d-";
    ASSERT_EQ(0, Run({"edit", "-o", dir / "h.png", "--script", Script("h.txt", WithShots(kFlyoutAndSwatch, h))}))
        << messages;
    ASSERT_EQ(0,
              Run({"edit", "-o", dir / "d.png", "--script", Script("d.txt", WithShots(kFlyoutAndSwatch, d))},
                  {std::string("DISPLAY=") + display, "ORTHELION_DISPLAY=desktop", "GDK_CORE_DEVICE_EVENTS=1",
                   "NO_AT_BRIDGE=1"}))
        << messages;
    const std::string keep = std::string(ORTH_BUILD_DIR) + "/flyout-";
    std::filesystem::copy_file(h + "MENU.png", keep + "headless.png",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(d + "MENU.png", keep + "desktop.png", std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(d + "BRUSH.png", keep + "brush-desktop.png",
                               std::filesystem::copy_options::overwrite_existing);
    const Host::PngImage hb = Host::ReadPng(h + "BRUSH.png", Host::PngForm::kColor);
    const Host::PngImage db = Host::ReadPng(d + "BRUSH.png", Host::PngForm::kColor);
    EXPECT_EQ(0, Differing(hb, db, 0, 0, 700, 45, false)) << "the brush panel";
    const Host::PngImage hq = Host::ReadPng(h + "MARQUEE.png", Host::PngForm::kColor);
    const Host::PngImage dq = Host::ReadPng(d + "MARQUEE.png", Host::PngForm::kColor);
    EXPECT_EQ(0, Differing(hq, dq, 0, 0, 700, 45, false)) << "the marquee panel";
    std::filesystem::copy_file(d + "MARQUEE.png", keep + "marquee-desktop.png",
                               std::filesystem::copy_options::overwrite_existing);
    const Host::PngImage hm = Host::ReadPng(h + "MENU.png", Host::PngForm::kColor);
    const Host::PngImage dm = Host::ReadPng(d + "MENU.png", Host::PngForm::kColor);
    const auto [left, right] = MenuColumns(hm);
    ASSERT_GE(left, 0);
    EXPECT_EQ(MenuColumns(dm), MenuColumns(hm)) << "the menu stands in the same place, as wide";
    EXPECT_EQ(0, Differing(hm, dm, left, 30, right + 1, 280, false)) << "the open menu";
}

// Under the window manager: while the dialog waits, the window manager moves it and
// makes it smaller (as asked by another client, xdotool); the dialog's screenshot, taken
// where the window now is, has the new size with the options bar in its corner and OK
// and Cancel in theirs as headless, and the flyout menu opens under its button without
// a frame of its own.
const char* kMovedAndResized = "window\n"
                               "wait 3\n"
                               "screenshot MOVED\n"
                               "click 21 24\nwait 0.5\nscreenshot MENU\n"
                               "key Escape\nwait 0.3\n"
                               "key Escape\n";

class WindowManagerRun : public EditRun {};

TEST_F(WindowManagerRun, OnTheDesktopTheDialogFollowsTheWindowManagersMoveAndResize)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        GTEST_SKIP() << "no display";
    if (!std::getenv("ORTH_WINDOW_MANAGER") || std::system("command -v xdotool >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no window manager or no xdotool";
    const std::string h = dir / "h-", d = dir / "d-";
    std::string headless = kMovedAndResized, desktop = kMovedAndResized;
    for (const char* mark : {"MOVED", "MENU"}) {
        headless.replace(headless.find(mark), std::string(mark).size(), h + mark + ".png");
        desktop.replace(desktop.find(mark), std::string(mark).size(), d + mark + ".png");
    }
    ASSERT_EQ(1, Run({"edit", "-o", dir / "h.png", "--script", Script("h.txt", headless)})) << messages;
    // The window, found by the title the layout gives it, is moved, then made smaller.
    const std::string geometry = dir / "geometry.txt";
    const std::string drive = "w=$(timeout 20 xdotool search --sync --name '^Orthelion$' | head -n 1) && "
                              "xdotool windowmove \"$w\" 150 90 && sleep 0.5 && "
                              "xdotool windowsize \"$w\" 900 700 && sleep 0.5 && "
                              "xdotool getwindowgeometry --shell \"$w\" > '"
        + geometry + "'";
    int driven = -1;
    std::thread driver([&] { driven = std::system(drive.c_str()); });
    const int status = Run(
        {"edit", "-o", dir / "d.png", "--script", Script("d.txt", desktop)},
        {std::string("DISPLAY=") + display, "ORTHELION_DISPLAY=desktop", "GDK_CORE_DEVICE_EVENTS=1", "NO_AT_BRIDGE=1"});
    driver.join();
    ASSERT_EQ(1, status) << messages;
    ASSERT_EQ(0, driven) << "the window manager moved and resized the dialog";
    const std::string where = support::ReadText(geometry);
    EXPECT_NE(where.find("WIDTH=900"), std::string::npos) << where;
    EXPECT_NE(where.find("HEIGHT=700"), std::string::npos) << where;
    EXPECT_EQ(where.find("X=2\n"), std::string::npos) << "moved: " << where;

    const std::string keep = std::string(ORTH_BUILD_DIR) + "/window-manager-";
    for (const char* shot : {"MOVED", "MENU"})
        std::filesystem::copy_file(d + shot + ".png", keep + shot + ".png",
                                   std::filesystem::copy_options::overwrite_existing);
    const Host::PngImage hm = Host::ReadPng(h + "MOVED.png", Host::PngForm::kColor);
    const Host::PngImage dm = Host::ReadPng(d + "MOVED.png", Host::PngForm::kColor);
    EXPECT_EQ(dm.width, 900) << "the window took the window manager's size";
    EXPECT_EQ(dm.height, 700);
    EXPECT_EQ(0, Differing(hm, dm, 0, 0, 300, 45, false)) << "the options bar, taken where the window now is";
    // The 200 x 34 block at the bottom-right corner.
    EXPECT_EQ(0, Differing(hm, dm, 1, 1, 201, 35, true, true)) << "OK and Cancel in the bottom-right corner";
    const Host::PngImage hmenu = Host::ReadPng(h + "MENU.png", Host::PngForm::kColor);
    const Host::PngImage dmenu = Host::ReadPng(d + "MENU.png", Host::PngForm::kColor);
    const auto [left, right] = MenuColumns(hmenu);
    ASSERT_GE(left, 0);
    EXPECT_EQ(MenuColumns(dmenu), MenuColumns(hmenu)) << "the menu under its button, without a frame";
    // Down to the menu's bottom edge: below it lies the canvas, which the sizes change.
    const std::uint32_t edge = RGBAt(hmenu, left, 45);
    int bottom = 45;
    while (bottom + 1 < hmenu.height && RGBAt(hmenu, left, bottom + 1) == edge)
        ++bottom;
    ASSERT_GT(bottom, 100);
    EXPECT_EQ(0, Differing(hmenu, dmenu, left, 30, right + 1, bottom + 1, false)) << "the open menu";
}

} // namespace

namespace {

// Under a private X server on which the dialog has its headless size: the failed OK's alert stands
// over the dialog with all its text, Return (the pointer over it) answers it, and the
// dialog goes on as headless.
TEST_F(EditRun, AlertOnTheDesktopOfAFailedOKStandsOverTheDialog)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        GTEST_SKIP() << "no display";
    std::string script = kFailingOK;
    const std::string shot = dir / "alert.png";
    script.replace(script.find("ALERT"), 5, "wait 0.5\nscreenshot " + shot + "\nmove 200 60\nkey Return\n");
    const std::string out = dir / "out.png";
    ASSERT_EQ(0,
              Run({"edit", "-o", out, "--script", Script("failing.txt", script)},
                  {std::string("DISPLAY=") + display, "ORTHELION_DISPLAY=desktop", "GDK_CORE_DEVICE_EVENTS=1",
                   "NO_AT_BRIDGE=1"}))
        << messages;
    const Host::PngImage alert = Host::ReadPng(shot, Host::PngForm::kColor);
    EXPECT_EQ(alert.width, 420) << "the alert, not the dialog, was in front";
    EXPECT_GT(alert.height, 130) << "tall enough for the three lines of its description";
    // Its critical look: the red square at the top left.
    const std::size_t at = (std::size_t(40) * std::size_t(alert.width) + 40) * std::size_t(alert.channels);
    ASSERT_LT(at + 2, alert.pixels.size());
    EXPECT_GT(int(alert.pixels[at]), 150);
    EXPECT_LT(int(alert.pixels[at + 1]), 80);
    const Host::PngImage room = Host::ReadPng(dir / "data/marrowick-host/room.png", Host::PngForm::kColor);
    const Host::PngImage edited = Host::ReadPng(out, Host::PngForm::kColor);
    EXPECT_TRUE(room.pixels == edited.pixels) << "the dialog went on to the second OK";
}

} // namespace
