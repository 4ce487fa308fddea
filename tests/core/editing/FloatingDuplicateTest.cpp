/*
 * Compares floating duplicates with an independent model of the expected pixels, and checks which
 * actions become undo steps of their own. The fixture keeps the untouched picture, Lift makes the
 * duplicate and Drag runs one complete tracker drag; ExpectImage then computes what the picture
 * should look like. Other tests cover merging and linking of steps, deleting, converting back to a
 * selection, and a redraw that throws halfway. Tests that loop over cases build a new scene for
 * each, because selection, image and history carry over from one action to the next.
 */
#include "core/editing/DuplicateSurfaceAreaDeed.h"
#include "core/editing/MarqueeModeManager.h"
#include "core/editing/SurfaceSelection.h"
#include "core/model/ActionListDeed.h"
#include "core/model/MultiUndoer.h"
#include "core/model/TransformMatrix.h"
#include "support/DuplicateModel.h"
#include "support/DuplicateScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace Tavolin;
using support::DuplicateScene;
using support::ExpectDuplicate;
using support::Placement;
using support::Sampling;
using Kind = DuplicateSurfaceAreaDeed::Types;

// A selection by fractions of the plane's extent.
struct Area {
    // The upper left corner and the size, each as a share of the extent: {0.3, 0.35, 0.25, 0.2}
    // covers 30 to 55 percent across and 35 to 55 percent down.
    double x, y, width, height;
};

class FloatingDuplicateTest : public ::testing::Test {
protected:
    FloatingDuplicateTest()
    {
        // With no feathering the duplicate has hard edges, as the expected pictures assume.
        marquee.SetFeatherWidth(0, false);
        // Read before any selection exists; both the expected pictures and the final undo checks
        // are measured against it.
        original = Pixels();
    }

    Rect<double> OnPlane(Surface* plane, Area a) const
    {
        Point<double> const e = DuplicateScene::Extent(*plane);
        return Rect<double>(e.x * a.x, e.y * a.y, e.x * a.width, e.y * a.height);
    }
    // A plain selection, installed, and lifted as a floating duplicate over
    // its source with the nearest filter (the start of a duplicating drag).
    void Lift(Surface* plane, Area a)
    {
        SurfaceSelection const plain(scene.Image(), scene.Image(), plane, OnPlane(plane, a), noClip, false, true);
        ASSERT_TRUE(marquee.CreateNewSelection(plain, true));
        marquee.CreateDuplicate(true, false);
        ASSERT_EQ(marquee.GetState(), 2);
    }
    // Returns a copy, so that a test can change it freely and hand it back through ModifyDuplicate
    // without touching the installed selection.
    SurfaceSelection Current() const { return *marquee.GetSelection(); }
    // One drag of the floating duplicate, as the trackers run it.
    void Drag(Kind kind, std::function<void(SurfaceSelection&)> const& change)
    {
        // The order matters: begin the drag, change a copy of the selection, apply it, end the
        // drag. The step under way uses the nearest filter, but the tests expect cubic pixels
        // afterwards, so the final resampling belongs to SetupTrackerEnd.
        marquee.SetupTrackerBegin(kind, 1.0);
        SurfaceSelection s = Current();
        change(s);
        ASSERT_TRUE(marquee.ModifyDuplicate(kind, s, kNearestFilter));
        marquee.SetupTrackerEnd(kind);
    }
    std::vector<ImagePixel> Pixels() { return support::ReadPixels(*scene.Image()->GetImage()->Get8()); }
    void ExpectImage(Placement const& p, Sampling sampling, char const* what)
    {
        // The untouched picture serves as both image arguments. Each expectation thus starts from
        // the original and not from the step before, and a move that left traces of the earlier
        // placement would show.
        support::ExpectedImage const e = ExpectDuplicate(original, original, DuplicateScene::kSize, p, sampling);
        std::vector<ImagePixel> const actual = Pixels();
        int wrong = 0;
        for (std::size_t i = 0; i < actual.size(); ++i) {
            // Pixels that the model marks as fragile are left out; all others have to match
            // exactly.
            wrong += !e.fragile[i] && !(actual[i] == e.pixels[i]);
        }
        // These two limits keep the comparison meaningful: enough pixels must be covered, and few
        // of them excused. With 200 covered pixels at most 9 may be fragile.
        EXPECT_GT(e.covered, 60) << what;
        EXPECT_LT(e.FragileCount(), e.covered / 20) << what;
        EXPECT_EQ(wrong, 0) << what;
        EXPECT_EQ(e.Checksum(actual), e.Checksum(e.pixels)) << what;
    }
    std::size_t Steps() const { return history.Count(); }

