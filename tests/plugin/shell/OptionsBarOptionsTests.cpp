// What the options bar's option ids read from and write to the document.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/editing/BrushMessages.h"
#include "core/editing/CloneBrushModeManager.h"
#include "core/editing/MarqueeModeManager.h"
#include "core/editing/PaintBrushModeManager.h"
#include "core/model/MultiUndoer.h"
#include "core/model/SurfaceRelations.h"
#include "core/tools/ExportCommands.h"
#include "plugin/shell/OptionsBarOptions.h"
#include "support/FoldScene.h"
#include "support/ShellDocument.h"

using namespace Tavolin;
using Kalvex::CObjID;

namespace {

// Checks the free functions that read and write the document by option id. OptionValue gives an
// option's number and whether it is enabled, ApplyOption stores a number, and HasSomethingToApply
// judges the result. Value, Enabled and Item wrap these calls, and the tests then compare the
// answers with the document's own getters, its managers and its undo list. The last argument of
// ApplyOption decides whether a change is committed: for the grid size, uncommitted changes stay
// live in one open edit until a committing call makes them a single undo step. Which edits are
// open is kept outside the document, so the fixture clears it after each test.
CObjID Item(int n)
{
    return OptionOfItem(FlyoutItem(n));
}

// Returns the option's value and, when the caller passes a pointer, also its enabled state. A null
// pointer means the caller has no use for that state.
double Value(Document& d, const CObjID& id, bool* enabledOut = nullptr)
{
    bool enabled = false;
    const double v = OptionValue(d, id, enabled);
    if (enabledOut)
        *enabledOut = enabled;
    return v;
}

bool Enabled(Document& d, const CObjID& id)
{
    bool enabled = false;
    Value(d, id, &enabled);
    return enabled;
}

// Item n has the id of the base plus n, and the block reserves offsets 0 to 19. Menus and options
// both depend on this arithmetic, so an id registered inside the block would collide with an item.
TEST(OptionIDs, TheFlyoutItemsAreOneBlockOfTwentyAndTheOptionsTheirNames)
{
    EXPECT_TRUE(kFlyoutItemBase.EqualsName("Project/FlyoutMenu/Base"));
    EXPECT_EQ(FlyoutItem(0), kFlyoutItemBase);
    EXPECT_EQ(FlyoutItem(9).GetValue(), kFlyoutItemBase.GetValue() + 9);
    EXPECT_EQ(Kalvex::CItemID("Project/FlyoutMenu/Base", 20, 19).GetValue(), kFlyoutItemBase.GetValue() + 19);
    EXPECT_TRUE(kFlyoutMenuID.EqualsName("Project/Menu/Flyout"));
    EXPECT_TRUE(kOpt_MeasureLinkGrid.EqualsName("tavolin/optionsbar/measure/linkMeasureWithGridSize"));
    EXPECT_TRUE(kOpt_PlaneAngle.EqualsName("tavolin/optionsbar/shared/planeangle"));
    EXPECT_TRUE(kOpt_Flyout.EqualsName("tavolin/optionsbar/shared/Flyout"));
}

TEST(OptionIDs, RoundedValuesGoHalfAwayFromZeroAndKeepTheLow32Bits)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // 2.5 becomes 3 and -2.5 becomes -3. 4294967301 is 2^32 + 5, so its low 32 bits leave 5.
    // 2147483648 is 2^31, whose bits read as the smallest int, written here as -2147483647 - 1
    // because 2147483648 itself does not fit an int. 1e300 and NaN both give 0.
    const struct {
        double v;
        int rounded;
    } cases[] = {{2.5, 3},   {-2.5, -3}, {2.49, 2}, {0.0, 0}, {4294967296.0 + 5, 5}, {2147483648.0, -2147483647 - 1},
                 {1e300, 0}, {nan, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(c.rounded, RoundedOption(c.v)) << c.v;
}

// Gives each test a fresh scene with planes. TearDown runs while the scene still exists and drops
// open edits, because a test such as the grid size drag ends with one open and the next test would
// otherwise start with it.
class Options : public ::testing::Test {
protected:
    DocumentData& Data() { return *scene.document.GetDocumentData(); }
    Document& Doc() { return scene.document; }
    MultiUndoer& Undoer() { return *Data().GetMultiUndoer(); }
    void TearDown() override { ForgetContinuousEdits(); }
    support::FoldScene scene;
};

// Uses a document with no planes instead of the fixture's scene. The three exports and the grids
// need a plane, while the edges, both measurement switches and the 3D layer stay enabled without
// one.
TEST(OptionsWithoutPlanes, RenderGridsAndTheExportsNeedAPlane)
{
    support::ShellDocument doc;
    for (int n : {kFlyout_RenderGrids, kFlyout_ExportDXF, kFlyout_Export3DS, kFlyout_ExportORX})
        EXPECT_FALSE(Enabled(doc.document, Item(n))) << n;
    for (int n : {kFlyout_ShowEdges, kFlyout_ShowMeasurements, kFlyout_RenderMeasurements, kFlyout_Return3DLayer})
        EXPECT_TRUE(Enabled(doc.document, Item(n))) << n;
}

TEST_F(Options, WithPlanesOfAValidProjectionEveryFlyoutOutputIsEnabled)
{
    // The enabled state of these outputs is only worth testing once the scene is known to have a
    // usable projection, hence the assertion first.
    ASSERT_TRUE(scene.Planes().HasValidProjection());
    for (int n : {kFlyout_RenderGrids, kFlyout_ExportDXF, kFlyout_Export3DS, kFlyout_ExportORX})
        EXPECT_TRUE(Enabled(Doc(), Item(n))) << n;
}

TEST_F(Options, MultiPlaneAndClipItemsFollowTheEditingTools)
{
    // Walks tool ids 1 to 10. Both items are enabled for 3, 4, 5 and 9 and disabled for the other
    // six, so a renumbered tool id shows up here.
    for (int tool = 1; tool <= 10; ++tool) {
        Data().SetCurTool(ToolID(tool));
        const bool editing = tool == 3 || tool == 4 || tool == 5 || tool == 9;
        EXPECT_EQ(editing, Enabled(Doc(), Item(kFlyout_MultiSurface))) << tool;
        EXPECT_EQ(editing, Enabled(Doc(), Item(kFlyout_ClipToSurface))) << tool;
    }
}

TEST_F(Options, ChoosingACheckedSwitchTurnsItOffAndAgainOn)
{
    struct Case {
        int item;
        // A pointer to the getter lets one loop check each switch against the document itself, not
        // only against what OptionValue reports.
        bool (DocumentData::*get)() const;
    } cases[] = {{kFlyout_ShowEdges, &DocumentData::GetShowEdges},
                 {kFlyout_ShowMeasurements, &DocumentData::GetShowMeasurements},
                 {kFlyout_RenderGrids, &DocumentData::GetWriteGrids},
                 {kFlyout_RenderMeasurements, &DocumentData::GetWriteMeasurements},
                 {kFlyout_Return3DLayer, &DocumentData::GetReturn3DLayer}};
    for (const Case& c : cases) {
        // Each switch starts from whatever the document holds, so the test does not depend on the
        // defaults: the opposite value is applied first, then the starting one.
        const bool before = (Data().*c.get)();
        EXPECT_EQ(before ? 1.0 : 0.0, Value(Doc(), Item(c.item))) << c.item;
        EXPECT_TRUE(ApplyOption(Doc(), Item(c.item), before ? 0.0 : 1.0, true));
        EXPECT_EQ(!before, (Data().*c.get)()) << c.item;
        EXPECT_TRUE(ApplyOption(Doc(), Item(c.item), before ? 1.0 : 0.0, true));
        EXPECT_EQ(before, (Data().*c.get)()) << c.item;
    }
    // Only exactly 1 turns a switch on.
    ApplyOption(Doc(), Item(kFlyout_RenderGrids), 0.99, true);
    EXPECT_FALSE(Data().GetWriteGrids());
}

// Stands in for the real exporters and only counts calls, so choosing an export item writes no
// file.
struct CountingExports : ExportCommands {
    void DocumentTo3ds(Document&) override { ++scene3ds; }
    void DocumentToDXF(Document const&) override { ++dxf; }
    void DocumentToORX(Document&) override { ++orx; }
    int scene3ds = 0, dxf = 0, orx = 0;
};

TEST_F(Options, EachExportItemCallsItsExporterOnceAndIsNeverChecked)
{
    CountingExports exports;
    // Install hands back the exporter that was set before. It has to be put back before this
    // function ends, because the counting object is a local.
    ExportCommands* previous = ExportCommands::Install(&exports);
    EXPECT_TRUE(ApplyOption(Doc(), Item(kFlyout_ExportDXF), 1.0, true));
    EXPECT_TRUE(ApplyOption(Doc(), Item(kFlyout_Export3DS), 1.0, true));
    EXPECT_TRUE(ApplyOption(Doc(), Item(kFlyout_ExportORX), 1.0, true));
    ExportCommands::Install(previous);
    EXPECT_EQ(1, exports.dxf);
    EXPECT_EQ(1, exports.scene3ds);
    EXPECT_EQ(1, exports.orx);
    // An export is an action with no state to show, so its value stays 0 even after it has been
    // applied with 1.
    for (int n : {kFlyout_ExportDXF, kFlyout_Export3DS, kFlyout_ExportORX})
        EXPECT_EQ(0.0, Value(Doc(), Item(n)));
}

TEST_F(Options, AGridSizeDragIsOneUndoStepAndLeavesOnlyItsOwnEditOpen)
{
    // The grid size belongs to the selected plane's group, so the ground is selected before the
    // option is read or written.
    scene.Planes().Select({scene.ground});
    ASSERT_EQ(30.0, Value(Doc(), kOpt_GridSize));
    // The slider's drag: tracking began (no commit), changes, value changed (commit),
    // tracking ended (no commit).
    ApplyOption(Doc(), kOpt_GridSize, 35.0, false);
    // 35 and 40 are applied without a commit: the document already reads 40, yet the undo list is
    // still empty. The commit at 45 turns the whole drag into one step and closes the edit.
    ApplyOption(Doc(), kOpt_GridSize, 40.0, false);
    EXPECT_EQ(40.0, Value(Doc(), kOpt_GridSize)) << "live";
    EXPECT_EQ(0u, Undoer().Count());
    ApplyOption(Doc(), kOpt_GridSize, 45.0, true);
    EXPECT_EQ(1u, Undoer().Count());
    EXPECT_FALSE(ContinuousEditOpen(kOpt_GridSize));
    // The message that ends tracking repeats 45 without a commit. It opens an edit for the grid
    // size alone and adds no step, so the count stays at 1.
    ApplyOption(Doc(), kOpt_GridSize, 45.0, false);
    EXPECT_TRUE(ContinuousEditOpen(kOpt_GridSize));
    EXPECT_FALSE(ContinuousEditOpen(kOpt_MeasureLength));
    EXPECT_FALSE(ContinuousEditOpen(kOpt_PlaneAngle));
    EXPECT_EQ(1u, Undoer().Count());

    // Undo returns to 30, the size before the first change of the drag, and not to 40, the last
    // live value.
    Undoer().Undo();
    EXPECT_EQ(30.0, scene.group->GetTickDistance());
}

TEST_F(Options, AnEnteredValueBeginsAndCommitsInOneCall)
{
    scene.Planes().Select({scene.ground});
    // No uncommitted change came first, so this one call must record the old size of 30 and post
    // the step that undo uses.
    ApplyOption(Doc(), kOpt_GridSize, 60.0, true);
    EXPECT_EQ(60.0, scene.group->GetTickDistance());
    EXPECT_EQ(1u, Undoer().Count());
    Undoer().Undo();
    EXPECT_EQ(30.0, scene.group->GetTickDistance());
}

struct ParamLog : Listener<ChangeBrushParamsMessage const&> {
    void ListenToMessage(ChangeBrushParamsMessage const&) override { ++heard; }
    int heard = 0;
};

TEST_F(Options, BrushOptionsReachTheirManagerAndOnlyTheHealModeIsStoredSilently)
{
    CloneBrushModeManager& clone = *Data().GetCloneBrushModeManager();
    PaintBrushModeManager& paint = *Data().GetPaintBrushModeManager();
    ParamLog cloneLog;
    clone.RegisterForChangeBrushParam(&cloneLog);

    ApplyOption(Doc(), kOpt_CloneWidth, 41.6, true);
    ApplyOption(Doc(), kOpt_CloneHardness, 12.5, true);
    ApplyOption(Doc(), kOpt_CloneOpacity, 70.0, true);
    // The count is taken after the three slider options, so that only a message caused by the heal
    // mode could change it.
    const int heardBeforeHeal = cloneLog.heard;
    ApplyOption(Doc(), kOpt_CloneBlending, 2.0, true);
    EXPECT_EQ(heardBeforeHeal, cloneLog.heard) << "the heal mode broadcasts nothing";
    EXPECT_EQ(42, clone.GetBrushWidth());
    EXPECT_EQ(13, clone.GetHardness());
    EXPECT_EQ(70, clone.GetOpacity());
    EXPECT_EQ(2, clone.GetBlending());
    EXPECT_EQ(42.0, Value(Doc(), kOpt_CloneWidth));
    EXPECT_EQ(2.0, Value(Doc(), kOpt_CloneBlending));

    // The paint brush has its own opacity and blending in its own manager, apart from the clone
    // brush's options of the same kind.
    ApplyOption(Doc(), kOpt_BrushOpacity, 55.0, true);
    EXPECT_EQ(55, paint.GetOpacity());
    ApplyOption(Doc(), kOpt_BrushBlending, 1.0, true);
    EXPECT_EQ(1, paint.GetBlending());

    ApplyOption(Doc(), kOpt_CloneAlign, 0.0, true);
    EXPECT_FALSE(clone.GetAligned());
    EXPECT_EQ(0.0, Value(Doc(), kOpt_CloneAlign));
}

TEST_F(Options, ThePaintColourIsItsLow24BitsWithFlagZero)
{
    // 0x7F123456 loses its top byte 0x7F, leaving red 0x12, green 0x34 and blue 0x56. A double
    // holds a 32-bit integer exactly, so the colour survives the trip as a number.
    ApplyOption(Doc(), kOpt_BrushColor, double(0x7F123456), true);
    const RGBColor c = Data().GetPaintBrushModeManager()->GetCurrentBrushColor();
    EXPECT_EQ(0, c.flag);
    EXPECT_EQ(0x12, c.r);
    EXPECT_EQ(0x34, c.g);
    EXPECT_EQ(0x56, c.b);
    EXPECT_EQ(double(0x123456), Value(Doc(), kOpt_BrushColor));
}

TEST_F(Options, TheSelectionsHealModeChangesOnlyOnCommittingMessages)
{
    MarqueeModeManager& marquee = *Data().GetMarqueeModeManager();
    int low = 0, high = 0;
    const int before = marquee.GetAdjustLighting(low, high);
    // Picks a mode that is sure to differ from the current one: 2 when it is 1, otherwise 1.
    // Applying the same mode would prove nothing.
    const int other = before == 1 ? 2 : 1;
    // The uncommitted call still returns true, since the id is known, but the mode stays as it
    // was. Unlike the grid size, this option has no live preview.
    EXPECT_TRUE(ApplyOption(Doc(), kOpt_MarqueeBlending, other, false));
    EXPECT_EQ(before, marquee.GetAdjustLighting(low, high));
    EXPECT_TRUE(ApplyOption(Doc(), kOpt_MarqueeBlending, other, true));
    EXPECT_EQ(other, marquee.GetAdjustLighting(low, high));
    EXPECT_EQ(double(other), Value(Doc(), kOpt_MarqueeBlending));
}

TEST_F(Options, WithoutAFloatingCopyTheFlipsAreDisabled)
{
    // The flips act on a floating copy and the scene has none, so they read 0 and are disabled.
    // The selection's feathering can be set before there is a selection.
    EXPECT_FALSE(Enabled(Doc(), kOpt_TransformFlip));
    EXPECT_FALSE(Enabled(Doc(), kOpt_TransformFlop));
    EXPECT_EQ(0.0, Value(Doc(), kOpt_TransformFlip));
    EXPECT_TRUE(Enabled(Doc(), kOpt_MarqueeHardness)) << "feathering with no selection";
}

TEST_F(Options, UnknownIdsReadZeroDisabledAndAreDeclined)
{
    // Items 10 and 19 lie inside the reserved block of twenty but stand for no option, so they are
    // declined like a made-up or null id. The flyout button's own id has no value either.
    for (CObjID id : {kOpt_Flyout, CObjID("tavolin/optionsbar/bogus"), CObjID(), Item(10), Item(19)}) {
        // Starts as true so that the check below proves OptionValue clears the flag even for an id
        // it does not know.
        bool enabled = true;
        EXPECT_EQ(0.0, double(OptionValue(Doc(), id, enabled)));
        EXPECT_FALSE(enabled);
        EXPECT_FALSE(ApplyOption(Doc(), id, 1.0, true));
    }
    EXPECT_TRUE(ApplyOption(Doc(), kOpt_AutoRevert, 0.0, true));
    EXPECT_FALSE(Data().GetAutoRevertToEditTool());
}

TEST_F(Options, SomethingToApplyIsAnUndoStepOrAnOutputToRender)
{
    EXPECT_FALSE(HasSomethingToApply(Doc()));
    // Each output is switched off again before the next is tried, so every round shows that this
    // one output alone is enough to give OK something to do.
    for (int n : {kFlyout_RenderGrids, kFlyout_RenderMeasurements, kFlyout_Return3DLayer}) {
        ApplyOption(Doc(), Item(n), 1.0, true);
        EXPECT_TRUE(HasSomethingToApply(Doc())) << n;
        ApplyOption(Doc(), Item(n), 0.0, true);
        EXPECT_FALSE(HasSomethingToApply(Doc())) << n;
    }
    scene.Planes().Select({scene.ground});
    // With the outputs off, the committed grid size is the only reason left: it puts one step on
    // the undo list.
    ApplyOption(Doc(), kOpt_GridSize, 50.0, true);
    EXPECT_TRUE(HasSomethingToApply(Doc()));
}

} // namespace
