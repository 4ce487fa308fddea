/*
 * Ties a drawn radio button to a CToolSet. Each constructor ends in Bind, which registers the
 * button with the set, looks up its group and tool by the button's own id and takes the first on
 * or off state. A click goes to the tool, then to the set; the lit state comes back through
 * UpdateSelection, which compares the set's selection with the button's links. Those links are
 * plain pointers, so the Void methods clear them and DestructPane takes the button off the set's
 * list.
 */
#include "framework/controls/drawn/CToolButton.h"

#include "framework/controls/drawn/CToolGrid.h"
#include "framework/controls/drawn/CToolSet.h"
#include "framework/controls/native/CWidgetSkin.h"
#include "framework/drawing/CRegion.h"
#include "framework/drawing/CSystemPort.h"
#include "framework/foundation/CKeyboardMod.h"
#include "framework/foundation/CSystemTime.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/LumoReaders.h"
#include "framework/ui/CMouseState.h"
#include "framework/ui/CViewState.h"

namespace Kalvex {

namespace {

CPaneBuilder<CToolButton> gToolButtonBuilder("CToolButton");

double Keep(double x)
{
    return x;
}

} // namespace

CPaneBuilder<CToolButton>* CToolButton::GetBuilder()
{
    return &gToolButtonBuilder;
}

void CPaneBuilder<CToolButton>::Measure(CContext& context, CExpressView& ev)
{
    CLumoMetrics& m = ev.Metrics();
    // Defaults go in before the base measures, and a size the layout gives is kept.
    if (!CLumoMetrics::IsSet(m.width))
        m.width = 26;
    if (!CLumoMetrics::IsSet(m.height))
        m.height = 22;
    CPaneBuilder<CCustomButton>::Measure(context, ev);
}

CView* CPaneBuilder<CToolButton>::Build(CView& parent, CExpressView& ev)
{
    return new CToolButton(parent, ev);
}

CToolButton::CToolButton(CView& parent, CExpressView& layout)
    : CCustomButton(parent, layout, LumoFrame(layout, &parent), LumoViewOptions(layout, 0u),
                    LumoViewBinding(layout, 0u), LumoViewID(layout, CObjID()), kRadioButton, kOff)
{
    Bind(layout.Get_TObjID("tool_set", kTool_DefaultSet));
}

CToolButton::CToolButton(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                         CObjID id, CObjID setID)
    : CCustomButton(parent, frame, options, binding, id, kRadioButton, kOff)
{
    Bind(setID);
}

CToolButton::CToolButton(CToolGrid& grid, const CPointL& cell, CObjID id, CObjID setID)
    : CCustomButton(grid, grid.CellBounds(cell), CFlags<unsigned int>(), CFlags<unsigned int>(kBind_FixedTopLeft), id,
                    kRadioButton, kOff)
{
    Bind(setID);
}

CToolButton::~CToolButton()
{
    // In a destructor this call reaches this class's version, so the button leaves its set before
    // the base parts go.
    DestructPane();
}

void CToolButton::Bind(CObjID setID)
{
    // With no such set all three links stay null: the button draws no icon and a click selects
    // nothing.
    set_ = CToolSet::FindSet(setID);
    group_ = nullptr;
    tool_ = nullptr;
    if (!set_)
        return;
    set_->AddButton(*this);
    set_->Find(ID(), group_, tool_);
    UpdateValue(false);
}

void CToolButton::DestructPane()
{
    // Clearing set_ lets a second call, such as the destructor's after an earlier DestructPane,
    // skip the removal.
    if (set_) {
        set_->RemoveButton(*this);
        set_ = nullptr;
    }
    CCustomButton::DestructPane();
}

void CToolButton::VoidSet(CToolSet* set)
{
    if (set_ == set)
        set_ = nullptr;
}

void CToolButton::VoidGroup(CToolGroup* group)
{
    if (group_ != group)
        return;
    group_ = nullptr;
    // GetTool returns tool_ before it looks at group_, so the tool must go with its group.
    tool_ = nullptr;
}

void CToolButton::VoidTool(CTool* tool)
{
    // Left with its group alone it would turn into a group button.
    if (tool && tool_ == tool) {
        tool_ = nullptr;
        group_ = nullptr;
    }
}

CTool* CToolButton::GetTool() const
{
    if (tool_)
        return tool_;
    return group_ ? group_->SelectedTool() : nullptr;
}

const CIconSet* CToolButton::GetIcon() const
{
    CTool* t = GetTool();
    return t ? &t->GetIcon() : nullptr;
}

void CToolButton::UpdateSelection(CToolGroup* group, CTool* tool, bool redraw)
{
    // A button for group G and tool T lights for (G, T) but not (G, U); a group button of G lights
    // for both. Without a group it stays off, even when the selection is null too.
    const bool on = group_ && group_ == group && (!tool_ || tool_ == tool);
    const EButtonValue before = GetValue();
    Set(on);
    if (redraw && GetValue() != before)
        UpdateContent();
}

void CToolButton::UpdateValue(bool redraw)
{
    if (set_)
        UpdateSelection(set_->SelectedGroup(), set_->SelectedTool(), redraw);
}

bool CToolButton::ButtonClicked(const CKeyboardMod&, const CSystemTime&)
{
    if (set_)
        set_->SelectTool(GetTool());
    return true;
}

void CToolButton::Click(const CMouseClick& c)
{
    if (!IsActive() || !IsAble())
        return;
    // The tool hears of the click before the selection changes. ButtonClicked asks GetTool again,
    // so a group button selects its group's tool as it stands after this call.
    if (CTool* t = GetTool())
        t->ButtonClick(*this, c);
    ButtonClicked(c.GetModifiers(), c.GetTime());
}

bool CToolButton::MultiClick(const CMouseClick&, unsigned int count)
{
    CTool* t = GetTool();
    return t ? t->ButtonMultiClick(count) : false;
}

CPointL CToolButton::IconOrigin(const CRectL& b, const CPointL& size)
{
    // A 16 by 16 icon in a 27 by 22 button at 0, 0 lands at 5, 3, with 5 units free on the left
    // and 6 on the right.
    return CPointL(b.left + ((b.right - b.left) - size.h) / 2, b.top + ((b.bottom - b.top) - size.v) / 2);
}

void CToolButton::Draw(const CViewState& s)
{
    CSystemPort* port = s.GetPort() ? s.GetPort() : GetPort();
    if (!port)
        return;
    const CRectL b = GetBounds();
    port->FillRect(b, GetEraser(nullptr));
    const CFlags<unsigned int> state = GetButtonFlags();
    // A pressed button looks lit even while its value is still off.
    const bool lit = GetValue() == kOn || state.IsSet(kPressed);
    const bool hover = state.IsSet(kRollover);
    const bool able = IsActive() && IsAble();
    if (lit || hover) {
        CWidgetSkin skin(this, s.GetDrawArea().GetBounds(), port);
        skin.DrawRoundedRectButton(b, able, lit, false, false, hover);
    }
    if (const CIconSet* set = GetIcon()) {
        const CIcon icon = able ? set->State(true, true, false, hover) : set->Disabled();
        port->Plot(icon, IconOrigin(b, set->Size()), 0, 0, &Keep);
    }
}

} // namespace Kalvex
