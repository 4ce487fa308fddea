/*
 * Drives stepwise work over a cell grid, keeping the steps done for a cell as that cell's state.
 * The working calls narrow from a rectangle or the whole grid to a block, then to one cell, and
 * end in ComputeCell, which advances the state and reports progress. Continue calls can be stopped
 * by the callback and resumed later, since the state remembers how far a cell came; Process calls
 * do at most one step; Finish calls loop until nothing is left. The counting calls use the same
 * CellDone and CellTotal, so overriding those changes driving and counting together.
 */
#include "framework/pixels/CPixProcess.h"

namespace Kalvex {

CPixProcess::CPixProcess() : CPixState(false) {}

CPixProcess::~CPixProcess() = default;

bool CPixProcess::DoProgress(unsigned int steps, PixProgressProc progress, void* data)
{
    // A null callback counts as consent to go on, which lets ProcessCell run without one.
    return progress ? progress(steps, data) : true;
}

// The base step does no pixel work, it only moves the state on. An override must advance the state
// too, or the loops in ContinueCell and FinishCell never end.
bool CPixProcess::ComputeCell(int c, int r, unsigned int& count, bool, PixProgressProc progress, void* data)
{
    const unsigned int s = GetState(c, r);
    if (s >= cellTotal)
        return true;
    // The state is stored before progress is reported, so a step whose callback answers false
    // still counts and is not repeated on resuming.
    SetState(c, r, s + 1);
    // Added to the caller's running count, which is not reset here, so one count can span many
    // cells.
    ++count;
    return DoProgress(1, progress, data);
}

bool CPixProcess::ContinueCell(int c, int r, unsigned int& count, PixProgressProc progress, void* data)
{
    const unsigned int t = CellTotal(c, r);
    for (;;) {
        // Tested before the first step, so a finished cell answers true without calling the
        // callback.
        if (CellDone(c, r) >= t)
            return true;
        if (!ComputeCell(c, r, count, true, progress, data))
            return false;
    }
}

unsigned int CPixProcess::ProcessCell(int c, int r, bool flag)
{
    unsigned int count = 0;
    ComputeCell(c, r, count, flag, nullptr, nullptr);
    return count;
}

unsigned int CPixProcess::FinishCell(int c, int r)
{
    const unsigned int t = CellTotal(c, r);
    unsigned int n = 0;
    while (CellDone(c, r) < t)
        n += ProcessCell(c, r, true);
    return n;
}

unsigned int CPixProcess::CellDone(int c, int r) const
{
    return GetState(c, r);
}

unsigned int CPixProcess::CellToDo(int c, int r) const
{
    // A state set above the total directly leaves nothing to do, not a wrapped count.
    const unsigned int total = CellTotal(c, r);
    const unsigned int done = CellDone(c, r);
    return done >= total ? 0 : total - done;
}

// An override that answers more than cellTotal needs its own ComputeCell, because the base one
// stops advancing at cellTotal and the finishing loops would wait for steps that never come.
unsigned int CPixProcess::CellTotal(int, int) const
{
    return cellTotal;
}

bool CPixProcess::ContinueRange(int c, int r, int n, int m, unsigned int& count, PixProgressProc progress, void* data)
{
    if (n < 1 || m < 1)
        return true;
    for (int y = r; y < r + m; ++y)
        for (int x = c; x < c + n; ++x)
            if (!ContinueCell(x, y, count, progress, data))
                return false;
    return true;
}

// Returns after the first cell that had work, so repeated calls walk the block row by row. An
// answer of 0 means no cell in it had a step left.
unsigned int CPixProcess::ProcessRange(int c, int r, int n, int m)
{
    if (n < 1 || m < 1)
        return 0;
    for (int y = r; y < r + m; ++y)
        for (int x = c; x < c + n; ++x)
            if (const unsigned int done = ProcessCell(x, y, false))
                return done;
    return 0;
}

// Sums a per-cell call over a block, 0 for a block without columns or rows. For FinishRange the
// call does the work as it is summed; the other three only read.
#define KALVEX_RANGE_SUM(Name, Cell, Const)                                                                            \
    unsigned int CPixProcess::Name(int c, int r, int n, int m) Const                                                   \
    {                                                                                                                  \
        unsigned int sum = 0;                                                                                          \
        if (n < 1 || m < 1)                                                                                            \
            return 0;                                                                                                  \
        for (int y = r; y < r + m; ++y)                                                                                \
            for (int x = c; x < c + n; ++x)                                                                            \
                sum += Cell(x, y);                                                                                     \
        return sum;                                                                                                    \
    }
KALVEX_RANGE_SUM(FinishRange, FinishCell, )
KALVEX_RANGE_SUM(RangeDone, CellDone, const)
KALVEX_RANGE_SUM(RangeToDo, CellToDo, const)
KALVEX_RANGE_SUM(RangeTotal, CellTotal, const)
#undef KALVEX_RANGE_SUM

bool CPixProcess::ContinueAll(unsigned int& count, PixProgressProc progress, void* data)
{
    // A stop inside the grid returns before ContinueOther, so the work outside the cells starts
    // only once the grid is finished.
    if (!ContinueRange(0, 0, columns, rows, count, progress, data))
        return false;
    return ContinueOther(count, progress, data);
}

unsigned int CPixProcess::ProcessAll()
{
    if (const unsigned int done = ProcessRange(0, 0, columns, rows))
        return done;
    return ProcessOther();
}

unsigned int CPixProcess::FinishAll()
{
    return FinishRange(0, 0, columns, rows) + FinishOther();
}
unsigned int CPixProcess::AllDone() const
{
    return RangeDone(0, 0, columns, rows) + OtherDone();
}
unsigned int CPixProcess::AllToDo() const
{
    return RangeToDo(0, 0, columns, rows) + OtherToDo();
}
unsigned int CPixProcess::AllTotal() const
{
    return RangeTotal(0, 0, columns, rows) + OtherTotal();
}

// The Other calls are hooks for work that belongs to no cell. Here there is none, so this answers
// true, meaning not stopped, and the counts below are 0.
bool CPixProcess::ContinueOther(unsigned int&, PixProgressProc, void*)
{
    return true;
}
unsigned int CPixProcess::ProcessOther()
{
    return 0;
}
unsigned int CPixProcess::FinishOther()
{
    return 0;
}
unsigned int CPixProcess::OtherDone() const
{
    return 0;
}
unsigned int CPixProcess::OtherToDo() const
{
    return 0;
}
unsigned int CPixProcess::OtherTotal() const
{
    return 0;
}

bool CPixProcess::Continue(const CRectL& rect, unsigned int& count, PixProgressProc progress, void* data)
{
    int c, r, n, m;
    // A rectangle for which CellArea gives no cells is nothing to do, not a stop, hence true.
    if (!CellArea(rect, c, r, n, m))
        return true;
    return ContinueRange(c, r, n, m, count, progress, data);
}

#define KALVEX_RECT_FORM(Name, Range, Const)                                                                           \
    unsigned int CPixProcess::Name(const CRectL& rect) Const                                                           \
    {                                                                                                                  \
        int c, r, n, m;                                                                                                \
        if (!CellArea(rect, c, r, n, m))                                                                               \
            return 0;                                                                                                  \
        return Range(c, r, n, m);                                                                                      \
    }
KALVEX_RECT_FORM(Process, ProcessRange, )
KALVEX_RECT_FORM(Finish, FinishRange, )
KALVEX_RECT_FORM(Done, RangeDone, const)
KALVEX_RECT_FORM(ToDo, RangeToDo, const)
KALVEX_RECT_FORM(Total, RangeTotal, const)
#undef KALVEX_RECT_FORM

} // namespace Kalvex
