// The stand-in's text editing model on the headless back end: typing over the
// selection, deleting, moving and extending with the arrows, the Command keys and
// the pasteboard, undo, Return and Tab by role, secure fields, wrapped lines,
// scrolling to the caret, the blink and what is drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/graphics/Font.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/TextEditor.h"

namespace {

using namespace Native;

// Both character fields get the same string, so a test that holds a modifier must pass the text
// that the modifier yields, as the Control chord does with \x03.
Event Key(unsigned short code, std::u16string chars, unsigned modifiers = 0)
{
    Event e;
    e.type = EventType::KeyDown;
    e.keyCode = code;
    e.modifiers = modifiers;
    e.characters = chars;
    e.charactersIgnoringModifiers = chars;
    return e;
}
// Every letter carries key code 0, so the editor can tell typed letters apart only by their
// characters.
Event Char(char16_t c)
{
    return Key(0, std::u16string(1, c));
}
// Further modifiers are or-ed onto Command, as in Command('z', kShiftKey) for redo.
Event Command(char16_t letter, unsigned more = 0)
{
    return Key(0, std::u16string(1, letter), kCommandKey | more);
}

constexpr unsigned short kLeft = 123, kRight = 124, kDown = 125, kUp = 126, kHome = 115, kEnd = 119;

// GoogleTest builds a new fixture for each test, so the editor starts empty of earlier edits. It
// starts in the one-line field role; tests of multi-line behaviour must call SetFieldEditor(false)
// first.
class NativeTextEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        Application::UseHeadless();
        // The pasteboard is shared by the whole process, so text left by an earlier test would
        // otherwise show up in the checks on it.
        Pasteboard::Clear();
    }
    // Widens one byte to one character, so it takes ASCII only; anything else must go through
    // SetString or Key. It also expects the editor to take each key, which holds even for
    // read-only text that refuses the change.
    void Type(const std::string& s)
    {
        for (char c : s)
            EXPECT_TRUE(editor.KeyDown(Char(char16_t(c))));
    }
    TextEditor editor;
};

TEST_F(NativeTextEditor, TypingReplacesTheSelectionAndReportsEachChange)
{
    int changes = 0;
    editor.GetDelegate().textChanged = [&] { ++changes; };
    editor.SetString("abc");
    // Setting the text from code is not reported; only edits are. Typing X below removes "bc" and
    // inserts a letter, yet counts as one change.
    EXPECT_EQ(changes, 0);
    editor.SetSelection(1, 3);
    Type("X");
    EXPECT_EQ(editor.String(), "aX");
    EXPECT_EQ(editor.CaretPosition(), 2);
    EXPECT_EQ(changes, 1);
}

TEST_F(NativeTextEditor, EqualSelectionEndsPutTheCaretThere)
{
    editor.SetString("hello");
    editor.SetSelection(3, 3);
    EXPECT_FALSE(editor.HasSelection());
    EXPECT_EQ(editor.SelectionStart(), 3);
    // Ends given in the wrong order are swapped and then held to the text: 9 and -4 become 0 and
    // 5.
    editor.SetSelection(9, -4);
    EXPECT_EQ(editor.SelectionStart(), 0);
    EXPECT_EQ(editor.SelectionEnd(), 5);
}

TEST_F(NativeTextEditor, PositionsCountCharactersNotBytes)
{
    // The accented letter takes two bytes in UTF-8, so these four bytes make three characters, and
    // deleting the selection from 1 to 2 must take both bytes.
    editor.SetString("a\xC3\xA9z"); // a, e acute, z
    EXPECT_EQ(editor.Length(), 3);
    editor.SetSelection(1, 2);
    EXPECT_EQ(editor.SelectedText(), "\xC3\xA9");
    editor.KeyDown(Key(51, u"\x7f"));
    EXPECT_EQ(editor.String(), "az");
    // Broken bytes become one replacement character each.
    editor.SetString("x\xFFy");
    EXPECT_EQ(editor.Length(), 3);
}

