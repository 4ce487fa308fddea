#include "framework/sheets/CCellSheet.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "framework/drawing/CBrush.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/LumoReaders.h"
#include "framework/ui/CViewState.h"

namespace Kalvex {

namespace {

CPaneBuilder<CCellSheet> gCellSheetBuilder("CCellSheet");

// Pitch products and sums of large sheets stay within what a coordinate can hold.
int Saturate(std::int64_t v)
{
    return int(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

bool IsEmptyRect(const CRectL& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

CRectL Intersection(const CRectL& a, const CRectL& b)
{
    return CRectL(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                  std::min(a.bottom, b.bottom));
}

CPointL NotNegative(const CPointL& p)
{
    return CPointL(std::max(p.h, 0), std::max(p.v, 0));
}

CRectL NotNegative(const CRectL& r)
{
    return CRectL(std::max(r.left, 0), std::max(r.top, 0), std::max(r.right, 0), std::max(r.bottom, 0));
}

// The smallest k >= 0 with start + k * pitch > limit along a strip of equal steps;
// kNever when the steps never pass the limit.
constexpr std::int64_t kNever = INT64_MAX;

std::int64_t StepsBeyond(std::int64_t start, std::int64_t pitch, std::int64_t limit)
{
    if (start > limit)
        return 0;
    if (pitch <= 0)
        return kNever;
    return (limit - start) / pitch + 1;
}

} // namespace

// --- Items

CCellSheetItem::~CCellSheetItem()
{
    sheet_.VoidCell(this);
}

int CCellSheetItem::GetIndex() const
{
    return sheet_.CellItemIndex(this);
}

CPointL CCellSheetItem::GetSize()
{
    UpdateSize();
    return size_;
}

void CCellSheetItem::UpdateSize()
{
    if (flags_ & kSizeValid)
        return;
    const CRectL v = sheet_.GetView(), m = sheet_.GetSheetMargin();
    const CPointL available(std::max(0, Saturate(std::int64_t(v.right) - v.left - m.left - m.right)),
                            std::max(0, Saturate(std::int64_t(v.bottom) - v.top - m.top - m.bottom)));
    size_ = CalculateSize(available);
    flags_ |= kSizeValid;
}

void CCellSheetItem::RecalculateSize()
{
    InvalidateSize();
    UpdateSize();
}

CPointL CCellSheetItem::CalculateSize(const CPointL&)
{
    return sheet_.GetCellSize();
}

void CCellSheetItem::RedrawCell(bool now)
{
    sheet_.RedrawCell(GetIndex(), now);
}

void CCellSheetItem::DrawCell(int index, const CRectL& cellRect, const CRectL& frameRect, CRegion& remaining,
                              CRegion& frames, CRegion& selection)
{
    sheet_.DrawSheetCell(index, cellRect, frameRect, remaining, frames, selection, false);
}

bool CCellSheetItem::TestRollover(int index, int x, int y, int& part)
{
    return sheet_.TestCellRollover(index, x, y, part);
}

CMenu* CCellSheetItem::GetCellContextMenu(int index, int x, int y, bool* select)
{
    return sheet_.GetSheetCellContextMenu(index, x, y, select);
}

void CCellSheetItem::SetCellCursor(const CMouseState& state, int index, int x, int y)
{
    sheet_.SetSheetCellCursor(state, index, x, y);
}

void CCellSheetItem::SetCellContextCursor(const CMouseState& state, int index, int x, int y)
{
    sheet_.SetSheetCellContextCursor(state, index, x, y);
}

void CCellSheetItem::ClickCell(const CMouseClick& click, int index, int x, int y)
{
    sheet_.ClickSheetCell(click, index, x, y);
}

void CCellSheetItem::ClickCellContext(const CMouseClick& click, int index, int x, int y)
{
    sheet_.ClickSheetCellContext(click, index, x, y);
}

bool CCellSheetItem::MultiClickCell(const CMouseClick& click, unsigned int count, int index, int x, int y)
{
    return sheet_.MultiClickSheetCell(click, count, index, x, y);
}

// --- Construction

CPaneBuilder<CCellSheet>* CCellSheet::GetBuilder()
{
    return &gCellSheetBuilder;
}

CView* CPaneBuilder<CCellSheet>::Build(CView& parent, CExpressView& ev)
{
    return new CCellSheet(parent, ev);
}

CCellSheet::CCellSheet(CView& parent, CExpressView& layout)
    : CSheet(parent, layout), margin_(NotNegative(LumoFrameSize(layout, CRectL()))),
      size_(NotNegative(LumoCellSize(layout, CPointL()))), spacing_(NotNegative(LumoCellSpacing(layout, CPointL()))),
      count_(std::max(0, LumoCellCount(layout, 0)))
{
    StoreOptions(LumoCellOptions(layout, 0u).Value());
    UpdateSheetBounds(true, true, false);
}

CCellSheet::CCellSheet(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                       CObjID id, CFlags<unsigned int> cellOptions, const CRectL& margin, const CPointL& cellSize,
                       const CPointL& spacing, int count)
    : CSheet(parent, frame, options, binding, 0, 0, id), margin_(NotNegative(margin)), size_(NotNegative(cellSize)),
      spacing_(NotNegative(spacing)), count_(std::max(0, count))
{
    StoreOptions(cellOptions.Value());
    UpdateSheetBounds(true, true, false);
}

CCellSheet::CCellSheet(CView& parent, CExpressView& layout, const CRectL& frame, CFlags<unsigned int> options,
                       CFlags<unsigned int> binding, CObjID id, CFlags<unsigned int> cellOptions, const CRectL& margin,
                       const CPointL& cellSize, const CPointL& spacing, int count)
    : CSheet(parent, layout, frame, options, binding, 0, 0, id), margin_(NotNegative(margin)),
      size_(NotNegative(cellSize)), spacing_(NotNegative(spacing)), count_(std::max(0, count))
{
    StoreOptions(cellOptions.Value());
    UpdateSheetBounds(true, true, false);
}

CCellSheet::~CCellSheet()
{
    DisposeCells();
}

void CCellSheet::StoreOptions(unsigned int options)
{
    flags_ = (flags_ & kMatrixValid) | ((options & 0x3FFu) << 1);
}

void CCellSheet::ClearTransients()
{
    rolloverCell_ = -1;
    rolloverPart_ = 0;
    clickCell_ = -1;
}

// --- Items

CCellSheetItem* CCellSheet::GetCellItem(int index) const
{
    if (!cells_ || index < 0)
        return nullptr;
    return cells_->Get(std::uint64_t(index));
}

int CCellSheet::CellItemIndex(const CCellSheetItem* item) const
{
    if (!item || !cells_)
        return -1;
    return int(cells_->IndexOf(item));
}

void CCellSheet::SetCellList(CellList* list)
{
    if (list == cells_)
        return;
    DisposeCells();
    cells_ = list;
}

void CCellSheet::DisposeCells()
{
    CellList* list = cells_;
    if (!list)
        return;
    cells_ = nullptr;
    const std::uint64_t n = list->Count();
    for (std::uint64_t i = 0; i < n; ++i)
        if (CCellSheetItem* item = list->Get(i))
            VoidCell(item);
    for (std::uint64_t i = n; i-- > 0;)
        delete list->Get(i);
    delete list;
}

void CCellSheet::InvalidateCellSizes()
{
    for (int i = 0, n = ItemLimit(); i < n; ++i)
        if (CCellSheetItem* item = GetCellItem(i))
            item->InvalidateSize();
}

void CCellSheet::RebuildCells(bool now)
{
    ClearTransients();
    SelectNone(0, false);
    DisposeCells();
    const int count = BuildCells();
    // Forced: new items of the same count may have other sizes, and the bounds must cover them.
    SetCellInfo(count, size_, spacing_, margin_, HasOption(kCellSheet_FlowRight), HasOption(kCellSheet_OneDimension),
                HasOption(kCellSheet_SizeVariable), HasOption(kCellSheet_VariableResizes), true, false, true);
    RedrawView(now);
}

void CCellSheet::RemoveAllCells(bool now)
{
    ClearTransients();
    SelectNone(0, false);
    DisposeCells();
    SetCellInfo(0, size_, spacing_, margin_, HasOption(kCellSheet_FlowRight), HasOption(kCellSheet_OneDimension),
                HasOption(kCellSheet_SizeVariable), HasOption(kCellSheet_VariableResizes), true, false, false);
    RedrawView(now);
}

void CCellSheet::InitializeView()
{
    CSheet::InitializeView();
    RebuildCells(false);
}

void CCellSheet::DestructPane()
{
    DisposeCells();
    CSheet::DestructPane();
}

// --- Geometry

bool CCellSheet::IsVariableColumn() const
{
    return HasOption(kCellSheet_OneDimension) && HasOption(kCellSheet_SizeVariable) && !HasOption(kCellSheet_FlowRight);
}

bool CCellSheet::IsVariableRow() const
{
    return HasOption(kCellSheet_OneDimension) && HasOption(kCellSheet_SizeVariable) && HasOption(kCellSheet_FlowRight);
}

int CCellSheet::CellExtent(int index)
{
    const bool column = IsVariableColumn();
    if (CCellSheetItem* item = GetCellItem(index)) {
        const CPointL s = item->GetSize();
        return column ? s.v : s.h;
    }
    const CPointL a = ActualCellSize();
    return column ? a.v : a.h;
}

void CCellSheet::CalculateSheetMatrix(CPointL& matrix)
{
    const CRectL v = GetView();
    const std::int64_t w = std::int64_t(v.right) - v.left, h = std::int64_t(v.bottom) - v.top;
    const CPointL s = size_, p = spacing_;
    const CRectL m = margin_;
    const std::int64_t n = count_;
    std::int64_t effectiveW = s.h, effectiveH = s.v, c = 0, r = 0;
    const bool flow = HasOption(kCellSheet_FlowRight);
    if (HasOption(kCellSheet_OneDimension)) {
        if (!flow) {
            c = 1, r = n;
            effectiveW = std::max<std::int64_t>(w - m.left - m.right, s.h);
        } else {
            r = 1, c = n;
            effectiveH = std::max<std::int64_t>(h - m.top - m.bottom, s.v);
        }
    } else if (!flow) {
        if (s.h >= 1) {
            c = std::max<std::int64_t>(
                1, std::max<std::int64_t>(0, w - m.left - m.right + p.h) / (std::int64_t(s.h) + p.h));
            r = (n + c - 1) / c;
        }
    } else if (s.v >= 1) {
        r = std::max<std::int64_t>(1,
                                   std::max<std::int64_t>(0, h - m.top - m.bottom + p.v) / (std::int64_t(s.v) + p.v));
        c = (n + r - 1) / r;
    }
    matrix = CPointL(Saturate(c), Saturate(r));
    const bool valid = n >= 1 && effectiveW >= 1 && effectiveH >= 1;
    flags_ = valid ? flags_ | kMatrixValid : flags_ & ~kMatrixValid;
}

CPointL CCellSheet::ActualCellSize() const
{
    const CRectL v = GetView();
    const std::int64_t w = std::int64_t(v.right) - v.left, h = std::int64_t(v.bottom) - v.top;
    const CPointL s = size_, p = spacing_;
    const CRectL m = margin_;
    const bool flow = HasOption(kCellSheet_FlowRight);
    if (HasOption(kCellSheet_OneDimension)) {
        if (!flow)
            return CPointL(Saturate(std::max<std::int64_t>(w - m.left - m.right, s.h)), s.v);
        return CPointL(s.h, Saturate(std::max<std::int64_t>(h - m.top - m.bottom, s.v)));
    }
    if (HasOption(kCellSheet_FillEmpty)) {
        if (!flow) {
            const std::int64_t c = matrix_.h;
            const std::int64_t spare = w - m.left - m.right + p.h - (std::int64_t(s.h) + p.h) * c;
            return CPointL(c > 0 && spare >= 1 ? Saturate(s.h + spare / c) : s.h, s.v);
        }
        const std::int64_t r = matrix_.v;
        const std::int64_t spare = h - m.top - m.bottom + p.v - (std::int64_t(s.v) + p.v) * r;
        return CPointL(s.h, r > 0 && spare >= 1 ? Saturate(s.v + spare / r) : s.v);
    }
    return s;
}

void CCellSheet::CalculateSheetBounds(CRectL& bounds)
{
    bounds = CRectL();
    if (!IsMatrixValid())
        return;
    const CPointL a = ActualCellSize(), p = spacing_;
    const CRectL m = margin_;
    const std::int64_t c = matrix_.h, r = matrix_.v;
    std::int64_t right = std::int64_t(m.left) + c * (std::int64_t(a.h) + p.h) - p.h + m.right;
    std::int64_t bottom = std::int64_t(m.top) + r * (std::int64_t(a.v) + p.v) - p.v + m.bottom;
    if (IsVariableColumn() || IsVariableRow()) {
        // Cells past the items all take the actual size, so huge counts cost no more.
        const int items = ItemLimit();
        std::int64_t sum = std::int64_t(count_ - items) * CellExtent(items);
        for (int i = 0; i < items; ++i)
            sum += CellExtent(i);
        if (IsVariableColumn())
            bottom = std::int64_t(m.top) + m.bottom + (r - 1) * p.v + sum;
        else
            right = std::int64_t(m.left) + m.right + (c - 1) * p.h + sum;
    }
    bounds.right = Saturate(right);
    bounds.bottom = Saturate(bottom);
}

void CCellSheet::UpdateSheetBounds(bool home, bool redraw, bool now)
{
    if (HasOption(kCellSheet_SizeVariable) && HasOption(kCellSheet_VariableResizes))
        InvalidateCellSizes();
    CalculateSheetMatrix(matrix_);
    CRectL b;
    CalculateSheetBounds(b);
    if (home)
        SetViewBounds(b, CPointL(0, 0), 0, 0, nullptr, redraw);
    else
        SetBounds(b, redraw);
    ClearTransients();
    if (redraw && now && IsVisible())
        UpdateAll(true);
}

void CCellSheet::AdjustView(const CRectL& delta)
{
    CSheet::AdjustView(delta);
    UpdateSheetBounds(false, true, false);
}

CRectL CCellSheet::GetSheetFrame()
{
    return GetBounds();
}

CRectL CCellSheet::GetSheetRect()
{
    const CRectL b = GetBounds();
    if (IsEmptyRect(b))
        return b;
    return CRectL(b.left + margin_.left, b.top + margin_.top, b.right - margin_.right, b.bottom - margin_.bottom);
}

CRectL CCellSheet::GetCellRect(const CPointL& cell)
{
    const CRectL b = GetBounds();
    const CPointL a = ActualCellSize(), p = spacing_;
    std::int64_t x = 0, y = 0, w = a.h, h = a.v;
    if (IsVariableColumn() || IsVariableRow()) {
        const bool column = IsVariableColumn();
        const int along = column ? cell.v : cell.h;
        const int gap = column ? p.v : p.h;
        std::int64_t offset = 0, extent = 0;
        if (along >= 0) {
            const int items = std::min(along, ItemLimit());
            for (int i = 0; i < items; ++i)
                offset += std::int64_t(CellExtent(i)) + gap;
            offset += std::int64_t(along - items) * (std::int64_t(CellExtent(items)) + gap);
            extent = CellExtent(along);
        }
        if (column)
            y = offset, h = extent;
        else
            x = offset, w = extent;
    } else {
        x = (std::int64_t(a.h) + p.h) * cell.h;
        y = (std::int64_t(a.v) + p.v) * cell.v;
    }
    const std::int64_t left = std::int64_t(b.left) + margin_.left + x, top = std::int64_t(b.top) + margin_.top + y;
    return CRectL(Saturate(left), Saturate(top), Saturate(left + w), Saturate(top + h));
}

CRectL CCellSheet::GetCellFrame(const CPointL& cell)
{
    const CRectL r = GetCellRect(cell);
    if (IsEmptyRect(r))
        return r;
    return CRectL(Saturate(std::int64_t(r.left) - spacing_.h), Saturate(std::int64_t(r.top) - spacing_.v),
                  Saturate(std::int64_t(r.right) + spacing_.h), Saturate(std::int64_t(r.bottom) + spacing_.v));
}

CPointL CCellSheet::IndexToCell(int index)
{
    if (matrix_.h <= 0)
        return CPointL(0, 0);
    return CPointL(index % matrix_.h, index / matrix_.h);
}

int CCellSheet::CellToIndex(const CPointL& cell)
{
    return Saturate(std::int64_t(matrix_.h) * cell.v + cell.h);
}

bool CCellSheet::DrawRectToCellRange(const CRectL& rect, CRectL& range)
{
    range = CRectL();
    if (IsEmptyRect(rect) || !IsMatrixValid())
        return false;
    const CRectL b = GetBounds();
    const CRectL m = margin_;
    const CPointL p = spacing_;
    if (IsVariableColumn() || IsVariableRow()) {
        if (IsEmptyRect(Intersection(rect, GetSheetRect())))
            return false;
        const bool column = IsVariableColumn();
        const std::int64_t from = column ? std::int64_t(rect.top) - b.top : std::int64_t(rect.left) - b.left;
        const std::int64_t to = column ? std::int64_t(rect.bottom) - b.top : std::int64_t(rect.right) - b.left;
        const std::int64_t gap = column ? p.v : p.h;
        const int lines = column ? matrix_.v : matrix_.h;
        std::int64_t top = column ? m.top : m.left;
        int first = -1, last = -1;
        const int items = std::min(lines, ItemLimit());
        int i = 0;
        for (; top < to && i < items; ++i) {
            const std::int64_t extent = CellExtent(i);
            if (top + extent + 2 * gap > from) {
                if (first < 0)
                    first = i;
                last = i;
            }
            top += extent + gap;
        }
        if (i == items && i < lines) {
            // The rest share one extent: the rows that start before the end and reach the start.
            const std::int64_t extent = CellExtent(i), pitch = extent + gap;
            const std::int64_t end = i + std::min<std::int64_t>(lines - i, StepsBeyond(top, pitch, to - 1));
            const std::int64_t reach = StepsBeyond(top, pitch, from - extent - 2 * gap);
            if (reach < end - i) {
                if (first < 0)
                    first = int(i + reach);
                last = int(end - 1);
            }
        }
        if (first < 0)
            return false;
        if (column)
            range.top = first, range.bottom = last;
        else
            range.left = first, range.right = last;
        return true;
    }
    const CPointL a = ActualCellSize();
    auto axis = [](std::int64_t x0, std::int64_t x1, std::int64_t pitch, std::int64_t count, std::int64_t margin,
                   std::int64_t gap, int& lo, int& hi) {
        if (!(x0 < pitch * count + margin && count > 0 && x1 > margin - gap))
            return false;
        lo = int(std::clamp<std::int64_t>((x0 - margin) / pitch, 0, count - 1));
        hi = int(std::clamp<std::int64_t>((x1 - margin + gap - 1) / pitch, 0, count - 1));
        return true;
    };
    const bool x = axis(std::int64_t(rect.left) - b.left, std::int64_t(rect.right) - b.left, std::int64_t(a.h) + p.h,
                        matrix_.h, m.left, p.h, range.left, range.right);
    const bool y = axis(std::int64_t(rect.top) - b.top, std::int64_t(rect.bottom) - b.top, std::int64_t(a.v) + p.v,
                        matrix_.v, m.top, p.v, range.top, range.bottom);
    if (!x || !y) {
        range = CRectL();
        return false;
    }
    return true;
}

bool CCellSheet::GetCellByLocation(const CPointL& point, int* index)
{
    if (index)
        *index = -1;
    if (!IsMatrixValid())
        return false;
    const CRectL b = GetBounds();
    const CRectL m = margin_;
    const CPointL p = spacing_;
    if (IsVariableColumn() || IsVariableRow()) {
        const CRectL s = GetSheetRect();
        if (point.h < s.left || point.h >= s.right || point.v < s.top || point.v >= s.bottom)
            return false;
        const bool column = IsVariableColumn();
        const std::int64_t at = column ? std::int64_t(point.v) - b.top : std::int64_t(point.h) - b.left;
        const std::int64_t start = column ? m.top : m.left;
        const std::int64_t gap = column ? p.v : p.h;
        const int lines = column ? matrix_.v : matrix_.h;
        if (at < start || lines <= 0)
            return false;
        std::int64_t top = start;
        const int items = std::min(lines, ItemLimit());
        for (int i = 0; i < items; ++i) {
            const std::int64_t extent = CellExtent(i);
            if (at < top + extent + 2 * gap) {
                if (index)
                    *index = i;
                return true;
            }
            top += extent + gap;
            if (top > at)
                return false;
        }
        if (items >= lines)
            return false;
        // The rest share one extent: the first of them that reaches past the point is hit.
        const std::int64_t extent = CellExtent(items);
        const std::int64_t k = StepsBeyond(top, extent + gap, at - extent - 2 * gap);
        if (k >= lines - items)
            return false;
        if (index)
            *index = int(items + k);
        return true;
    }
    const CPointL a = ActualCellSize();
    auto axis = [](std::int64_t x, std::int64_t pitch, std::int64_t count, std::int64_t margin, std::int64_t gap,
                   int& out) {
        if (!(x < pitch * count + margin && count > 0 && x >= margin - gap))
            return false;
        out = int(std::clamp<std::int64_t>((x - margin + gap / 2) / pitch, 0, count - 1));
        return true;
    };
    int column = 0, row = 0;
    if (!axis(std::int64_t(point.h) - b.left, std::int64_t(a.h) + p.h, matrix_.h, m.left, p.h, column)
        || !axis(std::int64_t(point.v) - b.top, std::int64_t(a.v) + p.v, matrix_.v, m.top, p.v, row))
        return false;
    const int i = CellToIndex(CPointL(column, row));
    if (index)
        *index = i;
    return i >= 0 && i < count_;
}

// --- Configuration

void CCellSheet::SetCellInfo(int count, const CPointL& size, const CPointL& spacing, const CRectL& margin,
                             bool flowRight, bool oneDimension, bool sizeVariable, bool variableResizes, bool redraw,
                             bool now, bool force)
{
    count = std::max(count, 0);
    const CPointL s = NotNegative(size), p = NotNegative(spacing);
    const CRectL m = NotNegative(margin);
    unsigned int options = GetCellOptions()
        & ~(kCellSheet_FlowRight | kCellSheet_OneDimension | kCellSheet_SizeVariable | kCellSheet_VariableResizes);
    options |= (flowRight ? kCellSheet_FlowRight : 0u) | (oneDimension ? kCellSheet_OneDimension : 0u)
        | (sizeVariable ? kCellSheet_SizeVariable : 0u) | (variableResizes ? kCellSheet_VariableResizes : 0u);
    if (!force && count == count_ && s == size_ && p == spacing_ && m == margin_ && options == GetCellOptions())
        return;
    count_ = count;
    size_ = s;
    spacing_ = p;
    margin_ = m;
    StoreOptions(options);
    UpdateSheetBounds(false, redraw, now);
}

bool CCellSheet::LastVisibleCell(int& index)
{
    CRectL range;
    if (!DrawRectToCellRange(GetView(), range))
        return false;
    index = CellToIndex(CPointL(range.right, range.bottom));
    return true;
}

bool CCellSheet::RedrawFrom(int firstChanged)
{
    int last = 0;
    return !LastVisibleCell(last) || firstChanged <= last;
}

void CCellSheet::SetCellCount(int count, int firstChanged, bool now, bool force)
{
    SetCellInfo(count, size_, spacing_, margin_, HasOption(kCellSheet_FlowRight), HasOption(kCellSheet_OneDimension),
                HasOption(kCellSheet_SizeVariable), HasOption(kCellSheet_VariableResizes), RedrawFrom(firstChanged),
                now, force);
}

void CCellSheet::CellsModified(int count, int firstChanged, bool now)
{
    count = std::max(count, 0);
    const bool redraw = RedrawFrom(firstChanged);
    if (count == count_) {
        if (redraw)
            RedrawView(now);
        return;
    }
    SetCellInfo(count, size_, spacing_, margin_, HasOption(kCellSheet_FlowRight), HasOption(kCellSheet_OneDimension),
                HasOption(kCellSheet_SizeVariable), HasOption(kCellSheet_VariableResizes), redraw, now, true);
}

void CCellSheet::SetCellSize(const CPointL& size, bool now, bool force)
{
    SetCellInfo(count_, size, spacing_, margin_, HasOption(kCellSheet_FlowRight), HasOption(kCellSheet_OneDimension),
                HasOption(kCellSheet_SizeVariable), HasOption(kCellSheet_VariableResizes), true, now, force);
}

void CCellSheet::SetCellSpacing(const CPointL& spacing, bool now, bool force)
{
    SetCellInfo(count_, size_, spacing, margin_, HasOption(kCellSheet_FlowRight), HasOption(kCellSheet_OneDimension),
                HasOption(kCellSheet_SizeVariable), HasOption(kCellSheet_VariableResizes), true, now, force);
}

void CCellSheet::SetSheetMargin(const CRectL& margin, bool now, bool force)
{
    SetCellInfo(count_, size_, spacing_, margin, HasOption(kCellSheet_FlowRight), HasOption(kCellSheet_OneDimension),
                HasOption(kCellSheet_SizeVariable), HasOption(kCellSheet_VariableResizes), true, now, force);
}

void CCellSheet::SetFlowRight(bool on, bool now, bool force)
{
    SetCellInfo(count_, size_, spacing_, margin_, on, HasOption(kCellSheet_OneDimension),
                HasOption(kCellSheet_SizeVariable), HasOption(kCellSheet_VariableResizes), true, now, force);
}

void CCellSheet::SetOneDimension(bool on, bool now, bool force)
{
    SetCellInfo(count_, size_, spacing_, margin_, HasOption(kCellSheet_FlowRight), on,
                HasOption(kCellSheet_SizeVariable), HasOption(kCellSheet_VariableResizes), true, now, force);
}

void CCellSheet::SetSizeVariable(bool on, bool now, bool force)
{
    SetCellInfo(count_, size_, spacing_, margin_, HasOption(kCellSheet_FlowRight), HasOption(kCellSheet_OneDimension),
                on, HasOption(kCellSheet_VariableResizes), true, now, force);
}

void CCellSheet::SetVariableResizes(bool on, bool now, bool force)
{
    SetCellInfo(count_, size_, spacing_, margin_, HasOption(kCellSheet_FlowRight), HasOption(kCellSheet_OneDimension),
                HasOption(kCellSheet_SizeVariable), on, true, now, force);
}

// --- Drawing

CRegion CCellSheet::VisibleCellFrame(int index)
{
    if (index < 0 || index >= count_)
        return CRegion();
    const CRectL clip = Intersection(GetCellFrame(IndexToCell(index)), GetView());
    return IsEmptyRect(clip) ? CRegion() : CRegion(clip);
}

void CCellSheet::RedrawCell(int index, bool now)
{
    if (index < 0 || index >= count_ || !IsVisible())
        return;
    const CRegion area = VisibleCellFrame(index);
    if (!area.IsEmpty())
        RedrawView(area, now);
}

void CCellSheet::Draw(const CViewState& s)
{
    CRegion remaining(s.GetDrawArea());
    const CRectL r = remaining.GetBounds();
    CRectL range;
    if (DrawRectToCellRange(r, range)) {
        CRegion frames, selection;
        for (int row = range.top; row <= range.bottom; ++row) {
            for (int column = range.left; column <= range.right; ++column) {
                const CPointL cell(column, row);
                const int index = CellToIndex(cell);
                if (index < 0 || index >= count_)
                    continue;
                const CRectL cellRect = GetCellRect(cell);
                const CRectL frameRect(Saturate(std::int64_t(cellRect.left) - spacing_.h),
                                       Saturate(std::int64_t(cellRect.top) - spacing_.v),
                                       Saturate(std::int64_t(cellRect.right) + spacing_.h),
                                       Saturate(std::int64_t(cellRect.bottom) + spacing_.v));
                if (CCellSheetItem* item = GetCellItem(index))
                    item->DrawCell(index, cellRect, frameRect, remaining, frames, selection);
                else
                    DrawSheetCell(index, cellRect, frameRect, remaining, frames, selection, index == rolloverCell_);
            }
        }
        if (CRegion::IntersectF(selection, remaining, selection)) {
            DrawSheetSelection(selection);
            CRegion::DifferenceF(remaining, selection, remaining);
        }
        if (CRegion::IntersectF(frames, remaining, frames)) {
            DrawSheetFrame(frames);
            CRegion::DifferenceF(remaining, frames, remaining);
        }
    }
    if (!remaining.IsEmpty())
        DrawSheetBackground(remaining);
}

void CCellSheet::EraseSheetCell(int, const CRegion&, const CRectL& cellRect)
{
    if (CSystemPort* port = GetPort())
        port->EraseRect(cellRect, GetEraser(nullptr));
}

void CCellSheet::DrawSheetCell(int index, const CRectL& cellRect, const CRectL& frameRect, CRegion& remaining,
                               CRegion& frames, CRegion&, bool)
{
    EraseSheetCell(index, remaining, cellRect);
    CRegion::UnionF(frames, CRegion(frameRect), frames);
    CRegion::DifferenceF(remaining, CRegion(cellRect), remaining);
}

void CCellSheet::DrawSheetFrame(const CRegion& area)
{
    if (CSystemPort* port = GetPort())
        port->FillRegion(area, CBrush(CColor(0xFF000000u), kDrawCopy));
}

void CCellSheet::DrawSheetSelection(const CRegion& area)
{
    if (CSystemPort* port = GetPort())
        port->FillRegion(area, CBrush(CColor(0xFFFF0000u), kDrawCopy));
}

void CCellSheet::DrawSheetBackground(const CRegion& area)
{
    if (CSystemPort* port = GetPort())
        port->EraseRegion(area, GetEraser(nullptr));
}

void CCellSheet::RenderBandSelection(const CRectL& band, const CRegion&)
{
    if (CSystemPort* port = GetPort())
        port->Frame(band, CRectL(1, 1, 1, 1), CBrush(CColor(0xFF000000u), kDrawCopy), false);
}

// --- Scrolling

void CCellSheet::GetScrollIncrements(CPointL& line, CPointL& page)
{
    line = CPointL(16, 16);
    if (IsMatrixValid()) {
        const CPointL a = ActualCellSize();
        if (!HasOption(kCellSheet_OneDimension))
            line = a;
        else if (!HasOption(kCellSheet_FlowRight))
            line.v = a.v;
        else
            line.h = a.h;
    }
    const CRectL v = GetView();
    page = CPointL(std::max(v.right - v.left - line.h, line.h), std::max(v.bottom - v.top - line.v, line.v));
}

void CCellSheet::GetScrollHome(CPointL& p)
{
    p = CPointL(0, 0);
}

void CCellSheet::GetScrollEnd(CPointL& p)
{
    const CPointL max = GetScrollMax();
    if (!HasOption(kCellSheet_OneDimension))
        p = max;
    else if (!HasOption(kCellSheet_FlowRight))
        p = CPointL(GetScrollPosition().h, max.v);
    else
        p = CPointL(max.h, GetScrollPosition().v);
}

} // namespace Kalvex
