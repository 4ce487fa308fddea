/*
 * Checks the private clipboard, moving by arrow keys and repeating the last duplicate with its
 * offset. Copying takes the selected area out of reach of later edits, and pasting makes a
 * floating duplicate that reads from the clip. Key events go through Nudge as press, repeat and
 * release, and Where gives the resulting position in image coordinates, whichever kind of
 * selection is active. The repeat tests first lift and drag a duplicate, because the repeat takes
 * its offset from that drag. A second scene with a wide, flat plane makes those offsets whole
 * numbers.
 */
#include "core/editing/DuplicateSurfaceAreaDeed.h"
#include "core/editing/MarqueeModeManager.h"
#include "core/editing/PseudoClipboard.h"
#include "core/editing/SurfaceSelection.h"
#include "core/model/MultiUndoer.h"
#include "core/model/SelectionDeed.h"
#include "core/model/TransformMatrix.h"
#include "support/BoxBuilders.h"
#include "support/DuplicateModel.h"
#include "support/DuplicateScene.h"
#include "support/FakeShellAccess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using namespace Tavolin;
using support::DuplicateScene;
using Phase = MarqueeModeManager::NudgeState;

// A press only starts a move. Each repeat then moves by one step and the release by one more, so
// press and release alone give one step, and press, three repeats and release give four.
constexpr Phase kPress = MarqueeModeManager::kNudgePressed;
constexpr Phase kRepeat = MarqueeModeManager::kNudgeRepeated;
constexpr Phase kRelease = MarqueeModeManager::kNudgeReleased;

class MarqueeClipboardTest : public ::testing::Test {
protected:
    MarqueeClipboardTest() { marquee.SetFeatherWidth(0, false); }

    // The four numbers are shares of the front plane's extent, not image pixels.
    SurfaceSelection Plain(double x, double y, double w, double h)
    {
        Point<double> const e = DuplicateScene::Extent(*scene.front);
        return SurfaceSelection(scene.Image(), scene.Image(), scene.front, {e.x * x, e.y * y, e.x * w, e.y * h}, noClip,
                                false, true);
    }
    // Replaces whatever selection is installed and uses the same area each time, so the tests know
    // where the duplicate starts.
    void Lift()
    {
        ASSERT_TRUE(marquee.CreateNewSelection(Plain(0.2, 0.3, 0.2, 0.2), true));
        marquee.CreateDuplicate(true, false);
        ASSERT_EQ(marquee.GetState(), 2);
    }
    // Where the floating duplicate's centre, or the plain selection's, lies in
    // the image.
    Point<double> Where() const
    {
        SurfaceSelection const& s = *marquee.GetSelection();
        Point<double> p;
        // A plain selection has no destination plane and is located by its source area; a floating
        // duplicate is located by its destination. Both end up in image coordinates, the units of
        // the nudge steps, where a fixed step can simply be added.
        if (s.GetDestSurface() != nullptr) {
            Transform(s.GetDestLocation(), p, s.GetDestSurface()->SurfaceToDataXForm(s.GetSourceSurface()));
        } else {
            Transform(s.GetSourceSurfaceAreaPos(), p, s.GetSourceSurfaceToDataXForm());
        }
        return p;
    }
    // Sends the events in the given order to one manager, which remembers the running move between
    // them.
    void Keys(std::initializer_list<std::pair<Point<double>, Phase>> keys)
    {
        for (auto const& [step, phase] : keys) {
            marquee.Nudge(step, phase, 1.0);
        }
    }
    std::vector<ImagePixel> Pixels() { return support::ReadPixels(*scene.Image()->GetImage()->Get8()); }

    DuplicateScene scene;
    MarqueeModeManager& marquee = scene.Marquee();
    MultiUndoer& history = *scene.Data().GetMultiUndoer();
    std::shared_ptr<PseudoClipboard> noClip;
};

// Positions pass through plane transforms and back, so they are compared with a small tolerance
// and not exactly.
void ExpectNear(Point<double> const& a, Point<double> const& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-9);
    EXPECT_NEAR(a.y, b.y, 1e-9);
}

