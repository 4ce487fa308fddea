/*
 * Connects a framework scroll pane to the core's layered view: mouse, key, draw and idle events
 * arrive in framework form, are converted to local and then data coordinates, and go to the view
 * or the current tracker. A drag is one tracker: Click acquires and begins it, SetCursor feeds it
 * moves, and ProcessMouseUp ends it through EndCurrentDrag. With no drag under way, SetCursor
 * borrows the same tracker slot for a short probe that shows the cursor. Several methods use the
 * layered view without a null check, so it must be set before they are called.
 */
#include "plugin/adapters/KalvexFrameworkView.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/images/ImagePixel.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/tools/LayeredView.h"
#include "core/tools/Tracker.h"
#include "framework/controls/native/CEditString.h"
#include "framework/drawing/CRegion.h"
#include "framework/foundation/CKeyboardMessage.h"
#include "framework/foundation/CString.h"
#include "framework/ui/CContext.h"
#include "framework/ui/CKeyboard.h"
#include "framework/ui/CMouse.h"
#include "framework/ui/CMouseState.h"
#include "framework/ui/CViewState.h"
#include "framework/ui/CWindow.h"
#include "plugin/adapters/CanvasShell.h"
#include "plugin/adapters/KalvexConverters.h"
#include "plugin/adapters/PlatformDrawerImp.h"

