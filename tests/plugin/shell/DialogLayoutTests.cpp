// The editing dialog's layout resource: the options bar with its ten panels and every
// control bound, the tool palette shown through its switcher with a tip on each tool,
// the help line, OK, and the measurement's length to two decimals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <list>
#include <map>
#include <memory>
#include <string>

#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/tools/EditSurfaceUtils.h"
#include "core/tools/Measurement.h"
#include "core/tools/MeasurementLength.h"
#include "core/tools/MeasurementManager.h"
#include "framework/controls/drawn/CEditNumber.h"
#include "framework/controls/drawn/CEditPopupSlider.h"
#include "framework/controls/drawn/CStaticText.h"
#include "framework/controls/drawn/CSwitchPane.h"
#include "framework/controls/drawn/CToolButton.h"
#include "framework/controls/native/CPushButton.h"
#include "framework/controls/native/CTip.h"
#include "framework/drawing/CRegion.h"
#include "framework/ui/CView.h"
#include "platform/resources/ResourceManager.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/Window.h"
#include "plugin/adapters/KalvexFrameworkView.h"
#include "plugin/shell/OptionsBar.h"
#include "plugin/shell/PDialog.h"
#include "plugin/shell/ToolSet.h"
#include "support/DocumentPlanes.h"
#include "support/RecordingAlertUI.h"
#include "support/ShellDocument.h"
#include "support/TestProcess.h"

using namespace Kalvex;

namespace {

// The least a dialog needs to open: it hands over the test's document and a scale of 1, and its
// actions do nothing. It keeps a reference, so the document has to outlive it.
class Invocation : public Project::PDialogInvocation {
public:
    explicit Invocation(Tavolin::Document& document) : document_(document) {}
    Tavolin::Document* GetDocument() override { return &document_; }
    void SaveImage() override {}
    void SetApplied() override {}
    void ClearPreferences() override {}
    void LoadHostImage() override {}
    void ReportPlanesResult(int) override {}
    double BackingScaleFactor() override { return 1.0; }
    void ScaleDataModel(double) override {}

private:
    Tavolin::Document& document_;
};

// Opens the real dialog resource, headless, over a test document. Each test then reads the
// controls through bar, palette or a search by id, and changes the document's data to see the
// controls follow.
class DialogLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Headless mode is chosen before the process and the dialog are made, so the tests run
        // without a display.
        Native::Application::UseHeadless();
        process = std::make_unique<TestSupport::TestProcess>();
        CView::InitializeClass();
        resources = Native::ResourceManager::Get().OpenFile(std::string(ORTH_BUILD_DIR) + "/resources/Orthelion.rsrc");
        ASSERT_GT(resources, 0);
        palette = std::make_unique<Tavolin::ToolSet>(&doc.document);
        // The invocation is set on the class, not on one dialog, so it is in place before the
        // dialog is constructed and is cleared again in TearDown.
        Project::PDialog::SetInvocation(&invocation);
        dialog = std::make_unique<Project::PDialog>(process.get());
        process->Open();
        dialog->OpenFromResourceName("PDialog.lumo");
        bar = dynamic_cast<Tavolin::OptionsBar*>(dialog->FindChildPane(CObjID("tavolin/optionsbar"), true));
    }
    void TearDown() override
    {
        // The dialog goes first, while the invocation, palette and process it was opened with
        // still exist. The resource file is closed last.
        dialog.reset();
        Project::PDialog::SetInvocation(nullptr);
        palette.reset();
        process.reset();
        Native::ResourceManager::Get().CloseFile(resources);
    }

    support::RecordingAlertUI alerts;
    support::ShellDocument doc;
    // Members are initialised in the order they are declared, so doc has to stay above this line,
    // which binds to its document.
    Invocation invocation{doc.document};
    std::unique_ptr<TestSupport::TestProcess> process;
    short resources = -1;
    std::unique_ptr<Tavolin::ToolSet> palette;
    std::unique_ptr<Project::PDialog> dialog;
    // Points into the dialog's own panes and is not owned; it dies with the dialog.
    Tavolin::OptionsBar* bar = nullptr;
};

