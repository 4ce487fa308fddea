// The sheet base: its in-place edit field (clamped to the visible view, replaced on
// every opening, closed by scrolling, resizing and deactivation, confirmed with
// Return only while it is the target) and the hooks a plain sheet leaves alone.
#include <gtest/gtest.h>

#include <memory>

#include "framework/controls/native/CEditString.h"
#include "framework/foundation/CKeyboardMessage.h"
#include "framework/foundation/CMenuMessage.h"
#include "framework/foundation/CValueMessage.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/LumoRegisterClasses.h"
#include "framework/sheets/CSheet.h"
#include "framework/ui/CKeyboard.h"
#include "framework/ui/ViewFixture.h"

using namespace Kalvex;
using namespace viewtest;

namespace {

class Sheets : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        LumoRegisterClasses();
        root = std::make_unique<TestContext>(CRectL(0, 0, 300, 200));
        root->Open();
        // 100 x 80 showing a 400 x 300 content.
        sheet = new CSheet(*root, CRectL(10, 10, 110, 90), CFlags<unsigned int>(kView_Target), 0xC303u, 400, 300,
                           CObjID("test/sheet"));
    }
    void TearDown() override
    {
        root.reset();
        ViewTest::TearDown();
    }
    // Key code 36 with character 13. The tests call it both with and without an open field, since
    // the same key must pass through unhandled when there is nothing to confirm.
    static CKeyboardMessage Return()
    {
        return CKeyboardMessage(kMsg_KeyDown, CKeyboardKey(36, 13), CKeyboardMod(), CSystemTime(0));
    }
    // Counts edit fields among the children whether they are open or closed. GetEditField can't
    // show this, as it returns null for a closed field that is still a child.
    int FieldChildren() const
    {
        int n = 0;
        for (unsigned int i = 0; i < sheet->ChildCount(); ++i)
            if (dynamic_cast<CEditString*>(sheet->GetChild(i)))
                ++n;
        return n;
    }
    std::unique_ptr<TestContext> root;
    CSheet* sheet = nullptr;
};

TEST_F(Sheets, AFreshSheetHasNoFieldAndItsHooksTakeNothing)
{
    EXPECT_EQ(sheet->GetEditField(), nullptr);
    EXPECT_FALSE(sheet->IsEditFieldOpen());
    EXPECT_EQ(sheet->GetSheetContextMenu(), nullptr);
    EXPECT_FALSE(sheet->HandleSheetKeyboard(Return()));
    EXPECT_FALSE(sheet->HandleSheetValue(CValueMessage(nullptr, CObjID("x"), 2)));
    EXPECT_FALSE(sheet->HandleSheetCommand(CCommandMessage(nullptr, CObjID("x"))));
}

TEST_F(Sheets, OptionsAlwaysInvalidateOnActivateAndNeverDrawParts)
{
    // The draw-parts option is passed on purpose, to show that the sheet drops it while turning on
    // invalidation on activation without being asked.
    auto* s = new CSheet(*root, CRectL(0, 0, 10, 10), CFlags<unsigned int>(kView_DrawParts), 0u, 0, 0, kID_NULL);
    EXPECT_TRUE(s->GetState().IsSet(CView::kInvalidOnActivate));
    EXPECT_FALSE(s->GetState().IsSet(CView::kDrawContentParts));
}

TEST_F(Sheets, TheFieldIsGrownByOneAndClampedToTheVisibleView)
{
    // The cases are written relative to the visible view, 100 by 80. In the second, the left edge
    // 20 outside grows to 21 outside and is cut to view.left, and the bottom 40 below is cut to
    // view.bottom, while the two inner edges just move out by one.
    const CRectL view = sheet->GetView();
    struct Case {
        CRectL rect, expected;
    } cases[] = {
        {{view.left + 10, view.top + 10, view.left + 50, view.top + 30},
         {view.left + 9, view.top + 9, view.left + 51, view.top + 31}},
        {{view.left - 20, view.top + 10, view.left + 50, view.bottom + 40},
         {view.left, view.top + 9, view.left + 51, view.bottom}},
        {{view.right - 10, view.top - 5, view.right + 30, view.top + 5},
         {view.right - 11, view.top, view.right, view.top + 6}},
    };
    for (const Case& c : cases) {
        // Each pass opens a field without closing the one before. The count of one child after the
        // loop shows that opening replaces the old field and doesn't add another.
        CEditString* field = sheet->OpenEditField(c.rect, sheet->ControlFont(), CString("name"), kAlign_Left, false);
        ASSERT_NE(field, nullptr);
        CRectL frame;
        field->GetEnclosureView(frame);
        EXPECT_EQ(frame, c.expected);
        EXPECT_EQ(field->ID(), kID_SheetEditField);
        EXPECT_TRUE(sheet->IsEditFieldOpen());
        EXPECT_EQ(field->GetString(), CString("name"));
    }
    EXPECT_EQ(FieldChildren(), 1);
}

