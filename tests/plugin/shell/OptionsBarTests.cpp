// The options bar over a dialog-shaped layout on the headless back end: its binding,
// start, refresh, messages, OK rule and help line.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/editing/CloneBrushModeManager.h"
#include "core/editing/MarqueeModeManager.h"
#include "core/editing/PaintBrushModeManager.h"
#include "core/model/MultiUndoer.h"
#include "core/model/Transaction.h"
#include "core/tools/HelperText.h"
#include "framework/controls/drawn/CFlyoutPopup.h"
#include "framework/controls/drawn/CPopupSlider.h"
#include "framework/controls/drawn/CStaticText.h"
#include "framework/controls/drawn/CSwitchPane.h"
#include "framework/controls/native/CCheckButton.h"
#include "framework/controls/native/CPushButton.h"
#include "framework/controls/native/CRadioPopup.h"
#include "framework/controls/native/CValMsg.h"
#include "framework/foundation/CMenuMessage.h"
#include "framework/layout/CExpressView.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/CMenuItem.h"
#include "framework/ui/CPopup.h"
#include "framework/ui/CWindowState.h"
#include "framework/ui/ViewFixture.h"
#include "plugin/shell/CQNColorPane.h"
#include "plugin/shell/OptionsBar.h"
#include "plugin/shell/OptionsBarOptions.h"
#include "plugin/shell/ToolSet.h"
#include "support/DocumentPlanes.h"
#include "support/FoldScene.h"
#include "support/PlaneBoxes.h"
#include "support/ShellDocument.h"

using namespace Kalvex;
using Tavolin::OptionsBar;