TEST_F(MarqueeClipboardTest, CopyAndPasteRoundTripThroughThePrivateClipboard)
{
    SurfaceSelection const copied = Plain(0.3, 0.3, 0.3, 0.25);
    ASSERT_TRUE(marquee.CreateNewSelection(copied, true));
    std::vector<ImagePixel> const original = Pixels();
    marquee.CopyToPseudoClipboard();
    std::shared_ptr<PseudoClipboard> const clip = scene.Data().pseudoClipboard;
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->GetSourceImage()->DataRef(), L"clip");
    // Copying is not undoable: it posts no step and leaves the plain selection as it was.
    EXPECT_EQ(history.Count(), 0u);
    EXPECT_EQ(marquee.GetState(), 1);

    // Later edits of the image do not reach the clip.
    TiledImage<ImagePixel>& image = *scene.Image()->GetImage()->Get8();
    for (int y = 0; y < DuplicateScene::kSize; ++y) {
        for (int x = 0; x < DuplicateScene::kSize; ++x) {
            // Written straight into the image and past the history. Whatever shows up after the
            // paste can then only come from the clip.
            image.Set(ImagePixel{0, 0, 0, 0}, x, y);
        }
    }
    std::vector<ImagePixel> const cleared = Pixels();
    marquee.PasteFromPseudoClipboard();
    ASSERT_EQ(marquee.GetState(), 2);
    SurfaceSelection const& pasted = *marquee.GetSelection();
    // The plane the area was copied from still exists, so the paste floats on it, centred where
    // the copy was taken.
    EXPECT_EQ(pasted.GetDestSurface(), scene.front);
    EXPECT_EQ(pasted.GetSourceImage(), clip->GetSourceImage());
    ExpectNear(pasted.GetDestLocation(), copied.GetSourceSurfaceAreaPos());
    EXPECT_EQ(history.Count(), 1u);
    auto const* step = dynamic_cast<DuplicateSurfaceAreaDeed const*>(history.GetCurrent());
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->GetKind(), DuplicateSurfaceAreaDeed::kDuplicate);

    // The pasted area shows the copied pixels again (a resampling in place
    // lands on them or one level below).
    std::vector<ImagePixel> const after = Pixels();
    Box<double> const quad = pasted.GetDestDataArea(SurfaceSelection::kDataCoordinates);
    int inside = 0;
    // The margin keeps the comparison away from the border, where resampling takes in pixels from
    // outside the area.
    for (int y = static_cast<int>(quad.c0.y) + 2; y < static_cast<int>(quad.c3.y) - 1; ++y) {
        for (int x = static_cast<int>(quad.c0.x) + 2; x < static_cast<int>(quad.c3.x) - 1; ++x) {
            std::size_t const i = static_cast<std::size_t>(y) * DuplicateScene::kSize + x;
            ++inside;
            // The tolerance goes one way: a value of 200 may come back as 200 or 199, but not as
            // 201.
            EXPECT_LE(original[i].b - after[i].b, 1);
            EXPECT_GE(original[i].b - after[i].b, 0);
            EXPECT_LE(original[i].r - after[i].r, 1);
            EXPECT_GE(original[i].r - after[i].r, 0);
            EXPECT_EQ(after[i].a, 255);
        }
    }
    // Without this the loops could run over nothing and the comparison would still pass.
    EXPECT_GT(inside, 100);
    // The undo returns to the cleared picture, not to the original one, since the clearing was not
    // a step.
    history.Undo();
    EXPECT_EQ(Pixels(), cleared);
    ASSERT_EQ(marquee.GetState(), 1);
    ExpectNear(marquee.GetSelection()->GetSourceSurfaceAreaPos(), copied.GetSourceSurfaceAreaPos());
}

