/*
 * Stores the states and the invalid rectangles in two blocks, row by row, both sized by DoSetGrid
 * from the grid's columns and rows. The block forms run the single-cell forms through ForBlock,
 * and the rectangle forms first turn pixels into a block of cells with CellArea. A stored invalid
 * rectangle is empty or lies inside its cell, since whatever is written is clipped first. While
 * tracking is off or the grid has no cells, the invalid-rectangle methods change nothing and
 * report an empty rectangle.
 */
#include "framework/pixels/CPixState.h"

#include <algorithm>

namespace Kalvex {

namespace {

bool Empty(const CRectL& r)
{
    return r.left >= r.right || r.top >= r.bottom;
}

CRectL Intersect(const CRectL& a, const CRectL& b)
{
    // Disjoint inputs give crossed edges, for instance left 20 and right 10 from 0..10 and 20..30.
    // These become a plain empty rectangle, so no inverted one gets stored.
    const CRectL i(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                   std::min(a.bottom, b.bottom));
    return Empty(i) ? CRectL() : i;
}

} // namespace

CPixState::CPixState(bool useInvalid) : useInvalid_(useInvalid) {}

CPixState::CPixState(const CRectL& bounds, const CRectL& cell, unsigned int state, bool useInvalid)
    : useInvalid_(useInvalid)
{
    CPixState::DoSetGrid(bounds, cell);
    // Has to follow the grid, which sizes the block and leaves its states at 0.
    FillStates(state);
}

CPixState::CPixState(const CRectL& bounds, int cellWidth, int cellHeight, unsigned int state, bool useInvalid)
    : useInvalid_(useInvalid)
{
    // The first cell starts at the bounds' top-left corner: bounds starting at (10, 20) with 64 x
    // 64 cells give the cell (10, 20, 74, 84).
    CPixState::DoSetGrid(bounds, CRectL(bounds.left, bounds.top, bounds.left + cellWidth, bounds.top + cellHeight));
    FillStates(state);
}

CPixState::CPixState(const CRectL& bounds, const CRectL& other, int maxWidth, int maxHeight, unsigned int state,
                     bool useInvalid)
    : useInvalid_(useInvalid)
{
    SetGrid(bounds, other, maxWidth, maxHeight);
    FillStates(state);
}

CPixState::CPixState(const CPixState& other)
    : CPixGrid(other), states_(other.states_), invalid_(other.invalid_), useInvalid_(other.useInvalid_)
{}

CPixState& CPixState::operator=(const CPixState& other)
{
    if (this == &other)
        return *this;
    // The blocks first: when one cannot be copied this state stays as it was.
    CMemoryBlock states(other.states_);
    CMemoryBlock invalid(other.invalid_);
    states_ = states;
    invalid_ = invalid;
    CPixGrid::operator=(other);
    useInvalid_ = other.useInvalid_;
    return *this;
}

CPixState::~CPixState() = default;

std::size_t CPixState::Cells() const
{
    // Multiplied as size_t because the product can exceed an int: 50000 x 50000 cells make
    // 2,500,000,000.
    return columns < 1 || rows < 1 ? 0 : static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
}

void CPixState::FillStates(unsigned int state)
{
    const std::size_t n = Cells();
    for (std::size_t i = 0; i < n; ++i)
        States()[i] = state;
}

void CPixState::SizeInvalid()
{
    const std::size_t n = Cells();
    invalid_.BaseAlloc(n * sizeof(CRectL), false);
    for (std::size_t i = 0; i < n; ++i)
        Invalids()[i] = CRectL();
}

// useInvalid_ is left alone, so the next grid gets its invalid rectangles again if tracking was
// on.
void CPixState::DoSetEmpty()
{
    states_.BaseFree();
    invalid_.BaseFree();
    CPixGrid::DoSetEmpty();
}

void CPixState::DoSetGrid(const CRectL& bounds, const CRectL& cell)
{
    // The base goes first because Cells() reads the columns and rows it sets. Nothing is carried
    // over from the old grid's cells.
    CPixGrid::DoSetGrid(bounds, cell);
    const std::size_t n = Cells();
    if (n < 1) {
        states_.BaseFree();
        invalid_.BaseFree();
        return;
    }
    states_.Allocate(n * sizeof(std::uint32_t), 0);
    if (useInvalid_)
        SizeInvalid();
}

void CPixState::UseInvalid(bool on)
{
    if (on == useInvalid_)
        return;
    // The flag changes last, so tracking stays off when the block cannot be allocated. Rectangles
    // start empty when it is turned on and are lost when it is turned off.
    if (on)
        SizeInvalid();
    else
        invalid_.BaseFree();
    useInvalid_ = on;
}

template <typename F>
void CPixState::ForBlock(int c, int r, int n, int m, F f)
{
    // A block without cells is a no-op, but nothing is clipped: a column past the right edge would
    // index into the next row.
    if (n < 1 || m < 1)
        return;
    for (int y = r; y < r + m; ++y)
        for (int x = c; x < c + n; ++x)
            f(x, y);
}

// Sets a floor, so the state is raised to v when it is lower: with v = 5, 2 becomes 5 and 7 stays.
void CPixState::MinState(int c, int r, unsigned int v)
{
    std::uint32_t& s = States()[Index(c, r)];
    if (s < v)
        s = v;
}

// Sets a ceiling, so the state is lowered to v when it is higher: with v = 5, 7 becomes 5 and 2
// stays.
void CPixState::MaxState(int c, int r, unsigned int v)
{
    std::uint32_t& s = States()[Index(c, r)];
    if (s > v)
        s = v;
}

void CPixState::InvState(int c, int r, unsigned int v)
{
    std::uint32_t& s = States()[Index(c, r)];
    // Mirrors the state within 0..v: with v = 5, 2 becomes 3 and 5 becomes 0. A state above v
    // gives 0, where the unsigned subtraction would wrap to a huge value.
    s = s <= v ? v - s : 0;
}

void CPixState::SetState(int c, int r, int n, int m, unsigned int v)
{
    ForBlock(c, r, n, m, [&](int x, int y) { SetState(x, y, v); });
}
void CPixState::MinState(int c, int r, int n, int m, unsigned int v)
{
    ForBlock(c, r, n, m, [&](int x, int y) { MinState(x, y, v); });
}
void CPixState::MaxState(int c, int r, int n, int m, unsigned int v)
{
    ForBlock(c, r, n, m, [&](int x, int y) { MaxState(x, y, v); });
}
void CPixState::InvState(int c, int r, int n, int m, unsigned int v)
{
    ForBlock(c, r, n, m, [&](int x, int y) { InvState(x, y, v); });
}

// The rectangle forms change nothing when CellArea answers false; otherwise it has filled in c, r,
// n and m. A state belongs to a whole cell, so a cell in the block changes entirely however little
// of it the rectangle covers.
#define KALVEX_RECT_FORM(Op)                                                                                           \
    void CPixState::Op(const CRectL& rect, unsigned int v)                                                             \
    {                                                                                                                  \
        int c, r, n, m;                                                                                                \
        if (CellArea(rect, c, r, n, m))                                                                                \
            Op(c, r, n, m, v);                                                                                         \
    }
KALVEX_RECT_FORM(SetState)
KALVEX_RECT_FORM(MinState)
KALVEX_RECT_FORM(MaxState)
KALVEX_RECT_FORM(InvState)
#undef KALVEX_RECT_FORM

CRectL CPixState::InvalidRect(int c, int r) const
{
    // Both tests are needed, since tracking can be on while a grid without cells has no block to
    // index.
    if (!useInvalid_ || invalid_.IsEmpty())
        return CRectL();
    return Invalids()[Index(c, r)];
}

void CPixState::NoneInvalid(int c, int r)
{
    if (!useInvalid_ || invalid_.IsEmpty())
        return;
    Invalids()[Index(c, r)] = CRectL();
}

void CPixState::NoneInvalid(int c, int r, int n, int m)
{
    ForBlock(c, r, n, m, [&](int x, int y) { NoneInvalid(x, y); });
}

void CPixState::AllInvalid(int c, int r)
{
    if (!useInvalid_ || invalid_.IsEmpty())
        return;
    Invalids()[Index(c, r)] = CellRect(c, r);
}

void CPixState::AllInvalid(int c, int r, int n, int m)
{
    ForBlock(c, r, n, m, [&](int x, int y) { AllInvalid(x, y); });
}

void CPixState::SetInvalid(int c, int r, const CRectL& x)
{
    if (!useInvalid_ || invalid_.IsEmpty())
        return;
    // Replaces what was stored, so a rectangle that misses the cell clears it, whereas
    // UnionInvalid leaves the cell as it was.
    Invalids()[Index(c, r)] = Intersect(x, CellRect(c, r));
}

void CPixState::SetInvalid(int c, int r, int n, int m, const CRectL& x)
{
    ForBlock(c, r, n, m, [&](int a, int b) { SetInvalid(a, b, x); });
}

void CPixState::UnionInvalid(int c, int r, const CRectL& x)
{
    if (!useInvalid_ || invalid_.IsEmpty())
        return;
    const CRectL y = Intersect(x, CellRect(c, r));
    if (Empty(y))
        return;
    CRectL& i = Invalids()[Index(c, r)];
    // An empty rectangle is replaced, not joined, because its coordinates would stretch the
    // result.
    if (Empty(i)) {
        i = y;
    } else {
        // The result is the bounding box, which can take in area neither part covered: (0, 0, 10,
        // 10) and (50, 50, 60, 60) give (0, 0, 60, 60).
        i = CRectL(std::min(i.left, y.left), std::min(i.top, y.top), std::max(i.right, y.right),
                   std::max(i.bottom, y.bottom));
    }
}

void CPixState::UnionInvalid(int c, int r, int n, int m, const CRectL& x)
{
    ForBlock(c, r, n, m, [&](int a, int b) { UnionInvalid(a, b, x); });
}

void CPixState::UnionInvalid(const CRectL& x)
{
    int c, r, n, m;
    // The whole rectangle goes to each cell of the block, and the single-cell form cuts out that
    // cell's share.
    if (CellArea(x, c, r, n, m))
        UnionInvalid(c, r, n, m, x);
}

void CPixState::IntersectInvalid(int c, int r, const CRectL& x)
{
    if (!useInvalid_ || invalid_.IsEmpty())
        return;
    CRectL& i = Invalids()[Index(c, r)];
    // The stored rectangle already lies inside its cell and can only shrink here, so it needs no
    // clipping to the cell.
    i = Intersect(i, x);
}

void CPixState::IntersectInvalid(int c, int r, int n, int m, const CRectL& x)
{
    ForBlock(c, r, n, m, [&](int a, int b) { IntersectInvalid(a, b, x); });
}

} // namespace Kalvex
