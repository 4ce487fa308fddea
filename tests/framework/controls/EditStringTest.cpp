// The text field over its native partner in a headless window: room for
// characters, Return entering then sending the command, a refusing validator, a
// password's text kept off the pasteboard and never looked up as a key, the caret
// of an empty selection, and growth about the centre.
#include "framework/controls/native/CEditString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "ValueModelSupport.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/foundation/CKeyboardMessage.h"
#include "framework/foundation/CMessage.h"
#include "framework/foundation/CValueMessage.h"
#include "framework/layout/LumoWindowFunctions.h"
#include "framework/ui/CMenu.h"
#include "platform/ui/Alert.h"
#include "platform/ui/ControlView.h"
#include "platform/ui/Event.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/TextEditor.h"
#include "platform/ui/TextField.h"

using namespace Kalvex;

namespace {

// An empty flag set for the constructor arguments that these tests leave at nothing.
const CFlags<unsigned int> kNone;

// A window root that records value messages and answers commands as told.
class CommandOwner : public ValueModelSupport::Owner {
public:
    // Logs 1 for a command with an id and 0 for the null one. The answer decides whether the field
    // keeps the Return that caused it.
    bool HandleCommand(const CCommandMessage& m) override
    {
        log += "command " + std::to_string(m.ID() == kID_NULL ? 0 : 1) + " ";
        return takeCommands;
    }
    // Logs the reason and then lets the base class handle the message as before.
    bool HandleValue(const CValueMessage& m) override
    {
        log += std::to_string(m.GetReason()) + " ";
        return Owner::HandleValue(m);
    }
    // A key logged here is one the field passed on. Answering true ends its journey at the window.
    bool ReceiveKeyboard(const CKeyboardMessage& m) override
    {
        log += "key " + std::to_string(m.GetKey().GetChar()) + " ";
        return true;
    }
    // Values, commands and keys share one string, so a test can check their order relative to each
    // other.
    std::string log;
    bool takeCommands = true;
};

// One character serves as both the plain and the unmodified text, also for Command keys, where
// only the modifier bits tell them from typing.
Native::Event Key(unsigned short code, char16_t c, unsigned mods = 0)
{
    Native::Event e;
    e.type = Native::EventType::KeyDown;
    e.keyCode = code;
    e.modifiers = mods;
    e.characters = e.charactersIgnoringModifiers = std::u16string(1, c);
    return e;
}

class EditString : public viewtest::ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        // The pasteboard outlives a single test, so it is emptied lest one test see what another
        // copied.
        Native::Pasteboard::Clear();
        owner = std::make_unique<CommandOwner>();
        owner->Open();
    }
    void TearDown() override
    {
        // The window goes first, while what the base class set up is still there; tearing down
        // runs in the reverse order of setting up.
        owner.reset();
        ViewTest::TearDown();
    }
    // The field covers x from 20 to 120 and y from 20 to 42, which the pixel test counts on. A
    // limit of 0 leaves the length free, and a null id makes a field that sends no messages of its
    // own.
    CEditString* Make(unsigned int editOptions, int maxCharacters = 0, const char* id = "t/edit")
    {
        return new CEditString(*owner, CRectL(20, 20, 120, 42), CEditString::DefaultWhiteSpace(), kNone, kNone,
                               CObjID(id), CFlags<unsigned int>(editOptions), CDrawTools::Get()->Font_UI(), kAlign_Left,
                               maxCharacters);
    }
    // Gives the field the focus and starts editing; the log starts afresh.
    void Focus(CEditString* e)
    {
        ASSERT_TRUE(e->BecomeBullseye(true));
        ASSERT_TRUE(e->IsEditable());
        // Cleared last, so the expected logs hold only what comes after the field has the focus.
        owner->log.clear();
    }
    // The key goes in through the native partner, so it takes the whole way through the field's
    // rules to the window, and the result says whether it was taken.
    bool Press(CEditString* e, const Native::Event& key) { return e->Field()->KeyDown(key); }
    std::unique_ptr<CommandOwner> owner;
};

