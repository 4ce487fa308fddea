// Text and number fields built from layouts on the headless back end: the settings
// read, and the sizes measured from digits, characters, lines and the frame band.
#include <gtest/gtest.h>

#include <memory>

#include "ValueModelSupport.h"
#include "framework/controls/drawn/CEditNumber.h"
#include "framework/controls/native/CEditString.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/CViewBuilder.h"

using namespace Kalvex;
using ValueModelSupport::PaneTest;

namespace {

class FieldLayout : public PaneTest {
protected:
    // Builds a pane from layout text under the owner and hands it over only if it is a T. A pane
    // of another class is deleted and null comes back, so callers assert on the result before
    // using it. If nothing was built, the delete acts on null and does nothing.
    template <typename T>
    std::unique_ptr<T> Build(const char* text)
    {
        CExpressView ev;
        CPane* pane = ev.MakePane(text, *owner);
        auto* typed = dynamic_cast<T*>(pane);
        if (!typed)
            delete pane;
        return std::unique_ptr<T>(typed);
    }
    // Width of one digit in the UI font, the unit behind text_digits. Measuring it keeps the
    // expectations valid for whatever font is installed.
    int Zero() { return owner->StringWidth(CString("0"), CDrawTools::Get()->Font_UI(), CFlags<unsigned int>()); }
    int LineHeight()
    {
        CFontMetrics m;
        owner->FontMetrics(CDrawTools::Get()->Font_UI(), m);
        return m.ascent + m.descent + m.leading;
    }
    // Width and height only, so a pane's position does not matter to the comparison.
    static CPointL Size(const CPane& p)
    {
        const CRectL b = p.GetBounds();
        return CPointL(b.right - b.left, b.bottom - b.top);
    }
};

} // namespace

TEST_F(FieldLayout, FieldsMeasureDigitsCharactersAndLinesWithTheirBand)
{
    const int z = Zero(), line = LineHeight();
    // Framed: a 2-point band each side; white space 1, 1, 1, 2; 2 more across.
    auto four = Build<CEditString>("CEditString(text_digits: 4);");
    ASSERT_TRUE(four);
    // With a digit 7 wide, the width would be 28 + 8 = 36; the height is one line plus 7.
    EXPECT_EQ(Size(*four), CPointL(4 * z + 2 + 2 + 1 + 1 + 2, line + 2 + 2 + 1 + 2));
    auto bare = Build<CEditString>("CEditString(text_framed: false, text_lines: 3, pad_width: 5);");
    ASSERT_TRUE(bare);
    // No text_digits gives room for one digit. Without the frame both bands drop out, pad_width
    // adds its 5 across, and three lines are stacked with white space counted once.
    EXPECT_EQ(Size(*bare), CPointL(z + 1 + 1 + 2 + 5, 3 * line + 1 + 2));
    auto set = Build<CEditString>("CEditString(width: 70, height: 22);");
    ASSERT_TRUE(set);
    // A given width and height replace the measured size altogether.
    EXPECT_EQ(Size(*set), CPointL(70, 22));
}

TEST_F(FieldLayout, TextFieldsReadTheirOptions)
{
    auto field = Build<CEditString>(
        "CEditString(view_id: 't/layfield', text_read_only: true, max_characters: 3, text_options: kEdit_Password);");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->ID(), CObjID("t/layfield"));
    EXPECT_TRUE(field->Bits() & EditBits::kReadOnly);
    EXPECT_TRUE(field->Bits() & EditBits::kPassword);
    EXPECT_EQ(CViewBuilderBase::GetBuilder("CEditString"), CEditString::GetBuilder());
}

TEST_F(FieldLayout, NumberFieldsShowTheirValueInTheFormatAndStayOnOneLine)
{
    auto n = Build<CEditNumber>(
        "CEditNumber(number_value: 150, number_minimum: 0, number_maximum: 100, decimal_digits: 0, text_digits: 3, "
        "text_multi_line: true);");
    ASSERT_TRUE(n);
    // 150 lies above the maximum and is brought down to 100; the text shows the limited value,
    // without decimals.
    EXPECT_DOUBLE_EQ(n->GetValue().Value(), 100.0);
    EXPECT_EQ(n->GetString().GetUTF8String(), "100");
    // The layout asks for several lines, but a number field does not take the option.
    EXPECT_FALSE(n->Bits() & EditBits::kMultiLine);
    // Three digits plus 8: the band 2 + 2, white space 1 + 1, and the 2 more across.
    EXPECT_EQ(Size(*n).h, 3 * Zero() + 8);
    // Without limits the whole 32-bit range is open.
    auto open = Build<CEditNumber>("CEditNumber(number_value: -2000000000);");
    ASSERT_TRUE(open);
    EXPECT_DOUBLE_EQ(open->GetValue().Value(), -2000000000.0);
    EXPECT_EQ(CViewBuilderBase::GetBuilder("CEditNumber"), CEditNumber::GetBuilder());
}
