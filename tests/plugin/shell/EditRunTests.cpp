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
#include "core/exchange/Lib3dsReadBack.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/DocumentStream.h"
#include "core/model/Surface.h"
#include "core/tools/SurfacesModeManager.h"
#include "framework/foundation/CContainer.h"
#include "host/HostFiles.h"
#include "host/PngFile.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/GraphicsContext.h"
#include "plugin/shell/PPreferences.h"
#include "support/FakeShellAccess.h"
#include "support/KnownCamera.h"
#include "support/ReaderCamera.h"
#include "support/RoomPicture.h"

namespace {

// The zoom and progress strip's bar, counted from the window's bottom-left corner (the
// strip is bound there): x 122 to 244, 22 to 40 points up. Pixels of it that are not
// what lies behind the bar, the strip's colour just right of it.
int BarPixelsShown(const Host::PngImage& shot)
{
    const std::uint8_t* behind = support::ShotPixel(shot, 250, shot.height - 30);
    int shown = 0;
    for (int y = shot.height - 40; y <= shot.height - 22; ++y)
        for (int x = 122; x <= 244; ++x)
            shown += !std::equal(behind, behind + 3, support::ShotPixel(shot, x, y));
    return shown;
}

class EditRun : public support::HostEditRun {
protected:
    // The dialog reads its image, reporting progress, before its window opens; once open,
    // with nothing running, its bar shows nothing: neither half of it (the read of a
    // 400 x 250 picture, two blocks) nor a twenty-eighth (the room's). Answers the shots.
    std::vector<std::string> OpenIdle(const std::vector<std::string>& display, const std::string& name = "idle")
    {
        const std::string image = dir / "small.png";
        std::ofstream(image, std::ios::binary)
            << Host::EncodePng(support::PlaceImage(400, 250), Host::PngWriteOptions());
        std::vector<std::string> shots;
        for (const std::string& picture : {image, std::string()}) {
            const std::string shot = dir / (name + std::to_string(shots.size()) + ".png");
            std::vector<std::string> args = {
                "edit", "-o", dir / "out.png", "--script",
                Script("idle.txt", "window\nwait 1\nscreenshot " + shot + "\nkey Escape\n")};
            if (!picture.empty())
                args.insert(args.begin() + 1, picture);
            EXPECT_EQ(1, Run(args, display)) << messages;
            const Host::PngImage png = Host::ReadPng(shot, Host::PngForm::kColor);
            EXPECT_GT(png.height, 100) << shot;
            if (png.height > 100) {
                EXPECT_EQ(0, BarPixelsShown(png)) << (picture.empty() ? "the room" : picture);
            }
            shots.push_back(shot);
        }
        return shots;
    }
};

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

TEST_F(EditRun, AnIdleDialogsProgressBarShowsNothingOnceItsImageIsRead)
{
    OpenIdle({});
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
    // The 3D layer lies beside OUT, named after it, and a 3DS reader finds the texture
    // its material names there: the plug-in's texture, copied.
    EXPECT_EQ(support::ExpectThe3DLayerBeside(dir.Path(), "out"), 1) << "one plane, one material";
    EXPECT_NE(messages.find("the 3D layer is " + (dir / "out-3d.3ds")), std::string::npos) << messages;
    const std::string first = support::ReadText(dir / "out-3d-0.png");

    // Another output keeps the first one's files.
    ASSERT_EQ(0, Run({"edit", "-o", dir / "other.png", "--script", Script("grids.txt", kGridsAnd3DLayer)})) << messages;
    EXPECT_EQ(support::ExpectThe3DLayerBeside(dir.Path(), "other"), 1);
    EXPECT_EQ(support::ReadText(dir / "out-3d-0.png"), first);
    EXPECT_NE(Host::ReadPng(dir / "other.png", Host::PngForm::kColor).width, 0);
}

// apply OUT after a run with Return 3D Layer on wrote no 3D layer: a replay makes what
// its run made, the layer beside its own output among it, and so does its replay.
TEST_F(EditRun, ApplyAfterARunThatReturnedA3DLayerReturnsOneToo)
{
    const std::string out = dir / "out.png", again = dir / "again.png";
    const std::string script = std::string("window\nwait 0.3\n") + support::kCameraPlaneCorners
        + "click 21 24\nwait 0.3\nclick 90 128\nwait 0.3\nkey Return\n";
    ASSERT_EQ(0, Run({"edit", "-o", out, "--script", Script("layer.txt", script)})) << messages;
    EXPECT_EQ(support::ExpectThe3DLayerBeside(dir.Path(), "out"), 1);
    ASSERT_EQ(0, Run({"apply", out, "-o", again})) << messages;
    EXPECT_NE(messages.find("the 3D layer is " + (dir / "again-3d.3ds")), std::string::npos) << messages;
    EXPECT_EQ(support::ExpectThe3DLayerBeside(dir.Path(), "again"), 1) << "the replay's own layer";
    ASSERT_EQ(0, Run({"apply", again, "-o", dir / "third.png"})) << messages;
    EXPECT_EQ(support::ExpectThe3DLayerBeside(dir.Path(), "third"), 1);
}

// The floor plane, Render Grids and Return 3D Layer from the flyout, then OK: the floor in
// one-point perspective around the picture's centre has no camera, so the 3D layer fails.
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
    const std::size_t said = messages.find(kLayerError);
    EXPECT_NE(said, std::string::npos) << messages;
    EXPECT_EQ(messages.find(kLayerError, said + 1), std::string::npos) << "said once: OK was pressed once";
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

// Where the image's pixels lie in the dialog at its fitted view: a plane drawn at four
// points of the dialog whose sides all meet somewhere is stored as drawn, so its corners
// give the scale and offset of each axis.
struct DialogToImage {
    double scale = 0, x = 0, y = 0;
    Spot Window(Spot image) const { return {(image.x - x) / scale, (image.y - y) / scale}; }
};

// The create-plane tool's four clicks at points of the image.
std::string FloorClicks(const DialogToImage& to, const support::ImageSpot (&corners)[4])
{
    std::string script = "window\nwait 0.3\nkey c\nwait 0.2\n";
    for (const support::ImageSpot& corner : corners) {
        const Spot at = to.Window({corner.x, corner.y});
        script += Step("move", at) + Step("click", at) + "wait 0.3\n";
    }
    return script;
}

// The 3DS scene exported to SCENE (Command-Shift-E), then the exchange file to EXCHANGE
// (the flyout's last export).
std::string SceneExports(const std::string& scene, const std::string& exchange)
{
    return "mods command shift\nkey e\nmods\nsave-panel save " + scene + "\nwait 0.3\n"
        + "click 21 24\nwait 0.3\nclick 90 200\nwait 1\nsave-panel save " + exchange + "\nwait 0.3\n";
}

// The floor drawn on the room's four corners and a wall torn off each of its far sides,
// up to the wall's top, then the 3DS scene exported (Command-Shift-E), the exchange file
// (the flyout's last export), and the planes applied; SHOT: the dialog with its three
// planes.
std::string RoomFloorAndWalls(const DialogToImage& to, const support::ImageSpot (&corners)[4], const std::string& scene,
                              const std::string& exchange, const std::string& shot)
{
    using support::RoomPoint;
    const double w = Host::kRoomFloorWidth, d = Host::kRoomFloorDepth, top = Host::kRoomWallHeight;
    auto window = [&](support::ImageSpot p) { return to.Window({p.x, p.y}); };
    std::string script = FloorClicks(to, corners);
    // A side's handle sits at its middle in depth, the picture of the side's middle.
    script += TearOff(window(RoomPoint(w, 0, d / 2)), window(RoomPoint(w, top, d / 2)));
    script += Step("click", window(RoomPoint(w / 2, 0, d / 2))) + "wait 0.3\n";
    script += TearOff(window(RoomPoint(w / 2, 0, d)), window(RoomPoint(w / 2, top, d)));
    script += "screenshot " + shot + "\n";
    return script + SceneExports(scene, exchange) + "key Return\n";
}

// The numbers an exchange file's first tag of the name holds, as many as asked, NaN
// without it.
std::vector<double> ExchangeNumbers(const std::string& text, const std::string& tag, int count)
{
    std::vector<double> values(std::size_t(count), std::nan(""));
    const std::size_t at = text.find("<" + tag + ">");
    if (at == std::string::npos)
        return values;
    const char* p = text.c_str() + at + tag.size() + 2;
    for (double& v : values) {
        char* end = nullptr;
        v = std::strtod(p, &end);
        p = *end == ',' ? end + 1 : end;
    }
    return values;
}

double ExchangeNumber(const std::string& text, const std::string& tag)
{
    return ExchangeNumbers(text, tag, 1)[0];
}

// The camera of an exchange file.
support::ReaderCamera ExchangeCamera(const std::string& text)
{
    const std::vector<double> at = ExchangeNumbers(text, "location", 3);
    const std::vector<double> to = ExchangeNumbers(text, "pointOfInterest", 3);
    return {{at[0], at[1], at[2]},
            {to[0], to[1], to[2]},
            ExchangeNumber(text, "roll"),
            ExchangeNumber(text, "angleOfView")};
}

// The room's point (x, y up, z) in a frame of the same hand as a 3-D program's: x along
// the floor's width, y along its depth, z up.
support::Vec3 RightHanded(double x, double y, double z)
{
    return {x, z, y};
}

// How near an exported camera comes to the one that took the photo: within a share of
// the eye's distance and a number of degrees. A floor drawn a pixel or two off its
// corners is seen by a camera a little off the photo's.
struct Slack {
    double share = 0.03;
    double degrees = 1.0;
};

// The camera that took a photo of a floor, in a frame of the same hand as a 3-D
// program's, z up: its eye, how wide it saw, and the floor's corners with where the
// photo shows them.
struct PhotoTruth {
    support::Vec3 eye;
    double widthAngle = 0;
    double width = 0, height = 0;
    support::Vec3 corners[4] = {};
    support::ImageSpot pictured[4] = {};
};

PhotoTruth RoomTruth()
{
    const Host::RoomCamera& room = Host::kRoomCamera;
    PhotoTruth truth{RightHanded(room.eyeX, room.eyeHeight, room.eyeZ), support::RoomAngleOfView(), Host::kRoomWidth,
                     Host::kRoomHeight};
    for (int i = 0; i < 4; ++i) {
        truth.corners[i] =
            RightHanded(i == 1 || i == 2 ? Host::kRoomFloorWidth : 0, 0, i >= 2 ? Host::kRoomFloorDepth : 0);
        truth.pictured[i] = support::FloorCorner(i);
    }
    return truth;
}

// The room's floor drawn on its four corners, as a newcomer draws it first, and a wall
// torn off each of its far sides: the planes stand as the room does, blue, and the
// exported camera is the room's own. The true camera is worked out from the room's
// camera alone (support/RoomPicture.h); the picture is checked to show the floor's
// corners where the clicks go, so the run is on the room the user sees.
class RoomCameraRun : public EditRun {
protected:
    // Where the image lies in the dialog, from a plane drawn at four points of it.
    void Calibrate(const std::vector<std::string>& display, DialogToImage& to)
    {
        const Spot drawn[4] = {{400, 300}, {1000, 340}, {1060, 700}, {340, 650}};
        std::string calibrate = "window\nwait 0.3\nkey c\nwait 0.2\n";
        for (Spot p : drawn)
            calibrate += Step("move", p) + Step("click", p) + "wait 0.3\n";
        const std::string first = dir / "first.png";
        ASSERT_EQ(0,
                  Run({"edit", "-o", first, "--script", Script("calibrate.txt", calibrate + "key Return\n")}, display))
            << messages;
        const std::vector<Tavolin::Box<double>> calibration = StoredPlanes(first);
        ASSERT_EQ(calibration.size(), 1u);
        // Corners and points in the order of their x, and of their y, which the view keeps;
        // the planes keep corners to a hundredth of a pixel.
        auto sorted = [](std::vector<double> v) { return std::sort(v.begin(), v.end()), v; };
        std::vector<double> cx, cy, px, py;
        for (int i = 0; i < 4; ++i) {
            cx.push_back(calibration[0][i].x), cy.push_back(calibration[0][i].y);
            px.push_back(drawn[i].x), py.push_back(drawn[i].y);
        }
        cx = sorted(cx), cy = sorted(cy), px = sorted(px), py = sorted(py);
        to.scale = (cx[3] - cx[0]) / (px[3] - px[0]);
        to.x = cx[0] - to.scale * px[0];
        to.y = cy[0] - to.scale * py[0];
        for (int i = 0; i < 4; ++i) {
            ASSERT_NEAR(cx[i], to.x + to.scale * px[i], 0.02) << "one scale and offset for every point";
            ASSERT_NEAR(cy[i], to.y + to.scale * py[i], 0.02) << "and the same scale down";
        }
    }

