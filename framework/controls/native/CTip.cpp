/*
 * Takes the current tip through waiting, shown and hidden with one shared timer and one shared
 * window. SetCurrentTip calls Show, which either marks the tip pending and starts its delay or
 * fills the window and marks it visible; HandleTimer then reads those flags to show or hide it.
 * The flags live in one TipState shared by all tips, so a change made for one tip affects the
 * next. Help text has its own current pointer and goes to the process instead of the window.
 */
#include "framework/controls/native/CTip.h"

#include "framework/foundation/ScreenTranslation.h"
#include "framework/ui/CContext.h"
#include "framework/ui/CProcess.h"
#include "framework/ui/CTimer.h"
#include "framework/ui/CView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ToolTipWindow.h"
#include "platform/ui/Window.h"

namespace Kalvex {

namespace {

constexpr double kQuickReshowWindow = 1.0;
// Packs four letters with the first in the highest byte, so "text" gives 0x74657874. The array has
// five elements because the literal's closing zero counts.
constexpr unsigned int FourChar(const char (&c)[5])
{
    return (unsigned(c[0]) << 24) | (unsigned(c[1]) << 16) | (unsigned(c[2]) << 8) | unsigned(c[3]);
}

struct TipState {
    CTip* current = nullptr;
    bool pending = false;
    bool visible = false;
    bool recentlyHidden = false;
    CSystemTime hideTime;
    bool disabled = false;
    CTip* currentHelp = nullptr;
};

TipState& State()
{
    static TipState state;
    return state;
}

CTimer& TipTimer()
{
    static CTimer timer(&CTip::HandleTimer, nullptr);
    return timer;
}

void StartTimer(double seconds)
{
    CTimer& timer = TipTimer();
    timer.StopTicking();
    timer.SetPeriod(CSystemTime(seconds));
    timer.StartTicking();
}

void StopTimer()
{
    TipTimer().StopTicking();
}

// Starts the quick-reshow period. Hide clears recentlyHidden, so callers note whether the tip was
// visible, hide it, and only then call this; in the other order the record would be lost.
void RecordHidden()
{
    TipState& s = State();
    s.hideTime = CSystemTime::Now();
    s.recentlyHidden = true;
}

bool IsEmpty(const CRectL& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

// The screen the tip shows on: that of the window under the mouse, else the first.
Native::Rect TipScreen()
{
    const std::vector<Native::ScreenInfo> screens = Native::Screens::All();
    if (screens.empty())
        return Native::Rect();
    if (CView* mouse = CView::GetMouseView())
        if (CContext* context = mouse->GetContext())
            if (const Native::Window* window = context->GetOSWindow()) {
                const Native::Rect f = window->Frame();
                for (const Native::ScreenInfo& screen : screens) {
                    const Native::Rect& s = screen.frame;
                    // The window counts by its origin alone, even if it spans two screens. The far
                    // edges are excluded, so an origin at x 1000 belongs to the screen that starts
                    // there, not to one covering 0 to 1000.
                    if (f.origin.x >= s.origin.x && f.origin.x < s.origin.x + s.size.width && f.origin.y >= s.origin.y
                        && f.origin.y < s.origin.y + s.size.height)
                        return s;
                }
            }
    return screens.front().frame;
}

void ChangeHelpText(const CString& text, CView* view)
{
    if (CProcess* process = CProcess::Get())
        process->ChangeHelpText(text, view);
}

} // namespace

CTip::CTip() = default;

CTip::CTip(CView& v, const CString& t, unsigned int k) : kind(k), view(&v), text(t) {}

CTip::CTip(CView& v, const CString& t, const CRectL& r, unsigned int k) : kind(k), view(&v), text(t), rect(r) {}

CTip::CTip(CView& v, const CString& t, const CRectL& r, ETipPlacement p, unsigned int k)
    : kind(k), view(&v), text(t), rect(r), placement(p)
{}

CTip::~CTip()
{
    TipState& s = State();
    if (s.current == this) {
        // Only the current tip owns the shared window: another view's tip stays up.
        const bool wasVisible = s.visible;
        s.pending = s.visible = s.recentlyHidden = false;
        StopTimer();
        ReleasePlatformText();
        Native::ToolTipWindow::Release();
        if (wasVisible)
            RecordHidden();
        s.current = nullptr;
    }
    if (s.currentHelp == this) {
        s.currentHelp = nullptr;
        ChangeHelpText(CString(), nullptr);
    }
    ReleasePlatformText();
}

void CTip::ReleasePlatformText()
{
    platformText_.clear();
}

void CTip::DisposeTip()
{
    ReleasePlatformText();
    if (State().current == this)
        Native::ToolTipWindow::Release();
    InitializeTip();
}

bool CTip::IsVisible() const
{
    return State().current == this && State().visible;
}

void CTip::Show(bool now)
{
    TipState& s = State();
    CString shown(text);
    CRectL area = rect;
    // Flags and timer are reset before the checks below, so a tip that turns out to have no area
    // or no text leaves nothing pending or ticking.
    s.pending = s.visible = s.recentlyHidden = false;
    StopTimer();
    shown.ConvertTokstring();
    // The view is asked only for what the tip lacks. This runs again when the delay ends, so a
    // computed text or area is the one valid at that moment.
    if (view) {
        if (IsEmpty(area))
            view->CalcTipRect(*this, area);
        view->LocalToGlobal(area);
        if (shown.IsEmpty())
            view->CalcTipText(*this, shown);
    }
    if (IsEmpty(area) || shown.IsEmpty())
        return;
    if (!now) {
        s.pending = true;
        StartTimer(showDelay < 0 ? 1.0 : showDelay);
        return;
    }
    ReleasePlatformText();
    Native::ToolTipWindow::Release();
    platformText_ = shown.GetUTF8String();
    Native::ToolTipWindow::SetString(platformText_, TranslateScreenCRecttoCG(area), placement, TipScreen());
    s.visible = true;
    StartTimer(hideDelay < 0.5 ? 5.0 : hideDelay);
}

void CTip::Hide()
{
    ReleasePlatformText();
    // The shared state and window are the current tip's: another tip hides nothing.
    TipState& s = State();
    if (s.current && s.current != this)
        return;
    s.pending = s.visible = s.recentlyHidden = false;
    StopTimer();
    Native::ToolTipWindow::Release();
}

void CTip::Cancel()
{
    TipState& s = State();
    if (s.current != this)
        return;
    // A shown tip stays current after Hide, so setting the same tip again returns early and does
    // not bring it back. A waiting tip gives up its place and can be set again to start a new
    // delay.
    if (s.visible) {
        Hide();
    } else if (s.pending) {
        Hide();
        s.current = nullptr;
    }
}

void CTip::SetCurrentTip(CTip* tip)
{
    TipState& s = State();
    CTip* target = s.disabled ? nullptr : tip;
    if (target == s.current)
        return;
    if (CTip* old = s.current) {
        const bool wasVisible = s.visible;
        old->Hide();
        if (wasVisible)
            RecordHidden();
    }
    s.current = target;
    if (!target)
        return;
    // Worked out before Show, which clears recentlyHidden. If a shown tip was taken away at 10.0
    // s, a new one at 10.8 s shows at once and one at 11.2 s waits for its delay.
    const bool quick = target->quickReshow && s.recentlyHidden
        && CSystemTime::Now().GetSeconds() - s.hideTime.GetSeconds() <= kQuickReshowWindow;
    target->Show(quick);
}

CTip* CTip::GetCurrentTip()
{
    return State().current;
}

void CTip::ClearCurrentTip()
{
    TipState& s = State();
    CTip* old = s.current;
    if (!old)
        return;
    const bool wasVisible = s.visible;
    old->Hide();
    if (wasVisible)
        RecordHidden();
    s.current = nullptr;
}

void CTip::VoidTip(CTip* tip)
{
    if (tip && tip == State().current)
        ClearCurrentTip();
}

void CTip::VoidHelpText(CTip* tip)
{
    if (tip && tip == State().currentHelp)
        ClearCurrentHelpText();
}

void CTip::SetCurrentHelpText(CTip* tip)
{
    TipState& s = State();
    if (tip == s.currentHelp)
        return;
    s.currentHelp = tip;
    // currentHelp is already set at this point, so with no process the tip still counts as
    // current, but no text is worked out.
    if (!CProcess::Get())
        return;
    CString help;
    if (tip) {
        help = tip->text;
        help.ConvertTokstring();
        if (help.IsEmpty() && tip->view)
            tip->view->CalcHelpText(*tip, help);
    }
    ChangeHelpText(help, tip ? tip->view : nullptr);
}

CTip* CTip::GetCurrentHelpText()
{
    return State().currentHelp;
}

void CTip::ClearCurrentHelpText()
{
    TipState& s = State();
    if (!s.currentHelp)
        return;
    s.currentHelp = nullptr;
    ChangeHelpText(CString(), nullptr);
}

bool CTip::TipsEnabled()
{
    return !State().disabled;
}

void CTip::SetTipsEnabled(bool on)
{
    TipState& s = State();
    if (on == !s.disabled)
        return;
    // Turning tips off also takes down the current one; the help text is left alone.
    if (!on)
        ClearCurrentTip();
    s.disabled = !on;
}

Native::Rect CTip::GetFrame()
{
    return Native::ToolTipWindow::TipFrame();
}

bool CTip::IsPending()
{
    return State().current && State().pending;
}

void CTip::TipEvent(const void*, unsigned int eventClass, unsigned int eventKind)
{
    CTip* current = State().current;
    if (!current)
        return;
    const bool cancels = eventClass == FourChar("text") || (eventClass == FourChar("keyb") && eventKind != 4)
        || (eventClass == FourChar("mous") && (eventKind == 1 || eventKind == 2));
    if (cancels)
        current->Cancel();
}

void CTip::HandleTimer(CTimer& timer, const CSystemTime&, const CSystemTime&, void*)
{
    // Each start of the timer serves one step. A pending tip is shown here, and Show starts the
    // timer again for the hide delay, so the next tick ends in Hide; the tip stays current after
    // that.
    timer.StopTicking();
    TipState& s = State();
    CTip* current = s.current;
    if (!current)
        return;
    if (s.pending)
        current->Show(true);
    else if (s.visible)
        current->Hide();
}

} // namespace Kalvex
