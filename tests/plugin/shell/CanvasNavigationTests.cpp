// Navigating the canvas of marrowick-host edit as a user does, through event scripts on
// both back ends: zoom-tool clicks into the lower right, a hand drag, the wheel up and
// left, a Space-drag, a dragged zoom rectangle, then Command-0. After each step the
// canvas must show the part of the image that the step brings into view: every
// sampled pixel of the canvas is the image's pixel at the place an independent model
// of the view (zoom ladder, centring, pinning to the image) puts there. The View menu's
// key commands, each on its own, show the zoom their items give. The desktop's canvas is
// also the headless one, pixel for pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "HostEditRun.h"
#include "host/PngFile.h"

namespace {

// 1600 x 1000 pixels, every one a colour of its own (support::PlaceImage): a pixel shown
// names its place.
constexpr int kWidth = 1600, kHeight = 1000;

// The canvas in the 1436 x 852 dialog: right of the palette (margin 10, 32 wide,
// spacing 8), under the options bar (margin 10, 28 high, spacing 8), down to the row of
// the zoom strip and the buttons.
constexpr int kCanvasLeft = 50, kCanvasTop = 46, kCanvasWidth = 1376, kCanvasHeight = 747;

double RoundHalfAway(double v)
{
    return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
}

// What the canvas shows: the zoom, the translation of a centred image and the scroll
// position, each axis held as the view port's rules say.
struct View {
    double zoom = 0;
    double tx = 0, ty = 0; // local offset of the data origin while the image is smaller
    double sx = 0, sy = 0; // scroll position, local units

