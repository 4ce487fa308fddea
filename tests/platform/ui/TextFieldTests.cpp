// The text controls in a headless window: clicks focus and place the caret, keys
// edit through the window, Return fires a field's action, Tab walks the fields top
// to bottom then left to right, the secure field shows bullets and keeps its text
// off the pasteboard, the text view breaks lines, and the pointer over a field that
// takes text is the I-beam.
#include "platform/ui/TextField.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ui/Application.h"
#include "platform/ui/Event.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/Window.h"

namespace {

using namespace Native;

class NativeTextFields : public ::testing::Test {
protected:
    Application& app = Application::UseHeadless();
    void SetUp() override { Pasteboard::Clear(); }
    // Content point (x, y) of the 200 x 100 window is base (x, 100 - y).
    void Mouse(EventType type, double x, double y)
    {
        auto e = std::make_shared<Event>();
        e->type = type;
        e->location = {x, 100 - y};
        e->windowNumber = window.Number();
        app.SendEvent(e);
    }
    void Click(double x, double y) { Mouse(EventType::LeftMouseDown, x, y); }
    void Move(double x, double y) { Mouse(EventType::MouseMoved, x, y); }
    void Key(unsigned short code, std::u16string chars, unsigned mods = 0)
    {
        auto e = std::make_shared<Event>();
        e->type = EventType::KeyDown;
        e->keyCode = code;
        e->modifiers = mods;
        e->characters = e->charactersIgnoringModifiers = chars;
        e->windowNumber = window.Number();
        app.SendEvent(e);
    }
    Window window{{{0, 0}, {200, 100}}};
};

TEST_F(NativeTextFields, AClickFocusesAndKeysEditThroughTheWindow)
{
    TextField field({{10, 10}, {120, 22}});
    field.AddToWindow(&window);
    field.SetStringValue("ab");
    field.Editor().SetAlignment(TextEditor::kAlignLeft);
    Click(10 + field.Editor().TextWidth("a") + 0.2, 20);
    EXPECT_EQ(&field, FirstResponder(&window));
    EXPECT_EQ(1, field.Editor().CaretPosition());
    Key(0, u"X");
    EXPECT_EQ("aXb", field.StringValue());
    int actions = 0;
    field.SetAction([&](ControlView&) { ++actions; });
    Key(36, u"\r");
    EXPECT_EQ(1, actions);
    EXPECT_EQ("aXb", field.StringValue());
    // A disabled field takes no keys.
    field.SetEnabled(false);
    Key(0, u"Y");
    EXPECT_EQ("aXb", field.StringValue());
}

TEST_F(NativeTextFields, TabWalksTheFieldsTopToBottomThenLeftToRight)
{
    TextField lowRight({{100, 60}, {80, 22}}), top({{10, 5}, {80, 22}}), lowLeft({{10, 60}, {80, 22}});
    TextField hidden({{10, 30}, {80, 22}});
    hidden.SetHidden(true);
    for (TextField* f : {&lowRight, &top, &lowLeft, &hidden})
        f->AddToWindow(&window);
    ASSERT_TRUE(MakeFirstResponder(&window, &top));
    Key(48, u"\t");
    EXPECT_EQ(&lowLeft, FirstResponder(&window));
    Key(48, u"\t");
    EXPECT_EQ(&lowRight, FirstResponder(&window));
    Key(48, u"\t");
    EXPECT_EQ(&top, FirstResponder(&window));
    Key(48, u"\t", kShiftKey);
    EXPECT_EQ(&lowRight, FirstResponder(&window));
    // Becoming the responder selects a field's whole text.
    top.SetStringValue("abc");
    MakeFirstResponder(&window, &top);
    EXPECT_EQ(0, top.Editor().SelectionStart());
    EXPECT_EQ(3, top.Editor().SelectionEnd());
}

TEST_F(NativeTextFields, TheSecureFieldDrawsBulletsAndKeepsItsTextOffThePasteboard)
{
    SecureTextField secret({{10, 10}, {120, 22}});
    TextField plain({{10, 40}, {120, 22}});
    secret.AddToWindow(&window);
    plain.AddToWindow(&window);
    secret.SetStringValue("pw");
    plain.SetStringValue("\xE2\x80\xA2\xE2\x80\xA2"); // two bullets
    MakeFirstResponder(&window, &secret);
    Key(8, u"c", kCommandKey);
    Key(7, u"x", kCommandKey);
    EXPECT_FALSE(Pasteboard::HasString());
    EXPECT_EQ("pw", secret.StringValue());
    // Drawn as the same bullets as the plain field shows.
    MakeFirstResponder(&window, nullptr);
    window.Display();
    int same = 0, inked = 0;
    for (int y = 0; y < 22; ++y)
        for (int x = 0; x < 120; ++x) {
            const std::uint32_t a = window.PixelAt(10 + x, 10 + y), b = window.PixelAt(10 + x, 40 + y);
            same += a == b;
            inked += a != 0xFFFFFFFFu;
        }
    EXPECT_EQ(120 * 22, same);
    EXPECT_GT(inked, 0);
}

TEST_F(NativeTextFields, TheTextViewBreaksLinesAndGrowsItsContent)
{
    TextView view({{10, 10}, {150, 60}});
    view.AddToWindow(&window);
    MakeFirstResponder(&window, &view);
    Key(0, u"a");
    const double one = view.ContentHeight();
    Key(36, u"\r");
    Key(0, u"b");
    EXPECT_EQ("a\nb", view.StringValue());
    EXPECT_DOUBLE_EQ(2 * one, view.ContentHeight());
}

// As a native field shows its own cursor: over a field that can be edited or selected
// the window shows the I-beam whatever the application set, elsewhere (and over a
// disabled field or a plain label) the application's cursor.
TEST_F(NativeTextFields, ThePointerOverAFieldThatTakesTextIsTheIBeam)
{
    TextField field({{10, 10}, {80, 22}}), label({{10, 40}, {80, 22}}), off({{100, 10}, {80, 22}});
    label.SetEditable(false);
    label.SetSelectable(false);
    off.SetEnabled(false);
    for (TextField* f : {&field, &label, &off})
        f->AddToWindow(&window);
    Cursor cross;
    cross.shape = CursorShape::Crosshair;
    window.SetCursor(cross);
    const struct {
        double x, y;
        CursorShape shown;
    } moves[] = {{50, 20, CursorShape::IBeam},
                 {50, 80, CursorShape::Crosshair},
                 {50, 50, CursorShape::Crosshair},
                 {140, 20, CursorShape::Crosshair},
                 {12, 30, CursorShape::IBeam}};
    for (const auto& m : moves) {
        Move(m.x, m.y);
        EXPECT_EQ(int(m.shown), int(window.ShownCursor().shape)) << m.x << ", " << m.y;
        EXPECT_EQ(int(CursorShape::Crosshair), int(window.GetCursor().shape)) << "the application's stays";
    }
    // A read-only field whose text can still be selected shows the I-beam too.
    field.SetEditable(false);
    Move(50, 21);
    EXPECT_EQ(int(CursorShape::IBeam), int(window.ShownCursor().shape));
}

} // namespace