TEST_F(NativeTextEditor, BackspaceAndDeleteRemoveAroundTheCaretOrTheSelection)
{
    struct Case {
        int start, end;
        unsigned short key;
        const char* expected;
    } cases[] = {
        {2, 2, 51, "acd"}, {2, 2, 117, "abd"}, {1, 3, 51, "ad"},
        {1, 3, 117, "ad"}, {0, 0, 51, "abcd"}, {4, 4, 117, "abcd"},
    };
    // From a caret at 2, key 51 takes the b before it and key 117 the c after it; with a selection
    // both remove just that. The last two cases stand at an end of the text with nothing on the
    // side the key deletes.
    for (const Case& c : cases) {
        editor.SetString("abcd");
        editor.SetSelection(c.start, c.end);
        // The beep count runs on through the process, so only the difference is meaningful.
        const unsigned long beeps = BeepCount();
        editor.KeyDown(Key(c.key, c.key == 51 ? u"\x7f" : u"\xF728"));
        EXPECT_EQ(editor.String(), c.expected) << c.start << " " << c.key;
        // Nothing to delete beeps.
        EXPECT_EQ(BeepCount() - beeps, std::string(c.expected) == "abcd" ? 1u : 0u);
    }
}

TEST_F(NativeTextEditor, ArrowsMoveShiftExtendsHomeAndEndReachTheLineEnds)
{
    editor.SetString("abcdef");
    editor.SetSelection(3, 3);
    // The selection keeps a fixed end at 3 while the other end moves 3, 2, 1. The Shift-Right that
    // follows must move that same end back to 2, not push the fixed one to 4.
    editor.KeyDown(Key(kLeft, u"\xF702", kShiftKey));
    editor.KeyDown(Key(kLeft, u"\xF702", kShiftKey));
    EXPECT_EQ(editor.SelectionStart(), 1);
    EXPECT_EQ(editor.SelectionEnd(), 3);
    // Extending the other way shrinks from the moving end.
    editor.KeyDown(Key(kRight, u"\xF703", kShiftKey));
    EXPECT_EQ(editor.SelectionStart(), 2);
    EXPECT_EQ(editor.SelectionEnd(), 3);
    // A plain arrow collapses a selection to its side.
    editor.KeyDown(Key(kRight, u"\xF703"));
    // The caret lands on the selection's right side, 3, and does not also step on to 4.
    EXPECT_EQ(editor.SelectionStart(), 3);
    EXPECT_FALSE(editor.HasSelection());
    // Home with Shift extends from the caret at 3 back to 0, while End without Shift drops the
    // selection and goes to 6.
    editor.KeyDown(Key(kHome, u"\xF729", kShiftKey));
    EXPECT_EQ(editor.SelectionStart(), 0);
    EXPECT_EQ(editor.SelectionEnd(), 3);
    editor.KeyDown(Key(kEnd, u"\xF72B"));
    EXPECT_EQ(editor.CaretPosition(), 6);
}

TEST_F(NativeTextEditor, CommandKeysCutCopyPasteSelectAllAndUndo)
{
    editor.SetString("one two");
    editor.SetSelection(0, 3);
    EXPECT_TRUE(editor.KeyDown(Command('c')));
    std::string board;
    ASSERT_TRUE(Pasteboard::GetString(board));
    EXPECT_EQ(board, "one");
    editor.SetSelection(4, 7);
    EXPECT_TRUE(editor.KeyDown(Command('x')));
    EXPECT_EQ(editor.String(), "one ");
    EXPECT_TRUE(Pasteboard::GetString(board));
    EXPECT_EQ(board, "two");
    editor.SetSelection(0, 0);
    EXPECT_TRUE(editor.KeyDown(Command('v')));
    EXPECT_EQ(editor.String(), "twoone ");
    // Copying left no undo step, so the first undo takes back the paste and the second the cut.
    // Redo then applies the cut again, giving "one " with its trailing blank, four characters in
    // all.
    EXPECT_TRUE(editor.KeyDown(Command('z')));
    EXPECT_EQ(editor.String(), "one ");
    EXPECT_TRUE(editor.KeyDown(Command('z')));
    EXPECT_EQ(editor.String(), "one two");
    EXPECT_TRUE(editor.KeyDown(Command('z', kShiftKey)));
    EXPECT_EQ(editor.String(), "one ");
    EXPECT_TRUE(editor.KeyDown(Command('a')));
    EXPECT_EQ(editor.SelectionEnd(), 4);
    EXPECT_EQ(editor.SelectionStart(), 0);
    // Other Command chords are left for the menus.
    EXPECT_FALSE(editor.KeyDown(Command('q')));
}