TEST_F(MarqueeClipboardTest, PastingWithoutAMatchingPlaneFloatsOnTheClipsOwnPlane)
{
    ASSERT_TRUE(marquee.CreateNewSelection(Plain(0.3, 0.3, 0.3, 0.25), true));
    marquee.CopyToPseudoClipboard();
    std::shared_ptr<PseudoClipboard> const clip = scene.Data().pseudoClipboard;
    // With the plane gone there is no match for the clip, which therefore has to bring its own
    // plane.
    scene.Planes().RemoveSurface(scene.front, true);
    marquee.PasteFromPseudoClipboard();
    ASSERT_EQ(marquee.GetState(), 2);
    EXPECT_EQ(marquee.GetSelection()->GetDestSurface(), clip->GetSourceSurface());
    EXPECT_EQ(history.Count(), 1u);

    // Nothing to paste: nothing happens.
    scene.Data().pseudoClipboard.reset();
    marquee.PasteFromPseudoClipboard();
    EXPECT_EQ(history.Count(), 1u);
}

TEST_F(MarqueeClipboardTest, ANudgeTapAndANudgeHoldEachLeaveOneStep)
{
    Lift();
    // Taken in image coordinates, like the steps below, so the expected positions are plain sums.
    Point<double> const start = Where();
    std::vector<ImagePixel> const lifted = Pixels();
    Point<double> const right(10, 0);

    // Shift+Right tapped: ten data units, one step.
    Keys({{right, kPress}, {right, kRelease}});
    ExpectNear(Where(), start + right);
    EXPECT_EQ(history.Count(), 2u);
    // The release ends the nudge completely; the next press starts afresh.
    EXPECT_EQ(marquee.GetNudgeState(), 0);
    history.Undo();
    ExpectNear(Where(), start);
    EXPECT_EQ(Pixels(), lifted);

    // Held: a step per repeat and one at the release; one step again.
    Point<double> const down(0, 1);
    // The tap was undone just before, so this move takes its place in the history and the count is
    // 2 again, not 3.
    Keys({{down, kPress}, {down, kRepeat}, {down, kRepeat}, {down, kRepeat}, {down, kRelease}});
    ExpectNear(Where(), start + down * 4.0);
    EXPECT_EQ(history.Count(), 2u);
    // No duplicate in progress and no proxy may be left behind after the release, as the move is
    // finished by then.
    EXPECT_EQ(marquee.GetLiveDuplicateDeed(), nullptr);
    EXPECT_FALSE(scene.Image()->HasProxy());
    // A tap right after merges with it.
    Keys({{down, kPress}, {down, kRelease}});
    ExpectNear(Where(), start + down * 5.0);
    EXPECT_EQ(history.Count(), 2u);
    // One undo takes back all five steps, the four of the hold and the one of the tap that merged
    // with it.
    history.Undo();
    ExpectNear(Where(), start);
    EXPECT_EQ(Pixels(), lifted);
}

TEST_F(MarqueeClipboardTest, ASecondArrowKeyKeepsTheRunningMove)
{
    Lift();
    Point<double> const start = Where();
    std::vector<ImagePixel> const lifted = Pixels();
    Point<double> const right(1, 0);
    Point<double> const up(0, -1);
    Keys({{right, kPress},
          {right, kRepeat},
          {right, kRepeat},
          {up, kPress},
          {up, kRepeat},
          {up, kRepeat},
          {right, kRelease},
          {up, kRepeat},
          {up, kRelease}});
    // Right moves by its two repeats and its release, which makes 3; up moves by two repeats. The
    // press of up starts no second move, and the release of right ends the running one, so the
    // last repeat and release of up find nothing to continue.
    ExpectNear(Where(), start + right * 3.0 + up * 2.0);
    EXPECT_EQ(history.Count(), 2u);
    // The step goes back to where the first key found the duplicate.
    history.Undo();
    ExpectNear(Where(), start);
    EXPECT_EQ(Pixels(), lifted);
}

TEST_F(MarqueeClipboardTest, NudgesOfAPlainSelectionMergeIntoOneStep)
{
    ASSERT_TRUE(marquee.CreateNewSelection(Plain(0.3, 0.3, 0.2, 0.2), true));
    Point<double> const start = Where();
    Point<double> const left(-1, 0);
    Keys({{left, kPress}, {left, kRepeat}, {left, kRepeat}, {left, kRepeat}, {left, kRelease}});
    ExpectNear(Where(), start + left * 4.0);
    Keys({{left, kPress}, {left, kRelease}});
    ExpectNear(Where(), start + left * 5.0);
    // Installing the selection posts nothing, and the hold and the later tap share one step.
    ASSERT_EQ(history.Count(), 1u);
    auto const* step = dynamic_cast<SelectionDeed const*>(history.GetCurrent());
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->GetSelectionType(), SelectionDeed::kMarqueeMoved);
    // Takes back both nudges together: five units, not just the last one.
    history.Undo();
    ExpectNear(Where(), start);
}

