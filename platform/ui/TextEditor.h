#pragma once
// The stand-in's one text editing model: the text of a field or text view, its
// selection and caret, the keys that edit it, undo, the pasteboard, line layout
// for wrapping fields, scrolling to the caret and the caret's blink. The window's
// field editor is one of these, shared by the window's one-line fields.
//
// Positions count characters (code points) of the UTF-8 text.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/GraphicsTypes.h"
#include "platform/system/Geometry.h"
#include "platform/ui/Event.h"

namespace Native {

class Font;
class GraphicsContext;
class Timer;

class TextEditor {
public:
    // The platform's paragraph alignments (as the graphics context numbers them).
    enum Alignment : int { kAlignLeft = 0, kAlignRight = 1, kAlignCenter = 2, kAlignJustified = 3, kAlignNatural = 4 };

    // The partner's hooks; any may be empty.
    struct Delegate {
        // Return or Enter ended a one-line edit (after shouldEndEditing agreed).
        std::function<void()> action;
        std::function<void()> textChanged;
        // False keeps the text being edited.
        std::function<bool()> shouldEndEditing;
        // An editing command ("insertNewline:", "deleteBackward:", "moveLeft:", ...)
        // with the key that asked for it; true when the partner performed it itself.
        std::function<bool(const std::string& command, const Event& key)> doCommand;
        std::function<void(bool isFirstResponder)> firstResponderChanged;
        // Raw keys first; true when the partner took the key.
        std::function<bool(const Event& key)> keyDown;
        std::function<bool(const Event& key)> keyUp;
        // A Tab or Shift-Tab nobody took: move the first responder on.
        std::function<void(bool backward)> tabOut;
    };

    TextEditor();
    ~TextEditor();
    TextEditor(const TextEditor&) = delete;
    TextEditor& operator=(const TextEditor&) = delete;

    void SetDelegate(Delegate delegate) { delegate_ = std::move(delegate); }
    Delegate& GetDelegate() { return delegate_; }

    // Text. Setting it puts the caret at the end, empties undo and reports no change.
    void SetString(const std::string& utf8);
    std::string String() const;
    int Length() const { return int(text_.size()); }

    // Selection, clamped into the text; start may follow end (they are ordered).
    void SetSelection(int start, int end);
    int SelectionStart() const { return selStart_; }
    int SelectionEnd() const { return selEnd_; }
    bool HasSelection() const { return selStart_ != selEnd_; }
    int CaretPosition() const { return Moving(); }
    void SelectAll() { SetSelection(0, Length()); }
    std::string SelectedText() const;

    // Options.
    void SetEditable(bool on) { editable_ = on; }
    bool IsEditable() const { return editable_; }
    // Bullets for the characters; cut and copy refused.
    void SetSecure(bool on) { secure_ = on; }
    bool IsSecure() const { return secure_; }
    // A field editor ends editing on Return and Enter; otherwise they break the line.
    void SetFieldEditor(bool on) { fieldEditor_ = on; }
    bool IsFieldEditor() const { return fieldEditor_; }
    // Lines wrap at the layout width (multi-line text always breaks at line feeds,
    // carriage returns and the two in a pair).
    void SetWraps(bool on);
    bool Wraps() const { return wraps_; }
    void SetAlignment(int alignment) { alignment_ = alignment; }
    int GetAlignment() const { return alignment_; }

    void SetFont(std::shared_ptr<const Font> font);
    const std::shared_ptr<const Font>& GetFont() const { return font_; }
    void SetTextColor(const Color& c) { textColor_ = c; }
    void SetBackgroundColor(const Color& c) { backgroundColor_ = c; }
    void SetDrawsBackground(bool on) { drawsBackground_ = on; }
    void SetSelectionColor(const Color& c) { selectionColor_ = c; }
    void SetCaretColor(const Color& c) { caretColor_ = c; }
    Color TextColor() const { return textColor_; }
    Color BackgroundColor() const { return backgroundColor_; }
    Color SelectionColor() const { return selectionColor_; }
    Color CaretColor() const { return caretColor_; }