TEST_F(NativeTextEditor, ATypedRunUndoesAsOneStep)
{
    editor.SetString("x");
    // SetString leaves the caret at the end, so the run lands after the x. The arrow key then ends
    // the run: d goes in between b and c and becomes a step of its own.
    Type("abc");
    editor.KeyDown(Key(kLeft, u"\xF702"));
    Type("d");
    EXPECT_EQ(editor.String(), "xabdc");
    EXPECT_TRUE(editor.Undo());
    EXPECT_EQ(editor.String(), "xabc");
    EXPECT_TRUE(editor.Undo());
    EXPECT_EQ(editor.String(), "x");
    // The text given to SetString is the floor of the history; undo does not go back past it.
    EXPECT_FALSE(editor.CanUndo());
}

TEST_F(NativeTextEditor, ReadOnlyTextSelectsAndCopiesButDoesNotChange)
{
    editor.SetString("fixed");
    editor.SetEditable(false);
    editor.SelectAll();
    const unsigned long beeps = BeepCount();
    Type("z");
    editor.KeyDown(Command('x'));
    editor.KeyDown(Command('v'));
    EXPECT_EQ(editor.String(), "fixed");
    // One beep each for the typed letter, the cut and the paste. Copying is still allowed because
    // it leaves the text alone.
    EXPECT_EQ(BeepCount() - beeps, 3u);
    EXPECT_TRUE(editor.Copy());
}

TEST_F(NativeTextEditor, SecureTextRefusesCutAndCopyButPastes)
{
    editor.SetSecure(true);
    editor.SetString("secret");
    editor.SelectAll();
    // The editor may take the key or leave it; what counts is that nothing reaches the pasteboard.
    EXPECT_FALSE(editor.KeyDown(Command('c')) && Pasteboard::HasString());
    EXPECT_FALSE(editor.Cut());
    EXPECT_FALSE(editor.Copy());
    EXPECT_FALSE(Pasteboard::HasString());
    EXPECT_EQ(editor.String(), "secret");
    Pasteboard::SetString("pw");
    // The refused cut left all of "secret" selected, so the paste replaces it whole.
    EXPECT_TRUE(editor.Paste());
    EXPECT_EQ(editor.String(), "pw");
}

TEST_F(NativeTextEditor, ReturnEndsAFieldEditOrBreaksTheLineWhenTold)
{
    int actions = 0;
    bool allow = true;
    editor.GetDelegate().action = [&] { ++actions; };
    editor.GetDelegate().shouldEndEditing = [&] { return allow; };
    editor.SetString("ab");
    // In a field, Return asks shouldEndEditing, then runs the action and selects the whole text,
    // here 0 to 2, without inserting anything.
    EXPECT_TRUE(editor.KeyDown(Key(36, u"\r")));
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(editor.String(), "ab");
    EXPECT_EQ(editor.SelectionEnd(), 2);
    EXPECT_EQ(editor.SelectionStart(), 0);
    // Enter on the keypad does the same; a refusal keeps editing without the action.
    allow = false;
    // The key counts as taken even when ending is refused, so it does not travel on to another
    // handler.
    EXPECT_TRUE(editor.KeyDown(Key(76, u"\x03")));
    EXPECT_EQ(actions, 1);
    editor.SetFieldEditor(false);
    editor.SetSelection(1, 1);
    // Outside the field role Return is plain typing: it goes in at the caret, and neither the
    // refusal still in force nor the action plays a part.
    editor.KeyDown(Key(36, u"\r"));
    EXPECT_EQ(editor.String(), "a\nb");
    EXPECT_EQ(editor.LineCount(), 2);
    EXPECT_EQ(actions, 1);
}

