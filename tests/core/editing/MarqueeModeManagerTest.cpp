/*
 * Puts a marquee mode manager through plain and floating selections and checks its state number,
 * messages, options, undo steps and mask. State 0 is no selection, 1 a plain one and 2 a floating
 * one, which here has a destination surface. The fixture registers one journal for the new, change
 * and clear messages, so a test can compare what was announced with what the manager then holds.
 * The mask tests add a host matte to the same scene and tell by pointer whether that matte or the
 * manager's mask is current.
 */
#include "core/editing/MarqueeModeManager.h"

#include "core/editing/SurfaceSelection.h"
#include "core/images/SelectionMatte.h"
#include "core/images/TiledImage.h"
#include "core/model/MultiUndoer.h"
#include "core/model/Rounding.h"
#include "support/SelectionScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Tavolin;
using support::SelectionScene;

// Records the marquee messages as short texts, with the selections' planes.
struct MarqueeJournal : Listener<NewMarqueeSelectionMessage const&>,
                        Listener<ChangeMarqueeSelectionMessage const&>,
                        Listener<ClearMarqueeSelectionMessage const&> {
    void ListenToMessage(NewMarqueeSelectionMessage const& m) override
    {
        entries.push_back("new");
        // Keeps just the address: it can be compared later, but may be read only while the
        // sender's argument still lives.
        lastNew = &m.selection;
    }
    void ListenToMessage(ChangeMarqueeSelectionMessage const& m) override
    {
        entries.push_back("change");
        oldFeather = m.oldSelection.GetFeatherWidth();
        lastNew = &m.newSelection;
    }
    void ListenToMessage(ClearMarqueeSelectionMessage const& m) override
    {
        entries.push_back("clear");
        oldFeather = m.oldSelection.GetFeatherWidth();
    }
    std::vector<std::string> entries;
    SurfaceSelection const* lastNew = nullptr;
    // -1 lies outside the feather range of 0 to 50, so it means that no change or clear message
    // has come yet.
    int oldFeather = -1;
};

class MarqueeModeManagerTest : public ::testing::Test {
protected:
    MarqueeModeManagerTest()
    {
        marquee.RegisterForNewSelect(&journal);
        marquee.RegisterForChangeSelect(&journal);
        marquee.RegisterForClearSelect(&journal);
    }

    // Takes position and size as fractions of the plane's extent, so the tests don't depend on its
    // measures: 0.3, 0.3, 0.4, 0.4 covers the middle from 30% to 70% both ways.
    SurfaceSelection Selection(Surface* plane, double fx, double fy, double fw, double fh)
    {
        Point<double> const e = SelectionScene::Extent(*plane);
        return SurfaceSelection(scene.Image(), scene.Image(), plane, {e.x * fx, e.y * fy, e.x * fw, e.y * fh}, noClip,
                                false, true);
    }
    // The destination is the source plane at the source position, so the selection floats exactly
    // over the area it was taken from.
    SurfaceSelection Floating(Surface* plane)
    {
        SurfaceSelection s = Selection(plane, 0.3, 0.3, 0.4, 0.4);
        s.SetDestSurface(plane);
        s.SetDestLocation(s.GetSourceSurfaceAreaPos());
        return s;
    }

    SelectionScene scene;
    // Bound through scene, which must therefore stay declared before it.
    MarqueeModeManager& marquee = *scene.Data().GetMarqueeModeManager();
    MarqueeJournal journal;
    std::shared_ptr<PseudoClipboard> noClip;
};

TEST_F(MarqueeModeManagerTest, StatesAndMessagesFollowTheSelection)
{
    // A null message means that the step must send nothing.
    struct Step {
        char const* what;
        int state;
        char const* message;
    };
    SurfaceSelection const plain = Selection(scene.floor, 0.3, 0.3, 0.4, 0.4);
    SurfaceSelection const floating = Floating(scene.floor);
    // The order matters, as each step starts from the state the one before it left. The same call
    // gives "new" from state 0 and "change" from 1 or 2, and clearing twice announces just the
    // first time.
    std::vector<std::pair<Step, std::function<void()>>> const steps = {
        {{"first plain", 1, "new"}, [&] { EXPECT_TRUE(marquee.CreateNewSelection(plain, true)); }},
        {{"second plain", 1, "change"}, [&] { EXPECT_TRUE(marquee.CreateNewSelection(plain, true)); }},
        {{"set floating", 2, "change"}, [&] { marquee.SetSelection(floating, true); }},
        {{"clear", 0, "clear"}, [&] { marquee.ClearIfSelection(); }},
        {{"clear again", 0, nullptr}, [&] { marquee.ClearIfSelection(); }},
        {{"set floating", 2, "new"}, [&] { marquee.SetSelection(floating, true); }},
        {{"plain without message", 1, nullptr}, [&] { EXPECT_TRUE(marquee.CreateNewSelection(plain, false)); }},
    };
    EXPECT_EQ(marquee.GetState(), 0);
    for (auto const& [step, action] : steps) {
        // Emptied before each action, so the comparison below holds that step's messages alone and
        // also catches a message sent twice.
        journal.entries.clear();
        action();
        EXPECT_EQ(marquee.GetState(), step.state) << step.what;
        if (step.message == nullptr) {
            EXPECT_TRUE(journal.entries.empty()) << step.what;
        } else {
            EXPECT_EQ(journal.entries, std::vector<std::string>{step.message}) << step.what;
        }
    }
}

