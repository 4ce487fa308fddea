/*
 * Lays out and paints a strip of two icon buttons, a zoom percentage and a pop-down arrow, and
 * runs the menu when the field is clicked. The rectangle methods cut up the current bounds with
 * shared fixed widths, and drawing, hit testing and invalidation go through them, so they agree.
 * SetZoom just stores the number and asks for a repaint; Draw turns it into text through
 * ZoomString. While a menu click runs, its callbacks read and write the arrow's state through
 * SetPopupState, which repaints the arrow part alone.
 */
#include "framework/controls/drawn/CZoomPanel.h"

#include "framework/controls/drawn/CMenuPopup.h"
#include "framework/controls/native/CEditString.h"
#include "framework/controls/native/CWidgetSkin.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/drawing/CRegion.h"
#include "framework/drawing/CSystemPort.h"
#include "framework/drawing/ThemeMetrics.h"
#include "framework/foundation/NumberText.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/LumoReaders.h"
#include "framework/ui/CMouseState.h"
#include "framework/ui/CViewState.h"

namespace Kalvex {

const CObjID kZoomPanel_DecButton("Kalvex/ZoomPanel/DecButton");
const CObjID kZoomPanel_IncButton("Kalvex/ZoomPanel/IncButton");

namespace {

CPaneBuilder<CZoomPanel> gZoomPanelBuilder("CZoomPanel");

int gDefaultWidth = 112;

constexpr int kButtonsWidth = 38, kButtonWidth = 19, kButtonsHeight = 18, kPopupWidth = 19;

// The native scroll bar's default thickness: the theme's scroll bar width.
int ScrollBarThickness()
{
    return ThemeItemSize(0);
}

// The right and bottom edges are outside, so a field from 38 to 113 takes h = 38 up to 112.
bool InsideField(const CRectL& r, const CPointL& p)
{
    return p.h >= r.left && p.v >= r.top && p.h < r.right && p.v < r.bottom;
}

} // namespace

CPaneBuilder<CZoomPanel>* CZoomPanel::GetBuilder()
{
    return &gZoomPanelBuilder;
}

void CPaneBuilder<CZoomPanel>::SetGlobals(CExpressView& ev)
{
    ev.SetGlobal_num32("kZoomPanel_DefaultWidth", gDefaultWidth);
}

void CPaneBuilder<CZoomPanel>::Measure(CContext& context, CExpressView& ev)
{
    // The key and its default must match those in the layout constructor, or the measured size
    // would belong to the other variant.
    const bool gap = ev.Get_bool("in_scroll_gap", false);
    CLumoMetrics& m = ev.Metrics();
    if (!CLumoMetrics::IsSet(m.width))
        m.width = CZoomPanel::DefaultWidth(gap);
    if (!CLumoMetrics::IsSet(m.height))
        m.height = CZoomPanel::DefaultHeight(gap);
    // The base measures last, so it sees the defaults filled in above.
    CPaneBuilder<CPane>::Measure(context, ev);
}

CView* CPaneBuilder<CZoomPanel>::Build(CView& parent, CExpressView& ev)
{
    return new CZoomPanel(parent, ev);
}

CZoomPanel::CZoomPanel(CView& parent, CExpressView& layout)
    : CPane(parent, layout), inScrollGap_(layout.Get_bool("in_scroll_gap", false))
{
    Construct();
}

CZoomPanel::CZoomPanel(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                       CObjID id, bool inScrollGap)
    : CPane(parent, frame, options, binding, id), inScrollGap_(inScrollGap)
{
    Construct();
}

CZoomPanel::~CZoomPanel() = default;

// Runs at the end of either constructor, because it needs the bounds and inScrollGap_. The button
// pointers are not kept: GetIncButton and GetDecButton look the buttons up by id.
void CZoomPanel::Construct()
{
    zoomText_ = CString("$$$/Kalvex/ZoomPanel/ZoomStr=^0%");
    // The converted template keeps its ^0 mark, which ZoomString fills on each call.
    zoomText_.ConvertTokstring();
    const CRectL b = GetButtonsRect();
    const int dy = inScrollGap_ ? 1 : 0;
    new CIconButton(*this, CRectL(b.left, b.top, b.left + kButtonWidth, b.bottom), CFlags<unsigned int>(),
                    CFlags<unsigned int>(kBind_FixedBottomLeft), kZoomPanel_DecButton, CIconSet("ZoomMinus.png"),
                    CPointL(2, dy), kButtonStyle_None, kPushButton, kOff);
    new CIconButton(*this, CRectL(b.left + kButtonWidth, b.top, b.left + 2 * kButtonWidth, b.bottom),
                    CFlags<unsigned int>(), CFlags<unsigned int>(kBind_FixedBottomRight), kZoomPanel_IncButton,
                    CIconSet("ZoomPlus.png"), CPointL(0, dy), kButtonStyle_None, kPushButton, kOff);
}

CIconButton* CZoomPanel::GetIncButton() const
{
    return dynamic_cast<CIconButton*>(FindChildPane(kZoomPanel_IncButton, true));
}

CIconButton* CZoomPanel::GetDecButton() const
{
    return dynamic_cast<CIconButton*>(FindChildPane(kZoomPanel_DecButton, true));
}

// The size is fixed at 38 by 18 from the top left, even in a taller panel.
CRectL CZoomPanel::GetButtonsRect() const
{
    const CRectL b = GetBounds();
    return CRectL(b.left, b.top, b.left + kButtonsWidth, b.top + kButtonsHeight);
}

// Covers the text and the arrow together. With bounds 113 wide, the buttons take 0 to 38, the text
// 38 to 94 and the arrow 94 to 113, so this is 38 to 113.
CRectL CZoomPanel::GetZoomRect() const
{
    const CRectL b = GetBounds();
    return CRectL(b.left + kButtonsWidth, b.top, b.right, b.bottom);
}

CRectL CZoomPanel::GetPopupRect() const
{
    const CRectL b = GetBounds();
    return CRectL(b.right - kPopupWidth, b.top, b.right, b.bottom);
}

CRectL CZoomPanel::TextArea() const
{
    const CRectL b = GetBounds();
    return CRectL(b.left + kButtonsWidth, b.top, b.right - kPopupWidth, b.bottom);
}

void CZoomPanel::InvalidateZoomField()
{
    if (IsVisible())
        InvalidateContent(CRegion(GetZoomRect()));
}

void CZoomPanel::SetZoom(double zoom)
{
    // An owner may set the same zoom repeatedly without causing a repaint.
    if (zoom == zoom_)
        return;
    zoom_ = zoom;
    InvalidateZoomField();
}

void CZoomPanel::SetZoomPopup(CMenu* menu)
{
    // The menu is held by plain pointer and the destructor does not delete it, so it has to stay
    // alive while it is set here. With null, Click does nothing.
    popup_ = menu;
    InvalidateZoomField();
}

void CZoomPanel::SetPopupState(CFlags<unsigned int> state, bool redraw)
{
    const unsigned int mask = kPressed | kRollover;
    // Bits outside the mask keep their old value and bits inside come from the caller. From 0, a
    // state of 0x7 is stored as 0x6.
    const unsigned int next = (popupState_.Value() & ~mask) | (state.Value() & mask);
    if (next == popupState_.Value())
        return;
    popupState_ = CFlags<unsigned int>(next);
    if (IsVisible())
        RedrawContent(CRegion(GetPopupRect()), redraw);
}

void CZoomPanel::HandlePopupRollover(const CMouseState&)
{
    // Keeps the pressed bit while taking the rollover bit away. When that changes nothing,
    // SetPopupState returns early, so calling this on each mouse move causes no redraw.
    CFlags<unsigned int> s = popupState_;
    s.Clear(kRollover);
    SetPopupState(s, true);
}

void CZoomPanel::MouseLeave()
{
    HandlePopupRollover(CMouseState());
}

CBrush CZoomPanel::GetEraser(CPointL* offset) const
{
    if (offset)
        *offset = CPointL(0, 0);
    return CDrawTools::Get()->Brush_WindowFace();
}

CPointL CZoomPanel::GetMinSize() const
{
    return CPointL(DefaultWidth(inScrollGap_), DefaultHeight(inScrollGap_));
}

// One pixel wider outside the gap: 113 against 112 with the initial setting.
int CZoomPanel::DefaultWidth(bool inScrollGap)
{
    return inScrollGap ? gDefaultWidth : gDefaultWidth + 1;
}

int CZoomPanel::DefaultHeight(bool inScrollGap)
{
    return inScrollGap ? ScrollBarThickness() : kButtonsHeight;
}

// Existing panels are not resized, but their GetMinSize reports the new width from then on.
void CZoomPanel::SetDefaultWidth(int width)
{
    gDefaultWidth = width;
}

CString CZoomPanel::ZoomString() const
{
    // Works on a copy so that the template's ^0 survives for the next call. A zoom of 0.125 is
    // passed on as 12.5.
    CString text(zoomText_);
    text.ReplaceHatParam(0, FloatToLocalizedString(zoom_ * 100.0, 1, false));
    return text;
}

// The order matters: the text area is filled first, the skin then draws the frame around the whole
// field, and the text goes last so that neither covers it. The button and arrow parts are painted
// only where they meet the draw area.
void CZoomPanel::Draw(const CViewState& s)
{
    CSystemPort* port = s.GetPort() ? s.GetPort() : GetPort();
    if (!port)
        return;
    const CString text = ZoomString();
    const CRegion& area = s.GetDrawArea();
    CRegion part;
    if (CRegion::IntersectF(area, CRegion(GetButtonsRect()), part))
        PaintBehind(CViewState(s, part));
    CDrawTools& tools = *CDrawTools::Get();
    port->FillRect(TextArea(), tools.Brush_3DFace());
    // A panel that is disabled or inactive gets the other skin look, and its text is drawn without
    // setting the pen and with different option bits.
    const bool live = IsAble() && IsActive();
    if (CRegion::IntersectF(area, CRegion(GetPopupRect()), part)) {
        PaintBehind(CViewState(s, part));
        CWidgetSkin skin(this, area.GetBounds(), port);
        skin.DrawPopDownWithFrame(GetZoomRect(), kPopupWidth, live, popupState_.IsSet(kPressed), false);
    }
    const CRectL frame = CEditString::DefaultFrameSize();
    const CRectL t = TextArea();
    // The edit field's default frame serves as four insets, which keep the text off the border.
    const CRectL textRect(t.left + frame.left, t.top + frame.top, t.right - frame.right, t.bottom - frame.bottom);
    unsigned int options = 0x03;
    if (live) {
        port->SetPen(tools.Pen_3DTextNormal());
        options = 0x11;
    }
    port->DrawString(text, textRect, tools.Font_UISmall(), kAlign_Center, kAlign_Center, CFlags<unsigned int>(options));
}

void CZoomPanel::Click(const CMouseClick& c)
{
    if (!popup_ || !IsActive() || !IsAble())
        return;
    const CPointD p = c.GetPosition();
    // The position is cut to whole pixels first, so 37.9 becomes 37 and misses a field starting at
    // 38. The text opens the menu as well as the arrow.
    if (!InsideField(GetZoomRect(), CPointL(int(p.h), int(p.v))))
        return;
    CMenuPopupClick click;
    click.getState = [this] { return popupState_; };
    // Going through SetPopupState limits the menu code to the pressed and rollover bits and
    // repaints the arrow when they change.
    click.setState = [this](CFlags<unsigned int> st, bool now) { SetPopupState(st, now); };
    click.calcLocation = [this](const CRectL& bounds, CPointL& where, double& menuX, double& menuY) {
        where = CPointL(GetZoomRect().right, bounds.top);
        menuX = 1.0;
        menuY = 0.0;
    };
    click.Run(*this, popup_, c);
}

} // namespace Kalvex
