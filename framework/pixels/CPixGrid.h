#pragma once
// A rectangle cut into columns and rows of cells of one size whose grid lines are
// anchored at a given point, so that the first and last column and row may be
// partial: the geometry of a pixel iterator's tile grid, for work done cell by cell.
#include "framework/foundation/CRect.h"

namespace Kalvex {

class CPixIterator;

class CPixGrid {
public:
    CPixGrid() = default;
    CPixGrid(const CRectL& bounds, const CRectL& cell);
    CPixGrid(const CRectL& bounds, int cellWidth, int cellHeight);
    CPixGrid(const CRectL& bounds, const CRectL& other, int maxWidth, int maxHeight);
    CPixGrid(const CPixGrid&) = default;
    CPixGrid& operator=(const CPixGrid&) = default;
    virtual ~CPixGrid();

    virtual void DoSetEmpty();
    virtual void DoSetOrigin(int h, int v);
    virtual void DoSetGrid(const CRectL& bounds, const CRectL& cell);

    // Cells of at most maxWidth x maxHeight, as many across and down as either
    // rectangle needs; a maximum of 0 or less gives one cell on that axis.
    void SetGrid(const CRectL& bounds, const CRectL& other, int maxWidth, int maxHeight);
    void SetGrid(const CRectL& bounds, int cellWidth, int cellHeight);

    bool IsEmpty() const { return columns < 1 || rows < 1; }
    bool NotEmpty() const { return !IsEmpty(); }
    bool SinglePass() const { return columns == 1 && rows == 1; }
    bool MultiplePass() const { return NotEmpty() && (columns > 1 || rows > 1); }
    bool AlignsWith(const CPixGrid& g) const;
    bool AlignsWith(const CPixIterator& i) const;

    CRectL Bounds() const { return CRectL(left, top, left + width, top + height); }
    void GetBounds(CRectL& r) const { r = Bounds(); }
    CRectL CellRect(int c, int r) const;
    void GetCellRect(int c, int r, CRectL& out) const { out = CellRect(c, r); }
    CRectL AlignedRect(const CRectL& rect) const;
    void GetAlignedRect(const CRectL& rect, CRectL& out) const { out = AlignedRect(rect); }
    bool PointToCell(int x, int y, int& c, int& r) const;
    // The block of cells the rectangle touches inside the bounds.
    bool CellArea(const CRectL& rect, int& c, int& r, int& columns, int& rows) const;

    int ColumnOf(int x) const;
    int RowOf(int y) const;

    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int columns = 0;
    int rows = 0;
    int cellWidth = 0;
    int cellHeight = 0;
    int firstWidth = 0;
    int firstHeight = 0;
    int lastWidth = 0;
    int lastHeight = 0;
};

} // namespace Kalvex