    void DrawTheFloorAndItsWalls(const std::vector<std::string>& display)
    {
        DialogToImage to;
        ASSERT_NO_FATAL_FAILURE(Calibrate(display, to));

        // The picture shows the floor's corners where they are clicked: the floor's
        // squares just inside each, none just outside.
        const Host::PngImage room = Host::ReadPng(dir / "data/marrowick-host/room.png", Host::PngForm::kColor);
        ASSERT_EQ(room.width, Host::kRoomWidth);
        const double w = Host::kRoomFloorWidth, d = Host::kRoomFloorDepth;
        for (double x : {0.05, w - 0.05})
            for (double z : {0.05, d - 0.05}) {
                EXPECT_TRUE(support::IsFloorSquare(support::RoomPixel(room, support::RoomPoint(x, 0, z)),
                                                   support::DarkSquareAt(x, z)))
                    << "the floor inside its corner at " << x << ", " << z;
            }
        for (const auto& [x, z] : {std::pair{-0.05, -0.05}, {w + 0.05, -0.05}, {-0.05, d + 0.05}}) {
            const std::uint8_t* beyond = support::RoomPixel(room, support::RoomPoint(x, 0, z));
            EXPECT_FALSE(support::IsFloorSquare(beyond, false) || support::IsFloorSquare(beyond, true))
                << "no floor beyond its corner at " << x << ", " << z;
        }

        const support::ImageSpot corners[4] = {support::FloorCorner(0), support::FloorCorner(1),
                                               support::FloorCorner(2), support::FloorCorner(3)};
        const std::string out = dir / "out.png", scene = dir / "scene.3ds", exchange = dir / "room.orx";
        ASSERT_EQ(0,
                  Run({"edit", "-o", out, "--script",
                       Script("walls.txt", RoomFloorAndWalls(to, corners, scene, exchange, dir / "walls.png"))},
                      display))
            << messages;

        // The exchange file is written only when every plane is blue (the editor's valid
        // projection); its camera's angle of view across the picture is the room's.
        const std::string text = support::ReadText(exchange);
        EXPECT_NEAR(ExchangeNumber(text, "angleOfView"), support::RoomAngleOfView(), 1.0) << text;

        const std::vector<Tavolin::Box<double>> planes = StoredPlanes(out);
        ASSERT_EQ(planes.size(), 3u) << "the floor and two walls";
        auto at = [](Tavolin::Point<double> p, support::ImageSpot s) { return std::hypot(p.x - s.x, p.y - s.y) <= 1; };
        int floors = 0, walls = 0;
        Tavolin::Box<double> floor;
        for (const Tavolin::Box<double>& box : planes) {
            // Around the quad as 0, 1, 3, 2.
            const int cycle[4] = {0, 1, 3, 2};
            std::vector<int> onFloor;
            for (int i = 0; i < 4; ++i)
                for (int k = 0; k < 4; ++k)
                    if (at(box[cycle[i]], support::FloorCorner(k)))
                        onFloor.push_back(i);
            if (onFloor.size() == 4) {
                ++floors;
                floor = box;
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
                EXPECT_LT(head.y, foot.y - 150) << "standing up from the floor";
            }
        }
        EXPECT_EQ(floors, 1);
        EXPECT_EQ(walls, 2);
        const Host::PngImage shot = Host::ReadPng(dir / "walls.png", Host::PngForm::kColor);
        EXPECT_GT(shot.width, 700) << "the dialog with its planes";
        ExpectThePhotosCamera(RoomTruth(), scene, text, planes, floor);
    }

