// The drawn label's links: a drag on it scrubs the numeric field it names, a
// change of modifiers alone steps with an unchanged value, a label naming itself
// passes its hot key to the next pane, a marked letter makes it its own target, and
// an unusable scrub pane leaves the label inert.
#include "framework/controls/drawn/CStaticText.h"

#include <gtest/gtest.h>

#include <memory>

#include "ValueModelSupport.h"
#include "framework/controls/drawn/CEditNumber.h"
#include "framework/controls/drawn/CFramePane.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/foundation/CKeyboardMessage.h"
#include "framework/foundation/CSystemTime.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/CViewBuilder.h"
#include "framework/ui/CMouseState.h"
#include "platform/ui/Application.h"
#include "platform/ui/Event.h"
#include "platform/ui/Screen.h"

using namespace Kalvex;
using ValueModelSupport::PaneTest;

namespace {

const CFlags<unsigned int> kNone;

// Counts the hot keys passed to it and reports each as handled, so a test can see whether the
// label forwarded one.
class HotKeyPane : public CPane {
public:
    HotKeyPane(CView& parent, const CRectL& frame) : CPane(parent, frame, kNone, kNone, CObjID("t/next")) {}
    bool HandleHotKey(const CKeyboardMessage&) override
    {
        ++hits;
        return true;
    }
    int hits = 0;
};

// Places a label and a numeric field side by side in the owner pane. The label knows the field by
// its ID alone, so each test chooses whether the two are linked.
class StaticText : public PaneTest {
protected:
    CStaticText* Label(CObjID hotKey, CObjID scrub)
    {
        return new CStaticText(*owner, CRectL(10, 10, 60, 26), kNone, kNone, CObjID("t/label"), hotKey, scrub,
                               CString("Width:"), CDrawTools::Get()->Font_UI(), kAlign_Left, kAlign_Top, kTrim_None,
                               false, false);
    }
    CEditNumber* Field()
    {
        // The field holds 10 within 0 to 1000 and steps by 1, or by 10 for the major step. The
        // expected values below start from that 10.
        return new CEditNumber(*owner, CRectL(70, 10, 120, 32), CEditString::DefaultWhiteSpace(), kNone, kNone,
                               CObjID("t/field"), kNone, CDrawTools::Get()->Font_UI(), kAlign_Left, 0, kNone, 0, 10, 0,
                               1000, 1, 10);
    }
    // The height stays at 15, so two of these states differ just in the horizontal position and
    // the modifiers.
    static CMouseState At(double h, unsigned int mods = 0)
    {
        return CMouseState(CPointD(h, 15), CKeyboardMod(mods), CSystemTime(0));
    }
    // Reduces the recorded messages to their reason codes, so that a whole sequence can be
    // compared in order.
    std::vector<int> Reasons()
    {
        std::vector<int> r;
        for (const auto& s : Messages())
            r.push_back(s.reason);
        return r;
    }
};

// One point of movement is one minor step, so going from 20 to 25 takes the field from 10 to 15.
TEST_F(StaticText, DraggingFivePointsAddsFive)
{
    CEditNumber* field = Field();
    CStaticText* label = Label(CObjID(), CObjID("t/field"));
    ASSERT_TRUE(label->CanScrubPane());
    Messages().clear();
    label->ScrubBegin(At(20));
    label->ScrubMove(At(20), At(25), false);
    label->ScrubEnd(At(25));
    EXPECT_DOUBLE_EQ(field->GetValue(), 15);
    // The drag focuses the field first, which starts its editing (1).
    EXPECT_EQ(Reasons(), (std::vector<int>{1, 6, 7, 8, 2}));
}

TEST_F(StaticText, ShiftAloneStepsWithAnUnchangedValue)
{
    CEditNumber* field = Field();
    CStaticText* label = Label(CObjID(), CObjID("t/field"));
    Messages().clear();
    // The point is the same, but the last argument reports a change of modifiers. That alone sends
    // a step with reason 7 and leaves the value at 10. The next call has neither a movement nor a
    // change and must send nothing.
    label->ScrubMove(At(20), At(20, CKeyboardMod::kShift), true);
    label->ScrubMove(At(20), At(20), false); // nothing moved, nothing changed
    EXPECT_EQ(Reasons(), (std::vector<int>{1, 7}));
    EXPECT_DOUBLE_EQ(field->GetValue(), 10);
}

// Three things each rule out scrubbing: an empty ID, a disabled field and a hidden one. The field
// is enabled again before it is hidden, so the last check depends on hiding alone.
TEST_F(StaticText, AnUnusableScrubPaneLeavesTheLabelInert)
{
    EXPECT_FALSE(Label(CObjID(), CObjID())->CanScrubPane());
    CEditNumber* field = Field();
    CStaticText* label = Label(CObjID(), CObjID("t/field"));
    field->Disable();
    EXPECT_FALSE(label->CanScrubPane());
    field->Enable();
    field->Hide();
    EXPECT_FALSE(label->CanScrubPane());
}

// The next pane is the sibling created after the label, so the order of creation matters here. The
// label returns false even though that pane handled the key.
TEST_F(StaticText, ALabelNamingItselfPassesItsHotKeyToTheNextPane)
{
    CStaticText* label = Label(CObjID("t/label"), CObjID());
    auto* next = new HotKeyPane(*owner, CRectL(70, 10, 90, 26));
    const CKeyboardMessage key(kMsg_KeyDown, CKeyboardKey(13, 'w'), CKeyboardMod(), CSystemTime(0));
    EXPECT_FALSE(label->HandleHotKey(key));
    EXPECT_EQ(next->hits, 1);
    // The last child passes nothing on.
    CStaticText* last =
        new CStaticText(*owner, CRectL(0, 40, 40, 56), kNone, kNone, CObjID("t/last"), CObjID("t/last"), CObjID(),
                        CString("x"), CDrawTools::Get()->Font_UI(), kAlign_Left, kAlign_Top, kTrim_None, false, false);
    EXPECT_FALSE(last->HandleHotKey(key));
    EXPECT_EQ(next->hits, 1);
}

// The label has no hot key ID of its own at first. The ampersand in the text makes it use its view
// ID as the target, which is the self-naming case tested above.
TEST_F(StaticText, AMarkedLetterMakesTheLabelItsOwnHotKeyTarget)
{
    CStaticText* label = Label(CObjID(), CObjID());
    label->SetText(CString("&Width:"), false);
    EXPECT_EQ(label->GetHotKeyID(), CObjID("t/label"));
}

} // namespace