    // The references below are initialized from scene, so it has to be declared first.
    DuplicateScene scene;
    MarqueeModeManager& marquee = scene.Marquee();
    MultiUndoer& history = *scene.Data().GetMultiUndoer();
    std::shared_ptr<PseudoClipboard> noClip;
    std::vector<ImagePixel> original;
};

struct PlaneCase {
    char const* name;
    // A pointer to member, since the parameters exist before any fixture does; each test resolves
    // it against its own scene.
    Surface* DuplicateScene::*plane;
    Area area;
    Point<double> move; // fractions of the extent
};

// GoogleTest finds this by its name and prints the case name in place of the raw bytes.
void PrintTo(PlaneCase const& c, std::ostream* os)
{
    *os << c.name;
}

class FloatingDuplicateOnPlaneTest : public FloatingDuplicateTest, public ::testing::WithParamInterface<PlaneCase> {};

TEST_P(FloatingDuplicateOnPlaneTest, DuplicateMoveRotateAndFlipGiveTheResampledPixelsAndUndoExactly)
{
    PlaneCase const& c = GetParam();
    Surface* const plane = scene.*(c.plane);
    Rect<double> const area = OnPlane(plane, c.area);
    Point<double> const e = DuplicateScene::Extent(*plane);
    // A destination location is the centre of the duplicate, not its corner. For the front plane
    // the centre lies at 0.3 + 0.125 = 0.425 of the width, and the move takes it to 0.625.
    Point<double> const centre(area.x + area.width / 2, area.y + area.height / 2);
    Point<double> const moved = centre + Point<double>(e.x * c.move.x, e.y * c.move.y);

    // Entry 0 is the untouched picture and entry k the picture after step k, which gives five
    // entries in the end.
    std::vector<std::vector<ImagePixel>> states{original};
    Lift(plane, c.area);
    // Installing the plain selection posts no step, so the only one here is the duplicate.
    EXPECT_EQ(Steps(), 1u);
    ExpectImage({plane, area, centre}, Sampling::kNearest, "in place");
    states.push_back(Pixels());

    Drag(DuplicateSurfaceAreaDeed::kMove, [&](SurfaceSelection& s) { s.SetDestLocation(moved); });
    EXPECT_EQ(Steps(), 2u);
    ExpectImage({plane, area, moved}, Sampling::kCubic, "moved");
    states.push_back(Pixels());

    // A rotation after a move gets a step of its own; it does not merge with the move.
    Drag(DuplicateSurfaceAreaDeed::kRotate, [&](SurfaceSelection& s) { s.SetDestRotation(30); });
    EXPECT_EQ(Steps(), 3u);
    ExpectImage({plane, area, moved, 30}, Sampling::kCubic, "rotated");
    states.push_back(Pixels());

    marquee.SetHFlip(true);
    EXPECT_TRUE(marquee.GetHFlip());
    EXPECT_EQ(Steps(), 4u);
    ExpectImage({plane, area, moved, 30, true}, Sampling::kCubic, "flipped");
    states.push_back(Pixels());

    // Each step's undo puts the step before it back on screen, alpha included.
    for (std::size_t k = states.size() - 1; k-- > 0;) {
        // With five states the loop condition lowers k from 4 before the body runs, so k is 3, 2,
        // 1 and 0: four undos for four steps.
        history.Undo();
        EXPECT_EQ(Pixels(), states[k]) << "undo to state " << k;
    }
    // Undoing the lift brings back the plain selection it was made from, which is state 1.
    EXPECT_EQ(marquee.GetState(), 1);
    for (std::size_t k = 1; k < states.size(); ++k) {
        history.Redo();
        EXPECT_EQ(Pixels(), states[k]) << "redo to state " << k;
    }
    // Redo has to restore the selection as well as the pixels, or the next drag would start from
    // the wrong place.
    EXPECT_EQ(marquee.GetSelection()->GetDestLocation(), moved);
    EXPECT_EQ(marquee.GetSelection()->GetDestRotation(), 30);
}

