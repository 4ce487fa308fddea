#include "framework/controls/native/CGridPane.h"

namespace Kalvex {

namespace {

CRectL GridFrame(const CPointL& origin, const CPointL& count, const CPointL& size, const CPointL& spacing,
                 const CRectL& frame)
{
  CPointL extent = CGridPane::MeasureGrid(count, size, spacing, frame);
  int left = origin.h - frame.left;
  int top = origin.v - frame.top;
  return CRectL(left, top, left + extent.h, top + extent.v);
}

}  // namespace

CGridPane::CGridPane(CView& parent, const CPointL& origin, const CPointL& cellCount, const CPointL& cellSize,
                     const CPointL& cellSpacing, const CRectL& frameSize, CFlags<unsigned int> options,
                     CFlags<unsigned int> binding, CObjID id)
    : CPane(parent, GridFrame(origin, cellCount, cellSize, cellSpacing, frameSize), options, binding, id),
      frame_(frameSize), count_(cellCount), size_(cellSize), spacing_(cellSpacing)
{
}

CGridPane::CGridPane(CView& parent, const CRectL& frame, CFlags<unsigned int> options,
                     CFlags<unsigned int> binding, CObjID id, const CPointL& cellCount, const CPointL& cellSize,
                     const CPointL& cellSpacing, const CRectL& frameSize)
    : CPane(parent, frame, options, binding, id),
      frame_(frameSize), count_(cellCount), size_(cellSize), spacing_(cellSpacing)
{
}

CGridPane::~CGridPane() = default;

CPointL CGridPane::MeasureGrid(const CPointL& count, const CPointL& size, const CPointL& spacing,
                               const CRectL& frame)
{
  return CPointL(frame.left + frame.right + count.h * size.h + (count.h - 1) * spacing.h,
                 frame.top + frame.bottom + count.v * size.v + (count.v - 1) * spacing.v);
}

void CGridPane::GetCellBounds(const CPointL& cell, CRectL& r) const
{
  CRectL b = GetBounds();
  r.left = b.left + frame_.left + (size_.h + spacing_.h) * cell.h;
  r.top = b.top + frame_.top + (size_.v + spacing_.v) * cell.v;
  r.right = r.left + size_.h;
  r.bottom = r.top + size_.v;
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
  r = CRectL(b.left + frame_.left, b.top + frame_.top, b.left + frame_.left, b.top + frame_.top);
}

}  // namespace Kalvex
