/*
 * Walks pixmaps piece by piece and checks where the cuts fall, what each piece points at and which
 * tiles stay locked. The iterator cases put one request on one map, step through its segments with
 * the Next_ calls or SetPosition, and read bounds, planes and lock counts. The scanner cases join
 * several requests as operands and let Scan hand a callback the pieces they have in common. Tests
 * with virtual maps call Heap() before building the first one. Several tests end by checking that
 * lock counts are back to zero after a finished walk, a move, an early stop or an exception.
 */
#include <functional>
#include <utility>

#include "PixelModel.h"
#include "VirtualTestSupport.h"
#include "framework/pixels/CMemoryPixmap.h"
#include "framework/pixels/CPixIterator.h"
#include "framework/pixels/CPixScanner.h"

namespace {

using namespace Kalvex;
using namespace vtest;

using PixIterator = HeapTest;
using Position = std::pair<int, int>;

TEST_F(PixIterator, ADefaultIteratorIsVacantAndUnpositioned)
{
    // Column -1 on row 0 is also where a left-to-right walk starts, so Next_LRTB has to fail here
    // for want of a map, not because of the position.
    CPixIterator it;
    EXPECT_EQ(it.GetPixmap(), nullptr);
    EXPECT_EQ(it.GetColumn(), -1);
    EXPECT_EQ(it.GetRow(), 0);
    EXPECT_TRUE(it.IsEmpty());
    EXPECT_TRUE(it.IsNULL());
    EXPECT_FALSE(it.Next_LRTB(true));
}

TEST_F(PixIterator, TheRequestIsCutAtTheTileSeams)
{
    Heap();
    CVirtualPixmap map(3, 1000, 300, 1, 8, true, false); // 256 x 256 tiles
    CPixIterator it(map, CRectL(100, 0, 700, 10), 0, -1);
    EXPECT_EQ(it.GetColumns(), 3);
    EXPECT_EQ(it.GetRows(), 1);
    // Seams at 256 and 512 cut 100..700 into 100..256, 256..512 and 512..700. Only the first
    // segment starts inside its tile, hence the single nonzero offset.
    const int widths[] = {156, 256, 188};
    const int offsets[] = {100, 0, 0};
    const int lefts[] = {100, 256, 512};
    for (int c = 0; c < 3; ++c) {
        ASSERT_TRUE(it.Next_LRTB(false));
        EXPECT_EQ(it.SegBounds(), CRectL(lefts[c], 0, lefts[c] + widths[c], 10)) << c;
        EXPECT_EQ(it.GetSegXOffset(), offsets[c]);
    }
    EXPECT_FALSE(it.Next_LRTB(false));
    // With an origin, across rows and clipped at the map's edge.
    map.SetOriginXY(-50, 20);
    it.SetRequest(CRectL(-100, 200, 2000, 600));
    // With the origin at (-50, 20) the map spans -50..950 by 20..320, which clips the request. Row
    // 200 is then map row 180, so 76 rows are left in the first tile row and 44 of the 120 fall in
    // the second.
    EXPECT_EQ(it.ReqBounds(), CRectL(-50, 200, 950, 320));
    EXPECT_EQ(it.GetColumns(), 4);
    EXPECT_EQ(it.GetRows(), 2);
    EXPECT_EQ(it.GetFirstWidth(), 256);
    EXPECT_EQ(it.GetLastWidth(), 1000 - 768);
    EXPECT_EQ(it.GetFirstHeight(), 256 - 180);
    EXPECT_EQ(it.GetLastHeight(), 120 - 76);
    EXPECT_EQ(it.GetYOffset(), 180);
    // A request wholly right of the map empties the iterator and resets its bounds, instead of
    // leaving the previous request in force.
    it.SetRequest(CRectL(2000, 0, 2100, 10));
    EXPECT_TRUE(it.IsEmpty());
    EXPECT_EQ(it.ReqBounds(), CRectL());
}

TEST_F(PixIterator, AMemoryMapIsOneSegmentWithItsOriginDistanceAsOffset)
{
    CMemoryPixmap map(8, 10, 20, 40, 30, 3, 4, 0);
    CPixIterator it(map, CRectL(15, 25, 30, 60), 1, -1);
    EXPECT_TRUE(it.SinglePass());
    EXPECT_EQ(it.GetXOffset(), 5);
    EXPECT_EQ(it.GetYOffset(), 5);
    EXPECT_EQ(it.GetPlaneCount(), 2);
    ASSERT_TRUE(it.Next_LRTB(true));
    const CPixels& view = it.CalcPixels(0, 0, 0, 0);
    // The map covers 10..50 by 20..50, so the requested bottom of 60 is cut to 50.
    EXPECT_EQ(view.GetBounds(), CRectL(15, 25, 30, 50));
    EXPECT_EQ(view.firstPlane, 1);
    const int rowBytes = map.GetRowBytes();
    // Entry 0 of the view is the iterator's first plane, here plane 1 of the map, which begins 30
    // rows into the memory. The request then adds 5 rows and 5 columns for its distance from the
    // origin.
    EXPECT_EQ(view.planes[0], map.Base() + 30 * rowBytes + 5 * rowBytes + 5);
    EXPECT_EQ(view.planes[1], map.Base() + 2 * 30 * rowBytes + 5 * rowBytes + 5);
    // The arguments are an offset and a size within the segment: 15 + 2 and 25 + 3 give the
    // corner, 4 the width, and a height of 0 takes what is left down to 50.
    const CPixels& part = it.CalcPixels(2, 3, 4, 0);
    EXPECT_EQ(part.GetBounds(), CRectL(17, 28, 21, 50));
    EXPECT_EQ(part.planes[0], map.Base() + 30 * rowBytes + 8 * rowBytes + 7);
}

TEST_F(PixIterator, PlaneRangesAreSettledAgainstTheMap)
{
    CMemoryPixmap map(8, 4, 4, 3, 4, 0);
    // The first plane is clamped into 0..2 and a negative count means all planes from there on. A
    // count that is too large is cut, so (1, 5) becomes (1, 2), while a count of 0 stays 0.
    const struct {
        int first, count, settledFirst, settledCount;
    } cases[] = {{-5, -1, 0, 3}, {7, -1, 2, 1}, {1, 5, 1, 2}, {1, 1, 1, 1}, {0, 0, 0, 0}, {2, -3, 2, 1}};
    for (const auto& c : cases) {
        CPixIterator it(map, CRectL(0, 0, 4, 4), c.first, c.count);
        EXPECT_EQ(it.GetPixels().firstPlane, c.settledFirst) << c.first << " " << c.count;
        EXPECT_EQ(it.GetPlaneCount(), c.settledCount) << c.first << " " << c.count;
    }
}

// The eight orders over C x R segments, written out from their descriptions.
std::vector<Position> ExpectedOrder(const std::string& order, int C, int R)
{
    std::vector<Position> out;
    // The first pair of letters names the direction that moves fastest. TBRL therefore runs down a
    // whole column before it steps left, which makes the column the outer loop.
    const bool columnsFirst = order[0] == 'T' || order[0] == 'B';
    const bool leftToRight = order.find("LR") != std::string::npos;
    const bool topToBottom = order.find("TB") != std::string::npos;
    // Both loops count upwards and these lambdas mirror the index for reversed directions: with C
    // = 3, right to left turns 0, 1, 2 into 2, 1, 0.
    const auto across = [&](int i) { return leftToRight ? i : C - 1 - i; };
    const auto down = [&](int i) { return topToBottom ? i : R - 1 - i; };
    if (!columnsFirst) {
        for (int j = 0; j < R; ++j)
            for (int i = 0; i < C; ++i)
                out.push_back({across(i), down(j)});
    } else {
        for (int i = 0; i < C; ++i)
            for (int j = 0; j < R; ++j)
                out.push_back({across(i), down(j)});
    }
    return out;
}

TEST_F(PixIterator, TheEightOrdersVisitEverySegmentOnce)
{
    Heap();
    CVirtualPixmap map(3, 64 * 3, 64 * 2, 2, 128, true, false);
    struct Order {
        const char* name;
        bool (CPixIterator::*next)(bool);
        Position start;
    };
    const int C = 3, R = 2;
    // Each start lies one step before the first segment of its order. For BTLR and BTRL that is
    // row 0 of the column just outside the grid: moving up from there leaves the column and enters
    // the next one at its bottom row.
    const Order orders[] = {
        {"LRTB", &CPixIterator::Next_LRTB, {-1, 0}}, {"LRBT", &CPixIterator::Next_LRBT, {-1, R - 1}},
        {"RLTB", &CPixIterator::Next_RLTB, {C, 0}},  {"RLBT", &CPixIterator::Next_RLBT, {C, R - 1}},
        {"TBLR", &CPixIterator::Next_TBLR, {0, -1}}, {"TBRL", &CPixIterator::Next_TBRL, {C - 1, -1}},
        {"BTLR", &CPixIterator::Next_BTLR, {-1, 0}}, {"BTRL", &CPixIterator::Next_BTRL, {C, 0}},
    };
    for (const Order& o : orders) {
        CPixIterator it(map, map.Bounds(), 0, -1);
        // The starts are outside the grid, so SetPosition stores them but reports false because no
        // segment is current.
        EXPECT_FALSE(it.SetPosition(o.start.first, o.start.second, false)) << o.name;
        std::vector<Position> seen;
        while ((it.*o.next)(true)) {
            seen.push_back({it.GetColumn(), it.GetRow()});
            ASSERT_NE(it.GetHeldBlock(0), nullptr);
            ASSERT_NE(it.GetHeldBlock(1), nullptr);
            // The grid has 3 x 2 = 6 segments; the limit ends the test if an order fails to
            // terminate.
            ASSERT_LE(seen.size(), 6u);
        }
        EXPECT_EQ(seen, ExpectedOrder(o.name, C, R)) << o.name;
        // The step that runs off the end also lets go of the last segment's blocks.
        EXPECT_TRUE(it.IsNULL());
        EXPECT_EQ(it.GetHeldBlock(0), nullptr);
    }
    // Walks over 2 x 2, forwards and from the right.
    CVirtualPixmap square(3, 128, 128, 1, 128, true, false);
    CPixIterator it(square, square.Bounds(), 0, -1);
    std::vector<Position> seen;
    while (it.Next_LRTB(false))
        seen.push_back({it.GetColumn(), it.GetRow()});
    EXPECT_EQ(seen, (std::vector<Position>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
    EXPECT_EQ(it.GetColumn(), 2);
    EXPECT_EQ(it.GetRow(), 1);
    seen.clear();
    // The forward walk ended at column 2 on row 1. A walk from the right needs the same column but
    // row 0, or the top row would be missed.
    it.SetPosition(2, 0, false);
    while (it.Next_RLTB(false))
        seen.push_back({it.GetColumn(), it.GetRow()});
    EXPECT_EQ(seen, (std::vector<Position>{{1, 0}, {0, 0}, {1, 1}, {0, 1}}));
}

TEST_F(PixIterator, APositionHoldsEveryPlanesTileUntilItMoves)
{
    Heap();
    CVirtualPixmap map(3, 128, 64, 3, 128, false, true);
    // The iterator covers planes 1 and 2 of three, so the tiles of plane 0 must stay unlocked
    // throughout.
    CPixIterator it(map, map.Bounds(), 1, 2);
    ASSERT_TRUE(it.SetPosition(1, 0, true));
    EXPECT_EQ(map.GetTile(1, 0, 1)->GetLockCount(), 1u);
    EXPECT_EQ(map.GetTile(1, 0, 2)->GetLockCount(), 1u);
    EXPECT_EQ(map.GetTile(1, 0, 0)->GetLockCount(), 0u);
    EXPECT_EQ(map.GetTile(0, 0, 1)->GetLockCount(), 0u);
    const CPixels& view = it.CalcPixels(0, 0, 0, 0);
    EXPECT_EQ(view.planes[0], map.GetTile(1, 0, 1)->GetBlock()->GetData());
    EXPECT_EQ(view.GetBounds(), CRectL(64, 0, 128, 64));
    // The same position again with touch false changes nothing.
    EXPECT_TRUE(it.SetPosition(1, 0, false));
    EXPECT_EQ(map.GetTile(1, 0, 1)->GetLockCount(), 1u);
    // The index counts from the iterator's first plane: 1 means plane 2 of the map, and the tile
    // of plane 1 stays unmarked.
    it.Changed(1);
    EXPECT_FALSE(map.GetTile(1, 0, 1)->Has(CVirtualTile::kChanged));
    EXPECT_TRUE(map.GetTile(1, 0, 2)->Has(CVirtualTile::kChanged));
    it.Changed(5); // outside the view's planes: nothing
    ASSERT_TRUE(it.SetPosition(0, 0, false));
    EXPECT_EQ(map.GetTile(1, 0, 1)->GetLockCount(), 0u);
    EXPECT_EQ(map.GetTile(0, 0, 2)->GetLockCount(), 1u);
    // Positions beyond the grid are clamped to one past the end. The map has two columns and one
    // row of 64-pixel tiles, so (5, 9) is stored as (2, 1).
    EXPECT_FALSE(it.SetPosition(5, 9, false));
    EXPECT_EQ(it.GetColumn(), 2);
    EXPECT_EQ(it.GetRow(), 1);
    EXPECT_EQ(map.GetTile(0, 0, 2)->GetLockCount(), 0u);
    // The iterator must hold tiles again for the copy to mean anything: the copy takes over the
    // request but neither the position nor the locks.
    it.SetPosition(0, 0, false);
    CPixIterator copy(it);
    EXPECT_TRUE(copy.IsNULL());
    EXPECT_EQ(copy.GetHeldBlock(0), nullptr);
    EXPECT_EQ(copy.ReqBounds(), it.ReqBounds());
    it.SetVoid();
    EXPECT_EQ(map.GetTile(0, 0, 2)->GetLockCount(), 0u);
    EXPECT_EQ(it.GetPixmap(), nullptr);
    ExpectSound();
}

TEST_F(PixIterator, AFailedCheckOutLeavesNothingHeld)
{
    fake_.fileFree = CVirtualSwap::kReserve + 4096 * 3; // three 4 KiB slots
    Heap();
    CVirtualPixmap map(3, 128, 64, 2, 4, true, false); // 64 x 64 tiles, 4 slots wanted
    // A 64 x 64 tile of one-byte samples fills one 4 KiB slot. The first segment takes two tiles,
    // one for each plane, and the second asks for two more, of which only one finds room.
    CPixIterator it(map, map.Bounds(), 0, -1);
    ASSERT_TRUE(it.Next_LRTB(true));
    // ThrownError gives the message of what was thrown, so an empty string would mean that the
    // step went through.
    EXPECT_NE(ThrownError([&] { it.Next_LRTB(true); }), "");
    // After the failure the iterator is back at its unpositioned state, and the loop below checks
    // that no plane of either segment is still locked.
    EXPECT_EQ(it.GetColumn(), -1);
    EXPECT_EQ(it.GetRow(), 0);
    for (int z = 0; z < 2; ++z)
        for (int tx = 0; tx < 2; ++tx)
            if (CVirtualTile* tile = map.GetTile(tx, 0, z)) {
                EXPECT_EQ(tile->GetLockCount(), 0u);
            }
    ExpectSound();
}

TEST_F(PixIterator, AlignmentComparesTheGrids)
{
    Heap();
    CVirtualPixmap a(3, 640, 640, 1, 128, true, false); // 64 x 64 tiles
    CVirtualPixmap b(3, 640, 640, 1, 129, true, false); // 128 x 128 tiles
    CPixIterator one(a, CRectL(0, 0, 128, 128), 0, -1);
    CPixIterator two(b, CRectL(0, 0, 128, 128), 0, -1);
    EXPECT_FALSE(one.AlignsWith(two)); // 2 x 2 against 1 x 1
    CPixIterator three(a, CRectL(0, 0, 192, 64), 0, -1);
    CPixIterator four(b, CRectL(64, 0, 256, 64), 0, -1); // 64 + 128: 2 columns against 3
    EXPECT_FALSE(three.AlignsWith(four));
    CPixIterator five(a, CRectL(0, 0, 128, 64), 0, -1);
    // Tile sizes may differ as long as the cuts agree: 64..192 on 128-pixel tiles breaks at 128,
    // halfway, just as 0..128 does on 64-pixel tiles.
    CPixIterator six(b, CRectL(64, 0, 192, 64), 0, -1); // 64 + 64 both ways
    EXPECT_TRUE(five.AlignsWith(six));
    // First and last widths are 32 in both requests, so the mismatch shows only in the number of
    // columns between them.
    CPixIterator seven(a, CRectL(32, 0, 224, 64), 0, -1); // 32, 64, 64, 32
    CPixIterator eight(b, CRectL(96, 0, 288, 64), 0, -1); // 32, 128, 32: 3 columns
    EXPECT_FALSE(seven.AlignsWith(eight));
}

using PixScanner = HeapTest;

TEST_F(PixScanner, OperandsJoinByEmptinessSizeAndGrid)
{
    Heap();
    CMemoryPixmap memory(8, 300, 300, 1, 4, 0);
    CVirtualPixmap small(3, 640, 640, 1, 128, true, false);
    CVirtualPixmap large(3, 640, 640, 1, 129, true, false);
    CVirtualPixmap other(3, 640, 640, 1, 128, true, false);
    other.SetOriginXY(-20, -20);
    CPixScanner scanner;
    // As nothing has joined yet, this request does not fix the common size either; the 190 x 190
    // of the next one does.
    scanner.Append(small, CRectL(1000, 0, 1100, 100), 0, -1); // outside: nothing joins
    EXPECT_EQ(scanner.GetOperandCount(), 0);
    scanner.Append(small, CRectL(10, 10, 200, 200), 0, -1);
    scanner.Append(memory, CRectL(0, 0, 190, 190), 0, -1);
    scanner.Append(memory, CRectL(0, 0, 190, 191), 0, -1); // another size
    // 74 lies 10 pixels into its tile, like the first operand's 10, so both have their first cut
    // after 54 pixels.
    scanner.Append(small, CRectL(74, 74, 264, 264), 0, -1); // the same grid
    scanner.Append(large, CRectL(10, 10, 200, 200), 0, -1); // a second grid
    // The shifted origin puts this request at map pixel 30 and its first cut after 34 pixels,
    // against 54 and 118 for the two grids. Two grids are the limit, so the operand is left out.
    scanner.Append(other, CRectL(10, 10, 200, 200), 0, -1); // neither grid
    EXPECT_EQ(scanner.GetOperandCount(), 4);
    EXPECT_EQ(scanner.GetSinglePassCount(), 1);
    EXPECT_EQ(scanner.GetMainGridCount(), 2);
    EXPECT_EQ(scanner.GetSecondGridCount(), 1);
    EXPECT_EQ(scanner.GetOperand(0).GetPixmap(), &small);
    EXPECT_EQ(scanner.GetOperand(1).GetPixmap(), &memory);
    EXPECT_EQ(scanner.GetOperand(3).GetPixmap(), &large);
}

TEST_F(PixScanner, TwoMemoryMapsMakeOnePieceAndEmptyOperandsNone)
{
    CMemoryPixmap a(8, 50, 40, 2, 4, 0);
    CMemoryPixmap b(8, 10, 10, 60, 70, 1, 4, 0);
    CPixScanner scanner(a, b, CRectL(5, 6, 25, 36), CRectL(30, 40, 50, 70), 0, -1, 0, -1);
    int calls = 0;
    std::function<bool(const CPixScanner&)> body = [&](const CPixScanner& s) {
        ++calls;
        EXPECT_EQ(s.GetOperand(0).GetPixels().GetBounds(), CRectL(5, 6, 25, 36));
        EXPECT_EQ(s.GetOperand(1).GetPixels().GetBounds(), CRectL(30, 40, 50, 70));
        // The map's origin is (10, 10), so the request's corner (30, 40) lies 30 rows and 20
        // columns into the memory.
        EXPECT_EQ(s.GetOperand(1).GetPixels().planes[0], b.Base() + 30 * b.GetRowBytes() + 20);
        return true;
    };
    // The lambda captures nothing; the body travels through the data pointer. The cast needs the
    // exact type, which is why body is declared as a std::function and not with auto.
    const auto call = [](const CPixScanner& s, void* data) {
        return (*static_cast<std::function<bool(const CPixScanner&)>*>(data))(s);
    };
    scanner.Scan(call, &body);
    EXPECT_EQ(calls, 1);
    // The request misses the 50 x 40 map, so the scanner has no operands and the count must stay
    // at 1.
    CPixScanner none(a, CRectL(100, 100, 200, 200), 0, -1);
    none.Scan(call, &body);
    EXPECT_EQ(calls, 1);
}

// Records the pieces a scan presents: the bounds of every operand's view.
struct PieceLog : CScannerPixop {
    std::vector<std::vector<CRectL>> pieces;
    // A negative value lets the scan run to its end; 3 makes the third call return false, so that
    // piece is still logged.
    int stopAfter = -1;
    bool ScanSegment(const CPixScanner& s) override
    {
        std::vector<CRectL> piece;
        for (int i = 0; i < s.GetOperandCount(); ++i) {
            const CPixels& view = s.GetOperand(i).GetPixels();
            piece.push_back(view.GetBounds());
            for (int p = 0; p < view.planeCount; ++p)
                EXPECT_NE(view.planes[p], nullptr);
        }
        pieces.push_back(piece);
        return stopAfter < 0 || static_cast<int>(pieces.size()) < stopAfter;
    }
};

TEST_F(PixScanner, PiecesLieInsideOneTileOfEveryOperandAndCoverTheRequest)
{
    Heap();
    CVirtualPixmap a(3, 640, 640, 2, 128, true, false); // 64-pixel tiles
    CVirtualPixmap b(3, 640, 640, 1, 129, false, false); // 128-pixel tiles
    CMemoryPixmap m(8, 300, 300, 1, 4, 0);
    b.SetOriginXY(-30, -30);
    // All three requests are 240 x 180. Measured from the request's left edge, a is cut at 54, 118
    // and 182 and b, which starts 30 pixels into its first tile, at 98 and 226. Pieces have to end
    // at all five places, so neither grid alone can give them.
    const CRectL ra(10, 20, 250, 200), rb(0, 0, 240, 180), rm(50, 60, 290, 240);
    CPixScanner scanner(a, b, ra, rb, 0, -1, 0, -1);
    scanner.Append(m, rm, 0, -1);
    ASSERT_EQ(scanner.GetOperandCount(), 3);
    EXPECT_EQ(scanner.GetSecondGridCount(), 1);
    PieceLog log;
    scanner.Scan(log);
    long long area = 0;
    for (const auto& piece : log.pieces) {
        const CRectL& pa = piece[0];
        const CRectL& pb = piece[1];
        const CRectL& pm = piece[2];
        // The same place relative to each request, the same size.
        EXPECT_EQ(pa.left - ra.left, pb.left - rb.left);
        EXPECT_EQ(pa.top - ra.top, pm.top - rm.top);
        EXPECT_EQ(pa.right - pa.left, pb.right - pb.left);
        EXPECT_EQ(pa.bottom - pa.top, pm.bottom - pm.top);
        // The right and bottom edges are exclusive, so the last pixel inside the piece is the one
        // at right - 1.
        EXPECT_EQ(a.XPixToTile(pa.left), a.XPixToTile(pa.right - 1));
        EXPECT_EQ(a.YPixToTile(pa.top), a.YPixToTile(pa.bottom - 1));
        EXPECT_EQ(b.XPixToTile(pb.left), b.XPixToTile(pb.right - 1));
        EXPECT_EQ(b.YPixToTile(pb.top), b.YPixToTile(pb.bottom - 1));
        // A gap lowers this sum and an overlap raises it, so the total is checked against the
        // request's full area.
        area += static_cast<long long>(pa.right - pa.left) * (pa.bottom - pa.top);
    }
    EXPECT_EQ(area, 240ll * 180);
    // Every tile was checked in at the end.
    for (int i = 0; i < static_cast<int>(a.Tiles().GetTileCount()); ++i)
        if (const CVirtualTile* t = a.Tiles().GetTile(i)) {
            EXPECT_EQ(t->GetLockCount(), 0u);
        }
    ExpectSound();
    PieceLog stopping;
    stopping.stopAfter = 3;
    // The same scanner runs a second time, so the first scan must have left its operands ready to
    // start over.
    scanner.Scan(stopping);
    EXPECT_EQ(stopping.pieces.size(), 3u);
    for (int i = 0; i < static_cast<int>(b.Tiles().GetTileCount()); ++i)
        if (const CVirtualTile* t = b.Tiles().GetTile(i)) {
            EXPECT_EQ(t->GetLockCount(), 0u);
        }
}

TEST_F(PixScanner, AFailureOnTheWayChecksEveryTileIn)
{
    Heap();
    CVirtualPixmap a(3, 256, 64, 1, 128, true, true);
    CVirtualPixmap b(3, 256, 64, 1, 128, true, true);
    struct Throwing : CScannerPixop {
        int calls = 0;
        bool ScanSegment(const CPixScanner&) override
        {
            // Throwing on the second call makes the failure strike after one piece is finished and
            // while the tiles of the next are held.
            if (++calls == 2)
                throw CSystemError(-36);
            return true;
        }
    } op;
    CPixScanner scanner(a, b, a.Bounds(), b.Bounds(), 0, -1, 0, -1);
    EXPECT_EQ(ThrownCode([&] { scanner.Scan(op); }), -36);
    for (int tx = 0; tx < 4; ++tx) {
        EXPECT_EQ(a.GetTile(tx, 0, 0)->GetLockCount(), 0u);
        EXPECT_EQ(b.GetTile(tx, 0, 0)->GetLockCount(), 0u);
    }
    // The operand must have dropped its segment as well; zero lock counts alone would not show
    // that.
    EXPECT_TRUE(scanner.GetOperand(0).IsNULL());
}

} // namespace
