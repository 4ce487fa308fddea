/*
 * Extends CPixGrid with two blocks of per-cell data that follow the grid's shape. Callers lay a
 * grid, mark cells by index, by block of cells or by pixel rectangle, and read the marks back cell
 * by cell. Laying a grid again discards the marks, so they have to be set afterwards.
 */
#pragma once
// A cell grid with one unsigned state word per cell and, optionally, the part of
// each cell still to be redone. Cell indices are the caller's to keep in the grid.
#include <cstdint>

#include "framework/foundation/CBlock.h"
#include "framework/pixels/CPixGrid.h"

namespace Kalvex {

class CPixState : public CPixGrid {
public:
    explicit CPixState(bool useInvalid);
    CPixState(const CRectL& bounds, const CRectL& cell, unsigned int state, bool useInvalid);
    CPixState(const CRectL& bounds, int cellWidth, int cellHeight, unsigned int state, bool useInvalid);
    CPixState(const CRectL& bounds, const CRectL& other, int maxWidth, int maxHeight, unsigned int state,
              bool useInvalid);
    CPixState(const CPixState& other);
    CPixState& operator=(const CPixState& other);
    ~CPixState() override;

    // Every new grid sets all states to 0 and all invalid rectangles empty.
    void DoSetEmpty() override;
    // Overridden so that the blocks are resized whenever the grid is laid; Index relies on both
    // matching columns and rows.
    void DoSetGrid(const CRectL& bounds, const CRectL& cell) override;

    // Switches the invalid rectangles on, all empty, or off, dropping them; asking for the present
    // setting keeps them.
    void UseInvalid(bool on);
    bool UsesInvalid() const { return useInvalid_; }

    unsigned int GetState(int c, int r) const { return States()[Index(c, r)]; }
    void SetState(int c, int r, unsigned int state) { States()[Index(c, r)] = state; }
    // MinState makes v the lowest value the state may have, MaxState the highest, and InvState
    // turns s into v - s, or 0 when s is above v.
    void MinState(int c, int r, unsigned int v);
    void MaxState(int c, int r, unsigned int v);
    void InvState(int c, int r, unsigned int v);
    // Here c and r name the block's top-left cell, and columns and rows are the block's size in
    // cells, not the grid's.
    void SetState(int c, int r, int columns, int rows, unsigned int v);
    void MinState(int c, int r, int columns, int rows, unsigned int v);
    void MaxState(int c, int r, int columns, int rows, unsigned int v);
    void InvState(int c, int r, int columns, int rows, unsigned int v);
    // These take a rectangle in the coordinates of the grid's bounds, not cell indices.
    void SetState(const CRectL& rect, unsigned int v);
    void MinState(const CRectL& rect, unsigned int v);
    void MaxState(const CRectL& rect, unsigned int v);
    void InvState(const CRectL& rect, unsigned int v);

    void GetInvalid(int c, int r, CRectL& out) const { out = InvalidRect(c, r); }
    CRectL InvalidRect(int c, int r) const;
    void NoneInvalid(int c, int r);
    void NoneInvalid(int c, int r, int columns, int rows);
    void AllInvalid(int c, int r);
    void AllInvalid(int c, int r, int columns, int rows);
    void SetInvalid(int c, int r, const CRectL& x);
    void SetInvalid(int c, int r, int columns, int rows, const CRectL& x);
    // The union forms add to what a cell already holds, while SetInvalid replaces it and
    // IntersectInvalid cuts it down.
    void UnionInvalid(int c, int r, const CRectL& x);
    void UnionInvalid(int c, int r, int columns, int rows, const CRectL& x);
    void UnionInvalid(const CRectL& x);
    void IntersectInvalid(int c, int r, const CRectL& x);
    void IntersectInvalid(int c, int r, int columns, int rows, const CRectL& x);

private:
    // Row-major position: with 10 columns, cell (3, 2) is entry 23. The widening comes before the
    // product, so large grids do not overflow an int.
    std::size_t Index(int c, int r) const
    {
        return static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(c);
    }
    // The pointer is fetched from the block on each use, because laying a grid or emptying it can
    // move or free the memory.
    std::uint32_t* States() const { return reinterpret_cast<std::uint32_t*>(states_.GetData()); }
    CRectL* Invalids() const { return reinterpret_cast<CRectL*>(invalid_.GetData()); }
    std::size_t Cells() const;
    void FillStates(unsigned int state);
    void SizeInvalid();
    template <typename F>
    void ForBlock(int c, int r, int n, int m, F f);

    CMemoryBlock states_{0, 4};
    // Holds one CRectL per cell in the order of states_, and is freed while tracking is off.
    CMemoryBlock invalid_{0, 16};
    bool useInvalid_;
};

} // namespace Kalvex
