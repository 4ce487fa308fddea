/*
 * Builds a grid of fixed-size tool cells with an optional divider along one side. The tool_frame
 * value picks both the margins, in FrameSize, and the drawn style, in FrameStyle, so a new value
 * needs a case in each. Measure works out the size from the layout before a pane exists, while the
 * constructors pass cell size and margins to CGridPane.
 */
#include "framework/controls/drawn/CToolGrid.h"

#include <cstdint>

#include "framework/controls/native/CFrameGraphic.h"
#include "framework/drawing/CRegion.h"
#include "framework/drawing/CSystemPort.h"
#include "framework/foundation/KalvexMath.h"
#include "framework/layout/CExpressView.h"
#include "framework/ui/CViewState.h"

namespace Kalvex {

namespace {

CPaneBuilder<CToolGrid> gToolGridBuilder("CToolGrid");

// The 30 and 26 in Measure are these sizes plus one, so change them together.
const CPointL kCellSize(29, 25);

EFrameStyle FrameStyle(int toolFrame)
{
    switch (toolFrame) {
    case kToolFrame_LDiv:
        return kDividerLeft;
    case kToolFrame_TDiv:
        return kDividerTop;
    case kToolFrame_RDiv:
        return kDividerRight;
    case kToolFrame_BDiv:
        return kDividerBottom;
    default:
        return kFrameEmpty;
    }
}

CPointL CellCount(const CExpressView& ev)
{
    // ReadGrid fills all four, but just the count is used: the grid supplies its own cell size,
    // spacing and margins.
    CPointL count, size, spacing;
    CRectL frame;
    CGridPane::ReadGrid(ev, count, size, spacing, frame);
    return count;
}

} // namespace

CPaneBuilder<CToolGrid>* CToolGrid::GetBuilder()
{
    return &gToolGridBuilder;
}

void CPaneBuilder<CToolGrid>::SetGlobals(CExpressView& ev)
{
    // Lets a layout write these names as its tool_frame value.
    ev.SetGlobal_num32("kToolFrame_Normal", kToolFrame_Normal);
    ev.SetGlobal_num32("kToolFrame_LDiv", kToolFrame_LDiv);
    ev.SetGlobal_num32("kToolFrame_TDiv", kToolFrame_TDiv);
    ev.SetGlobal_num32("kToolFrame_RDiv", kToolFrame_RDiv);
    ev.SetGlobal_num32("kToolFrame_BDiv", kToolFrame_BDiv);
}

void CPaneBuilder<CToolGrid>::Measure(CContext& context, CExpressView& ev)
{
    CLumoMetrics& m = ev.Metrics();
    if (!CLumoMetrics::IsSet(m.width) || !CLumoMetrics::IsSet(m.height)) {
        const CRectL f = CToolGrid::FrameSize(ev.Get_num32("tool_frame", kToolFrame_Normal));
        const CPointL n = CellCount(ev);
        // Four columns with kToolFrame_LDiv give 30 * 4 - 1 + 4 + 0 = 123. The product is taken in
        // 64 bits and then pinned, so a huge count doesn't overflow.
        if (!CLumoMetrics::IsSet(m.width))
            m.width = PinCoordinate(30 * std::int64_t(PinCoordinate(n.h)) - 1 + f.left + f.right);
        if (!CLumoMetrics::IsSet(m.height))
            m.height = PinCoordinate(26 * std::int64_t(PinCoordinate(n.v)) - 1 + f.top + f.bottom);
    }
    CPaneBuilder<CGridPane>::Measure(context, ev);
}

CView* CPaneBuilder<CToolGrid>::Build(CView& parent, CExpressView& ev)
{
    return new CToolGrid(parent, ev);
}

// The result is four margins, not a rectangle: kToolFrame_LDiv takes 4 units on the left, 1 above
// and below and none on the right. Unknown values get no margins, matching the empty style.
CRectL CToolGrid::FrameSize(int toolFrame)
{
    switch (toolFrame) {
    case kToolFrame_LDiv:
        return CRectL(4, 1, 0, 1);
    case kToolFrame_TDiv:
        return CRectL(1, 4, 1, 0);
    case kToolFrame_RDiv:
        return CRectL(0, 1, 3, 1);
    case kToolFrame_BDiv:
        return CRectL(1, 0, 1, 3);
    default:
        return CRectL(0, 0, 0, 0);
    }
}

// The value is read twice because the base needs the margins before toolFrame_ is initialised.
CToolGrid::CToolGrid(CView& parent, CExpressView& layout)
    : CGridPane(parent, layout, CellCount(layout), kCellSize, CPointL(0, 0),
                FrameSize(layout.Get_num32("tool_frame", kToolFrame_Normal))),
      toolFrame_(layout.Get_num32("tool_frame", kToolFrame_Normal))
{}

CToolGrid::CToolGrid(CView& parent, const CPointL& origin, const CPointL& cellCount, CFlags<unsigned int> options,
                     CFlags<unsigned int> binding, CObjID id, int toolFrame)
    : CGridPane(parent, origin, cellCount, kCellSize, CPointL(0, 0), FrameSize(toolFrame), options, binding, id),
      toolFrame_(toolFrame)
{}

CToolGrid::~CToolGrid() = default;

void CToolGrid::Draw(const CViewState& s)
{
    const CFrameGraphic graphic(GetBounds(), FrameStyle(toolFrame_));
    CSystemPort* port = s.GetPort() ? s.GetPort() : GetPort();
    if (port)
        port->DrawGraphic(graphic);
    CRegion inside;
    // The background is confined to the part of the draw area inside the frame, so it doesn't
    // paint over the divider just drawn. This step runs even without a port.
    if (CRegion::IntersectF(s.GetDrawArea(), CRegion(graphic.GetInterior()), inside))
        PaintBehind(CViewState(s, inside));
}

} // namespace Kalvex
