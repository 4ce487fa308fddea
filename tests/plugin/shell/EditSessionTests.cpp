// Two runs of marrowick-host edit on the room, headless, driven by event scripts: the
// first makes the floor plane from four corners and tears the back wall off its far
// edge with Command held, and OK stores both planes in image pixels with the picture
// unchanged; the second run shows both planes again and its Cancel writes nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "HostChild.h"
#include "ScratchFolder.h"
#include "core/exchange/HostPixels.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/DocumentStream.h"
#include "core/model/Surface.h"
#include "core/tools/SurfacesModeManager.h"
#include "host/HostFiles.h"
#include "host/PngFile.h"
#include "support/FakeShellAccess.h"

namespace {

class EditSession : public ::testing::Test {
protected:
    int Run(const std::vector<std::string>& args, const std::vector<std::string>& extra = {})
    {
        std::vector<std::string> env = {"XDG_STATE_HOME=" + (dir / "state"),
                                        "XDG_DATA_HOME=" + (dir / "data"),
                                        "XDG_CONFIG_HOME=" + (dir / "config"),
                                        "HOME=" + dir.Path(),
                                        "TMPDIR=" + dir.Path(),
                                        support::HostLeakOptions()};
        env.insert(env.end(), extra.begin(), extra.end());
        std::vector<std::string> argv = {ORTH_HOST_PROGRAM};
        argv.insert(argv.end(), args.begin(), args.end());
        argv.insert(argv.end(), {"--plugin", ORTH_ORTHELION_BUNDLE, "--headless"});
        return support::RunChild(argv, env, dir / "host.log", &messages);
    }
    std::string Script(const std::string& name, const std::string& text)
    {
        const std::string path = dir / name;
        std::ofstream(path) << text;
        return path;
    }
    // Pixels of the plane outline's blue in a band of the screenshot.
    static int OutlinePixels(const Host::PngImage& shot, int x0, int x1, int y0, int y1)
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const std::size_t i = (std::size_t(y) * std::size_t(shot.width) + std::size_t(x)) * shot.channels;
                const int r = shot.pixels[i], g = shot.pixels[i + 1], b = shot.pixels[i + 2];
                n += std::abs(r - 28) < 30 && std::abs(g - 75) < 30 && std::abs(b - 204) < 30;
            }
        return n;
    }

    // The sidecar holds two planes: the floor at its clicked corners and the wall standing
    // on the floor's far edge, all in the image's pixels.
    void ExpectFloorAndWallInImagePixels(const std::string& out)
    {
        const Host::SidecarContents sidecar = Host::ParseSidecar(support::ReadText(Host::SidecarPath(out)));
        ASSERT_EQ(1u, sidecar.resources.count(Tavolin::kPlanesResourceType));
        support::FakeShellAccess shell(1.0f);
        Tavolin::Document document;
        std::istringstream planes(sidecar.resources.at(Tavolin::kPlanesResourceType).front());
        EXPECT_EQ(Tavolin::kDocumentStreamRead, Tavolin::DocumentFromStream(document, planes));
        Tavolin::SurfacesModeManager& stored = *document.GetDocumentData()->GetSurfacesModeManager();
        ASSERT_EQ(2u, stored.size());
        // Every corner of both planes in image pixels: the floor's within a click's
        // rounding of its clicked corners, the wall's standing on the floor's far edge.
        int floorCorners = 0, wallOnEdge = 0;
        const double floor[4][2] = {{550, 620}, {1050, 620}, {1475, 960}, {125, 960}};
        for (Tavolin::Surface* plane : stored)
            for (int k = 0; k < 4; ++k) {
                const Tavolin::Point<double> p = plane->GetSurfaceBox().GetCornerCache()[k];
                EXPECT_GE(p.x, 0);
                EXPECT_LE(p.x, 1600);
                EXPECT_GE(p.y, 0);
                EXPECT_LE(p.y, 1000);
                for (const auto& f : floor)
                    floorCorners += std::abs(p.x - f[0]) < 3 && std::abs(p.y - f[1]) < 3;
                wallOnEdge += std::abs(p.y - 620) < 3 && p.x > 500 && p.x < 1100;
            }
        EXPECT_EQ(floorCorners, 4 + 2) << "the floor's four, and the wall's two on the shared edge";
        EXPECT_EQ(wallOnEdge, 2 + 2);
    }

    ScratchFolder dir;
    std::string messages;
};