TEST_F(DialogLayout, EveryPanelOfTheOptionsBarFindsAllItsControlsOfTheirKinds)
{
    ASSERT_NE(nullptr, bar);
    ASSERT_EQ(10u, bar->Panels().size());
    for (const auto& [tool, controls] : bar->Panels()) {
        // The first entry of each panel is the flyout, and the loop below counts it like the other
        // controls.
        EXPECT_NE(nullptr, controls.front().flyout) << tool;
        for (const Tavolin::ControlData& c : controls) {
            // Adds up the pointers that are set. Exactly one is right: 0 means the control was not
            // found as any of the five kinds, 2 that an entry was bound twice.
            const int set = (c.button != nullptr) + (c.popup != nullptr) + (c.slider != nullptr)
                + (c.colorPane != nullptr) + (c.flyout != nullptr);
            unsigned int length = 0;
            // The name comes with its length, and the string is built from both, so no terminating
            // zero is relied on.
            const char* name = c.id.GetName(length);
            EXPECT_EQ(1, set) << tool << " " << std::string(name, length);
        }
    }
    EXPECT_FALSE(bar->IsUpdating());
    EXPECT_EQ(&doc.document, bar->GetDocument());
}

TEST_F(DialogLayout, TheCanvasScrollsBothWaysSoAZoomedImageCanBePanned)
{
    auto* canvas =
        dynamic_cast<Tavolin::KalvexFrameworkView*>(dialog->FindChildPane(CObjID("Project/Dialog/CanvasView"), true));
    ASSERT_NE(nullptr, canvas);
    EXPECT_TRUE(canvas->XScrollable());
    EXPECT_TRUE(canvas->YScrollable());
    // Content four times the view's size scrolls over the rest of it.
    const CRectL view = canvas->GetView();
    const int w = view.right - view.left, h = view.bottom - view.top;
    canvas->SetBounds(CRectL(0, 0, 4 * w, 4 * h), false);
    // Asks for far more than there is. With a view 600 wide the content is 2400 and the request
    // 6000, and the position stops at 2400 - 600 = 1800, three views along.
    canvas->ScrollTo(CPointL(10 * w, 10 * h), false, false);
    EXPECT_EQ(canvas->GetScrollPosition(), CPointL(3 * w, 3 * h)) << "pinned to the content";
}

TEST_F(DialogLayout, ThePaletteShowsItsTenButtonsTheHelpLineItsTextAndOKWaits)
{
    auto* switcher = dynamic_cast<CSwitchPane*>(dialog->FindChildPane(CObjID("tavolin/tool/switcher"), true));
    ASSERT_NE(nullptr, switcher);
    EXPECT_TRUE(switcher->GetCaseID().EqualsName("tavolin/tool/premium"));
    EXPECT_EQ(10u, palette->Buttons().size());
    EXPECT_EQ(Tavolin::kToolCreatePlane, doc.Data().GetCurTool());
    ASSERT_NE(nullptr, palette->SelectedTool());
    // The current tool is held in two places, the document's data and the palette's selected
    // button, under different constants; both have to say create.
    EXPECT_EQ(Tavolin::kTool_Create, palette->SelectedTool()->ID());
    auto* line = dynamic_cast<CStaticText*>(dialog->FindChildPane(CObjID("tavolin/help_text"), true));
    ASSERT_NE(nullptr, line);
    // A search backwards from position 0 can match only at the start, so 0 means the text begins
    // with these words.
    EXPECT_EQ(0u, line->GetText().GetUTF8String().rfind("Click the four corners", 0));
    auto* ok = dynamic_cast<CPushButton*>(dialog->FindChildPane(CObjID("Project/Dialog/OKButton"), true));
    ASSERT_NE(nullptr, ok);
    EXPECT_FALSE(ok->IsAble());
    // The button is enabled by this change to the data alone, with the dialog already open.
    doc.Data().SetReturn3DLayer(true);
    EXPECT_TRUE(ok->IsAble());

    // For a look at the layout: ORTH_DIALOG_PICTURE names a PNG to write.
    if (const char* path = std::getenv("ORTH_DIALOG_PICTURE")) {
        dialog->Show();
        CRectL all;
        dialog->GetPortBounds(all);
        // The whole port is marked as needing a redraw before the update, and the window is
        // displayed before its picture is taken.
        dialog->InvalidateContext(CRegion(all));
        dialog->UpdateContext(CRegion(all));
        dialog->GetOSWindow()->Display();
        EXPECT_TRUE(Native::WritePNG(path, Native::WindowPicture(*dialog->GetOSWindow())));
    }
}