TEST_F(MarqueeClipboardTest, AReleaseWithoutAPressMovesNothing)
{
    ASSERT_TRUE(marquee.CreateNewSelection(Plain(0.3, 0.3, 0.2, 0.2), true));
    Point<double> const start = Where();
    // A repeat needs a press before it just as a release does; neither starts a move by itself.
    Keys({{Point<double>(1, 0), kRelease}, {Point<double>(1, 0), kRepeat}});
    ExpectNear(Where(), start);
    EXPECT_EQ(history.Count(), 0u);
    Lift();
    Point<double> const floating = Where();
    Keys({{Point<double>(1, 0), kRelease}});
    ExpectNear(Where(), floating);
    // The one step is the lift. The stray release posted nothing, not even a move of zero length.
    EXPECT_EQ(history.Count(), 1u);
}

TEST_F(MarqueeClipboardTest, RepeatingContinuesTheOffsetAndLeavesTheEarlierDuplicates)
{
    Lift();
    // A copy, because the selection held by the manager changes with the drag and the repeats.
    SurfaceSelection const first = *marquee.GetSelection();
    Point<double> const source = first.GetDestLocation();
    Point<double> const offset(DuplicateScene::Extent(*scene.front).x * 0.15, 0);
    marquee.SetupTrackerBegin(DuplicateSurfaceAreaDeed::kMove, 1);
    SurfaceSelection moved = first;
    moved.SetDestLocation(source + offset);
    marquee.ModifyDuplicate(DuplicateSurfaceAreaDeed::kMove, moved, kNearestFilter);
    marquee.SetupTrackerEnd(DuplicateSurfaceAreaDeed::kMove);
    ASSERT_EQ(history.Count(), 2u);

    // Each repeat measures the offset from the last created duplicate to the current one and
    // applies it again, so the centres lie at one, two and three offsets from the source.
    marquee.RepeatLastDupAndMove();
    ExpectNear(marquee.GetSelection()->GetDestLocation(), source + offset * 2.0);
    marquee.RepeatLastDupAndMove();
    ExpectNear(marquee.GetSelection()->GetDestLocation(), source + offset * 3.0);
    // The lift, the drag and the two repeats. Repeats do not merge, since each leaves a duplicate
    // of its own in the picture.
    EXPECT_EQ(history.Count(), 4u);
    auto const* step = dynamic_cast<DuplicateSurfaceAreaDeed const*>(history.GetCurrent());
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->GetKind(), DuplicateSurfaceAreaDeed::kDuplicateAndMove);

    // Every placement but the source's is opaque in the image now.
    std::vector<ImagePixel> const pixels = Pixels();
    TransformMatrix const toData = scene.front->SurfaceToDataXForm(nullptr);
    for (double k : {1.0, 2.0, 3.0}) {
        Point<double> c;
        Transform(source + offset * k, c, toData);
        // The index is row times width plus column, with the centre rounded to the nearest pixel.
        EXPECT_EQ(pixels[static_cast<std::size_t>(RoundToInt(c.y)) * DuplicateScene::kSize + RoundToInt(c.x)].a, 255)
            << k;
    }
    Point<double> c;
    Transform(source, c, toData);
    // The source centre shows the untouched pattern again, as the first duplicate was dragged away
    // from it. The area spans 0.2 to 0.4 of the width with its centre at 0.3, and the nearest copy
    // begins at 0.35.
    EXPECT_EQ(pixels[static_cast<std::size_t>(RoundToInt(c.y)) * DuplicateScene::kSize + RoundToInt(c.x)],
              DuplicateScene::Pattern(RoundToInt(c.x), RoundToInt(c.y)));
}