namespace Tavolin {

namespace {

// Half away from zero, pinned to what a local coordinate can hold.
int RoundCoordinate(double v)
{
    // Written as a negated comparison so that NaN, which fails every comparison, is caught here
    // too; converting it to int would be undefined. In range, -2.5 gives -3.
    if (!(v > -1e9))
        return -1000000000;
    if (v > 1e9)
        return 1000000000;
    return int(std::round(v));
}

Kalvex::CPointL Rounded(const Kalvex::CPointD& p)
{
    return Kalvex::CPointL(RoundCoordinate(p.h), RoundCoordinate(p.v));
}

// The first character of each shortcut text, translated once per process; 0 for a
// text that translates to nothing, which then matches no key.
struct ShortcutChar {
    unsigned int character;
    int key;
    bool addShift;
};

const std::array<ShortcutChar, 5>& ShortcutChars()
{
    // Built on the first call and kept. The three arrays run in step: entry 1 is the text for '{',
    // sent as key 219 with Shift added.
    static const std::array<ShortcutChar, 5> chars = [] {
        const char* const texts[5] = {
            "$$$/Orthelion/Shortcut/Brush/Decrement/Size/Char/Mac=[",
            "$$$/Orthelion/Shortcut/Brush/Decrement/Hardness/Char/Mac={",
            "$$$/Orthelion/Shortcut/Brush/Increment/Size/Char/Mac=]",
            "$$$/Orthelion/Shortcut/Brush/Increment/Hardness/Char/Mac=}",
            "$$$/Orthelion/Shortcut/ZoomPlus/Char/Mac==",
        };
        const int keys[5] = {219, 219, 221, 221, 187};
        const bool shifts[5] = {false, true, false, true, false};
        std::array<ShortcutChar, 5> out{};
        for (int i = 0; i < 5; ++i) {
            Kalvex::CString text(texts[i]);
            text.ConvertTokstring();
            const std::wstring w = text.GetWString();
            out[std::size_t(i)] = {w.empty() ? 0u : static_cast<unsigned int>(w[0]), keys[i], shifts[i]};
        }
        return out;
    }();
    return chars;
}

} // namespace

// The port's state is saved for as long as this object lives, so a local one restores it on every
// way out of a method.
KalvexDrawStateInfo::KalvexDrawStateInfo(Kalvex::CContext* context)
    : context_(context), save_(std::make_unique<Kalvex::CSaveGraphicsPort>(context))
{}

KalvexDrawStateInfo::~KalvexDrawStateInfo() = default;

// The timer gets its period of 0.01 seconds here; StartIdleCallbacks sets it going.
KalvexFrameworkView::KalvexFrameworkView(Kalvex::CView& parent, Kalvex::CExpressView& layout)
    : Kalvex::CScrollPane(parent, layout), idleTimer_(Kalvex::CSystemTime(0.01), &IdleMonitorProc, this, nullptr)
{}

KalvexFrameworkView::KalvexFrameworkView(Kalvex::CView& parent, const Kalvex::CRectL& frame,
                                         Kalvex::CFlags<unsigned int> options, Kalvex::CFlags<unsigned int> binding,
                                         Kalvex::CObjID id)
    : Kalvex::CScrollPane(parent, frame, options, binding, frame.right - frame.left, frame.bottom - frame.top, id),
      idleTimer_(Kalvex::CSystemTime(0.01), &IdleMonitorProc, this, nullptr)
{}

KalvexFrameworkView::~KalvexFrameworkView()
{
    drawState_.reset();
    // The timer's callback holds a raw pointer to this view, so it has to stop before the view is
    // gone.
    idleTimer_.StopTicking();
    SetCurrentTracker(nullptr);
}

// With redraw false the view is hidden while it scrolls, so the move itself paints nothing.
// Afterwards it is visible, whatever it was before.
void KalvexFrameworkView::ViewPortDataPos(const Point<double>& position, bool redraw)
{
    Point<double> local = position;
    GetLayeredView()->DataToLocal(local);
    SetVisible(redraw);
    ScrollTo(Kalvex::CPointL(RoundCoordinate(local.x), RoundCoordinate(local.y)), true, false);
    SetVisible(true);
}

// The scroll position is the local point at the view's top left corner, so converting it to data
// undoes what the setter does.
Point<double> KalvexFrameworkView::ViewPortDataPos() const
{
    const Kalvex::CPointL scroll = GetScrollPosition();
    Point<double> p(scroll.h, scroll.v);
    GetLayeredView()->LocalToData(p);
    return p;
}

Point<double> KalvexFrameworkView::ViewPortDataSize() const
{
    Kalvex::CRectL view;
    GetView(view);
    const Point<double> zoom = GetLayeredView()->GetZoomFactor();
    // Zoom is local units per data unit: a view 800 wide at zoom 2 shows 400 data units. A zero
    // factor must not get here.
    return Point<double>((view.right - view.left) / zoom.x, (view.bottom - view.top) / zoom.y);
}

// Edges round outwards so that partly covered pixels are included. A local x of 10.2 with width
// 5.1 ends at 15.3 and gives 10 to 16; rounding to nearest would stop at 15 and leave a stale
// strip.
Kalvex::CRegion KalvexFrameworkView::DataRectToRegion(const Rect<double>& area) const
{
    Rect<double> local = area;
    GetLayeredView()->DataToLocal(local);
    const int left = RoundCoordinate(std::floor(local.x)), top = RoundCoordinate(std::floor(local.y));
    const int right = RoundCoordinate(std::ceil(local.x + local.width));
    const int bottom = RoundCoordinate(std::ceil(local.y + local.height));
    return Kalvex::CRegion(CoreToFrameworkRect(Rect<int>(left, top, right - left, bottom - top)));
}

void KalvexFrameworkView::InvalidateDataRect(const Rect<double>& area)
{
    InvalidateRegion(DataRectToRegion(area));
}

void KalvexFrameworkView::ValidateDataRect(const Rect<double>& area)
{
    ValidateRegion(DataRectToRegion(area));
}

void KalvexFrameworkView::RedrawDataRect(const Rect<double>& area, bool now)
{
    RedrawView(DataRectToRegion(area), now);
}

void KalvexFrameworkView::SetUpDrawingEnvironment()
{
    // The earlier state is restored before the new one is saved, so that releasing
    // brings back the port as it was before the first set-up.
    drawState_.reset();
    drawState_ = std::make_unique<KalvexDrawStateInfo>(GetContext());
    // Both change the port, so they follow the save; otherwise the release would bring back the
    // changed state.
    Orient();
    ClipContent();
}

void KalvexFrameworkView::ReleaseDrawingEnvironment()
{
    drawState_.reset();
}

std::unique_ptr<PlatformDrawer> KalvexFrameworkView::AquirePlatformDrawer() const
{
    return std::make_unique<PlatformDrawerImp>(GetPort());
}

// The requested interval is ignored; the period set in the constructor holds.
void KalvexFrameworkView::StartIdleCallbacks(int)
{
    idleTimer_.StartTicking();
}

void KalvexFrameworkView::StopIdleCallbacks()
{
    idleTimer_.StopTicking();
}

// The bounds take the larger of pane and zoomed data on each axis: data of 500 by 900 in an
// enclosure of 800 by 600 gives 800 by 900. Data smaller than the pane thus still leaves the view
// filling it.
void KalvexFrameworkView::DisplayResized(bool redraw)
{
    LayeredView* view = GetLayeredView();
    if (view == nullptr)
        return;
    const Point<int> local = view->LocalSize();
    Kalvex::CRectL enclosure;
    GetEnclosureView(enclosure);
    SetBounds(Kalvex::CRectL(0, 0, std::max(enclosure.right - enclosure.left, local.x),
                             std::max(enclosure.bottom - enclosure.top, local.y)),
              redraw);
}

// Goes from desktop to port to local through the window, or straight from global when the view has
// no window yet.
Kalvex::CPointL KalvexFrameworkView::MouseLocal() const
{
    Kalvex::CPointL p = Rounded(Kalvex::CMouse::Location());
    if (Kalvex::CWindow* window = GetWindow()) {
        window->DesktopToPort(p);
        PortToLocal(p);
    } else {
        GlobalToLocal(p);
    }
    return p;
}

Point<double> KalvexFrameworkView::GetCurMouseDataPos() const
{
    const Kalvex::CPointL local = MouseLocal();
    Point<double> p(local.h, local.v);
    GetLayeredView()->LocalToData(p);
    return p;
}

// Local to port to desktop; ScreenToLocal takes the same steps backwards. Without a window both
// leave out the desktop step, so they remain each other's inverse.
void KalvexFrameworkView::LocalToScreen(Point<int>& point) const
{
    Kalvex::CPointL p = CoreToFrameworkPoint(point);
    LocalToPort(p);
    if (Kalvex::CWindow* window = GetWindow())
        window->PortToDesktop(p);
    point = FrameworkToCorePoint(p);
}

void KalvexFrameworkView::ScreenToLocal(Point<int>& point) const
{
    Kalvex::CPointL p = CoreToFrameworkPoint(point);
    if (Kalvex::CWindow* window = GetWindow())
        window->DesktopToPort(p);
    PortToLocal(p);
    point = FrameworkToCorePoint(p);
}

RGBColor KalvexFrameworkView::GetScreenColor(const Point<int>&)
{
    return RGBColor{};
}

void KalvexFrameworkView::SetZoom(double zoom)
{
    // The middle of the visible area is the fixed point, so zooming keeps the same data in the
    // centre.
    const Rect<double> area = ViewPortDataArea();
    GetLayeredView()->SetZoom(zoom, Point<double>(area.x + area.width * 0.5, area.y + area.height * 0.5));
}

void KalvexFrameworkView::SetZoom(double zoom, Point<double> centre)
{
    GetLayeredView()->SetZoomFactor(Point<double>(zoom, zoom), centre);
}

// The x factor speaks for both axes, as SetZoom sets them equal. Before a layered view exists the
// answer is 1.
double KalvexFrameworkView::GetZoom()
{
    LayeredView* view = GetLayeredView();
    return view == nullptr ? 1.0 : view->GetZoomFactor().x;
}

Point<double> KalvexFrameworkView::LocalToDataPoint(const Kalvex::CPointD& local) const
{
    // Rounded to a whole local point first, as MouseLocal does, so a press and a release on the
    // same spot give the same data point.
    const Point<int> core = FrameworkToCorePoint(Rounded(local));
    Point<double> p(core);
    GetLayeredView()->LocalToData(p);
    return p;
}

// Ends the drag at the last stored point and modifiers, so it can be called without a mouse event
// at hand. Does nothing when no tracker is set; after it, pointers to the tracker are no longer
// valid.
void KalvexFrameworkView::EndCurrentDrag()
{
    Tracker* tracker = GetCurrentTracker();
    if (tracker == nullptr)
        return;
    // Deleting a tracker unended would leave its deed and edit bracket open; a
    // failing end still lets the tracker and the mouse go.
    struct Release {
        KalvexFrameworkView* view;
        ~Release()
        {
            view->SetCurrentTracker(nullptr);
            if (Kalvex::CContext* context = view->GetContext())
                context->ReleaseMouse();
        }
    } release{this};
    tracker->EndTracking(trackModifiers_, trackPoint_);
}

void KalvexFrameworkView::Click(const Kalvex::CMouseClick& click)
{
    if (GetLayeredView() == nullptr)
        return;
    // When the field keeps the focus because its value was refused, the click is dropped.
    if (!EndFieldEditing())
        return;
    KalvexDrawStateInfo state(GetContext());
    const Point<double> point = LocalToDataPoint(click.GetPosition());
    const EKeyModifiers mods = TranslateModifiers(click.GetModifiers());
    // A drag still open is ended at its own last point, not at this click, before its slot is
    // filled again.
    EndCurrentDrag();
    SetCurrentTracker(GetLayeredView()->ProcessAcquireTracker(point, false));
    Tracker* tracker = GetCurrentTracker();
    if (tracker == nullptr)
        return;
    // Captured only once there is a tracker; EndCurrentDrag releases the mouse again.
    if (Kalvex::CContext* context = GetContext())
        context->CaptureMouse();
    // Stored before tracking begins, so a release without any move ends from this click's values
    // rather than those of an earlier drag.
    trackPoint_ = point;
    trackModifiers_ = mods;
    tracker->BeginTracking(mods, point, false);
    // A first step at the press point, so that a click without movement still gives the tracker
    // one.
    tracker->ContinueTracking(mods, point);
}

bool KalvexFrameworkView::EndFieldEditing()
{
    // A value typed into a field is entered when the user goes on to the canvas, as
    // with Return: the field gives the focus to its window before the click acts (and
    // perhaps selects something else, whose value the field would then show instead).
    if (dynamic_cast<Kalvex::CEditString*>(Kalvex::CMessenger::Bullseye()) == nullptr)
        return true;
    Kalvex::CWindow* window = GetWindow();
    // When the window cannot take the focus, or already has it, the field is left alone and the
    // click goes ahead.
    if (window == nullptr || !window->CanBullseye() || window->IsBullseye())
        return true;
    window->BecomeBullseye(false);
    // A field that keeps the focus has said why (a value out of its range).
    return dynamic_cast<Kalvex::CEditString*>(Kalvex::CMessenger::Bullseye()) == nullptr;
}

bool KalvexFrameworkView::MultiClick(const Kalvex::CMouseClick& click, unsigned int)
{
    // The click count is not used: a triple click is passed on as another double click.
    if (GetLayeredView() == nullptr)
        return false;
    return GetLayeredView()->ProcessDoubleClick(TranslateModifiers(click.GetModifiers()),
                                                LocalToDataPoint(click.GetPosition()));
}

// Called as the mouse moves, and by HandleKeyboard after a key. It does one of three things:
// returns when nothing changed, passes a step to the running drag, or probes for the cursor to
// show.
void KalvexFrameworkView::SetCursor(const Kalvex::CMouseState& state)
{
    Kalvex::CPointD location = Kalvex::CMouse::Location();
    GlobalToLocal(location);
    // Compared where the window shows it: a drag that scrolls the canvas moves the
    // local coordinates under a mouse that stays put, and the next step of the mouse
    // could come back to the local point last seen.
    Kalvex::CPointD shown = location;
    LocalToPort(shown);
    const Kalvex::CKeyboardMod modifiers = state.GetModifiers();
    // The modifiers count as well as the place, so pressing Shift over a resting mouse still
    // updates the drag or the cursor.
    if (shown.h == lastMouse_.h && shown.v == lastMouse_.v && modifiers.GetFlags() == lastModifiers_.GetFlags())
        return;
    lastMouse_ = shown;
    lastModifiers_ = modifiers;
    if (GetLayeredView() == nullptr)
        return;

    KalvexDrawStateInfo drawState(GetContext());
    Orient();
    ClipContent();
    const Point<double> point = LocalToDataPoint(location);
    const EKeyModifiers mods = TranslateModifiers(modifiers);
    if (Tracker* tracker = GetCurrentTracker()) {
        // With the button already up no step is passed on, and the tracker stays until
        // ProcessMouseUp or the next Click ends it. The return below holds either way, as a probe
        // would replace the drag's tracker.
        if (Kalvex::CMouse::ButtonDown()) {
            trackPoint_ = point;
            trackModifiers_ = mods;
            tracker->ContinueTracking(mods, point);
        }
        return;
    }
    // The temporary hand tool (space bar held) zooms while Command or Option is held.
    if (Document* document = CanvasDocument()) {
        DocumentData* data = document->GetDocumentData();
        const ToolID tool = data->GetCurTool();
        // Only hand and zoom are swapped, so any other current tool stays. The swap comes before
        // the probe, which then shows the cursor of the tool now in force.
        if (data->GetHandToolMode() && (tool == kToolHand || tool == kToolZoom)) {
            const Kalvex::CKeyboardMod live = Kalvex::CKeyboard::Modifiers(false);
            data->SetCurTool(live.Command() || live.Option() ? kToolZoom : kToolHand);
        }
    }
    // A probe: the tracker a click would make only shows its cursor and help text.
    SetCurrentTracker(GetLayeredView()->ProcessAcquireTracker(point, false));
    if (Tracker* probe = GetCurrentTracker()) {
        try {
            probe->BeginTracking(mods, point, true);
        } catch (...) {
            // A probe left in the slot would pass for a running drag at the next mouse move or
            // key, so it is removed on failure as well. It is dropped without EndTracking, as it
            // never started an edit.
            SetCurrentTracker(nullptr);
            throw;
        }
        SetCurrentTracker(nullptr);
    }
}

// No event comes with the call: the place is read from the mouse and the modifiers are those
// SetCursor saw last. False means that no drag was under way.
bool KalvexFrameworkView::ProcessMouseUp()
{
    Tracker* tracker = GetCurrentTracker();
    if (tracker == nullptr)
        return false;
    const Kalvex::CPointL local = MouseLocal();
    Point<double> point(local.h, local.v);
    GetLayeredView()->LocalToData(point);
    trackPoint_ = point;
    trackModifiers_ = TranslateModifiers(lastModifiers_);
    EndCurrentDrag();
    return true;
}

// Works out the key from the character and key code, then lets a translated shortcut override it.
// A message that is neither a repeat nor a key up or down gives no event.
std::optional<KeyEvent> KalvexFrameworkView::MakeKeyEvent(const Kalvex::CKeyboardMessage& message)
{
    const unsigned int character = message.GetKey().GetChar(), keyCode = message.GetKey().GetKeyCode();
    KeyEvent event;
    event.code = FrameworkToCoreKey(character, keyCode);
    event.modifiers = TranslateModifiers(message.GetModifiers());
    if (character != 0) {
        for (const ShortcutChar& s : ShortcutChars()) {
            // The first match wins. For '{' the code becomes 219 and Shift is set while Command
            // and Option keep their bits; a match without addShift leaves the modifiers as they
            // came.
            if (s.character == 0 || s.character != character)
                continue;
            event.code = s.key;
            if (s.addShift)
                event.modifiers = static_cast<EKeyModifiers>((event.modifiers & 3u) | kShiftKey);
            break;
        }
    }
    // Tested before the message's ID, so that a held key is reported as a repeat and not as a
    // fresh press.
    if (message.IsAutoRepeat())
        event.kind = KeyEvent::kKeyRepeat;
    else if ((message.ID() == Kalvex::kMsg_KeyUp) || (message.ID() == Kalvex::kMsg_SysKeyUp))
        event.kind = KeyEvent::kKeyUp;
    else if ((message.ID() == Kalvex::kMsg_KeyDown) || (message.ID() == Kalvex::kMsg_SysKeyDown))
        event.kind = KeyEvent::kKeyDown;
    else
        return std::nullopt;
    return event;
}

bool KalvexFrameworkView::HandleKeyboard(const Kalvex::CKeyboardMessage& message)
{
    // False leaves the key unhandled: a hidden, inactive or disabled view takes none, nor does one
    // without a layered view.
    if (!IsVisible() || !IsActive() || !IsAble() || GetLayeredView() == nullptr)
        return false;
    // Forgotten so that the next mouse move shows the cursor for the new keys.
    lastMouse_ = Kalvex::CPointD(0, 0);
    KalvexDrawStateInfo state(GetContext());
    Orient();
    ClipContent();
    const std::optional<KeyEvent> event = MakeKeyEvent(message);
    if (!event)
        return false;
    const bool handled = GetLayeredView()->ProcessKeyEvent(*event);
    // A key may have changed the tool: its cursor shows at once while the mouse is here.
    if (Kalvex::CView::GetMouseView() == this && GetCurrentTracker() == nullptr)
        SetCursor(Kalvex::CMouseState(nullptr));
    return handled;
}

void KalvexFrameworkView::MouseLeave()
{
    // Forgotten so that coming back at the same place counts as a move and shows the cursor again.
    lastMouse_ = Kalvex::CPointD(0, 0);
}

void KalvexFrameworkView::AdjustView(const Kalvex::CRectL& delta)
{
    // The order matters: the base applies the new frame, DisplayResized then fits the bounds to
    // it, and the translation is worked out from those bounds.
    Kalvex::CScrollPane::AdjustView(delta);
    DisplayResized(false);
    if (LayeredView* view = GetLayeredView())
        view->UpdateTranslation();
}

void KalvexFrameworkView::Draw(const Kalvex::CViewState& state)
{
    Kalvex::CRectL rect;
    GetView(rect);
    Kalvex::CSystemPort* port = state.GetPort();
    if (port == nullptr || GetLayeredView() == nullptr)
        return;
    Kalvex::CSaveGraphicsPort save(port);
    Kalvex::CRectL clip = rect;
    LocalToPort(clip);
    const Kalvex::CPointL origin = port->GetOrigin();
    // The clip region is set with the port's origin added: a left edge at 10 with an origin of 5
    // clips from 15.
    clip = Kalvex::CRectL(clip.left + origin.h, clip.top + origin.v, clip.right + origin.h, clip.bottom + origin.v);
    port->SetClipRegion(Kalvex::CRegion(clip));

    Kalvex::CRectL drawn;
    state.GetDrawBounds(drawn);
    // Only the part of the visible rectangle that needs drawing is passed on, which spares the
    // layers the rest.
    Kalvex::CRectL area(std::max(rect.left, drawn.left), std::max(rect.top, drawn.top),
                        std::min(rect.right, drawn.right), std::min(rect.bottom, drawn.bottom));
    // Rectangles that do not meet would give a negative size, such as left 50 and right 40 a width
    // of -10; an empty rectangle replaces it.
    if (area.left >= area.right || area.top >= area.bottom)
        area = Kalvex::CRectL();
    Rect<double> data(FrameworkToCoreRect(area));
    GetLayeredView()->LocalToData(data);
    GetLayeredView()->ProcessImageRect(data);
}

void KalvexFrameworkView::IdleMonitorProc(Kalvex::CTimer&, const Kalvex::CSystemTime&, const Kalvex::CSystemTime&,
                                          void* data)
{
    // The timer hands back the view pointer given to it in the constructor.
    if (data != nullptr)
        static_cast<KalvexFrameworkView*>(data)->IdleMonitor();
}

void KalvexFrameworkView::IdleMonitor()
{
    // The timer can tick while no layered view is set; that tick does nothing.
    if (LayeredView* view = GetLayeredView())
        view->ProcessIdleTime();
}

Point<double> KalvexFrameworkView::ZoomMax() const
{
    return GetLayeredView()->ZoomMax();
}

Point<double> KalvexFrameworkView::ZoomMin() const
{
    return GetLayeredView()->ZoomMin();
}

void KalvexFrameworkView::IncZoom()
{
    GetLayeredView()->IncZoom();
}

void KalvexFrameworkView::DecZoom()
{
    GetLayeredView()->DecZoom();
}

void KalvexFrameworkView::FitInView(bool force)
{
    Kalvex::CRectL rect;
    GetView(rect);
    const Point<int> viewSize(rect.right - rect.left, rect.bottom - rect.top);
    LayeredView* view = GetLayeredView();
    if (view == nullptr)
        return;
    const Point<int> dataSize = view->DataSize();
    // Data that fits at full size is shown at zoom 1 around its middle: 300 by 200 in a view of
    // 800 by 600 centres on (150, 100). Data too large on either axis, or force, goes to the
    // layered view's own fit.
    if (!force && dataSize.x <= viewSize.x && dataSize.y <= viewSize.y)
        SetZoom(1.0, Point<double>(dataSize.x / 2, dataSize.y / 2));
    else
        view->FitInView(viewSize);
}

} // namespace Tavolin
