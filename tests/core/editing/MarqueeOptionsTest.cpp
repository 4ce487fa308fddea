/*
 * Checks what the manager's option setters do to a floating duplicate, to a plain selection and
 * with no selection. On a duplicate a setter adds a linked undo step of its own kind, and repeated
 * calls of one kind merge into a single step. A plain selection takes the values without a step.
 * The journal counts edit brackets and selection messages, and the tests zero the counter they
 * check after their setup, so that it covers the setters alone.
 */
#include "core/editing/DuplicateSurfaceAreaDeed.h"
#include "core/editing/MarqueeModeManager.h"
#include "core/editing/SurfaceSelection.h"
#include "core/model/DocumentMessage.h"
#include "core/model/MultiUndoer.h"
#include "support/DuplicateScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Tavolin;
using support::DuplicateScene;

// Counts the edit brackets opened and the selection messages sent.
struct Journal : Listener<DocumentMessage const&>,
                 Listener<ChangeMarqueeSelectionMessage const&>,
                 Listener<NewMarqueeSelectionMessage const&> {
    // Adds 1 for kBegin and 0 for other document messages, so a bracket counts once, when it
    // opens.
    void ListenToMessage(DocumentMessage const& m) override { brackets += m.message == DocumentMessage::kBegin; }
    // New and change messages share one counter; clear messages aren't listened for and never
    // raise it.
    void ListenToMessage(ChangeMarqueeSelectionMessage const&) override { ++selections; }
    void ListenToMessage(NewMarqueeSelectionMessage const&) override { ++selections; }
    int brackets = 0;
    int selections = 0;
};

class MarqueeOptionsTest : public ::testing::Test {
protected:
    MarqueeOptionsTest()
    {
        scene.Data().RegisterForDocumentMessage(&journal);
        marquee.RegisterForChangeSelect(&journal);
        marquee.RegisterForNewSelect(&journal);
    }
    SurfaceSelection Plain()
    {
        Point<double> const e = DuplicateScene::Extent(*scene.front);
        return SurfaceSelection(scene.Image(), scene.Image(), scene.front, {e.x * 0.3, e.y * 0.3, e.x * 0.3, e.y * 0.2},
                                noClip, false, true);
    }
    // The cast gives null for a null deed as well as for one of another class, and both come back
    // as the value 0.
    DuplicateSurfaceAreaDeed::Types TopKind()
    {
        auto const* d = dynamic_cast<DuplicateSurfaceAreaDeed const*>(history.GetCurrent());
        return d != nullptr ? d->GetKind() : DuplicateSurfaceAreaDeed::Types(0);
    }

    DuplicateScene scene;
    MarqueeModeManager& marquee = scene.Marquee();
    MultiUndoer& history = *scene.Data().GetMultiUndoer();
    Journal journal;
    std::shared_ptr<PseudoClipboard> noClip;
};