namespace {

// Drives the options bar as a dialog would and checks what reaches the document, the controls, the
// OK button and the help line. The string builders compose a layout, Build turns it into panes,
// finds the bar, gives it a document and initialises it, and the tests then send value messages or
// change the document directly. Changes travel both ways: a message to the bar edits the document,
// and a change in the document refreshes the current panel. Setup must come before InitializeView,
// and until the latter has run the bar declines values. The fixture owns the window and the
// dialog, while each document belongs to its test.
std::string Slider(const char* id, int low, int high)
{
    return std::string("CPopupSlider(view_id: 'tavolin/optionsbar/") + id + "', slider_minimum: " + std::to_string(low)
        + ", slider_maximum: " + std::to_string(high) + ", width: 20, height: 20);";
}
std::string Popup(const char* id)
{
    return std::string("CRadioPopup(view_id: 'tavolin/optionsbar/") + id + "', width: 90, height: 20);";
}
std::string Check(const char* id)
{
    return std::string("CCheckButton(view_id: 'tavolin/optionsbar/") + id
        + "', button_label: 'x', width: 60, height: 20);";
}
// Builds the panel of one tool, a row whose view id ends in the tool's name. The flyout button
// comes first unless it is left out, which is how a panel lacking that control is made.
std::string Case(const char* tool, const std::string& controls, bool flyout = true)
{
    return std::string("CCasePane(view_id: 'tavolin/tool/") + tool
        + "', placement: place_row, width: 560, height: 30) { "
        + (flyout ? "CFlyoutPopup(view_id: 'tavolin/optionsbar/shared/Flyout', width: 16, height: 16); " : "")
        + controls + " }";
}

// A constant without an id parameter, because the eyedropper and brush panels both hold a swatch
// with this same view id.
const char* kColor = "CQNColorPane(view_id: 'tavolin/optionsbar/brush/color', width: 24, height: 24);";

// Lays out one panel for each of the ten tools. Some ids occur twice, such as the grid size under
// arrow and create, so a control can only be told apart together with its panel. The flag removes
// the flyout button from the hand panel alone.
std::string Panels(bool withHandFlyout = true)
{
    return Case("arrow", Slider("shared/gridsize", 1, 1000) + Slider("shared/planeangle", -180, 180))
        + Case("create", Slider("shared/gridsize", 1, 1000) + Slider("shared/planeangle", -180, 180))
        + Case("marquee",
               Slider("marquee/hardness", 0, 50) + Slider("marquee/opacity", 0, 100) + Popup("marquee/blending")
                   + Popup("marquee/movemode"))
        + Case("stamp",
               Slider("clone/width", 1, 500) + Slider("clone/hardness", 0, 100) + Slider("clone/opacity", 1, 100)
                   + Popup("clone/blending") + Check("clone/align"))
        + Case("transform", Check("transform/flip") + Check("transform/flop")) + Case("hand", "", withHandFlyout)
        + Case("zoom", "") + Case("eyedropper", kColor)
        + Case("brush",
               Slider("brush/width", 1, 500) + Slider("brush/hardness", 0, 100) + Slider("brush/opacity", 1, 100)
                   + Popup("brush/blending") + kColor)
        + Case("measure", Slider("measure/length", 1, 999) + Check("measure/linkMeasureWithGridSize"));
}

// The dialog's shape: the bar two panes below the pane that holds the help line, which
// sits in the pane that holds OK and the tool switcher.
std::string Dialog(bool complete = true)
{
    // An incomplete dialog has no tool switcher, OK button or help line, and its hand panel has no
    // flyout button. The bar itself and its ten panels are there in both forms.
    std::string switcher = complete ? "CSwitchPane(view_id: 'tavolin/tool/switcher', width: 40, height: 40) { "
                                      "CCasePane(view_id: 'tavolin/tool/basic'); "
                                      "CCasePane(view_id: 'tavolin/tool/premium'); } "
                                    : "";
    std::string ok =
        complete ? "CPushButton(view_id: 'Project/Dialog/OKButton', button_label: 'OK', width: 80, height: 20);" : "";
    // The nesting matters as much as the controls, since the bar has to find the help line, the
    // switcher and OK outside its own pane. Moving a pane to another level changes what these
    // tests prove.
    return "CPane(view_id: 'Project/Dialog', placement: place_column, width: 600, height: 200) { "
           "CPane(placement: place_column, width: 600, height: 80) { "
           "CPane(width: 600, height: 40) { OptionsBar(view_id: 'tavolin/optionsbar', width: 600, height: 40) { "
        + Panels(complete) + " } } "
        + (complete ? "CStaticText(view_id: 'tavolin/help_text', width: 560, height: 16); " : "") + "} " + switcher + ok
        + " }";
}

// Holds one window and one dialog at a time, with helpers that look up controls in them and send
// messages to the bar.
class OptionsBarTest : public viewtest::ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        window = std::make_unique<viewtest::TestContext>(CRectL(0, 0, 640, 240));
        window->Open();
    }
    void TearDown() override
    {
        // The dialog goes before the window it was made in, and the base class is torn down last.
        // A test's document is a local of its body, so in most tests it is already gone when the
        // bar is destroyed here.
        dialog.reset();
        window.reset();
        Tavolin::ForgetContinuousEdits();
        ViewTest::TearDown();
    }
    // Returns null when the layout cannot be made or holds no bar, so callers assert on the
    // result. It may be called again in one test: the new dialog is made first, then reset
    // destroys the old one, and pointers into the old dialog must not be used after that.
    OptionsBar* Build(Tavolin::Document& document, bool complete = true)
    {
        CExpressView ev;
        dialog.reset(ev.MakePane(Dialog(complete).c_str(), *window));
        if (!dialog)
            return nullptr;
        bar = dynamic_cast<OptionsBar*>(dialog->FindChildPane(CObjID("tavolin/optionsbar"), true));
        if (!bar)
            return nullptr;
        // The bar needs its document before the view is initialised, because initialising chooses
        // the starting tool from whether the document has planes.
        bar->Setup(&document);
        bar->InitializeView();
        return bar;
    }
    // Looks for the panel first and for the control inside it, because an id such as
    // shared/gridsize occurs in more than one panel. Gives null when the panel or control is
    // missing or the control is of another type.
    template <typename T>
    T* In(const char* tool, const char* id)
    {
        CPane* panel = bar->FindChildPane(CObjID((std::string("tavolin/tool/") + tool).c_str()), false);
        return panel
            ? dynamic_cast<T*>(panel->FindChildPane(CObjID((std::string("tavolin/optionsbar/") + id).c_str()), true))
            : nullptr;
    }
    // Null in a dialog built incomplete, as is the help line below.
    CPushButton* OK()
    {
        return dynamic_cast<CPushButton*>(dialog->FindChildPane(CObjID("Project/Dialog/OKButton"), true));
    }
    CStaticText* HelpLine()
    {
        return dynamic_cast<CStaticText*>(dialog->FindChildPane(CObjID("tavolin/help_text"), true));
    }
    // The index is a position in the menu, separators included, and not a flyout item number:
    // position 5 holds item 8.
    CMenuItem* FlyoutItemAt(unsigned int index) { return bar->GetFlyoutMenu()->GetItem(index); }
    // Sends the bar a number message as a control would, but with no sender, so only the id,
    // reason and value can guide it. The reasons used in these tests are 2 for a changed value, 4
    // for text being typed, 5 for text entered, and 6, 7 and 8 for the start, course and end of a
    // drag.
    bool Value(int reason, const CObjID& id, double v)
    {
        return bar->HandleValue(CValMsg<CNumber>(nullptr, id, reason, v, v, v));
    }

    std::unique_ptr<viewtest::TestContext> window;
    std::unique_ptr<CPane> dialog;
    // Points into the dialog, which owns it, and is replaced by each Build. It dangles once the
    // dialog has been reset.
    OptionsBar* bar = nullptr;
};