// The room (1600 x 1000) fills the dialog at 74.3 %, its top-left corner at (144, 48) of
// the window. The floor's true corners (550, 620), (1050, 620), (1475, 960), (125, 960)
// of the image; the far edge's middle (800, 620) dragged up to the back wall's top (245).
const char* kTwoPlanes = "window\n"
                         "wait 0.3\n"
                         "key c\n"
                         "click 553 509\nwait 0.6\n"
                         "click 924 509\nwait 0.6\n"
                         "click 1240 761\nwait 0.6\n"
                         "click 237 761\nwait 0.6\n"
                         "screenshot FLOOR\n"
                         "mods command\n"
                         "down 738 509\n"
                         "drag 738 480\ndrag 738 420\ndrag 738 320\ndrag 738 230\n"
                         "up 738 230\n"
                         "mods\n"
                         "wait 0.3\n"
                         "key Return\n";

// Twice the pixels per point: the image is 800 x 500 points, which fits the canvas, so it
// shows at 100 %, centred with its top-left corner at (338, 169.5) of the window.
const char* kTwoPlanesDense = "window\n"
                              "wait 0.3\n"
                              "key c\n"
                              "click 613 480\nwait 0.6\n"
                              "click 863 480\nwait 0.6\n"
                              "click 1076 650\nwait 0.6\n"
                              "click 400 650\nwait 0.6\n"
                              "mods command\n"
                              "down 738 480\n"
                              "drag 738 450\ndrag 738 400\ndrag 738 340\ndrag 738 292\n"
                              "up 738 292\n"
                              "mods\n"
                              "wait 0.3\n"
                              "key Return\n";

std::string With(std::string text, const std::string& mark, const std::string& value)
{
    text.replace(text.find(mark), mark.size(), value);
    return text;
}

TEST_F(EditSession, FloorAndTornOffWallAreStoredInImagePixelsAndShownByTheNextRun)
{
    const std::string out = dir / "out.png", floorShot = dir / "floor.png";
    ASSERT_EQ(0, Run({"edit", "-o", out, "--script", Script("planes.txt", With(kTwoPlanes, "FLOOR", floorShot))}))
        << messages;

    const Host::PngImage room = Host::ReadPng(dir / "data/marrowick-host/room.png", Host::PngForm::kColor);
    const Host::PngImage edited = Host::ReadPng(out, Host::PngForm::kColor);
    EXPECT_TRUE(room.pixels == edited.pixels) << "planes alone change no pixel";

    ExpectFloorAndWallInImagePixels(out);

    // The next run shows both planes: the wall's top edge is drawn near the back wall's top.
    const std::string again = dir / "again.png", shot = dir / "shown.png";
    EXPECT_EQ(1,
              Run({"edit", out, "-o", again, "--script",
                   Script("show.txt", "window\nwait 0.3\nscreenshot " + shot + "\nkey Escape\n")}))
        << messages;
    EXPECT_FALSE(std::ifstream(again).good()) << "Cancel writes nothing";
    const Host::PngImage shown = Host::ReadPng(shot, Host::PngForm::kColor);
    const Host::PngImage before = Host::ReadPng(floorShot, Host::PngForm::kColor);
    ASSERT_EQ(shown.width, before.width);
    EXPECT_GT(OutlinePixels(shown, 600, 850, 224, 236), 150);
    EXPECT_LT(OutlinePixels(before, 600, 850, 224, 236), 10);
}

TEST_F(EditSession, OnADenseScreenThePlanesAreStoredInImagePixelsToo)
{
    const std::string out = dir / "out.png";
    ASSERT_EQ(
        0, Run({"edit", "-o", out, "--script", Script("planes.txt", kTwoPlanesDense)}, {"ORTHELION_BACKING_SCALE=2"}))
        << messages;
    ExpectFloorAndWallInImagePixels(out);
}

} // namespace