TEST_F(MarqueeOptionsTest, EachSetterRemakesTheFloatingDuplicateAsOneStepOfItsKind)
{
    struct Case {
        char const* what;
        std::function<void(MarqueeModeManager&)> set;
        DuplicateSurfaceAreaDeed::Types kind;
        // Brackets count calls rather than steps: the feather slider opens three for its one
        // merged step, while the multi-plane and clip flags open none.
        int brackets;
        std::function<bool(SurfaceSelection const&)> took;
    };
    std::vector<Case> const cases = {
        {"feather slider",
         [](MarqueeModeManager& m) {
             m.SetFeatherWidth(3, false);
             m.SetFeatherWidth(5, false);
             // The value is already 5, but the settling call with true still opens a bracket of
             // its own, the third.
             m.SetFeatherWidth(5, true);
         },
         DuplicateSurfaceAreaDeed::kFeather, 3, [](SurfaceSelection const& s) { return s.GetFeatherWidth() == 5; }},
        {"opacity slider",
         [](MarqueeModeManager& m) {
             m.SetOpacity(60, false);
             m.SetOpacity(40, true);
         },
         DuplicateSurfaceAreaDeed::kOpacity, 2, [](SurfaceSelection const& s) { return s.GetOpacity() == 40; }},
        {"heal", [](MarqueeModeManager& m) { m.SetAdjustLighting(2); }, DuplicateSurfaceAreaDeed::kHeal, 1,
         [](SurfaceSelection const& s) { return s.GetAdjustLighting() == 2; }},
        {"flips",
         [](MarqueeModeManager& m) {
             // Both flips are of the kind kFlip, so they end as one step with two brackets.
             m.SetHFlip(true);
             m.SetVFlip(true);
         },
         DuplicateSurfaceAreaDeed::kFlip, 2,
         [](SurfaceSelection const& s) { return s.GetDestHFlip() && s.GetDestVFlip(); }},
        {"multi-plane", [](MarqueeModeManager& m) { m.SetDoMultiSurfaceSelection(true); },
         DuplicateSurfaceAreaDeed::kMultiSurface, 0, [](SurfaceSelection const& s) { return s.GetUseMultiSurface(); }},
        {"clip", [](MarqueeModeManager& m) { m.SetClipEditsToSurface(false); },
         DuplicateSurfaceAreaDeed::kClipToSurface, 0,
         [](SurfaceSelection const& s) { return !s.GetClipEditsToSurface(); }},
    };
    for (Case const& c : cases) {
        // Each case gets a scene of its own, so neither history nor stored options carry over from
        // the case before.
        DuplicateScene fresh;
        MarqueeModeManager& m = fresh.Marquee();
        MultiUndoer& h = *fresh.Data().GetMultiUndoer();
        Journal brackets;
        fresh.Data().RegisterForDocumentMessage(&brackets);
        Point<double> const e = DuplicateScene::Extent(*fresh.front);
        ASSERT_TRUE(
            m.CreateNewSelection(SurfaceSelection(fresh.Image(), fresh.Image(), fresh.front,
                                                  {e.x * 0.3, e.y * 0.3, e.x * 0.3, e.y * 0.2}, noClip, false, true),
                                 true));
        m.CreateDuplicate(false, false);
        // Drops whatever selecting and duplicating have counted.
        brackets.brackets = 0;
        c.set(m);
        // Consecutive steps of one kind merge: one step after the duplicate.
        EXPECT_EQ(h.Count(), 2u) << c.what;
        auto const* top = dynamic_cast<DuplicateSurfaceAreaDeed const*>(h.GetCurrent());
        ASSERT_NE(top, nullptr) << c.what;
        EXPECT_EQ(top->GetKind(), c.kind) << c.what;
        // The deed on top must carry the bicubic filter, also after slider calls that passed
        // false.
        EXPECT_EQ(top->GetFilter(), kBicubicFilter) << c.what;
        EXPECT_NE(top->GetLinkedDeed(), nullptr) << c.what;
        EXPECT_EQ(brackets.brackets, c.brackets) << c.what;
        EXPECT_TRUE(c.took(*m.GetSelection())) << c.what;
        // No live deed may be left once the last call has settled.
        EXPECT_EQ(m.GetLiveDuplicateDeed(), nullptr) << c.what;
    }
}

TEST_F(MarqueeOptionsTest, ASliderThatHasNotMovedChangesNothingUntilItSettles)
{
    ASSERT_TRUE(marquee.CreateNewSelection(Plain(), true));
    marquee.CreateDuplicate(false, false);
    journal.brackets = 0;
    // 1 is the width the selection already has, so this unsettled call is skipped: no bracket, and
    // the history keeps just the duplicate's step.
    marquee.SetFeatherWidth(1, false);
    EXPECT_EQ(journal.brackets, 0);
    EXPECT_EQ(history.Count(), 1u);
    // The same value with true isn't skipped and adds a feather step, which takes the count from 1
    // to 2.
    marquee.SetFeatherWidth(1, true);
    EXPECT_EQ(journal.brackets, 1);
    EXPECT_EQ(history.Count(), 2u);
    EXPECT_EQ(TopKind(), DuplicateSurfaceAreaDeed::kFeather);
}

TEST_F(MarqueeOptionsTest, APlainSelectionTakesTheValuesWithoutAStep)
{
    ASSERT_TRUE(marquee.CreateNewSelection(Plain(), true));
    // Creating the selection sent a message of its own, which must not count below.
    journal.selections = 0;
    marquee.SetFeatherWidth(7, true);
    marquee.SetOpacity(30, true);
    // A plain selection can't be flipped, so the call has no effect and the getter still gives
    // false.
    marquee.SetHFlip(true);
    EXPECT_FALSE(marquee.GetHFlip());
    EXPECT_EQ(marquee.GetSelection()->GetFeatherWidth(), 7);
    EXPECT_EQ(marquee.GetSelection()->GetOpacity(), 30);
    EXPECT_EQ(journal.selections, 0);
    EXPECT_EQ(history.Count(), 0u);
    // The flags re-install the plain selection with a message.
    marquee.SetDoMultiSurfaceSelection(true);
    EXPECT_TRUE(marquee.GetSelection()->GetUseMultiSurface());
    EXPECT_EQ(journal.selections, 1);
    EXPECT_EQ(history.Count(), 0u);

    // Without a selection only the stored values change.
    marquee.ClearIfSelection();
    marquee.SetClipEditsToSurface(false);
    EXPECT_FALSE(marquee.GetClipEditsToSurface());
    int lo = 0;
    int hi = 0;
    // The 7 set on the plain selection was stored as well and outlives the clearing.
    EXPECT_EQ(marquee.GetFeatherWidth(lo, hi), 7);
    // Still the 1 from the multi-plane flag: with no selection to re-install, the clip flag
    // announces nothing.
    EXPECT_EQ(journal.selections, 1);
}

} // namespace
