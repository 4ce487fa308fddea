#pragma once
// The stand-in's native popup list: a control owning a menu of items (title,
// enabled, separator) with one selected index. A mouse-down, after the partner's
// hook, pops the menu up below the control and tracks it; a pick selects the
// item's index and fires the action, no pick changes nothing. The partner draws
// the face; without one a plain face shows the selected title.
#include <functional>
#include <memory>

#include "platform/ui/ControlView.h"

namespace Native {

class Menu;

class PopupButton : public ControlView {
public:
    explicit PopupButton(const Rect& frame);
    ~PopupButton() override;

    Menu& GetMenu() const { return *menu_; }
    int NumberOfItems() const;
    // -1 for none; an index out of range selects none.
    int IndexOfSelectedItem() const { return selected_; }
    void SelectItemAtIndex(int index);

    // Pops the menu up below the control and tracks it; answers the picked index, -1
    // when nothing was picked (nothing changes then).
    int PopUp();

    // Answer true to take the drawing or the mouse-down away from the control.
    std::function<bool(GraphicsContext&, const Rect&)> drawHook;
    std::function<bool(const Event&)> mouseHook;

    void Draw(GraphicsContext& context, const Rect& bounds) override;
    void MouseDown(const Event& event) override;

private:
    std::shared_ptr<Menu> menu_;
    int selected_ = -1;
};

} // namespace Native