    // The 3DS scene read as a 3-D program reads it: its camera shows the floor where it
    // was drawn and the walls where they stand, stands where the room's eye stands, above
    // the floor and on the walls' side of it, and sees as wide; the exchange file holds
    // the same camera.
    static void ExpectThePhotosCamera(const PhotoTruth& truth, const std::string& scene, const std::string& exchange,
                                      const std::vector<Tavolin::Box<double>>& planes,
                                      const Tavolin::Box<double>& floor, Slack slack = {})
    {
        auto file = lib3dscheck::Load(scene);
        ASSERT_TRUE(file) << scene;
        ASSERT_EQ(lib3dscheck::CountCameras(*file), 1);
        const Lib3dsCamera& c = *file->cameras;
        const support::ReaderCamera camera{
            {c.position[0], c.position[1], c.position[2]}, {c.target[0], c.target[1], c.target[2]}, c.roll, c.fov};
        EXPECT_NEAR(camera.widthAngle, truth.widthAngle, slack.degrees);
        // The floor, the root plane, lies at z = 0 with its corner 0 at the origin.
        std::vector<std::array<support::Vec3, 4>> meshes;
        int floorAt = -1;
        for (Lib3dsMesh* m = file->meshes; m; m = m->next) {
            ASSERT_EQ(m->points, 4u);
            std::array<support::Vec3, 4> corners;
            bool flat = true;
            for (int k = 0; k < 4; ++k) {
                const float* p = m->pointL[k].pos;
                corners[std::size_t(k)] = {p[0], p[1], p[2]};
                flat = flat && std::fabs(p[2]) < 1e-3;
            }
            if (flat)
                floorAt = int(meshes.size());
            meshes.push_back(corners);
        }
        ASSERT_EQ(meshes.size(), planes.size());
        ASSERT_GE(floorAt, 0) << "the floor at z = 0";
        const std::array<support::Vec3, 4>& onFloor = meshes[std::size_t(floorAt)];
        support::Vec3 world[3], exported[3];
        for (int k = 0; k < 4; ++k) {
            const support::PicturePoint seen = camera.Project(onFloor[std::size_t(k)], truth.width, truth.height);
            EXPECT_LT(std::hypot(seen.x - floor[k].x, seen.y - floor[k].y), 2.0)
                << "the floor's corner " << k << " drawn at " << floor[k].x << ", " << floor[k].y;
            if (k == 3)
                continue;
            // The floor's corner nearest the drawn one.
            int nearest = 0;
            auto off = [&](int i) {
                return std::hypot(truth.pictured[i].x - floor[k].x, truth.pictured[i].y - floor[k].y);
            };
            for (int i = 1; i < 4; ++i)
                if (off(i) < off(nearest))
                    nearest = i;
            world[k] = truth.corners[nearest];
            exported[k] = onFloor[std::size_t(k)];
        }
        const support::EyeAgainstPhoto eye(camera.location, truth.eye, world, exported);
        EXPECT_LT(eye.miss, slack.share * eye.reach)
            << "the photo's eye at " << eye.eye[0] << ", " << eye.eye[1] << ", " << eye.eye[2];
        // As far from the root plane as the photo's eye, on the side the photo sees: above
        // the floor, below the ceiling, in front of the wall.
        EXPECT_NEAR(eye.fromPlane, eye.eyeFromPlane, slack.share * std::fabs(eye.eyeFromPlane))
            << "the photo's eye " << eye.eyeFromPlane << " from the root plane";
        for (std::size_t i = 0; i < meshes.size(); ++i)
            for (int k = 0; k < 4 && int(i) != floorAt; ++k) {
                const support::PicturePoint seen = camera.Project(meshes[i][std::size_t(k)], truth.width, truth.height);
                double nearest = INFINITY;
                for (const Tavolin::Box<double>& box : planes)
                    for (int j = 0; j < 4; ++j)
                        nearest = std::min(nearest, std::hypot(seen.x - box[j].x, seen.y - box[j].y));
                EXPECT_LT(nearest, 2.0) << "a wall's corner seen at " << seen.x << ", " << seen.y;
                EXPECT_GE(support::FromPlane(meshes[i][std::size_t(k)], exported) * eye.fromPlane, -1e-3)
                    << "a wall's corner on the camera's side of the floor";
            }

        const support::ReaderCamera written = ExchangeCamera(exchange);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(written.location[std::size_t(k)], camera.location[std::size_t(k)],
                        1e-4 * (1 + std::fabs(camera.location[std::size_t(k)])));
            EXPECT_NEAR(written.target[std::size_t(k)], camera.target[std::size_t(k)],
                        1e-4 * (1 + std::fabs(camera.target[std::size_t(k)])));
        }
        EXPECT_NEAR(written.roll, camera.roll, 1e-3);
        EXPECT_NEAR(written.widthAngle, camera.widthAngle, 1e-3);
    }
};

