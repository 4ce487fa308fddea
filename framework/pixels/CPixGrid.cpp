/*
 * Divides each axis on its own into a first cell, full middle cells and a last cell, and answers
 * lookups from those few numbers without storing any cells. DoSetGrid lays both axes through
 * LayAxis; Index then turns a coordinate into a cell number and Span turns a cell number back into
 * a half-open range. The rectangle queries clip to the bounds first and then look up the two
 * opposite corners. The file also holds the iterator's comparison with a grid.
 */
#include "framework/pixels/CPixGrid.h"

#include <algorithm>

#include "framework/pixels/CPixIterator.h"

namespace Kalvex {

namespace {

// One axis: the extent from the bounds' edge, the cell size and the anchor's
// distance from that edge.
void LayAxis(int extent, int cell, int anchor, int& count, int& first, int& last)
{
    // With extent 100, cell 32 and anchor 0 the cells are 32, 32, 32 and 4: first is 32, the rest
    // of 68 gives q = 2 and m2 = 4, so count is 4.
    if (extent < 1) {
        count = first = last = 0;
        return;
    }
    const int m = anchor % cell;
    // The remainder takes the sign of the anchor, so adding a cell brings f into 1 to cell: anchor
    // -10 with cell 32 gives 22, and anchor 0 gives a full 32.
    const int f = m <= 0 ? m + cell : m;
    if (extent > f) {
        first = f;
        const int rest = extent - f;
        const int q = rest / cell;
        const int m2 = rest % cell;
        // An even division makes the last cell a full one, never one of size 0: extent 96 gives
        // three cells of 32.
        if (m2 == 0) {
            last = cell;
            count = q + 1;
        } else {
            last = m2;
            count = q + 2;
        }
    } else {
        // A single cell is described by first alone and last is 0; Index and the AlignsWith tests
        // count on this.
        count = 1;
        first = extent;
        last = 0;
    }
}

int Index(int p, int origin, int extent, int count, int first, int last, int cell)
{
    if (p < origin || p >= origin + extent)
        return -1;
    // The first cell is tested before the last, which settles the single-cell case. In the 100 by
    // 32 example, 70 falls through to (70 - 32) / 32 + 1 = 2.
    if (p < origin + first)
        return 0;
    if (p >= origin + extent - last)
        return count - 1;
    return (p - (origin + first)) / cell + 1;
}

// The index is not checked and must lie in 0 to count - 1. In the same example cell 3 runs from 96
// to 100.
void Span(int i, int origin, int count, int first, int last, int cell, int& from, int& to)
{
    if (i == 0) {
        from = origin;
        to = origin + first;
    } else if (i < count - 1) {
        from = origin + first + (i - 1) * cell;
        to = from + cell;
    } else {
        from = origin + first + (count - 2) * cell;
        to = from + last;
    }
}

// Rectangles that do not meet give inverted edges, which Empty recognises.
CRectL Intersect(const CRectL& a, const CRectL& b)
{
    return CRectL(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                  std::min(a.bottom, b.bottom));
}

bool Empty(const CRectL& r)
{
    return r.left >= r.right || r.top >= r.bottom;
}

int CellsFor(int extent, int max)
{
    // Rounds up, so 100 with a maximum of 30 needs 4 cells; max must be positive.
    const int q = (extent + max - 1) / max;
    return q < 1 ? 1 : q;
}

} // namespace

CPixGrid::CPixGrid(const CRectL& bounds, const CRectL& cell)
{
    CPixGrid::DoSetGrid(bounds, cell);
}

CPixGrid::CPixGrid(const CRectL& bounds, int w, int h)
{
    CPixGrid::DoSetGrid(bounds, CRectL(bounds.left, bounds.top, bounds.left + w, bounds.top + h));
}

CPixGrid::CPixGrid(const CRectL& bounds, const CRectL& other, int maxWidth, int maxHeight)
{
    // SetGrid calls the virtual DoSetGrid, which during construction is this class's version even
    // for a subclass.
    SetGrid(bounds, other, maxWidth, maxHeight);
}

CPixGrid::~CPixGrid() = default;

void CPixGrid::DoSetEmpty()
{
    *this = CPixGrid();
}

// The cell sizes are measured from the edge, so moving the grid leaves them valid and carries the
// grid lines along.
void CPixGrid::DoSetOrigin(int h, int v)
{
    left = h;
    top = v;
}

void CPixGrid::DoSetGrid(const CRectL& b, const CRectL& k)
{
    left = b.left;
    top = b.top;
    width = std::max(0, b.right - b.left);
    height = std::max(0, b.bottom - b.top);
    // A size below 1 becomes 1, since LayAxis divides by it.
    cellWidth = k.right - k.left > 0 ? k.right - k.left : 1;
    cellHeight = k.bottom - k.top > 0 ? k.bottom - k.top : 1;
    LayAxis(width, cellWidth, k.left - b.left, columns, firstWidth, lastWidth);
    LayAxis(height, cellHeight, k.top - b.top, rows, firstHeight, lastHeight);
}

void CPixGrid::SetGrid(const CRectL& a, const CRectL& b, int maxWidth, int maxHeight)
{
    const int aw = a.right - a.left, ah = a.bottom - a.top;
    const int bw = b.right - b.left, bh = b.bottom - b.top;
    // An empty second rectangle empties the grid too, even when the first is sound.
    if (aw <= 0 || ah <= 0 || bw <= 0 || bh <= 0) {
        DoSetEmpty();
        return;
    }
    // Widths of 100 and 300 with a maximum of 64 need 2 and 5 cells; the larger count wins and the
    // cell is 100 / 5 = 20 wide.
    int cw = aw;
    if (maxWidth > 0)
        cw = std::max(1, aw / std::max(CellsFor(aw, maxWidth), CellsFor(bw, maxWidth)));
    int ch = ah;
    if (maxHeight > 0)
        ch = std::max(1, ah / std::max(CellsFor(ah, maxHeight), CellsFor(bh, maxHeight)));
    DoSetGrid(a, CRectL(a.left, a.top, a.left + cw, a.top + ch));
}

void CPixGrid::SetGrid(const CRectL& b, int w, int h)
{
    DoSetGrid(b, CRectL(b.left, b.top, b.left + w, b.top + h));
}

bool CPixGrid::AlignsWith(const CPixGrid& g) const
{
    if (columns != g.columns || rows != g.rows)
        return false;
    if (firstWidth != g.firstWidth || firstHeight != g.firstHeight)
        return false;
    if (lastWidth != g.lastWidth || lastHeight != g.lastHeight)
        return false;
    // Up to two columns are described fully by the first and last width; the cell width shows only
    // in middle columns. The origin is not compared, so grids in different places can align.
    if (columns >= 3 && cellWidth != g.cellWidth)
        return false;
    if (rows >= 3 && cellHeight != g.cellHeight)
        return false;
    return true;
}

bool CPixGrid::AlignsWith(const CPixIterator& i) const
{
    return i.AlignsWith(*this);
}

int CPixGrid::ColumnOf(int x) const
{
    return Index(x, left, width, columns, firstWidth, lastWidth, cellWidth);
}

int CPixGrid::RowOf(int y) const
{
    return Index(y, top, height, rows, firstHeight, lastHeight, cellHeight);
}

CRectL CPixGrid::CellRect(int c, int r) const
{
    CRectL out;
    Span(c, left, columns, firstWidth, lastWidth, cellWidth, out.left, out.right);
    Span(r, top, rows, firstHeight, lastHeight, cellHeight, out.top, out.bottom);
    return out;
}

// Both outputs are written even on false, and one of them may then be a valid index.
bool CPixGrid::PointToCell(int x, int y, int& c, int& r) const
{
    c = ColumnOf(x);
    r = RowOf(y);
    return c >= 0 && r >= 0;
}

bool CPixGrid::CellArea(const CRectL& rect, int& c, int& r, int& n, int& m) const
{
    const CRectL i = Intersect(rect, Bounds());
    if (Empty(i)) {
        c = r = -1;
        n = m = 0;
        return false;
    }
    c = ColumnOf(i.left);
    r = RowOf(i.top);
    // Right is exclusive, so the last pixel inside is looked up: 30 to 70 in the 100 by 32 example
    // touches columns 0 to 2, giving c = 0 and n = 3.
    n = ColumnOf(i.right - 1) + 1 - c;
    m = RowOf(i.bottom - 1) + 1 - r;
    return true;
}

// Grows the clipped rectangle outward to cell edges: 30 to 70 becomes 0 to 96 in the same example.
CRectL CPixGrid::AlignedRect(const CRectL& rect) const
{
    const CRectL i = Intersect(rect, Bounds());
    if (Empty(i))
        return CRectL();
    const CRectL a = CellRect(ColumnOf(i.left), RowOf(i.top));
    const CRectL b = CellRect(ColumnOf(i.right - 1), RowOf(i.bottom - 1));
    return CRectL(a.left, a.top, b.right, b.bottom);
}

} // namespace Kalvex

namespace Kalvex {

// The iterator's tiles stand for the cells. Both classes set the last size to 0 on an axis with
// one cell, so the fields compare directly.
bool CPixIterator::AlignsWith(const CPixGrid& g) const
{
    if (GetColumns() != g.columns || GetRows() != g.rows)
        return false;
    if (GetFirstWidth() != g.firstWidth || GetFirstHeight() != g.firstHeight)
        return false;
    if (GetLastWidth() != g.lastWidth || GetLastHeight() != g.lastHeight)
        return false;
    if (GetColumns() >= 3 && GetTileWidth() != g.cellWidth)
        return false;
    if (GetRows() >= 3 && GetTileHeight() != g.cellHeight)
        return false;
    return true;
}

} // namespace Kalvex