INSTANTIATE_TEST_SUITE_P(
    Planes, FloatingDuplicateOnPlaneTest,
    ::testing::Values(PlaneCase{"Front", &DuplicateScene::front, {0.3, 0.35, 0.25, 0.2}, {0.2, 0.1}},
                      PlaneCase{"FoldWall", &DuplicateScene::wall, {0.15, 0.2, 0.45, 0.4}, {0.1, 0.25}}),
    [](::testing::TestParamInfo<PlaneCase> const& info) { return std::string(info.param.name); });

TEST_F(FloatingDuplicateTest, StepsMergeOrLinkByKind)
{
    struct Case {
        char const* what;
        Kind lift; // the kind of the duplicate the drags start from
        int moves; // drags after it
        std::size_t steps;
    };
    // All cases end with two steps. After a plain duplicate the first move adds a step and the
    // second merges into it; after a duplicate-and-move the creation is the second step and takes
    // in every move.
    Case const cases[] = {
        {"duplicate, one move", DuplicateSurfaceAreaDeed::kDuplicate, 1, 2},
        {"duplicate, two moves", DuplicateSurfaceAreaDeed::kDuplicate, 2, 2},
        {"duplicate and move, one move", DuplicateSurfaceAreaDeed::kDuplicateAndMove, 1, 2},
        {"duplicate and move, two moves", DuplicateSurfaceAreaDeed::kDuplicateAndMove, 2, 2},
    };
    for (Case const& c : cases) {
        DuplicateScene fresh;
        MarqueeModeManager& m = fresh.Marquee();
        MultiUndoer& h = *fresh.Data().GetMultiUndoer();
        Point<double> const e = DuplicateScene::Extent(*fresh.front);
        SurfaceSelection const plain(fresh.Image(), fresh.Image(), fresh.front,
                                     {e.x * 0.2, e.y * 0.2, e.x * 0.2, e.x * 0.2}, noClip, false, true);
        ASSERT_TRUE(m.CreateNewSelection(plain, true));
        m.CreateDuplicate(true, false);
        Point<double> const source = m.GetSelection()->GetDestLocation();
        // Read before the second duplicate is made, because the single undo at the end has to
        // arrive at this picture for both kinds.
        std::vector<ImagePixel> const lifted = support::ReadPixels(*fresh.Image()->GetImage()->Get8());
        if (c.lift == DuplicateSurfaceAreaDeed::kDuplicateAndMove) {
            // The tools lift a new duplicate from the floating one.
            m.RecordLastSelection();
            // A copy, since creating the new duplicate replaces the selection that the manager
            // holds.
            SurfaceSelection copy = *m.GetSelection();
            m.CreateDuplicate(DuplicateSurfaceAreaDeed::kDuplicateAndMove, copy, kNearestFilter);
            m.CommitDuplicate();
        }
        for (int k = 1; k <= c.moves; ++k) {
            m.SetupTrackerBegin(DuplicateSurfaceAreaDeed::kMove, 1.0);
            SurfaceSelection s = *m.GetSelection();
            // Counted from the source and not from the previous drag: the second move ends at 0.2
            // of the width, not at 0.3.
            s.SetDestLocation(source + Point<double>(e.x * 0.1 * k, 0));
            ASSERT_TRUE(m.ModifyDuplicate(DuplicateSurfaceAreaDeed::kMove, s, kNearestFilter));
            m.SetupTrackerEnd(DuplicateSurfaceAreaDeed::kMove);
        }
        EXPECT_EQ(h.Count(), c.steps) << c.what;
        auto const* top = dynamic_cast<DuplicateSurfaceAreaDeed const*>(h.GetCurrent());
        ASSERT_NE(top, nullptr) << c.what;
        // The top step is the move in the first kind. In the second it stays the creation, because
        // the moves were merged into it.
        Kind const kept = c.lift == DuplicateSurfaceAreaDeed::kDuplicate ? DuplicateSurfaceAreaDeed::kMove
                                                                         : DuplicateSurfaceAreaDeed::kDuplicateAndMove;
        EXPECT_EQ(top->GetKind(), kept) << c.what;
        // A move is linked to the duplicate it replaces; a creation never is.
        EXPECT_EQ(top->GetLinkedDeed() != nullptr, c.lift == DuplicateSurfaceAreaDeed::kDuplicate) << c.what;
        // One undo takes every move back: the first duplicate floats at its
        // source again.
        h.Undo();
        EXPECT_EQ(m.GetSelection()->GetDestLocation(), source) << c.what;
        EXPECT_EQ(support::ReadPixels(*fresh.Image()->GetImage()->Get8()), lifted) << c.what;
    }
}