// The plane whose four corners lie where the corners were clicked, or null.
const Tavolin::Box<double>* ClickedPlane(const std::vector<Tavolin::Box<double>>& planes,
                                         const support::ImageSpot (&corners)[4])
{
    for (const Tavolin::Box<double>& box : planes) {
        int clicked = 0;
        for (int k = 0; k < 4; ++k)
            for (const support::ImageSpot& corner : corners)
                clicked += std::hypot(box[k].x - corner.x, box[k].y - corner.y) < 1.5;
        if (clicked == 4)
            return &box;
    }
    return nullptr;
}

// Whether the picture's centre lies beyond the horizon of the drawn floor, the line
// through the crossings of its opposite sides, away from the floor: where the floor's
// clicks make the level room's camera look a little up.
bool CentreBeyondTheFloorsHorizon(const Tavolin::Box<double>& floor)
{
    auto crossing = [](Tavolin::Point<double> a, Tavolin::Point<double> b, Tavolin::Point<double> c,
                       Tavolin::Point<double> d) {
        const double den = (b.x - a.x) * (d.y - c.y) - (b.y - a.y) * (d.x - c.x);
        const double t = ((c.x - a.x) * (d.y - c.y) - (c.y - a.y) * (d.x - c.x)) / den;
        return Tavolin::Point<double>(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y));
    };
    const Tavolin::Point<double> u = crossing(floor.c0, floor.c1, floor.c2, floor.c3);
    const Tavolin::Point<double> v = crossing(floor.c0, floor.c2, floor.c1, floor.c3);
    auto side = [&](Tavolin::Point<double> p) { return (v.x - u.x) * (p.y - u.y) - (v.y - u.y) * (p.x - u.x); };
    return side({Host::kRoomWidth / 2.0, Host::kRoomHeight / 2.0}) * side(floor.c0) < 0;
}

