#pragma once
// A well that shows a value (white here; subclasses draw into it) and acts as a
// button, with a pop-down part at its right end that opens a menu. A press on the
// well is tracked like a button's and sends the pane's command when released over
// the well.
#include "framework/drawing/CRegion.h"
#include "framework/layout/CViewBuilder.h"
#include "framework/ui/CPane.h"
#include "framework/ui/CTracker.h"

namespace Kalvex {

class CMenu;
class CWellPopup;

template <>
class CPaneBuilder<CWellPopup> : public CPaneBuilder<CPane> {
public:
    explicit CPaneBuilder(const char* className) : CPaneBuilder<CPane>(className) {}
    CView* Build(CView& parent, CExpressView& ev) override;
};

class CWellPopup : public CPane {
public:
    enum : unsigned int { kTracked = 0x1, kPressed = 0x2, kRollover = 0x4 };

    CWellPopup(CView& parent, CExpressView& layout);
    CWellPopup(CView& parent, CExpressView& layout, const CRectL& frame, CFlags<unsigned int> options,
               CFlags<unsigned int> binding, CObjID id, CMenu* menu);
    CWellPopup(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
               CObjID id, CMenu* menu);
    ~CWellPopup() override;
    static CPaneBuilder<CWellPopup>* GetBuilder();

    static CRectL DefaultFrameSize() { return CRectL(2, 2, 2, 2); }
    static int GetPopupWidth(int height);
    // The pane's size for a well content of width by height.
    static CPointL CalcDefaultSize(int width, int height);

    virtual void SetMenu(CMenu* menu);
    virtual void SetPosition(double popupX, double popupY, double menuX, double menuY);
    virtual CRectL GetItemFrame() const;
    virtual CRectL GetItemRect() const;
    virtual CRectL GetPopupRect() const;
    virtual void GetRolloverRegion(CRegion& r) const;
    virtual void GetPopupRegion(CRegion& r) const;
    virtual void GetButtonRegion(CRegion& r) const;
    virtual bool IsRolloverLocation(const CPointL& p) const;
    virtual bool IsPopupLocation(const CPointL& p) const;
    virtual bool IsButtonLocation(const CPointL& p) const;
    virtual void GetState(CFlags<unsigned int>& state) const { state = state_; }
    virtual void SetState(CFlags<unsigned int> state, bool now);
    virtual void DrawWell(const CViewState& s, const CRectL& r);
    virtual bool ButtonClicked(const CKeyboardMod& modifiers, const CSystemTime& time);
    virtual bool SimulatePress();
    virtual void CalcPopupLocation(const CRectL& bounds, CPointL& where, double& menuX, double& menuY);

    void Draw(const CViewState& s) override;
    void MouseEnter(const CMouseState& m) override;
    void MouseMove(const CMouseState& m) override;
    void MouseMoveContextual(const CMouseState& m) override;
    void MouseLeave() override;
    void Click(const CMouseClick& c) override;
    void ClickContextual(const CMouseClick& c) override { Click(c); }

    CMenu* GetMenu() const { return menu_; }
    CFlags<unsigned int> State() const { return state_; }

private:
    void SetRollover(bool on);

    CMenu* menu_ = nullptr;
    CFlags<unsigned int> state_;
    double popupX_ = 0.0;
    double popupY_ = 1.0;
    double menuX_ = 0.0;
    double menuY_ = 0.0;
};

// Follows a press on the well: pressed while the mouse is over it, the command on a
// release there.
class CWellPopupTracker : public CTracker {
public:
    explicit CWellPopupTracker(CWellPopup& well);
    ~CWellPopupTracker() override;
    bool TrackBegin() override;
    bool TrackChange(bool moved, bool modifiersChanged) override;
    void TrackEnd(bool cancelled) override;

private:
    CWellPopup* well_;
    CFlags<unsigned int> saved_;
    bool inside_ = true;
};

} // namespace Kalvex
