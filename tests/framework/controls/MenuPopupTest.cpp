// Menu popups on the headless back end: where the menu opens, the pressed state
// while it is open, the clicks that open nothing, and the flyout triangle.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "framework/controls/drawn/CFlyoutGraphic.h"
#include "framework/controls/drawn/CFlyoutPopup.h"
#include "framework/controls/drawn/CMenuPopup.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/layout/CExpressView.h"
#include "framework/pixels/CImagePort.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/ViewFixture.h"
#include "platform/graphics/GraphicsContext.h"

using namespace Kalvex;
using namespace viewtest;

namespace {

// Records each popup instead of showing it.
class RecordingMenu : public CMenu {
public:
    RecordingMenu() : CMenu(CMenuID("test/menupopup"), 0) {}
    void Popup(CMessenger* receiver, const CMouseClick& click, double menuX, double menuY, double (*)(double)) override
    {
        receivers.push_back(receiver);
        where.push_back(click.GetPosition());
        alignments.push_back({menuX, menuY});
        // The hook runs inside the Popup call, so a test can read the pane's state as it stands
        // while the menu is open. It comes before the throw, so one popup can do both.
        if (during)
            during();
        if (throws)
            throw std::runtime_error("menu failed");
    }
    // The answer comes from a flag whatever time is asked about. Set to true, it makes the next
    // click count as the one that closed the menu, and the pane then opens nothing.
    bool BeforeClosed(const CSystemTime&) override { return closedLater; }
    std::vector<CMessenger*> receivers;
    std::vector<CPointD> where;
    std::vector<CPointD> alignments;
    std::function<void()> during;
    bool throws = false;
    bool closedLater = false;
};

class MenuPopup : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        // The window's content lies at (100, 600)-(300, 700) in global coordinates.
        root = std::make_unique<TestContext>(CRectL(0, 0, 200, 100));
        root->Open();
    }
    void TearDown() override
    {
        // The context goes before the base fixture is torn down, the reverse of the order in
        // SetUp.
        root.reset();
        ViewTest::TearDown();
    }
    // The caller takes ownership of the pane. The result is null when the text yields no
    // CMenuPopup, so callers test it before use.
    CMenuPopup* Build(const std::string& params, CMenu* menu)
    {
        CExpressView ev;
        auto* p = dynamic_cast<CMenuPopup*>(ev.MakePane(("CMenuPopup(" + params + ");").c_str(), *root));
        if (p)
            p->SetMenu(menu);
        return p;
    }
    std::unique_ptr<TestContext> root;
    RecordingMenu menu;
};

} // namespace

TEST_F(MenuPopup, OpensAtTheFractionsOfItsBoundsInGlobalCoordinates)
{
    // A layout's pane sits at (0, 0)-(50, 20), global (100, 600)-(150, 620).
    struct Case {
        const char* params;
        // With no params the menu opens at the lower left corner, (100 + 0, 600 + 20). The second
        // case swaps the fractions and gives the upper right corner, (100 + 50, 600 + 0).
        CPointD where;
    } cases[] = {{"", {100, 620}}, {"popup_pos_x: 1, popup_pos_y: 0", {150, 600}}};
    for (const Case& c : cases) {
        // The separator is added only when there are params, so the first case leaves both
        // fractions at their defaults.
        std::unique_ptr<CMenuPopup> p(
            Build(std::string("width: 50, height: 20") + (*c.params ? ", " : "") + c.params, &menu));
        ASSERT_TRUE(p);
        p->Click(CMouseClick());
        ASSERT_EQ(menu.where.size(), 1u) << c.params;
        EXPECT_EQ(menu.where[0], c.where) << c.params;
        EXPECT_EQ(menu.alignments[0], CPointD(0, 0)) << c.params;
        EXPECT_EQ(menu.receivers[0], p.get());
        // Emptying the records lets the next pass expect exactly one popup and look at index 0.
        menu.where.clear();
        menu.alignments.clear();
        menu.receivers.clear();
    }

    // Fractions truncate; the alignment is handed on.
    std::unique_ptr<CMenuPopup> p(
        new CMenuPopup(*root, CRectL(10, 20, 61, 41), CFlags<unsigned int>(), CFlags<unsigned int>(), CObjID(), &menu));
    p->Click(CMouseClick());
    // The bounds are 51 x 21 at global (110, 620), and the default fractions 0 and 1 give (110,
    // 620 + 21).
    EXPECT_EQ(menu.where.back(), CPointD(110, 641));
    p->SetPosition(0.5, 0.5, 0.25, 1);
    p->Click(CMouseClick());
    // Half of 51 is 25.5 and half of 21 is 10.5; both drop their fraction, which gives (110 + 25,
    // 620 + 10). The odd sizes are there to tell truncating from rounding up.
    EXPECT_EQ(menu.where.back(), CPointD(135, 630));
    EXPECT_EQ(menu.alignments.back(), CPointD(0.25, 1));
}

