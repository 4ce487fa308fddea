#pragma once
// A popup window (kind 6). Open popups form a process-wide stack, oldest at the
// bottom; a click outside the topmost one closes the popups above the window it
// lands in, and an OK or cancel key closes the popup it reaches.
#include <functional>
#include <vector>

#include "framework/layout/CViewBuilder.h"
#include "framework/ui/CWindow.h"

namespace Kalvex {

class CMouseClick;

class CPopup : public CWindow {
public:
    CPopup(CExecutable* owner, CExpressView& layout);
    CPopup(CExecutable* owner, CFlags<unsigned int> features, const CWindowState& state, CObjID id);
    // Made for a view: owned by the view's executable, its messages go up through the view.
    CPopup(CView& ownerView, CFlags<unsigned int> features, const CWindowState& state, CObjID id);
    ~CPopup() override;
    static CWindowBuilder<CPopup>* GetBuilder();

    CView* GetOwnerView() const { return ownerView_; }
    CPopup* GetPopupBelow() const { return below_; }
    CPopup* GetPopupAbove() const { return above_; }

    virtual bool AllowClicksBehind() const { return true; }
    virtual CView* PopupView() const { return const_cast<CPopup*>(this); }
    virtual CPointL PopupSize() const { return CPointL(100, 100); }
    // Opens the popup with the point h_, v_ of its size (rounded by round) at anchor.
    virtual void Popup(const CPointL& anchor, double h_, double v_, const std::function<double(double)>& round);
    // Lets PopupView() track the click that opened the popup (its point global);
    // true when the button was held longer than the double-click interval.
    virtual bool PopupClick(const CMouseClick& click);
    virtual bool PopupWithClick(const CMouseClick& click, const CPointL& anchor, double h_, double v_,
                                const std::function<double(double)>& round);

    void OpenDisplay() override;
    void DoOpen() override;
    void DoClose() override;
    bool HandleKeyboard(const CKeyboardMessage& message) override;
    void Click(const CMouseClick& click) override;

    // The stack.
    static bool PopupsAreOpen() { return top_ != nullptr; }
    static int OpenPopupCount();
    static CPopup* TopmostPopup() { return top_; }
    static bool IsPopupOwner(const CView* view);
    static bool ShowAllPopups();
    static bool HideAllPopups();
    static bool SetAllPopupsClosing();
    static bool CloseAllPopups(bool redraw);
    static bool CloseAllHiddenPopups(bool redraw);
    // From the top down, closes every popup asked to close (one that refuses stays,
    // its request withdrawn), then updates all windows; true when any was asked. The
    // process loop calls it on every pass: a popup is not modal, and its closing only
    // marks it.
    static bool CloseClosingPopups();
    static bool ClosePopupsAbove(CPopup* popup, bool redraw);
    static bool ClosePopupsTo(CPopup* popup, bool redraw);
    static CPopup* PopupFromPoint(const CPointL& global);
    // Whether a click in window at the global point goes on; closes what it must.
    static bool PassWindowClick(CWindow* window, const CPointL& global);
    // The view is going: popups made for it forget it, and their messages go up
    // through their owner executable from now on.
    static void OwnerViewGone(const CView* view);

private:
    void Push();
    void Unlink();

    CPopup* below_ = nullptr;
    CPopup* above_ = nullptr;
    CView* ownerView_ = nullptr;
    static CPopup* bottom_;
    static CPopup* top_;
    // Every popup made for a view, open or not.
    static std::vector<CPopup*>& OwnedPopups();
};

template <>
class CWindowBuilder<CPopup> : public CWindowBuilder<CWindow> {
public:
    using CWindowBuilder<CWindow>::CWindowBuilder;
    CWindow* Build(CExecutable* owner, CExpressView& ev) override;
};

} // namespace Kalvex