TEST_F(OptionsBarTest, WithoutPlanesTheCreatePanelShowsAndWithPlanesTheEditPanel)
{
    support::ShellDocument empty;
    ASSERT_NE(nullptr, Build(empty.document));
    // The bar itself chose this tool during Build, since the test sets none. A document without
    // planes starts on creating one, and the scene below, which has planes, starts on editing.
    EXPECT_EQ(Tavolin::kToolCreatePlane, empty.Data().GetCurTool());
    EXPECT_TRUE(bar->GetCaseID().EqualsName("tavolin/tool/create"));
    EXPECT_EQ("Click the four corners of a perspective plane or object in the image to create an editing plane. Tear "
              "off perpendicular planes from the stretch nodes of existing planes.",
              HelpLine()->GetText().GetUTF8String());
    auto* switcher = dynamic_cast<CSwitchPane*>(dialog->FindChildPane(CObjID("tavolin/tool/switcher"), true));
    ASSERT_NE(nullptr, switcher);
    EXPECT_TRUE(switcher->GetCaseID().EqualsName("tavolin/tool/premium"));
    // The bar registers itself as the one help-text object that the rest of the program reaches
    // through Get.
    EXPECT_EQ(Tavolin::HelperText::Get(), bar);

    support::FoldScene scene;
    // This second Build replaces the first dialog while its document is still alive.
    ASSERT_NE(nullptr, Build(scene.document));
    EXPECT_EQ(Tavolin::kToolEditPlane, scene.document.GetDocumentData()->GetCurTool());
    EXPECT_TRUE(bar->GetCaseID().EqualsName("tavolin/tool/arrow"));
    dialog.reset();
    EXPECT_EQ(nullptr, Tavolin::HelperText::Get()) << "the help-text object lives with the bar";
}