TEST_F(EditString, AFullFieldBeepsAndKeepsItsTextASelectionMakesRoom)
{
    CEditString* e = Make(kEdit_NoOptions, 3);
    e->SetString(CString("abc"), false, false);
    Focus(e);
    e->SetSelection(3, 3);
    // The beep count runs on through the program, so only the difference is compared.
    const unsigned long beeps = Native::BeepCount();
    Press(e, Key(2, 'd'));
    EXPECT_EQ(e->GetString().GetUTF8String(), "abc");
    EXPECT_EQ(Native::BeepCount() - beeps, 1u);
    // Selects "bc", which the d replaces, so "abc" becomes "ad" and stays within the limit of 3.
    e->SetSelection(1, 3);
    Press(e, Key(2, 'd'));
    EXPECT_EQ(e->GetString().GetUTF8String(), "ad");
    // The log was not cleared in between, so a single 4 also shows that the refused key reported
    // no change.
    EXPECT_EQ(owner->log, "4 ");
}

TEST_F(EditString, ReturnEntersThenSendsTheCommandAndAnUnhandledOneTravelsOn)
{
    CEditString* e = Make(kEdit_NoOptions);
    Focus(e);
    Press(e, Key(36, '\r'));
    EXPECT_EQ(owner->log, "5 command 1 ");
    owner->log.clear();
    // The text is entered and the command offered as before, but since the window declines it the
    // Return itself follows, as character 13.
    owner->takeCommands = false;
    Press(e, Key(36, '\r'));
    EXPECT_EQ(owner->log, "5 command 1 key 13 ");
}

TEST_F(EditString, MultiLineReturnBreaksTheLineUnlessReturnIsEnter)
{
    CEditString* e = Make(kEdit_MultiLine);
    Focus(e);
    e->SetSelection(0, 0);
    Press(e, Key(36, '\r'));
    // The key's carriage return is stored as a line feed. It counts as an ordinary change, reason
    // 4, not as an entry.
    EXPECT_EQ(e->GetString().GetUTF8String(), "\n");
    EXPECT_EQ(owner->log, "4 ");
    owner->log.clear();
    // The setting takes effect on a field that is already being edited.
    e->SetReturnIsEnter(true);
    Press(e, Key(36, '\r'));
    EXPECT_EQ(owner->log, "5 command 1 ");
}

// Counts the questions through the data pointer, which must point to an int that lives as long as
// the callback is set.
bool Refuse(CEditString&, void* data, bool)
{
    ++*static_cast<int*>(data);
    return false;
}

TEST_F(EditString, ARefusingValidatorKeepsEditingWithoutReasonFive)
{
    CEditString* e = Make(kEdit_NoOptions);
    int asked = 0;
    e->SetValidateCallback(&Refuse, &asked);
    Focus(e);
    // The refused Return still counts as taken, so it neither reaches the window nor ends the
    // editing.
    EXPECT_TRUE(Press(e, Key(36, '\r')));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(owner->log, "");
    EXPECT_TRUE(e->IsEditable());
}

TEST_F(EditString, TabAndEscapePassOnByDefault)
{
    CEditString* e = Make(kEdit_NoOptions);
    Focus(e);
    Press(e, Key(53, 27));
    // Escape travels straight on: no reason 5 and no command come before it.
    EXPECT_EQ(owner->log, "key 27 ");
}

TEST_F(EditString, APasswordStaysOffThePasteboardAndIsNeverLookedUp)
{
    CEditString* e = Make(kEdit_Password);
    // The text has the form of a translation key, so a look-up would leave something other than
    // the full string in the field.
    e->SetString(CString("$$$/Some/Key=translated"), true, false);
    EXPECT_EQ(e->GetString().GetUTF8String(), "$$$/Some/Key=translated");
    Focus(e);
    e->SelectAll();
    // Four ways to the pasteboard are tried: Command-C, the cut function key, and the direct
    // calls. None may fill it, and the text must also survive both cuts.
    Press(e, Key(8, 'c', Native::kCommandKey));
    Press(e, Key(120, 0xF705));
    e->DoCopy();
    e->DoCut();
    EXPECT_FALSE(Native::Pasteboard::HasString());
    EXPECT_EQ(e->GetString().GetUTF8String(), "$$$/Some/Key=translated");
    // Paste stays.
    Native::Pasteboard::SetString("pw");
    // The whole text is still selected from before, so the pasted text replaces it and is not
    // added to it.
    Press(e, Key(9, 'v', Native::kCommandKey));
    EXPECT_EQ(e->GetString().GetUTF8String(), "pw");
}