    // The visible size the text is laid out in and scrolled within.
    void SetBounds(const Size& size);
    Size Bounds() const { return bounds_; }

    // Editing commands.
    void InsertText(const std::string& utf8); // replaces the selection
    void InsertNewline(); // a line feed, whatever the role
    void DeleteBackward();
    void DeleteForward();
    void Delete(); // the selection
    bool Cut(); // false: nothing selected, read-only or secure
    bool Copy(); // false: nothing selected or secure
    bool Paste(); // false: read-only or no text on the pasteboard
    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    bool Undo();
    bool Redo();
    // Performs a command by its name; false for a name it does not know.
    bool PerformCommand(const std::string& command);

    // Keys from the window while this is the first responder; true when used.
    bool KeyDown(const Event& key);
    bool KeyUp(const Event& key);
    // A click at a point of the bounds (y down); extending moves only the end.
    void MouseDown(const Point& p, bool extend);

    // First responder: editing begins (blink on, all selected for a field editor) or
    // ends. Ending asks shouldEndEditing; false keeps editing and answers false.
    void BecomeFirstResponder();
    bool ResignFirstResponder();
    bool IsFirstResponder() const { return firstResponder_; }

    // Layout: lines as [start, end) character ranges without their line break.
    struct Line {
        int start = 0;
        int end = 0;
    };
    const std::vector<Line>& Lines() const;
    int LineCount() const { return int(Lines().size()); }
    double LineHeight() const;
    // Width of the text laid out as one line.
    double TextWidth(const std::string& utf8) const;
    // The caret's rectangle in the bounds (y down, scrolled).
    Rect CaretRect() const;
    Point ScrollOffset() const { return scroll_; }
    // Scrolls so that the caret shows.
    void ScrollToCaret();

    // The caret blinks while first responder, on a run-loop timer in all modes.
    bool CaretVisible() const { return caretOn_; }
    static constexpr double kBlinkInterval = 0.5;

    // Draws into a y-down context with the bounds at origin.
    void Draw(GraphicsContext& context, const Point& origin) const;

private:
    struct Snapshot {
        std::u32string text;
        int selStart, selEnd;
    };
    void Replace(int start, int end, const std::u32string& with, bool typing);
    void PushUndo(bool typing);
    void Changed();
    void MoveHorizontal(int direction, bool extend, bool byWord);
    void MoveVertical(int direction, bool extend);
    void MoveTo(int position, bool extend);
    void LineEnds(bool toEnd, bool extend);
    int Moving() const; // the end that moves
    int LineOf(int position) const;
    double XOf(int position) const; // in the layout, before alignment and scrolling
    double LineShift(int line) const;
    int PositionAt(int line, double x) const;
    std::string Visible(int start, int end) const;
    void RestartBlink();
    void StopBlink();
    bool EndFromKey();

    Delegate delegate_;
    std::u32string text_;
    int selStart_ = 0, selEnd_ = 0;
    int anchor_ = 0;
    bool caretEndFront_ = false;
    bool editable_ = true, secure_ = false, fieldEditor_ = true, wraps_ = false;
    int alignment_ = kAlignNatural;
    std::shared_ptr<const Font> font_;
    Color textColor_ = Color::Black();
    Color backgroundColor_ = Color::White();
    Color selectionColor_ = {0.7, 0.84, 1, 1};
    Color caretColor_ = Color::Black();
    bool drawsBackground_ = true;
    Size bounds_ = {100, 22};
    Point scroll_;
    double goalX_ = -1;
    std::vector<Snapshot> undo_, redo_;
    bool typing_ = false;
    bool firstResponder_ = false;
    bool caretOn_ = false;
    std::unique_ptr<Timer> blink_;
    mutable std::vector<Line> lines_;
    mutable bool linesValid_ = false;
};

} // namespace Native