TEST_F(MenuPopup, PressedWhileOpenAndRolloverClearedAfterwardsEvenWhenTheMenuThrows)
{
    std::unique_ptr<CMenuPopup> p(
        new CMenuPopup(*root, CRectL(10, 20, 60, 40), CFlags<unsigned int>(), CFlags<unsigned int>(), CObjID(), &menu));
    p->MouseEnter(CMouseState());
    // Bit 0x4 is the rollover. The pressed state adds 0x2 to it, so 0x6 is expected while the menu
    // is open.
    EXPECT_EQ(p->GetPopupState().Value(), 0x4u);
    unsigned int during = 0;
    menu.during = [&] { during = p->GetPopupState().Value(); };
    // ClickContextual opens the menu just as Click does, and the hook reads the state before it
    // returns.
    p->ClickContextual(CMouseClick());
    EXPECT_EQ(during, 0x6u);
    EXPECT_EQ(p->GetPopupState().Value(), 0u);

    // The first popup left the state at 0, so the mouse moves over the pane again before the menu
    // that throws.
    p->MouseMove(CMouseState());
    menu.throws = true;
    // The exception must pass through Click to the caller and still leave neither the pressed nor
    // the rollover bit behind.
    EXPECT_THROW(p->Click(CMouseClick()), std::runtime_error);
    EXPECT_EQ(p->GetPopupState().Value(), 0u);
}

TEST_F(MenuPopup, NoMenuAnInactiveWindowOrTheClosingClickOpenNothing)
{
    std::unique_ptr<CMenuPopup> p(new CMenuPopup(*root, CRectL(10, 20, 60, 40), CFlags<unsigned int>(),
                                                 CFlags<unsigned int>(), CObjID(), nullptr));
    p->MouseEnter(CMouseState());
    // Each of the three clicks meets one obstacle alone. Here it is the null menu, which Click
    // must tolerate.
    p->Click(CMouseClick());
    p->SetMenu(&menu);
    menu.closedLater = true;
    p->Click(CMouseClick());
    // The flag is taken back so that only the inactive window can stop the last click.
    menu.closedLater = false;
    root->Deactivate();
    p->Click(CMouseClick());
    EXPECT_TRUE(menu.where.empty());
    // A click that opens nothing leaves the rollover from MouseEnter in place, whereas a popup
    // that did open clears it.
    EXPECT_EQ(p->GetPopupState().Value(), 0x4u);
}

TEST_F(MenuPopup, TheFlyoutMeasuresByItsSizeAndShowsTheDisabledTriangleWithoutAMenu)
{
    struct Case {
        const char* params;
        // Leaving out control_size measures the same as kControlSize_Large. In the last case the
        // layout's width replaces only the width, and the height of 7 still follows from the
        // control size.
        CRectL bounds;
    } cases[] = {{"", {0, 0, 18, 13}},
                 {"control_size: kControlSize_Small", {0, 0, 14, 7}},
                 {"control_size: kControlSize_Large", {0, 0, 18, 13}},
                 {"control_size: 1, width: 30", {0, 0, 30, 7}}};
    for (const Case& c : cases) {
        CExpressView ev;
        std::unique_ptr<CPane> p(ev.MakePane((std::string("CFlyoutPopup(") + c.params + ");").c_str(), *root));
        auto* f = dynamic_cast<CFlyoutPopup*>(p.get());
        ASSERT_TRUE(f) << c.params;
        EXPECT_EQ(f->GetBounds(), c.bounds) << c.params;
    }

    // What the popup draws against the flyout graphic drawn into an image at the same place.
    auto expectLike = [&](CFlyoutPopup& f, EButtonState state) {
        // The whole window is repainted on each call, so the pixels compared show the popup's
        // present state and not an earlier paint.
        root->InvalidateContext(Rect(0, 0, 200, 100));
        root->UpdateContext(Rect(0, 0, 200, 100));
        CImage want(kImageFormatRGB, 32, 200, 100);
        // The image starts from the root's own eraser, so the pixels around the triangle can match
        // as well.
        want.FillRect(CRectL(0, 0, 200, 100), root->GetEraser(nullptr));
        CFlyoutGraphic(f.GetBounds(), state, f.GetControlSize()).Draw(want);
        const CRectL b = f.GetBounds();
        // The root starts at (0, 0), so one pair of coordinates serves both window and image. The
        // mask leaves the top byte out of the comparison.
        for (int y = b.top; y < b.bottom; ++y)
            for (int x = b.left; x < b.right; ++x)
                ASSERT_EQ(root->GetOSPort()->PixelAt(x, y) & 0xFFFFFF, want.GetOSPort()->PixelAt(x, y) & 0xFFFFFF)
                    << x << "," << y;
    };
    std::unique_ptr<CFlyoutPopup> small(new CFlyoutPopup(*root, CRectL(0, 0, 14, 7), CFlags<unsigned int>(),
                                                         CFlags<unsigned int>(), CObjID(), nullptr,
                                                         kControlSize_Small));
    expectLike(*small, kButtonState_Disabled);
    // Setting a menu on the existing pane is enough to change the triangle from disabled to
    // normal.
    small->SetMenu(&menu);
    expectLike(*small, kButtonState_Normal);
}
