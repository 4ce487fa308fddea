/*
 * Buttons that draw an icon picked by interface brightness and button state, and a drop-down
 * variant that opens a menu. Drawing flows the same way in both: choose a set, let StateIcon take
 * the icon for the current flags, and hand it to PlotCentred. The drop-down keeps no press or
 * rollover state of its own: mouse handlers and the menu popup pass flags to SetDropDownState,
 * which stores them in the underlying button and redraws when they changed.
 */
#include "framework/controls/drawn/CIconButton.h"

#include "framework/drawing/CDrawTools.h"
#include "framework/drawing/CRegion.h"
#include "framework/drawing/CSystemPort.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/LumoReaders.h"
#include "framework/ui/CContext.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/CProcess.h"

namespace Kalvex {

namespace {

// Both builders are file-scope objects whose addresses GetBuilder hands out, so callers must not
// delete them.
CPaneBuilder<CIconButton> gIconButtonBuilder("CIconButton");
CPaneBuilder<CIconButtonDropDown> gIconButtonDropDownBuilder("CIconButtonDropDown");

// The comparison is strict: a brightness of exactly 0.47 still counts as light.
constexpr double kDarkBelow = 0.47;

// Without a process object the interface counts as fully bright, so the light icons are used.
double Brightness()
{
    CProcess* process = CProcess::Get();
    return process ? process->GetBrightness() : 1.0;
}

double Identity(double x)
{
    return x;
}

// Halves are cut by the conversion to int: a span from 0 to 15 has its centre at 7.5, which
// becomes 7.
CPointL Centre(const CRectL& r)
{
    return CPointL(int(r.left + double(r.right - r.left) * 0.5), int(r.top + double(r.bottom - r.top) * 0.5));
}

} // namespace

CPaneBuilder<CIconButton>* CIconButton::GetBuilder()
{
    return &gIconButtonBuilder;
}
CPaneBuilder<CIconButtonDropDown>* CIconButtonDropDown::GetBuilder()
{
    return &gIconButtonDropDownBuilder;
}

CView* CPaneBuilder<CIconButton>::Build(CView& parent, CExpressView& ev)
{
    return new CIconButton(parent, ev);
}
CView* CPaneBuilder<CIconButtonDropDown>::Build(CView& parent, CExpressView& ev)
{
    return new CIconButtonDropDown(parent, ev);
}

CIconButton::CIconButton(CView& parent, CExpressView& layout)
    : CButton(parent, layout), icon_(LumoIconSet(layout)), dark_(layout.Get_CIconSet("icon_dbg")),
      offset_(LumoIconOffset(layout, CPointL(0, 0)))
{}

CIconButton::CIconButton(CView& parent, CExpressView& layout, const CRectL& frame, CFlags<unsigned int> options,
                         CFlags<unsigned int> binding, CObjID id, const CIconSet& icon, const CPointL& offset,
                         EButtonStyle style, EButtonKind kind, EButtonValue value)
    : CButton(parent, layout, frame, options, binding, id, style, kind, value), icon_(icon),
      dark_(layout.Get_CIconSet("icon_dbg")), offset_(offset)
{}

// With no layout to read "icon_dbg" from, the dark set stays default-constructed until SetIconDBG
// supplies one.
CIconButton::CIconButton(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                         CObjID id, const CIconSet& icon, const CPointL& offset, EButtonStyle style, EButtonKind kind,
                         EButtonValue value)
    : CButton(parent, frame, options, binding, id, style, kind, value), icon_(icon), offset_(offset)
{}

CIconButton::~CIconButton() = default;

void CIconButton::SetIcon(const CIconSet& icon, bool redraw)
{
    icon_ = icon;
    RedrawContent(redraw);
}

void CIconButton::SetIconDBG(const CIconSet& icon, bool redraw)
{
    dark_ = icon;
    RedrawContent(redraw);
}

void CIconButton::SetIconOffset(const CPointL& offset, bool redraw)
{
    offset_ = offset;
    RedrawContent(redraw);
}

const CIconSet& CIconButton::GetBestIconSet()
{
    // A width of 0 marks the dark set as absent, and the normal set then serves under dark
    // interfaces too.
    return dark_.Width() != 0 && Brightness() < kDarkBelow ? dark_ : icon_;
}

CPointL CIconButton::GetMinSize() const
{
    // The size follows the normal set even while the dark one is drawn. The look's cushion and
    // outset are added on both sides: a 16 wide icon with a cushion of 4 and an outset of 1 per
    // side needs 16 + 8 + 2 = 26. Without a look the bare icon size is the minimum.
    CPointL size(icon_.Width(), icon_.Height());
    if (const CButtonGraphic* look = GetLook()) {
        const CRectL c = look->Cushion(), o = look->Outset();
        size.h += c.left + c.right + o.left + o.right;
        size.v += c.top + c.bottom + o.top + o.bottom;
    }
    return size;
}

CIcon CIconButton::StateIcon(const CIconSet& set) const
{
    const CFlags<unsigned int> state = GetButtonFlags();
    return set.State(IsAble(), IsActive(), state.IsSet(kPressed), IsOn() || state.IsSet(kRollover));
}

void CIconButton::PlotCentred(CSystemPort& port, const CIcon& icon, const CPointL& centre) const
{
    // The two 0.5 factors put the middle of the icon on the point, and Identity passes values
    // through unchanged.
    port.Plot(icon, centre, 0.5, 0.5, &Identity);
}

void CIconButton::DrawInterior(const CRegion&, const CRectL& interior)
{
    CSystemPort* port = GetContext();
    if (!port)
        return;
    // The offset moves the centre after it is computed, so it shifts the icon by whole pixels
    // without affecting GetMinSize.
    CPointL centre = Centre(interior);
    centre.h += offset_.h;
    centre.v += offset_.v;
    const CIconSet& set = GetBestIconSet();
    // The old clip is saved before the visible region replaces it, because the port is used by
    // other drawing afterwards.
    CRegion saved;
    port->GetClipRegion(saved);
    CRegion visible;
    GetVisibleView(visible);
    port->SetClipRegion(visible);
    // The destructor puts the clip back even if plotting throws. It holds a reference to the saved
    // region, which must therefore be declared earlier so that it is destroyed later.
    struct Restore {
        CSystemPort* port;
        const CRegion& clip;
        ~Restore() { port->SetClipRegion(clip); }
    } restore{port, saved};
    PlotCentred(*port, StateIcon(set), centre);
}

// The drop-down.

CIconButtonDropDown::CIconButtonDropDown(CView& parent, CExpressView& layout)
    : CIconButton(parent, layout), popupX_(LumoPopupPosX(layout, 0.0)), popupY_(LumoPopupPosY(layout, 1.0)),
      menuX_(LumoMenuPosX(layout, 0.0)), menuY_(LumoMenuPosY(layout, 0.0)), arrow_(layout.Get_CIconSet("arrow")),
      darkArrow_(layout.Get_CIconSet("arrow_dbg"))
{}

CIconButtonDropDown::CIconButtonDropDown(CView& parent, CExpressView& layout, const CRectL& frame,
                                         CFlags<unsigned int> options, CFlags<unsigned int> binding, CObjID id,
                                         const CIconSet& icon, const CPointL& offset, EButtonStyle style,
                                         EButtonKind kind, EButtonValue value)
    : CIconButton(parent, layout, frame, options, binding, id, icon, offset, style, kind, value),
      arrow_(layout.Get_CIconSet("arrow")), darkArrow_(layout.Get_CIconSet("arrow_dbg"))
{}

CIconButtonDropDown::CIconButtonDropDown(CView& parent, const CRectL& frame, CFlags<unsigned int> options,
                                         CFlags<unsigned int> binding, CObjID id, const CIconSet& icon,
                                         const CPointL& offset, EButtonStyle style, EButtonKind kind,
                                         EButtonValue value)
    : CIconButton(parent, frame, options, binding, id, icon, offset, style, kind, value)
{}

CIconButtonDropDown::~CIconButtonDropDown() = default;

// The menu is kept as a plain pointer that this class never deletes, so its owner must keep it
// alive while it is set here. Null is accepted and stored.
void CIconButtonDropDown::SetMenu(CMenu* menu)
{
    if (menu == menu_)
        return;
    menu_ = menu;
    RedrawContent(false);
}

// Nothing is redrawn, since these four values matter just when CalcPopupLocation places the menu.
void CIconButtonDropDown::SetPosition(double popupX, double popupY, double menuX, double menuY)
{
    popupX_ = popupX;
    popupY_ = popupY;
    menuX_ = menuX;
    menuY_ = menuY;
}

void CIconButtonDropDown::SetDropDownState(CFlags<unsigned int> state, bool redraw)
{
    constexpr unsigned int kBits = kPressed | kRollover;
    const CFlags<unsigned int> now = GetButtonFlags();
    // Mouse moves arrive here repeatedly with rollover already set; stopping on equal bits spares
    // a redraw for each of them.
    if ((state.Value() & kBits) == (now.Value() & kBits))
        return;
    // Through the drawn button's state, without its immediate redraw of the bounds.
    const bool visible = IsVisible();
    // Flags outside the two bits are carried over from the present state, so a caller's other
    // flags are dropped.
    CFlags<unsigned int> next((now.Value() & ~kBits) | (state.Value() & kBits));
    CButton::SetState(GetValue(), next, false);
    if (visible) {
        CRegion r;
        GetPopupRegion(r);
        RedrawContent(r, redraw);
    }
}

// The area redrawn after a state change. It is virtual, so a subclass that draws elsewhere can
// widen it.
void CIconButtonDropDown::GetPopupRegion(CRegion& r) const
{
    r.SetRectangle(GetBounds());
}

void CIconButtonDropDown::CalcPopupLocation(const CRectL& bounds, CPointL& where, double& menuX, double& menuY)
{
    where = PopupPoint(bounds, popupX_, popupY_);
    menuX = menuX_;
    menuY = menuY_;
}

// The whole view region counts as a press location, not just the arrow or the icon.
bool CIconButtonDropDown::IsPressLocation(const CPointD& p) const
{
    CRegion r;
    GetViewRegion(r);
    return r.Contains(p.ToLPointForRectContainment());
}

void CIconButtonDropDown::DrawInterior(const CRegion&, const CRectL& interior)
{
    CSystemPort* port = GetContext();
    if (!port)
        return;
    const double brightness = Brightness();
    CDrawTools& tools = *CDrawTools::Get();
    // A missing arrow set selects the stock arrow at any brightness; the brightness test applies
    // just to a button with its own arrow.
    auto arrowSet = [&](const CIconSet& fallback) -> const CIconSet& {
        if (arrow_.Width() == 0)
            return fallback;
        return brightness < kDarkBelow ? darkArrow_ : arrow_;
    };
    const int width = interior.right - interior.left, height = interior.bottom - interior.top;
    // An interior no wider than it is high has no room for both parts, so the large arrow stands
    // alone in the middle and the button's icon is left out.
    if (width <= height) {
        PlotCentred(*port, StateIcon(arrowSet(tools.IconSet_PopupDnArrowLg())), Centre(interior));
        return;
    }
    CRectL iconPart = interior;
    // The right 12 pixels are reserved for the arrow. For an interior from 0 to 40 the icon is
    // centred in 0 to 28, at 14, and the arrow in 28 to 40, at 34. The icon offset moves the icon
    // but not the arrow.
    iconPart.right -= 12;
    CPointL centre = Centre(iconPart);
    centre.h += GetIconOffset().h;
    centre.v += GetIconOffset().v;
    PlotCentred(*port, StateIcon(GetBestIconSet()), centre);
    const CRectL arrowPart(interior.right - 12, interior.top, interior.right, interior.bottom);
    PlotCentred(*port, StateIcon(arrowSet(tools.IconSet_PopupDnArrowMd())), Centre(arrowPart));
}

void CIconButtonDropDown::SetRollover(bool on)
{
    // Starting from the current flags keeps the pressed bit as it is while the rollover bit
    // changes.
    CFlags<unsigned int> s = GetButtonFlags();
    s.Set(kRollover, on);
    SetDropDownState(s, true);
}

void CIconButtonDropDown::MouseEnter(const CMouseState&)
{
    SetRollover(true);
}
void CIconButtonDropDown::MouseMove(const CMouseState&)
{
    SetRollover(true);
}
void CIconButtonDropDown::MouseMoveContextual(const CMouseState&)
{
    SetRollover(true);
}
void CIconButtonDropDown::MouseLeave()
{
    SetRollover(false);
}

void CIconButtonDropDown::Click(const CMouseClick& c)
{
    // The popup reaches the button through these three callbacks. State and location go through
    // virtual methods, so overrides in a subclass take part. The callbacks capture this, so the
    // button has to outlive the run.
    CMenuPopupClick click{[this] { return GetButtonFlags(); },
                          [this](CFlags<unsigned int> s, bool now) { SetDropDownState(s, now); },
                          [this](const CRectL& b, CPointL& w, double& x, double& y) { CalcPopupLocation(b, w, x, y); }};
    click.Run(*this, menu_, c);
}

} // namespace Kalvex