TEST_F(MarqueeModeManagerTest, AnInvalidSelectionIsRefusedAndChangesNothing)
{
    Point<double> const e = SelectionScene::Extent(*scene.floor);
    // Twenty times the plane's extent both ways, which IsValid rejects; the assertion below
    // secures that premise before the refusal is tested.
    SurfaceSelection const folded(scene.Image(), scene.Image(), scene.floor, {0, 0, e.x * 20, e.y * 20}, noClip, false,
                                  true);
    ASSERT_FALSE(folded.IsValid());
    // The message is asked for here, so an empty journal shows that the refusal comes before any
    // announcement.
    EXPECT_FALSE(marquee.CreateNewSelection(folded, true));
    EXPECT_EQ(marquee.GetState(), 0);
    EXPECT_TRUE(journal.entries.empty());
}

// CreateNewSelection replaces the options of its argument with the manager's stored ones, while
// SetSelection keeps them and makes them the manager's own.
TEST_F(MarqueeModeManagerTest, NewSelectionsTakeTheStoredOptionsAndResetTheMoveMode)
{
    SurfaceSelection s = Selection(scene.floor, 0.3, 0.3, 0.4, 0.4);
    s.SetFeatherWidth(7);
    s.SetOpacity(40);
    s.SetAdjustLighting(2);
    // Set away from 0 first, since the check for 0 below would otherwise pass without any reset.
    marquee.SetMoveMode(1);
    ASSERT_TRUE(marquee.CreateNewSelection(s, true));
    EXPECT_EQ(marquee.GetSelection()->GetFeatherWidth(), 1);
    EXPECT_EQ(marquee.GetSelection()->GetOpacity(), 100);
    EXPECT_EQ(marquee.GetSelection()->GetAdjustLighting(), 0);
    // The message carries the argument itself, not the stamped copy.
    EXPECT_EQ(journal.lastNew, &s);
    int lo = -1;
    int hi = -1;
    EXPECT_EQ(marquee.GetMoveMode(lo, hi), 0);

    marquee.SetSelection(s, true);
    EXPECT_EQ(marquee.GetSelection()->GetFeatherWidth(), 7);
    EXPECT_EQ(marquee.GetFeatherWidth(lo, hi), 7);
    // The old selection in the change message is the one the manager held, stamped with feather 1,
    // not the argument s with its 7.
    EXPECT_EQ(journal.oldFeather, 1);
}