TEST_F(EditString, EndingEditingWritesTheTypedTextBackUnresolved)
{
    CEditString* e = Make(kEdit_NoOptions);
    Focus(e);
    // Put straight into the native editor, so the field has to fetch the text back when editing
    // ends.
    e->Field()->Editor().InsertText("$$$/Typed/Key=other");
    e->SetEditable(false);
    EXPECT_EQ(e->GetString().GetUTF8String(), "$$$/Typed/Key=other");
}

TEST_F(EditString, EqualSelectionEndsPutTheCaretThere)
{
    CEditString* e = Make(kEdit_NoOptions);
    e->SetString(CString("hello"), false, false);
    e->SetSelection(3, 3);
    // Starting at -1 makes the test fail if GetSelection leaves either end unwritten.
    int start = -1, end = -1;
    e->GetSelection(start, end);
    EXPECT_EQ(start, 3);
    EXPECT_EQ(end, 3);
    EXPECT_FALSE(e->HasSelection());
}

TEST_F(EditString, SetStringSendsNothing)
{
    CEditString* e = Make(kEdit_NoOptions);
    Focus(e);
    e->SetString(CString("new"), false, false);
    // Setting the same text again must be as silent as setting a new one; only the user's changes
    // are reported.
    e->SetString(CString("new"), false, false);
    EXPECT_EQ(owner->log, "");
}

TEST_F(EditString, ACentredAutoGrowFieldGrowsHalfToEachSide)
{
    CEditString* e = Make(kEdit_NoFrame | kEdit_AutoGrow);
    // The limits for width come first, 3 to 400, then those for the number of lines, 1 to 3.
    e->SetAutoGrowOptions(kGrowCenter, 3, 400, 1, 3);
    // Measured once the growth options are set, so the comparison covers only what typing does.
    CRectL before;
    e->GetEnclosureView(before);
    Native::TextEditor& editor = e->Field()->Editor();
    Focus(e);
    editor.InsertText("mmmm");
    CRectL after;
    e->GetEnclosureView(after);
    // There is no frame, so the width is the white space of 1 on either side plus the text. The
    // text is measured with one space after it and rounded up to whole points.
    const int wanted = 1 + 1 + int(std::ceil(editor.TextWidth("mmmm ")));
    EXPECT_EQ(after.right - after.left, wanted);
    // The same amount each side, to within the odd point.
    const int grewLeft = before.left - after.left, grewRight = after.right - before.right;
    // An odd difference cannot be halved: growing by 5 gives 2 on one side and 3 on the other.
    EXPECT_LE(std::abs(grewLeft - grewRight), 1);
}

TEST_F(EditString, WithoutAnIdNothingIsSent)
{
    CEditString* e = Make(kEdit_NoOptions, 0, nullptr);
    Focus(e);
    Press(e, Key(2, 'd'));
    Press(e, Key(36, '\r'));
    // No 4, 5 or command appears, yet the Return still goes on to the window, because passing a
    // key on needs no id.
    EXPECT_EQ(owner->log, "key 13 ");
}

TEST_F(EditString, AFramedFieldsBandAndBorderFollowAbilityAndFocus)
{
    CEditString* e = Make(kEdit_NoOptions);
    CDrawTools* t = CDrawTools::Get();
    // Packs the colour as 0xRRGGBB, the form that PixelAt below returns once it has masked off the
    // top byte.
    const auto opaque = [](const CColor& c) { return (c.Red() << 16) | (c.Green() << 8) | c.Blue(); };
    const auto draw = [&] {
        // The area is marked as changed first, so that the update really draws it again with the
        // field's present state.
        owner->InvalidateContext(viewtest::Rect(0, 0, 300, 200));
        owner->UpdateContext(viewtest::Rect(0, 0, 300, 200));
    };
    struct Port {
        CommandOwner* owner;
        std::uint32_t PixelAt(int x, int y) { return owner->GetOSPort()->PixelAt(x, y) & 0xFFFFFF; }
    } port{owner.get()}, *w = &port;
    draw();
    // The field's left edge is at 20, so that column shows the border and 21 the fill; 30 lies
    // well between top and bottom.
    EXPECT_EQ(w->PixelAt(21, 30), opaque(t->Color_DropDownFill()));
    EXPECT_EQ(w->PixelAt(20, 30), opaque(t->Color_DropDownBorder()));
    Focus(e);
    draw();
    EXPECT_EQ(w->PixelAt(20, 30), opaque(t->Color_3DSelect()));
    // Disabled without giving the focus up first, so this also shows that the disabled border wins
    // over the focused one.
    e->Disable();
    draw();
    EXPECT_EQ(w->PixelAt(21, 30), opaque(t->Color_DropDownDisabledFill()));
    EXPECT_EQ(w->PixelAt(20, 30), opaque(t->Color_DropDownDisabledBorder()));
}

