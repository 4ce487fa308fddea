/*
 * Sweeps two lists of boxes from top to bottom, cuts them into strips covered by one or both
 * operands, and lets a callback per strip append the boxes of the result. Union, intersection and
 * subtraction differ in their callbacks and in the shortcuts tried before the sweep; xor,
 * shrinking and growing are built from them. RegionOp collects boxes in a Sink, Coalesce merges
 * matching strips as they arrive, and the finished array replaces the destination's only at the
 * end, which lets an operand be the destination. Memory comes from one allocator shared by the
 * whole process.
 */
#include "framework/drawing/XQGRegion.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>

#include "framework/drawing/XQGRegionPrivate.h"

namespace {

// Plain global state without a lock. A block is released through whatever table is installed at
// that moment, so the table should change only while no region is alive.
XQGAllocator gAllocator = {std::malloc, std::realloc, std::free};

using Box = XQGRegionBox;

// One operand as it was when the operation began: a result that is also an
// operand is rewritten while its old boxes are still read.
struct Operand {
    const Box* boxes;
    std::int32_t count;
    Box extents;
};

// Copies the pointer, not the boxes, so the snapshot holds only until the region's array is
// released or reallocated.
Operand Take(const XQGRegion* r)
{
    return Operand{r->boxes, r->count, r->extents};
}

// Edges are half-open, hence the strict comparisons: x ranges 0..5 and 5..9 share an edge but no
// point, and do not overlap.
bool Overlaps(const Box& a, const Box& b)
{
    return a.x2 > b.x1 && a.x1 < b.x2 && a.y2 > b.y1 && a.y1 < b.y2;
}

// Copies s into d; on a failed allocation d stays as it was.
bool CopyRegion(XQGRegion* d, const XQGRegion* s)
{
    if (d == s)
        return true;
    // The array grows here but never shrinks, so copying a small region into a large one needs no
    // allocation. The grown block is stored only after the null check, because a failed
    // reallocation leaves the old one valid.
    if (d->capacity < s->count) {
        void* grown = XQGReallocate(d->boxes, sizeof(Box) * static_cast<std::size_t>(s->count));
        if (!grown)
            return false;
        d->boxes = static_cast<Box*>(grown);
        d->capacity = s->count;
    }
    d->count = s->count;
    d->extents = s->extents;
    if (s->count)
        std::memcpy(d->boxes, s->boxes, sizeof(Box) * static_cast<std::size_t>(s->count));
    return true;
}

// The order of the boxes gives top and bottom directly: the first box has the lowest y1 and the
// last one the highest y2. Left and right need the scan, since any band may reach furthest out.
void SetExtents(XQGRegion* r)
{
    if (r->count == 0) {
        r->extents = Box{0, 0, 0, 0};
        return;
    }
    const Box* b = r->boxes;
    const Box* last = b + r->count - 1;
    Box e{b->x1, last->x2, b->y1, last->y2};
    for (; b <= last; ++b) {
        if (b->x1 < e.x1)
            e.x1 = b->x1;
        if (b->x2 > e.x2)
            e.x2 = b->x2;
    }
    r->extents = e;
}

// The result's boxes while an operation builds them, kept out of the record
// so that the compiler holds them in registers.
struct Sink {
    Box* boxes;
    std::int32_t count;
    std::int32_t capacity;

