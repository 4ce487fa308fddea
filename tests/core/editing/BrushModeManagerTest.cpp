/*
 * Checks the state the clone and paint brush managers share: option ranges, brush size on a plane
 * in perspective, the messages sent to listeners, and how a source selection lives through
 * strokes. The tests call the managers directly, without pointer events. A typical path creates a
 * source selection, enters brushing on a plane, continues, exits, then reads the state or the
 * source's position back. Points start in data coordinates and are mapped into a plane's own
 * coordinates before a manager gets them. A selection has to exist before brushing is entered,
 * because the destination point is mapped with regard to the source's plane.
 */
#include "core/editing/BrushModeManager.h"

#include "core/editing/CloneBrushModeManager.h"
#include "core/editing/MarqueeModeManager.h"
#include "core/editing/PaintBrushModeManager.h"
#include "core/editing/SurfaceSelection.h"
#include "core/model/LineGeometry.h"
#include "core/model/TransformMatrix.h"
#include "support/BrushScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

using namespace Tavolin;
using support::BrushScene;

// Hears every brush-selection message of a manager, in order.
struct SelectionLog : Listener<NewBrushSelectionMessage const&>,
                      Listener<ChangeBrushSelectionMessage const&>,
                      Listener<ClearBrushSelectionMessage const&> {
    // Only messages sent after construction are recorded, so where a test declares its log decides
    // what counts: made after CreateNewSelection, it does not hold that selection's 'N'.
    explicit SelectionLog(BrushModeManager& m)
    {
        m.RegisterForNewSelect(this);
        m.RegisterForChangeSelect(this);
        m.RegisterForClearSelect(this);
    }
    void ListenToMessage(NewBrushSelectionMessage const& m) override { heard.push_back({'N', &m.selection}); }
    void ListenToMessage(ChangeBrushSelectionMessage const& m) override
    {
        heard.push_back({'C', &m.newSelection, m.immediate, m.forced});
    }
    void ListenToMessage(ClearBrushSelectionMessage const& m) override { heard.push_back({'X', &m.selection}); }
    // One message as heard. The selection is kept as an address, so a test can tell which object
    // was announced; it may be compared later, but followed only while that object still exists.
    // The two flags are filled from change messages and stay false for the other kinds.
    struct Heard {
        char kind;
        SurfaceSelection const* selection;
        bool immediate = false;
        bool forced = false;
    };
    std::vector<Heard> heard;
};

class BrushModeManagerTest : public ::testing::Test {
protected:
    // A brush-sized source centred on the data point of the plane.
    SurfaceSelection SourceAt(Surface* plane, Point<double> p, int width)
    {
        // The size is asked for at p itself because the same width covers different amounts of
        // plane units at different places in perspective. The clone manager does the measuring
        // even when the selection is meant for the paint manager; the width is passed in, so the
        // manager's own width setting need not match.
        Point<double> const size = b.Clone().CalcBrushSizeOnSurface(p, width, plane);
        Point<double> c;
        Transform(p, c, plane->DataToSurfaceXForm(nullptr));
        // The rectangle starts half a size before the mapped centre: a centre at 10 with size 4
        // gives an area from 8 to 12.
        return SurfaceSelection(b.scene.Image(), b.scene.Image(), plane,
                                {c.x - size.x / 2, c.y - size.y / 2, size.x, size.y}, noClip, true, true);
    }
    // Maps a data point to the coordinates EnterBrushing takes, relative to the current source's
    // plane. It reads the clone manager's selection, so call it after CreateNewSelection.
    Point<double> InPlane(Surface* plane, Point<double> p)
    {
        Point<double> c;
        Transform(p, c, plane->DataToSurfaceXForm(b.Clone().GetSelection()->GetSourceSurface()));
        return c;
    }

    BrushScene b;
    std::shared_ptr<PseudoClipboard> noClip;
};

TEST_F(BrushModeManagerTest, NewManagersStartWithTheDefaultOptions)
{
    for (BrushModeManager* m :
         {static_cast<BrushModeManager*>(&b.Clone()), static_cast<BrushModeManager*>(&b.Paint())}) {
        EXPECT_EQ(m->GetState(), 0);
        EXPECT_EQ(m->GetBrushWidth(), 50);
        EXPECT_EQ(m->GetHardness(), 50);
        EXPECT_EQ(m->GetOpacity(), 100);
        EXPECT_EQ(m->GetBlending(), 0);
        // An x of -1 stands for no finished stroke yet.
        EXPECT_EQ(m->GetLastStrokeEnd().x, -1);
    }
    EXPECT_TRUE(b.Clone().GetAligned());
}

