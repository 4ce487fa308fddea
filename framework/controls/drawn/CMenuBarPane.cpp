/*
 * Draws a menu bar's titles inside a pane and opens the clicked title's menu below it.
 * UpdateLayout measures the titles into a cached list of positions, which drawing, hit testing and
 * popup placement share by menu index. The handlers therefore call it first, and InvalidateMenuBar
 * must follow a change to the titles or the cache stays stale. Highlighting goes through SetState,
 * which redraws the titles whose role changed.
 */
#include "framework/controls/drawn/CMenuBarPane.h"

#include "framework/drawing/CCursor.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/drawing/CSystemPort.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/LumoReaders.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/CMenuBar.h"

namespace Kalvex {

namespace {

CPaneBuilder<CMenuBarPane> gMenuBarPaneBuilder("CMenuBarPane");

// Right and bottom edges are excluded, so a point on the border of two touching frames belongs to
// the right-hand one.
bool Contains(const CRectL& r, const CPointL& p)
{
    return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom;
}

} // namespace

CPaneBuilder<CMenuBarPane>* CMenuBarPane::GetBuilder()
{
    return &gMenuBarPaneBuilder;
}

void CPaneBuilder<CMenuBarPane>::Measure(CContext& context, CExpressView& ev)
{
    // Defaults have to be filled in before the plain pane's measuring, which works from these
    // metrics.
    CLumoMetrics& m = ev.Metrics();
    if (!CLumoMetrics::IsSet(m.width))
        m.width = CMenuBarPane::DefaultWidth();
    if (!CLumoMetrics::IsSet(m.height))
        m.height = CMenuBarPane::DefaultHeight();
    CPaneBuilder<CPane>::Measure(context, ev);
}

CView* CPaneBuilder<CMenuBarPane>::Build(CView& parent, CExpressView& ev)
{
    return new CMenuBarPane(parent, ev);
}

CMenuBarPane::CMenuBarPane(CView& parent, CExpressView& layout)
    : CPane(parent, layout, LumoFrame(layout, &parent), LumoViewOptions(layout, 0u), LumoViewBinding(layout, 0u),
            LumoViewID(layout, CObjID())),
      menuBarFont_(LumoMenuBarFont(layout)), menuFont_(LumoMenuFont(layout))
{}

CMenuBarPane::CMenuBarPane(CView& parent, const CRectL& frame, CFlags<unsigned int> options,
                           CFlags<unsigned int> binding, CObjID id, const CFont& menuBarFont, const CFont& menuFont,
                           CMenuBar* menuBar)
    : CPane(parent, frame, CFlags<unsigned int>(options.Value() | kView_InvalidOnActivate), binding, id),
      menuBar_(menuBar), menuBarFont_(menuBarFont), menuFont_(menuFont)
{}

CMenuBarPane::~CMenuBarPane() = default;

void CMenuBarPane::SetMenuBar(CMenuBar* menuBar, bool now)
{
    if (menuBar == menuBar_)
        return;
    menuBar_ = menuBar;
    InvalidateMenuBar(now);
}

// Just marks the layout as old; the measuring waits for the next UpdateLayout, which Draw or a
// mouse event triggers.
void CMenuBarPane::InvalidateMenuBar(bool now)
{
    laidOut_ = false;
    RedrawContent(now);
}

// Text can't be measured without a port, so the call then returns with laidOut_ unchanged and a
// later one tries again. The vertical position comes from the bounds as they are now, so a new
// height takes effect at the next real layout.
void CMenuBarPane::UpdateLayout(bool force)
{
    if (!force && laidOut_)
        return;
    CSystemPort* port = GetPort();
    if (!port)
        return;
    CFontMetrics fm;
    port->FontMetrics(menuBarFont_, fm);
    textHeight_ = fm.ascent + fm.descent;
    // The width of a "0" in the bar's font is the spacing unit, so gaps scale with the font.
    unit_ = port->StringWidth(CString("0"), menuBarFont_, CFlags<unsigned int>());
    firstX_ = 2 * unit_;
    const CRectL b = GetBounds();
    textTop_ = (b.bottom - b.top - textHeight_) / 2;
    items_.clear();
    if (menuBar_) {
        int x = firstX_;
        for (unsigned int i = 0; i < menuBar_->MenuCount(); ++i) {
            CMenu* menu = menuBar_->GetMenu(i);
            // A null menu still gets an entry of width 0, which keeps list positions equal to menu
            // indexes.
            const int w = menu ? port->StringWidth(menu->GetText(), menuBarFont_, CFlags<unsigned int>()) : 0;
            items_.push_back({x, w});
            // Two units separate titles, one for the frame of each neighbour. With a unit of 7 and
            // titles 30 and 40 wide, the texts start at 14 and 58.
            x = x + w + 2 * unit_;
        }
    }
    laidOut_ = true;
}

// The text box of a title in pane coordinates. An index past the list gives a box of zero width at
// the left edge instead of reading out of range.
CRectL CMenuBarPane::GetItemBox(unsigned int index) const
{
    const CRectL b = GetBounds();
    CRectL r(b.left, b.top + textTop_, b.left, b.top + textTop_ + textHeight_);
    if (index < items_.size()) {
        r.left = b.left + items_[index].x;
        r.right = r.left + items_[index].width;
    }
    return r;
}

// The clickable and highlighted area: the text box widened by a unit per side, over the full bar
// height. In the example with a unit of 7 the frames run from 7 to 51 and 51 to 105, so they touch
// without a gap.
CRectL CMenuBarPane::GetItemFrame(unsigned int index) const
{
    const CRectL b = GetBounds(), box = GetItemBox(index);
    return CRectL(box.left - unit_, b.top, box.right + unit_, b.bottom);
}

void CMenuBarPane::RedrawItem(unsigned int index, bool now)
{
    if (IsVisible())
        RedrawContent(CRegion(GetItemFrame(index)), now);
}

void CMenuBarPane::SetState(const TMenuBarState& state, bool now)
{
    const TMenuBarState old = state_;
    // The new state is stored before the redraws, since Draw reads state_ and an immediate redraw
    // would otherwise show the old highlight.
    state_ = state;
    // An index of -1 means no title and is skipped, so opening the first menu from {-1, -1}
    // redraws title 0 alone.
    auto redraw = [&](int before, int after) {
        if (before == after)
            return;
        if (before >= 0)
            RedrawItem(unsigned(before), now);
        if (after >= 0)
            RedrawItem(unsigned(after), now);
    };
    redraw(old.rollover, state.rollover);
    redraw(old.open, state.open);
}

int CMenuBarPane::HitTestItem(const CPointD& point) const
{
    const CPointL p(int(point.h), int(point.v));
    for (unsigned int i = 0; i < items_.size(); ++i)
        if (Contains(GetItemFrame(i), p))
            return int(i);
    return -1;
}

void CMenuBarPane::ClearRollover()
{
    // Working on a copy leaves the open index untouched; if no rollover was set, SetState finds no
    // change and redraws nothing.
    TMenuBarState s = state_;
    s.rollover = -1;
    SetState(s, true);
}

void CMenuBarPane::CheckRollover(const CMouseState&)
{
    // Titles never show a rollover; only what an earlier state left is cleared.
    ClearRollover();
}

CBrush CMenuBarPane::GetEraser(CPointL* origin) const
{
    if (origin)
        *origin = CPointL();
    return CDrawTools::Get()->Brush_WindowFace();
}

void CMenuBarPane::Draw(const CViewState& s)
{
    UpdateLayout(false);
    CSystemPort* port = GetPort();
    if (!port)
        return;
    // Erasing comes before the menu bar test, so a pane without a menu bar still shows its
    // background.
    port->EraseRegion(s.GetDrawArea(), GetEraser(nullptr));
    if (!menuBar_)
        return;
    const bool live = IsActive() && IsAble();
    for (unsigned int i = 0; i < items_.size(); ++i) {
        CMenu* menu = menuBar_->GetMenu(i);
        if (!menu)
            continue;
        // An inactive or disabled pane shows no title as open, whatever state_ holds.
        const bool open = live && int(i) == state_.open;
        const unsigned int flags = live && menu->IsEnabled() ? 1u : open ? 1u : 3u;
        if (open) {
            port->FillRect(GetItemFrame(i), CDrawTools::Get()->Brush_3DSelect());
            // The white colour goes on a copy, so menuBarFont_ keeps its own for the other titles.
            CFont white(menuBarFont_);
            white.SetForeground(CColor(0xFFFFFF));
            port->DrawString(menu->GetText(), GetItemBox(i), white, kAlign_Left, kAlign_Top,
                             CFlags<unsigned int>(flags));
        } else {
            port->DrawString(menu->GetText(), GetItemBox(i), menuBarFont_, kAlign_Left, kAlign_Top,
                             CFlags<unsigned int>(flags));
        }
    }
}

void CMenuBarPane::MouseEnter(const CMouseState& m)
{
    UpdateLayout(false);
    CheckRollover(m);
}

void CMenuBarPane::MouseMove(const CMouseState& m)
{
    UpdateLayout(false);
    CheckRollover(m);
}

void CMenuBarPane::MouseMoveContextual(const CMouseState& m)
{
    UpdateLayout(false);
    CheckRollover(m);
}

void CMenuBarPane::MouseLeave()
{
    UpdateLayout(false);
    ClearRollover();
}

void CMenuBarPane::SetCursor(const CMouseState&)
{
    UpdateLayout(false);
    ArrowCursor().Set();
}

void CMenuBarPane::SetContextualCursor(const CMouseState& m)
{
    SetCursor(m);
}

void CMenuBarPane::Click(const CMouseClick& c)
{
    UpdateLayout(false);
    if (!IsActive() || !IsAble() || !menuBar_)
        return;
    const int index = HitTestItem(c.GetPosition());
    if (index < 0)
        return;
    CMenu* menu = menuBar_->GetMenu(unsigned(index));
    // Title frames with a null menu can be hit but open nothing. The click's time lets the menu
    // turn down a click through BeforeClosed.
    if (!menu || menu->BeforeClosed(c.GetTime()))
        return;
    const CRectL frame = GetItemFrame(unsigned(index));
    // The menu's corner goes one pixel below the title's frame, converted to global coordinates.
    // The popup receives a copy of the click moved to that point, and the original stays as it
    // was.
    CPointL at(frame.left, frame.bottom + 1);
    LocalToGlobal(at);
    CMouseClick click(c);
    click.SetPosition(CPointD(at.h, at.v));
    const TMenuBarState before = state_;
    SetState(TMenuBarState{state_.rollover, index}, true);
    // The state for after the popup: no rollover, and the open index from before the click. It is
    // applied on the normal and the throwing path alike, so an exception can't leave the title
    // highlighted.
    const TMenuBarState after{-1, before.open};
    try {
        menu->Popup(GetMenuReceiver(), click, 0, 0, nullptr);
    } catch (...) {
        SetState(after, true);
        throw;
    }
    SetState(after, true);
}

} // namespace Kalvex