    // Doubles the array before an append that would fill it.
    bool Append(std::int32_t x1, std::int32_t x2, std::int32_t y1, std::int32_t y2)
    {
        // Testing against capacity - 1 keeps one slot spare after each append. With capacity 2 the
        // first box fits, and the second doubles the array to 4 before it is written.
        if (count >= capacity - 1 && !Grow())
            return false;
        boxes[count++] = Box{x1, x2, y1, y2};
        return true;
    }
    bool Grow()
    {
        // Checked before doubling, as the product would otherwise overflow a signed 32-bit
        // integer.
        if (capacity > std::numeric_limits<std::int32_t>::max() / 2)
            return false;
        std::int32_t doubled = capacity * 2;
        void* grown = XQGReallocate(boxes, sizeof(Box) * static_cast<std::size_t>(doubled));
        if (!grown)
            return false;
        boxes = static_cast<Box*>(grown);
        capacity = doubled;
        return true;
    }
};

// Merges the band starting at curStart into the one before it when they touch
// and have the same x ranges; answers where the next coalescing starts.
std::int32_t Coalesce(Sink& r, std::int32_t prevStart, std::int32_t curStart)
{
    if (r.count == curStart)
        return curStart;
    Box* boxes = r.boxes;
    std::int32_t end = r.count;
    // Holds only if prevStart is the band directly before curStart. For the very first band both
    // are equal, so this is 0 and the count test below prevents a merge.
    std::int32_t prevCount = curStart - prevStart;
    std::int32_t bandY1 = boxes[curStart].y1;
    std::int32_t curCount = 0;
    while (curStart + curCount < end && boxes[curStart + curCount].y1 == bandY1)
        ++curCount;
    std::int32_t counted = curStart;
    std::int32_t countedEnd = curStart + curCount;
    if (countedEnd != end) {
        // Several bands came at once: the next coalescing starts at the last.
        curStart = end - 1;
        while (curStart > 0 && boxes[curStart - 1].y1 == boxes[curStart].y1)
            --curStart;
    }
    if (curCount != prevCount || curCount == 0)
        return curStart;
    // Bands with a gap between them must stay apart even when their x ranges match, or the rows of
    // the gap would be added to the area.
    if (boxes[prevStart].y2 != boxes[counted].y1)
        return curStart;
    for (std::int32_t i = 0; i < curCount; ++i) {
        if (boxes[prevStart + i].x1 != boxes[counted + i].x1 || boxes[prevStart + i].x2 != boxes[counted + i].x2)
            return curStart;
    }
    // Merging stretches the upper band down and drops the lower one: x 0..10 with rows 0..5 and
    // then 5..8 becomes a single box with rows 0..8.
    for (std::int32_t i = 0; i < curCount; ++i)
        boxes[prevStart + i].y2 = boxes[counted + i].y2;
    r.count -= curCount;
    // The stretched band is now the last, so the next band must be compared with it and not with
    // the slots just dropped.
    if (countedEnd == end)
        return prevStart;
    // Later bands close the hole left by the dropped one, and the returned start moves back by the
    // same number of boxes. The ranges may overlap, which rules out memcpy.
    std::memmove(boxes + counted, boxes + countedEnd, sizeof(Box) * static_cast<std::size_t>(end - countedEnd));
    return curStart - curCount;
}

// Bands are told apart by y1 alone, so the walk relies on the boxes being sorted by it.
const Box* BandEnd(const Box* b, const Box* end)
{
    const Box* e = b;
    while (e != end && e->y1 == b->y1)
        ++e;
    return e;
}

std::int32_t Min(std::int32_t a, std::int32_t b)
{
    return a < b ? a : b;
}
std::int32_t Max(std::int32_t a, std::int32_t b)
{
    return a > b ? a : b;
}
// Brings a 64-bit sum back into range: x 2147483640 plus width 100 gives 2147483647 instead of
// wrapping to a negative edge.
std::int32_t Clamp32(std::int64_t v)
{
    if (v > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

// Band callbacks: an overlap callback takes both bands, a non-overlap callback
// one; each appends boxes with the band's top and bottom and answers false
// when the array cannot grow. Null stands for an absent non-overlap callback.
using None = std::nullptr_t;

// The band driver. Both operands are non-empty. On a failed allocation the
// result is put back as it was and false is answered.
template <typename Overlap, typename NonOverlap1, typename NonOverlap2>
bool RegionOp(XQGRegion* result, const Operand& o1, const Operand& o2, Overlap overlap, NonOverlap1 nonOverlap1,
              NonOverlap2 nonOverlap2)
{
    // Twice the larger operand is a first guess, not a limit, as the Sink grows when needed.
    // Non-empty operands make it at least 2, so the spare slot exists from the start.
    std::int64_t wanted = 2 * static_cast<std::int64_t>(Max(o1.count, o2.count));
    if (wanted > std::numeric_limits<std::int32_t>::max())
        return false;
    void* fresh = XQGAllocate(sizeof(Box) * static_cast<std::size_t>(wanted));
    if (!fresh)
        return false;

    Sink out{static_cast<Box*>(fresh), 0, static_cast<std::int32_t>(wanted)};
    // Frees only the new array. The result and both operands have not been written yet, so nothing
    // else needs undoing.
    auto fail = [&] {
        XQGRelease(out.boxes);
        return false;
    };

    const Box* r1 = o1.boxes;
    const Box* r1End = r1 + o1.count;
    const Box* r2 = o2.boxes;
    const Box* r2End = r2 + o2.count;
    // ybot is the bottom of the rows already handled. Starting it at the topmost edge of both
    // operands lets the first band begin at its own y1.
    std::int32_t ybot = Min(o1.extents.y1, o2.extents.y1);
    std::int32_t prevBand = 0;
    std::int32_t curBand;
    std::int32_t ytop;

    // Each pass handles the rows held by one operand alone, then the rows both share. With bands
    // at rows 0..10 and 5..15, the first callback gets 0..5, the overlap callback 5..10, and the
    // loop after this one gives 10..15 to the second operand's callback.
    while (r1 != r1End && r2 != r2End) {
        curBand = out.count;
        const Box* r1BandEnd = BandEnd(r1, r1End);
        const Box* r2BandEnd = BandEnd(r2, r2End);
        if (r1->y1 < r2->y1) {
            std::int32_t top = Max(r1->y1, ybot);
            std::int32_t bot = Min(r1->y2, r2->y1);
            // The test is made at compile time because a null callback cannot be called and the
            // call would not compile. A strip can be empty: if this band covers 0..10 and the
            // other operand has bands 0..5 and 5..10, the second pass finds top and bot both 5.
            if constexpr (!std::is_same_v<NonOverlap1, None>)
                if (top != bot && !nonOverlap1(out, r1, r1BandEnd, top, bot))
                    return fail();
            ytop = r2->y1;
        } else if (r2->y1 < r1->y1) {
            std::int32_t top = Max(r2->y1, ybot);
            std::int32_t bot = Min(r2->y2, r1->y1);
            if constexpr (!std::is_same_v<NonOverlap2, None>)
                if (top != bot && !nonOverlap2(out, r2, r2BandEnd, top, bot))
                    return fail();
            ytop = r1->y1;
        } else {
            ytop = r1->y1;
        }
        if (out.count != curBand)
            prevBand = Coalesce(out, prevBand, curBand);

        ybot = Min(r1->y2, r2->y2);
        curBand = out.count;
        // When one band ends above the start of the other, ybot is not below ytop and there are no
        // shared rows.
        if (ybot > ytop && !overlap(out, r1, r1BandEnd, r2, r2BandEnd, ytop, ybot))
            return fail();
        if (out.count != curBand)
            prevBand = Coalesce(out, prevBand, curBand);

        // Only a band used up to its bottom is left behind. The other stays current, and ybot
        // remembers how much of it is done.
        if (r1->y2 == ybot)
            r1 = r1BandEnd;
        if (r2->y2 == ybot)
            r2 = r2BandEnd;
    }

    curBand = out.count;
    // At most one operand still has bands. Its first may be partly used, hence the Max with ybot;
    // the later ones pass through whole.
    if (r1 != r1End) {
        if constexpr (!std::is_same_v<NonOverlap1, None>) {
            while (r1 != r1End) {
                const Box* bandEnd = BandEnd(r1, r1End);
                if (!nonOverlap1(out, r1, bandEnd, Max(r1->y1, ybot), r1->y2))
                    return fail();
                r1 = bandEnd;
            }
        }
    } else if (r2 != r2End) {
        if constexpr (!std::is_same_v<NonOverlap2, None>) {
            while (r2 != r2End) {
                const Box* bandEnd = BandEnd(r2, r2End);
                if (!nonOverlap2(out, r2, bandEnd, Max(r2->y1, ybot), r2->y2))
                    return fail();
                r2 = bandEnd;
            }
        }
    }
    // The remaining bands arrive together, and only the first of them can newly match the band
    // above, so a single call is enough.
    if (out.count != curBand)
        Coalesce(out, prevBand, curBand);

    // Gives back memory when less than half is used. If shrinking fails, the larger block stays
    // and its capacity is merely recorded lower.
    if (out.count < out.capacity / 2) {
        if (out.count != 0) {
            void* trimmed = XQGReallocate(out.boxes, sizeof(Box) * static_cast<std::size_t>(out.count));
            if (trimmed)
                out.boxes = static_cast<Box*>(trimmed);
            out.capacity = out.count;
        } else if (void* one = XQGAllocate(sizeof(Box))) {
            XQGRelease(out.boxes);
            out.boxes = static_cast<Box*>(one);
            out.capacity = 1;
        }
    }
    // Only now is the result touched: an operand that is the result was read
    // from its own boxes until here.
    XQGRelease(result->boxes);
    result->boxes = out.boxes;
    result->count = out.count;
    result->capacity = out.capacity;
    return true;
}

bool IntersectOverlap(Sink& r, const Box* b1, const Box* b1End, const Box* b2, const Box* b2End, std::int32_t y1,
                      std::int32_t y2)
{
    // Steps past the box that ends first, since the other may still meet the next one. Boxes 0..4
    // and 6..10 against 2..8 give 2..4 and 6..8.
    while (b1 != b1End && b2 != b2End) {
        std::int32_t x1 = Max(b1->x1, b2->x1);
        std::int32_t x2 = Min(b1->x2, b2->x2);
        if (x1 < x2 && !r.Append(x1, x2, y1, y2))
            return false;
        if (b1->x2 < b2->x2) {
            ++b1;
        } else if (b2->x2 < b1->x2) {
            ++b2;
        } else {
            ++b1;
            ++b2;
        }
    }
    return true;
}

// Merges both bands in order of x1, taking the second's box first on equal x1;
// a box that reaches the last one of this band widens it. The last box of an
// earlier band never has this band's y1, so the band's first box is always new.
// The open box is written at every step and kept only once the next box leaves
// it, so that the unpredictable choices need no branches.
bool UnionOverlap(Sink& r, const Box* b1, const Box* b1End, const Box* b2, const Box* b2End, std::int32_t y1,
                  std::int32_t y2)
{
    // x1 and x2 hold the open box, which may still widen. With 0..5 and 8..9 in one band and 5..7
    // in the other, 0..5 touches 5..7 and becomes 0..7; 8..9 starts beyond it, so 0..7 is kept and
    // 8..9 becomes the open box.
    const Box* first;
    if (b1->x1 < b2->x1)
        first = b1++;
    else
        first = b2++;
    std::int32_t x1 = first->x1;
    std::int32_t x2 = first->x2;
    auto step = [&](const Box* b) {
        // Room is needed even when the box is not kept, because the write to the slot at count
        // happens either way.
        if (r.count >= r.capacity - 1 && !r.Grow())
            return false;
        r.boxes[r.count] = Box{x1, x2, y1, y2};
        const bool widen = x2 >= b->x1;
        r.count += widen ? 0 : 1;
        x1 = widen ? x1 : b->x1;
        x2 = widen ? (x2 > b->x2 ? x2 : b->x2) : b->x2;
        return true;
    };
    while (b1 != b1End && b2 != b2End) {
        const bool takeFirst = b1->x1 < b2->x1;
        const Box* b = takeFirst ? b1 : b2;
        b1 += takeFirst ? 1 : 0;
        b2 += takeFirst ? 0 : 1;
        if (!step(b))
            return false;
    }
    for (; b1 != b1End; ++b1)
        if (!step(b1))
            return false;
    for (; b2 != b2End; ++b2)
        if (!step(b2))
            return false;
    // The last open box has been followed by no other, so it still has to be counted.
    return r.Append(x1, x2, y1, y2);
}

// Uses the rows passed in, not those of the boxes, because the strip may be only part of their
// band.
bool AppendBand(Sink& r, const Box* b, const Box* bEnd, std::int32_t y1, std::int32_t y2)
{
    for (; b != bEnd; ++b)
        if (!r.Append(b->x1, b->x2, y1, y2))
            return false;
    return true;
}

bool SubtractOverlap(Sink& r, const Box* m, const Box* mEnd, const Box* s, const Box* sEnd, std::int32_t y1,
                     std::int32_t y2)
{
    // x1 is the left edge of what remains of the current minuend box. Taking 3..5 from 0..10
    // appends 0..3, moves x1 to 5, and the closing loop appends 5..10.
    std::int32_t x1 = m->x1;
    auto nextMinuend = [&] {
        ++m;
        if (m != mEnd)
            x1 = m->x1;
    };
    while (m != mEnd && s != sEnd) {
        if (s->x2 <= x1) {
            ++s;
        } else if (s->x1 <= x1) {
            x1 = s->x2;
            // The subtrahend box stays current when it uses up the minuend box, as it may reach
            // into the next one too. Otherwise it is finished and the next subtrahend box is
            // tried.
            if (x1 >= m->x2)
                nextMinuend();
            else
                ++s;
        } else if (s->x1 < m->x2) {
            if (!r.Append(x1, s->x1, y1, y2))
                return false;
            x1 = s->x2;
            if (x1 >= m->x2)
                nextMinuend();
            else
                ++s;
        } else {
            if (m->x2 > x1 && !r.Append(x1, m->x2, y1, y2))
                return false;
            nextMinuend();
        }
    }
    while (m != mEnd) {
        if (!r.Append(x1, m->x2, y1, y2))
            return false;
        nextMinuend();
    }
    return true;
}

// r combined by op with its copies moved by 0, -1, ..., -n along one axis.
void Compress(XQGRegion* r, XQGRegion* s, XQGRegion* t, std::uint32_t n, bool xAxis, bool grow)
{
    auto op = [grow](XQGRegion* a, XQGRegion* b, XQGRegion* c) {
        if (grow)
            XQGUnionRegion(a, b, c);
        else
            XQGIntersectRegion(a, b, c);
    };
    auto shift = [xAxis](XQGRegion* a, std::uint32_t by) {
        // Negates in unsigned arithmetic: by 2 becomes a move of -2.
        std::int32_t d = static_cast<std::int32_t>(0u - by);
        if (xAxis)
            XQGOffsetRegion(a, d, 0);
        else
            XQGOffsetRegion(a, 0, d);
    };
    if (!CopyRegion(s, r))
        return;
    std::uint32_t step = 1;
    // Works through the bits of n, so the number of region operations grows with its logarithm.
    // Before each pass s combines the moves 0 to -(step - 1), and r those for the bits already
    // taken. For n = 6, r covers 0 to -2 after step 2; moved by -4 and joined with s, which covers
    // 0 to -3, it covers 0 to -6.
    while (n != 0) {
        if (n & step) {
            shift(r, step);
            op(r, s, r);
            n -= step;
            if (n == 0)
                break;
        }
        // t keeps s unmoved, so that joining it with the moved s doubles the span s covers.
        if (!CopyRegion(t, s))
            return;
        shift(s, step);
        op(s, t, s);
        step <<= 1;
    }
}

} // namespace

void* XQGAllocate(std::size_t bytes)
{
    return gAllocator.allocate(bytes);
}
void* XQGReallocate(void* block, std::size_t bytes)
{
    return gAllocator.reallocate(block, bytes);
}
void XQGRelease(void* block)
{
    gAllocator.release(block);
}

// Copies the table, so the caller's structure need not outlive the call.
void XQGSetAllocator(const XQGAllocator* allocator)
{
    gAllocator = allocator ? *allocator : XQGAllocator{std::malloc, std::realloc, std::free};
}

// Allocates room for one box at once, so the other functions can count on a non-null array. If
// that fails, the record is released again.
XQGRegion* XQGCreateRegion()
{
    auto* r = static_cast<XQGRegion*>(XQGAllocate(sizeof(XQGRegion)));
    if (!r)
        return nullptr;
    r->boxes = static_cast<Box*>(XQGAllocate(sizeof(Box)));
    if (!r->boxes) {
        XQGRelease(r);
        return nullptr;
    }
    r->capacity = 1;
    r->count = 0;
    r->extents = Box{0, 0, 0, 0};
    return r;
}

// Accepts null and answers 1 in that case too.
int XQGDestroyRegion(XQGRegion* region)
{
    if (region) {
        XQGRelease(region->boxes);
        XQGRelease(region);
    }
    return 1;
}

// Turns edges into a position and size; an empty region gives all zeros. The subtraction is
// unsigned so that a span wider than 32 bits wraps: edges -2000000000 and 2000000000 give width
// -294967296.
int XQGClipBox(const XQGRegion* region, XQGRect* out)
{
    const Box& e = region->extents;
    *out = XQGRect{e.x1, e.y1,
                   static_cast<std::int32_t>(static_cast<std::uint32_t>(e.x2) - static_cast<std::uint32_t>(e.x1)),
                   static_cast<std::int32_t>(static_cast<std::uint32_t>(e.y2) - static_cast<std::uint32_t>(e.y1))};
    return 1;
}

int XQGUnionRectWithRegion(const XQGRect* rect, XQGRegion* source, XQGRegion* destination)
{
    // A negative size is as empty as a zero one: no inverted box may enter.
    if (rect->width <= 0 || rect->height <= 0)
        return 0;
    Box box{rect->x, Clamp32(static_cast<std::int64_t>(rect->x) + rect->width), rect->y,
            Clamp32(static_cast<std::int64_t>(rect->y) + rect->height)};
    // Clamping can remove the whole area: x 2147483647 with width 1 ends where it starts.
    if (box.x2 <= box.x1 || box.y2 <= box.y1)
        return 0;
    // A temporary region around the local box. This works only because it is passed as an operand,
    // whose array is neither reallocated nor released; it must never be the destination.
    XQGRegion one{1, 1, &box, box};
    return XQGUnionRegion(&one, source, destination);
}

int XQGUnionRegion(XQGRegion* r1, XQGRegion* r2, XQGRegion* result)
{
    if (r1 == r2 || r1->count == 0) {
        CopyRegion(result, r2);
        return 1;
    }
    if (r2->count == 0) {
        CopyRegion(result, r1);
        return 1;
    }
    const Box& e1 = r1->extents;
    const Box& e2 = r2->extents;
    // Comparing extents proves coverage only for a region of one box, as a region of several may
    // have holes inside its extents.
    if (r1->count == 1 && e1.x1 <= e2.x1 && e1.y1 <= e2.y1 && e1.x2 >= e2.x2 && e1.y2 >= e2.y2) {
        CopyRegion(result, r1);
        return 1;
    }
    if (r2->count == 1 && e2.x1 <= e1.x1 && e2.y1 <= e1.y1 && e2.x2 >= e1.x2 && e2.y2 >= e1.y2) {
        CopyRegion(result, r2);
        return 1;
    }
    Operand o1 = Take(r1);
    Operand o2 = Take(r2);
    if (RegionOp(result, o1, o2, UnionOverlap, AppendBand, AppendBand)) {
        // The union spans exactly both extents, which saves a scan. They are taken from the
        // snapshots because result may be r1 or r2.
        result->extents = Box{Min(o1.extents.x1, o2.extents.x1), Max(o1.extents.x2, o2.extents.x2),
                              Min(o1.extents.y1, o2.extents.y1), Max(o1.extents.y2, o2.extents.y2)};
    }
    return 1;
}

int XQGIntersectRegion(XQGRegion* r1, XQGRegion* r2, XQGRegion* result)
{
    // Clearing the count is enough, as the array is kept for reuse and SetExtents then zeroes the
    // extents.
    if (r1->count == 0 || r2->count == 0 || !Overlaps(r1->extents, r2->extents)) {
        result->count = 0;
    } else if (!RegionOp(result, Take(r1), Take(r2), IntersectOverlap, nullptr, nullptr)) {
        // RegionOp left the result untouched, so its extents still match its boxes.
        return 1;
    }
    SetExtents(result);
    return 1;
}

int XQGSubtractRegion(XQGRegion* minuend, XQGRegion* subtrahend, XQGRegion* result)
{
    if (minuend->count == 0 || subtrahend->count == 0 || !Overlaps(minuend->extents, subtrahend->extents)) {
        CopyRegion(result, minuend);
        return 1;
    }
    // Rows held only by the minuend are kept, and rows held only by the subtrahend are dropped.
    // The extents need a scan, since removing boxes can pull in any edge.
    if (RegionOp(result, Take(minuend), Take(subtrahend), SubtractOverlap, AppendBand, nullptr))
        SetExtents(result);
    return 1;
}

int XQGXorRegion(XQGRegion* a, XQGRegion* b, XQGRegion* result)
{
    XQGRegion* t1 = XQGCreateRegion();
    if (!t1)
        return 0;
    XQGRegion* t2 = XQGCreateRegion();
    if (!t2) {
        XQGDestroyRegion(t1);
        return 0;
    }
    // Both differences go into temporaries before result is written, so result may be a or b. They
    // share no points, and their union is the xor.
    XQGSubtractRegion(a, b, t1);
    XQGSubtractRegion(b, a, t2);
    XQGUnionRegion(t1, t2, result);
    XQGDestroyRegion(t1);
    XQGDestroyRegion(t2);
    return 0;
}

int XQGOffsetRegion(XQGRegion* region, std::int32_t dx, std::int32_t dy)
{
    // An empty region keeps its zero extents.
    if (region->count == 0)
        return 1;
    // Adds in unsigned arithmetic, where wrapping is defined; signed overflow would not be.
    auto add = [](std::int32_t& v, std::int32_t d) {
        v = static_cast<std::int32_t>(static_cast<std::uint32_t>(v) + static_cast<std::uint32_t>(d));
    };
    for (std::int32_t i = 0; i < region->count; ++i) {
        Box& b = region->boxes[i];
        add(b.x1, dx);
        add(b.x2, dx);
        add(b.y1, dy);
        add(b.y2, dy);
    }
    add(region->extents.x1, dx);
    add(region->extents.x2, dx);
    add(region->extents.y1, dy);
    add(region->extents.y2, dy);
    return 1;
}

// Intersecting a region with its moved copies shrinks it, and uniting them grows it. Each axis
// follows its own sign, so one call may shrink in x and grow in y.
int XQGShrinkRegion(XQGRegion* region, std::int32_t dx, std::int32_t dy)
{
    if (dx == 0 && dy == 0)
        return 0;
    XQGRegion* s = XQGCreateRegion();
    if (!s)
        return 0;
    XQGRegion* t = XQGCreateRegion();
    if (!t) {
        XQGDestroyRegion(s);
        return 0;
    }
    std::uint32_t ax = dx < 0 ? 0u - static_cast<std::uint32_t>(dx) : static_cast<std::uint32_t>(dx);
    std::uint32_t ay = dy < 0 ? 0u - static_cast<std::uint32_t>(dy) : static_cast<std::uint32_t>(dy);
    if (ax)
        Compress(region, s, t, 2 * ax, true, dx < 0);
    if (ay)
        Compress(region, s, t, 2 * ay, false, dy < 0);
    // Compress only moves towards lower coordinates, so half the span is added back to centre the
    // result. For dx = 2, x 0..10 meets its copies moved by 0 to -4, leaving 0..6, and becomes
    // 2..8; for dx = -2 the union -4..10 becomes -2..12.
    XQGOffsetRegion(region, static_cast<std::int32_t>(ax), static_cast<std::int32_t>(ay));
    XQGDestroyRegion(s);
    XQGDestroyRegion(t);
    return 0;
}

int XQGEmptyRegion(const XQGRegion* region)
{
    return region->count == 0 ? 1 : 0;
}

// Compares the lists box by box, so two regions match only when their area is also cut into the
// same boxes in the same order.
int XQGEqualRegion(const XQGRegion* r1, const XQGRegion* r2)
{
    if (r1->count != r2->count)
        return 0;
    if (r1->count == 0)
        return 1;
    const Box& e1 = r1->extents;
    const Box& e2 = r2->extents;
    if (e1.x1 != e2.x1 || e1.x2 != e2.x2 || e1.y1 != e2.y1 || e1.y2 != e2.y2)
        return 0;
    for (std::int32_t i = 0; i < r1->count; ++i) {
        const Box& a = r1->boxes[i];
        const Box& b = r2->boxes[i];
        if (a.x1 != b.x1 || a.x2 != b.x2 || a.y1 != b.y1 || a.y2 != b.y2)
            return 0;
    }
    return 1;
}

int XQGPointInRegion(const XQGRegion* region, std::int32_t x, std::int32_t y)
{
    // Left and top edges are inside, right and bottom ones outside: x range 0..10 holds 0 but not
    // 10.
    auto in = [x, y](const Box& b) { return b.x1 <= x && x < b.x2 && b.y1 <= y && y < b.y2; };
    if (region->count == 0 || !in(region->extents))
        return 0;
    for (std::int32_t i = 0; i < region->count; ++i)
        if (in(region->boxes[i]))
            return 1;
    return 0;
}

int XQGRectInRegion(const XQGRegion* region, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    // A rectangle without area holds no point of the region.
    if (width <= 0 || height <= 0)
        return kXQGRectangleOut;
    std::int32_t right = Clamp32(static_cast<std::int64_t>(x) + width);
    std::int32_t bottom = Clamp32(static_cast<std::int64_t>(y) + height);
    const Box& e = region->extents;
    if (region->count == 0 || e.x2 <= x || e.x1 >= right || e.y2 <= y || e.y1 >= bottom)
        return kXQGRectangleOut;
    bool partIn = false;
    bool partOut = false;
    // The first row of the rectangle not yet settled; it only moves down.
    std::int32_t ry = y;
    // How far the current band covers the rectangle from its left edge.
    std::int32_t rx = x;
    for (std::int32_t i = 0; i < region->count; ++i) {
        const Box& b = region->boxes[i];
        // Passes over bands above that row, and also the remaining boxes of a band that has
        // already been settled.
        if (b.y2 <= ry)
            continue;
        if (b.y1 > ry) {
            partOut = true;
            // Either the answer is now mixed, or no later band can reach the rectangle. In both
            // cases ry is still above bottom, which the final test depends on.
            if (partIn || b.y1 >= bottom)
                break;
            ry = b.y1;
        }
        if (b.x2 <= rx)
            continue;
        // A gap between rx and this box is a piece of the rectangle outside the region.
        if (b.x1 > rx) {
            partOut = true;
            if (partIn)
                break;
        }
        if (b.x1 < right) {
            partIn = true;
            if (partOut)
                break;
        }
        if (b.x2 >= right) {
            // The band needs no more boxes: it covers the rectangle up to its right edge, or
            // starts beyond it. The next band begins again at the left edge.
            ry = b.y2;
            if (ry >= bottom)
                break;
            rx = x;
        } else if (i + 1 < region->count && region->boxes[i + 1].y1 == b.y1 && region->boxes[i + 1].x1 == b.x2) {
            // A scan-converted band may hold touching boxes: the cover goes on in the next.
            rx = b.x2;
        } else {
            break;
        }
    }
    // Full cover requires the settled rows to reach the bottom. A 10 by 10 rectangle at 0,0 over a
    // box with x 0..10 and rows 0..5 ends with ry 5, which gives the partial answer.
    return partIn ? (ry < bottom ? kXQGRectanglePart : kXQGRectangleIn) : kXQGRectangleOut;
}

// The callback receives a pointer into the region's own array, valid only until an operation
// replaces or reallocates it.
void XQGRegionIterateRects(const XQGRegion* region, std::int32_t (*callback)(const XQGRegionBox* box, void* user),
                           void* user)
{
    for (std::int32_t i = 0; i < region->count; ++i)
        if (callback(&region->boxes[i], user) == 0)
            return;
}
