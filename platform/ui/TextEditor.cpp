/*
 * Holds editable text as an array of code points and turns keys, clicks and named commands into
 * changes of that array and its selection. KeyDown maps a key to a command name or to typed text;
 * edits then pass through Replace, which records undo, swaps the characters and lets Changed
 * refresh the layout, blink, scrolling and delegate in that order. Caret moves pass through MoveTo
 * instead. Layout is a lazily built list of lines that measuring, hit testing, scrolling and
 * drawing share, so code that changes the text must clear linesValid_ before anything asks for a
 * position.
 */
#include "platform/ui/TextEditor.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/Font.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/Timer.h"

namespace Native {
namespace {

// Invalid bytes become U+FFFD, one per byte, so that no input stops the decoding.
std::u32string Decode(const std::string& s)
{
    std::u32string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int n = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            n = 1, cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            n = 2, cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            n = 3, cp = c & 0x07;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // A sequence cut off by the end of the input fails here, before any byte beyond it is
        // read.
        bool ok = i + std::size_t(n) < s.size();
        for (int k = 1; ok && k <= n; ++k) {
            const unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (d & 0x3F);
        }
        static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
        // Also refuses overlong forms, surrogates and values above the Unicode range. Only the
        // lead byte is consumed on failure, so E2 41 yields U+FFFD followed by a normal 'A'.
        if (!ok || cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += std::size_t(n) + 1;
    }
    return out;
}

void Append(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

std::string Encode(const std::u32string& s, std::size_t start, std::size_t end)
{
    std::string out;
    for (std::size_t i = start; i < end && i < s.size(); ++i)
        Append(out, s[i]);
    return out;
}

bool IsWordChar(char32_t c)
{
    // Setting bit 0x20 folds upper case onto lower, and the unsigned subtraction makes values
    // below 'a' wrap to huge numbers, so one comparison tests both ends. From 0xC0 up everything
    // counts as part of a word, which keeps accented letters and other scripts from splitting
    // words.
    return c == '_' || (c >= '0' && c <= '9') || (c | 0x20) - 'a' < 26u || c >= 0xC0;
}

// Characters the keys carry that are not text: controls and the platform's
// function-key range.
bool IsTextChar(char32_t c)
{
    return c >= 32 && c != 127 && !(c >= 0xF700 && c <= 0xF8FF);
}

constexpr char32_t kBullet = 0x2022;

} // namespace

TextEditor::TextEditor() : font_(Font::SystemFontOfSize(0)) {}

// Defined here because destroying the owned Timer needs its full type, which the header only
// forward-declares.
TextEditor::~TextEditor() = default;

void TextEditor::SetString(const std::string& utf8)
{
    // The text is replaced first because Length() below must measure the new text, and the layout
    // is marked stale before ScrollToCaret asks for it.
    text_ = Decode(utf8);
    selStart_ = selEnd_ = anchor_ = Length();
    undo_.clear();
    redo_.clear();
    typing_ = false;
    goalX_ = -1;
    linesValid_ = false;
    ScrollToCaret();
}

std::string TextEditor::String() const
{
    return Encode(text_, 0, text_.size());
}

void TextEditor::SetSelection(int start, int end)
{
    start = std::clamp(start, 0, Length());
    end = std::clamp(end, 0, Length());
    if (start > end)
        std::swap(start, end);
    selStart_ = start;
    selEnd_ = end;
    // The anchor is the start, so a later extending move holds the start still and moves the end,
    // where the caret is.
    anchor_ = start;
    caretEndFront_ = false;
    typing_ = false;
    goalX_ = -1;
    RestartBlink();
    ScrollToCaret();
}

std::string TextEditor::SelectedText() const
{
    return Encode(text_, std::size_t(selStart_), std::size_t(selEnd_));
}

void TextEditor::SetWraps(bool on)
{
    wraps_ = on;
    linesValid_ = false;
}

void TextEditor::SetFont(std::shared_ptr<const Font> font)
{
    // A null font leaves the current one in place, since measuring dereferences font_ without a
    // check.
    if (font)
        font_ = std::move(font);
    linesValid_ = false;
}

void TextEditor::SetBounds(const Size& size)
{
    bounds_ = size;
    linesValid_ = false;
    ScrollToCaret();
}

void TextEditor::PushUndo(bool typing)
{
    // A run of typed characters is one step to undo.
    if (!(typing && typing_))
        undo_.push_back({text_, selStart_, selEnd_});
    // A new edit makes the undone states unreachable, so redo is dropped even when no snapshot was
    // saved.
    redo_.clear();
}

// Needs 0 <= start <= end <= Length(); the callers pass the ordered selection or a neighbouring
// character they have checked exists. An empty replacement deletes.
void TextEditor::Replace(int start, int end, const std::u32string& with, bool typing)
{
    // Must run before the text changes, to save the old state, and before typing_ is overwritten,
    // since it compares the new edit with the previous one.
    PushUndo(typing);
    text_.replace(std::size_t(start), std::size_t(end - start), with);
    selStart_ = selEnd_ = anchor_ = start + int(with.size());
    caretEndFront_ = false;
    typing_ = typing;
    goalX_ = -1;
    Changed();
}

void TextEditor::Changed()
{
    // ScrollToCaret lays the text out again, so the stale mark must come before it. The delegate
    // is told last and therefore finds the text, caret and scroll offset already in step.
    linesValid_ = false;
    RestartBlink();
    ScrollToCaret();
    if (delegate_.textChanged)
        delegate_.textChanged();
}

void TextEditor::InsertText(const std::string& utf8)
{
    if (!editable_) {
        Beep();
        return;
    }
    std::u32string with = Decode(utf8);
    // A one-line field has nowhere to put a break. Each break character becomes its own space, so
    // a carriage return and line feed pair gives two.
    if (fieldEditor_ && !wraps_)
        for (char32_t& c : with)
            if (c == '\n' || c == '\r')
                c = ' ';
    Replace(selStart_, selEnd_, with, true);
}

void TextEditor::InsertNewline()
{
    if (!editable_) {
        Beep();
        return;
    }
    Replace(selStart_, selEnd_, U"\n", false);
}

void TextEditor::DeleteBackward()
{
    if (!editable_)
        return Beep();
    // With a selection, both delete keys remove just that; the neighbouring character goes only
    // when the selection is empty.
    if (HasSelection())
        return Delete();
    if (selStart_ == 0)
        return Beep();
    Replace(selStart_ - 1, selStart_, U"", false);
}

void TextEditor::DeleteForward()
{
    if (!editable_)
        return Beep();
    if (HasSelection())
        return Delete();
    if (selEnd_ >= Length())
        return Beep();
    Replace(selEnd_, selEnd_ + 1, U"", false);
}

void TextEditor::Delete()
{
    if (!editable_ || !HasSelection())
        return;
    Replace(selStart_, selEnd_, U"", false);
}

bool TextEditor::Cut()
{
    if (!editable_ || secure_ || !HasSelection()) {
        Beep();
        return false;
    }
    // Copied before Delete, which collapses the selection that SelectedText reads.
    Pasteboard::SetString(SelectedText());
    Delete();
    return true;
}

bool TextEditor::Copy()
{
    if (secure_ || !HasSelection()) {
        Beep();
        return false;
    }
    Pasteboard::SetString(SelectedText());
    return true;
}

bool TextEditor::Paste()
{
    std::string s;
    if (!editable_ || !Pasteboard::GetString(s)) {
        Beep();
        return false;
    }
    // Cleared before the insertion so that the paste does not join a preceding run of typing, and
    // again after it because InsertText marks its edit as typing. The paste is thus a single undo
    // step of its own.
    typing_ = false;
    InsertText(s);
    typing_ = false;
    return true;
}

bool TextEditor::Undo()
{
    if (undo_.empty())
        return false;
    // The current state moves to the other stack, so Undo and Redo mirror each other. Neither
    // calls PushUndo, which would empty the redo stack.
    redo_.push_back({text_, selStart_, selEnd_});
    // Copied out, since pop_back destroys the element.
    const Snapshot s = undo_.back();
    undo_.pop_back();
    text_ = s.text;
    selStart_ = anchor_ = s.selStart;
    selEnd_ = s.selEnd;
    caretEndFront_ = false;
    typing_ = false;
    Changed();
    return true;
}

bool TextEditor::Redo()
{
    if (redo_.empty())
        return false;
    undo_.push_back({text_, selStart_, selEnd_});
    const Snapshot s = redo_.back();
    redo_.pop_back();
    text_ = s.text;
    selStart_ = anchor_ = s.selStart;
    selEnd_ = s.selEnd;
    caretEndFront_ = false;
    typing_ = false;
    Changed();
    return true;
}

// Leaves goalX_ alone so that MoveVertical can keep its column; callers that move sideways reset
// it themselves.
void TextEditor::MoveTo(int position, bool extend)
{
    position = std::clamp(position, 0, Length());
    if (extend) {
        selStart_ = std::min(anchor_, position);
        selEnd_ = std::max(anchor_, position);
        // The moving end is the caret: the next move starts there.
        caretEndFront_ = position < anchor_;
    } else {
        selStart_ = selEnd_ = anchor_ = position;
        caretEndFront_ = false;
    }
    typing_ = false;
    RestartBlink();
    ScrollToCaret();
}

void TextEditor::MoveHorizontal(int direction, bool extend, bool byWord)
{
    goalX_ = -1;
    // A plain move with a selection only collapses it to the side of the direction: 2 to 5 becomes
    // 2 going left or 5 going right.
    if (!extend && HasSelection())
        return MoveTo(direction < 0 ? selStart_ : selEnd_, false);
    int p = Moving();
    if (byWord) {
        if (direction < 0) {
            // Skips separators first, then the word itself. In "ab, cd" a move right from 2 ends
            // at 6, and a move left from 6 ends at 4.
            while (p > 0 && !IsWordChar(text_[std::size_t(p - 1)]))
                --p;
            while (p > 0 && IsWordChar(text_[std::size_t(p - 1)]))
                --p;
        } else {
            while (p < Length() && !IsWordChar(text_[std::size_t(p)]))
                ++p;
            while (p < Length() && IsWordChar(text_[std::size_t(p)]))
                ++p;
        }
    } else {
        // May step to -1 or one past the end; MoveTo clamps it.
        p += direction;
    }
    MoveTo(p, extend);
}

void TextEditor::MoveVertical(int direction, bool extend)
{
    const int p = Moving();
    const int line = LineOf(p);
    // The first vertical move remembers the caret's x and the following ones reuse it, so passing
    // through a short line does not lose the column. A negative value means none is remembered.
    if (goalX_ < 0)
        goalX_ = XOf(p);
    const double goal = goalX_;
    const int target = line + direction;
    // Moving above the first line goes to the start of the text, and below the last line to its
    // end.
    if (target < 0)
        MoveTo(0, extend);
    else if (target >= LineCount())
        MoveTo(Length(), extend);
    else
        MoveTo(PositionAt(target, goal), extend);
    goalX_ = goal;
}

void TextEditor::LineEnds(bool toEnd, bool extend)
{
    goalX_ = -1;
    const Line& l = Lines()[std::size_t(LineOf(Moving()))];
    MoveTo(toEnd ? l.end : l.start, extend);
}

// True means the name was recognised, not that anything changed: a refused cut or an empty undo
// still answers true after the beep.
bool TextEditor::PerformCommand(const std::string& c)
{
    if (c == "insertNewline:") {
        // A field editor ends the edit here, while insertLineBreak: breaks the line in either
        // role.
        if (fieldEditor_)
            return EndFromKey();
        InsertNewline();
    } else if (c == "insertLineBreak:") {
        InsertNewline();
    } else if (c == "insertTab:" || c == "insertBacktab:") {
        // A backward tab never inserts text, even outside a field editor.
        if (fieldEditor_ || c == "insertBacktab:") {
            if (delegate_.tabOut)
                delegate_.tabOut(c == "insertBacktab:");
        } else {
            InsertText("\t");
        }
    } else if (c == "cancelOperation:") {
        // Left unperformed so that the caller can act on the cancel itself.
        return false;
    } else if (c == "deleteBackward:") {
        DeleteBackward();
    } else if (c == "deleteForward:") {
        DeleteForward();
    } else if (c == "moveLeft:" || c == "moveLeftAndModifySelection:") {
        // The length tells the two names apart: "moveLeft:" has 9 characters and "moveRight:" has
        // 10, so anything longer is the selecting form. The limits in the branches below work the
        // same way and must follow any change of name.
        MoveHorizontal(-1, c.size() > 10, false);
    } else if (c == "moveRight:" || c == "moveRightAndModifySelection:") {
        MoveHorizontal(1, c.size() > 10, false);
    } else if (c == "moveWordLeft:" || c == "moveWordLeftAndModifySelection:") {
        MoveHorizontal(-1, c.size() > 14, true);
    } else if (c == "moveWordRight:" || c == "moveWordRightAndModifySelection:") {
        MoveHorizontal(1, c.size() > 15, true);
    } else if (c == "moveUp:" || c == "moveUpAndModifySelection:") {
        MoveVertical(-1, c.size() > 7);
    } else if (c == "moveDown:" || c == "moveDownAndModifySelection:") {
        MoveVertical(1, c.size() > 9);
    } else if (c == "moveToBeginningOfLine:" || c == "moveToBeginningOfLineAndModifySelection:") {
        LineEnds(false, c.size() > 22);
    } else if (c == "moveToEndOfLine:" || c == "moveToEndOfLineAndModifySelection:") {
        LineEnds(true, c.size() > 16);
    } else if (c == "selectAll:") {
        SelectAll();
    } else if (c == "cut:") {
        Cut();
    } else if (c == "copy:") {
        Copy();
    } else if (c == "paste:") {
        Paste();
    } else if (c == "delete:") {
        Delete();
    } else if (c == "undo:") {
        if (!Undo())
            Beep();
    } else if (c == "redo:") {
        if (!Redo())
            Beep();
    } else {
        return false;
    }
    return true;
}

bool TextEditor::EndFromKey()
{
    // A refusal still answers true, because the key has been used even though editing goes on.
    if (delegate_.shouldEndEditing && !delegate_.shouldEndEditing())
        return true;
    if (delegate_.action)
        delegate_.action();
    // The editor stays first responder with everything selected. This follows the action, which
    // may have set a different text.
    SelectAll();
    return true;
}

// A key is offered in a fixed order: the raw hook, the command table, doCommand, PerformCommand,
// and only then insertion as text. A command that nobody performs returns false and does not fall
// through to typing.
bool TextEditor::KeyDown(const Event& key)
{
    if (delegate_.keyDown && delegate_.keyDown(key))
        return true;
    const bool shift = key.modifiers & kShiftKey;
    const bool option = key.modifiers & kOptionKey;
    const char16_t plain = key.charactersIgnoringModifiers.empty() ? 0 : key.charactersIgnoringModifiers[0];
    std::string command;
    if (key.modifiers & kCommandKey) {
        // Setting bit 0x20 folds case, so 'Z' with Shift held matches 'z'; Shift then selects
        // redo.
        switch (plain | 0x20) {
        case 'a':
            command = "selectAll:";
            break;
        case 'x':
            command = "cut:";
            break;
        case 'c':
            command = "copy:";
            break;
        case 'v':
            command = "paste:";
            break;
        case 'z':
            command = shift ? "redo:" : "undo:";
            break;
        default:
            break;
        }
        if (command.empty()) {
            // Command-arrows go to the ends of the line.
            if (key.keyCode == 123)
                command = "moveToBeginningOfLine:";
            else if (key.keyCode == 124)
                command = "moveToEndOfLine:";
            else
                return false;
            // Inserted before the final colon: "moveToEndOfLine:" becomes
            // "moveToEndOfLineAndModifySelection:".
            if (shift)
                command.insert(command.size() - 1, "AndModifySelection");
        }
    } else {
        const char* base = nullptr;
        bool extends = false;
        switch (key.keyCode) {
        case 36:
            base = "insertNewline:";
            break;
        case 76:
            base = "insertNewline:";
            break;
        case 48:
            base = shift ? "insertBacktab:" : "insertTab:";
            break;
        case 53:
            base = "cancelOperation:";
            break;
        case 51:
            base = "deleteBackward:";
            break;
        case 117:
            base = "deleteForward:";
            break;
        case 123:
            base = option ? "moveWordLeft:" : "moveLeft:", extends = true;
            break;
        case 124:
            base = option ? "moveWordRight:" : "moveRight:", extends = true;
            break;
        case 126:
            base = "moveUp:", extends = true;
            break;
        case 125:
            base = "moveDown:", extends = true;
            break;
        case 115:
            base = "moveToBeginningOfLine:", extends = true;
            break;
        case 119:
            base = "moveToEndOfLine:", extends = true;
            break;
        default:
            break;
        }
        if (base) {
            command = base;
            // Only the moves have a selecting form; Shift is ignored for the deletions, and for
            // tabs it has already picked the name.
            if (extends && shift)
                command.insert(command.size() - 1, "AndModifySelection");
        }
    }
    if (!command.empty()) {
        if (delegate_.doCommand && delegate_.doCommand(command, key))
            return true;
        return PerformCommand(command);
    }
    // Control chords are not text.
    if (key.modifiers & kControlKey)
        return false;
    std::u32string typed;
    for (char16_t c : key.characters)
        if (IsTextChar(c) && (c < 0xD800 || c > 0xDFFF))
            typed.push_back(c);
    if (typed.empty())
        return false;
    InsertText(Encode(typed, 0, typed.size()));
    return true;
}

bool TextEditor::KeyUp(const Event& key)
{
    return delegate_.keyUp && delegate_.keyUp(key);
}

void TextEditor::MouseDown(const Point& p, bool extend)
{
    const double y = p.y + scroll_.y;
    const int line = std::clamp(int(std::floor(y / LineHeight())), 0, LineCount() - 1);
    goalX_ = -1;
    MoveTo(PositionAt(line, p.x + scroll_.x - LineShift(line)), extend);
}

void TextEditor::BecomeFirstResponder()
{
    if (firstResponder_)
        return;
    // Set before RestartBlink, which does nothing while the editor is not first responder.
    firstResponder_ = true;
    if (fieldEditor_)
        SelectAll();
    RestartBlink();
    if (delegate_.firstResponderChanged)
        delegate_.firstResponderChanged(true);
}

bool TextEditor::ResignFirstResponder()
{
    if (!firstResponder_)
        return true;
    // Asked before any state changes, so a refusal leaves the blink, the selection and the undo
    // run as they were.
    if (delegate_.shouldEndEditing && !delegate_.shouldEndEditing())
        return false;
    firstResponder_ = false;
    StopBlink();
    typing_ = false;
    if (delegate_.firstResponderChanged)
        delegate_.firstResponderChanged(false);
    return true;
}

void TextEditor::RestartBlink()
{
    if (!firstResponder_)
        return;
    // Shown at once, so the caret does not vanish in the middle of typing or moving.
    caretOn_ = true;
    // The callback captures this; the editor owns the timer and cannot be copied, so the pointer
    // stays with its object.
    if (!blink_)
        blink_ = std::make_unique<Timer>(kBlinkInterval, true, [this](Timer&) { caretOn_ = !caretOn_; });
    blink_->Schedule(kCommonRunLoopModes);
}

void TextEditor::StopBlink()
{
    caretOn_ = false;
    if (blink_)
        blink_->Invalidate();
}

double TextEditor::LineHeight() const
{
    // The descender is subtracted, so a negative one adds height: 11.6 and -2.9 with no leading
    // give 14.5, rounded up to 15. Negative leading counts as 0.
    return std::ceil(font_->Ascender() - font_->Descender() + std::max(0.0, font_->Leading()));
}

double TextEditor::TextWidth(const std::string& utf8) const
{
    return utf8.empty() ? 0 : GraphicsContext::TextSize(utf8, *font_).width;
}

// Gives one character for each text position, so widths of prefixes match caret positions. Breaks
// and tabs become spaces, and secure text becomes bullets, which means measuring also uses what is
// shown.
std::string TextEditor::Visible(int start, int end) const
{
    if (!secure_) {
        std::string s = Encode(text_, std::size_t(start), std::size_t(end));
        for (char& c : s)
            if (c == '\n' || c == '\r' || c == '\t')
                c = ' ';
        return s;
    }
    std::string s;
    for (int i = start; i < end; ++i)
        Append(s, kBullet);
    return s;
}

// Rebuilds the cached lines only when they are stale. There is always at least one line: empty
// text gives {0, 0}, and text ending in a break gets an empty last line. The returned reference
// shows new contents after the next rebuild.
const std::vector<TextEditor::Line>& TextEditor::Lines() const
{
    if (linesValid_)
        return lines_;
    lines_.clear();
    // A one-line field stays a single line even if its text holds breaks, which Visible shows as
    // spaces.
    const bool breaks = wraps_ || !fieldEditor_;
    int start = 0;
    const int n = Length();
    for (;;) {
        int end = start;
        while (end < n && !(breaks && (text_[std::size_t(end)] == '\n' || text_[std::size_t(end)] == '\r')))
            ++end;
        // Greedy wrapping at word ends; a word wider than the width breaks where it must.
        int from = start;
        while (wraps_ && from < end && TextWidth(Visible(from, end)) > bounds_.width) {
            // At least one character is taken, so the loop advances even when the width is too
            // small for any.
            int fit = from + 1;
            while (fit < end && TextWidth(Visible(from, fit + 1)) <= bounds_.width)
                ++fit;
            int cut = fit;
            // Backs up to a space. If four equal characters fit, "ab cd" has fit at 4 and cut
            // stops at 3, giving {0, 3} and {3, 5}.
            while (cut > from && text_[std::size_t(cut)] != ' ' && text_[std::size_t(cut - 1)] != ' ')
                --cut;
            if (cut == from)
                cut = fit;
            // Spaces at the break stay on the line above, so the next line starts with a word. The
            // two ranges touch, which is how PositionAt tells a wrap from a real break.
            while (cut < end && text_[std::size_t(cut)] == ' ')
                ++cut;
            lines_.push_back({from, cut});
            from = cut;
        }
        lines_.push_back({from, end});
        if (end >= n)
            break;
        // A carriage return breaks the line as a line feed does, and so does the pair.
        start = end + (text_[std::size_t(end)] == '\r' && end + 1 < n && text_[std::size_t(end) + 1] == '\n' ? 2 : 1);
    }
    linesValid_ = true;
    return lines_;
}

int TextEditor::LineOf(int position) const
{
    const auto& lines = Lines();
    // A position on a wrap belongs to the later line, while one just before a break character
    // belongs to the line it ends.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        if (position < lines[i + 1].start)
            return int(i);
    return int(lines.size()) - 1;
}

double TextEditor::XOf(int position) const
{
    const Line& l = Lines()[std::size_t(LineOf(position))];
    // The cap keeps a position between the two characters of a break pair at the end of its line.
    return TextWidth(Visible(l.start, std::min(position, l.end)));
}

double TextEditor::LineShift(int line) const
{
    const Line& l = Lines()[std::size_t(line)];
    const double room = bounds_.width - TextWidth(Visible(l.start, l.end));
    // A line wider than the bounds gets no shift, so its beginning stays reachable by scrolling.
    if (room <= 0)
        return 0;
    if (alignment_ == kAlignRight)
        return room;
    if (alignment_ == kAlignCenter)
        return std::floor(room / 2);
    return 0;
}

int TextEditor::PositionAt(int line, double x) const
{
    const Line& l = Lines()[std::size_t(line)];
    int best = l.start;
    double bestDistance = std::abs(x);
    // Measures each prefix and keeps the nearest gap. With gaps at 0, 8 and 16, an x of 11 picks
    // 8; a tie such as 12 keeps the earlier one.
    for (int p = l.start + 1; p <= l.end; ++p) {
        const double d = std::abs(TextWidth(Visible(l.start, p)) - x);
        if (d < bestDistance)
            best = p, bestDistance = d;
    }
    // A wrapped line's end is the next line's start: stay on this line.
    if (best == l.end && line + 1 < LineCount() && l.end == Lines()[std::size_t(line + 1)].start && best > l.start)
        --best;
    return best;
}

int TextEditor::Moving() const
{
    return caretEndFront_ ? selStart_ : selEnd_;
}

Rect TextEditor::CaretRect() const
{
    const int p = Moving();
    const int line = LineOf(p);
    return {{LineShift(line) + XOf(p) - scroll_.x, line * LineHeight() - scroll_.y}, {1, LineHeight()}};
}

void TextEditor::ScrollToCaret()
{
    const int p = Moving();
    const int line = LineOf(p);
    const double x = LineShift(line) + XOf(p), y = line * LineHeight();
    // One unit is kept for the caret's own width: at x = 150 in a width of 100 the scroll becomes
    // 51, which shows the caret at 99.
    if (x - scroll_.x > bounds_.width - 1)
        scroll_.x = x - bounds_.width + 1;
    if (x < scroll_.x)
        scroll_.x = x;
    // Never scrolled past the text's own width.
    if (!wraps_) {
        const double widest = TextWidth(Visible(0, Length())) + 1;
        scroll_.x = std::max(0.0, std::min(scroll_.x, widest - bounds_.width));
    } else {
        scroll_.x = 0;
    }
    // The bottom is handled before the top, so if a line is taller than the bounds its top wins.
    if (y + LineHeight() - scroll_.y > bounds_.height)
        scroll_.y = y + LineHeight() - bounds_.height;
    if (y < scroll_.y)
        scroll_.y = y;
    scroll_.y = std::max(0.0, scroll_.y);
}

void TextEditor::Draw(GraphicsContext& context, const Point& origin) const
{
    context.SaveGState();
    context.ClipToRect({origin, bounds_});
    if (drawsBackground_) {
        context.SetFillColor(backgroundColor_);
        context.FillRect({origin, bounds_});
    }
    const double h = LineHeight();
    GraphicsContext::TextStyle style;
    style.font = font_;
    style.color = textColor_;
    const auto& lines = Lines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        const double top = origin.y + double(i) * h - scroll_.y;
        if (top + h < origin.y || top > origin.y + bounds_.height)
            continue;
        const double left = origin.x + LineShift(int(i)) - scroll_.x;
        const int a = std::max(selStart_, l.start), b = std::min(selEnd_, l.end);
        // The second case marks an empty line inside the selection: with "a\n\nb" all selected,
        // the middle line has a == b and gets a bar 1 wide.
        if (firstResponder_ && HasSelection() && a <= b && (a < b || (selStart_ <= l.start && selEnd_ > l.end))) {
            const double x0 = TextWidth(Visible(l.start, a)), x1 = TextWidth(Visible(l.start, b));
            context.SetFillColor(selectionColor_);
            // Painted before the text so that the characters stay on top.
            context.FillRect({{left + x0, top}, {std::max(1.0, x1 - x0), h}});
        }
        const std::string s = Visible(l.start, l.end);
        if (!s.empty())
            context.DrawText(s, style, {{left, top}, {TextWidth(s) + 2, h}});
    }
    // A selection hides the caret; only a collapsed one shows where typing goes.
    if (firstResponder_ && caretOn_ && !HasSelection()) {
        Rect caret = CaretRect();
        caret.origin.x += origin.x;
        caret.origin.y += origin.y;
        context.SetFillColor(caretColor_);
        context.FillRect(caret);
    }
    context.RestoreGState();
}

} // namespace Native