TEST_F(EditString, EditCommandsActOnlyWhileEditing)
{
    CEditString* e = Make(kEdit_NoOptions);
    e->SetString(CString("word"), false, false);
    // Carries the menu item's id over to a command message without a sender, and returns whether
    // the field took it.
    const auto command = [&](const CItemID& id) {
        return e->HandleCommand(CCommandMessage(nullptr, CObjID::FromValue(id.GetValue())));
    };
    EXPECT_FALSE(command(kCmnd_SelectAll));
    Focus(e);
    // Starts with nothing selected, so the selection found afterwards must come from the command.
    e->SetSelection(0, 0);
    EXPECT_TRUE(command(kCmnd_SelectAll));
    EXPECT_TRUE(e->HasSelection());
    // Each step needs the one before: cut empties the field and fills the pasteboard, paste brings
    // "word" back, and undo takes only the paste away.
    EXPECT_TRUE(command(kCmnd_Cut));
    EXPECT_EQ(e->GetString().GetUTF8String(), "");
    EXPECT_TRUE(command(kCmnd_Paste));
    EXPECT_EQ(e->GetString().GetUTF8String(), "word");
    EXPECT_TRUE(command(kCmnd_Undo));
    EXPECT_EQ(e->GetString().GetUTF8String(), "");
    // A command that is not about editing is left for others, even while the field is being
    // edited.
    EXPECT_FALSE(command(kCmnd_Quit));
}

TEST_F(EditString, TheEditorTakesTheFieldsColours)
{
    CEditString* e = Make(kEdit_NoOptions);
    CColor text, background, selection;
    ASSERT_TRUE(e->GetTextColors(text, background, selection));
    const Native::Color shown = e->Field()->Editor().BackgroundColor();
    // The field's colours run from 0 to 255 and the native ones from 0 to 1, hence the division.
    EXPECT_DOUBLE_EQ(shown.red, background.Red() / 255.0);
    EXPECT_DOUBLE_EQ(shown.green, background.Green() / 255.0);
    EXPECT_DOUBLE_EQ(shown.blue, background.Blue() / 255.0);
    EXPECT_DOUBLE_EQ(e->Field()->Editor().TextColor().red, text.Red() / 255.0);
}