// The floor clicked on the corners the README lists for it, and with one corner 2 pixels
// off, either way: the clicks put the level camera's horizon a little above or below the
// picture's centre, and the camera exported (3DS and exchange file) stands above the
// floor all the same.
TEST_F(RoomCameraRun, TheREADMEsCornersAndCornersTwoPixelsOffGiveACameraAboveTheFloor)
{
    DialogToImage to;
    ASSERT_NO_FATAL_FAILURE(Calibrate({}, to));
    struct Case {
        const char* what;
        int corner;
        double dy;
    };
    const Case cases[] = {{"as the README lists them", 0, 0},
                          {"the far corner 2 pixels higher", 2, -2},
                          {"the left corner 2 pixels lower", 3, 2}};
    bool beyond[2] = {};
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        support::ImageSpot corners[4] = {{574, 931}, {1206, 767}, {870, 686}, {378, 753}};
        corners[c.corner].y += c.dy;
        // Files of names no earlier run wrote, which no question about replacing holds up.
        const std::string n = std::to_string(++run);
        const std::string out = dir / "out.png", scene = dir / ("scene-" + n + ".3ds"),
                          exchange = dir / ("room-" + n + ".orx");
        ASSERT_EQ(0,
                  Run({"edit", "-o", out, "--script",
                       Script("readme.txt", RoomFloorAndWalls(to, corners, scene, exchange, dir / "walls.png"))}))
            << messages;
        const std::vector<Tavolin::Box<double>> planes = StoredPlanes(out);
        ASSERT_EQ(planes.size(), 3u) << "the floor and two walls";
        const Tavolin::Box<double>* floor = ClickedPlane(planes, corners);
        ASSERT_NE(floor, nullptr) << "the floor on the clicked corners";
        beyond[CentreBeyondTheFloorsHorizon(*floor)] = true;
        ExpectThePhotosCamera(RoomTruth(), scene, support::ReadText(exchange), planes, *floor,
                              c.dy == 0 ? Slack{} : Slack{.share = 0.1, .degrees = 3.0});
    }
    EXPECT_TRUE(beyond[0] && beyond[1]) << "the centre on either side of the floor's horizon";
}

// The photo the known camera takes, written to PATH as the user's file, with the truth
// about the plane whose corners CORNER gives: the camera, the corners and where the photo
// shows them.
PhotoTruth TakePhoto(const support::KnownCamera& shot, support::Vec3 (*corner)(int), const std::string& path)
{
    Host::PngImage photo;
    photo.width = support::KnownCamera::kWidth;
    photo.height = support::KnownCamera::kHeight;
    photo.pixels = shot.Render();
    std::ofstream(path, std::ios::binary) << Host::EncodePng(photo, Host::HostPngOptions());
    PhotoTruth truth{shot.Eye(), shot.WidthAngle(), double(photo.width), double(photo.height)};
    for (int i = 0; i < 4; ++i) {
        truth.corners[i] = corner(i);
        const support::PicturePoint p = shot.Project(truth.corners[i]);
        truth.pictured[i] = {p.x, p.y};
    }
    return truth;
}