TEST_F(FloatingDuplicateTest, DeletingTheFloatingDuplicateIsOneStepThatOutlivesTheHistory)
{
    Lift(scene.front, {0.3, 0.3, 0.2, 0.2});
    Point<double> const source = Current().GetDestLocation();
    Drag(DuplicateSurfaceAreaDeed::kMove,
         [&](SurfaceSelection& s) { s.SetDestLocation(source + Point<double>(0.3, 0.1)); });
    std::vector<ImagePixel> const moved = Pixels();

    // Deleting goes all the way back to the untouched picture, not just to the state before the
    // move.
    marquee.DeleteDuplicate();
    EXPECT_EQ(marquee.GetState(), 0);
    EXPECT_EQ(Pixels(), original);
    // The history forgets the duplicate steps while the delete step lives.
    for (int k = 0; k < 19; ++k) {
        // A step with empty lists does nothing when undone or redone; it only takes up room in the
        // history.
        history.PostDeed(std::make_shared<ActionListDeed>(std::list<std::function<void()>>{},
                                                          std::list<std::function<void()>>{}, false));
    }
    ASSERT_EQ(history.Count(), MultiUndoer::kMaxDeeds);
    for (int k = 0; k < 19; ++k) {
        history.Undo();
    }
    // Past the 19 fillers this undoes the delete itself. It has to bring back the moved duplicate
    // although the steps that made it are gone.
    history.Undo();
    EXPECT_EQ(marquee.GetState(), 2);
    EXPECT_EQ(Pixels(), moved);
    // The delete was the oldest step left, so what its undo needed cannot have come from an
    // earlier one.
    EXPECT_FALSE(history.CanUndo());
    history.Redo();
    EXPECT_EQ(marquee.GetState(), 0);
    EXPECT_EQ(Pixels(), original);
}

TEST_F(FloatingDuplicateTest, DeleteOnlyTakesTheDuplicateOnTopOfTheHistory)
{
    Lift(scene.front, {0.3, 0.3, 0.2, 0.2});
    // The filler now lies above the duplicate's step, and that is enough to make DeleteDuplicate
    // do nothing.
    history.PostDeed(std::make_shared<ActionListDeed>(std::list<std::function<void()>>{},
                                                      std::list<std::function<void()>>{}, false));
    std::vector<ImagePixel> const lifted = Pixels();
    marquee.DeleteDuplicate();
    EXPECT_EQ(marquee.GetState(), 2);
    EXPECT_EQ(history.Count(), 2u);
    EXPECT_EQ(Pixels(), lifted);
}