TEST_F(DialogLayout, EachToolButtonsTipNamesItsToolAndTheKeyThatSelectsIt)
{
    // The tools' names, and the letters the canvas's tool keys take for them.
    const std::map<std::string, std::string> expected = {
        {"tavolin/tool/arrow", "Edit Plane Tool (V)"},
        {"tavolin/tool/create", "Create Plane Tool (C)"},
        {"tavolin/tool/marquee", "Marquee Tool (M)"},
        {"tavolin/tool/stamp", "Clone Stamp Tool (S)"},
        {"tavolin/tool/brush", "Brush Tool (B)"},
        {"tavolin/tool/transform", "Transform Tool (T)"},
        {"tavolin/tool/eyedropper", "Eyedropper Tool (I)"},
        {"tavolin/tool/measure", "Measure Tool (R)"},
        {"tavolin/tool/hand", "Hand Tool (H)"},
        {"tavolin/tool/zoom", "Zoom Tool (Z)"},
    };
    // Whole maps are compared, so a button that is missing, extra or wrongly named fails as surely
    // as a wrong text.
    std::map<std::string, std::string> tips;
    for (CToolButton* button : palette->Buttons()) {
        unsigned int length = 0;
        const char* name = button->ID().GetName(length);
        CTip* tip = button->FindTip(CTip::kTip, CTip::kTip);
        // A button without a tip gets a text that matches no expected one, so it shows in the
        // comparison instead of dereferencing null.
        tips[std::string(name, length)] = tip ? tip->text.GetUTF8String() : "(none)";
    }
    EXPECT_EQ(expected, tips);
}

TEST_F(DialogLayout, TheLengthFieldShowsTheMeasurementsLengthToTwoDecimals)
{
    support::DocumentPlanes planes(doc.document);
    // The four corners form a slanted quadrilateral, so the plane is seen in perspective and not
    // as an upright rectangle.
    Tavolin::Surface* plane =
        planes.Add(planes.NewGroup(),
                   Tavolin::EditSurfaceUtils::WoundPointsToSurfaceBox({2, 2}, {400, 40}, {380, 300}, {40, 280}));
    auto* measurement = new Tavolin::Measurement(plane, {100, 120}, {300, 200});
    std::list<Tavolin::Measurement*> added{measurement};
    doc.Data().GetMeasurementManager()->AddMeasurements(added);
    doc.Data().SetCurTool(Tavolin::kToolMeasure);

    Tavolin::Point<double> start, end;
    // The expected length is worked out from where the measurement says it lies, with the
    // program's own function. The test therefore checks what the field shows, not the arithmetic
    // of the length.
    measurement->GetLocation(start, end);
    const Tavolin::SurfaceProjectionData* measuring = Tavolin::GetMeasuringData(plane);
    ASSERT_NE(nullptr, measuring);
    const double length = Tavolin::MeasuredLength(*measuring, start, end);
    // Keeps the test meaningful: a length such as 241.30 passes, being 0.30 from a whole number,
    // while 241.01 stops it, since a field rounding to whole units would be barely off.
    ASSERT_GT(std::abs(length - std::round(length)), 0.05) << "a length that rounding would change";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", length);

    auto* slider =
        dynamic_cast<CEditPopupSlider*>(bar->FindChildPane(CObjID("tavolin/optionsbar/measure/length"), true));
    ASSERT_NE(nullptr, slider);
    ASSERT_NE(nullptr, slider->GetEditField());
    // Compared as text, so trailing zeros count: a length of 241.3 has to appear as 241.30.
    EXPECT_EQ(text, slider->GetEditField()->GetString().GetUTF8String());
}

} // namespace