TEST_F(Sheets, ScrollingResizingAndDeactivatingCloseTheField)
{
    enum What { kScroll, kResize, kDeactivate };
    for (What what : {kScroll, kResize, kDeactivate}) {
        SCOPED_TRACE(int(what));
        // Every pass needs a fresh field, and it replaces the closed one left behind by the pass
        // before. That is why the child count is 1 at the end of each pass.
        sheet->OpenEditField(CRectL(20, 20, 60, 40), sheet->ControlFont(), CString("a"), kAlign_Left, false);
        ASSERT_TRUE(sheet->IsEditFieldOpen());
        if (what == kScroll)
            sheet->ScrollTo(CPointL(30, 40), true, false);
        else if (what == kResize)
            sheet->AdjustView(CRectL(0, 0, 10, 10));
        else
            sheet->Deactivate();
        EXPECT_FALSE(sheet->IsEditFieldOpen());
        EXPECT_EQ(sheet->GetEditField(), nullptr);
        // Closed, not deleted.
        EXPECT_EQ(FieldChildren(), 1);
        // Undoes the deactivation, so the sheet is active again whatever the order of the passes.
        if (what == kDeactivate)
            sheet->Activate();
    }
}

TEST_F(Sheets, ReturnConfirmsOnlyAFieldThatIsTheTarget)
{
    CEditString* field =
        sheet->OpenEditField(CRectL(20, 20, 60, 40), sheet->ControlFont(), CString("a"), kAlign_Left, false);
    ASSERT_NE(field, nullptr);
    ASSERT_FALSE(field->IsTarget());
    EXPECT_FALSE(sheet->HandleSheetKeyboard(Return()));
    EXPECT_TRUE(sheet->IsEditFieldOpen());

    // The pointer is assigned anew because opening replaces the earlier field; the old one must
    // not be used any more.
    field = sheet->OpenEditField(CRectL(20, 20, 60, 40), sheet->ControlFont(), CString("b"), kAlign_Left, true);
    ASSERT_TRUE(field->IsTarget());
    EXPECT_FALSE(sheet->HandleSheetKeyboard(
        CKeyboardMessage(kMsg_KeyDown, CKeyboardKey(CKeyboard::KeyCode(0x84), 0), CKeyboardMod(), CSystemTime(0))));
    // A disabled field can't be confirmed even while it is the target, so Return goes unhandled
    // until the field is enabled. The confirming Return closes it, and a further one finds no
    // field and is not taken.
    field->Disable();
    EXPECT_FALSE(sheet->HandleSheetKeyboard(Return()));
    field->Enable();
    EXPECT_TRUE(sheet->HandleSheetKeyboard(Return()));
    EXPECT_FALSE(sheet->IsEditFieldOpen());
    EXPECT_FALSE(sheet->HandleSheetKeyboard(Return()));
}

TEST_F(Sheets, LayoutsBuildASheetWithItsDefaults)
{
    CExpressView ev;
    // The frame is 120 by 60 while the content bounds are given separately as 500 by 400, so the
    // bounds checked below can't come from the frame.
    std::unique_ptr<CPane> pane(ev.MakePane("CSheet(left: 0, top: 0, width: 120, height: 60, view_bounds_width: 500, "
                                            "view_bounds_height: 400);",
                                            *root));
    auto* s = dynamic_cast<CSheet*>(pane.get());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetBinding().Value(), 0xC303u);
    EXPECT_TRUE(s->GetState().IsSet(CView::kContextualClick));
    EXPECT_TRUE(s->GetState().IsSet(CView::kInvalidOnActivate));
    const CRectL b = s->GetBounds();
    EXPECT_EQ(b.right - b.left, 500);
    EXPECT_EQ(b.bottom - b.top, 400);
}

} // namespace
