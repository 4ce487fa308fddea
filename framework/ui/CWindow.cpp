/*
 * Runs a framework window on top of a native one, from building and showing it to events,
 * painting, placement and disposal. DoOpen builds the native window, places it from the saved
 * window state and shows it; DoClose and the destructor lead to DisposeWindow. Native events enter
 * through HandleWindowEvent, which guards Dispatch, and go on to the view tree or the current
 * focus. The bits in state_ steer nearly every step, and MakeWindow rebuilds them while
 * DisposeOSWindow clears them. Much of the code accepts a null osWindow_, because the object
 * outlives its native window on both sides.
 */
#include "framework/ui/CWindow.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "framework/controls/native/CButtonControl.h"
#include "framework/controls/native/CSizeBox.h"
#include "framework/drawing/CCursor.h"
#include "framework/foundation/CKeyboardMessage.h"
#include "framework/foundation/CMessage.h"
#include "framework/foundation/CValueMessage.h"
#include "framework/foundation/KalvexMath.h"
#include "framework/foundation/ScreenTranslation.h"
#include "framework/ui/CDesktop.h"
#include "framework/ui/CFieldEditor.h"
#include "framework/ui/CMouseState.h"
#include "framework/ui/CPane.h"
#include "framework/ui/CPopup.h"
#include "framework/ui/CProcess.h"
#include "framework/ui/CWindowPartners.h"
#include "framework/ui/CallbackGuard.h"
#include "framework/ui/NativeEvents.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/Application.h"
#include "platform/ui/ControlView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WindowFace.h"

