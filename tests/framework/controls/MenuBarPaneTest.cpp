// The menu-bar pane on the headless back end: title geometry, hit tests, the open
// title's look while its menu is up, and panes built from layouts.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "ValueModelSupport.h"
#include "framework/controls/drawn/CMenuBarPane.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/drawing/CSystemPort.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/CViewBuilder.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/CMenuBar.h"

using namespace Kalvex;
using ValueModelSupport::PaneTest;

namespace {

// Checks the menu-bar pane with two recording menus in place of real ones. Popup notes the click's
// position and the receiver, then runs the during callback, which lets a test look at the pane
// while it still counts the menu as up. The fixture puts File and Edit into a bar and lays out a
// 200 by 23 pane over it. Expected positions come from measured string widths, so they hold for
// whatever font is in use.
class RecordingMenu : public CMenu {
public:
    explicit RecordingMenu(const char* title) : CMenu(CString(title), CMenuID(title), 0) {}
    void Popup(CMessenger* receiver, const CMouseClick& click, double, double, double (*)(double)) override
    {
        where.push_back(click.GetPosition());
        receivers.push_back(receiver);
        if (during)
            during();
    }
    std::vector<CPointD> where;
    std::vector<CMessenger*> receivers;
    std::function<void()> during;
};

class MenuBarPane : public PaneTest {
protected:
    void SetUp() override
    {
        PaneTest::SetUp();
        bar.Append(&file);
        bar.Append(&edit);
        pane =
            new CMenuBarPane(*owner, CRectL(0, 0, 200, 23), CFlags<unsigned int>(), CFlags<unsigned int>(),
                             CObjID("test/menubar"), CDrawTools::Get()->Font_UI(), CDrawTools::Get()->Font_UI(), &bar);
        // Laid out here because the tests read title boxes and frames straight away.
        pane->UpdateLayout(true);
    }
    void TearDown() override
    {
        // The bar lets go of the menus before the base fixture takes down the owner.
        bar.RemoveAll();
        PaneTest::TearDown();
    }
    // Measures with the pane's own port and font, so the result can be compared exactly with the
    // pane's boxes.
    int Width(const char* s) const
    {
        return pane->GetPort()->StringWidth(CString(s), pane->GetMenuBarFont(), CFlags<unsigned int>());
    }
    static CMouseClick ClickAt(double x, double y)
    {
        CMouseClick c;
        c.SetPosition(CPointD(x, y));
        return c;
    }
    Native::GraphicsContext* Paint()
    {
        owner->InvalidateContext(viewtest::Rect(0, 0, 300, 200));
        owner->UpdateContext(viewtest::Rect(0, 0, 300, 200));
        return owner->GetOSPort();
    }
    RecordingMenu file{"File"};
    RecordingMenu edit{"Edit"};
    CMenuBar bar;
    CMenuBarPane* pane = nullptr;
};

TEST_F(MenuBarPane, TitlesStartTwoUnitsInAndTheirFramesTouch)
{
    // The unit is the width of a "0". A title's frame reaches one unit beyond its box on each
    // side, and boxes lie two units apart, so neighbouring frames meet. With a unit of 6 and File
    // 24 wide, box 0 is 12 to 36, frame 0 is 6 to 42, box 1 starts at 48 and frame 1 at 42.
    const int u = Width("0"), w1 = Width("File"), w2 = Width("Edit");
    ASSERT_GT(u, 0);
    ASSERT_EQ(u, pane->Unit());
    const CRectL box0 = pane->GetItemBox(0), box1 = pane->GetItemBox(1);
    EXPECT_EQ(2 * u, box0.left);
    EXPECT_EQ(2 * u + w1, box0.right);
    EXPECT_EQ(2 * u + w1 + 2 * u, box1.left);
    EXPECT_EQ(box1.left + w2, box1.right);
    EXPECT_EQ(CRectL(u, 0, 3 * u + w1, 23), pane->GetItemFrame(0));
    EXPECT_EQ(pane->GetItemFrame(0).right, pane->GetItemFrame(1).left);
    // Past the table a box has no width.
    EXPECT_EQ(pane->GetItemBox(5).left, pane->GetItemBox(5).right);
}

TEST_F(MenuBarPane, HitsFollowTheFramesWithTheLeftEdgeInclusive)
{
    // The right edge of frame 0 already belongs to title 1, while that of the last frame belongs
    // to none and gives -1.
    const CRectL f0 = pane->GetItemFrame(0), f1 = pane->GetItemFrame(1);
    struct Case {
        double x;
        int item;
    } cases[] = {{f0.left - 1.0, -1}, {f0.left + 0.0, 0},  {f0.right - 0.5, 0},
                 {f0.right + 0.0, 1}, {f1.right - 1.0, 1}, {f1.right + 0.0, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(c.item, pane->HitTestItem(CPointD(c.x, 10))) << c.x;
    // The pane is 23 high, so y 23 is the first row below it.
    EXPECT_EQ(-1, pane->HitTestItem(CPointD(f0.left + 2, 23)));
}

TEST_F(MenuBarPane, TheOpenTitleIsWhiteOnTheSelectionColourWhileItsMenuIsUp)
{
    const CRectL frame = pane->GetItemFrame(1), box = pane->GetItemBox(1);
    CMenuBarPane::TMenuBarState during;
    std::uint32_t face = 0;
    bool white = false;
    // Runs inside Click, from the menu's Popup. It captures locals by reference, which holds
    // because the click below happens in the same scope.
    edit.during = [&] {
        pane->GetState(during);
        Native::GraphicsContext* s = Paint();
        // One unit in from the frame's left edge is still margin before the title's box, so this
        // reads the fill and not a letter.
        face = s->PixelAt(frame.left + 1, 1);
        for (int x = box.left; x < box.right; ++x)
            for (int y = box.top; y < box.bottom; ++y)
                white = white || s->PixelAt(x, y) == 0xFFFFFFFFu;
    };
    // Click returns only after Popup has, so the values taken during it are ready below.
    pane->Click(ClickAt(frame.left + 2, 10));
    ASSERT_EQ(1u, edit.where.size());
    EXPECT_TRUE(file.where.empty());
    // The menu is expected at the frame's left edge, one unit under its bottom, in global
    // coordinates.
    CPointL below(frame.left, frame.bottom + 1);
    pane->LocalToGlobal(below);
    EXPECT_EQ(CPointD(below.h, below.v), edit.where[0]);
    EXPECT_EQ(nullptr, edit.receivers[0]);
    EXPECT_EQ(1, during.open);
    // Pixels carry an opaque top byte; the colour's low 24 bits are compared under it.
    EXPECT_EQ(0xFF000000u | (CDrawTools::Get()->Color_3DSelect().Value() & 0xFFFFFFu), face);
    EXPECT_TRUE(white);
    CMenuBarPane::TMenuBarState after;
    pane->GetState(after);
    EXPECT_EQ(-1, after.open);
    EXPECT_EQ(-1, after.rollover);
    // Not drawn as open any more.
    EXPECT_NE(face, Paint()->PixelAt(frame.left + 1, 1));
}

TEST_F(MenuBarPane, ADisabledPaneOrAClickBesideTheTitlesOpensNothing)
{
    // Frame 0 starts one unit in, so this click falls just left of it, and the next falls right of
    // both titles.
    pane->Click(ClickAt(pane->Unit() - 1, 10));
    pane->Click(ClickAt(199, 10));
    pane->Disable();
    // This point would open File if the pane were able.
    pane->Click(ClickAt(pane->GetItemFrame(0).left + 2, 10));
    EXPECT_TRUE(file.where.empty());
    EXPECT_TRUE(edit.where.empty());
}

TEST_F(MenuBarPane, ALayoutPaneIs100By23AndShowsAnEmptyFace)
{
    CExpressView ev;
    std::unique_ptr<CView> made(ev.MakePane("CMenuBarPane();", *owner));
    auto* p = dynamic_cast<CMenuBarPane*>(made.get());
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(CViewBuilderBase::GetBuilder("CMenuBarPane"), CMenuBarPane::GetBuilder());
    EXPECT_EQ(nullptr, p->GetMenuBar());
    const CRectL b = p->GetBounds();
    EXPECT_EQ(100, b.right - b.left);
    EXPECT_EQ(23, b.bottom - b.top);
    // The fixture's pane would paint into the same owner, so it goes first and the pixel read
    // below is the layout pane's own. The pointer is cleared because the object is gone.
    delete pane;
    pane = nullptr;
    Native::GraphicsContext* s = Paint();
    // The middle of the pane, taken through global coordinates into the owner's, since the pixels
    // belong to the owner's port.
    CPointL corner(b.left + 50, b.top + 11);
    p->LocalToGlobal(corner);
    owner->GlobalToLocal(corner);
    EXPECT_EQ(0xFF000000u | (CDrawTools::Get()->Color_3DFace().Value() & 0xFFFFFFu), s->PixelAt(corner.h, corner.v));
}

} // namespace