// Preferences and scripted settings reach these setters unchecked.
TEST_F(BrushModeManagerTest, OptionSettersClampWhatTheyAreGiven)
{
    struct Case {
        std::function<void(BrushModeManager&, int)> set;
        std::function<int(BrushModeManager const&)> get;
        int given;
        int stored;
    };
    auto width = [](BrushModeManager& m, int v) { m.SetBrushWidth(v); };
    auto hardness = [](BrushModeManager& m, int v) { m.SetHardness(v); };
    auto opacity = [](BrushModeManager& m, int v) { m.SetOpacity(v); };
    auto blending = [](BrushModeManager& m, int v) { m.SetBlending(v); };
    auto getWidth = [](BrushModeManager const& m) { return m.GetBrushWidth(); };
    auto getHardness = [](BrushModeManager const& m) { return m.GetHardness(); };
    auto getOpacity = [](BrushModeManager const& m) { return m.GetOpacity(); };
    auto getBlending = [](BrushModeManager const& m) { return m.GetBlending(); };
    // Width stays within 1 to 500, hardness and opacity within 0 to 100, blending within 0 to 2.
    // What lies outside goes to the nearer end, so 501 becomes 500 and -40 becomes 1. Zero is a
    // valid opacity but not a valid width. The cases run in order on one manager, each overwriting
    // what the last one stored.
    Case const cases[] = {
        {width, getWidth, 0, 1},       {width, getWidth, -40, 1},       {width, getWidth, 501, 500},
        {width, getWidth, 320, 320},   {hardness, getHardness, -1, 0},  {hardness, getHardness, 250, 100},
        {opacity, getOpacity, -5, 0},  {opacity, getOpacity, 101, 100}, {opacity, getOpacity, 0, 0},
        {blending, getBlending, 3, 2}, {blending, getBlending, -1, 0},  {blending, getBlending, 1, 1},
    };
    for (BrushModeManager* m :
         {static_cast<BrushModeManager*>(&b.Clone()), static_cast<BrushModeManager*>(&b.Paint())}) {
        for (Case const& c : cases) {
            c.set(*m, c.given);
            EXPECT_EQ(c.get(*m), c.stored) << "given " << c.given;
        }
    }
}

// The square's image along the plane axis with the larger unit is the width;
// along the other it is no wider.
TEST_F(BrushModeManagerTest, BrushSizeSpansTheWidthAlongTheWiderPlaneAxis)
{
    struct Case {
        Surface* plane;
        Point<double> at;
        int width;
    };
    Case const cases[] = {
        {b.square, {300, 300}, 40}, {b.scene.floor, {1000, 500}, 40}, {b.scene.floor, {900, 470}, 100}};
    for (Case const& c : cases) {
        Point<double> const size = b.Clone().CalcBrushSizeOnSurface(c.at, c.width, c.plane);
        EXPECT_GT(size.x, 0);
        // The brush is square in plane units; it is the mapping back to data that stretches its
        // two sides differently.
        EXPECT_DOUBLE_EQ(size.x, size.y);
        Point<double> p;
        Transform(c.at, p, c.plane->DataToSurfaceXForm(nullptr));
        TransformMatrix const toData = c.plane->SurfaceToDataXForm(nullptr);
        // Measures in data units a step d of plane units centred on p: both ends, half of d either
        // way, are mapped back and the distance between them taken. Centring keeps the
        // perspective's error small, as one half comes out longer and the other shorter.
        auto span = [&](Point<double> d) {
            Point<double> a;
            Point<double> e;
            Transform(p - d * 0.5, a, toData);
            Transform(p + d * 0.5, e, toData);
            return PointDistance(a, e);
        };
        double const along = span({size.x, 0});
        double const across = span({0, size.y});
        // Linear over a tenth of a unit, the map bends a little over the whole square.
        EXPECT_NEAR(std::max(along, across), c.width, c.width * 0.02);
        // The shorter side gets the same two percent of slack: for a width of 40 neither side may
        // pass 40.8.
        EXPECT_LE(std::min(along, across), c.width * 1.02);
    }
}