namespace Kalvex {

// The id also serves as a command: HandleWindowClose sends it and HandleCommand answers it by
// starting to close.
const CObjID kID_CloseBox("Kalvex/Window/CloseBox");
// ChangeSizeBox finds the pane again by this id when it has to delete it, so the pane must be made
// with it.
const CObjID kID_SizeBox("Kalvex/Window/SizeBox");
const CObjID kMsg_WindowResize("Kalvex/Message/WindowResize");
const CObjID kMsg_WindowMove("Kalvex/Message/WindowMove");

namespace {
// Bringing the process to the front shows its front window again when it was collapsed.
const bool gFrontWindowHookInstalled = [] {
    CProcess::GetHooks().restoreFrontWindow = [](const std::function<void()>& bringForward) {
        // Both pointers are taken before the process comes forward, because bringing it forward
        // can change which window is in front. Afterwards they are only compared as addresses
        // until the native window turns up in the application's list.
        CWindow* front = CWindow::GetFrontWindow();
        Native::Window* os = front ? front->GetOSWindow() : nullptr;
        bringForward();
        // The window may have gone while the process came forward.
        if (Native::Application* app = Native::Application::Existing())
            for (Native::Window* w : app->Windows())
                if (w == os && CWindow::OSWinToWindow(w) == front && front->IsCollapsed()) {
                    // Zoom restores a collapsed window first, and then zooms it if it is not
                    // zoomed yet.
                    front->Zoom();
                    break;
                }
    };
    // The value itself means nothing; it gives the constant something to be initialised with, so
    // that the hook is installed during static initialisation.
    return true;
}();
} // namespace

namespace {

// One window's held-back redraws: the nesting depth of the postponements and the rectangles to
// mark when the outermost one ends.
struct Postponed {
    int count = 0;
    std::vector<std::pair<Native::Window*, Native::Rect>> rects;
};

// An entry exists only while its window is postponing, so the mere presence of the key answers
// PostponeUpdates. The map is a function static, which makes it ready at its first use whatever
// the initialisation order.
std::map<const CWindow*, Postponed>& PostponedUpdates()
{
    static std::map<const CWindow*, Postponed> map;
    return map;
}

// Native attributes of a window class, as MakeWindow asks for them.
enum : unsigned int {
    kAttr_CloseBox = 0x1,
    // Two bits in one value, 0x2 and 0x4; StyleFor takes either of them as a reason to make the
    // window resizable.
    kAttr_Zoom = 0x6,
    kAttr_Collapse = 0x8,
    kAttr_SizeBox = 0x10,
    kAttr_NoTitleBar = 0x200,
    kAttr_Resizable = 0x10000000
};

// Turns attributes into a native style mask. For example, 0x11 with a title gives the titled,
// closable and resizable masks. Passing false for withTitle leaves the title bit out, which
// SetFeatures needs when the result names the bits to clear.
unsigned int StyleFor(unsigned int attributes, bool withTitle)
{
    unsigned int mask = 0;
    if (withTitle && !(attributes & kAttr_NoTitleBar))
        mask |= Native::kTitledWindowMask;
    if (attributes & kAttr_CloseBox)
        mask |= Native::kClosableWindowMask;
    if (attributes & kAttr_Collapse)
        mask |= Native::kMiniaturizableWindowMask;
    if (attributes & (0x2 | 0x4 | kAttr_SizeBox | kAttr_Resizable))
        mask |= Native::kResizableWindowMask;
    return mask;
}

bool InList(std::initializer_list<unsigned int> list, unsigned int v)
{
    return std::find(list.begin(), list.end(), v) != list.end();
}

} // namespace

CWindow::CWindow(CExecutable* owner, int kind, CFlags<unsigned int> features, const CWindowState& state, CObjID id,
                 bool autoOpen)
    : CContext(owner, CRectL(), CFlags<unsigned int>(kView_Invisible | kView_Disabled | kView_InvalidOnActivate), id),
      CExecutable(owner, id, false, false, autoOpen, false), kind_(kind), windowState_(state)
{
    // The argument true is used where the code goes on to rely on a desktop; places that can do
    // without one pass false and test the result.
    CDesktop::Get(true);
    // The desktop's second modal level raises the top window that does not float.
    if (!CDesktop::TopNonFloaterHook())
        CDesktop::TopNonFloaterHook() = [] {
            // The lambda captures nothing and looks the top window up at each call, so the hook
            // stays valid after the window that installed it is gone.
            CWindow* top = GetTopNonFloater(false);
            return top ? top->GetOSWindow() : nullptr;
        };
    // Normalised before anything reads it, so that features_ holds the implied targeting bits from
    // the start. SetFeatures keeps the same rule.
    features_ = NormalizeFeatures(features);
    SetAutoDelete(features_.IsSet(kWin_AutoDelete));
    // The kind picks one number for the active state and one for the inactive state. A kind
    // without a case of its own, such as kWin_DocumentSeamless, gets 15 for both.
    switch (kind) {
    case kWin_Document:
        activeEraser_ = 5, inactiveEraser_ = 6;
        break;
    case kWin_Alert:
        activeEraser_ = 3, inactiveEraser_ = 4;
        break;
    case kWin_Dialog:
        activeEraser_ = 1, inactiveEraser_ = 2;
        break;
    case kWin_Palette:
    case kWin_Toolbar:
    case kWin_Popup:
    case 11:
        activeEraser_ = 7, inactiveEraser_ = 8;
        break;
    default:
        activeEraser_ = inactiveEraser_ = 15;
        break;
    }
}

CWindow::~CWindow()
{
    DestructWindow();
}

// Each targeting feature implies the weaker one. The order of the two tests matters: with only
// kWin_CanTabStop set, the first adds kWin_CanBullseye, and the second then sees that bit and adds
// kWin_CanTarget.
CFlags<unsigned int> CWindow::NormalizeFeatures(CFlags<unsigned int> f)
{
    if (f.IsSet(kWin_CanTabStop))
        f.Set(kWin_CanBullseye);
    if (f.IsSet(kWin_CanBullseye))
        f.Set(kWin_CanTarget);
    return f;
}

// Adds or removes the size box pane in the bottom right corner. Switching it on does not look for
// an existing box, so callers must do that only when the window has none.
void CWindow::ChangeSizeBox(bool on, bool liveResize)
{
    if (on) {
        CRectL b;
        GetBounds(b);
        // Placed by its own default size back from the corner: with bounds ending at 400 and a
        // default width of 15, its left edge is at 385. No member keeps the pointer; the pane is
        // reached through the window's children.
        auto* box = new CSizeBox(
            *this, CRectL(b.right - CSizeBox::DefaultWidth(), b.bottom - CSizeBox::DefaultHeight(), b.right, b.bottom),
            CFlags<unsigned int>(), CFlags<unsigned int>(kBind_Right | kBind_Bottom), kID_SizeBox, liveResize, false);
        box->SetCapable(true);
    } else if (CPane* box = FindChildPane(kID_SizeBox, false)) {
        delete box;
    }
}

// Before the native window exists this only stores the bits, and MakeWindow applies them later.
// With a window, the changes to size box and zoom are compared with the old set and carried over
// to the pane and the style mask.
void CWindow::SetFeatures(CFlags<unsigned int> features)
{
    // Kept before the assignment, since the comparison below needs both sets.
    const CFlags<unsigned int> old = features_;
    features_ = NormalizeFeatures(features);
    if (osWindow_) {
        const auto changed = [&](unsigned int bit) { return old.IsSet(bit) != features_.IsSet(bit); };
        unsigned int add = 0, remove = 0;
        if (changed(kWin_HasSizeBox)) {
            ChangeSizeBox(features_.IsSet(kWin_HasSizeBox), state_.IsSet(kState_LiveResize));
            (features_.IsSet(kWin_HasSizeBox) ? add : remove) |= kAttr_SizeBox;
        }
        if (changed(kWin_CanZoom)) {
            (features_.IsSet(kWin_CanZoom) ? add : remove) |= kAttr_Zoom;
            osWindow_->SetCanZoom(features_.IsSet(kWin_CanZoom));
        }
        // The mask is left alone when neither feature changed. The bits to clear are worked out
        // without a title, so switching a feature off never takes the title bar away.
        if (add || remove)
            osWindow_->SetStyleMask((osWindow_->StyleMask() | (add ? StyleFor(add, true) : 0))
                                    & ~StyleFor(remove, false));
    }
    state_.Set(kState_Resizable, features_.IsSet(kWin_CanSize));
    state_.Set(kState_SizeBox, features_.IsSet(kWin_HasSizeBox));
    state_.Set(kState_Zoom, features_.IsSet(kWin_CanZoom));
}

// Without a native window the scale is 1, so that callers can multiply by it at any time.
float CWindow::GetWindowBackingScaleFactor() const
{
    return osWindow_ ? float(osWindow_->BackingScale()) : 1.0f;
}

COSWindow CWindow::OSWindowTarget() const
{
    return osWindow_ ? osWindow_.get() : CContext::OSWindowTarget();
}

COSWindow CWindow::OSWindowOwner() const
{
    return osWindow_ ? osWindow_.get() : CContext::OSWindowOwner();
}

// The window has two bases that can hold the id. The context side is searched first, so it wins
// when both know the same id.
CMessenger* CWindow::SubLocate(CObjID id) const
{
    if (CMessenger* m = CContext::SubLocate(id))
        return m;
    return CExecutable::SubLocate(id);
}

CWindow* CWindow::GetOwnerWindow() const
{
    // The owner's native window may have gone since this one was made.
    Native::Application* app = Native::Application::Existing();
    // osOwner_ is a plain pointer that this window does not own. It is compared only as an address
    // until the application's list confirms it, because OSWinToWindow would read through it.
    if (!osOwner_ || !app || std::find(app->Windows().begin(), app->Windows().end(), osOwner_) == app->Windows().end())
        return nullptr;
    return OSWinToWindow(osOwner_);
}

// Holds only for a modal window whose owner is a living framework window. It reads state_ and
// osWindow_, so DisposeOSWindow has to ask before it clears either.
bool CWindow::IsChildOfOwner() const
{
    return state_.IsSet(kState_Modal) && osWindow_ && GetOwnerWindow();
}

// The way back from a native window to its CWindow leads through the delegate set in MakeOSWindow.
// A null window, a missing delegate or a delegate of another class gives null, which is how
// callers recognise foreign windows.
CWindow* CWindow::OSWinToWindow(const Native::Window* window)
{
    if (!window)
        return nullptr;
    auto* delegate = dynamic_cast<OrthelionCocoaWindowDelegate*>(window->Delegate());
    return delegate ? delegate->getKalvexWindow() : nullptr;
}

bool CWindow::WantsSelectClicks() const
{
    return state_.IsSet(kState_Floating | kState_Utility | kState_SelectClicks);
}

bool CWindow::TargetOnActivate() const
{
    return !state_.IsSet(kState_Popup | kState_Floating | kState_Utility | kState_SelectClicks);
}

// Both bits change together. When called before the window is built, the modal bit still counts,
// because MakeWindow reads it before it rebuilds state_.
void CWindow::SetModal(bool on)
{
    state_.Set(kState_Modal | kState_DisablesOwner, on);
}

// The setting lives in two places: state_ for the present window and features_ for the next one,
// since MakeWindow derives the state bit from the feature.
void CWindow::SetDropFiles(bool on)
{
    state_.Set(kState_DropFiles, on);
    features_.Set(kWin_DropFiles, on);
}

// The mode decides what DrawView paints, so a visible window is invalidated, painted and flushed
// at once instead of waiting for the next update.
void CWindow::SetFillOnlyMode(bool on)
{
    state_.Set(kState_FillOnly, on);
    if (osWindow_ && IsVisible()) {
        InvalidateAll();
        UpdateAll(true);
        FlushPortBuffer();
    }
}

// Reads what the native window shows, which may be the process name when no title was given.
// Without a native window the result is empty, even if title_ holds text.
void CWindow::GetTitle(CString& title) const
{
    title = CString();
    if (osWindow_) {
        const std::u16string& t = osWindow_->Title();
        title.AssignUTF16(reinterpret_cast<const unsigned short*>(t.data()), unsigned(t.size()));
    }
}

void CWindow::SetTitle(const CString& title)
{
    // Stored even without a native window: MakeOSWindow shows it later, and NormalScreen shows it
    // again when the title bar returns.
    title_ = title;
    if (osWindow_)
        ShowTitle(title);
}

// Needs a native window and does not test for one. The conversion works on a copy because it
// changes the string, and title_ must keep the text as it was given.
void CWindow::ShowTitle(const CString& title)
{
    CString shown(title);
    shown.ConvertTokstring();
    const unsigned short* text = shown.AsUTF16();
    std::u16string t;
    // Copied up to the terminating zero; a null text gives an empty title.
    for (; text && *text; ++text)
        t.push_back(char16_t(*text));
    osWindow_->SetTitle(t);
}

// Lookups ---------------------------------------------------------------------------

Native::Window* CWindow::FindMacWindow(bool frontToBack, bool onScreen, bool stopAtForeign, bool stopAtPopup,
                                       bool stopAtModal, bool stopAtFloating, bool stopAtPlain)
{
    // The two sources do not overlap in purpose: with onScreen the walk covers the ordered
    // windows, without it only the application's windows that are not visible.
    std::vector<Native::Window*> list;
    if (onScreen) {
        list = Native::OrderedWindows();
    } else if (Native::Application* app = Native::Application::Existing()) {
        for (Native::Window* w : app->Windows())
            if (!w->IsVisible())
                list.push_back(w);
    }
    // Reversing lets FirstStop serve both directions, because it simply returns the first match in
    // the list it gets.
    if (!frontToBack)
        std::reverse(list.begin(), list.end());
    return FirstStop(list, stopAtForeign, stopAtPopup, stopAtModal, stopAtFloating, stopAtPlain);
}

CWindow* CWindow::GetFrontWindow()
{
    // A collapsed window is off the screen, so the on-screen walk alone never meets one.
    return OSWinToWindow(FirstStop(Native::OrderedWindowsWithMiniaturized(), true, false, true, false, true));
}

// Returns the first window of a wanted sort. A window with several of the flags matches if one of
// them is wanted: a modal floating window is found with stopAtModal alone. Plain means none of
// popup, modal and floating, so a utility window without those bits counts as plain.
Native::Window* CWindow::FirstStop(const std::vector<Native::Window*>& list, bool stopAtForeign, bool stopAtPopup,
                                   bool stopAtModal, bool stopAtFloating, bool stopAtPlain)
{
    for (Native::Window* w : list) {
        CWindow* window = OSWinToWindow(w);
        if (!window) {
            // A window without a CWindow has no state to test. It either ends the walk or is
            // passed over, as the caller asks.
            if (stopAtForeign)
                return w;
            continue;
        }
        const CFlags<unsigned int> s = window->state_;
        if ((s.IsSet(kState_Popup) && stopAtPopup) || (s.IsSet(kState_Modal) && stopAtModal)
            || (s.IsSet(kState_Floating) && stopAtFloating)
            || (!s.IsSet(kState_Popup | kState_Modal | kState_Floating) && stopAtPlain))
            return w;
    }
    return nullptr;
}

// Popups, floating windows and foreign windows are passed over. Without includeModal, modal ones
// are passed over as well.
CWindow* CWindow::GetTopNonFloater(bool includeModal)
{
    return OSWinToWindow(FindMacWindow(true, true, false, false, includeModal, false, true));
}

// Takes the first framework window in the ordered list whose frame holds the point. The whole
// frame counts, title bar included, and all four edges are inside: a frame from 100 to 200 holds
// both 100 and 200. Foreign windows are skipped, so a framework window beneath one can still be
// the result.
CWindow* CWindow::WindowFromPoint(const CPointD& global)
{
    const int h = int(std::trunc(global.h)), v = int(std::trunc(global.v));
    for (Native::Window* w : Native::OrderedWindows()) {
        CWindow* window = OSWinToWindow(w);
        if (!window)
            continue;
        const CRectL f = TranslateScreenCGtoCRect(w->WindowFrame());
        if (h >= f.left && h <= f.right && v >= f.top && v <= f.bottom)
            return window;
    }
    return nullptr;
}

void CWindow::UpdateAllWindows()
{
    if (Native::Application* app = Native::Application::Existing())
        for (Native::Window* w : app->Windows())
            if (w->IsVisible())
                w->SetNeedsDisplay();
}

namespace {

const std::vector<Native::Window*>& AppWindows()
{
    // A static empty list, so that a reference can be returned even when no application exists.
    static const std::vector<Native::Window*> none;
    Native::Application* app = Native::Application::Existing();
    return app ? app->Windows() : none;
}

} // namespace

// Searches towards the start of the application's list, while MacWindowBehind searches towards its
// end. The result is null when the window is not listed or when no window that qualifies comes
// before it.
Native::Window* CWindow::MacWindowInFront(Native::Window* window, bool visibleOnly)
{
    const auto& all = AppWindows();
    auto it = std::find(all.begin(), all.end(), window);
    if (it == all.end())
        return nullptr;
    // Tested before the step back, so the iterator never moves in front of the first entry.
    while (it != all.begin()) {
        --it;
        if (!visibleOnly || (*it)->IsVisible())
            return *it;
    }
    return nullptr;
}

Native::Window* CWindow::MacWindowBehind(Native::Window* window, bool visibleOnly)
{
    const auto& all = AppWindows();
    auto it = std::find(all.begin(), all.end(), window);
    if (it == all.end())
        return nullptr;
    for (++it; it != all.end(); ++it)
        if (!visibleOnly || (*it)->IsVisible())
            return *it;
    return nullptr;
}

// Whichever of the two comes first in the list decides. A listed window passed as both arguments
// gives true, and if neither is listed the answer is false.
bool CWindow::MacWindowIsInFront(Native::Window* first, Native::Window* second)
{
    for (Native::Window* w : AppWindows()) {
        if (w == first)
            return true;
        if (w == second)
            return false;
    }
    return false;
}

Native::Rect CWindow::TranslateKalvexRectToCGRect(CWindow*, const CRectL& r)
{
    return {{double(r.left), double(r.top)}, {double(r.right - r.left), double(r.bottom - r.top)}};
}

// Flips a native rectangle within the content view's height. With a height of 300, a rectangle at
// y 50 and 20 high gets top 300 - 70 = 230 and bottom 250. Without a native window the height
// counts as 0.
CRectL CWindow::TranslateCGRectToKalvexRect(CWindow* window, const Native::Rect& r)
{
    const double height =
        window && window->GetOSWindow() ? Native::ContentViewFrame(window->GetOSWindow()).size.height : 0;
    CRectL out;
    out.left = int(std::trunc(r.origin.x));
    out.top = int(std::trunc(height - (r.origin.y + r.size.height)));
    out.right = int(std::trunc(r.origin.x + r.size.width));
    // Built from the truncated top, so that a whole height stays the same instead of changing
    // through a second separate rounding.
    out.bottom = int(std::trunc(out.top + r.size.height));
    return out;
}

// Making and disposing --------------------------------------------------------------

void CWindow::BuildWindow()
{
    // A second call changes nothing, so an existing native window is never replaced.
    if (osWindow_)
        return;
    try {
        MakeWindow(kind_, features_, nullptr, false);
        // The window is placed before DoBuild, so the contents are built in a view that already
        // has its restored size.
        ApplyWindowState();
        DoBuild();
    } catch (...) {
        // A failure at any of the steps takes the half-made window down before the exception goes
        // on, so the window is either built or absent.
        DisposeWindow();
        throw;
    }
}

// Resolves kind and features into local switches, lets the kind overrule some of them, and only
// then derives the state bits and the native attributes. Both therefore come from the same
// decisions.
void CWindow::MakeWindow(int kind, CFlags<unsigned int> features, CWindow* owner, bool ownerIsFront)
{
    bool close = features.IsSet(kWin_CanClose), move = features.IsSet(kWin_CanMove);
    bool size = features.IsSet(kWin_CanSize);
    // A size box and live resizing make sense only for a window that can be resized, so both
    // depend on size.
    bool sizeBox = size && features.IsSet(kWin_HasSizeBox), live = size && features.IsSet(kWin_LiveResize);
    bool zoom = features.IsSet(kWin_CanZoom), collapse = features.IsSet(kWin_CanCollapse);
    bool disableOwner = features.IsSet(kWin_DisableOwner), dropFiles = features.IsSet(kWin_DropFiles);
    // Read now because state_ is overwritten below. This is how a window made modal through
    // SetModal stays modal.
    bool modal = state_.IsSet(kState_Modal), overlay = false;
    unsigned int base = 0, windowClass = 13;
    // The window to order behind: none orders nothing; a null reference is below all.
    bool order = false;
    Native::Window* behind = nullptr;
    // Chooses the window to order behind. A given owner is used if ownerIsFront is set or the
    // application still lists it. Without one, the back-to-front walk over the windows that are
    // not visible supplies a candidate. If nothing is found, order stays false and the new window
    // is not reordered.
    const auto ownerOrFind = [&](bool document) {
        if (owner && owner->GetOSWindow()) {
            Native::Window* w = owner->GetOSWindow();
            const auto& all = Native::Application::Shared().Windows();
            if (ownerIsFront || std::find(all.begin(), all.end(), w) != all.end())
                behind = w;
        } else {
            behind = document ? FindMacWindow(false, false, false, true, true, true, ownerIsFront)
                              : FindMacWindow(false, false, false, true, true, ownerIsFront, false);
        }
        order = behind != nullptr;
    };
    switch (kind) {
    case kWin_Alert:
        // An alert can be movable but has no other window controls, whatever features were asked
        // for.
        windowClass = move ? 2 : 1;
        modal = disableOwner = true;
        close = size = sizeBox = live = zoom = collapse = false;
        break;
    case kWin_Dialog:
        windowClass = move ? 4 : 3;
        modal = disableOwner = true;
        close = zoom = collapse = false;
        // A dialog that cannot move cannot be resized either; a movable one keeps the size
        // features it was given.
        if (!move)
            size = sizeBox = live = false;
        break;
    case kWin_Document:
    case kWin_DocumentSeamless:
    case kWin_Palette:
    case 11:
        windowClass = kind == kWin_Palette ? 5 : kind == 11 ? 8 : 6;
        // These kinds can be moved and collapsed even when the features do not say so.
        move = collapse = true;
        if (kind == kWin_Palette)
            base = kState_Floating;
        if (kind == 11)
            base = kState_Utility;
        ownerOrFind(kind != kWin_Palette && kind != 11);
        break;
    case kWin_Toolbar:
        windowClass = 12;
        // A toolbar drops each window control and also leaves its owner enabled.
        close = move = size = sizeBox = live = zoom = collapse = disableOwner = false;
        base = kState_Floating;
        ownerOrFind(false);
        break;
    case kWin_Popup:
        windowClass = 10;
        close = move = size = sizeBox = live = zoom = collapse = disableOwner = false;
        base = kState_Popup;
        break;
    case 9:
    case 13:
        windowClass = 14;
        overlay = true;
        break;
    case 10:
    case 14:
        windowClass = 18;
        break;
    default:
        windowClass = 13;
        // Ordered with a null window: MakeOSWindow then passes 0 to OrderBelow, which the note at
        // the top of this method describes as below everything.
        order = true;
        behind = nullptr;
        break;
    }
    unsigned int s = base;
    if (modal)
        s |= kState_Modal;
    if (close)
        s |= kState_CloseBox;
    if (move)
        s |= kState_Movable;
    if (size)
        s |= kState_Resizable;
    if (sizeBox)
        s |= kState_SizeBox;
    if (live)
        s |= kState_LiveResize;
    if (zoom)
        s |= kState_Zoom;
    if (collapse)
        s |= kState_Minimize;
    if (disableOwner)
        s |= kState_DisablesOwner;
    if (dropFiles)
        s |= kState_DropFiles;
    if (overlay)
        s |= kState_Overlay;
    // Replaces the whole set, so bits not gathered above are cleared. It has to come before
    // MakeOSWindow, which reads the modal and popup bits to choose the native window.
    state_ = CFlags<unsigned int>(s);
    unsigned int attributes = 0;
    if (close)
        attributes |= kAttr_CloseBox;
    if (zoom)
        attributes |= kAttr_Zoom;
    if (collapse)
        attributes |= kAttr_Collapse;
    if (sizeBox)
        attributes |= kAttr_SizeBox;
    osClass_ = windowClass;
    MakeOSWindow(windowClass, attributes, 0, behind, order);
    // The pane comes after the native window. It is made directly, because SetFeatures only acts
    // on a difference between the old and new features.
    if (sizeBox)
        ChangeSizeBox(true, live);
    SetTargeting(features.IsSet(kWin_CanTarget), features.IsSet(kWin_CanBullseye), features.IsSet(kWin_CanTabStop));
}

// Creates the native window for a class and set of attributes, with its delegate and content view.
// The window starts tiny and far off the screen; ApplyWindowState gives it its real place. Calls
// that reach through osWindow_, such as ShowTitle and ShowSizeLimits, must stay below the line
// that sets it.
void CWindow::MakeOSWindow(unsigned int windowClass, unsigned int attributes, short, Native::Window* behind,
                           bool orderBehind)
{
    SetStateBits(kSeen | kEnabled | kCapable | kInvalidOnActivate, true);
    hotKeys_.clear();
    osOwner_ = static_cast<Native::Window*>(EnclosingOSWindowOwner());
    unsigned int mask = StyleFor(attributes, true);
    // Replaces the mask instead of adding to it, so the title bar, close and collapse bits from
    // StyleFor do not survive for these classes.
    if (InList({1, 3, 10, 11, 12, 13, 14, 15, 16, 18, 20}, windowClass))
        mask = Native::kBorderlessWindowMask;
    if (windowClass == 5 || windowClass == 8)
        mask |= Native::kUtilityWindowMask;
    // A modal window becomes a panel whatever its class.
    const bool panel = state_.IsSet(kState_Modal) || InList({1, 2, 5, 8, 10, 14}, windowClass);
    auto window = std::make_unique<Native::Window>(Native::Rect{{-32000, -32000}, {1, 1}}, mask,
                                                   panel ? Native::WindowKind::Panel : Native::WindowKind::Window);
    // Only a window with a zoom box offers the user a zoom.
    window->SetCanZoom((attributes & kAttr_Zoom) != 0);
    if (InList({5, 8, 10, 14}, windowClass))
        window->SetFloatingPanel(true);
    if (windowClass == 14)
        window->SetHidesOnDeactivate(false);
    // The native window gets only a plain pointer, so the delegate is held by the member and must
    // be kept until the window has let go of it. OSWinToWindow depends on this link.
    delegate_ = std::make_unique<OrthelionCocoaWindowDelegate>(this);
    delegate_->forceKeyWindow(false);
    window->SetDelegate(delegate_.get());
    contentView_ = std::make_unique<OrthelionCocoaContentView>(this, *window);
    if (InList({1, 2, 3, 4, 5, 6, 8, 10, 16, 18, 20}, windowClass))
        window->SetHasShadow(true);
    if (windowClass == 14)
        window->SetOpaque(false);
    // Ownership moves into the member while the object itself stays at its address, so the
    // reference given to the content view remains good.
    osWindow_ = std::move(window);
    // A window given no title of its own is known by the program's name, not left
    // untitled in the window manager's title bar and lists.
    CString title(title_);
    if (title.IsEmpty())
        if (CProcess* process = CProcess::Get())
            process->GetProcessName(title);
    if (title.NotEmpty())
        ShowTitle(title);
    // Class 10 is never ordered here; it gets a window level of its own below.
    if (orderBehind && windowClass != 10)
        osWindow_->OrderBelow(behind ? behind->Number() : 0);
    if (windowClass == 10)
        osWindow_->SetLevel(Native::kStatusWindowLevel);
    if (state_.IsSet(kState_Popup) || worksWhenModal_)
        osWindow_->SetWorksWhenModal(true);
    ShowSizeLimits();
    // The frame delta can be measured only once the native window has its final style.
    CalcFrameDelta();
}

// Takes the window down in order: off its parent, hidden, untargeted, contents disposed, children
// deleted, native window last. The null test makes repeated calls harmless, which matters because
// DoClose and DestructWindow both end here.
void CWindow::DisposeWindow()
{
    if (!osWindow_)
        return;
    if (Native::Window* parent = osWindow_->ParentWindow())
        parent->RemoveChildWindow(*osWindow_);
    // Hidden while the native window still exists, because Hide saves the window's position
    // through SaveDisplay, and that saves nothing without a native window.
    Hide();
    SetTargeting(false, false, false);
    // Runs before the children are deleted, so a subclass can still reach its panes here.
    DoDispose();
    DeleteAllChildren();
    SetVacant();
    DisposeOSWindow();
}

void CWindow::DisposeOSWindow()
{
    hotKeys_.clear();
    if (osWindow_) {
        // The map is keyed by this address and its rectangles name native windows, so the entry
        // must not outlive either. Updates still held back are dropped.
        PostponedUpdates().erase(this);
        if (IsChildOfOwner())
            osOwner_->RemoveChildWindow(*osWindow_);
        if (contentView_)
            contentView_->Clear();
        // The links back to this object are cut before Close, so that closing does not call into a
        // window that is being taken apart.
        osWindow_->SetDelegate(nullptr);
        if (delegate_)
            delegate_->Clear();
        osWindow_->Close();
        contentView_.reset();
        // A lock still on the stack belongs to the native window about to go. Marked Gone, it is
        // later popped by UnlockFocus without touching a window, and the pairs of calls stay
        // balanced.
        std::replace(focusLocks_.begin(), focusLocks_.end(), FocusLock::Native, FocusLock::Gone);
        osWindow_.reset();
        delegate_.reset();
    }
    // Resetting the remaining fields leaves the object as it was before MakeWindow, so BuildWindow
    // can make a new native window for it.
    osOwner_ = nullptr;
    CContext::SetOSPort(nullptr);
    state_ = CFlags<unsigned int>();
    frameDelta_ = CRectL();
}

void CWindow::DestructWindow()
{
    // The editor is told first, so that it does not keep a reference to this window while it
    // closes.
    if (fieldEditor_)
        fieldEditor_->SetKalvexEdit(nullptr);
    // The executable part closes while the window is still a window. What fails here
    // leaves to the caller: a destructor ends the process, the shell's windows report it.
    CExecutable::Close();
    DisposeWindow();
}

// Events ----------------------------------------------------------------------------

int CWindow::HandleWindowEvent(THandlerInfo& info)
{
    bool failed = false;
    return HandleWindowEvent(info, failed);
}

// Runs the dispatch under a guard and reports failure separately from the status. A handler that
// fails counts as not handling the event, so a caller that ignores failed still gets a usable
// answer.
int CWindow::HandleWindowEvent(THandlerInfo& info, bool& failed)
{
    int status = kEventNotHandled;
    failed = !GuardedCall([&] { status = Dispatch(info); });
    return failed ? kEventNotHandled : status;
}

int CWindow::Dispatch(THandlerInfo& info)
{
    // The key and wheel handlers read the event without testing it, so a message that carries none
    // goes straight to the default.
    if (!info.event)
        return HandleDefaultEvent(info);
    using T = Native::EventType;
    switch (info.event->type) {
    case T::LeftMouseDown:
    case T::RightMouseDown:
    case T::OtherMouseDown:
        return HandleWindowHandleContentClick(info);
    case T::LeftMouseUp:
    case T::RightMouseUp:
    case T::OtherMouseUp:
        return HandleMouseUp(info);
    case T::KeyDown:
        return KeyEvent(info, false);
    case T::KeyUp:
        return KeyEvent(info, true);
    case T::ScrollWheel:
        return HandleMouseWheelMoved(info);
    default:
        return HandleDefaultEvent(info);
    }
}

// Sends a key down twice at most: first as a raw key, and if nobody takes it, as text. An
// unclaimed letter thus goes out as kMsg_KeyDown, then as kMsg_KeyChar, and then to the default
// handling. A key up has only the raw step.
int CWindow::KeyEvent(THandlerInfo& info, bool up)
{
    // A key without characters (a dead key) never reaches the framework.
    if (info.event->charactersIgnoringModifiers.empty())
        return kEventNotHandled;
    if (up)
        return HandleRawKeyUp(info);
    const int status = info.event->isRepeat ? HandleRawKeyRepeat(info) : HandleRawKeyDown(info);
    if (status != kEventNotHandled)
        return status;
    return HandleTextInputUnicodeForKeyEvent(info);
}

// Delivers the key to the current bullseye, which need not belong to this window. Without a
// bullseye the key counts as unhandled. Only the first character of the event is passed on, or 0
// if there is none.
bool CWindow::SendKey(const Native::Event& event, CObjID kind)
{
    const unsigned int character = event.characters.empty() ? 0 : event.characters[0];
    const CKeyboardMessage message(kind, CKeyboardKey(event.keyCode, character), EventModifiers(event),
                                   EventTime(event), 1, event.isRepeat);
    CMessenger* focus = CMessenger::Bullseye();
    return focus && focus->ReceiveKeyboard(message);
}

int CWindow::HandleRawKeyDown(THandlerInfo& info)
{
    return SendKey(*info.event, kMsg_KeyDown) ? 0 : kEventNotHandled;
}

int CWindow::HandleRawKeyRepeat(THandlerInfo& info)
{
    return SendKey(*info.event, kMsg_KeyDown) ? 0 : kEventNotHandled;
}

int CWindow::HandleRawKeyUp(THandlerInfo& info)
{
    return SendKey(*info.event, kMsg_KeyUp) ? 0 : kEventNotHandled;
}

int CWindow::HandleTextInputUnicodeForKeyEvent(THandlerInfo& info)
{
    return SendKey(*info.event, kMsg_KeyChar) ? 0 : HandleDefaultEvent(info);
}

// Common path for presses and releases. A click outside the visible part of the view is dropped
// before the port is touched.
void CWindow::ClickAt(CMouseClick click, bool up)
{
    CRegion visible;
    GetVisibleView(visible);
    CPointD p = click.GetPosition();
    GlobalToLocal(p);
    // The tree below takes the click in the window's local coordinates.
    click.SetPosition(p);
    const CPointL at = p.ToLPointForRectContainment();
    if (!visible.Contains(at))
        return;
    // Saves the current port for the length of the call, because the orientation and clip set
    // below are meant for this click only.
    CSaveGraphicsPort save(this);
    Orient();
    SetClipRegion(visible);
    if (up)
        MouseUpView(click);
    else
        ClickView(click);
    SetDefaults();
}

// Returns 0 in each case, so a press on a hidden window or on one without mouse support is
// swallowed and does not reach the default handling.
int CWindow::HandleWindowHandleContentClick(THandlerInfo& info)
{
    if (!IsVisible() || !SupportsMouseEvents())
        return 0;
    ClickAt(CMouseClick(info.event.get(), kMsg_MouseDown), false);
    return 0;
}

int CWindow::HandleMouseUp(THandlerInfo& info)
{
    // While a tracker is running, the release is not sent into the view tree. The hook may be
    // unset, which counts as no tracking. The default handling follows in both cases.
    const auto& trackerActive = CProcess::GetHooks().trackerActive;
    const bool tracking = trackerActive && trackerActive();
    if (!tracking && IsVisible() && SupportsMouseEvents())
        ClickAt(CMouseClick(info.event.get(), kMsg_MouseUp), true);
    return HandleDefaultEvent(info);
}

// Sends one axis of the wheel movement to the view under the pointer, or to the window if there is
// none.
int CWindow::HandleMouseWheelMoved(THandlerInfo& info)
{
    CMouseState state(info.event.get());
    CPointD local = state.GetPosition();
    GlobalToLocal(local);
    CView* found = FindViewByLocation(local);
    CView* target = found ? found : this;
    // Starts again from the global position, since the target needs the point in its own
    // coordinates and local holds it in the window's.
    CPointD p = state.GetPosition();
    target->GlobalToLocal(p);
    state.SetPosition(p);
    if (info.event->modifiers & Native::kCommandKey)
        state.GetModifiers().SetPageScroll();
    // The larger movement decides the axis, and a tie goes to the vertical one. With deltaX 0.5
    // and deltaY -1.5 the values are 5 and -15, so the target gets 15 on the vertical axis: the
    // sign is turned round.
    const double dx = info.event->deltaX * 10, dy = info.event->deltaY * 10;
    bool handled;
    if (std::fabs(dx) > std::fabs(dy))
        handled = target->ReceiveMouseWheel(state, kWheelAxis_Horizontal, int(std::trunc(-dx)));
    else
        handled = target->ReceiveMouseWheel(state, kWheelAxis_Vertical, int(std::trunc(-dy)));
    return handled ? 0 : kEventNotHandled;
}

// Unlike the wheel handler, this one passes both axes on together and keeps their signs: 0.5 and
// -1.5 become 5 and -15. An unhandled scroll goes to the default.
int CWindow::HandleMouseScrollEvent(THandlerInfo& info)
{
    CMouseState state(info.event.get());
    CPointD local(std::trunc(state.GetPosition().h), std::trunc(state.GetPosition().v));
    GlobalToLocal(local);
    CView* found = FindViewByLocation(local);
    CView* target = found ? found : this;
    CPointD p = state.GetPosition();
    target->GlobalToLocal(p);
    state.SetPosition(p);
    if (info.event->modifiers & Native::kCommandKey)
        state.GetModifiers().SetPageScroll();
    const CPointL delta(int(std::trunc(info.event->deltaX * 10)), int(std::trunc(info.event->deltaY * 10)));
    return target->ReceiveMouseScroll(state, delta) ? 0 : HandleDefaultEvent(info);
}

// Only an active window that takes mouse events lets its views choose the cursor. Otherwise the
// arrow is set and the remembered view under the mouse is cleared, so no view goes on believing
// the pointer is in it.
int CWindow::HandleWindowCursorChange(THandlerInfo& info)
{
    if (IsActive() && SupportsMouseEvents()) {
        CMouseState state(info.event.get());
        CPointD p = state.GetPosition();
        GlobalToLocal(p);
        state.SetPosition(p);
        MouseInView(state);
    } else {
        ArrowCursor().Set();
        CView::ClearMouseView();
    }
    return 0;
}

int CWindow::HandleWindowFocusAcquired(THandlerInfo&)
{
    if (TargetOnActivate() && IsAble())
        BecomeTarget(true);
    return 0;
}

int CWindow::HandleWindowFocusRelinquish(THandlerInfo& info)
{
    // A utility window gives up the target as it loses the keyboard, unless one of its
    // popups took it.
    if (state_.IsSet(kState_Utility) && !CPopup::PopupsAreOpen())
        RetireTarget(false);
    return HandleDefaultEvent(info);
}

int CWindow::HandleWindowShown(THandlerInfo& info)
{
    const int status = HandleDefaultEvent(info);
    // The base version is called on purpose: the native window is already shown, and CWindow::Show
    // would order it to the front again. HandleWindowHidden uses the base version of Hide for the
    // same reason.
    CView::Show();
    return status;
}

int CWindow::HandleWindowHidden(THandlerInfo& info)
{
    CView::Hide();
    return HandleDefaultEvent(info);
}

int CWindow::HandleWindowZoomed(THandlerInfo& info)
{
    const int status = HandleDefaultEvent(info);
    SetNormalized();
    return status;
}

int CWindow::HandleWindowActivated(THandlerInfo& info)
{
    SetDefaults();
    CDesktop* desktop = CDesktop::Get(false);
    // In the dormant state the window is made inactive again at once, and the event ends here
    // without its default handling.
    if (desktop && desktop->InDormantState()) {
        Deactivate();
        return 0;
    }
    const int status = HandleDefaultEvent(info);
    Activate();
    return status;
}

int CWindow::HandleWindowDeactivated(THandlerInfo& info)
{
    SetDefaults();
    Deactivate();
    return HandleDefaultEvent(info);
}

// Closing becomes a command instead of a direct call. If nothing takes it earlier, it reaches
// HandleCommand, which calls SetClosing(true). The 0 keeps the default handling from running.
int CWindow::HandleWindowClose(THandlerInfo&)
{
    ReceiveCommand(CCommandMessage(kID_CloseBox));
    return 0;
}

// A hidden or disabled window becomes active without taking the target. HandleWindowFocusAcquired
// applies nearly the same test when the keyboard arrives.
void CWindow::Activate()
{
    CView::Activate();
    if (TargetOnActivate() && IsVisible() && IsAble()) {
        BecomeTarget(true);
        UpdateMenuBar(false, true);
    }
}

void CWindow::UpdateMenuBar(bool keysOnly, bool menusOnly)
{
    // Does not create a desktop just to refresh its menus; without one there is nothing to update.
    if (CDesktop* desktop = CDesktop::Get(false))
        desktop->UpdateMenuBar(keysOnly, menusOnly);
}

// The menus follow what the front window can do.
void CWindow::DoEnable()
{
    CContext::DoEnable();
    UpdateMenuBar(false, true);
}

void CWindow::DoDisable()
{
    CContext::DoDisable();
    UpdateMenuBar(false, true);
}

void CWindow::DoActivate()
{
    CContext::DoActivate();
    UpdateMenuBar(false, true);
}

void CWindow::DoDeactivate()
{
    CContext::DoDeactivate();
    UpdateMenuBar(false, true);
}

// Painting --------------------------------------------------------------------------

namespace {

// Rounds outwards, so partly covered pixels are included. A rectangle from 10.4 with a width of
// 5.2 ends at 15.6 and becomes 10 to 16.
CRegion IntegerRegion(const Native::Rect& r)
{
    return CRegion(int(std::floor(r.origin.x)), int(std::floor(r.origin.y)), int(std::ceil(r.origin.x + r.size.width)),
                   int(std::ceil(r.origin.y + r.size.height)));
}

} // namespace

// Paints the requested area together with whatever was already marked invalid, widened by one unit
// on each side.
int CWindow::HandleWindowDrawContent(THandlerInfo& info)
{
    CRegion area = IntegerRegion(info.rect);
    DrawToPort(area);
    CRegion invalid;
    CContext::GetContextInvalid(invalid);
    CRegion::UnionF(invalid, area, invalid);
    invalid.Inset(-1, -1);
    // Calls the base version, as the other paint handlers do. The window's own InvalidateContext
    // would also mark the native window, and so ask for another redraw from inside this one.
    CContext::InvalidateContext(invalid);
    UpdateContext(invalid);
    return 0;
}

int CWindow::HandleWindowUpdate(THandlerInfo& info)
{
    CRegion area = IntegerRegion(info.rect);
    DrawToPort(area);
    CContext::InvalidateContext(area);
    UpdateAll(true);
    return 0;
}

// Repaints the whole content area without an event. It needs a native window, since the area comes
// from its content view.
void CWindow::HandleUpdate()
{
    CRegion area = IntegerRegion(Native::ContentViewFrame(osWindow_.get()));
    DrawToPort(area);
    CContext::InvalidateContext(area);
    UpdateAll(true);
}

void CWindow::GetContextInvalid(CRegion& r) const
{
    CContext::GetContextInvalid(r);
}

void CWindow::ValidateContext(const CRegion& r)
{
    CContext::ValidateContext(r);
}

void CWindow::InvalidateContext(const CRegion& r)
{
    // The area is recorded even for a hidden window or one without a native window; only the
    // request to the native side is left out.
    CContext::InvalidateContext(r);
    if (!osWindow_ || !IsVisible() || !osWindow_->IsVisible())
        return;
    // Asked twice: the first call passes no buffer and only returns the count, which sizes the
    // vector for the second.
    const int count = r.GetCGRects(nullptr, 0);
    if (count <= 0)
        return;
    std::vector<Native::Rect> rects(static_cast<std::size_t>(count));
    r.GetCGRects(rects.data(), count);
    // Used to turn the rectangles over. In a content view 300 high, one at y 10 and 20 high is
    // marked at 300 - 30 = 270.
    const double height = Native::ContentViewFrame(osWindow_.get()).size.height;
    // The content view is flipped; the native window's base space is not.
    for (const Native::Rect& c : rects)
        osWindow_->SetNeedsDisplayInRect({{c.origin.x, height - (c.origin.y + c.size.height)}, c.size});
}

// In fill-only mode only this window's own content is painted and the normal drawing of the view
// is skipped.
void CWindow::DrawView(const CViewState& s)
{
    if (IsFillOnlyMode())
        PaintContent(s);
    else
        CView::DrawView(s);
}

// Each call pushes a record of what it did, so that the matching UnlockFocus undoes exactly that,
// even if the native window has come or gone in between. Without a window the current graphics
// context is saved and set to none.
void CWindow::LockFocus()
{
    if (osWindow_) {
        osWindow_->LockFocus();
        focusLocks_.push_back(FocusLock::Native);
        return;
    }
    Native::GraphicsContext::SaveCurrent();
    Native::GraphicsContext::SetCurrent(nullptr);
    focusLocks_.push_back(FocusLock::None);
}

void CWindow::UnlockFocus()
{
    // An unlock without a matching lock is ignored.
    if (focusLocks_.empty())
        return;
    const FocusLock lock = focusLocks_.back();
    focusLocks_.pop_back();
    if (lock == FocusLock::None)
        Native::GraphicsContext::RestoreCurrent();
    else if (lock == FocusLock::Native && osWindow_)
        osWindow_->UnlockFocus();
}

void CWindow::AttachOSContext(std::shared_ptr<Native::GraphicsContext> context)
{
    CContext::SetOSPort(std::move(context));
    InitOriginAndClip();
}

// Calls nest, and each needs its own EndPostponeUpdates. The map creates the entry with a count of
// 0 the first time, so the first call brings it to 1.
void CWindow::StartPostponeUpdates()
{
    ++PostponedUpdates()[this].count;
}

bool CWindow::PostponeUpdates() const
{
    return PostponedUpdates().count(this) != 0;
}

void CWindow::PostponeRect(Native::Window* view, const Native::Rect& rect)
{
    auto it = PostponedUpdates().find(this);
    // Without a postponement in progress the rectangle is dropped, so callers should ask
    // PostponeUpdates first and mark the window directly if it says no.
    if (it != PostponedUpdates().end())
        it->second.rects.emplace_back(view, rect);
}

void CWindow::EndPostponeUpdates()
{
    auto it = PostponedUpdates().find(this);
    if (it == PostponedUpdates().end())
        return;
    // With two starts, the first end lowers the count from 2 to 1 and leaves; the second reaches 0
    // and releases the rectangles.
    if (--it->second.count > 0)
        return;
    // Moved out before the entry is erased, which would destroy them. The entry goes before the
    // windows are marked, so PostponeUpdates already answers false by then.
    const auto rects = std::move(it->second.rects);
    PostponedUpdates().erase(it);
    for (const auto& [view, rect] : rects)
        if (view)
            view->SetNeedsDisplayInRect(rect);
}

// Placement -------------------------------------------------------------------------

void CWindow::GetGlobalFrame(CRectL& r) const
{
    r = osWindow_ ? TranslateScreenCGtoCRect(osWindow_->WindowFrame()) : CRectL();
}

void CWindow::GetDesktopBounds(CRectL& r) const
{
    r = osWindow_ ? TranslateScreenCGtoCRect(osWindow_->ContentRect()) : CRectL();
}

// Stores how far each frame edge lies from the matching content edge. A frame of 100, 50, 500, 372
// around a content of 100, 72, 500, 372 gives 0, -22, 0, 0. Adding the delta to content gives the
// frame, and subtracting it from a frame gives the content.
void CWindow::CalcFrameDelta()
{
    CRectL frame, content;
    GetGlobalFrame(frame);
    GetDesktopBounds(content);
    // An empty content rectangle with an origin below -16383 is not measured; the previous delta
    // is kept.
    if ((content.left >= -16383 && content.top >= -16383)
        || (content.right > content.left && content.bottom > content.top))
        frameDelta_ = CRectL(frame.left - content.left, frame.top - content.top, frame.right - content.right,
                             frame.bottom - content.bottom);
}

void CWindow::GetFrameDelta(CRectL& r)
{
    CalcFrameDelta();
    r = frameDelta_;
}

void CWindow::PortToDesktop(CPointL& p) const
{
    const double factor = GetWindowBackingScaleFactor();
    const CPointL o = PortToDesktopOffset();
    p = CPointL(int(std::trunc(p.h * factor)) + o.h, int(std::trunc(p.v * factor)) + o.v);
}

void CWindow::PortToDesktop(CRectL& r) const
{
    CPointL corner(r.left, r.top);
    PortToDesktop(corner);
    r = CRectL(corner.h, corner.v, corner.h + (r.right - r.left), corner.v + (r.bottom - r.top));
}

void CWindow::PortToDesktop(CRegion& r) const
{
    const CPointL o = PortToDesktopOffset();
    r.Offset(o.h, o.v);
}

void CWindow::DesktopToPort(CPointL& p) const
{
    const CPointL o = PortToDesktopOffset();
    p = CPointL(p.h - o.h, p.v - o.v);
}

void CWindow::DesktopToPort(CRectL& r) const
{
    const CPointL o = PortToDesktopOffset();
    r = CRectL(r.left - o.h, r.top - o.v, r.right - o.h, r.bottom - o.v);
}

void CWindow::DesktopToPort(CRegion& r) const
{
    const CPointL o = PortToDesktopOffset();
    r.Offset(-o.h, -o.v);
}

CPointL CWindow::GetFrameSize() const
{
    CRectL f;
    GetGlobalFrame(f);
    return CPointL(f.right - f.left, f.bottom - f.top);
}

CPointL CWindow::GetBoundsSize() const
{
    CRectL b;
    GetDesktopBounds(b);
    return CPointL(b.right - b.left, b.bottom - b.top);
}

void CWindow::GetMaxIntersectingScreenBounds(CRectL& r) const
{
    CDesktop* desktop = CDesktop::Get(true);
    CRectL content;
    GetDesktopBounds(content);
    if (CMonitor* m = desktop->GetMaximumIntersectingMonitor(content))
        m->GetDeviceWork(r);
    else
        GetScreenBounds(kMonitor_Main, r);
}

void CWindow::GetZoomArea(CRectL& r) const
{
    GetMaxIntersectingScreenBounds(r);
}

// Works out the content rectangle for a zoom and returns true if the window already has it. The
// size is the wanted zoom size, cut down to the space available, and the window moves only as far
// as it must to fit.
bool CWindow::GetZoomBounds(CRectL& r)
{
    CRectL area, slop, delta, content;
    GetZoomArea(area);
    GetZoomSlop(slop);
    GetFrameDelta(delta);
    GetDesktopBounds(content);
    // The space available to the content: the zoom area less the slop and less the frame's own
    // edges. With an area of 0, 0, 1000, 800, no slop and a title bar of 22, it is 0, 22, 1000,
    // 800.
    const CRectL a(area.left + slop.left - delta.left, area.top + slop.top - delta.top,
                   area.right - slop.right - delta.right, area.bottom - slop.bottom - delta.bottom);
    const CPointL zoom = GetZoomSize();
    r = CRectL(content.left, content.top, content.left + std::min(zoom.h, a.right - a.left),
               content.top + std::min(zoom.v, a.bottom - a.top));
    // Shifts a span back inside its limits without changing its length. A span of 700 to 1300 with
    // limits 0 and 1000 becomes 400 to 1000.
    const auto keepInside = [](int& lo, int& hi, int min, int max) {
        if (hi > max)
            lo -= hi - max, hi = max;
        if (lo < min)
            hi += min - lo, lo = min;
    };
    keepInside(r.left, r.right, a.left, a.right);
    keepInside(r.top, r.bottom, a.top, a.bottom);
    return r == content;
}

void CWindow::GetScreenBounds(EMonitor monitor, CRectL& r) const
{
    CDesktop* desktop = CDesktop::Get(true);
    // The monitor list is refreshed first, so that a screen added or removed since the last call
    // is taken into account.
    desktop->UpdateMonitors();
    if (CMonitor* m = desktop->FindMonitor(monitor))
        m->GetDeviceWork(r);
    else
        r = TranslateScreenCGtoCRect(Native::Screens::Main().visibleFrame);
}

void CWindow::GetDefaultBounds(CRectL& r)
{
    CRectL screen, delta;
    GetScreenBounds(windowState_.GetMonitor(), screen);
    GetFrameDelta(delta);
    windowState_.GetDefaultBounds(screen, delta, r);
}

// Chooses the starting content rectangle from the saved state. For a full-screen state only the
// user's normal bounds are applied here; Show makes the actual switch.
void CWindow::ApplyWindowState()
{
    CRectL r;
    switch (windowState_.GetState()) {
    case kWinState_FullScreen:
        r = windowState_.UserBounds();
        break;
    case kWinState_Default:
        GetDefaultBounds(r);
        break;
    default:
        r = windowState_.LastBounds();
        // A window that can move but not resize keeps its saved corner and takes the default size.
        // Saved bounds of 50, 60, 450, 360 with a default of 300 by 200 give 50, 60, 350, 260.
        if (features_.IsSet(kWin_CanMove) && !features_.IsSet(kWin_CanSize) && kind_ != kWin_Popup) {
            CRectL d;
            GetDefaultBounds(d);
            r.right = r.left + (d.right - d.left);
            r.bottom = r.top + (d.bottom - d.top);
        }
        break;
    }
    Position(r);
}

void CWindow::SaveDisplay()
{
    // Without a native window there is nothing to measure, so the state saved earlier stays.
    if (!osWindow_)
        return;
    CRectL content, frame;
    GetDesktopBounds(content);
    GetGlobalFrame(frame);
    if (IsFullScreen())
        windowState_.SetState(kWinState_FullScreen, content, normalFrame_);
    else
        windowState_.SetState(kWinState_Normal, content, frame);
}

// The central way to place a window by its content rectangle: it leaves full screen, sets the
// native frame within the minimum size and then fits the view to what the window really became.
void CWindow::Position(const CRectL& content)
{
    if (!osWindow_)
        return;
    // FullScreen relies on this doing nothing while kState_FullScreen is clear, and so sets that
    // bit only after its own call to Position.
    NormalScreen();
    const Native::Rect oldFrame = osWindow_->WindowFrame();
    const double contentHeight = Native::ContentViewFrame(osWindow_.get()).size.height;
    Native::Rect frame = osWindow_->FrameRectForContentRect(TranslateScreenCRecttoCG(content));
    const CPointL minimum = GetMinSize();
    // The minimum applies to the content, so the height of the title bar and borders is added: a
    // minimum of 100 with 22 of frame gives 122.
    const double minHeight = std::trunc(minimum.v + (oldFrame.size.height - contentHeight));
    if (frame.size.height < minHeight) {
        // The frame grows downwards on the screen: its top stays.
        frame.origin.y -= minHeight - frame.size.height;
        frame.size.height = minHeight;
    }
    frame.size.width = std::max(frame.size.width, double(minimum.h));
    osWindow_->SetWindowFrame(frame);
    // Read back instead of taken from the argument, because the minimum size or the native window
    // may have given a different size than was asked for.
    const Native::Rect c = osWindow_->ContentRect();
    CRectL view;
    GetView(view);
    const int dw = int(c.size.width) - (view.right - view.left), dh = int(c.size.height) - (view.bottom - view.top);
    AdjustView(CRectL(0, 0, dw, dh));
    if (IsFillOnlyMode()) {
        // Fill-only windows are painted immediately, so that the newly exposed area does not wait
        // for an update.
        UpdateAll(true);
        FlushPortBuffer();
    }
}

// Only the two centring positions do anything; other values leave the window where it is.
void CWindow::AutoPosition(EWindowPosition position)
{
    if (!osWindow_)
        return;
    if (position == kWinPosition_CenterOnOwner) {
        Native::Rect area;
        if (osOwner_) {
            area = osOwner_->WindowFrame();
        } else {
            // The work area's framework edges, taken as they stand.
            CRectL work;
            GetScreenBounds(kMonitor_Main, work);
            area = {{double(work.left), double(work.top)},
                    {double(work.right - work.left), double(work.bottom - work.top)}};
        }
        // Centres by halves: an owner at x 100 and 800 wide with a window 300 wide gives 100 + 400
        // - 150 = 350.
        const Native::Size frame = osWindow_->WindowFrame().size;
        osWindow_->SetFrameOrigin({area.origin.x + area.size.width / 2 - frame.width / 2,
                                   area.origin.y + area.size.height / 2 - frame.height / 2});
    } else if (position == kWinPosition_CenterOnScreen) {
        const std::vector<Native::ScreenInfo> screens = Native::Screens::All();
        // The frame is first fitted to the visible part of the first screen, so that Center works
        // with a size that fits there.
        if (!screens.empty())
            osWindow_->SetWindowFrame(
                osWindow_->ConstrainFrameRect(osWindow_->WindowFrame(), screens.front().visibleFrame));
        osWindow_->Center();
    }
}

void CWindow::PositionDelta(const CRectL& delta)
{
    // A zero change returns before Position, which would otherwise take the window out of full
    // screen.
    if (!delta.left && !delta.top && !delta.right && !delta.bottom)
        return;
    CRectL content;
    GetDesktopBounds(content);
    Position(CRectL(content.left + delta.left, content.top + delta.top, content.right + delta.right,
                    content.bottom + delta.bottom));
}

void CWindow::PositionFrame(const CRectL& frame)
{
    // Comes before the measurement, because leaving full screen can bring back the title bar and
    // with it a different frame delta.
    NormalScreen();
    CalcFrameDelta();
    Position(CRectL(frame.left - frameDelta_.left, frame.top - frameDelta_.top, frame.right - frameDelta_.right,
                    frame.bottom - frameDelta_.bottom));
}

// Moves the content's corner to the given point and keeps the view's size. It sets the native
// frame directly, without the minimum size check and view adjustment done by Position.
void CWindow::Move(const CPointL& origin)
{
    if (!osWindow_)
        return;
    NormalScreen();
    CRectL view;
    GetView(view);
    const CRectL content(origin.h, origin.v, origin.h + (view.right - view.left), origin.v + (view.bottom - view.top));
    CalcFrameDelta();
    const CRectL frame(content.left + frameDelta_.left, content.top + frameDelta_.top,
                       content.right + frameDelta_.right, content.bottom + frameDelta_.bottom);
    osWindow_->SetWindowFrame(TranslateScreenCRecttoCG(frame));
}

void CWindow::MoveOffset(const CPointL& offset)
{
    const CPointL origin = GetDesktopOrigin();
    Move(CPointL(origin.h + offset.h, origin.v + offset.v));
}

// Takes the frame's corner, while Move takes the content's. With a title bar of 22 the delta's top
// is -22, so a frame at 100, 50 means content at 100, 72.
void CWindow::MoveFrame(const CPointL& origin)
{
    CalcFrameDelta();
    Move(CPointL(origin.h - frameDelta_.left, origin.v - frameDelta_.top));
}

void CWindow::Place(double fx, double fy)
{
    CRectL f, w;
    GetGlobalFrame(f);
    GetScreenBounds(kMonitor_Main, w);
    const int x = w.left + int(std::trunc(RoundF(fx * ((w.right - w.left) - (f.right - f.left)))));
    const int y = w.top + int(std::trunc(RoundF(fy * ((w.bottom - w.top) - (f.bottom - f.top)))));
    MoveFrame(CPointL(x, y));
}

// Brings a window that is partly outside the work region back in. Minimised or zoomed windows are
// left alone, as only a normalised one has a place of its own. With resize set, it may also shrink
// the frame first.
void CWindow::ConfirmOnScreen(bool resize)
{
    if (!IsNormalized() || !osWindow_)
        return;
    CDesktop* desktop = CDesktop::Get(true);
    desktop->UpdateMonitors();
    CRectL w, f;
    GetMaxIntersectingScreenBounds(w);
    GetDesktopFrame(f);
    // A frame inside the work region stays, even across two monitors.
    CRegion work, outside;
    desktop->GetWorkRegion(work);
    CRegion::DifferenceF(CRegion(f), work, outside);
    if (outside.IsEmpty())
        return;
    if (resize) {
        CalcFrameDelta();
        const CPointL minimum = GetMinSize();
        // The frame's own edges are added, since the minimum describes the content while f is the
        // whole frame.
        const int minW = minimum.h + (frameDelta_.right - frameDelta_.left);
        const int minH = minimum.v + (frameDelta_.bottom - frameDelta_.top);
        // Shrinks but never enlarges, and not below the minimum. On a work area 1000 wide with a
        // minimum of 300, a frame of 1200 becomes 1000 and one of 600 stays.
        f.right = f.left + std::min(f.right - f.left, std::max(w.right - w.left, minW));
        f.bottom = f.top + std::min(f.bottom - f.top, std::max(w.bottom - w.top, minH));
    }
    // The lower limit is tested last, so the left or top edge wins when the span is too long. With
    // limits 0 and 1000, -50 to 1050 first becomes -100 to 1000 and then 0 to 1100, which keeps
    // the title bar reachable.
    const auto shift = [](int& lo, int& hi, int min, int max) {
        if (hi > max)
            lo -= hi - max, hi = max;
        if (lo < min)
            hi += min - lo, lo = min;
    };
    shift(f.left, f.right, w.left, w.right);
    shift(f.top, f.bottom, w.top, w.bottom);
    PositionFrame(f);
}

// Covers the monitor that the window overlaps most, or the main screen if it overlaps none. Does
// nothing without a native window, and the desktop's full-screen state is entered only here.
void CWindow::FullScreen(bool suppress)
{
    if (!osWindow_ || state_.IsSet(kState_FullScreen | kState_NoFullScreen))
        return;
    // Saved before anything changes. Despite its name the field holds the content bounds, which is
    // what NormalScreen passes back to Position.
    GetDesktopBounds(normalFrame_);
    CDesktop* desktop = CDesktop::Get(true);
    desktop->UpdateMonitors();
    CRectL screen = TranslateScreenCGtoCRect(Native::Screens::Main().frame);
    if (CMonitor* m = desktop->GetMaximumIntersectingMonitor(normalFrame_))
        m->GetDeviceBounds(screen);
    // Records that this window entered the desktop's full-screen state, so that NormalScreen
    // leaves it exactly once.
    state_.Set(kState_OwnsFullScreen);
    desktop->EnterFullScreenState(suppress);
    if (state_.IsSet(kState_SizeBox)) {
        osWindow_->SetStyleMask(osWindow_->StyleMask()
                                & ~unsigned(Native::kTitledWindowMask | Native::kResizableWindowMask));
        Native::MakeContentFirstResponder(osWindow_.get());
        Size(screen.right - screen.left, screen.bottom - screen.top);
    }
    Position(screen);
    // Set last: Size and Position above both call NormalScreen, which would undo the switch at
    // once if the bit were already set.
    state_.Set(kState_FullScreen);
}

void CWindow::NormalScreen()
{
    if (!state_.IsSet(kState_FullScreen))
        return;
    // Cleared before the restoring calls, because Size and Position come back into this method and
    // would otherwise recurse without end.
    state_.Clear(kState_FullScreen);
    if (osWindow_ && state_.IsSet(kState_SizeBox)) {
        osWindow_->SetStyleMask(osWindow_->StyleMask() | Native::kTitledWindowMask | Native::kResizableWindowMask);
        Native::MakeContentFirstResponder(osWindow_.get());
        Size(normalFrame_.right - normalFrame_.left, normalFrame_.bottom - normalFrame_.top);
        // The title is given again after the style mask has brought the title bar back.
        SetTitle(title_);
    }
    Position(normalFrame_);
    if (state_.IsSet(kState_OwnsFullScreen)) {
        state_.Clear(kState_OwnsFullScreen);
        if (CDesktop* desktop = CDesktop::Get(false))
            desktop->LeaveFullScreenState();
    }
}

void CWindow::ToggleScreen(bool suppress)
{
    if (IsFullScreen())
        NormalScreen();
    else
        FullScreen(suppress);
}

// Keeps the top left corner of the content. Sizes below 1 are refused instead of being raised to
// the minimum.
void CWindow::Size(int width, int height)
{
    if (width < 1 || height < 1)
        return;
    CRectL content;
    GetDesktopBounds(content);
    Position(CRectL(content.left, content.top, content.left + width, content.top + height));
}

void CWindow::Zoom()
{
    if (!osWindow_)
        return;
    NormalScreen();
    // A collapsed window is brought back first, so that the zoom applies to a window on the
    // screen.
    if (osWindow_->IsMiniaturized()) {
        osWindow_->Deminiaturize();
        SetNormalized();
    }
    // The native Zoom toggles, as Normalize uses it to go back. Without this test a second call
    // would undo the first.
    if (!osWindow_->IsZoomed())
        osWindow_->Zoom();
}

void CWindow::Collapse()
{
    NormalScreen();
    if (osWindow_)
        osWindow_->Miniaturize();
}

void CWindow::Maximize()
{
    NormalScreen();
    Zoom();
}

void CWindow::Minimize()
{
    NormalScreen();
    Collapse();
}

void CWindow::Normalize()
{
    if (!osWindow_)
        return;
    NormalScreen();
    if (osWindow_->IsMiniaturized()) {
        osWindow_->Deminiaturize();
        SetNormalized();
        // Only one step is undone per call: a window that was both collapsed and zoomed comes back
        // zoomed, and a second call returns it to its normal size.
        return;
    }
    if (osWindow_->IsZoomed()) {
        osWindow_->Zoom();
        // Must come before the two checks below, as both return at once for a window that is not
        // normalised.
        SetNormalized();
        ConfirmDimensions();
        ConfirmOnScreen(false);
    }
}

void CWindow::SizeDelta(int dw, int dh)
{
    if (!dw && !dh)
        return;
    CRectL content;
    GetDesktopBounds(content);
    Position(CRectL(content.left, content.top, content.right + dw, content.bottom + dh));
}

// Fits the view to the port after the port has changed. It sends no resize messages, unlike
// HandleWindowBoundsChanged.
void CWindow::UpdateSize()
{
    CRectL port, view;
    GetPortBounds(port);
    // An empty port carries no useful size, so the view keeps the one it has.
    if (!(port.right > port.left && port.bottom > port.top))
        return;
    GetView(view);
    const double dw = double(port.right - port.left) - double(view.right - view.left);
    const double dh = double(port.bottom - port.top) - double(view.bottom - view.top);
    if (CompareFloatsWithEpsilon(dw, 0, 0.00005) && CompareFloatsWithEpsilon(dh, 0, 0.00005))
        return;
    AdjustView(CRectL(0, 0, int(dw), int(dh)));
    InvalidateAll();
    if (IsFillOnlyMode()) {
        UpdateAll(true);
        FlushPortBuffer();
    }
}

void CWindow::ConfirmDimensions()
{
    if (!IsNormalized())
        return;
    CRectL view;
    GetView(view);
    const CPointL min = GetMinSize(), max = GetMaxSize();
    const int w = view.right - view.left, h = view.bottom - view.top;
    // If the maximum is smaller than the minimum, the minimum is used for both, because std::clamp
    // needs ordered limits. With a minimum of 200 and a maximum of 100 the result is 200.
    const int cw = std::clamp(w, min.h, std::max(min.h, max.h)), ch = std::clamp(h, min.v, std::max(min.v, max.v));
    if (cw == w && ch == h)
        return;
    CRectL content;
    GetDesktopBounds(content);
    Position(CRectL(content.left, content.top, content.right + (cw - w), content.bottom + (ch - h)));
}

int CWindow::HandleWindowCollapsed(THandlerInfo& info)
{
    const int status = HandleDefaultEvent(info);
    // The new state is set before the messages go out, so receivers see the window as collapsed.
    // They then get a full resize and move sequence, although no drag took place.
    SetMinimized();
    ResizeBegin();
    ResizeTracking();
    ResizeEnd();
    MoveBegin();
    MoveTracking();
    MoveEnd();
    return status;
}

int CWindow::HandleWindowExpanded(THandlerInfo& info)
{
    const int status = HandleDefaultEvent(info);
    SetNormalized();
    ResizeBegin();
    ResizeTracking();
    ResizeEnd();
    MoveBegin();
    MoveTracking();
    MoveEnd();
    return status;
}

// Changes only the view's activation and goes past CWindow::Activate, so the target is not
// claimed.
void CWindow::ShareActivation(bool active)
{
    if (active)
        CView::Activate();
    else
        CView::Deactivate();
}

void CWindow::ActivateAndFocus()
{
    Activate();
    if (TargetOnActivate() && IsVisible() && IsAble())
        BecomeTarget(true);
}

void CWindow::SetResizing(bool on)
{
    // A repeated value is ignored, so each begin message is matched by one end message. SetMoving
    // works the same way.
    if (on == state_.IsSet(kState_Resizing))
        return;
    state_.Set(kState_Resizing, on);
    if (on)
        ResizeBegin();
    else
        ResizeEnd();
}

void CWindow::SetMoving(bool on)
{
    if (on == state_.IsSet(kState_Moving))
        return;
    state_.Set(kState_Moving, on);
    if (on)
        MoveBegin();
    else
        MoveEnd();
}

void CWindow::ResizeBegin()
{
    ReceiveValue(CValueMessage(this, kMsg_WindowResize, 6));
}
void CWindow::ResizeTracking()
{
    ReceiveValue(CValueMessage(this, kMsg_WindowResize, 7));
}
void CWindow::ResizeEnd()
{
    THandlerInfo info;
    Native::EventRef current;
    // Without an application the event stays empty; the handler called below does not read it.
    if (Native::Application* app = Native::Application::Existing())
        current = app->CurrentEvent();
    info.event = current;
    // The view is brought to its final size first, so that whoever receives the end messages finds
    // the new bounds.
    HandleWindowBoundsChanged(info);
    ReceiveValue(CValueMessage(this, kMsg_WindowResize, 8));
    ReceiveValue(CValueMessage(this, kMsg_WindowResize, 2));
}
void CWindow::MoveBegin()
{
    ReceiveValue(CValueMessage(this, kMsg_WindowMove, 6));
}
void CWindow::MoveTracking()
{
    ReceiveValue(CValueMessage(this, kMsg_WindowMove, 7));
}
void CWindow::MoveEnd()
{
    ReceiveValue(CValueMessage(this, kMsg_WindowMove, 8));
    ReceiveValue(CValueMessage(this, kMsg_WindowMove, 2));
}

int CWindow::HandleWindowBoundsChanged(THandlerInfo&)
{
    CRectL port, view;
    GetPortBounds(port);
    GetView(view);
    if (port.right > port.left && port.bottom > port.top) {
        // The difference is added to the view's far edges: a port of 400 by 300 and a view of 400
        // by 280 give 0 and 20. With no difference, nothing is invalidated.
        const int dw = (port.right - port.left) - (view.right - view.left);
        const int dh = (port.bottom - port.top) - (view.bottom - view.top);
        if (dw || dh) {
            AdjustView(CRectL(0, 0, dw, dh));
            InvalidateAll();
        }
        if (IsVisible()) {
            if (IsResizing())
                ResizeTracking();
            else if (IsMoving())
                MoveTracking();
        }
    }
    // Reported as not handled even after the view was adjusted, so others may still act on the
    // same event.
    return kEventNotHandled;
}

// The life cycle --------------------------------------------------------------------

void CWindow::Show()
{
    // The bit makes repeated calls enter the modal state only once; Hide clears it and leaves the
    // state, which keeps the two hooks in balance.
    if (state_.IsSet(kState_Modal) && !state_.IsSet(kState_InModalState)) {
        if (const auto& enter = CProcess::GetHooks().enterModalState)
            enter();
        state_.Set(kState_InModalState);
    }
    // A window saved in full screen goes back to it here. FullScreen returns at once if the window
    // is already there.
    if (windowState_.GetState() == kWinState_FullScreen)
        FullScreen(false);
    CView::Show();
    if (osWindow_) {
        // A window first shows drawn: its backing holds nothing until it is.
        if (!osWindow_->IsVisible())
            osWindow_->DisplayIfNeeded();
        // Sent again at each showing, since the limits may have changed after the window was
        // built.
        ShowSizeLimits();
        // A modal window over a framework window stands on it, and goes where it goes.
        if (IsChildOfOwner())
            osOwner_->AddChildWindow(*osWindow_, Native::kWindowAbove);
        else
            osWindow_->OrderFront();
    }
}

// Needs a native window and does not test for one; both callers make sure of it.
void CWindow::ShowSizeLimits()
{
    // What a user's resize may give, for the window manager to keep to as well.
    const CPointL min = GetMinSize(), max = GetMaxSize();
    osWindow_->SetContentSizeLimits({double(min.h), double(min.v)}, {double(max.h), double(max.v)});
}

// Takes the window off the screen and undoes what Show set up. It saves the placement first and
// leaves the modal state last.
void CWindow::Hide()
{
    SetCanTarget(false);
    SetCanBullseye(false);
    // Comes before NormalScreen below, so that a window hidden in full screen is remembered as
    // such and Show can return it there.
    SaveDisplay();
    // The native tie to the owner is cut before the window is ordered out; Show makes it anew.
    if (IsChildOfOwner())
        osOwner_->RemoveChildWindow(*osWindow_);
    if (osWindow_)
        osWindow_->OrderOut();
    CView::Hide();
    CView::Deactivate();
    NormalScreen();
    if (state_.IsSet(kState_InModalState)) {
        state_.Clear(kState_InModalState);
        if (const auto& exit = CProcess::GetHooks().exitModalState)
            exit();
    }
}

bool CWindow::IsSelected() const
{
    if (!IsVisible())
        return false;
    // A visible popup counts as selected wherever it stands in the order.
    if (state_.IsSet(kState_Popup))
        return true;
    // A modal window must be the first one on the screen, with popups passed over. A foreign
    // window in front of it is enough to make the answer false.
    if (state_.IsSet(kState_Modal))
        return FindMacWindow(true, true, true, false, true, true, true) == osWindow_.get();
    const auto& modal = CProcess::GetHooks().desktopModal;
    if (modal && modal())
        return false;
    const bool floating = state_.IsSet(kState_Floating);
    // Floating windows in front are ignored for a plain window, but a floating window is compared
    // with the others of its sort as well.
    return FindMacWindow(true, true, false, false, false, floating, true) == osWindow_.get();
}

// Works out from the process, the modal state and the window order whether the window ought to be
// active; it changes nothing itself.
bool CWindow::ShouldBeActive() const
{
    if (!IsVisible())
        return false;
    CProcess* process = CProcess::Get();
    if (!process || !process->IsFrontProcess())
        return false;
    // Tested before the modal state, so popups stay active during a modal run.
    if (state_.IsSet(kState_Popup))
        return true;
    const auto& modalTest = CProcess::GetHooks().desktopModal;
    const bool modal = modalTest && modalTest();
    // While the desktop is modal, only modal windows and the popups accepted above can be active.
    if (modal && !state_.IsSet(kState_Modal))
        return false;
    if (!modal && state_.IsSet(kState_Floating | kState_Utility))
        return true;
    return FindMacWindow(true, true, true, false, modal, modal, true) == osWindow_.get();
}

void CWindow::Select()
{
    if (!IsVisible())
        Show();
    // A window already selected is only activated, which leaves the native order and key window as
    // they are.
    if (IsSelected()) {
        Activate();
        return;
    }
    if (!osWindow_)
        return;
    // Key for a moment whatever would keep it from the keyboard, so that the window
    // brought forward takes the keys from the one in front of it.
    delegate_->forceKeyWindow(true);
    osWindow_->MakeKeyAndOrderFront();
    delegate_->forceKeyWindow(false);
}

void CWindow::OpenDisplay()
{
    // While the window is still hidden, Activate skips its step of taking the target. The test
    // after Select makes up for that once the window is on the screen.
    Activate();
    Show();
    Select();
    if (TargetOnActivate() && IsAble()) {
        // The first tab stop gets the focus if there is one; otherwise the window itself becomes
        // the bullseye, provided it can.
        if (InitTabStop())
            PassFocusIn(true);
        else if (CanBullseye())
            BecomeBullseyeWithSelect(false);
    }
    displayed_ = true;
}

void CWindow::DoOpen()
{
    try {
        // The executable part opens first and closes last, in both DoClose and the failure path
        // below, so the window never exists without it.
        CExecutable::DoOpen();
        BuildWindow();
        // The hierarchy is initialised once, even if the window is closed and opened again while
        // it remains initialised.
        if (!IsInitialized())
            InitializeHierarchy();
        if (!features_.IsSet(kWin_OpenHidden))
            OpenDisplay();
    } catch (...) {
        DisposeWindow();
        CExecutable::DoClose();
        throw;
    }
}

void CWindow::DoClose()
{
    DisposeWindow();
    CExecutable::DoClose();
}

// The close depends on the current target letting go, so a refusal there keeps the window open.
bool CWindow::ConfirmClose()
{
    return RetireTarget(false);
}

void CWindow::SetClosing(bool closing)
{
    CExecutable::SetClosing(closing);
    // Only a modal window has a run to end and a parent to leave, so for others the base call is
    // all that happens.
    if (!closing || !state_.IsSet(kState_Modal) || !osWindow_)
        return;
    if (Native::Window* parent = osWindow_->ParentWindow())
        parent->RemoveChildWindow(*osWindow_);
    // What is still marked is not drawn: the window goes.
    osWindow_->SetViewsNeedDisplay(false);
    // Only this window's own run ends: a dialog closing under an alert leaves the
    // alert's run alone.
    Native::Application* app = Native::Application::Existing();
    if (app && app->ModalWindow() == osWindow_.get())
        app->StopModal(1);
}

// Runs the window as an executable. A modal one stays inside RunModal until SetClosing stops that
// run; others use the base version.
void CWindow::RunExecute()
{
    if (osWindow_)
        osWindow_->SetHidesOnDeactivate(false);
    if (!state_.IsSet(kState_Modal)) {
        CExecutable::RunExecute();
        return;
    }
    if (!osWindow_)
        return;
    Native::Application& app = Native::Application::Shared();
    // A second run of the same window is not started on top of the first.
    if (app.ModalWindow() == osWindow_.get())
        return;
    // A close asked for before the run began ends it at once.
    if (IsClosing())
        return;
    app.RunModal(*osWindow_);
}

// Notes whether the window was active and visible so that DoResume can put both back. Utility
// windows are left as they are.
void CWindow::DoSuspend()
{
    if (!state_.IsSet(kState_Utility)) {
        // Noted before the hiding below, because Hide deactivates the view and the answer would
        // then be lost.
        if (IsActive()) {
            state_.Set(kState_WasActive);
            Deactivate();
        } else {
            state_.Clear(kState_WasActive);
        }
        if (state_.IsSet(kState_Floating) && IsVisible()) {
            state_.Set(kState_WasVisible);
            Hide();
        } else {
            state_.Clear(kState_WasVisible);
        }
    }
    CExecutable::DoSuspend();
}

void CWindow::DoResume(bool activate)
{
    CExecutable::DoResume(activate);
    if (state_.IsSet(kState_Utility))
        return;
    if (state_.IsSet(kState_Floating) && state_.IsSet(kState_WasVisible))
        Show();
    // Both marks are cleared once used, so a second resume without a suspend in between neither
    // shows nor activates the window.
    state_.Clear(kState_WasVisible);
    if (state_.IsSet(kState_WasActive))
        Activate();
    state_.Clear(kState_WasActive);
}

bool CWindow::HandleCommand(const CCommandMessage& message)
{
    if (message.ID() == kID_CloseBox) {
        SetClosing(true);
        return true;
    }
    return CMessenger::HandleCommand(message);
}

// Offers a key to the default button, the cancel button or the hot keys, and passes it on to the
// view and then the messenger if none takes it. An OK or cancel key is not tried as a hot key
// here, even when the matching button is absent.
bool CWindow::HandleKeyboard(const CKeyboardMessage& message)
{
    if (IsVisible() && IsActive() && IsAble()) {
        bool handled = false;
        if (message.IsOK()) {
            if (CButtonControl* button = GetDefaultButton())
                handled = button->SimulatePress();
        } else if (message.IsCancel()) {
            if (CButtonControl* button = GetCancelButton())
                handled = button->SimulatePress();
        } else if (!state_.IsSet(kState_Floating)) {
            handled = HandleHotKeys(message);
        }
        if (handled)
            return true;
    }
    if (CView::HandleKeyboard(message))
        return true;
    return CMessenger::HandleKeyboard(message);
}

// Tries the panes in the order they were added. A pane must be visible, able and active, and one
// that matches but declines lets the search go on to the next.
bool CWindow::HandleHotKeys(const CKeyboardMessage& message)
{
    if (!AreHotKeysShown())
        return false;
    for (CPane* pane : hotKeys_)
        if (pane && pane->IsVisible() && pane->IsAble() && pane->IsActive() && pane->GetHotKey()
            && message.MatchesHotKey(pane->GetHotKey()) && pane->HandleHotKey(message))
            return true;
    return false;
}

// The list holds plain pointers, so a pane has to be removed before it is deleted. Adding the same
// pane twice makes two entries, and RemoveHotKey takes out only the first.
void CWindow::AddHotKey(CPane* pane)
{
    if (pane)
        hotKeys_.push_back(pane);
}

void CWindow::RemoveHotKey(CPane* pane)
{
    auto it = std::find(hotKeys_.begin(), hotKeys_.end(), pane);
    if (pane && it != hotKeys_.end())
        hotKeys_.erase(it);
}

} // namespace Kalvex
