#include "framework/controls/native/CGridPane.h"

#include <cstdint>

#include "framework/foundation/KalvexMath.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/LumoReaders.h"

namespace Kalvex {

namespace {

CPaneBuilder<CGridPane> gGridPaneBuilder("CGridPane");

// The common name, then its _x and _y forms over it.
CPointL ReadPair(const CExpressView& ev, const char* name, const CPointL& d)
{
    CPointL p = d;
    int v;
    if (ev.Find_num32(name, v))
        p = CPointL(v, v);
    const std::string base(name);
    if (ev.Find_num32((base + "_x").c_str(), v))
        p.h = v;
    if (ev.Find_num32((base + "_y").c_str(), v))
        p.v = v;
    return p;
}

// One axis of a grid's extent: the inputs pinned to what a view holds, so that the
// 64-bit products and sums cannot overflow, and the result pinned again.
int GridExtent(int frameBefore, int frameAfter, int count, int size, int spacing)
{
    const std::int64_t n = PinCoordinate(count);
    return PinCoordinate(std::int64_t(PinCoordinate(frameBefore)) + PinCoordinate(frameAfter) + n * PinCoordinate(size)
                         + (n - 1) * PinCoordinate(spacing));
}

// The place of a cell along one axis, from the grid's start.
int CellStart(int start, int frameBefore, int size, int spacing, int cell)
{
    return PinCoordinate(std::int64_t(start) + PinCoordinate(frameBefore)
                         + (std::int64_t(PinCoordinate(size)) + PinCoordinate(spacing)) * PinCoordinate(cell));
}

CRectL GridFrame(const CPointL& origin, const CPointL& count, const CPointL& size, const CPointL& spacing,
                 const CRectL& frame)
{
    CPointL extent = CGridPane::MeasureGrid(count, size, spacing, frame);
    int left = PinCoordinate(std::int64_t(origin.h) - frame.left);
    int top = PinCoordinate(std::int64_t(origin.v) - frame.top);
    return CRectL(left, top, PinCoordinate(std::int64_t(left) + extent.h), PinCoordinate(std::int64_t(top) + extent.v));
}

} // namespace

CGridPane::CGridPane(CView& parent, const CPointL& origin, const CPointL& cellCount, const CPointL& cellSize,
                     const CPointL& cellSpacing, const CRectL& frameSize, CFlags<unsigned int> options,
                     CFlags<unsigned int> binding, CObjID id)
    : CPane(parent, GridFrame(origin, cellCount, cellSize, cellSpacing, frameSize), options, binding, id),
      frame_(frameSize), count_(cellCount), size_(cellSize), spacing_(cellSpacing)
{}

CGridPane::CGridPane(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                     CObjID id, const CPointL& cellCount, const CPointL& cellSize, const CPointL& cellSpacing,
                     const CRectL& frameSize)
    : CPane(parent, frame, options, binding, id), frame_(frameSize), count_(cellCount), size_(cellSize),
      spacing_(cellSpacing)
{}

CGridPane::CGridPane(CView& parent, CExpressView& layout, const CPointL& cellCount, const CPointL& cellSize,
                     const CPointL& cellSpacing, const CRectL& frameSize)
    : CPane(parent, layout), frame_(frameSize), count_(cellCount), size_(cellSize), spacing_(cellSpacing)
{}

CGridPane::CGridPane(CView& parent, CExpressView& layout) : CPane(parent, layout)
{
    ReadGrid(layout, count_, size_, spacing_, frame_);
}

CGridPane::~CGridPane() = default;

CPaneBuilder<CGridPane>* CGridPane::GetBuilder()
{
    return &gGridPaneBuilder;
}

void CGridPane::ReadGrid(const CExpressView& ev, CPointL& count, CPointL& size, CPointL& spacing, CRectL& frame)
{
    count = ReadPair(ev, "cell_count", CPointL(1, 1));
    size = ReadPair(ev, "cell_size", CPointL(1, 1));
    spacing = ReadPair(ev, "cell_spacing", CPointL(0, 0));
    frame = LumoFrameSize(ev, CRectL(0, 0, 0, 0));
}

void CPaneBuilder<CGridPane>::Measure(CContext& context, CExpressView& ev)
{
    CPointL count, size, spacing;
    CRectL frame;
    CGridPane::ReadGrid(ev, count, size, spacing, frame);
    const CPointL extent = CGridPane::MeasureGrid(count, size, spacing, frame);
    CLumoMetrics& m = ev.Metrics();
    if (!CLumoMetrics::IsSet(m.width))
        m.width = extent.h;
    if (!CLumoMetrics::IsSet(m.height))
        m.height = extent.v;
    CPaneBuilder<CPane>::Measure(context, ev);
}

CView* CPaneBuilder<CGridPane>::Build(CView& parent, CExpressView& ev)
{
    return new CGridPane(parent, ev);
}

CPointL CGridPane::MeasureGrid(const CPointL& count, const CPointL& size, const CPointL& spacing, const CRectL& frame)
{
    return CPointL(GridExtent(frame.left, frame.right, count.h, size.h, spacing.h),
                   GridExtent(frame.top, frame.bottom, count.v, size.v, spacing.v));
}

void CGridPane::GetCellBounds(const CPointL& cell, CRectL& r) const
{
    CRectL b = GetBounds();
    r.left = CellStart(b.left, frame_.left, size_.h, spacing_.h, cell.h);
    r.top = CellStart(b.top, frame_.top, size_.v, spacing_.v, cell.v);
    r.right = PinCoordinate(std::int64_t(r.left) + PinCoordinate(size_.h));
    r.bottom = PinCoordinate(std::int64_t(r.top) + PinCoordinate(size_.v));
}

CRectL CGridPane::CellBounds(const CPointL& cell) const
{
    CRectL r;
    GetCellBounds(cell, r);
    return r;
}

void CGridPane::GetInterior(CRectL& r, unsigned int index) const
{
    if (count_.h > 0 && count_.v > 0) {
        unsigned int columns = static_cast<unsigned int>(count_.h);
        GetCellBounds(CPointL(static_cast<int>(index % columns), static_cast<int>(index / columns)), r);
        return;
    }
    CRectL b = GetBounds();
    const int left = CellStart(b.left, frame_.left, 0, 0, 0), top = CellStart(b.top, frame_.top, 0, 0, 0);
    r = CRectL(left, top, left, top);
}

} // namespace Kalvex