namespace {

TEST_F(StaticText, ALayoutGivesTheLabelItsTextAlignmentsLinksAndOptions)
{
    CExpressView ev;
    // The text has the form of a key, an equals sign and a default. Only the part after the equals
    // sign is expected in the label.
    std::unique_ptr<CPane> made(ev.MakePane("CStaticText(view_id: 't/line', text: '$$$/t/Line=Hello there', "
                                            "text_align: 3, text_align_y: 2, text_trim: 3, hotkey_id: 't/next', "
                                            "static_options: 3, width: 120, height: 30);",
                                            *owner));
    auto* label = dynamic_cast<CStaticText*>(made.get());
    ASSERT_NE(nullptr, label);
    EXPECT_EQ("Hello there", label->GetText().GetUTF8String());
    EXPECT_EQ(CObjID("t/line"), label->ID());
    EXPECT_EQ(CObjID("t/next"), label->GetHotKeyID());
    EXPECT_EQ(CRectL(0, 0, 120, 30), label->GetBounds());
    EXPECT_EQ(CStaticText::GetBuilder(), CViewBuilderBase::GetBuilder("CStaticText"));

    CExpressView ev2;
    // Giving both text_align_x and text_align must still build a label and not fail the layout.
    std::unique_ptr<CPane> plain(ev2.MakePane("CStaticText(text: 'x', text_align_x: 1, text_align: 3);", *owner));
    ASSERT_NE(nullptr, dynamic_cast<CStaticText*>(plain.get()));
}

// Measures the text with the same font and flag the label is expected to use, then adds 4 to the
// width. The height is ascent, descent and leading together.
TEST_F(StaticText, AnUnsetSizeIsTheTextsWidthPlusFourByTheLineHeight)
{
    CExpressView ev;
    std::unique_ptr<CPane> made(ev.MakePane("CStaticText(text: 'Measured words');", *owner));
    ASSERT_NE(nullptr, made);
    CSystemPort& port = *owner;
    CFontMetrics m;
    const CFont font = GetDrawToolsFont(kFontUI);
    port.FontMetrics(font, m);
    const int width = port.StringWidth(CString("Measured words"), font, CFlags<unsigned int>(1u)) + 4;
    // Guards against a measurement of zero, with which the comparison below would pass without
    // proving anything. The text has 14 characters, so it must be wider than 3 pixels for each.
    EXPECT_GT(width, 4 + 14 * 3) << "a real width";
    EXPECT_EQ(CRectL(0, 0, width, m.ascent + m.descent + m.leading), made->GetBounds());
}

} // namespace

