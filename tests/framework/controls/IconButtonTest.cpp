// Icon buttons: the icon set chosen by brightness, its icon by state, where the icon
// and the drop-down arrow go in the interior, and the drop-down's menu click.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "framework/controls/drawn/CIconButton.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/foundation/CString.h"
#include "framework/layout/CExpressView.h"
#include "framework/pixels/PngTestSupport.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/ViewFixture.h"

using namespace Kalvex;
using namespace viewtest;

namespace {

// Checks icon buttons by recording what they plot. Plain and DropDown override PlotCentred to note
// the icon's data and its centre, then pass the call on so that painting still happens. DimProcess
// takes the place of the fixture's usual process, so a test can change the brightness that decides
// between the light and dark sets. RecordingMenu notes where a drop-down would open its menu.
class DimProcess : public CProcess {
public:
    using CProcess::CProcess;
    double GetBrightness() override { return brightness; }
    double brightness = 1.0;
};

// A gray icon set of the size, made from a PNG file of its own.
CIconSet MakeSet(int size, unsigned char gray)
{
    // Each row is a zero byte, PNG's filter type for unfiltered data, then a gray and an opaque
    // alpha byte for each pixel. Size 8 gives 8 rows of 17 bytes, 136 in all.
    std::vector<unsigned char> raw;
    for (int y = 0; y < size; ++y) {
        raw.push_back(0);
        for (int x = 0; x < size; ++x) {
            raw.push_back(gray);
            raw.push_back(255);
        }
    }
    const auto file = pngtest::MakeFile(pngtest::Header(size, size, 8, 4), raw);
    // The process id keeps test programs running side by side apart, and the gray keeps the two
    // sets of one fixture apart.
    const std::string path = "/tmp/iconbutton-" + std::to_string(getpid()) + "-" + std::to_string(gray) + ".png";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    CIconSet set{CString(path.c_str())};
    // The file goes as soon as the set is constructed, which relies on the constructor having read
    // the pixels. Nothing stays behind in /tmp.
    std::remove(path.c_str());
    return set;
}

// One PlotCentred call. The icon is a borrowed pointer used only for its identity, so the set it
// came from must outlive the record.
struct Plotted {
    const CIconData* icon;
    CPointL centre;
};

// Stands for an icon by the address of its low-resolution data. Recorders and expectations both go
// through here, so two icons count as the same when the pointers match.
const CIconData* Of(const CIcon& icon)
{
    return icon.Data(kIconResolutionLow);
}

// The records keep the order of the calls, which lets a test read entry 0 as the icon and entry 1
// as the arrow.
class DropDown : public CIconButtonDropDown {
public:
    using CIconButtonDropDown::CIconButtonDropDown;
    void PlotCentred(CSystemPort& port, const CIcon& icon, const CPointL& centre) const override
    {
        plotted.push_back({Of(icon), centre});
        CIconButtonDropDown::PlotCentred(port, icon, centre);
    }
    // Mutable because PlotCentred is const and still has to record.
    mutable std::vector<Plotted> plotted;
};

class Plain : public CIconButton {
public:
    using CIconButton::CIconButton;
    void PlotCentred(CSystemPort& port, const CIcon& icon, const CPointL& centre) const override
    {
        plotted.push_back({Of(icon), centre});
        CIconButton::PlotCentred(port, icon, centre);
    }
    mutable std::vector<Plotted> plotted;
};

// Popup returns at once without showing anything, so a click on the button runs to its end inside
// the test.
class RecordingMenu : public CMenu {
public:
    RecordingMenu() : CMenu(CMenuID("test/iconmenu"), 0) {}
    void Popup(CMessenger*, const CMouseClick& click, double, double, double (*)(double)) override
    {
        where.push_back(click.GetPosition());
    }
    std::vector<CPointD> where;
};

class IconButton : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        // The base's process goes before the DimProcess is constructed, so the two never exist
        // together. dim_ is borrowed: it stays valid after the move for as long as process owns
        // the object.
        process.reset();
        auto dim = std::make_unique<DimProcess>(false);
        dim_ = dim.get();
        process = std::move(dim);
        root = std::make_unique<TestContext>(CRectL(0, 0, 200, 100));
        root->Open();
    }
    void TearDown() override
    {
        // The root closes while the base fixture's process is still there.
        root.reset();
        ViewTest::TearDown();
    }
    void Paint()
    {
        // Invalidating the whole root first makes the update redraw every button, even one whose
        // state has not changed.
        root->InvalidateContext(Rect(0, 0, 200, 100));
        root->UpdateContext(Rect(0, 0, 200, 100));
    }
    CIconSet& Plus() { return plus_; }
    CIconSet& Minus() { return minus_; }
    CIconSet plus_ = MakeSet(8, 40);
    CIconSet minus_ = MakeSet(8, 200);
    DimProcess* dim_ = nullptr;
    std::unique_ptr<TestContext> root;
};

} // namespace

TEST_F(IconButton, TheDarkSetShowsOnlyUnderADarkInterface)
{
    // A set that failed to load would have no width, and the comparisons below would prove
    // nothing.
    ASSERT_GT(Minus().Width(), 0);
    std::unique_ptr<Plain> b(new Plain(*root, CRectL(10, 10, 36, 33), CFlags<unsigned int>(), CFlags<unsigned int>(),
                                       CObjID(), Plus(), CPointL(0, 0), kButtonStyle_None, kPushButton, kOff));
    EXPECT_EQ(&b->GetBestIconSet(), &b->GetIcon());
    // At brightness 1.0 having a dark set changes nothing; only the drop to 0.3 below switches the
    // choice.
    b->SetIconDBG(Minus(), false);
    EXPECT_EQ(&b->GetBestIconSet(), &b->GetIcon());
    dim_->brightness = 0.3;
    EXPECT_NE(&b->GetBestIconSet(), &b->GetIcon());
    Paint();
    ASSERT_FALSE(b->plotted.empty());
    EXPECT_EQ(b->plotted.back().icon, Of(Minus().Normal()));
}