TEST_F(BrushModeManagerTest, DestBrushSizeIsTheDabsChordAlongTheStroke)
{
    b.Clone().SetBrushWidth(100);
    b.Clone().CreateNewSelection(SourceAt(b.square, {200, 300}, 100));
    // Entered as a preview (last argument true), which is enough to give the selection the
    // destination that GetDestBrushSize measures.
    ASSERT_TRUE(b.Clone().EnterBrushing(b.square, InPlane(b.square, {350, 300}), true));
    struct Case {
        Point<double> direction;
        int extent;
    };
    // The edges parallel to a horizontal or vertical stroke count as 9999 away.
    Case const cases[] = {{{1, 0}, 100}, {{0, 1}, 100}, {{1, 1}, 141}, {{-1, 1}, 141}, {{-5, 0}, 100}};
    // A line through the centre of a dab 100 wide leaves it 50 units away on either side when
    // horizontal, giving 100. Along a diagonal it leaves at the corners, 2 * 50 * sqrt(2) = 141.4,
    // stored as 141. The direction's length plays no part: (-5, 0) gives the same 100 as (1, 0).
    for (Case const& c : cases) {
        Line<double> const stroke({350, 300}, Point<double>(350, 300) + c.direction);
        EXPECT_EQ(b.Clone().GetDestBrushSize(stroke, false), c.extent);
        // Placed at the start of a line elsewhere on the plane it is the same dab.
        Line<double> const moved({250, 200}, Point<double>(250, 200) + c.direction);
        EXPECT_EQ(b.Clone().GetDestBrushSize(moved, true), c.extent);
    }
}

TEST_F(BrushModeManagerTest, MessagesOfANewAChangedAndAReleasedSelection)
{
    SelectionLog log(b.Clone());
    // Both selections are named locals because the log compares addresses; a temporary would be
    // gone by the time of the checks.
    SurfaceSelection const first = SourceAt(b.square, {200, 200}, 50);
    SurfaceSelection const second = SourceAt(b.square, {260, 200}, 50);
    b.Clone().CreateNewSelection(first);
    b.Clone().CreateNewSelection(second);
    // With the second argument false the preview is cleared and announced, but the source survives
    // and the state stays 1. With true the source goes too. The third call finds nothing to
    // release and sends nothing, which is why four messages are expected and not five.
    b.Clone().ReleasePreview(true, false);
    EXPECT_EQ(b.Clone().GetState(), 1);
    b.Clone().ReleasePreview(true, true);
    EXPECT_EQ(b.Clone().GetState(), 0);
    b.Clone().ReleasePreview(true, true);
    ASSERT_EQ(log.heard.size(), 4u);
    EXPECT_EQ(log.heard[0].kind, 'N');
    EXPECT_EQ(log.heard[0].selection, &first);
    EXPECT_EQ(log.heard[1].kind, 'C');
    EXPECT_EQ(log.heard[1].selection, &second) << "the selection handed in, not the manager's copy";
    EXPECT_FALSE(log.heard[1].immediate);
    EXPECT_FALSE(log.heard[1].forced);
    EXPECT_EQ(log.heard[2].kind, 'X');
    EXPECT_EQ(log.heard[3].kind, 'X');
}

TEST_F(BrushModeManagerTest, RemovingTheSourcePlaneDropsTheSelectionSilently)
{
    b.Clone().CreateNewSelection(SourceAt(b.square, {200, 200}, 50));
    // Registered after the selection is made, so an empty log means the removal itself sent
    // nothing.
    SelectionLog log(b.Clone());
    b.scene.Planes().RemoveSurface(b.square, true);
    b.square = nullptr;
    EXPECT_EQ(b.Clone().GetState(), 0);
    EXPECT_TRUE(log.heard.empty());
}

// Same plane and scale factors 1: the source moves with the destination.
TEST_F(BrushModeManagerTest, AlignedStrokesKeepTheOffsetUnalignedOnesStartAgain)
{
    for (bool aligned : {true, false}) {
        // A fresh scene for each pass, so the offset fixed by the aligned pass cannot reach the
        // unaligned one.
        BrushScene s;
        CloneBrushModeManager& m = s.Clone();
        m.SetAligned(aligned);
        Point<double> const sourceCentre(200, 300);
        Point<double> const size = m.CalcBrushSizeOnSurface(sourceCentre, 50, s.square);
        Point<double> c;
        Transform(sourceCentre, c, s.square->DataToSurfaceXForm(nullptr));
        m.CreateNewSelection(SurfaceSelection(s.scene.Image(), s.scene.Image(), s.square,
                                              {c.x - size.x / 2, c.y - size.y / 2, size.x, size.y}, noClip, true,
                                              true));
        Point<double> const source = m.GetSelection()->GetSourceSurfaceAreaPos();
        Point<double> start;
        Transform(Point<double>(350, 300), start, s.square->DataToSurfaceXForm(s.square));
        ASSERT_TRUE(m.EnterBrushing(s.square, start, false));
        // The small move carries the source away from where it was set. The unaligned pass can
        // then show that a new stroke returns to the start, not to where the last one stopped.
        ASSERT_TRUE(m.ContinueBrushing(s.square, start + Point<double>(2, 1), true));
        m.ExitBrushing();

        ASSERT_TRUE(m.EnterBrushing(s.square, start + Point<double>(30, 0), false));
        // The first stroke's start fixes the aligned offset. Starting the second 30 units to the
        // right therefore puts the source 30 units to the right of its first place, whatever the
        // (2, 1) move did in between.
        Point<double> const expected = aligned ? source + Point<double>(30, 0) : source;
        EXPECT_NEAR(m.GetSelection()->GetSourceSurfaceAreaPos().x, expected.x, 1e-9) << aligned;
        EXPECT_NEAR(m.GetSelection()->GetSourceSurfaceAreaPos().y, expected.y, 1e-9) << aligned;
        m.ExitBrushing();
    }
}