TEST_F(MarqueeModeManagerTest, OptionsAndTheirRanges)
{
    struct Range {
        char const* what;
        std::function<int(int&, int&)> get;
        int value;
        int lo;
        int hi;
    };
    std::vector<Range> const ranges = {
        {"feather", [&](int& a, int& b) { return marquee.GetFeatherWidth(a, b); }, 1, 0, 50},
        {"opacity", [&](int& a, int& b) { return marquee.GetOpacity(a, b); }, 100, 0, 100},
        {"heal", [&](int& a, int& b) { return marquee.GetAdjustLighting(a, b); }, 0, 0, 2},
        {"move mode", [&](int& a, int& b) { return marquee.GetMoveMode(a, b); }, 0, 0, 1},
    };
    // Runs before any selection is made, so these are the starting values. Both bounds begin at -1
    // to show that the getter really writes them.
    for (Range const& r : ranges) {
        int lo = -1;
        int hi = -1;
        EXPECT_EQ(r.get(lo, hi), r.value) << r.what;
        EXPECT_EQ(lo, r.lo) << r.what;
        EXPECT_EQ(hi, r.hi) << r.what;
    }
    struct Enabled {
        int state;
        bool feather;
        bool moveMode;
        bool flip;
    };
    // The rows share one manager and nothing clears it, so the row for state 0 has to come first.
    Enabled const table[] = {{0, true, false, false}, {1, true, true, false}, {2, true, false, true}};
    for (Enabled const& e : table) {
        if (e.state == 1) {
            marquee.SetSelection(Selection(scene.floor, 0.3, 0.3, 0.4, 0.4), false);
        } else if (e.state == 2) {
            SurfaceSelection f = Floating(scene.floor);
            // Flips horizontally alone. The flip column thus serves both for whether flipping is
            // possible and for the horizontal value, while the vertical value stays false in each
            // row.
            f.SetDestHFlip(true);
            marquee.SetSelection(f, false);
        }
        ASSERT_EQ(marquee.GetState(), e.state);
        EXPECT_EQ(marquee.CanFeather(), e.feather) << e.state;
        EXPECT_EQ(marquee.CanMoveMode(), e.moveMode) << e.state;
        EXPECT_EQ(marquee.CanHFlip(), e.flip) << e.state;
        EXPECT_EQ(marquee.CanVFlip(), e.flip) << e.state;
        EXPECT_EQ(marquee.GetHFlip(), e.flip) << e.state;
        EXPECT_FALSE(marquee.GetVFlip());
    }
}

TEST_F(MarqueeModeManagerTest, ASelectionOfTheHostClipboardImageCannotBeFeathered)
{
    auto image =
        std::make_unique<SourceImage>(std::make_unique<ImageReference<TiledImage>>(
                                          std::make_unique<TiledImage<ImagePixel>>(Point<int>(8, 8), true), nullptr),
                                      L"clip");
    // With this flag on its source image the selection can't be feathered, although a plain
    // selection of the scene's own image can.
    image->SetHostClipboard(true);
    Point<double> const e = SelectionScene::Extent(*scene.floor);
    SurfaceSelection const s(image.get(), scene.Image(), scene.floor, {e.x * 0.3, e.y * 0.3, e.x * 0.2, e.y * 0.2},
                             noClip, false, true);
    marquee.SetSelection(s, false);
    EXPECT_FALSE(marquee.CanFeather());
}

TEST_F(MarqueeModeManagerTest, RemovingThePlaneThatCarriesTheSelectionClearsIt)
{
    marquee.SetSelection(Floating(scene.wall), false);
    // Another plane goes first, to show that the selection is cleared for its own plane and not
    // for just any removal.
    scene.Planes().RemoveSurface(scene.card, true);
    EXPECT_EQ(marquee.GetState(), 2);
    scene.Planes().RemoveSurface(scene.wall, true);
    EXPECT_EQ(marquee.GetState(), 0);
    // The selection was set without a message, so the journal holds the clear and nothing before
    // it.
    EXPECT_EQ(journal.entries, std::vector<std::string>{"clear"});
}

TEST_F(MarqueeModeManagerTest, DeletingIsOneUndoableStep)
{
    MultiUndoer& history = *scene.Data().GetMultiUndoer();
    ASSERT_TRUE(marquee.CreateNewSelection(Selection(scene.floor, 0.3, 0.3, 0.4, 0.4), false));
    // True records the deletion for undo. The count of 1 below also shows that creating the
    // selection added no step.
    marquee.DeleteSelection(true);
    EXPECT_EQ(marquee.GetState(), 0);
    EXPECT_EQ(history.Count(), 1u);
    history.Undo();
    ASSERT_EQ(marquee.GetState(), 1);
    EXPECT_EQ(marquee.GetSelection()->GetSourceSurface(), scene.floor);
    history.Redo();
    EXPECT_EQ(marquee.GetState(), 0);

    ASSERT_TRUE(marquee.CreateNewSelection(Selection(scene.floor, 0.3, 0.3, 0.4, 0.4), false));
    marquee.DeleteSelection(false);
    EXPECT_EQ(marquee.GetState(), 0);
    // Deleting with false adds no step, so the count is still the 1 from the first deletion; the
    // selection remains available as the last selection.
    EXPECT_EQ(history.Count(), 1u);
    ASSERT_NE(marquee.GetLastSelection(), nullptr);
    // Without a selection only the last selection goes.
    marquee.DeleteSelection(true);
    EXPECT_EQ(marquee.GetLastSelection(), nullptr);
    EXPECT_EQ(history.Count(), 1u);
}