// Relative luminance contrast of two colours (1 to 21), as the accessibility rules
// reckon legibility.
double Contrast(const Native::Color& a, const Native::Color& b)
{
    // Turns a stored sRGB component into linear light, since luminances may only be added up in
    // linear form.
    const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const auto luminance = [&](const Native::Color& c) {
        return 0.2126 * channel(c.red) + 0.7152 * channel(c.green) + 0.0722 * channel(c.blue);
    };
    const double la = luminance(a), lb = luminance(b);
    // The lighter colour is put on top, so the order of the arguments does not matter. The 0.05
    // keeps black from dividing by zero: white on black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A field made while its window is inactive, as the options bar's are, shows its
// text in the enabled colours once the window is active, without ever taking the
// focus, and in the disabled ones while it is disabled: the enabled text stands out
// from its band as legibly as a control's, the disabled text much less.
TEST_F(EditString, TheTextColoursFollowTheFieldsStateWithoutTheFocus)
{
    owner->Deactivate();
    CEditString* e = Make(kEdit_NoOptions);
    CDrawTools* t = CDrawTools::Get();
    // Native components are fractions, so they are rounded back to whole steps of 0 to 255 before
    // comparing.
    const auto same = [](const Native::Color& shown, const CColor& c) {
        return std::lround(shown.red * 255) == c.Red() && std::lround(shown.green * 255) == c.Green()
            && std::lround(shown.blue * 255) == c.Blue();
    };
    // One reference serves for every state below, so the colours have to change on the editor the
    // field already has.
    const Native::TextEditor& editor = e->Field()->Editor();
    EXPECT_TRUE(same(editor.TextColor(), t->Color_3DTextDisabled())) << "inactive";
    owner->Activate();
    ASSERT_TRUE(e->IsActive());
    // Makes sure the change of colour below comes from the window's activation and not from the
    // focus.
    ASSERT_FALSE(e->IsBullseye());
    EXPECT_TRUE(same(editor.TextColor(), t->Color_ButtonText()));
    EXPECT_TRUE(same(editor.BackgroundColor(), t->Color_DropDownFill()));
    const double enabled = Contrast(editor.TextColor(), editor.BackgroundColor());
    // 4.5 to 1 is the usual accessibility minimum for text of normal size.
    EXPECT_GE(enabled, 4.5);
    e->Disable();
    EXPECT_TRUE(same(editor.TextColor(), t->Color_3DTextDisabled()));
    EXPECT_TRUE(same(editor.BackgroundColor(), t->Color_DropDownDisabledFill()));
    // The disabled text is held against the enabled contrast, not a fixed number, so the test
    // keeps its meaning if the palette changes.
    EXPECT_LT(Contrast(editor.TextColor(), editor.BackgroundColor()), enabled / 2);
    e->Enable();
    EXPECT_TRUE(same(editor.TextColor(), t->Color_ButtonText()));
    owner->Deactivate();
    EXPECT_TRUE(same(editor.TextColor(), t->Color_3DTextDisabled())) << "inactive again";
}

TEST_F(EditString, DefaultHeights)
{
    CFontMetrics m;
    m.ascent = 10;
    m.descent = 3;
    m.leading = 1;
    EXPECT_EQ(CEditString::DefaultHeight(m, 2, true), 33);
    // One line takes 10 + 3 + 1 = 14, and the white space above and below adds 1 + 2.
    EXPECT_EQ(CEditString::DefaultHeight(m, 1, false), 17);
    EXPECT_EQ(CEditString::CalcDefaultHeight(0, m, CEditString::DefaultFrameSize(), CEditString::DefaultWhiteSpace()),
              14 + 4 + 3);
}

TEST_F(EditString, FocusTestsOfTheLayoutLanguageSeeTheField)
{
    CEditString* readOnly = Make(kEdit_ReadOnly, 0, "t/ro");
    CEditString* editable = Make(kEdit_NoOptions, 0, "t/rw");
    // Focus asserts IsEditable, so a read-only field counts as editable in that sense too. What
    // sets it apart is that it takes no text input, while it still gives the focus up on Enter.
    Focus(readOnly);
    EXPECT_FALSE(TextInputHasFocus());
    EXPECT_TRUE(EnterSurrenderHasFocus());
    Focus(editable);
    EXPECT_TRUE(TextInputHasFocus());
    EXPECT_TRUE(EnterSurrenderHasFocus());
}

// The window taking the focus back from the field takes the keys from its native
// partner too: a Return then reaches the window, not the field that no longer edits.
TEST_F(EditString, AFieldThatLosesTheFocusGivesUpTheKeys)
{
    CEditString* e = Make(kEdit_NoOptions);
    Focus(e);
    Native::Window* window = e->Field()->GetWindow();
    ASSERT_NE(window, nullptr);
    // The field's native partner holds the keys at first, without which losing them below would
    // prove nothing.
    EXPECT_EQ(Native::FirstResponder(window), e->Field());
    // As a dialog does that keeps the keys for its own view.
    owner->SetTargeting(true, true, false);
    // The window becomes the focus itself, which must end the field's editing and leave the native
    // window without a first responder.
    ASSERT_TRUE(owner->BecomeBullseye(true));
    EXPECT_FALSE(e->IsEditable());
    EXPECT_EQ(Native::FirstResponder(window), nullptr);
    // Focused again, it has the keys again.
    Focus(e);
    // Giving up the keys is not final: focusing again makes the same native partner the first
    // responder.
    EXPECT_EQ(Native::FirstResponder(window), e->Field());
}

} // namespace