TEST_F(IconButton, TheIconOfTheStateCentredOnTheInteriorPlusTheOffset)
{
    // An empty look's interior of the bounds (0, 0)-(26, 22) is (2, 2)-(24, 20), centre (13, 11).
    std::unique_ptr<Plain> b(new Plain(*root, CRectL(10, 10, 36, 32), CFlags<unsigned int>(), CFlags<unsigned int>(),
                                       CObjID(), Plus(), CPointL(2, 0), kButtonStyle_None, kCheckButton, kOn));
    // The centre (13, 11) plus the offset (2, 0) gives (15, 11).
    Paint();
    ASSERT_FALSE(b->plotted.empty());
    EXPECT_EQ(b->plotted.back().centre, CPointL(15, 11));
    EXPECT_EQ(b->plotted.back().icon, Of(Plus().Rollover())); // on shows rollover
    // The value goes back to off first, so the rollover icon of the on state no longer applies.
    // Root and button are then both out of action.
    b->SetValue(kOff);
    root->Deactivate();
    b->Disable();
    Paint();
    EXPECT_EQ(b->plotted.back().icon, Of(Plus().Disactive()));
    // The icon plus 2 units on each side: an 8 by 8 icon needs 12 by 12.
    EXPECT_EQ(b->GetMinSize(), CPointL(Plus().Width() + 4, Plus().Height() + 4));
}

TEST_F(IconButton, ALayoutGivesTheOffsetsEachDefaultingToTheCommonOne)
{
    CExpressView ev;
    // icon_offset sets both directions to 2, then icon_offset_y replaces the vertical one with 0.
    std::unique_ptr<CPane> p(
        ev.MakePane("CIconButton(width: 30, height: 20, icon_offset: 2, icon_offset_y: 0);", *root));
    auto* b = dynamic_cast<CIconButton*>(p.get());
    ASSERT_TRUE(b);
    EXPECT_EQ(b->GetIconOffset(), CPointL(2, 0));
}

TEST_F(IconButton, ADropDownPutsTheIconLeftOfTheArrowOrOnlyTheArrowWhenNarrow)
{
    CDrawTools& tools = *CDrawTools::Get();
    // An empty look: the interior is the bounds less 2 each side.
    std::unique_ptr<DropDown> wide(new DropDown(*root, CRectL(0, 0, 44, 20), CFlags<unsigned int>(),
                                                CFlags<unsigned int>(), CObjID(), Plus(), CPointL(0, 0),
                                                kButtonStyle_None, kPushButton, kOff));
    // At 20 wide the interior is only 16 across: the icon is dropped and the large arrow stands
    // alone in the middle.
    std::unique_ptr<DropDown> square(new DropDown(*root, CRectL(60, 0, 80, 20), CFlags<unsigned int>(),
                                                  CFlags<unsigned int>(), CObjID(), Plus(), CPointL(0, 0),
                                                  kButtonStyle_None, kPushButton, kOff));
    Paint();
    // Interior (2, 2)-(42, 18): the icon centred in (2, 2)-(30, 18), the arrow 6 left of 42.
    ASSERT_EQ(wide->plotted.size(), 2u);
    EXPECT_EQ(wide->plotted[0].centre, CPointL(16, 10));
    EXPECT_EQ(wide->plotted[0].icon, Of(Plus().Normal()));
    EXPECT_EQ(wide->plotted[1].centre, CPointL(36, 10));
    EXPECT_EQ(wide->plotted[1].icon, Of(tools.IconSet_PopupDnArrowMd().Normal()));
    ASSERT_EQ(square->plotted.size(), 1u);
    EXPECT_EQ(square->plotted[0].centre, CPointL(10, 10)); // interior (2, 2)-(18, 18)
    EXPECT_EQ(square->plotted[0].icon, Of(tools.IconSet_PopupDnArrowLg().Normal()));
}

TEST_F(IconButton, ADropDownWithoutAMenuIgnoresClicksAndWithOneOpensItBelow)
{
    std::unique_ptr<DropDown> b(new DropDown(*root, CRectL(10, 20, 50, 40), CFlags<unsigned int>(),
                                             CFlags<unsigned int>(), CObjID(), Plus(), CPointL(0, 0),
                                             kButtonStyle_Default, kPushButton, kOff));
    // With no menu the click must leave no flag set, or the button would stay drawn as pressed.
    b->Click(CMouseClick());
    EXPECT_EQ(b->GetButtonFlags().Value(), 0u);
    RecordingMenu menu;
    b->SetMenu(&menu);
    // The mouse enters before the click, yet the flags must be back at 0 once Popup has returned.
    b->MouseEnter(CMouseState());
    b->ClickContextual(CMouseClick());
    ASSERT_EQ(menu.where.size(), 1u);
    EXPECT_EQ(menu.where[0], CPointD(110, 640));
    EXPECT_EQ(b->GetButtonFlags().Value(), 0u);
    // The menu is declared after the button and so is destroyed before it. Taking it out here
    // keeps the button from holding a pointer to a dead menu.
    b->SetMenu(nullptr);
}
