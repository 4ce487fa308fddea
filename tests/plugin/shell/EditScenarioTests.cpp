// A whole editing session of marrowick-host edit on the room, headless, driven by event
// scripts: the floor, the back wall torn off its far edge, a clone stroke across the
// fold, a marquee copy pasted and moved onto the wall, a measurement, Render Grids and
// OK. OUT changes only inside the planes, most where the edits are; the planes and the
// private clipboard are kept, and the next two runs paste that clipboard again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <list>
#include <sstream>
#include <string>
#include <vector>

#include "HostEditRun.h"
#include "core/exchange/HostPixels.h"
#include "core/images/SourceImage.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/DocumentStream.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceBox.h"
#include "core/model/SurfaceProjectionData.h"
#include "core/tools/Measurement.h"
#include "core/tools/MeasurementLength.h"
#include "core/tools/MeasurementManager.h"
#include "core/tools/SurfacesModeManager.h"
#include "host/HostFiles.h"
#include "host/PngFile.h"
#include "support/FakeShellAccess.h"

namespace {

std::string With(std::string text, const std::string& mark, const std::string& value)
{
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
        text.replace(at, mark.size(), value);
    return text;
}

// An axis-aligned rectangle of image pixels, ends excluded.
struct Area {
    int x0, y0, x1, y1;
    bool Holds(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

// A plane's four corners in image pixels, as the sidecar keeps them.
using Quad = std::vector<std::pair<double, double>>;

// Inside the quad or within `margin` of its edges (the quad may wind either way).
bool NearQuad(const Quad& q, double x, double y, double margin)
{
    bool inside = true, outside = true;
    for (std::size_t k = 0; k < q.size(); ++k) {
        const auto [ax, ay] = q[k];
        const auto [bx, by] = q[(k + 1) % q.size()];
        const double len = std::hypot(bx - ax, by - ay);
        const double side = ((bx - ax) * (y - ay) - (by - ay) * (x - ax)) / (len > 0 ? len : 1);
        inside = inside && side >= -margin;
        outside = outside && side <= margin;
    }
    return inside || outside;
}

class PixelDiff {
public:
    PixelDiff(const Host::PngImage& a, const Host::PngImage& b) : a_(a), b_(b) {}
    bool Differs(int x, int y) const
    {
        const std::size_t ia = (std::size_t(y) * std::size_t(a_.width) + std::size_t(x)) * std::size_t(a_.channels);
        const std::size_t ib = (std::size_t(y) * std::size_t(b_.width) + std::size_t(x)) * std::size_t(b_.channels);
        for (std::size_t c = 0; c < 3; ++c)
            if (a_.pixels[ia + c] != b_.pixels[ib + c])
                return true;
        return false;
    }
    int Count(const Area& r) const
    {
        int n = 0;
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x)
                n += Differs(x, y);
        return n;
    }
    double Fraction(const Area& r) const { return double(Count(r)) / double((r.x1 - r.x0) * (r.y1 - r.y0)); }
    // Changed pixels that no quad holds.
    int OutsideAll(const std::vector<Quad>& quads) const
    {
        int n = 0;
        for (int y = 0; y < a_.height; ++y)
            for (int x = 0; x < a_.width; ++x)
                if (Differs(x, y) && std::none_of(quads.begin(), quads.end(), [&](const Quad& q) {
                        return NearQuad(q, x + 0.5, y + 0.5, 3);
                    }))
                    ++n;
        return n;
    }

private:
    const Host::PngImage& a_;
    const Host::PngImage& b_;
};

class EditScenario : public support::HostEditRun {
protected:
    Host::PngImage Room() { return Host::ReadPng(dir / "data/marrowick-host/room.png", Host::PngForm::kColor); }
    // The planes the sidecar beside `out` keeps, as image-pixel quads.
    std::vector<Quad> StoredPlanes(const std::string& out)
    {
        std::vector<Quad> quads;
        support::FakeShellAccess shell(1.0f);
        Tavolin::Document document;
        if (!support::ReadStoredPlanes(out, document))
            return quads;
        for (Tavolin::Surface* plane : *document.GetDocumentData()->GetSurfacesModeManager()) {
            Quad q;
            for (int k = 0; k < 4; ++k) {
                const Tavolin::Point<double> p = plane->GetSurfaceBox().GetCornerCache()[k];
                q.emplace_back(p.x, p.y);
            }
            // The box keeps its corners in rows, not around: order them by angle.
            double cx = 0, cy = 0;
            for (const auto& [x, y] : q)
                cx += x / 4, cy += y / 4;
            std::sort(q.begin(), q.end(), [&](const auto& a, const auto& b) {
                return std::atan2(a.second - cy, a.first - cx) < std::atan2(b.second - cy, b.first - cx);
            });
            quads.push_back(q);
        }
        return quads;
    }
};

// Window point (x, y) is image pixel ((x - 143) / 0.743, (y - 47) / 0.743). The floor's
// far edge leans a little, so that it has two vanishing points and a camera fits; its
// middle is dragged with Command held up to the back wall's top (246).
const std::string kPlanes = support::kFloorAndWall;

// The clone source Option-clicked on the floor at (800, 812); the stroke at x 750 from
// the floor at y 717 up the wall to y 529, the fold at about 630.
const char* kCloneAcrossTheFold = "key s\nwait 0.2\n"
                                  "mods option\nclick 737 650\nmods\nwait 0.2\n"
                                  "down 700 580\n"
                                  "drag 700 560\ndrag 700 540\ndrag 700 520\ndrag 700 500\n"
                                  "drag 700 480\ndrag 700 460\ndrag 700 440\n"
                                  "up 700 440\nwait 0.3\n";

// A marquee on the floor from (911, 744) to (1019, 825), copied with Command-C.
const char* kMarqueeCopy = "key m\nwait 0.2\n"
                           "down 820 600\ndrag 840 620\ndrag 880 650\ndrag 900 660\nup 900 660\nwait 0.2\n"
                           "mods command\nkey c\nmods\nwait 0.2\n";

// Command-V pastes over the copied area; its middle dragged onto the wall to TO (860 400
// puts it at (962, 470) of the image, 650 330 at (682, 381)).
const char* kPasteAndMove = "mods command\nkey v\nmods\nwait 0.2\n"
                            "down 860 630\ndrag 860 600\ndrag 860 540\ndrag 860 480\ndrag TO\nup TO\nwait 0.3\n";

// A measurement on the floor along y 879 from x 346 to x 1153.
const char* kMeasure = "key r\nwait 0.2\n"
                       "down 400 700\ndrag 450 700\ndrag 700 700\ndrag 1000 700\nup 1000 700\nwait 0.3\n";

// The length field of the measure tool's options (its number at the bar's left) takes
// 250, typed over its whole text, and Return gives it back to the dialog.
const char* kTypeLength = "click 113 23\nwait 0.2\nmods command\nkey a\nmods\n"
                          "key 2\nkey 5\nkey 0\nkey Return\nwait 0.3\n";

// The flyout's button at the bar's left end, its menu below it: 18 points an entry after
// a 4-point border and 8 a separator.
const char* kRenderGrids = "click 21 24\nwait 0.3\nclick 90 92\nwait 0.3\n";
const char* kRenderMeasurements = "click 21 24\nwait 0.3\nclick 90 110\nwait 0.3\n";
const char* kReturn3DLayer = "click 21 24\nwait 0.3\nclick 90 128\nwait 0.3\n";

// Where the edits land in the image: the clone stroke on each side of the fold, and
// the pasted copy on the wall; and a piece of the floor no edit reaches.
const Area kCloneOnFloor{720, 650, 780, 720};
const Area kCloneOnWall{730, 515, 770, 600};
const Area kPasteOnWall{945, 445, 980, 495};
const Area kUntouchedFloor{250, 860, 600, 950};

TEST_F(EditScenario, EditsAcrossBothPlanesChangeOutOnlyInsideThemAndKeepPlanesAndClipboard)
{
    const std::string out = dir / "out.png";
    const std::string script = std::string(kPlanes) + kCloneAcrossTheFold + kMarqueeCopy
        + With(kPasteAndMove, "TO", "860 400") + kMeasure + kTypeLength + kRenderGrids + "key Return\n";
    ASSERT_EQ(0, Run({"edit", "-o", out, "--script", Script("edit.txt", script)})) << messages;

    const std::vector<Quad> planes = StoredPlanes(out);
    ASSERT_EQ(2u, planes.size()) << "the floor and the wall are in the sidecar";
    const Host::PngImage room = Room();
    const Host::PngImage edited = Host::ReadPng(out, Host::PngForm::kColor);
    ASSERT_EQ(room.width, edited.width);
    ASSERT_EQ(room.height, edited.height);
    const PixelDiff diff(room, edited);
    EXPECT_EQ(0, diff.OutsideAll(planes)) << "nothing changes outside the planes";

    // The grid's lines are thin: off the edits only a few pixels of a plane change.
    EXPECT_GT(diff.Fraction(kUntouchedFloor), 0.005) << "the grid is rendered";
    EXPECT_LT(diff.Fraction(kUntouchedFloor), 0.2);
    EXPECT_GT(diff.Fraction(kCloneOnFloor), 0.4) << "the stroke on the floor";
    EXPECT_GT(diff.Fraction(kCloneOnWall), 0.4) << "the stroke carried onto the wall";
    EXPECT_GT(diff.Fraction(kPasteOnWall), 0.4) << "the copy moved onto the wall";

    // The measurement reads what was typed: its planes' scale was calibrated by it.
    support::FakeShellAccess shell(1.0f);
    Tavolin::Document document;
    ASSERT_TRUE(support::ReadStoredPlanes(out, document));
    const std::list<Tavolin::Measurement*> measurements = support::Measurements(document);
    ASSERT_EQ(1u, measurements.size());
    const std::optional<double> length = support::LengthOf(*measurements.front());
    ASSERT_TRUE(length.has_value());
    EXPECT_NEAR(250, *length, 0.01);

    // The private clipboard goes with the state for the next run: far more than its
    // stamp and flag.
    EXPECT_GT(support::ReadText(dir / "state/marrowick-host/state").size(), 10000u);
}

// The copied clip comes back in the next two runs, each pasting it without a copy of
// its own: with no host clipboard, and with one that stays the same across the runs
// (each OK writes back the host clipboard's stamp the clip was stored with, so that the
// third run still finds it current).
TEST_F(EditScenario, ThePrivateClipboardPastesInTheNextTwoRuns)
{
    Host::PngImage magenta;
    magenta.width = 40;
    magenta.height = 30;
    magenta.pixels.assign(std::size_t(40 * 30 * 3), 0);
    for (std::size_t i = 0; i < magenta.pixels.size(); i += 3)
        magenta.pixels[i] = magenta.pixels[i + 2] = 255;
    const std::string clip = dir / "clip.png";
    std::ofstream(clip, std::ios::binary) << Host::EncodePng(magenta, Host::HostPngOptions());

    for (const bool hostClipboard : {false, true}) {
        SCOPED_TRACE(hostClipboard ? "with an unchanged host clipboard" : "without a host clipboard");
        std::filesystem::remove_all(dir / "state");
        const std::vector<std::string> given =
            hostClipboard ? std::vector<std::string>{"--clipboard", clip} : std::vector<std::string>{};
        const auto args = [&](std::vector<std::string> a) {
            a.insert(a.end(), given.begin(), given.end());
            return a;
        };
        const std::string out1 = dir / "out1.png", out2 = dir / "out2.png", out3 = dir / "out3.png";
        ASSERT_EQ(0,
                  Run(args({"edit", "-o", out1, "--script",
                            Script("copy.txt", std::string(kPlanes) + kMarqueeCopy + "key Return\n")})))
            << messages;
        ASSERT_EQ(0,
                  Run(args({"edit", out1, "-o", out2, "--script",
                            Script("paste1.txt",
                                   "window\nwait 0.3\n" + With(kPasteAndMove, "TO", "860 400") + "key Return\n")})))
            << messages;
        ASSERT_EQ(0,
                  Run(args({"edit", out2, "-o", out3, "--script",
                            Script("paste2.txt",
                                   "window\nwait 0.3\n" + With(kPasteAndMove, "TO", "650 330") + "key Return\n")})))
            << messages;

        const Host::PngImage first = Host::ReadPng(out1, Host::PngForm::kColor);
        const Host::PngImage second = Host::ReadPng(out2, Host::PngForm::kColor);
        const Host::PngImage third = Host::ReadPng(out3, Host::PngForm::kColor);
        EXPECT_TRUE(Room().pixels == first.pixels) << "a copy alone changes no pixel";
        const Area secondPaste = kPasteOnWall, thirdPaste{670, 365, 695, 400};
        EXPECT_GT(PixelDiff(first, second).Fraction(secondPaste), 0.8) << "the second run pastes the clip";
        EXPECT_EQ(0, PixelDiff(first, second).Count(thirdPaste));
        EXPECT_GT(PixelDiff(second, third).Fraction(thirdPaste), 0.8) << "so does the third";
        EXPECT_EQ(0, PixelDiff(second, third).Count(secondPaste));
        int magentaPixels = 0;
        for (std::size_t i = 0; i < third.pixels.size(); i += 3)
            magentaPixels += third.pixels[i] > 200 && third.pixels[i + 1] < 60 && third.pixels[i + 2] > 200;
        EXPECT_EQ(0, magentaPixels) << "the host's clipboard, unchanged, is not what is pasted";
    }
}

// Render Measurements and Return 3D Layer: the measurement's marks are drawn into OUT
// along its line and nowhere else, and the scene's 3DS file lies beside OUT with the
// textures its materials name.
TEST_F(EditScenario, RenderMeasurementsAndReturn3DLayerLeaveTheMarksAndTheScene)
{
    const std::string out = dir / "out.png";
    const std::string script = std::string(kPlanes) + kMeasure + kRenderMeasurements + kReturn3DLayer + "key Return\n";
    ASSERT_EQ(0, Run({"edit", "-o", out, "--script", Script("measure.txt", script)})) << messages;
    const Host::PngImage room = Room();
    const Host::PngImage edited = Host::ReadPng(out, Host::PngForm::kColor);
    ASSERT_EQ(room.pixels.size(), edited.pixels.size());
    const PixelDiff diff(room, edited);
    const Area band{330, 830, 1170, 930};
    EXPECT_GT(diff.Count(band), 500) << "the marks along the measurement";
    EXPECT_EQ(diff.Count({0, 0, room.width, room.height}), diff.Count(band)) << "and nothing else";
    EXPECT_EQ(support::ExpectThe3DLayerBeside(dir.Path(), "out"), 2) << "the floor and the wall";
}

// On a screen of backing scale 2 the room fits at 100 %, 800 x 500 points with its
// top-left corner at (338, 170): the floor's corners (550, 620), (1050, 620),
// (1475, 960), (125, 960) of the image and its far edge's middle dragged up to the back
// wall's top (245). The stored planes are in image pixels, not the screen's.
TEST_F(EditScenario, AtBackingScaleTwoTheStoredPlanesAreInImagePixels)
{
    const char* script = "window\nwait 0.3\nkey c\n"
                         "click 613 480\nwait 0.6\nclick 863 480\nwait 0.6\n"
                         "click 1075 650\nwait 0.6\nclick 400 650\nwait 0.6\n"
                         "mods command\ndown 738 480\n"
                         "drag 738 460\ndrag 738 420\ndrag 738 360\ndrag 738 292\nup 738 292\nmods\n"
                         "wait 0.3\nkey Return\n";
    const std::string out = dir / "out.png";
    ASSERT_EQ(0, Run({"edit", "-o", out, "--script", Script("scale2.txt", script)}, {"ORTHELION_BACKING_SCALE=2"}))
        << messages;
    EXPECT_TRUE(Room().pixels == Host::ReadPng(out, Host::PngForm::kColor).pixels) << "planes alone change no pixel";
    const std::vector<Quad> planes = StoredPlanes(out);
    ASSERT_EQ(2u, planes.size());
    // A click lands on a whole point, two image pixels here.
    const double floor[4][2] = {{550, 620}, {1050, 620}, {1475, 960}, {125, 960}};
    int floorCorners = 0, wallTop = 0;
    for (const Quad& q : planes)
        for (const auto& [x, y] : q) {
            for (const auto& f : floor)
                floorCorners += std::abs(x - f[0]) < 3 && std::abs(y - f[1]) < 3;
            wallTop += std::abs(y - 245) < 6;
        }
    EXPECT_EQ(4 + 2, floorCorners) << "the floor's four, and the wall's two on the shared edge";
    EXPECT_EQ(2, wallTop) << "the wall's top";
}

// At backing scale 2 a floor whose far edge leans, (550, 600) to (1050, 640) of the
// image, has two vanishing points and a projection as it has at scale 1: its grid renders.
TEST_F(EditScenario, AtBackingScaleTwoAFloorWithALeaningFarEdgeRendersItsGrid)
{
    const std::string script = std::string("window\nwait 0.3\nkey c\n"
                                           "click 613 470\nwait 0.6\nclick 863 490\nwait 0.6\n"
                                           "click 1075 650\nwait 0.6\nclick 400 650\nwait 0.6\n")
        + kRenderGrids + "key Return\n";
    const std::string out = dir / "out.png";
    ASSERT_EQ(0, Run({"edit", "-o", out, "--script", Script("lean2.txt", script)}, {"ORTHELION_BACKING_SCALE=2"}))
        << messages;
    const Host::PngImage room = Room();
    const Host::PngImage edited = Host::ReadPng(out, Host::PngForm::kColor);
    ASSERT_EQ(room.pixels.size(), edited.pixels.size());
    const PixelDiff diff(room, edited);
    EXPECT_GT(diff.Fraction(kUntouchedFloor), 0.005) << "the grid is rendered";
    EXPECT_LT(diff.Fraction(kUntouchedFloor), 0.2);
}

// The session's edits at backing scale 2, where window point (x, y) is image pixel
// (2 (x - 338), 2 (y - 170)): the floor and the wall torn off its far edge, the clone
// stroke across the fold, and the marquee copy pasted and moved onto the wall, each at
// the image pixels of the scale-1 session; Command-Z takes the last edit back.
const char* kPlanesAtTwo = "window\nwait 0.3\nkey c\n"
                           "click 613 480\nwait 0.6\nclick 863 480\nwait 0.6\n"
                           "click 1075 650\nwait 0.6\nclick 400 650\nwait 0.6\n"
                           "mods command\ndown 738 480\n"
                           "drag 738 460\ndrag 738 420\ndrag 738 360\ndrag 738 293\nup 738 293\nmods\n"
                           "wait 0.3\n";
const char* kCloneAtTwo = "key s\nwait 0.2\n"
                          "mods option\nclick 738 576\nmods\nwait 0.2\n"
                          "down 713 529\n"
                          "drag 713 516\ndrag 713 503\ndrag 713 489\ndrag 713 476\n"
                          "drag 713 462\ndrag 713 449\ndrag 713 435\n"
                          "up 713 435\nwait 0.3\n";
const char* kCopyAtTwo = "key m\nwait 0.2\n"
                         "down 794 542\ndrag 804 552\ndrag 824 567\ndrag 848 583\nup 848 583\n"
                         "wait 0.2\nmods command\nkey c\nmods\nwait 0.2\n";
const char* kPasteAndMoveAtTwo = "mods command\nkey v\nmods\nwait 0.2\n"
                                 "down 821 563\ndrag 821 542\ndrag 821 502\ndrag 821 461\ndrag 821 408\n"
                                 "up 821 408\nwait 0.3\n";
const char* kUndo = "mods command\nkey z\nmods\nwait 0.3\n";

// At backing scale 2 the pasted copy lands on the wall where it does at scale 1; two
// undos take back its move and its paste and nothing else, four also the marquee and
// the clone stroke, and OUT is the room again.
TEST_F(EditScenario, AtBackingScaleTwoAPastedCopyLandsInPlaceAndUndoTakesBackJustItsPixels)
{
    const std::string edits = std::string(kPlanesAtTwo) + kCloneAtTwo + kCopyAtTwo + kPasteAndMoveAtTwo;
    const std::string undos[] = {"", std::string(kUndo) + kUndo, std::string(kUndo) + kUndo + kUndo + kUndo};
    std::vector<Host::PngImage> outs;
    for (const std::string& undo : undos) {
        const std::string out = dir / ("out" + std::to_string(outs.size()) + ".png");
        std::filesystem::remove_all(dir / "state");
        std::filesystem::remove_all(dir / "config");
        ASSERT_EQ(0,
                  Run({"edit", "-o", out, "--script", Script("undo2.txt", edits + undo + "key Return\n")},
                      {"ORTHELION_BACKING_SCALE=2"}))
            << messages;
        outs.push_back(Host::ReadPng(out, Host::PngForm::kColor));
    }
    const Host::PngImage room = Room();
    for (const Host::PngImage& out : outs)
        ASSERT_EQ(room.pixels.size(), out.pixels.size());
    const PixelDiff edited(room, outs[0]), twoBack(room, outs[1]);
    EXPECT_GT(edited.Fraction(kPasteOnWall), 0.8) << "the copy moved onto the wall";
    EXPECT_GT(edited.Fraction(kCloneOnFloor), 0.4) << "the stroke on the floor";
    EXPECT_GT(edited.Fraction(kCloneOnWall), 0.4) << "the stroke carried onto the wall";
    EXPECT_EQ(0, twoBack.Count(kPasteOnWall)) << "the paste is taken back";
    EXPECT_EQ(edited.Count(kCloneOnFloor), twoBack.Count(kCloneOnFloor)) << "the stroke is not";
    EXPECT_EQ(edited.Count(kCloneOnWall), twoBack.Count(kCloneOnWall));
    const PixelDiff undone(outs[0], outs[1]);
    const Area around{935, 425, 995, 515};
    EXPECT_EQ(undone.Count({0, 0, room.width, room.height}), undone.Count(around)) << "only about the paste";
    EXPECT_TRUE(room.pixels == outs[2].pixels) << "every pixel edit taken back";
}

// The private clipboard copied at one backing scale and pasted at the other: moved onto
// the wall by the same image pixels, the copy lands where it does when copied and pasted
// at scale 1, whichever way the scale changes between the runs.
TEST_F(EditScenario, ACopyPastedAtAnotherBackingScaleLandsWhereItWasMoved)
{
    const std::vector<std::string> two = {"ORTHELION_BACKING_SCALE=2"};
    const std::string planes = dir / "planes.png";
    ASSERT_EQ(0,
              Run({"edit", "-o", planes, "--script",
                   Script("copy2.txt", std::string(kPlanesAtTwo) + kCopyAtTwo + "key Return\n")},
                  two))
        << messages;
    const std::string atOne = dir / "one.png";
    ASSERT_EQ(0,
              Run({"edit", planes, "-o", atOne, "--script",
                   Script("paste1.txt", "window\nwait 0.3\n" + With(kPasteAndMove, "TO", "860 400") + "key Return\n")}))
        << messages;

    std::filesystem::remove_all(dir / "state");
    const std::string copied = dir / "copied.png";
    ASSERT_EQ(0,
              Run({"edit", planes, "-o", copied, "--script",
                   Script("copy1.txt", std::string("window\nwait 0.3\n") + kMarqueeCopy + "key Return\n")}))
        << messages;
    const std::string atTwo = dir / "two.png";
    ASSERT_EQ(0,
              Run({"edit", copied, "-o", atTwo, "--script",
                   Script("paste2.txt", std::string("window\nwait 0.3\n") + kPasteAndMoveAtTwo + "key Return\n")},
                  two))
        << messages;

    const Host::PngImage before = Host::ReadPng(planes, Host::PngForm::kColor);
    EXPECT_TRUE(Room().pixels == before.pixels) << "planes and a copy change no pixel";
    const Host::PngImage one = Host::ReadPng(atOne, Host::PngForm::kColor);
    const Host::PngImage second = Host::ReadPng(atTwo, Host::PngForm::kColor);
    ASSERT_EQ(before.pixels.size(), one.pixels.size());
    ASSERT_EQ(before.pixels.size(), second.pixels.size());
    const Area around{935, 425, 995, 515};
    for (const Host::PngImage* pasted : {&one, &second}) {
        SCOPED_TRACE(pasted == &one ? "copied at 2, pasted at 1" : "copied at 1, pasted at 2");
        const PixelDiff diff(before, *pasted);
        EXPECT_GT(diff.Fraction(kPasteOnWall), 0.8);
        EXPECT_EQ(diff.Count({0, 0, before.width, before.height}), diff.Count(around)) << "and nowhere else";
    }
}

// At backing scale 2 the measurement of the scale-1 session, along y 879 of the image
// from x 346 to x 1153, is drawn at (511, 610) to (915, 610): Render Measurements puts
// its marks where it lies in the image, as at scale 1, and the sidecar keeps its ends
// in image pixels.
TEST_F(EditScenario, AtBackingScaleTwoRenderedMeasurementsLieWhereTheMeasurementDoes)
{
    const std::string script = std::string("window\nwait 0.3\nkey c\n"
                                           "click 613 480\nwait 0.6\nclick 863 480\nwait 0.6\n"
                                           "click 1075 650\nwait 0.6\nclick 400 650\nwait 0.6\n"
                                           "key r\nwait 0.2\n"
                                           "down 511 610\ndrag 560 610\ndrag 700 610\ndrag 915 610\nup 915 610\n"
                                           "wait 0.3\n")
        + kRenderMeasurements + "key Return\n";
    const std::string out = dir / "out.png";
    ASSERT_EQ(0, Run({"edit", "-o", out, "--script", Script("measure2.txt", script)}, {"ORTHELION_BACKING_SCALE=2"}))
        << messages;
    const Host::PngImage room = Room();
    const Host::PngImage edited = Host::ReadPng(out, Host::PngForm::kColor);
    ASSERT_EQ(room.pixels.size(), edited.pixels.size());
    const PixelDiff diff(room, edited);
    const Area band{320, 830, 1180, 930};
    EXPECT_GT(diff.Count(band), 500) << "the marks along the measurement";
    EXPECT_EQ(diff.Count({0, 0, room.width, room.height}), diff.Count(band)) << "and nothing else";

    support::FakeShellAccess shell(1.0f);
    Tavolin::Document document;
    ASSERT_TRUE(support::ReadStoredPlanes(out, document));
    const std::list<Tavolin::Measurement*> measurements = support::Measurements(document);
    ASSERT_EQ(1u, measurements.size());
    Tavolin::Point<double> start, end;
    measurements.front()->GetLocation(start, end);
    // A point of the dialog is two image pixels.
    EXPECT_NEAR(start.x, 346, 2);
    EXPECT_NEAR(start.y, 880, 2);
    EXPECT_NEAR(end.x, 1154, 2);
    EXPECT_NEAR(end.y, 880, 2);
}

// At backing scale 2 the measurement of the scale-1 session calibrated to 250 in the
// options bar's length field: the sidecar keeps it so that it reads 250 at scale 1.
TEST_F(EditScenario, AtBackingScaleTwoACalibratedLengthIsStoredSoThatItReadsTheSameAtScaleOne)
{
    const std::string script = std::string("window\nwait 0.3\nkey c\n"
                                           "click 613 480\nwait 0.6\nclick 863 480\nwait 0.6\n"
                                           "click 1075 650\nwait 0.6\nclick 400 650\nwait 0.6\n"
                                           "key r\nwait 0.2\n"
                                           "down 511 610\ndrag 560 610\ndrag 700 610\ndrag 915 610\nup 915 610\n"
                                           "wait 0.3\n")
        + kTypeLength + "key Return\n";
    const std::string out = dir / "out.png";
    ASSERT_EQ(0, Run({"edit", "-o", out, "--script", Script("calibrate2.txt", script)}, {"ORTHELION_BACKING_SCALE=2"}))
        << messages;
    support::FakeShellAccess shell(1.0f);
    Tavolin::Document document;
    // The room's size gives the centre of projection a session at scale 1 has.
    document.GetDocumentData()->InstallSourceImage(std::make_unique<Tavolin::SourceImage>(
        std::make_unique<Tavolin::ImageReference<Tavolin::TiledImage>>(
            std::make_unique<Tavolin::TiledImage<Tavolin::ImagePixel>>(Tavolin::Point<int>(1600, 1000), true), nullptr),
        L"room"));
    ASSERT_TRUE(support::ReadStoredPlanes(out, document));
    const std::list<Tavolin::Measurement*> measurements = support::Measurements(document);
    ASSERT_EQ(1u, measurements.size());
    const std::optional<double> length = support::LengthOf(*measurements.front());
    ASSERT_TRUE(length.has_value());
    EXPECT_NEAR(250, *length, 0.01);
}

// Under a private X server on which the dialog has its headless size (scripts/with-xvfb): the same
// session on the desktop back end shows the dialog as the headless back end draws it,
// up to text antialiasing, and writes the same picture and planes.
TEST_F(EditScenario, OnTheDesktopTheSameSessionShowsAndWritesWhatTheHeadlessOneDoes)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        GTEST_SKIP() << "no display";
    const std::string session = std::string(kPlanes) + kCloneAcrossTheFold + kMarqueeCopy
        + With(kPasteAndMove, "TO", "860 400") + kMeasure + kTypeLength + kRenderGrids
        + "screenshot SHOT\nkey Return\n";
    const std::string headlessOut = dir / "headless.png", desktopOut = dir / "desktop.png";
    ASSERT_EQ(
        0,
        Run({"edit", "-o", headlessOut, "--script", Script("h.txt", With(session, "SHOT", dir / "headless-shot.png"))}))
        << messages;
    ASSERT_EQ(
        0,
        Run({"edit", "-o", desktopOut, "--script", Script("d.txt", With(session, "SHOT", dir / "desktop-shot.png"))},
            {std::string("DISPLAY=") + display, "ORTHELION_DISPLAY=desktop", "GDK_CORE_DEVICE_EVENTS=1",
             "NO_AT_BRIDGE=1"}))
        << messages;