TEST_F(NativeTextEditor, CommandsGoToThePartnerFirstWithTheirKey)
{
    std::vector<std::string> seen;
    bool take = true;
    // Returning true means the partner has dealt with the command, and the editor then does
    // nothing itself; returning false lets the editor carry it out. The command is offered either
    // way, which is why all three keys are recorded.
    editor.GetDelegate().doCommand = [&](const std::string& c, const Event& key) {
        seen.push_back(c + std::to_string(key.keyCode));
        return take;
    };
    editor.SetString("ab");
    editor.KeyDown(Key(51, u"\x7f"));
    editor.KeyDown(Key(kLeft, u"\xF702", kShiftKey));
    EXPECT_EQ(editor.String(), "ab");
    take = false;
    editor.KeyDown(Key(51, u"\x7f"));
    EXPECT_EQ(editor.String(), "a");
    EXPECT_EQ(seen,
              (std::vector<std::string>{"deleteBackward:51", "moveLeftAndModifySelection:123", "deleteBackward:51"}));
}

TEST_F(NativeTextEditor, RawKeysReachThePartnerBeforeEditing)
{
    // A true result swallows the key before it can become text, so q is lost and p goes in.
    editor.GetDelegate().keyDown = [](const Event& e) { return e.characters == u"q"; };
    editor.SetString("");
    Type("pq");
    EXPECT_EQ(editor.String(), "p");
}

TEST_F(NativeTextEditor, TabInAFieldMovesOnAndEscapeIsNotTaken)
{
    std::vector<bool> tabs;
    // The flag is true for Shift-Tab, which asks to go to the previous field.
    editor.GetDelegate().tabOut = [&](bool back) { tabs.push_back(back); };
    editor.SetString("a");
    EXPECT_TRUE(editor.KeyDown(Key(48, u"\t")));
    EXPECT_TRUE(editor.KeyDown(Key(48, u"\t", kShiftKey)));
    EXPECT_EQ(tabs, (std::vector<bool>{false, true}));
    // The false result leaves Escape to whoever passed the key in.
    EXPECT_FALSE(editor.KeyDown(Key(53, u"\x1b")));
    editor.SetFieldEditor(false);
    // Outside the field role Tab is text, so tabOut is not called and a tab character joins the
    // string.
    editor.KeyDown(Key(48, u"\t"));
    EXPECT_EQ(editor.String(), "a\t");
    // Control chords and function keys type nothing.
    EXPECT_FALSE(editor.KeyDown(Key(8, u"\x03", kControlKey)));
    EXPECT_FALSE(editor.KeyDown(Key(99, u"\xF706")));
    EXPECT_EQ(editor.String(), "a\t");
}

TEST_F(NativeTextEditor, WrappedLinesBreakAtWordsAndUpDownKeepTheColumn)
{
    // Measuring the width with the editor's own font keeps the test independent of which font is
    // present: the first two words just fit and the third cannot.
    const double w = editor.TextWidth("aaaa bbbb");
    editor.SetWraps(true);
    editor.SetFieldEditor(false);
    editor.SetBounds({w + 1, 200});
    editor.SetString("aaaa bbbb cccc\ndd");
    ASSERT_EQ(editor.LineCount(), 3);
    EXPECT_EQ(editor.Lines()[0].start, 0);
    // The blank after "bbbb" stays with the first line, so the second starts at 10 and not 9. The
    // line feed at 14 ends it, which puts "dd" at 15.
    EXPECT_EQ(editor.Lines()[1].start, 10);
    EXPECT_EQ(editor.Lines()[2].start, 15);
    editor.SetSelection(2, 2);
    editor.KeyDown(Key(kDown, u"\xF701"));
    // Column 2 is kept down both lines: 10 + 2 = 12, then 15 + 2 = 17, the end of "dd", and back
    // up to 12.
    EXPECT_EQ(editor.CaretPosition(), 12);
    editor.KeyDown(Key(kDown, u"\xF701"));
    EXPECT_EQ(editor.CaretPosition(), 17);
    editor.KeyDown(Key(kUp, u"\xF700"));
    EXPECT_EQ(editor.CaretPosition(), 12);
    // A trailing line feed opens one more line.
    editor.SetString("x\n");
    EXPECT_EQ(editor.LineCount(), 2);
}

