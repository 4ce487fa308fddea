// A list box, a cell sheet and a combo box with its dropped list on the desktop back
// end: what the display shows of the window and of the list's popup window is what
// their surfaces hold, and the list shows a row per item under the combo box.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/foundation/KalvexStartup.h"
#include "framework/sheets/CCellSheet.h"
#include "framework/sheets/CComboBox.h"
#include "framework/sheets/CComboPopdown.h"
#include "framework/sheets/CListBox.h"
#include "framework/ui/CDocumentWindow.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screenshot.h"
#include "support/DesktopPictures.h"

namespace {

using namespace Kalvex;

TEST(SheetsOnTheDesktop, AListBoxACellSheetAndADroppedComboListShowAsRendered)
{
    Native::Application& app = Native::Application::Shared();
    if (app.IsHeadless())
        GTEST_SKIP() << "no display could be opened";
    support::GreyWindow scene(CRectL(80, 100, 420, 340));
    CDocumentWindow& window = scene.window;
    auto* list = new CListBox(window, CRectL(10, 10, 150, 120), 0u, 0xC202u, CObjID("test/list"),
                              CFlags<unsigned int>(), window.ControlFont(), CRectL(), CPointL(), CPointL(), 0);
    auto* cells = new CCellSheet(window, CRectL(170, 10, 330, 120), 0u, 0xC303u, kID_NULL, CFlags<unsigned int>(),
                                 CRectL(), CPointL(24, 24), CPointL(4, 4), 11);
    auto* combo = new CComboBox(window, CRectL(10, 140, 170, 160), CFlags<unsigned int>(), CFlags<unsigned int>(),
                                CObjID("test/combo"), CFlags<unsigned int>(), window.ControlFont(), 32, 0);
    for (const char* t : {"Small", "Medium", "Large"})
        combo->AppendTextItem(CString(t), false, false);
    combo->InsertDivider(3, false, false);
    combo->AppendTextItem(CString("Custom"), false, false);
    combo->SetStation(2, true);
    // Initialising rebuilds the cells: the items come after it.
    window.InitializeHierarchy();
    for (const char* t : {"Apple", "Pear", "Plum", "Quince"})
        list->AppendTextItem(CString(t), false, false);
    list->AppendItem(new CListBoxItem(*list, CFlags<unsigned int>(CListBoxItem::kDivider), nullptr), false, false);
    list->AppendTextItem(CString("Fig"), true, false);
    list->SetSelectedPosition(2, false);
    cells->SetCellCount(11, 0, false, true);
    window.InvalidateAll();

    // The window's closing deletes its views.
    const CRectL item = combo->GetItemRect();
    ASSERT_NE(window.GetOSWindow(), nullptr);
    Native::Window& w = *window.GetOSWindow();
    auto popdown = std::make_unique<CComboPopdown>(*combo);
    Native::Picture shown, drawn, listShown, listDrawn;
    support::TimedSteps at;
    at(0.4, [&] {
        drawn = Native::WindowPicture(w);
        shown = Native::CaptureScreen(w.ContentRect());
        CPointL anchor(10, 161);
        combo->GetParent()->LocalToGlobal(anchor);
        popdown->Popup(anchor, 0, 0, [](double v) { return v; });
    });
    at(0.9, [&] {
        if (Native::Window* l = popdown->GetOSWindow()) {
            listDrawn = Native::WindowPicture(*l);
            listShown = Native::CaptureScreen(l->ContentRect());
        }
        popdown->Close();
        popdown.reset();
        window.SetClosing(true);
    });
    at(6, [&] { window.SetClosing(true); });
    window.CExecutable::Run();

    const std::string dir = ORTH_BUILD_DIR;
    Native::WritePNG(dir + "/sheets-desktop.png", shown);
    Native::WritePNG(dir + "/sheets-surface.png", drawn);
    Native::WritePNG(dir + "/combo-list-desktop.png", listShown);
    Native::WritePNG(dir + "/combo-list-surface.png", listDrawn);
    EXPECT_EQ(support::DifferingColours(shown, drawn), 0);
    ASSERT_GT(listDrawn.width, 0);
    EXPECT_EQ(support::DifferingColours(listShown, listDrawn), 0);
    // Five rows of the text area's height, as wide as the combo box at least.
    EXPECT_EQ(listDrawn.height, 5 * (item.bottom - item.top));
    EXPECT_GE(listDrawn.width, 160);
}

} // namespace