TEST_F(FloatingDuplicateTest, ConvertingBackToASelectionKeepsThePixels)
{
    struct Case {
        double rotation;
        int state;
    };
    // An unrotated duplicate becomes a plain selection, state 1. A rotated one ends with no
    // selection, state 0, since the plain selection is described by an upright rectangle.
    for (Case const c : {Case{0, 1}, Case{30, 0}}) {
        DuplicateScene fresh;
        MarqueeModeManager& m = fresh.Marquee();
        Point<double> const e = DuplicateScene::Extent(*fresh.front);
        SurfaceSelection plain(fresh.Image(), fresh.Image(), fresh.front, {e.x * 0.3, e.y * 0.3, e.x * 0.2, e.y * 0.1},
                               noClip, false, true);
        ASSERT_TRUE(m.CreateNewSelection(plain, false));
        m.CreateDuplicate(false, false);
        SurfaceSelection turned = *m.GetSelection();
        turned.SetDestRotation(c.rotation);
        m.SetSelection(turned, false);
        // Read after the rotation is set, so that the comparison measures the conversion alone.
        std::vector<ImagePixel> const before = support::ReadPixels(*fresh.Image()->GetImage()->Get8());
        m.ConvertDupToSelection();
        EXPECT_EQ(m.GetState(), c.state) << c.rotation;
        ASSERT_NE(m.GetLastSelection(), nullptr);
        EXPECT_NE(m.GetLastSelection()->GetDestSurface(), nullptr);
        EXPECT_EQ(support::ReadPixels(*fresh.Image()->GetImage()->Get8()), before);
        if (c.state == 1) {
            // The same rectangle, now on the destination plane itself.
            Rect<double> const r = m.GetSelection()->GetSourceSurfaceArea();
            EXPECT_NEAR(r.x, e.x * 0.3, 1e-9);
            EXPECT_NEAR(r.y, e.y * 0.3, 1e-9);
            EXPECT_NEAR(r.width, e.x * 0.2, 1e-9);
            EXPECT_NEAR(r.height, e.y * 0.1, 1e-9);
            // The new selection refers to the scene's image again and no longer to the copy that
            // the duplicate read from.
            EXPECT_EQ(m.GetSelection()->GetSourceImage(), fresh.Image());
        }
    }
}

// Fails the next redraw request while armed.
struct FailingRedraw : Listener<ModifyAreaMessage const&> {
    void ListenToMessage(ModifyAreaMessage const&) override
    {
        if (armed) {
            // Disarms before throwing, so that redraws requested while the failure is being rolled
            // back go through.
            armed = false;
            throw std::runtime_error("redraw failed");
        }
    }
    bool armed = false;
};

TEST_F(FloatingDuplicateTest, AFailedCreationTakesItsStepBackAndLeavesTheHistoryAlone)
{
    FailingRedraw failing;
    marquee.RegisterForModifyArea(&failing);
    SurfaceSelection const plain(scene.Image(), scene.Image(), scene.front, OnPlane(scene.front, {0.3, 0.3, 0.2, 0.2}),
                                 noClip, false, true);
    ASSERT_TRUE(marquee.CreateNewSelection(plain, true));

    // A first duplicate fails: nothing is posted and the plain selection stays.
    failing.armed = true;
    EXPECT_THROW(marquee.CreateDuplicate(false, false), std::runtime_error);
    EXPECT_EQ(history.Count(), 0u);
    EXPECT_EQ(marquee.GetState(), 1);
    // No half-finished duplicate may remain as the live one, or a later action would continue it.
    EXPECT_EQ(marquee.GetLiveDuplicateDeed(), nullptr);
    EXPECT_EQ(Pixels(), original);

    // A repeat that fails leaves the committed duplicate in the image and in
    // the history, floating as before.
    marquee.CreateDuplicate(true, false);
    Drag(DuplicateSurfaceAreaDeed::kMove,
         [&](SurfaceSelection& s) { s.SetDestLocation(s.GetDestLocation() + Point<double>(0.3, 0)); });
    std::vector<ImagePixel> const moved = Pixels();
    // Copied before the repeat, because the manager's own selection may be replaced while the
    // repeat runs and fails.
    SurfaceSelection const floating = Current();
    std::size_t const steps = history.Count();
    failing.armed = true;
    EXPECT_THROW(marquee.RepeatLastDupAndMove(), std::runtime_error);
    EXPECT_EQ(history.Count(), steps);
    EXPECT_EQ(Pixels(), moved);
    ASSERT_EQ(marquee.GetState(), 2);
    EXPECT_EQ(marquee.GetSelection()->GetDestLocation(), floating.GetDestLocation());
    // The undo has to hit the move, just as if the repeat had not been tried, and leaves the
    // duplicate floating over its source.
    history.Undo();
    EXPECT_EQ(marquee.GetSelection()->GetDestLocation(), Current().GetSourceSurfaceAreaPos());
}

} // namespace
