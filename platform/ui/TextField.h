#pragma once
// The stand-in's text controls over the one editing model: a one-line field (it
// wraps when told), a secure field (bullets, no cut or copy) and a multi-line text
// view whose height is unbounded. Return and Enter end a field's editing with its
// action; a Tab the field does not take moves the first responder on through the
// window's controls that accept it, top to bottom, then left to right.
#include "platform/ui/ControlView.h"
#include "platform/ui/TextEditor.h"

namespace Native {

class TextField : public ControlView {
public:
    explicit TextField(const Rect& frame);
    ~TextField() override;

    TextEditor& Editor() { return editor_; }
    const TextEditor& Editor() const { return editor_; }
    std::string StringValue() const { return editor_.String(); }
    void SetStringValue(const std::string& utf8);
    void SetEditable(bool on) { editor_.SetEditable(on); }
    bool IsEditable() const { return editor_.IsEditable(); }
    void SetSelectable(bool on) { selectable_ = on; }
    // A one-line field that wraps its text at its width.
    void SetWraps(bool on) { editor_.SetWraps(on); }

    void Draw(GraphicsContext& context, const Rect& bounds) override;
    void MouseDown(const Event& event) override;
    void MouseDragged(const Event& event) override;
    bool KeyDown(const Event& event) override;
    bool KeyUp(const Event& event) override;
    std::optional<CursorShape> OwnCursor() const override;
    bool AcceptsFirstResponder() const override;
    bool BecomeFirstResponder() override;
    bool ResignFirstResponder() override;

protected:
    TextEditor editor_;

private:
    void SyncBounds();
    bool selectable_ = true;
};

class SecureTextField : public TextField {
public:
    explicit SecureTextField(const Rect& frame);
};

// Return breaks the line; the text view's height follows its lines.
class TextView : public TextField {
public:
    explicit TextView(const Rect& frame);
    // The height the text needs at the view's width.
    double ContentHeight() const;
};

// The next (or previous) control after `from` that accepts the first responder,
// in the order top to bottom, then left to right; wraps around, null when none.
ControlView* NextKeyControl(const Window* window, const ControlView* from, bool backward);

} // namespace Native
