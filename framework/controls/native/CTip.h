#pragma once
// Tool tips and help texts of views. At most one tip is current; one shared timer
// drives its show delay and its automatic hiding; a tip that becomes current within
// a second after a shown tip was taken away shows at once. A help tip's text goes to
// the process's help line instead of a floating window. Main thread only.
#include <string>

#include "framework/foundation/CRect.h"
#include "framework/foundation/CString.h"
#include "framework/foundation/CSystemTime.h"
#include "platform/system/Geometry.h"

namespace Kalvex {

class CTimer;
class CView;

enum ETipPlacement : int {
    kTip_PlaceDefault = 0,
    kTip_PlaceAbsoluteCenter = 1,
    kTip_PlaceAbove = 2,
    kTip_PlaceBelow = 3,
    kTip_PlaceLeft = 4,
    kTip_PlaceRight = 5,
};

class CTip {
public:
    // Kinds: tips in any state, while able, while not able; help texts likewise.
    enum : unsigned int {
        kTip = 1,
        kTipEnabled = 2,
        kTipDisabled = 3,
        kHelp = 10,
        kHelpEnabled = 11,
        kHelpDisabled = 12
    };

    CTip();
    CTip(CView& view, const CString& text, unsigned int kind);
    CTip(CView& view, const CString& text, const CRectL& rect, unsigned int kind);
    CTip(CView& view, const CString& text, const CRectL& rect, ETipPlacement placement, unsigned int kind);
    virtual ~CTip();
    CTip(const CTip&) = delete;
    CTip& operator=(const CTip&) = delete;

    virtual void Show(bool now);
    virtual void Hide();
    virtual void Cancel();
    bool IsVisible() const;

    CTip* next = nullptr;
    unsigned int kind = kTip;
    CView* view = nullptr;
    CString text;
    CRectL rect;
    ETipPlacement placement = kTip_PlaceDefault;
    bool quickReshow = true;
    // Negative: 1 s. Below 0.5: 5 s.
    double showDelay = -1;
    double hideDelay = -1;

    static void SetCurrentTip(CTip* tip);
    static CTip* GetCurrentTip();
    static void ClearCurrentTip();
    static void VoidTip(CTip* tip);
    static void VoidHelpText(CTip* tip);
    static void SetCurrentHelpText(CTip* tip);
    static CTip* GetCurrentHelpText();
    static void ClearCurrentHelpText();
    static bool TipsEnabled();
    static void EnableTips() { SetTipsEnabled(true); }
    static void DisableTips() { SetTipsEnabled(false); }
    static void SetTipsEnabled(bool on);
    // The shown tip window's frame in platform screen coordinates; empty when none.
    static Native::Rect GetFrame();
    // Cancels the current tip for text and key events (not modifier changes) and for
    // mouse-down and mouse-up.
    static void TipEvent(const void* event, unsigned int eventClass, unsigned int eventKind);
    static void HandleTimer(CTimer& timer, const CSystemTime& now, const CSystemTime& elapsed, void* data);
    // Whether the current tip waits for its show delay.
    static bool IsPending();

    void InitializeTip() { platformText_.clear(); }
    void DisposeTip();

private:
    void ReleasePlatformText();

    std::string platformText_;
};

} // namespace Kalvex