// A photo of a known camera (support/KnownCamera.h) looking down, level or up, edited as
// the user's file: its floor clicked where the photo shows its corners and the wall torn
// off its far side, then both exports; the camera exported is the photo's.
TEST_F(RoomCameraRun, APhotoLookingDownLevelOrUpExportsTheCameraThatTookIt)
{
    DialogToImage to;
    ASSERT_NO_FATAL_FAILURE(Calibrate({}, to));
    for (double pitch : {15.0, 0.0, -5.0}) {
        SCOPED_TRACE(testing::Message() << "pitched " << pitch << " degrees down");
        const support::KnownCamera shot{pitch};
        const std::string image = dir / "photo.png";
        const PhotoTruth truth = TakePhoto(shot, support::KnownCamera::FloorCorner, image);
        const support::ImageSpot(&corners)[4] = truth.pictured;
        auto window = [&](support::Vec3 p) {
            const support::PicturePoint q = shot.Project(p);
            return to.Window({q.x, q.y});
        };
        auto middle = [](support::Vec3 a, support::Vec3 b) { return support::Times(support::Plus(a, b), 0.5); };
        const support::Vec3 foot = middle(support::KnownCamera::WallCorner(0), support::KnownCamera::WallCorner(1));
        const support::Vec3 top = middle(support::KnownCamera::WallCorner(2), support::KnownCamera::WallCorner(3));
        const std::string n = std::to_string(int(pitch));
        const std::string out = dir / "out.png", scene = dir / ("scene" + n + ".3ds"),
                          exchange = dir / ("photo" + n + ".orx");
        const std::string script = FloorClicks(to, corners) + TearOff(window(foot), window(top))
            + SceneExports(scene, exchange) + "key Return\n";
        ASSERT_EQ(0, Run({"edit", image, "-o", out, "--script", Script("photo.txt", script)})) << messages;

        const std::vector<Tavolin::Box<double>> planes = StoredPlanes(out);
        ASSERT_EQ(planes.size(), 2u) << "the floor and the wall";
        const Tavolin::Box<double>* floor = ClickedPlane(planes, corners);
        ASSERT_NE(floor, nullptr) << "the floor on the clicked corners";
        // A click lands on the nearest of the dialog's points, some 0.7 image pixels
        // apart, which moves a level camera's horizon the most.
        ExpectThePhotosCamera(truth, scene, support::ReadText(exchange), planes, *floor,
                              {.share = 0.05, .degrees = 1.5});
    }
}

// Photos whose view axis meets the clicked root plane only behind the eye, each edited as
// the user's file with the root plane clicked where the photo shows its corners, then
// both exports: the long wall on the left with the camera turned away from it, through a
// wide lens, looking a little up, or a little down and rolled; the ceiling with the camera
// looking a little down; the floor with the camera looking up and rolled. The camera
// exported is the photo's.
TEST_F(RoomCameraRun, ARootPlaneTheViewTurnsAwayFromExportsTheCameraThatTookIt)
{
    DialogToImage to;
    ASSERT_NO_FATAL_FAILURE(Calibrate({}, to));
    struct Case {
        const char* what;
        support::KnownCamera shot;
        support::Vec3 (*corner)(int);
        Slack slack;
    };
    // Through the wide lens a click's error moves the angle of view the most.
    const Case cases[] = {
        {"the left wall, looking 5 degrees up",
         {.pitchDegrees = -5, .yawDegrees = 10, .focal = 600},
         support::KnownCamera::SideWallCorner,
         {.share = 0.05, .degrees = 3.0}},
        {"the left wall, looking 5 degrees down, rolled 4 degrees",
         {.pitchDegrees = 5, .yawDegrees = 10, .focal = 600, .rollDegrees = 4},
         support::KnownCamera::SideWallCorner,
         {.share = 0.05, .degrees = 3.0}},
        {"the ceiling, looking 3 degrees down",
         {.pitchDegrees = 3},
         support::KnownCamera::CeilingCorner,
         {.share = 0.05, .degrees = 1.5}},
        {"the floor, looking 5 degrees up, rolled -4 degrees",
         {.pitchDegrees = -5, .rollDegrees = -4},
         support::KnownCamera::FloorCorner,
         {.share = 0.05, .degrees = 1.5}},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string n = std::to_string(++run);
        const std::string image = dir / ("photo-" + n + ".png"), out = dir / ("out-" + n + ".png"),
                          scene = dir / ("scene-" + n + ".3ds"), exchange = dir / ("photo-" + n + ".orx");
        const PhotoTruth truth = TakePhoto(c.shot, c.corner, image);
        const std::string script = FloorClicks(to, truth.pictured) + SceneExports(scene, exchange) + "key Return\n";
        ASSERT_EQ(0, Run({"edit", image, "-o", out, "--script", Script("photo.txt", script)})) << messages;

        const std::vector<Tavolin::Box<double>> planes = StoredPlanes(out);
        ASSERT_EQ(planes.size(), 1u) << "the root plane";
        const Tavolin::Box<double>* root = ClickedPlane(planes, truth.pictured);
        ASSERT_NE(root, nullptr) << "the root plane on the clicked corners";
        ExpectThePhotosCamera(truth, scene, support::ReadText(exchange), planes, *root, c.slack);
    }
}