// Gives the scene a host matte, so the tests can tell it from a mask that the manager puts in its
// place.
class SelectionMaskTest : public MarqueeModeManagerTest {
protected:
    SelectionMaskTest()
    {
        auto host = std::make_unique<TiledImage<MattePixel>>(Point<int>(2000, 600), false);
        // The pointer is taken before the move, which hands ownership to the SelectionMatte; it
        // serves to compare identity.
        hostMatte = host.get();
        scene.Data().SetSelectionMatte(std::make_unique<SelectionMatte>(std::move(host)));
    }
    // Asks the scene anew on each call, because the current matte changes as the mask is installed
    // and withdrawn.
    TiledImage<MattePixel>* Matte() { return scene.Data().GetSelectionMatte()->GetMatte(); }
    static int At(TiledImage<MattePixel> const& m, Point<double> p) { return m.Get(RoundToInt(p.x), RoundToInt(p.y)); }

    TiledImage<MattePixel>* hostMatte = nullptr;
};

TEST_F(SelectionMaskTest, TheMaskIsInstalledOnceAndSuspendedInNestedScopes)
{
    marquee.SetSelection(Selection(scene.floor, 0.3, 0.3, 0.4, 0.4), false);
    marquee.SetMaskMode(true);
    TiledImage<MattePixel>* const mask = Matte();
    ASSERT_NE(mask, hostMatte);
    // Switching on a mode that is already on must keep the same mask rather than build another.
    marquee.SetMaskMode(true);
    EXPECT_EQ(Matte(), mask);

    marquee.DisableMask();
    EXPECT_EQ(Matte(), hostMatte);
    marquee.DisableMask();
    // Two disables need two enables: after this first one the host matte is still current, and the
    // second brings a mask back.
    marquee.EnableMask();
    EXPECT_EQ(Matte(), hostMatte);
    marquee.EnableMask();
    EXPECT_NE(Matte(), hostMatte);

    marquee.SetMaskMode(false);
    EXPECT_EQ(Matte(), hostMatte);
}

TEST_F(SelectionMaskTest, DeletingTheSelectionLeavesTheHostsSelection)
{
    marquee.SetSelection(Selection(scene.floor, 0.3, 0.3, 0.4, 0.4), false);
    marquee.SetMaskMode(true);
    marquee.DeleteSelection(true);
    EXPECT_EQ(Matte(), hostMatte);
    // Mask mode was never switched off, and a count of 1 shows that the deletion left no disable
    // outstanding, so undo can bring the mask back.
    EXPECT_EQ(marquee.GetMaskEnableCount(), 1);
    // Undo restores the selection and rebuilds its mask.
    scene.Data().GetMultiUndoer()->Undo();
    EXPECT_NE(Matte(), hostMatte);
}

TEST_F(SelectionMaskTest, AHardMaskCoversTheSelectionAndNothingElse)
{
    SurfaceSelection s = Selection(scene.floor, 0.2, 0.2, 0.6, 0.6);
    s.SetFeatherWidth(0);
    // SetSelection keeps the feather of 0; CreateNewSelection would replace it with the stored
    // width and soften the edge.
    marquee.SetSelection(s, false);
    std::unique_ptr<TiledImage<MattePixel>> const mask = marquee.CreateSelectionMask();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->Size(), Point<int>(2000, 600));
    Point<double> const e = SelectionScene::Extent(*scene.floor);
    TransformMatrix const toData = scene.floor->SurfaceToDataXForm(nullptr);
    // Turns fractions of the plane into data coordinates, the ones the mask's pixels are addressed
    // by.
    auto const data = [&](double fx, double fy) {
        Point<double> p;
        Transform(Point<double>(e.x * fx, e.y * fy), p, toData);
        return p;
    };
    // The area runs from 0.2 to 0.8 both ways. The first two points lie inside it, 0.1 is left of
    // it and 0.95 beyond its far edge, so the values must be exactly 255 or 0.
    EXPECT_EQ(At(*mask, data(0.5, 0.5)), 255);
    EXPECT_EQ(At(*mask, data(0.4, 0.6)), 255);
    EXPECT_EQ(At(*mask, data(0.1, 0.5)), 0);
    EXPECT_EQ(At(*mask, data(0.5, 0.95)), 0);
    EXPECT_EQ(At(*mask, {100, 100}), 0);
}

TEST_F(SelectionMaskTest, NoSelectionNoMask)
{
    EXPECT_EQ(marquee.CreateSelectionMask(), nullptr);
    // Mask mode may be on without a selection; there is nothing to build a mask from, so the host
    // matte stays current.
    marquee.SetMaskMode(true);
    EXPECT_EQ(Matte(), hostMatte);
}

} // namespace