// Runs the scrub through Click and queued native events instead of calling the scrub methods. The
// value and the sequence of reasons must match those of the direct calls.
TEST_F(StaticText, AClickTracksADragThatScrubsTheLinkedField)
{
    CEditNumber* field = Field();
    CStaticText* label = Label(CObjID(), CObjID("t/field"));
    Native::Application& app = Native::Application::Shared();
    app.DiscardEvents(Native::kAnyEvent);
    CPointD start(20, 15);
    label->LocalToGlobal(start);
    const double height = Native::Screens::Main().frame.size.height;
    const auto post = [&](Native::EventType type, double dx) {
        Native::Event e;
        e.type = type;
        // Native locations are measured from the bottom of the main screen, so the vertical
        // coordinate is subtracted from its height.
        e.location = {start.h + dx, height - start.v};
        app.ReceiveEvent(e);
    };
    // Both events wait in the queue before Click starts, because the drag is tracked inside that
    // call and ends at the release.
    post(Native::EventType::LeftMouseDragged, 5);
    post(Native::EventType::LeftMouseUp, 5);
    Native::Event down;
    down.type = Native::EventType::LeftMouseDown;
    down.location = {start.h, height - start.v};
    CMouseClick click(&down, kMsg_MouseDown);
    click.SetPosition(CPointD(20, 15));
    Messages().clear();
    // The click is delivered by hand, so the label's coordinates and clipping are set up here
    // first.
    label->Orient();
    label->ClipView();
    label->Click(click);
    app.DiscardEvents(Native::kAnyEvent);
    EXPECT_DOUBLE_EQ(field->GetValue(), 15);
    EXPECT_EQ(Reasons(), (std::vector<int>{1, 6, 7, 8, 2}));

    // With the field disabled the label does not track at all.
    field->Disable();
    Messages().clear();
    // A release is queued even though no tracking is expected: if the label did track, the loop
    // could still end and the test would fail instead of hanging.
    post(Native::EventType::LeftMouseUp, 0);
    label->Click(click);
    app.DiscardEvents(Native::kAnyEvent);
    EXPECT_TRUE(Messages().empty());
}

// No field with the named ID exists here, so the scrub ID is simply stored and the label is built
// without it.
TEST_F(StaticText, LayoutsBuildLabelsUnderTheirClassName)
{
    CExpressView ev;
    std::unique_ptr<CPane> pane(
        ev.MakePane("CStaticText(text: 'Opacity', scrub_id: 't/field', text_align: 3);", *owner));
    auto* label = dynamic_cast<CStaticText*>(pane.get());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->GetText().GetUTF8String(), "Opacity");
    EXPECT_EQ(label->GetScrubID(), CObjID("t/field"));
    EXPECT_EQ(CViewBuilderBase::GetBuilder("CStaticText"), CStaticText::GetBuilder());
}

TEST_F(StaticText, LabelsDrawInTheColourOfTheirPlaceAndState)
{
    CDrawTools* t = CDrawTools::Get();
    // Packs a colour as 0xRRGGBB without its alpha, the form the masked pixels are compared in.
    const auto rgb = [](const CColor& c) { return (unsigned(c.Red()) << 16) | (unsigned(c.Green()) << 8) | c.Blue(); };
    // Redraws the owner and looks for at least one pixel of exactly the wanted colour. Blended
    // edge pixels do not count, so the text needs some fully covered ones.
    const auto has = [&](const CRectL& r, std::uint32_t want) {
        owner->InvalidateContext(viewtest::Rect(0, 0, 300, 200));
        owner->UpdateContext(viewtest::Rect(0, 0, 300, 200));
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if ((owner->GetOSPort()->PixelAt(x, y) & 0xFFFFFF) == want)
                    return true;
        return false;
    };
    const CFont font = CDrawTools::Get()->Font_UI();
    auto* plain = new CStaticText(*owner, CRectL(10, 10, 110, 30), kNone, kNone, kID_NULL, CString("Normal text"), font,
                                  kAlign_Left, kAlign_Center, false, false);
    // A label inside a frame insert takes the button text colour instead of the normal one, so the
    // place where it stands decides, not an argument.
    auto* insert = new CFrameInsert(*owner, CRectL(10, 40, 150, 70), kNone, kNone, kID_NULL, CFrameInsert::kSideTop);
    new CStaticText(*insert, CRectL(0, 0, 100, 20), kNone, kNone, kID_NULL, CString("Inserted text"), font, kAlign_Left,
                    kAlign_Center, false, false);
    // If the two colours were equal, finding one and missing the other could not tell the cases
    // apart.
    ASSERT_NE(rgb(t->Color_3DTextNormal()), rgb(t->Color_ButtonText()));
    EXPECT_TRUE(has(CRectL(10, 10, 110, 30), rgb(t->Color_3DTextNormal())));
    EXPECT_FALSE(has(CRectL(10, 10, 110, 30), rgb(t->Color_ButtonText())));
    CRectL inside;
    insert->GetEnclosureView(inside);
    EXPECT_TRUE(has(inside, rgb(t->Color_ButtonText())));
    plain->Disable();
    EXPECT_TRUE(has(CRectL(10, 10, 110, 30), rgb(t->Color_3DTextDisabled())));
    // The normal colour must be gone as well, which shows the text was redrawn and not drawn over.
    EXPECT_FALSE(has(CRectL(10, 10, 110, 30), rgb(t->Color_3DTextNormal())));
}
