/*
 * Checks the grid that cuts a rectangle into cells and the classes that keep data per cell.
 * CPixGrid places its lines by an anchor cell, so the first and last columns or rows can be
 * narrower than the others. CPixState adds a number and an optional invalid rectangle to each
 * cell. CPixProcess uses that number as the count of steps done, compares it with cellTotal and
 * can stop and resume. RecordingProcess notes the order of steps for the process tests.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/pixels/CMemoryPixmap.h"
#include "framework/pixels/CPixGrid.h"
#include "framework/pixels/CPixIterator.h"
#include "framework/pixels/CPixProcess.h"
#include "framework/pixels/CPixState.h"

using namespace Kalvex;

namespace {

// The expected cut of one rectangle. If one column covers the whole width, firstWidth holds that
// width and lastWidth is 0.
struct GridCase {
    CRectL bounds, cell;
    int columns, firstWidth, lastWidth;
    std::vector<int> widths;
};

// Lines lie at the anchor's edge plus multiples of its size, even if the anchor is outside the
// bounds. Bounds 10 to 110 with 32 wide cells are cut at 32, 64 and 96, which gives widths 22, 32,
// 32 and 14.
TEST(PixGrid, CutsTheBoundsAtTheAnchoredLines)
{
    const GridCase cases[] = {
        {{0, 0, 100, 50}, {0, 0, 32, 32}, 4, 32, 4, {32, 32, 32, 4}},
        {{10, 0, 110, 10}, {0, 0, 32, 32}, 4, 22, 14, {22, 32, 32, 14}},
        {{0, 0, 20, 10}, {0, 0, 32, 32}, 1, 20, 0, {20}},
        {{0, 0, 64, 10}, {0, 0, 32, 32}, 2, 32, 32, {32, 32}},
        {{-5, 0, 30, 10}, {-40, 0, -30, 7}, 4, 5, 10, {5, 10, 10, 10}},
    };
    for (const GridCase& c : cases) {
        CPixGrid g(c.bounds, c.cell);
        EXPECT_EQ(g.columns, c.columns);
        EXPECT_EQ(g.firstWidth, c.firstWidth);
        EXPECT_EQ(g.lastWidth, c.lastWidth);
        // Each cell must start where the one before ended, and the last must end at the right
        // bound, so gaps and overlaps both fail.
        int x = c.bounds.left;
        for (int i = 0; i < g.columns; ++i) {
            const CRectL r = g.CellRect(i, 0);
            EXPECT_EQ(r.left, x) << i;
            EXPECT_EQ(r.right - r.left, c.widths[i]) << i;
            x = r.right;
        }
        EXPECT_EQ(x, c.bounds.right);
    }
    CPixGrid g(CRectL(0, 0, 100, 50), CRectL(0, 0, 32, 32));
    EXPECT_EQ(g.rows, 2);
    EXPECT_EQ(g.firstHeight, 32);
    EXPECT_EQ(g.lastHeight, 18);
    EXPECT_TRUE(g.MultiplePass());
}

TEST(PixGrid, ZeroWidthIsEmpty)
{
    CPixGrid g(CRectL(5, 0, 5, 50), 8, 8);
    EXPECT_EQ(g.columns, 0);
    EXPECT_TRUE(g.IsEmpty());
    EXPECT_FALSE(g.MultiplePass());
}

TEST(PixGrid, SetGridCutsForEitherRectangle)
{
    CPixGrid g;
    // Five columns are 20 wide in the first rectangle and 60 in the second, so both stay within
    // the limit of 64. A height limit of 0 leaves the rows uncut.
    g.SetGrid(CRectL(0, 0, 100, 10), CRectL(0, 0, 300, 10), 64, 0);
    EXPECT_EQ(g.cellWidth, 20);
    EXPECT_EQ(g.columns, 5);
    EXPECT_EQ(g.rows, 1);
    EXPECT_EQ(g.firstHeight, 10);
    // If either rectangle is empty, so is the grid.
    g.SetGrid(CRectL(0, 0, 100, 10), CRectL(0, 0, 0, 10), 64, 64);
    EXPECT_TRUE(g.IsEmpty());
}

TEST(PixGrid, PointsAndRectanglesFindTheirCells)
{
    CPixGrid g(CRectL(10, 0, 110, 50), CRectL(0, 0, 32, 32));
    int c, r, n, m;
    EXPECT_TRUE(g.PointToCell(10, 0, c, r));
    EXPECT_EQ(c, 0);
    // Cells include their left and top edge but not the right and bottom one, so x = 32 belongs to
    // column 1 and x = 110 lies outside. A miss sets the column to -1.
    EXPECT_TRUE(g.PointToCell(32, 40, c, r));
    EXPECT_EQ(c, 1);
    EXPECT_EQ(r, 1);
    EXPECT_TRUE(g.PointToCell(109, 0, c, r));
    EXPECT_EQ(c, 3);
    EXPECT_FALSE(g.PointToCell(110, 0, c, r));
    EXPECT_EQ(c, -1);
    EXPECT_TRUE(g.CellArea(CRectL(100, 0, 200, 1), c, r, n, m));
    EXPECT_EQ(c, 3);
    EXPECT_EQ(n, 1);
    // Two pixels each way are enough to touch four cells, as the rectangle crosses the lines at
    // 32.
    EXPECT_TRUE(g.CellArea(CRectL(31, 31, 33, 33), c, r, n, m));
    EXPECT_EQ(c, 0);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(m, 2);
    // This rectangle ends at x = 10, where the grid begins; sharing an edge is not an overlap.
    EXPECT_FALSE(g.CellArea(CRectL(0, 0, 10, 10), c, r, n, m));
    EXPECT_EQ(n, 0);
    // The result grows outwards to whole cells: 40 to 70 becomes 32 to 96.
    EXPECT_EQ(g.AlignedRect(CRectL(40, 5, 70, 6)), CRectL(32, 0, 96, 32));
    EXPECT_EQ(g.AlignedRect(CRectL(0, 0, 5, 5)), CRectL());
}

// Grids a and b lie far apart but are cut into the same sizes. In c the anchor is shifted by one
// pixel, so its first column is 1 wide and the cuts no longer match.
TEST(PixGrid, AlignmentComparesSizesNotPositions)
{
    CPixGrid a(CRectL(0, 0, 100, 50), CRectL(0, 0, 32, 32));
    CPixGrid b(CRectL(500, 700, 600, 750), CRectL(500, 700, 532, 732));
    CPixGrid c(CRectL(0, 0, 100, 50), CRectL(1, 0, 33, 32));
    EXPECT_TRUE(a.AlignsWith(b));
    EXPECT_FALSE(a.AlignsWith(c));
    CMemoryPixmap map(8, 100, 50, 1, 4, 0);
    CPixIterator it(map, CRectL(0, 0, 100, 50), 0, 1);
    CPixGrid whole(CRectL(0, 0, 100, 50), 100, 50);
    EXPECT_TRUE(it.AlignsWith(whole));
    EXPECT_TRUE(whole.AlignsWith(it));
    EXPECT_FALSE(it.AlignsWith(a));
}

TEST(PixState, StateOperations)
{
    CPixState s(CRectL(0, 0, 20, 20), 10, 10, 9, false);
    EXPECT_EQ(s.GetState(1, 1), 9u);
    s.SetState(0, 0, 7);
    // MinState sets a lower limit, so 7 stays 7. MaxState sets an upper limit and brings it down
    // to 5.
    s.MinState(0, 0, 5);
    EXPECT_EQ(s.GetState(0, 0), 7u);
    s.MaxState(0, 0, 5);
    EXPECT_EQ(s.GetState(0, 0), 5u);
    s.SetState(0, 0, 7);
    // InvState subtracts the state from the given value and stops at 0: 5 - 7 gives 0 and 5 - 2
    // gives 3.
    s.InvState(0, 0, 5);
    EXPECT_EQ(s.GetState(0, 0), 0u);
    s.SetState(0, 0, 2);
    s.InvState(0, 0, 5);
    EXPECT_EQ(s.GetState(0, 0), 3u);
    // A rectangle one pixel wide sets each cell it touches, here both rows of column 1.
    s.SetState(CRectL(15, 0, 16, 20), 4);
    EXPECT_EQ(s.GetState(1, 0), 4u);
    EXPECT_EQ(s.GetState(1, 1), 4u);
    EXPECT_EQ(s.GetState(0, 1), 9u);
    // A new grid drops the old states and starts from 0, not from the 9 given to the constructor.
    s.SetGrid(CRectL(0, 0, 30, 30), 10, 10);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(s.GetState(c, r), 0u);
}

TEST(PixState, InvalidRectanglesLiveOnlyWhileTurnedOn)
{
    CPixState s(CRectL(0, 0, 20, 20), 10, 10, 0, false);
    s.AllInvalid(0, 0);
    EXPECT_EQ(s.InvalidRect(0, 0), CRectL());
    s.UseInvalid(true);
    s.AllInvalid(1, 0);
    EXPECT_EQ(s.InvalidRect(1, 0), CRectL(10, 0, 20, 10));
    // A cell's invalid rectangle is clipped to the cell, so the left edge moves from -5 to 0.
    s.SetInvalid(0, 0, CRectL(-5, 2, 3, 4));
    EXPECT_EQ(s.InvalidRect(0, 0), CRectL(0, 2, 3, 4));
    // The union is the bounding box of both rectangles. The next one lies outside the cell, clips
    // to nothing and leaves the box as it is.
    s.UnionInvalid(0, 0, CRectL(5, 5, 6, 6));
    EXPECT_EQ(s.InvalidRect(0, 0), CRectL(0, 2, 6, 6));
    s.UnionInvalid(0, 0, CRectL(50, 50, 60, 60));
    EXPECT_EQ(s.InvalidRect(0, 0), CRectL(0, 2, 6, 6));
    s.IntersectInvalid(0, 0, CRectL(4, 0, 20, 3));
    EXPECT_EQ(s.InvalidRect(0, 0), CRectL(4, 2, 6, 3));
    s.IntersectInvalid(0, 0, CRectL(10, 10, 11, 11));
    EXPECT_EQ(s.InvalidRect(0, 0), CRectL());
    // Without a cell index, the rectangle is shared out, and each cell gets the part inside it.
    s.UnionInvalid(CRectL(8, 8, 12, 12));
    EXPECT_EQ(s.InvalidRect(0, 1), CRectL(8, 10, 10, 12));
    EXPECT_EQ(s.InvalidRect(1, 1), CRectL(10, 10, 12, 12));
    s.UseInvalid(false);
    EXPECT_EQ(s.InvalidRect(1, 1), CRectL());
}

// A process that records the cells of its steps.
class RecordingProcess : public CPixProcess {
public:
    RecordingProcess(int columns, int rows, unsigned int total)
    {
        SetGrid(CRectL(0, 0, columns * 4, rows * 4), 4, 4);
        cellTotal = total;
    }
    std::vector<std::pair<int, int>> steps;
    unsigned int other = 0;
    // Records the cell before the base class advances it, and only if steps are left, so visits to
    // finished cells do not appear in the list.
    bool ComputeCell(int c, int r, unsigned int& count, bool flag, PixProgressProc progress, void* data) override
    {
        if (GetState(c, r) < cellTotal)
            steps.emplace_back(c, r);
        return CPixProcess::ComputeCell(c, r, count, flag, progress, data);
    }
};

// The data pointer leads to an int that counts the calls. Only the fifth call returns false, which
// asks the process to stop.
bool StopOnFifth(unsigned int, void* data)
{
    return ++*static_cast<int*>(data) != 5;
}

// Four cells of 3 steps make 12. ProcessAll takes a single step and returns 1, or 0 when nothing
// is left, while FinishAll returns how many steps it took.
TEST(PixProcess, CountsProcessesAndFinishesSteps)
{
    RecordingProcess p(2, 2, 3);
    EXPECT_EQ(p.AllTotal(), 12u);
    EXPECT_EQ(p.AllToDo(), 12u);
    EXPECT_EQ(p.ProcessAll(), 1u);
    EXPECT_EQ(p.AllDone(), 1u);
    EXPECT_EQ(p.GetState(0, 0), 1u);
    EXPECT_EQ(p.FinishAll(), 11u);
    EXPECT_EQ(p.AllToDo(), 0u);
    EXPECT_EQ(p.ProcessAll(), 0u);
}

TEST(PixProcess, StoppingAndResuming)
{
    RecordingProcess p(2, 2, 3);
    int calls = 0;
    unsigned int count = 0;
    EXPECT_FALSE(p.ContinueAll(count, StopOnFifth, &calls));
    // The step that triggered the stop still counts: three in the first cell and two in the
    // second. Resuming finishes the second cell before the next row starts, and count carries on
    // from 5.
    EXPECT_EQ(count, 5u);
    EXPECT_EQ(p.GetState(0, 0), 3u);
    EXPECT_EQ(p.GetState(1, 0), 2u);
    EXPECT_TRUE(p.ContinueAll(count, nullptr, nullptr));
    EXPECT_EQ(count, 12u);
    EXPECT_EQ(p.steps[5], std::make_pair(1, 0));
    EXPECT_EQ(p.steps[6], std::make_pair(0, 1));
    EXPECT_EQ(p.ProcessAll(), 0u);
}

TEST(PixProcess, RectangleFormsTouchOnlyTheirCells)
{
    RecordingProcess p(3, 2, 2);
    unsigned int count = 0;
    EXPECT_TRUE(p.Continue(CRectL(100, 100, 110, 110), count, nullptr, nullptr));
    EXPECT_EQ(p.Total(CRectL(100, 100, 110, 110)), 0u);
    EXPECT_EQ(count, 0u);
    // Pixels 5 to 9 touch columns 1 and 2 of the 4 pixel grid, so two cells of 2 steps make 4.
    EXPECT_EQ(p.Total(CRectL(5, 0, 9, 1)), 4u);
    EXPECT_EQ(p.Finish(CRectL(5, 0, 9, 1)), 4u);
    EXPECT_EQ(p.Done(CRectL(0, 0, 12, 8)), 4u);
    EXPECT_EQ(p.ToDo(CRectL(0, 0, 12, 8)), 8u);
    EXPECT_EQ(p.GetState(1, 0), 2u);
    EXPECT_EQ(p.GetState(2, 0), 2u);
    // The first unfinished cell in the rectangle gets the step.
    EXPECT_EQ(p.Process(CRectL(0, 0, 12, 8)), 1u);
    EXPECT_EQ(p.GetState(0, 0), 1u);
}

// A state of 0 already reaches a total of 0, so Continue succeeds without taking a step.
TEST(PixProcess, ZeroCellTotalIsDoneFromTheStart)
{
    RecordingProcess p(2, 2, 0);
    EXPECT_EQ(p.AllToDo(), 0u);
    unsigned int count = 0;
    EXPECT_TRUE(p.ContinueAll(count, nullptr, nullptr));
    EXPECT_EQ(p.FinishAll(), 0u);
    EXPECT_TRUE(p.steps.empty());
}

} // namespace