TEST_F(OptionsBarTest, EachPanelBindsItsControlsInTableOrder)
{
    support::ShellDocument doc;
    ASSERT_NE(nullptr, Build(doc.document));
    // Lists the bound controls of one tool in the order the bar holds them, with the common prefix
    // cut off: tavolin/optionsbar/clone/width becomes clone/width.
    auto ids = [&](Tavolin::ToolID tool) {
        std::vector<std::string> out;
        for (const Tavolin::ControlData& c : bar->Panels().at(tool)) {
            // GetName reports the length through its argument, and the string is built from
            // pointer and length together.
            unsigned int length = 0;
            const char* name = c.id.GetName(length);
            out.push_back(std::string(name, length).substr(std::string("tavolin/optionsbar/").size()));
        }
        return out;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(V({"shared/Flyout"}), ids(Tavolin::kToolHand));
    EXPECT_EQ(V({"shared/Flyout"}), ids(Tavolin::kToolZoom));
    EXPECT_EQ(V({"shared/Flyout", "brush/color"}), ids(Tavolin::kToolEyedropper));
    EXPECT_EQ(V({"shared/Flyout", "clone/width", "clone/hardness", "clone/opacity", "clone/blending", "clone/align"}),
              ids(Tavolin::kToolCloneStamp));
    EXPECT_EQ(V({"shared/Flyout", "measure/length", "measure/linkMeasureWithGridSize"}), ids(Tavolin::kToolMeasure));
    EXPECT_EQ(10u, bar->Panels().size());
    for (const auto& [tool, controls] : bar->Panels())
        for (const Tavolin::ControlData& c : controls) {
            // Each comparison counts as 0 or 1, so the sum is the number of control pointers set.
            // Exactly 1 means that the control was found in the layout and recognised as a single
            // kind.
            const int set = (c.button != nullptr) + (c.popup != nullptr) + (c.slider != nullptr)
                + (c.colorPane != nullptr) + (c.flyout != nullptr);
            EXPECT_EQ(1, set) << tool;
        }
    // The shared ids are two controls, each in its own panel.
    const Tavolin::ControlData& eyedropper = bar->Panels().at(Tavolin::kToolEyedropper).back();
    const Tavolin::ControlData& brush = bar->Panels().at(Tavolin::kToolBrush).back();
    EXPECT_NE(eyedropper.colorPane, brush.colorPane);
    // The swatch is the eyedropper's second and last control, so back() reaches it. Comparing it
    // with the pane found inside that panel shows that the bar did not bind the brush's swatch of
    // the same id.
    EXPECT_EQ(In<Tavolin::CQNColorPane>("eyedropper", "brush/color"), eyedropper.colorPane);
    EXPECT_NE(In<CPane>("arrow", "shared/gridsize"), In<CPane>("create", "shared/gridsize"));
    // Every flyout button shows the one menu; the pop-ups got their items.
    EXPECT_EQ(bar->GetFlyoutMenu(), In<CFlyoutPopup>("hand", "shared/Flyout")->GetMenu());
    EXPECT_EQ(bar->GetFlyoutMenu(), In<CFlyoutPopup>("measure", "shared/Flyout")->GetMenu());
    // The layout gives these pop-ups no items, so the three and the two counted here were added by
    // the bar.
    EXPECT_EQ(3u, In<CRadioPopup>("marquee", "marquee/blending")->ItemCount());
    EXPECT_EQ(2u, In<CRadioPopup>("marquee", "marquee/movemode")->ItemCount());
}

TEST_F(OptionsBarTest, BothColourSwatchesAreRefreshedEachInItsPanel)
{
    support::ShellDocument doc;
    ASSERT_NE(nullptr, Build(doc.document));
    Tavolin::RGBColor c;
    c.r = 0x20;
    c.g = 0x40;
    c.b = 0x60;
    doc.Data().SetCurTool(Tavolin::kToolEyedropper);
    // Setting the colour in the manager is enough to refresh the bar, with no message sent to it.
    doc.Data().GetPaintBrushModeManager()->SetCurrentBrushColor(c);
    // The components 0x20, 0x40 and 0x60 pack into 0x204060. The mask drops the top byte of the
    // colour, which is not part of this comparison.
    EXPECT_EQ(0x204060u, In<Tavolin::CQNColorPane>("eyedropper", "brush/color")->GetColor().Value() & 0xFFFFFFu);
    EXPECT_NE(0x204060u, In<Tavolin::CQNColorPane>("brush", "brush/color")->GetColor().Value() & 0xFFFFFFu)
        << "only the current panel is refreshed";
    support::DocumentPlanes planes(doc.document);
    planes.Add(planes.NewGroup(),
               support::MakeBox(Tavolin::Point<double>(100, 300), Tavolin::Point<double>(900, 250),
                                Tavolin::Point<double>(-400, 200), 0.3));
    // No new colour is set here. Switching the tool makes the brush panel current, and its refresh
    // picks up the colour stored earlier.
    doc.Data().SetCurTool(Tavolin::kToolBrush);
    EXPECT_EQ(0x204060u, In<Tavolin::CQNColorPane>("brush", "brush/color")->GetColor().Value() & 0xFFFFFFu);
}

TEST_F(OptionsBarTest, OKIsDisabledAtSetUpAndThenFollowsTheUndoStateAndTheOutputOptions)
{
    support::FoldScene scene;
    Tavolin::DocumentData& data = *scene.document.GetDocumentData();
    // Set before Build, so that OK has neither an output to render nor an undo step when the bar
    // is set up.
    data.SetWriteGrids(false);
    ASSERT_NE(nullptr, Build(scene.document));
    ASSERT_NE(nullptr, OK());
    EXPECT_FALSE(OK()->IsAble());
    // Changed on the document directly: the bar hears of it and updates OK without a message of
    // its own.
    data.SetWriteGrids(true);
    EXPECT_TRUE(OK()->IsAble()) << "render grids with nothing to undo";
    data.SetWriteGrids(false);
    EXPECT_FALSE(OK()->IsAble());
    scene.Planes().Select({scene.ground});
    EXPECT_TRUE(Value(5, Tavolin::kOpt_GridSize, 55));
    EXPECT_TRUE(OK()->IsAble()) << "an undoable step";
    // Undoing the only step leaves nothing to apply, so OK goes back to disabled.
    data.GetMultiUndoer()->Undo();
    EXPECT_FALSE(OK()->IsAble());
}

TEST_F(OptionsBarTest, TheFlyoutsItemsStandAtTheirMenuPositionsAndToggleWhenChosen)
{
    support::FoldScene scene;
    Tavolin::DocumentData& data = *scene.document.GetDocumentData();
    ASSERT_NE(nullptr, Build(scene.document));
    CMenu& menu = *bar->GetFlyoutMenu();
    // There are 13 positions for only ten items, because separators take positions too. Position 2
    // is one and has a null id.
    ASSERT_EQ(13u, menu.ItemCount());
    EXPECT_EQ(Tavolin::FlyoutItem(8), FlyoutItemAt(5)->GetID());
    EXPECT_EQ(Tavolin::FlyoutItem(9), FlyoutItemAt(9)->GetID());
    EXPECT_TRUE(FlyoutItemAt(2)->GetID().IsNull());
    EXPECT_TRUE(menu.GetMenuID().EqualsName("Project/Menu/Flyout"));
    // The receiver is held as a messenger pointer, so the bar is converted to that base before the
    // two are compared.
    EXPECT_EQ(static_cast<CMessenger*>(bar), menu.GetReceiver());
    // Command-H, Command-Shift-H, Command-E and Command-Shift-E: letters from key 10 ("A").
    const struct {
        // Key codes count on from 10 for A, so E is 14 and H is 17. Modifier 1 is Command and 9 is
        // Command and Shift, 1 + 8. Position 3 has no shortcut, so both its numbers are 0.
        unsigned int index, key, modifiers;
    } keys[] = {{0, 17, 1}, {1, 17, 9}, {7, 14, 1}, {8, 14, 9}, {3, 0, 0}};
    for (const auto& k : keys) {
        auto* item = dynamic_cast<CTextItem*>(FlyoutItemAt(k.index));
        ASSERT_NE(nullptr, item) << k.index;
        EXPECT_EQ(k.key, item->GetCommand().GetKey()) << k.index;
        EXPECT_EQ(k.modifiers, item->GetCommand().GetModifiers().GetFlags()) << k.index;
    }
    EXPECT_EQ("Export for Kinemar (.orx)...", dynamic_cast<CTextItem*>(FlyoutItemAt(9))->GetText().GetUTF8String());

    ASSERT_TRUE(data.GetShowEdges());
    EXPECT_TRUE(FlyoutItemAt(0)->IsChecked());
    // The command is built from the item as it stands. A checked item turns its switch off, and
    // the refresh that follows takes away the check mark, so the same call turns the switch on
    // again.
    EXPECT_TRUE(bar->HandleCommand(CMenuCommand(*FlyoutItemAt(0))));
    EXPECT_FALSE(data.GetShowEdges());
    EXPECT_FALSE(FlyoutItemAt(0)->IsChecked()) << "the refresh unchecks it";
    EXPECT_TRUE(bar->HandleCommand(CMenuCommand(*FlyoutItemAt(0))));
    EXPECT_TRUE(data.GetShowEdges());
    EXPECT_TRUE(FlyoutItemAt(0)->IsChecked());
}

TEST_F(OptionsBarTest, TheMultiPlaneAndClipItemsAreEnabledOnlyForTheEditingTools)
{
    support::FoldScene scene;
    Tavolin::DocumentData& data = *scene.document.GetDocumentData();
    ASSERT_NE(nullptr, Build(scene.document));
    // Positions 11 and 12 must follow the tool each time it changes, not just at set-up. Among the
    // tools listed, 3, 4 and 9 enable them, while the render grids item at position 3 stays
    // enabled throughout because the scene has a valid projection.
    for (int tool : {1, 2, 3, 4, 6, 7, 8, 9, 10}) {
        data.SetCurTool(Tavolin::ToolID(tool));
        const bool editing = tool == 3 || tool == 4 || tool == 9;
        EXPECT_EQ(editing, FlyoutItemAt(11)->IsEnabled()) << tool;
        EXPECT_EQ(editing, FlyoutItemAt(12)->IsEnabled()) << tool;
        EXPECT_TRUE(FlyoutItemAt(3)->IsEnabled()) << "render grids with a valid projection";
    }
}

TEST_F(OptionsBarTest, WithoutPlanesTheOutputsOfPlanesAreDisabled)
{
    // A document without planes leaves the grids and the three exports with nothing to work on,
    // whereas rendering measurements does not depend on a plane.
    support::ShellDocument doc;
    ASSERT_NE(nullptr, Build(doc.document));
    EXPECT_FALSE(FlyoutItemAt(3)->IsEnabled()); // render grids
    EXPECT_FALSE(FlyoutItemAt(7)->IsEnabled()); // DXF
    EXPECT_FALSE(FlyoutItemAt(8)->IsEnabled()); // 3DS
    EXPECT_FALSE(FlyoutItemAt(9)->IsEnabled()); // exchange file
    EXPECT_TRUE(FlyoutItemAt(4)->IsEnabled()); // render measurements
}

TEST_F(OptionsBarTest, ASliderDragIsOneUndoStepAndItsIntermediateValuesAreLive)
{
    support::FoldScene scene;
    ASSERT_NE(nullptr, Build(scene.document));
    scene.Planes().Select({scene.ground});
    Tavolin::MultiUndoer& undoer = *scene.document.GetDocumentData()->GetMultiUndoer();
    // The messages come in the order a slider sends them: 6 begins the drag, 7 reports each value
    // on the way, 2 gives the final value and 8 ends the drag. The undo list stays empty until
    // reason 2 arrives, and the 8 after it adds no second step.
    EXPECT_TRUE(Value(6, Tavolin::kOpt_GridSize, 30));
    EXPECT_TRUE(Value(7, Tavolin::kOpt_GridSize, 40));
    EXPECT_EQ(40, scene.group->GetTickDistance());
    EXPECT_TRUE(Value(7, Tavolin::kOpt_GridSize, 50));
    EXPECT_EQ(0u, undoer.Count());
    EXPECT_TRUE(Value(2, Tavolin::kOpt_GridSize, 50));
    EXPECT_TRUE(Value(8, Tavolin::kOpt_GridSize, 50));
    EXPECT_EQ(1u, undoer.Count());
    // The message had no sender, so the slider can only show 50 because the bar wrote the
    // document's value back into it.
    EXPECT_DOUBLE_EQ(50.0, double(In<CPopupSlider>("arrow", "shared/gridsize")->GetValue()));
    undoer.Undo();
    EXPECT_EQ(30, scene.group->GetTickDistance());
    // Undo is called on the document, and the slider still returns to 30, so the controls follow
    // changes that did not start in the bar.
    EXPECT_DOUBLE_EQ(30.0, double(In<CPopupSlider>("arrow", "shared/gridsize")->GetValue())) << "refreshed";
}

TEST_F(OptionsBarTest, TextTypedIntoANumberFieldIsOneStepWhenEnteredAndUndoesAndRedoesInOrder)
{
    support::FoldScene scene;
    ASSERT_NE(nullptr, Build(scene.document));
    scene.Planes().Select({scene.ground});
    Tavolin::MultiUndoer& undoer = *scene.document.GetDocumentData()->GetMultiUndoer();
    ASSERT_EQ(30, scene.group->GetTickDistance());
    // "250" typed a key at a time: the field reports each text, then Return enters it,
    // and the field enters it once more when it lets the focus go.
    for (double typed : {2.0, 25.0, 250.0}) {
        // The bar takes the message, hence true, but leaves the document alone. Otherwise typing
        // 250 would pass through sizes 2 and 25 and could leave steps for them.
        EXPECT_TRUE(Value(4, Tavolin::kOpt_GridSize, typed));
        EXPECT_EQ(30, scene.group->GetTickDistance()) << "typing alone changes nothing";
    }
    EXPECT_TRUE(Value(5, Tavolin::kOpt_GridSize, 250));
    // The second entry repeats the value the document already has, so it posts nothing and the
    // count stays at 1.
    EXPECT_TRUE(Value(5, Tavolin::kOpt_GridSize, 250));
    EXPECT_EQ(250, scene.group->GetTickDistance());
    EXPECT_EQ(1u, undoer.Count());
    const double expected[] = {30, 250, 30, 250};
    for (double tick : expected) {
        // An expected 30 is reached by undo and an expected 250 by redo, so the loop goes back and
        // forth twice over the same step.
        tick == 30 ? undoer.Undo() : undoer.Redo();
        EXPECT_EQ(tick, scene.group->GetTickDistance());
    }
    EXPECT_EQ(1u, undoer.Count());
}

TEST_F(OptionsBarTest, EnteringAnUntypedFieldOrTextARefreshReplacedChangesNothing)
{
    support::FoldScene scene;
    ASSERT_NE(nullptr, Build(scene.document));
    scene.Planes().Select({scene.ground});
    Tavolin::MultiUndoer& undoer = *scene.document.GetDocumentData()->GetMultiUndoer();
    // A committing message alone does not make a step: 30 is what the document already holds.
    EXPECT_TRUE(Value(5, Tavolin::kOpt_GridSize, 30)) << "Return on the value as it stands";
    EXPECT_EQ(0u, undoer.Count());
    // Takes the size from 30 to 40, so there is one step to undo while other text is waiting in
    // the field.
    EXPECT_TRUE(Value(2, Tavolin::kOpt_GridSize, 40));
    ASSERT_EQ(1u, undoer.Count());
    // Typed, then undone before it was entered: the refresh puts the document's value
    // back in the field, and entering that is no step.
    EXPECT_TRUE(Value(4, Tavolin::kOpt_GridSize, 77));
    undoer.Undo();
    EXPECT_EQ(30, scene.group->GetTickDistance());
    // The message carries 30 and not 77, since the refresh after undo has replaced the typed text.
    EXPECT_TRUE(Value(5, Tavolin::kOpt_GridSize, 30));
    EXPECT_EQ(30, scene.group->GetTickDistance());
    // Posting a new step would discard the undone one, so being able to redo shows that entering
    // 30 posted nothing.
    EXPECT_TRUE(undoer.CanRedo()) << "nothing was posted over the undone step";
}

TEST_F(OptionsBarTest, MessagesOfOtherKindsAndUnknownIdsGoOnUp)
{
    support::FoldScene scene;
    Tavolin::DocumentData& data = *scene.document.GetDocumentData();
    ASSERT_NE(nullptr, Build(scene.document));
    data.SetCurTool(Tavolin::kToolMarquee);
    int low = 0, high = 0;
    const int heal = data.GetMarqueeModeManager()->GetAdjustLighting(low, high);
    // The value is the pop-up's item number, counted from 1. While tracking, with reason 7, the
    // message is handled but the heal mode does not change.
    EXPECT_TRUE(bar->HandleValue(CValMsg<unsigned int>(nullptr, Tavolin::kOpt_MarqueeBlending, 7, 3u, 1u, 1u)));
    EXPECT_EQ(heal, data.GetMarqueeModeManager()->GetAdjustLighting(low, high)) << "tracking changes nothing";
    // With reason 2 the choice is stored, and item 3 becomes the mode 2 because modes count from
    // 0.
    EXPECT_TRUE(bar->HandleValue(CValMsg<unsigned int>(nullptr, Tavolin::kOpt_MarqueeBlending, 2, 3u, 1u, 1u)));
    EXPECT_EQ(2, data.GetMarqueeModeManager()->GetAdjustLighting(low, high)) << "item 3 is the value 2";

    // An id the bar does not know gives false, which lets the message travel on to the panes
    // above.
    EXPECT_FALSE(Value(2, CObjID("tavolin/optionsbar/unknown"), 1));
    // A colour reaches the document and goes on up as well.
    EXPECT_FALSE(bar->HandleValue(
        CValMsg<CColor>(nullptr, Tavolin::kOpt_BrushColor, 2, CColor(0xFF0A0B0Cu), CColor(0u), CColor(0u))));
    // The colour was stored although the call returned false: 0xFF0A0B0C gives red 0x0A and blue
    // 0x0C, without the leading 0xFF.
    const Tavolin::RGBColor c = data.GetPaintBrushModeManager()->GetCurrentBrushColor();
    EXPECT_EQ(0x0A, c.r);
    EXPECT_EQ(0x0C, c.b);
    // A check box's value: 1 is on.
    data.SetCurTool(Tavolin::kToolCloneStamp);
    // The first of the three button values is the new one, so this switches alignment off.
    EXPECT_TRUE(bar->HandleValue(CValMsg<EButtonValue>(nullptr, Tavolin::kOpt_CloneAlign, 2, kOff, kOn, kOn)));
    EXPECT_FALSE(data.GetCloneBrushModeManager()->GetAligned());
}

TEST_F(OptionsBarTest, BeforeItsViewIsInitialisedTheBarChangesNothing)
{
    support::ShellDocument doc;
    CExpressView ev;
    // The steps of Build are repeated here without InitializeView, the call whose absence is being
    // tested.
    dialog.reset(ev.MakePane(Dialog().c_str(), *window));
    bar = dynamic_cast<OptionsBar*>(dialog->FindChildPane(CObjID("tavolin/optionsbar"), true));
    ASSERT_NE(nullptr, bar);
    bar->Setup(&doc.document);
    // The bar counts as updating until its view is initialised. This keeps the values controls
    // report while being set up from being taken for the user's edits.
    ASSERT_TRUE(bar->IsUpdating());
    const int width = doc.Data().GetCloneBrushModeManager()->GetBrushWidth();
    // The width plus 7 is sure to differ from the stored one, so an edit that slipped through
    // would show in the check below.
    EXPECT_FALSE(Value(2, Tavolin::kOpt_CloneWidth, width + 7));
    EXPECT_EQ(width, doc.Data().GetCloneBrushModeManager()->GetBrushWidth());
}

TEST_F(OptionsBarTest, ARefreshAskedForInsideAnEditBracketWaitsForItsEnd)
{
    support::ShellDocument doc;
    ASSERT_NE(nullptr, Build(doc.document));
    doc.Data().SetCurTool(Tavolin::kToolEyedropper);
    Tavolin::CQNColorPane* swatch = In<Tavolin::CQNColorPane>("eyedropper", "brush/color");
    Tavolin::RGBColor c;
    c.r = 0x11;
    {
        // The bracket lasts as long as this object. Its end at the closing brace lets the delayed
        // refresh through.
        Tavolin::Transaction bracket(&doc.document);
        doc.Data().GetPaintBrushModeManager()->SetCurrentBrushColor(c);
        // The colour is already in the manager, but the swatch must not show it yet. Only red is
        // set, so the packed colour to look for is 0x110000.
        EXPECT_NE(0x110000u, swatch->GetColor().Value() & 0xFFFFFFu);
    }
    EXPECT_EQ(0x110000u, swatch->GetColor().Value() & 0xFFFFFFu);
}

TEST_F(OptionsBarTest, EachToolShowsItsDefaultHelpText)
{
    support::FoldScene scene;
    Tavolin::DocumentData& data = *scene.document.GetDocumentData();
    ASSERT_NE(nullptr, Build(scene.document));
    const struct {
        Tavolin::ToolID tool;
        const char* starts;
    } cases[] = {{Tavolin::kToolZoom, "Click to zoom-in"},
                 {Tavolin::kToolHand, "Click+drag, to scroll"},
                 {Tavolin::kToolEyedropper, "Click to select a color"},
                 {Tavolin::kToolBrush, "Click+drag in a plane to paint."},
                 {Tavolin::kToolMeasure, "Click two points to measure"}};
    for (const auto& c : cases) {
        data.SetCurTool(c.tool);
        // Searching backwards from position 0 can only match at the very start, so the result is 0
        // when the line begins with the text and a huge number otherwise.
        EXPECT_EQ(0u, HelpLine()->GetText().GetUTF8String().rfind(c.starts, 0)) << c.starts;
        EXPECT_TRUE(bar->GetCaseID() == Tavolin::CoreToFramework(c.tool));
    }
    // The sizes fill the places in the help text in list order, giving "4 m by 3 m".
    std::list<std::wstring> sizes{L"4 m", L"3 m"};
    bar->SetTrackingHelpText(Tavolin::kHelpSurfaceMeasurement, &sizes);
    EXPECT_EQ("Plane is 4 m by 3 m.", HelpLine()->GetText().GetUTF8String());
}

TEST_F(OptionsBarTest, AMissingSwitcherOKButtonFlyoutOrHelpLineIsSkipped)
{
    support::ShellDocument doc;
    ASSERT_NE(nullptr, Build(doc.document, false));
    EXPECT_EQ(Tavolin::kToolCreatePlane, doc.Data().GetCurTool());
    // The flyout's entry stays first in the hand panel's list even though the layout lacks the
    // button, and its pointer is null. Code that walks the panels has to check the pointers before
    // using them.
    const Tavolin::ControlData& hand = bar->Panels().at(Tavolin::kToolHand).front();
    EXPECT_EQ(nullptr, hand.flyout);
    // Changing the tool would normally update the help line and the flyout, and the output option
    // below would update OK. With none of them present, the bar must still switch its panel.
    doc.Data().SetCurTool(Tavolin::kToolHand);
    doc.Data().SetWriteGrids(true);
    EXPECT_TRUE(bar->GetCaseID().EqualsName("tavolin/tool/hand"));
}

TEST_F(OptionsBarTest, AToolChangeClosesOpenPopupsBeforeThePanelSwitches)
{
    support::ShellDocument doc;
    ASSERT_NE(nullptr, Build(doc.document));
    // Any open popup will do here, since the check asks whether popups are open at all and not
    // which one. The bar is its owner, and it is opened directly instead of through a control.
    CPopup popup(*bar, CFlags<unsigned int>(), CWindowState(), CObjID("test/popup"));
    popup.Popup(CPointL(100, 100), 0, 0, [](double v) { return std::floor(v); });
    ASSERT_TRUE(CPopup::PopupsAreOpen());
    // The tool is changed on the document, not by a click, so nothing but the bar's reaction to
    // the change closes the popup.
    doc.Data().SetCurTool(Tavolin::kToolZoom);
    EXPECT_FALSE(CPopup::PopupsAreOpen());
    EXPECT_TRUE(bar->GetCaseID().EqualsName("tavolin/tool/zoom"));
}

} // namespace