    const Host::PngImage a = Host::ReadPng(dir / "headless-shot.png", Host::PngForm::kColor);
    const Host::PngImage b = Host::ReadPng(dir / "desktop-shot.png", Host::PngForm::kColor);
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    // Antialiased text may differ by a little in colour, nothing more. The help line is
    // left out: it names what lies under the pointer, and the display's pointer rests
    // where the last click left it, while the headless one stays where the canvas saw it.
    const Area helpLine{240, a.height - 48, 1100, a.height};
    int differing = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            if (helpLine.Holds(x, y))
                continue;
            const std::size_t i = (std::size_t(y) * std::size_t(a.width) + std::size_t(x)) * 3;
            for (std::size_t c = 0; c < 3; ++c)
                if (std::abs(int(a.pixels[i + c]) - int(b.pixels[i + c])) > 48) {
                    ++differing;
                    break;
                }
        }
    EXPECT_EQ(differing, 0) << "the screenshots match";

    EXPECT_EQ(2u, StoredPlanes(desktopOut).size());
    const Host::PngImage h = Host::ReadPng(headlessOut, Host::PngForm::kColor);
    const Host::PngImage d = Host::ReadPng(desktopOut, Host::PngForm::kColor);
    ASSERT_EQ(h.pixels.size(), d.pixels.size());
    // Every motion reaches the canvas one by one on both back ends, at the same points:
    // the same strokes land, pixel for pixel.
    EXPECT_EQ(PixelDiff(h, d).Count({0, 0, h.width, h.height}), 0) << "the same edits land in OUT";
}

} // namespace