TEST_F(BrushModeManagerTest, AlignedOffAndOnAgainPutsTheSourceBack)
{
    CloneBrushModeManager& m = b.Clone();
    m.CreateNewSelection(SourceAt(b.square, {200, 300}, 50));
    Point<double> const start = InPlane(b.square, {350, 300});
    ASSERT_TRUE(m.EnterBrushing(b.square, start, false));
    ASSERT_TRUE(m.ContinueBrushing(b.square, start + Point<double>(3, 0), true));
    m.ExitBrushing();
    // Taken after a finished stroke, since it is the stroke that gives the aligned mode an offset
    // to remember. Switching aligned off must show the centre of the origin area, and switching it
    // on must bring back exactly this position.
    Point<double> const before = m.GetSelection()->GetSourceSurfaceAreaPos();
    Rect<double> const origin = m.GetSelection()->GetOriginSurfaceArea();
    m.SetAligned(false);
    EXPECT_DOUBLE_EQ(m.GetSelection()->GetSourceSurfaceAreaPos().x, origin.x + origin.width / 2);
    m.SetAligned(true);
    EXPECT_EQ(m.GetSelection()->GetSourceSurfaceAreaPos(), before);
}

TEST_F(BrushModeManagerTest, AStrokeTurnsAFloatingMarqueeDuplicateIntoAPlainSelection)
{
    MarqueeModeManager& marquee = *b.Data().GetMarqueeModeManager();
    SurfaceSelection floating = SourceAt(b.scene.card, {1500, 150}, 40);
    // A destination surface is what makes the marquee's selection a floating one, state 2. It is
    // placed right over its own source, as the test needs the state and not a visible shift.
    floating.SetDestSurface(b.scene.card);
    floating.SetDestLocation(floating.GetSourceSurfaceAreaPos());
    marquee.SetSelection(floating, false);
    ASSERT_EQ(marquee.GetState(), 2);
    b.Clone().CreateNewSelection(SourceAt(b.square, {200, 300}, 50));
    ASSERT_TRUE(b.Clone().EnterBrushing(b.square, InPlane(b.square, {350, 300}), true));
    EXPECT_EQ(marquee.GetState(), 2) << "a preview leaves it floating";
    // The same call as above but for the last argument: false starts a real stroke, and that drops
    // the marquee back to state 1, a plain selection.
    ASSERT_TRUE(b.Clone().EnterBrushing(b.square, InPlane(b.square, {350, 300}), false));
    EXPECT_EQ(marquee.GetState(), 1);
    b.Clone().ExitBrushing();
}

TEST_F(BrushModeManagerTest, WidthWithoutASelectionChangesSilentlyHardnessAnnounces)
{
    struct ParamsLog : Listener<ChangeBrushParamsMessage const&> {
        void ListenToMessage(ChangeBrushParamsMessage const&) override { ++heard; }
        int heard = 0;
    };
    for (BrushModeManager* m :
         {static_cast<BrushModeManager*>(&b.Clone()), static_cast<BrushModeManager*>(&b.Paint())}) {
        ParamsLog log;
        m->RegisterForChangeBrushParam(&log);
        m->SetBrushWidth(80);
        EXPECT_EQ(log.heard, 0);
        m->SetHardness(20);
        EXPECT_EQ(log.heard, 1);
        // From here on there is a brush to redraw, so the width change that follows is announced.
        // The count goes from 1, left by the hardness, to 2 for the selection and the width
        // together.
        m->CreateNewSelection(SourceAt(b.square, {200, 300}, 80));
        m->SetBrushWidth(90);
        EXPECT_EQ(log.heard, 2);
    }
}

} // namespace