TEST_F(MarqueeClipboardTest, RepeatNeedsAFloatingDuplicateOnTheSamePlane)
{
    ASSERT_TRUE(marquee.CreateNewSelection(Plain(0.3, 0.3, 0.2, 0.2), true));
    // The selection is plain and has no destination plane, so there is no offset to repeat and no
    // step is posted.
    marquee.RepeatLastDupAndMove();
    EXPECT_EQ(history.Count(), 0u);
    marquee.CopyToPseudoClipboard();
    ASSERT_NE(scene.Data().pseudoClipboard, nullptr);
    // Without a selection neither copy nor paste of nothing changes anything.
    marquee.ClearIfSelection();
    // Emptied first, so that a clip made by the copy below would be noticed.
    scene.Data().pseudoClipboard.reset();
    marquee.CopyToPseudoClipboard();
    EXPECT_EQ(scene.Data().pseudoClipboard, nullptr);
}

} // namespace

namespace {

// A wide picture with one plane facing the viewer whose units are about a
// pixel each.
struct WideScene {
    WideScene()
    {
        auto image = std::make_unique<ImageReference<TiledImage>>(
            std::make_unique<TiledImage<ImagePixel>>(Point<int>(256, 64), true), nullptr);
        document.GetDocumentData()->InstallSourceImage(std::make_unique<SourceImage>(std::move(image), L"image"));
        SurfacesModeManager& planes = *document.GetDocumentData()->GetSurfacesModeManager();
        group = std::make_shared<SurfaceRelations>(&planes, &document, 1, 1, true, nullptr);
        // The corners are given in the order upper left, upper right, lower left, lower right, and
        // span the whole image.
        auto p =
            std::make_unique<Surface>(test::SpoofedBox({0, 0}, {256, 0}, {0, 64}, {256, 64}), group, nullptr, false);
        // The pointer is taken while p still holds the plane, before p is handed to AddSurface.
        plane = p.get();
        planes.AddSurface(p);
    }
    // Declared before the document, so it exists first and is destroyed last.
    support::FakeShellAccess shell{1.0f};
    Document document;
    std::shared_ptr<SurfaceRelations> group;
    Surface* plane = nullptr;
};

TEST(MarqueeRepeatTest, TwoRepeatsAfterAFiftyUnitDragLandAtAHundredAndAHundredAndFifty)
{
    WideScene scene;
    // Makes sure there is room: the last duplicate is centred at 170 and is 20 wide, so it reaches
    // to 180.
    ASSERT_GT(DuplicateScene::Extent(*scene.plane).x, 200);
    MarqueeModeManager& marquee = *scene.document.GetDocumentData()->GetMarqueeModeManager();
    SourceImage* const image = scene.document.GetDocumentData()->GetSourceImage();
    std::shared_ptr<PseudoClipboard> none;
    ASSERT_TRUE(marquee.CreateNewSelection(
        SurfaceSelection(image, image, scene.plane, {10, 20, 20, 20}, none, false, true), true));
    marquee.CreateDuplicate(true, false);
    Point<double> const source = marquee.GetSelection()->GetDestLocation();
    // The centre of the area: 10 + 20 / 2 = 20 across and 20 + 20 / 2 = 30 down.
    ASSERT_EQ(source, Point<double>(20, 30));
    marquee.SetupTrackerBegin(DuplicateSurfaceAreaDeed::kMove, 1);
    SurfaceSelection moved = *marquee.GetSelection();
    moved.SetDestLocation(source + Point<double>(50, 0));
    marquee.ModifyDuplicate(DuplicateSurfaceAreaDeed::kMove, moved, kNearestFilter);
    marquee.SetupTrackerEnd(DuplicateSurfaceAreaDeed::kMove);

    marquee.RepeatLastDupAndMove();
    // The drag went from 20 to 70, so the first repeat lands at 120 and the second at 170. The
    // comparison can be exact because these are whole numbers.
    EXPECT_EQ(marquee.GetSelection()->GetDestLocation(), source + Point<double>(100, 0));
    marquee.RepeatLastDupAndMove();
    EXPECT_EQ(marquee.GetSelection()->GetDestLocation(), source + Point<double>(150, 0));
    EXPECT_EQ(scene.document.GetDocumentData()->GetMultiUndoer()->Count(), 4u);
}

} // namespace