    double Translation(double viewSize, double dataSize) const
    {
        const double s = viewSize / zoom;
        return s > dataSize ? RoundHalfAway((s - dataSize) / 2 * zoom) : 0;
    }
    // The scroll position stays within the zoomed image (or 0 when the view holds it).
    static double Pin(double v, double zoomed, double viewSize)
    {
        return std::clamp(v, 0.0, std::max(0.0, zoomed - viewSize));
    }
    // Zooms so that data point (cx, cy) comes to the middle of the view port.
    void ZoomAbout(double z, double cx, double cy)
    {
        zoom = std::clamp(z, 1.0 / 16, 16.0);
        tx = Translation(kCanvasWidth, kWidth);
        ty = Translation(kCanvasHeight, kHeight);
        const double zw = RoundHalfAway(kWidth * zoom), zh = RoundHalfAway(kHeight * zoom);
        sx = Pin(RoundHalfAway((cx - kCanvasWidth / zoom / 2) * zoom + tx), zw, kCanvasWidth);
        sy = Pin(RoundHalfAway((cy - kCanvasHeight / zoom / 2) * zoom + ty), zh, kCanvasHeight);
    }
    void Fit()
    {
        const double z = std::min((kCanvasWidth - 4.0) / kWidth, (kCanvasHeight - 4.0) / kHeight);
        ZoomAbout(z, kWidth / 2, kHeight / 2);
    }
    void ScrollBy(double dx, double dy)
    {
        sx = Pin(sx + dx, RoundHalfAway(kWidth * zoom), kCanvasWidth);
        sy = Pin(sy + dy, RoundHalfAway(kHeight * zoom), kCanvasHeight);
    }
    // The data point under a window point.
    double DataX(double wx) const { return (wx - kCanvasLeft + sx - tx) / zoom; }
    double DataY(double wy) const { return (wy - kCanvasTop + sy - ty) / zoom; }
    // The next step of the zoom ladder above the zoom.
    double StepIn() const
    {
        const double steps[] = {1.0 / 16, 1.0 / 8, 1.0 / 4, 1.0 / 3, 1.0 / 2, 2.0 / 3, 1, 2, 3, 4, 6, 8, 10, 12};
        for (double s : steps)
            if (s > zoom)
                return s;
        return 16;
    }
};

// The canvas's pixels of a screenshot, row by row.
std::vector<std::uint8_t> CanvasPixels(const Host::PngImage& shot)
{
    std::vector<std::uint8_t> out;
    for (int y = kCanvasTop; y < kCanvasTop + kCanvasHeight; ++y)
        out.insert(out.end(), support::ShotPixel(shot, kCanvasLeft, y),
                   support::ShotPixel(shot, kCanvasLeft + kCanvasWidth, y));
    return out;
}

// Canvas pixels, sampled every few points, that do not show the image pixel under
// their centre (a centre on the edge between two pixels shows the right or lower one);
// and how many samples fell on the image.
struct Mismatch {
    int wrong = 0, samples = 0;
    std::string first;
};

// The image pixel under a point's centre; within a hair of an edge counts as on it.
int PixelUnder(double centre)
{
    return int(std::floor(centre + 1e-9));
}

Mismatch Compare(const Host::PngImage& shot, const View& view)
{
    Mismatch m;
    for (int wy = kCanvasTop; wy < kCanvasTop + kCanvasHeight; wy += 11)
        for (int wx = kCanvasLeft; wx < kCanvasLeft + kCanvasWidth; wx += 13) {
            const int x = PixelUnder(view.DataX(wx + 0.5)), y = PixelUnder(view.DataY(wy + 0.5));
            if (x < 0 || y < 0 || x >= kWidth || y >= kHeight)
                continue;
            ++m.samples;
            const std::uint8_t* p = support::ShotPixel(shot, wx, wy);
            const bool found = p[0] == support::PlaceSample(x, y, 0) && p[1] == support::PlaceSample(x, y, 1)
                && p[2] == support::PlaceSample(x, y, 2);
            if (!found && m.wrong++ == 0) {
                std::ostringstream s;
                s << "window (" << wx << ", " << wy << ") shows image (" << (p[2] / 16) * 256 + p[0] << ", "
                  << (p[2] % 16) * 256 + p[1] << "), the view puts (" << x << ", " << y << ") there";
                m.first = s.str();
            }
        }
    return m;
}

// The user's steps, each followed by a screenshot SHOT<n>; the views the model expects
// after each, in order.
struct Session {
    std::string script;
    std::vector<View> views;
};

Session Navigate(const std::string& name)
{
    Session s;
    std::ostringstream out;
    int shot = 0;
    View v;
    v.Fit();
    auto screenshot = [&] {
        out << "wait 0.3\nscreenshot DIR/" << name << "-shot" << shot++ << ".png\n";
        s.views.push_back(v);
    };
    out << "window\nwait 0.3\n";
    screenshot();

    // The zoom tool clicked twice near the lower-right corner: 100 %, then 200 %, each
    // about the clicked point and pinned to the image's corner.
    out << "key z\nwait 0.2\n";
    for (int k = 0; k < 2; ++k) {
        out << "click 1300 740\n";
        v.ZoomAbout(v.StepIn(), v.DataX(1300), v.DataY(740));
        screenshot();
    }
    // The hand tool dragged 100 points right and down in steps of 50: the view moves
    // back by as much.
    out << "key h\nwait 0.2\ndown 700 400\ndrag 750 450\ndrag 800 500\nup 800 500\n";
    v.ScrollBy(-100, -100);
    screenshot();
    // One notch up and one left: a line of 16 points, ten times.
    out << "move 700 400\nwheel up\nwheel left\n";
    v.ScrollBy(-160, -160);
    screenshot();
    // Space held turns the zoom tool into the hand for a drag up and left.
    out << "key z\nwait 0.2\nkeydown space\ndown 700 400\ndrag 650 350\ndrag 600 300\nup 600 300\nkeyup space\n";
    v.ScrollBy(100, 100);
    screenshot();
    // A rectangle dragged with the zoom tool fills the view port with it.
    {
        const double x0 = v.DataX(300), y0 = v.DataY(200), x1 = v.DataX(500), y1 = v.DataY(350);
        out << "down 300 200\ndrag 400 300\ndrag 500 350\nup 500 350\n";
        const double z = std::min(kCanvasWidth / (x1 - x0), kCanvasHeight / (y1 - y0));
        v.ZoomAbout(z, (x0 + x1) / 2, (y0 + y1) / 2);
        screenshot();
    }
    // Command-0 fits the image again.
    out << "mods command\nkey 0\nmods\n";
    v.Fit();
    screenshot();
    out << "key Escape\n";
    s.script = out.str();
    return s;
}

class CanvasNavigation : public support::HostEditRun {
protected:
    // Runs the session and checks every screenshot against its view; the shots' paths.
    std::vector<std::string> NavigateAndCheck(const std::string& name, const std::vector<std::string>& display)
    {
        const Session session = Navigate(name);
        const std::string image = dir / "places.png";
        std::ofstream(image, std::ios::binary)
            << Host::EncodePng(support::PlaceImage(kWidth, kHeight), Host::PngWriteOptions());
        // Escape cancels the dialog: 1.
        EXPECT_EQ(
            1, Run({"edit", image, "-o", dir / "out.png", "--script", Script(name + ".txt", session.script)}, display))
            << messages;
        std::vector<std::string> shots;
        for (std::size_t k = 0; k < session.views.size(); ++k) {
            SCOPED_TRACE("screenshot " + std::to_string(k));
            shots.push_back(dir / (name + "-shot" + std::to_string(k) + ".png"));
            // For a look: ORTH_NAVIGATION_SHOTS names a folder to copy the shots into.
            if (const char* keep = std::getenv("ORTH_NAVIGATION_SHOTS"))
                std::ofstream(std::string(keep) + "/" + name + "-shot" + std::to_string(k) + ".png", std::ios::binary)
                    << support::ReadText(shots.back());
            const Host::PngImage shot = Host::ReadPng(shots.back(), Host::PngForm::kColor);
            EXPECT_GE(shot.width, kCanvasLeft + kCanvasWidth);
            EXPECT_GE(shot.height, kCanvasTop + kCanvasHeight);
            if (shot.width < kCanvasLeft + kCanvasWidth || shot.height < kCanvasTop + kCanvasHeight)
                continue;
            const Mismatch m = Compare(shot, session.views[k]);
            EXPECT_GT(m.samples, 1000) << "the image fills most of the canvas";
            EXPECT_EQ(0, m.wrong) << m.first;
        }
        return shots;
    }
};

TEST_F(CanvasNavigation, ZoomedIntoTheLowerRightTheHandTheWheelSpaceAndTheZoomToolShowWhatTheyBringIntoView)
{
    const std::vector<std::string> shots = NavigateAndCheck("headless", {});
    ASSERT_EQ(shots.size(), 8u);
    // Zoomed in, the view is at the image's lower-right corner, not its top-left.
    const Host::PngImage zoomed = Host::ReadPng(shots[2], Host::PngForm::kColor);
    const std::uint8_t* corner =
        support::ShotPixel(zoomed, kCanvasLeft + kCanvasWidth - 1, kCanvasTop + kCanvasHeight - 1);
    EXPECT_EQ(corner[0], support::PlaceSample(kWidth - 1, kHeight - 1, 0));
    EXPECT_EQ(corner[1], support::PlaceSample(kWidth - 1, kHeight - 1, 1));
    EXPECT_EQ(corner[2], support::PlaceSample(kWidth - 1, kHeight - 1, 2));
    // Fitted again, the canvas is as it was at the start.
    EXPECT_TRUE(CanvasPixels(Host::ReadPng(shots[0], Host::PngForm::kColor))
                == CanvasPixels(Host::ReadPng(shots[7], Host::PngForm::kColor)));
}

TEST_F(CanvasNavigation, OnTheDesktopTheSameSessionShowsTheSameParts)
{
    const std::vector<std::string> desktop = Desktop();
    if (desktop.empty())
        GTEST_SKIP() << "no display";
    const std::vector<std::string> shots = NavigateAndCheck("desktop", desktop);
    const std::vector<std::string> headless = NavigateAndCheck("headless", {});
    ASSERT_EQ(shots.size(), headless.size());
    for (std::size_t k = 0; k < shots.size(); ++k)
        EXPECT_TRUE(CanvasPixels(Host::ReadPng(shots[k], Host::PngForm::kColor))
                    == CanvasPixels(Host::ReadPng(headless[k], Host::PngForm::kColor)))
            << "the canvas as the headless back end draws it, screenshot " << k;
}

// The View menu's key commands, each typed on its own, on the room-sized place image and
// on a small one: Command-1 shows actual pixels, Command-minus and Command-plus step the
// zoom ladder once (the canvas takes them; the menu must not act again), Command-Shift-0
// fits in the view (a small image at 100 %) and Command-0 fits on the screen, enlarging a
// small image. The zooms are the view's own: fit = min((1376 - 4) / w, (747 - 4) / h).
struct ZoomStep {
    const char* keys; // the script's lines; none for the opened dialog
    double zoom;
};

struct ZoomSession {
    const char* name;
    int width, height;
    std::vector<ZoomStep> steps;
};

double FitZoom(int width, int height)
{
    return std::min((kCanvasWidth - 4.0) / width, (kCanvasHeight - 4.0) / height);
}

std::vector<ZoomSession> ZoomSessions()
{
    const char* const actual = "mods command\nkey 1\nmods\n";
    const char* const onScreen = "mods command\nkey 0\nmods\n";
    const char* const inView = "mods command shift\nkey 0\nmods\n";
    const double room = FitZoom(kWidth, kHeight), small = FitZoom(400, 250);
    return {{"room",
             kWidth,
             kHeight,
             {{nullptr, room},
              {actual, 1},
              {"mods command\nkey minus\nmods\n", 2.0 / 3},
              {"mods command\nkey plus\nmods\n", 1},
              {inView, room},
              {actual, 1},
              {onScreen, room}}},
            {"small", 400, 250, {{nullptr, 1}, {onScreen, small}, {inView, 1}, {onScreen, small}, {actual, 1}}}};
}

// The image x under a window point of a place image's screenshot; -1 off the image.
int ImageXAt(const Host::PngImage& shot, int x, int y, int width, int height)
{
    const std::uint8_t* p = support::ShotPixel(shot, x, y);
    const int ix = (p[2] / 16) * 256 + p[0], iy = (p[2] % 16) * 256 + p[1];
    return ix < width && iy < height ? ix : -1;
}

class CanvasZoomKeys : public support::HostEditRun {
protected:
    // Runs the session with a screenshot after each step and checks the zoom each shows:
    // the image points between two canvas points 300 apart on the middle row are 300 /
    // zoom (to a pixel and a half). The shots' paths.
    std::vector<std::string> ZoomAndCheck(const ZoomSession& session, const std::string& backEnd,
                                          const std::vector<std::string>& display)
    {
        const std::string name = std::string(session.name) + "-" + backEnd;
        const std::string image = dir / (std::string(session.name) + ".png");
        std::ofstream(image, std::ios::binary)
            << Host::EncodePng(support::PlaceImage(session.width, session.height), Host::PngWriteOptions());
        std::string script = "window\nwait 0.3\n";
        std::vector<std::string> shots;
        for (const ZoomStep& step : session.steps) {
            shots.push_back(dir / (name + "-" + std::to_string(shots.size()) + ".png"));
            script += std::string(step.keys ? step.keys : "") + "wait 0.3\nscreenshot " + shots.back() + "\n";
        }
        EXPECT_EQ(
            1,
            Run({"edit", image, "-o", dir / "out.png", "--script", Script(name + ".txt", script + "key Escape\n")},
                display))
            << messages;
        const int y = kCanvasTop + kCanvasHeight / 2, x0 = kCanvasLeft + kCanvasWidth / 2 - 150, x1 = x0 + 300;
        for (std::size_t k = 0; k < shots.size(); ++k) {
            SCOPED_TRACE(name + " step " + std::to_string(k));
            const Host::PngImage shot = Host::ReadPng(shots[k], Host::PngForm::kColor);
            if (shot.width < kCanvasLeft + kCanvasWidth || shot.height < kCanvasTop + kCanvasHeight) {
                ADD_FAILURE() << "no screenshot of the dialog";
                continue;
            }
            const int a = ImageXAt(shot, x0, y, session.width, session.height),
                      b = ImageXAt(shot, x1, y, session.width, session.height);
            if (a < 0 || b < 0) {
                ADD_FAILURE() << "the image does not lie under the canvas's middle";
                continue;
            }
            EXPECT_NEAR(b - a, 300 / session.steps[k].zoom, 1.5) << "zoom " << session.steps[k].zoom;
        }
        return shots;
    }
};

TEST_F(CanvasZoomKeys, EachViewKeyCommandSetsTheZoomTheMenuItemGivesOnce)
{
    for (const ZoomSession& session : ZoomSessions())
        ZoomAndCheck(session, "headless", {});
}

TEST_F(CanvasZoomKeys, OnTheDesktopTheKeyCommandsShowTheSameCanvas)
{
    const std::vector<std::string> desktop = Desktop();
    if (desktop.empty())
        GTEST_SKIP() << "no display";
    for (const ZoomSession& session : ZoomSessions()) {
        const std::vector<std::string> shown = ZoomAndCheck(session, "desktop", desktop);
        const std::vector<std::string> headless = ZoomAndCheck(session, "headless", {});
        ASSERT_EQ(shown.size(), headless.size());
        for (std::size_t k = 0; k < shown.size(); ++k)
            EXPECT_TRUE(CanvasPixels(Host::ReadPng(shown[k], Host::PngForm::kColor))
                        == CanvasPixels(Host::ReadPng(headless[k], Host::PngForm::kColor)))
                << session.name << ": the canvas as the headless back end draws it, step " << k;
    }
}

} // namespace
