// The window's push buttons: the default and the cancel button among the live
// ones, the default look on at most one of them, and the keys that press them;
// and the window's one field editor.
#include <algorithm>

#include "framework/controls/native/CPushButton.h"
#include "framework/foundation/CKeyboardMessage.h"
#include "framework/layout/LumoWindowFunctions.h"
#include "framework/ui/CFieldEditor.h"
#include "framework/ui/CWindow.h"

namespace Kalvex {

namespace {

// Null answers false, so callers can pass list entries unchecked.
bool Usable(const CPushButton* b)
{
    return b && b->IsVisible() && b->IsAble() && b->IsActive();
}

} // namespace

void CWindow::AddPushButton(CPushButton* button)
{
    if (!button)
        return;
    pushButtons_.push_back(button);
    // While the window is hidden the look is left alone; DoShow picks the default when it appears.
    if (IsVisible())
        UpdateDefaultButton();
}

void CWindow::RemovePushButton(CPushButton* button)
{
    if (!button)
        return;
    auto it = std::find(pushButtons_.begin(), pushButtons_.end(), button);
    if (it == pushButtons_.end())
        return;
    pushButtons_.erase(it);
    // Runs after the erase, so the removed button can't be chosen again.
    if (IsVisible())
        UpdateDefaultButton();
}

CButtonControl* CWindow::GetOKButton() const
{
    for (CPushButton* b : pushButtons_)
        if (Usable(b) && b->IsOKButton())
            return b;
    return nullptr;
}

CButtonControl* CWindow::GetCancelButton() const
{
    for (CPushButton* b : pushButtons_)
        if (Usable(b) && b->IsCancelButton())
            return b;
    return nullptr;
}

// Order of choice: a focused button that isn't the cancel button, then the first usable OK button,
// then, only with usableOnly false, the first OK button in any state. With a disabled OK button
// registered before a usable one, the usable one wins either way; with the disabled one alone,
// false answers it and true answers null.
CPushButton* CWindow::FindDefaultButton(bool usableOnly) const
{
    auto* ok = dynamic_cast<CPushButton*>(GetOKButton());
    CPushButton* firstOK = nullptr;
    for (CPushButton* b : pushButtons_) {
        if (!b || (usableOnly && !Usable(b)))
            continue;
        // A focused button takes the default, except the cancel button, which never does.
        if (b->IsBullseye() && !b->IsCancelButton())
            return b;
        if (!firstOK && b->IsOKButton())
            firstOK = b;
    }
    return ok ? ok : firstOK;
}

CButtonControl* CWindow::GetDefaultButton() const
{
    return FindDefaultButton(true);
}

void CWindow::HighlightDefaultButton(const CPushButton* button)
{
    // Unusable buttons count here, so a disabled OK button can keep the default look while
    // GetDefaultButton answers null.
    if (!button)
        button = FindDefaultButton(false);
    // A copy: a button's redraw may not change the list under the walk.
    const std::vector<CPushButton*> buttons = pushButtons_;
    // Every button is told, not just the new default, which takes the look off the previous one.
    // If no default was found, all lose it.
    for (CPushButton* b : buttons)
        if (b)
            b->SetDefaultState(b == button);
}

// Null takes the OK role from all buttons. The look is then chosen afresh, since a focused button
// still goes before the new OK button.
void CWindow::SetDefaultOKButton(const CPushButton* button)
{
    for (CPushButton* b : pushButtons_)
        if (b)
            b->SetOKButton(b == button);
    UpdateDefaultButton();
}

void CWindow::SetDefaultCancelButton(const CPushButton* button)
{
    for (CPushButton* b : pushButtons_)
        if (b)
            b->SetCancelButton(b == button);
}

void CWindow::SwapOKCancelButtons()
{
    CPushButton *ok = nullptr, *cancel = nullptr;
    for (CPushButton* b : pushButtons_) {
        if (!b)
            continue;
        if (!ok && b->IsOKButton())
            ok = b;
        if (!cancel && b->IsCancelButton())
            cancel = b;
    }
    // One button holding both roles has nothing to swap with. Roles and registration order stay as
    // they are.
    if (ok && cancel && ok != cancel)
        SwapPaneLocations(*ok, *cancel);
}

void CWindow::DoShow()
{
    CContext::DoShow();
    UpdateDefaultButton();
}

void CWindow::Target_Deactivate()
{
    CContext::Target_Deactivate();
    UpdateDefaultButton();
}

void CWindow::Bullseye_Changed()
{
    CContext::Bullseye_Changed();
    // Focus decides the default first, so a change of focus can move the look.
    UpdateDefaultButton();
}

// The window keeps ownership of the editor. Without bind, an earlier binding stays in place.
OrthelionCocoaFieldEditor* CWindow::GetFieldEditor(CEditString* edit, bool bind)
{
    if (!fieldEditor_)
        fieldEditor_ = std::make_unique<OrthelionCocoaFieldEditor>();
    if (bind)
        fieldEditor_->SetKalvexEdit(edit);
    return fieldEditor_.get();
}

} // namespace Kalvex