// A carriage return, alone or before a line feed, breaks a multi-line text's line as a
// line feed does; in a one-line field it shows as a blank, as a line feed does.
TEST_F(NativeTextEditor, ACarriageReturnBreaksTheLineAsALineFeedDoes)
{
    editor.SetWraps(true);
    editor.SetFieldEditor(false);
    editor.SetBounds({400, 200});
    // The second number is where the last line starts. A carriage return with a line feed after it
    // is one break, so "two" starts at 5 on the second line; the reverse order is two breaks with
    // an empty line between, so it starts at 5 on the third.
    const struct {
        const char* text;
        int secondStart;
    } cases[] = {{"one\ntwo", 4}, {"one\rtwo", 4}, {"one\r\ntwo", 5}, {"one\n\rtwo", 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        editor.SetString(c.text);
        const int lines = std::string(c.text).find("\n\r") == std::string::npos ? 2 : 3;
        ASSERT_EQ(editor.LineCount(), lines);
        EXPECT_EQ(editor.Lines()[0].start, 0);
        // A line's end stops before the break characters, so it is 3 in every case.
        EXPECT_EQ(editor.Lines()[0].end, 3);
        EXPECT_EQ(editor.Lines().back().start, c.secondStart);
        EXPECT_EQ(editor.Lines().back().end, c.secondStart + 3);
    }
    // These two stay in the one-line role, unlike the fixture's editor. Both carets are at the end
    // of the text, so equal positions show that the carriage return is as wide as a blank.
    TextEditor field, spaced;
    field.SetBounds({400, 20});
    spaced.SetBounds({400, 20});
    field.SetString("one\rtwo");
    spaced.SetString("one two");
    EXPECT_EQ(field.LineCount(), 1);
    EXPECT_EQ(field.CaretRect().origin.x, spaced.CaretRect().origin.x);
    EXPECT_EQ(field.CaretRect().origin.y, spaced.CaretRect().origin.y);
}

TEST_F(NativeTextEditor, ScrollsToKeepTheCaretInView)
{
    editor.SetBounds({30, 20});
    // Forty digits overflow a view 30 wide, and the caret is left at the end, so the view has to
    // scroll. CaretRect already has the scroll taken off, which is why it can be checked against 0
    // to 30.
    editor.SetString("0123456789012345678901234567890123456789");
    EXPECT_GT(editor.ScrollOffset().x, 0);
    const Rect caret = editor.CaretRect();
    EXPECT_GE(caret.origin.x, 0);
    EXPECT_LE(caret.origin.x, 30);
    editor.SetSelection(0, 0);
    EXPECT_EQ(editor.ScrollOffset().x, 0);
    // Short text never scrolls.
    editor.SetString("ab");
    EXPECT_EQ(editor.ScrollOffset().x, 0);
}

TEST_F(NativeTextEditor, AlignmentPlacesTheCaret)
{
    editor.SetBounds({100, 20});
    editor.SetString("ab");
    const double w = editor.TextWidth("ab");
    editor.SetAlignment(TextEditor::kAlignRight);
    // The caret stands after the text, so its place is the text's left edge plus w; on the right
    // that comes to the edge of the bounds.
    EXPECT_DOUBLE_EQ(editor.CaretRect().origin.x, 100 - w + w);
    editor.SetAlignment(TextEditor::kAlignCenter);
    // Centring rounds the left edge down to a whole unit: a text 15 wide would start at 42, not
    // 42.5, with the caret at 57.
    EXPECT_DOUBLE_EQ(editor.CaretRect().origin.x, std::floor((100 - w) / 2) + w);
    editor.SetAlignment(TextEditor::kAlignLeft);
    EXPECT_DOUBLE_EQ(editor.CaretRect().origin.x, w);
}

TEST_F(NativeTextEditor, ClicksPlaceAndExtendTheSelection)
{
    editor.SetBounds({200, 20});
    editor.SetAlignment(TextEditor::kAlignLeft);
    editor.SetString("abcdef");
    // A click goes to the nearest gap between letters, so half a unit past "ab" gives 2, and half
    // a unit short of "abcde" gives 5. The true argument extends from the earlier caret, and a
    // click far beyond the text gives its end.
    editor.MouseDown({editor.TextWidth("ab") + 0.5, 5}, false);
    EXPECT_EQ(editor.CaretPosition(), 2);
    editor.MouseDown({editor.TextWidth("abcde") - 0.5, 5}, true);
    EXPECT_EQ(editor.SelectionStart(), 2);
    EXPECT_EQ(editor.SelectionEnd(), 5);
    editor.MouseDown({500, 5}, false);
    EXPECT_EQ(editor.CaretPosition(), 6);
}

TEST_F(NativeTextEditor, TheCaretBlinksOnTheRunLoopWhileFirstResponder)
{
    RunLoop& loop = RunLoop::Main();
    std::vector<bool> changes;
    editor.GetDelegate().firstResponderChanged = [&](bool on) { changes.push_back(on); };
    editor.SetString("abc");
    editor.BecomeFirstResponder();
    // Becoming first responder selects the whole text, so typing at once would replace it.
    EXPECT_EQ(editor.SelectionEnd(), 3);
    EXPECT_EQ(editor.SelectionStart(), 0);
    EXPECT_TRUE(editor.CaretVisible());
    const double start = loop.Now();
    loop.RunOnce(kDefaultRunLoopMode, start + TextEditor::kBlinkInterval + 0.01);
    // One pass of the loop may return before its time limit, so it is run until the time has
    // really passed. That time is just over one interval: a second blink would show the caret
    // again and fail the check.
    while (loop.Now() < start + TextEditor::kBlinkInterval + 0.01)
        loop.RunOnce(kDefaultRunLoopMode, start + TextEditor::kBlinkInterval + 0.01);
    EXPECT_FALSE(editor.CaretVisible());
    // Typing shows it again at once.
    Type("d");
    EXPECT_TRUE(editor.CaretVisible());
    // Giving up the role hides the caret, and the delegate hears of each change once.
    EXPECT_TRUE(editor.ResignFirstResponder());
    EXPECT_FALSE(editor.CaretVisible());
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(NativeTextEditor, AFirstResponderThatMayNotEndKeepsEditing)
{
    editor.GetDelegate().shouldEndEditing = [] { return false; };
    editor.BecomeFirstResponder();
    // The refusal from shouldEndEditing leaves the editor first responder, so a caller has to
    // check the result before moving the focus elsewhere.
    EXPECT_FALSE(editor.ResignFirstResponder());
    EXPECT_TRUE(editor.IsFirstResponder());
}

TEST_F(NativeTextEditor, DrawsBackgroundSelectionTextAndCaretInTheirColours)
{
    auto context = GraphicsContext::MakeSurface(60, 20, 1, true);
    ASSERT_TRUE(context);
    editor.SetBounds({60, 20});
    editor.SetAlignment(TextEditor::kAlignLeft);
    editor.SetBackgroundColor({0, 0, 1, 1});
    editor.SetSelectionColor({0, 1, 0, 1});
    editor.SetCaretColor({1, 0, 0, 1});
    editor.SetString("MM");
    editor.BecomeFirstResponder();
    // This must come after BecomeFirstResponder, which selects everything and would undo a
    // selection set earlier.
    editor.SetSelection(0, 1);
    editor.Draw(*context, {0, 0});
    // One sample point lies at the top left of the first letter, clear of its strokes, and the
    // other 5 units past the text, where only the background shows. Pixels read as alpha, red,
    // green, blue from the highest byte down.
    const int inSelection = 1, afterText = int(editor.TextWidth("MM")) + 5;
    EXPECT_EQ(context->PixelAt(inSelection, 1), 0xFF00FF00u);
    EXPECT_EQ(context->PixelAt(afterText, 10), 0xFF0000FFu);
    editor.SetSelection(2, 2);
    // The second drawing goes over the first on the same surface. The old selection's pixel
    // turning blue shows that Draw repaints the background, so nothing of the earlier state is
    // left.
    editor.Draw(*context, {0, 0});
    const int caretX = int(editor.CaretRect().origin.x);
    EXPECT_EQ(context->PixelAt(caretX, 10), 0xFFFF0000u);
    EXPECT_EQ(context->PixelAt(inSelection, 1), 0xFF0000FFu);
}

} // namespace