TEST_F(RoomCameraRun, TheRoomsFloorDrawnOnItsCornersAndWallsTornOffItGiveTheRoomsCamera)
{
    DrawTheFloorAndItsWalls({});
}

// Under a private X server, on the desktop back end, whose dialog may be of another size.
TEST_F(RoomCameraRun, OnTheDesktopTheRoomsFloorAndWallsGiveTheRoomsCamera)
{
    if (Desktop().empty())
        GTEST_SKIP() << "no display";
    DrawTheFloorAndItsWalls(Desktop());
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

// Under a private X server: the idle bar shows nothing on the desktop back end either, and
// it looks as it does headless (the zoom beside it may differ: the screen is smaller).
TEST_F(EditRun, OnTheDesktopAnIdleDialogsProgressBarShowsNothingAsHeadless)
{
    if (Desktop().empty())
        GTEST_SKIP() << "no display";
    const std::vector<std::string> headless = OpenIdle({});
    const std::vector<std::string> desktop = OpenIdle(Desktop(), "desktop");
    ASSERT_EQ(headless.size(), desktop.size());
    for (std::size_t k = 0; k < headless.size(); ++k) {
        const Host::PngImage a = Host::ReadPng(headless[k], Host::PngForm::kColor);
        const Host::PngImage b = Host::ReadPng(desktop[k], Host::PngForm::kColor);
        ASSERT_GE(std::min(a.height, b.height), 100);
        EXPECT_EQ(0, Differing(a, b, 120, 20, 250, 45, true)) << "the progress bar, shot " << k;
    }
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
    if (const std::string why = support::WhyNoWindowManager(); !why.empty())
        GTEST_SKIP() << why;
    const char* display = std::getenv("DISPLAY");
    const std::string h = dir / "h-", d = dir / "d-";
    std::string headless = kMovedAndResized, desktop = kMovedAndResized;
    for (const char* mark : {"MOVED", "MENU"}) {
        headless.replace(headless.find(mark), std::string(mark).size(), h + mark + ".png");
        desktop.replace(desktop.find(mark), std::string(mark).size(), d + mark + ".png");
    }
    ASSERT_EQ(1, Run({"edit", "-o", dir / "h.png", "--script", Script("h.txt", headless)})) << messages;
    // The window, found by the title the layout gives it, is moved, then made smaller.
    const std::string geometry = dir / "geometry.txt";
    const std::string drive = support::OnWindowNamed("Orthelion",
                                                     "xdotool windowmove \"$w\" 150 90 && sleep 0.5 && "
                                                     "xdotool windowsize \"$w\" 900 700 && sleep 0.5 && "
                                                     "xdotool getwindowgeometry --shell \"$w\" > '"
                                                         + geometry + "'");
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

// The dialog has no close box: the window manager's close request (its close button,
// or a task bar's Close) changes nothing, and the session goes on to OK.
class WindowFeaturesRun : public EditRun {
protected:
    int CloseThenOK(const std::string& shot, const std::vector<std::string>& display = {})
    {
        const std::string script = kFloorCorners + "close\nwait 0.5\nscreenshot " + shot + "\nkey Return\n";
        return Run({"edit", "-o", dir / "out.png", "--script", Script("close.txt", script)}, display);
    }
};

TEST_F(WindowFeaturesRun, ACloseRequestLeavesTheDialogAndItsPlaneToOK)
{
    const std::string shot = dir / "closed.png";
    ASSERT_EQ(0, CloseThenOK(shot)) << messages;
    EXPECT_TRUE(std::filesystem::exists(shot)) << "the dialog was still there";
    support::FakeShellAccess shell(1.0f);
    Tavolin::Document document;
    ASSERT_TRUE(support::ReadStoredPlanes(dir / "out.png", document)) << "the edit was applied";
    EXPECT_EQ(1u, document.GetDocumentData()->GetSurfacesModeManager()->size());
}

// Under the window manager: the dialog offers it a move and a resize but neither a
// maximize, having no zoom box, nor a close (the Motif hints' functions 4 and 2, not 16
// or 32; no maximize button, 64, among the decorations), is named by its layout, and a
// close request sent as the window manager's close button sends it changes nothing.
TEST_F(WindowFeaturesRun, OnTheDesktopTheWindowManagerOffersNoCloseAndACloseRequestChangesNothing)
{
    if (const std::string why = support::WhyNoWindowManager({"xdotool", "xprop"}); !why.empty())
        GTEST_SKIP() << why;
    const std::string hints = dir / "hints.txt";
    const std::string look =
        support::OnWindowNamed("Orthelion", "xprop -id \"$w\" _MOTIF_WM_HINTS WM_NAME > '" + hints + "'");
    int looked = -1;
    std::thread looker([&] { looked = std::system(look.c_str()); });
    const std::string shot = dir / "closed.png";
    const int status = CloseThenOK(shot, Desktop());
    looker.join();
    ASSERT_EQ(0, status) << messages;
    ASSERT_EQ(0, looked) << "the window manager knows the dialog as Orthelion";
    const std::string said = support::ReadText(hints);
    EXPECT_NE(said.find("_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x3, 0x6, 0x1e,"), std::string::npos) << said;
    EXPECT_NE(said.find("WM_NAME(STRING) = \"Orthelion\""), std::string::npos) << said;
    std::filesystem::copy_file(shot, std::string(ORTH_BUILD_DIR) + "/window-features-closed.png",
                               std::filesystem::copy_options::overwrite_existing);
    support::FakeShellAccess shell(1.0f);
    Tavolin::Document document;
    ASSERT_TRUE(support::ReadStoredPlanes(dir / "out.png", document)) << "the edit was applied";
    EXPECT_EQ(1u, document.GetDocumentData()->GetSurfacesModeManager()->size());
    // The dialog after the request, as the same steps leave it headless.
    const std::string headless = dir / "headless.png";
    ASSERT_EQ(0, CloseThenOK(headless)) << messages;
    const Host::PngImage h = Host::ReadPng(headless, Host::PngForm::kColor);
    const Host::PngImage d = Host::ReadPng(shot, Host::PngForm::kColor);
    ASSERT_EQ(d.width, h.width);
    ASSERT_EQ(d.height, h.height);
    EXPECT_EQ(0, Differing(h, d, 0, 0, h.width, h.height, false));
}

// Where the dialog's placement is kept between runs: the preferences file, which a
// headless run (a script, a test, on screens of its own making) reads and writes for
// its options but whose placement it leaves as the desktop left it.
class PlacementRun : public EditRun {
protected:
    std::string PrefsPath() const { return dir / "config/Velmora Marrowick ZR 2025 Settings/Orthelion Prefs.twp"; }
    Project::PPreferences ReadPrefs() const
    {
        const std::string bytes = support::ReadText(PrefsPath());
        Kalvex::CMemoryContainer file(4096);
        file.PutAt(bytes.data(), bytes.size(), 0);
        file.SetLength(bytes.size());
        Project::PPreferences prefs;
        prefs.Read(file);
        return prefs;
    }
    static const Kalvex::CWindowState& Placement(const Project::PPreferences& prefs) { return prefs; }
    int Cancel(const std::vector<std::string>& display = {}, const std::string& wait = "0.2")
    {
        return Run({"edit", "-o", dir / "out.png", "--script",
                    Script("cancel.txt", "window\nwait " + wait + "\nkey Escape\n")},
                   display);
    }
};

TEST_F(PlacementRun, AHeadlessRunLeavesTheUsersPlacementAndTakesItsOptions)
{
    // The user's desktop left the dialog on a second screen, right of the first.
    Project::PPreferences user;
    user.SetBounds(Kalvex::CRectL(1500, 120, 2400, 820));
    user.settings.cloneWidth = 33;
    {
        Kalvex::CMemoryContainer file(4096);
        user.Write(file);
        std::filesystem::create_directories(std::filesystem::path(PrefsPath()).parent_path());
        std::ofstream(PrefsPath(), std::ios::binary)
            .write(reinterpret_cast<const char*>(file.GetData()), std::streamsize(file.GetLength()));
    }
    ASSERT_EQ(1, Cancel()) << messages;
    const Project::PPreferences after = ReadPrefs();
    EXPECT_TRUE(Placement(after) == Placement(user)) << "the headless screens reshaped the user's window";
    EXPECT_EQ(after.settings.cloneWidth, 33) << "the options were read and kept";
}

// Under the window manager, the user moves and resizes the dialog; a headless run comes
// between; the next desktop run opens the dialog where the user left it.
TEST_F(PlacementRun, OnTheDesktopAHeadlessRunBetweenTwoDesktopRunsLeavesTheDialogWhereTheUserPutIt)
{
    if (const std::string why = support::WhyNoWindowManager(); !why.empty())
        GTEST_SKIP() << why;
    const auto drive = [&](const std::string& moves, const std::string& geometry) {
        return support::OnWindowNamed("Orthelion",
                                      moves
                                          + "sleep 0.5 && xdotool getwindowgeometry --shell \"$w\" | "
                                            "grep -v WINDOW= > '"
                                          + geometry + "'");
    };
    const std::string first = dir / "first.txt", last = dir / "last.txt";
    std::filesystem::create_directories(dir / "config");
    int driven = -1;
    std::thread mover([&] {
        driven = std::system(
            drive("xdotool windowmove \"$w\" 150 90 && sleep 0.5 && xdotool windowsize \"$w\" 900 700 && ", first)
                .c_str());
    });
    const int moved = Cancel(Desktop(), "3");
    mover.join();
    ASSERT_EQ(1, moved) << messages;
    ASSERT_EQ(0, driven);
    const Project::PPreferences left = ReadPrefs();
    EXPECT_FALSE(Placement(left) == Placement(Project::PPreferences())) << "the desktop run kept the user's placement";

    ASSERT_EQ(1, Cancel()) << messages;
    EXPECT_TRUE(Placement(ReadPrefs()) == Placement(left)) << "the headless run changed the placement";

    std::thread looker([&] { driven = std::system(drive("", last).c_str()); });
    const int again = Cancel(Desktop(), "2");
    looker.join();
    ASSERT_EQ(1, again) << messages;
    ASSERT_EQ(0, driven);
    const std::string was = support::ReadText(first), is = support::ReadText(last);
    EXPECT_NE(was.find("WIDTH=900"), std::string::npos) << was;
    EXPECT_EQ(is, was) << "the dialog opened where the user left it";
}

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
