// Panes built from layouts that hold outside values: counts and sizes far beyond any
// window measure as the largest coordinate a view holds, and numbers that are no
// finite number read as absent.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ValueModelSupport.h"
#include "framework/controls/drawn/CEditPopupSlider.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/foundation/KalvexMath.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/LumoRegisterClasses.h"

using namespace Kalvex;
using ValueModelSupport::PaneTest;

namespace {

constexpr int L = kCoordinateLimit;

class LayoutLimits : public PaneTest {
protected:
    void SetUp() override
    {
        PaneTest::SetUp();
        LumoRegisterClasses();
    }
    CPointL Measure(const std::string& text) { return CExpressView().MeasurePane(text.c_str(), *owner); }
    int LineHeight()
    {
        CFontMetrics m;
        owner->FontMetrics(CDrawTools::Get()->Font_UI(), m);
        return m.ascent + m.descent + m.leading;
    }
};

TEST_F(LayoutLimits, CountsAndSizesBeyondAnyWindowMeasureAsTheLargestCoordinate)
{
    struct Case {
        const char* text;
        int width; // 0: not checked
        int height;
    } cases[] = {
        // 100000 cells of 100000 each way: 10^10 units.
        {"CGridPane(cell_count_x: 100000, cell_count_y: 100000, cell_size: 100000);", L, L},
        // 30 units a tool across, 26 down, one less for the last.
        {"CToolGrid(cell_count_x: 2000000000, cell_count_y: 3);", L, 3 * 26 - 1},
        {"CEditString(text_characters: 2000000000, white_space: -1000);", L, 0},
        {"CEditString(text_width: 2000000000, pad_width: 2000000000);", L, 0},
        {"CEditPopupSlider(text_characters: 2000000000);", L, 0},
        {"CEditSlider(edit_indent: 2000000000);", L, 0},
        {"CFramePane(frame_size: 2000000000);", L, L},
        {"CStaticImage(interior_width: 2000000000, frame_size: 2000000000);", L, L},
        {"CScroller(scroller_attributes: kScroller_XBar, scroller_gap_left: 2000000000, "
         "scroller_gap_right: 2000000000);",
         L, 0},
        {"CPane(width: 2000000000, height: 5, cushion: 2000000000);", L, L},
    };
    for (const Case& c : cases) {
        const CPointL size = Measure(c.text);
        if (c.width) {
            EXPECT_EQ(size.h, c.width) << c.text;
        }
        if (c.height) {
            EXPECT_EQ(size.v, c.height) << c.text;
        }
    }
    // A negative white space shrinks the height by what it says, without wrapping.
    EXPECT_EQ(Measure("CEditString(text_characters: 2000000000, white_space: -1000);").v,
              LineHeight() + 2 + 2 - 1000 - 1000);
}

TEST_F(LayoutLimits, HugeCountsBuildPanesWhoseCellsStayWithinReach)
{
    CExpressView ev;
    std::unique_ptr<CPane> grid(
        ev.MakePane("CGridPane(cell_count: 2000000000, cell_size: 2000000000, cell_spacing: 2000000000);", *owner));
    ASSERT_TRUE(grid);
    const CRectL b = grid->GetBounds();
    EXPECT_EQ(b.right - b.left, L);
    CRectL last;
    grid->GetInterior(last, 0xFFFFFFFFu);
    EXPECT_LE(last.left, L);
    EXPECT_LE(last.right, L);
    EXPECT_GE(last.left, -L);
}

TEST_F(LayoutLimits, PanesWhoseCushionsOutsetsOrGapsPassAnyWindowKeepTheirPartsWithinReach)
{
    // A frame's edges lie within the coordinate limit, so its size within twice that;
    // the parts a pane places inside (its interiors) stay within the same reach.
    constexpr std::int64_t reach = 2 * std::int64_t(L);
    const char* texts[] = {
        // Cushions larger than the measured size turn the frame inside out.
        "CEditSlider(cushion: 2000000000, white_space: 2000000000);",
        "CEditSlider(cushion: -2000000000, white_space: -2000000000);",
        "CScroller(frame_size: 2000000000, cushion: 2000000000);",
        "CFramePane(frame_size: 2000000000, cushion: 2000000000);",
        // A native control's outset grows a frame already at the limit.
        "CPushButton(cushion: -2000000000);",
        "CRadioPopup(cushion: -2000000000);",
        ("CScroller(frame_size: 2000000000, scroller_gap_left: 2000000000, scroller_gap_top: 2000000000, "
         "scroller_gap_right: 2000000000, scroller_gap_bottom: 2000000000, scroller_attributes: 31);"),
    };
    const auto within = [](const CRectL& r) {
        for (int edge : {r.left, r.top, r.right, r.bottom})
            if (edge < -reach || edge > reach)
                return false;
        return true;
    };
    for (const char* text : texts) {
        CExpressView ev;
        std::unique_ptr<CPane> pane(ev.MakePane(text, *owner));
        ASSERT_TRUE(pane) << text;
        EXPECT_TRUE(within(pane->GetBounds())) << text;
        for (unsigned int part = 0; part <= 8; ++part) {
            CRectL r;
            pane->GetInterior(r, part);
            EXPECT_TRUE(within(r)) << text << " part " << part;
        }
    }
}

TEST_F(LayoutLimits, LimitsThatAreNoFiniteNumberReadAsAbsent)
{
    // Without limits the slider's are 0 and 0: it measures as one digit.
    EXPECT_EQ(Measure("CEditPopupSlider(slider_minimum: 'nan', slider_maximum: 'nan', text_digits: -3);"),
              Measure("CEditPopupSlider(text_digits: -3);"));
    EXPECT_EQ(Measure("CEditPopupSlider(slider_minimum: '-1e999', slider_maximum: '1e999');"),
              Measure("CEditPopupSlider();"));
    CExpressView ev;
    std::unique_ptr<CPane> pane(
        ev.MakePane("CEditPopupSlider(slider_value: 'nan', slider_minimum: 'nan', slider_maximum: '1e999');", *owner));
    auto* slider = dynamic_cast<CEditPopupSlider*>(pane.get());
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->GetMinimum().Value(), 0.0);
    EXPECT_EQ(slider->GetMaximum().Value(), 0.0);
    EXPECT_EQ(slider->GetValue().Value(), 0.0);
}

} // namespace
