#pragma once
// The stand-in's native button in three kinds. A push button is highlighted while
// pressed inside and acts on release inside; it may have a one-key equivalent
// (Escape), and a window's one default button is pressed by Return and Enter (a
// brief highlight, then the action). A check button toggles with each click, mixed
// going to on; mixed holds only when allowed, else it reads back as on. A radio
// button changes only when set. The partner's draw and mouse hooks run before the
// button's own drawing and tracking. Space does not press a focused button: the
// framework's buttons take no focus ring here, and the framework presses them.
#include <functional>
#include <string>

#include "platform/ui/ControlView.h"

namespace Native {

class Button : public ControlView {
public:
    enum class Kind : int { Push = 0, Check = 1, Radio = 2 };
    enum : int { kOff = 0, kOn = 1, kMixed = 2 };
    // Virtual key numbers of the keys buttons answer.
    enum : unsigned short { kKeyReturn = 36, kKeyEnter = 76, kKeyEscape = 53 };

    Button(const Rect& frame, Kind kind);
    ~Button() override;

    Kind GetKind() const { return kind_; }
    int State() const { return state_; }
    void SetState(int state);
    bool AllowsMixedState() const { return allowsMixed_; }
    void SetAllowsMixedState(bool on);
    bool IsHighlighted() const { return highlighted_; }
    void SetHighlighted(bool on);
    // The virtual key that presses the button; 0 for none.
    unsigned short KeyEquivalent() const { return keyEquivalent_; }
    void SetKeyEquivalent(unsigned short keyCode) { keyEquivalent_ = keyCode; }

    // A click as the user's: a brief highlight, then the click's change and action.
    void PerformClick();

    // Answer true to take the drawing or the mouse-down away from the button.
    std::function<bool(GraphicsContext&, const Rect&)> drawHook;
    std::function<bool(const Event&)> mouseHook;

    void Draw(GraphicsContext& context, const Rect& bounds) override;
    void MouseDown(const Event& event) override;
    void MouseDragged(const Event& event) override;
    void MouseUp(const Event& event) override;

    // The window's default button, pressed by Return and Enter; null for none.
    static void SetDefaultButton(Window* window, Button* button);
    static Button* DefaultButton(const Window* window);
    // For the window's key routing: presses the default button for Return or Enter,
    // or the first visible, enabled button whose key equivalent the key is.
    static bool PressForKey(Window& window, const Event& event);

private:
    // The click's own change of state: checks toggle, radios and pushes keep theirs.
    void Clicked();
    bool Inside(const Event& event) const;

    Kind kind_;
    int state_ = kOff;
    bool allowsMixed_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;
    unsigned short keyEquivalent_ = 0;
};

} // namespace Native
