// Scan conversion of polygons into band regions: an edge table by top scan
// line, an active edge list kept in x order and stepped by integer arithmetic,
// spans collected per scan line and turned into boxes one scan line high.
#include <cstdint>
#include <cstring>
#include <limits>

#include "framework/drawing/XQGRegion.h"
#include "framework/drawing/XQGRegionPrivate.h"

namespace {

// The sentinels of the edge table and of the active list's head; vertices are
// kept strictly between them.
constexpr std::int32_t kLarge = 1000000;
constexpr std::int32_t kSmall = -1000000;
constexpr int kScanLinesPerBlock = 25;
// Must stay even: a span is two consecutive points, and PointsToRegion reads each block as whole
// pairs.
constexpr int kPointsPerBlock = 200;

// The x steps are whole numbers: m is the slope cut toward zero and m1 the next one away from
// zero. The sign of d picks between them, and incr1 or incr2 is then added to d to match the step
// taken.
struct Stepping {
    std::int32_t x; // the edge's x on the current scan line
    std::int32_t d, m, m1, incr1, incr2;
};

// The next field first links edges that start on the same scan line, then the active list. The
// back field serves the active list, and nextWinding skips to the next edge where the winding fill
// starts or stops.
struct Edge {
    std::int32_t ymax; // last scan line
    Stepping step;
    Edge* next;
    Edge* back;
    Edge* nextWinding;
    bool clockwise;
};

struct ScanLine {
    std::int32_t y;
    Edge* edges;
    ScanLine* next;
};

struct ScanLineBlock {
    ScanLine lines[kScanLinesPerBlock];
    ScanLineBlock* next;
};

// The head is a dummy entry, so inserting before the first real scan line needs no special case.
// The polygon covers lines from ymin up to but not including ymax.
struct EdgeTable {
    std::int32_t ymax;
    std::int32_t ymin;
    ScanLine head;
};

struct PointBlock {
    XQGPoint points[kPointsPerBlock];
    PointBlock* next;
};

// Needs dy above zero, as it divides by it. For x 10 to 15 over three lines, m is 1, m1 is 2, and
// d starts at 4 with incr1 -2 and incr2 4. StepOnce then gives 10, 12, 14, the exact positions 10,
// 11.67, 13.33 rounded up.
void InitStepping(Stepping& s, std::int32_t dy, std::int32_t x1, std::int32_t x2)
{
    s.x = x1;
    std::int32_t dx = x2 - x1;
    s.m = dx / dy;
    if (dx < 0) {
        s.m1 = s.m - 1;
        s.incr1 = -2 * dx + 2 * dy * s.m1;
        s.incr2 = -2 * dx + 2 * dy * s.m;
        s.d = 2 * s.m * dy - 2 * dx - 2 * dy;
    } else {
        s.m1 = s.m + 1;
        s.incr1 = 2 * dx - 2 * dy * s.m1;
        s.incr2 = 2 * dx - 2 * dy * s.m;
        s.d = -2 * s.m * dy + 2 * dx;
    }
}

void StepOnce(Stepping& s)
{
    // m1 is at least 1 for edges going right or straight down and at most -1 for those going left,
    // so its sign gives the direction. The two branches treat d = 0 differently so that both round
    // up: x 10 to 5 over three lines gives 10, 9, 7.
    if (s.m1 > 0) {
        if (s.d > 0) {
            s.x += s.m1;
            s.d += s.incr1;
        } else {
            s.x += s.m;
            s.d += s.incr2;
        }
    } else {
        if (s.d >= 0) {
            s.x += s.m1;
            s.d += s.incr1;
        } else {
            s.x += s.m;
            s.d += s.incr2;
        }
    }
}

// Owns the extra scan-line and point blocks of one conversion.
struct Storage {
    // The first block of each kind is part of the object, so small polygons need no block
    // allocation. Blocks are never moved, which keeps pointers to their scan lines valid.
    ScanLineBlock first{};
    ScanLineBlock* current = &first;
    int used = 0;
    PointBlock firstPoints{};
    PointBlock* currentPoints = &firstPoints;
    int fullPointBlocks = 0;
    int points = 0; // in the current point block

    Storage()
    {
        first.next = nullptr;
        firstPoints.next = nullptr;
    }
    Storage(const Storage&) = delete;
    Storage& operator=(const Storage&) = delete;
    ~Storage()
    {
        for (ScanLineBlock* b = first.next; b;) {
            ScanLineBlock* n = b->next;
            XQGRelease(b);
            b = n;
        }
        for (PointBlock* b = firstPoints.next; b;) {
            PointBlock* n = b->next;
            XQGRelease(b);
            b = n;
        }
    }

    ScanLine* NewScanLine()
    {
        if (used == kScanLinesPerBlock) {
            auto* b = static_cast<ScanLineBlock*>(XQGAllocate(sizeof(ScanLineBlock)));
            if (!b)
                return nullptr;
            b->next = nullptr;
            current->next = b;
            current = b;
            used = 0;
        }
        return &current->lines[used++];
    }

    bool AddPoint(std::int32_t x, std::int32_t y)
    {
        currentPoints->points[points++] = XQGPoint{x, y};
        // The next block is taken as soon as this one is full, so there is always room for the
        // next point. After exactly 200 points there is one full block and an empty current one.
        if (points == kPointsPerBlock) {
            auto* b = static_cast<PointBlock*>(XQGAllocate(sizeof(PointBlock)));
            if (!b)
                return false;
            b->next = nullptr;
            currentPoints->next = b;
            currentPoints = b;
            ++fullPointBlocks;
            points = 0;
        }
        return true;
    }
};

// Keeps scan lines in ascending y, one entry for each y, and the edges of a line in ascending x.
// LoadActive and the main loops depend on both orders. False means that a scan line could not be
// allocated.
bool InsertEdge(EdgeTable& table, Edge* edge, std::int32_t y, Storage& storage)
{
    ScanLine* prev = &table.head;
    ScanLine* line = prev->next;
    while (line && line->y < y) {
        prev = line;
        line = line->next;
    }
    if (!line || line->y > y) {
        line = storage.NewScanLine();
        if (!line)
            return false;
        line->next = prev->next;
        line->edges = nullptr;
        prev->next = line;
    }
    line->y = y;
    Edge* before = nullptr;
    Edge* start = line->edges;
    while (start && start->step.x < edge->step.x) {
        before = start;
        start = start->next;
    }
    edge->next = start;
    if (before)
        before->next = edge;
    else
        line->edges = edge;
    return true;
}

// Limits a coordinate to between -999999 and 999999. Besides staying clear of the sentinels, this
// keeps the differences below 2000000 and the products in InitStepping within 32 bits.
std::int32_t Clamp(std::int32_t v)
{
    if (v <= kSmall)
        return kSmall + 1;
    if (v >= kLarge)
        return kLarge - 1;
    return v;
}

bool BuildTable(const XQGPoint* points, int count, EdgeTable& table, Edge& active, Edge* edges, Storage& storage)
{
    active.next = active.back = active.nextWinding = nullptr;
    // The head's x lies below that of any edge, so the backward search in InsertionSort stops
    // there without a null test.
    active.step.x = kSmall;
    table.head.next = nullptr;
    table.ymax = kSmall;
    table.ymin = kLarge;
    // Starting from the last vertex closes the polygon; a repeated first point at the end just
    // adds an edge of no height.
    XQGPoint prev{Clamp(points[count - 1].x), Clamp(points[count - 1].y)};
    for (int i = 0; i < count; ++i) {
        XQGPoint cur{Clamp(points[i].x), Clamp(points[i].y)};
        XQGPoint top, bottom;
        bool clockwise;
        if (prev.y > cur.y) {
            bottom = prev;
            top = cur;
            clockwise = false;
        } else {
            bottom = cur;
            top = prev;
            clockwise = true;
        }
        // Horizontal edges are dropped, which also keeps the divisor in InitStepping above zero.
        // If nothing else remains, ymin stays above ymax and the scan loops do not run.
        if (bottom.y != top.y) {
            Edge* e = edges++;
            e->clockwise = clockwise;
            e->ymax = bottom.y - 1; // the bottom scan line is left out
            InitStepping(e->step, bottom.y - top.y, top.x, bottom.x);
            if (!InsertEdge(table, e, top.y, storage))
                return false;
            // Looking at prev alone is enough: the outline is closed, so a highest or lowest level
            // is always left by some edge that is not horizontal, and that edge starts on it.
            if (prev.y > table.ymax)
                table.ymax = prev.y;
            if (prev.y < table.ymin)
                table.ymin = prev.y;
        }
        prev = cur;
    }
    return true;
}

// Merges the new edges into the active list in one pass. Both must be in x order, which is why the
// list is sorted again at the end of each scan line.
void LoadActive(Edge* active, Edge* edges)
{
    Edge* prev = active;
    Edge* a = active->next;
    while (edges) {
        while (a && a->step.x < edges->step.x) {
            prev = a;
            a = a->next;
        }
        // Saved first, because the next field is about to change from the table's list to the
        // active one.
        Edge* rest = edges->next;
        edges->next = a;
        if (a)
            a->back = edges;
        edges->back = prev;
        prev->next = edges;
        prev = edges;
        edges = rest;
    }
}

void ComputeWinding(Edge* active)
{
    // Against its name, this is true while the count is still zero, that is, outside the fill.
    // With edge directions +1, +1, -1, -1 the count runs 1, 2, 1, 0, and the first and fourth
    // edges are linked.
    bool inside = true;
    int counter = 0;
    Edge* last = active;
    active->nextWinding = nullptr;
    for (Edge* e = active->next; e; e = e->next) {
        counter += e->clockwise ? 1 : -1;
        if ((!inside && counter == 0) || (inside && counter != 0)) {
            last->nextWinding = e;
            last = e;
            inside = !inside;
        }
    }
    last->nextWinding = nullptr;
}

// Restores x order; answers whether an edge moved.
bool InsertionSort(Edge* active)
{
    bool changed = false;
    Edge* a = active->next;
    while (a) {
        Edge* insert = a;
        Edge* chase = a;
        while (chase->back->step.x > a->step.x)
            chase = chase->back;
        // Moves on before the relinking below, which changes the next field of the edge being
        // moved.
        a = a->next;
        if (chase != insert) {
            Edge* chaseBack = chase->back;
            insert->back->next = a;
            if (a)
                a->back = insert->back;
            insert->next = chase;
            chase->back->next = insert;
            chase->back = insert;
            insert->back = chaseBack;
            changed = true;
        }
    }
    return changed;
}

// Drops the edge when y is its last scan line, else steps it; moves on.
void Advance(Edge*& e, Edge*& prev, std::int32_t y, bool& removed)
{
    if (e->ymax == y) {
        prev->next = e->next;
        e = prev->next;
        removed = true;
        if (e)
            e->back = prev;
    } else {
        StepOnce(e->step);
        prev = e;
        e = e->next;
    }
}

// Turns the spans into boxes; false when the array cannot be sized.
bool PointsToRegion(Storage& storage, XQGRegion* region)
{
    std::int64_t total = static_cast<std::int64_t>(storage.fullPointBlocks) * kPointsPerBlock + storage.points;
    // Two points make at most one box, so the array cannot overflow below; merging and skipped
    // spans just leave entries unused.
    std::int64_t capacity = total / 2;
    if (capacity < 1)
        capacity = 1;
    if (capacity > std::numeric_limits<std::int32_t>::max())
        return false;
    // The result goes to a separate pointer, so region->boxes is not overwritten with null on
    // failure.
    void* sized = XQGReallocate(region->boxes, sizeof(XQGRegionBox) * static_cast<std::size_t>(capacity));
    if (!sized)
        return false;
    region->boxes = static_cast<XQGRegionBox*>(sized);
    region->capacity = static_cast<std::int32_t>(capacity);

    XQGRegionBox* boxes = region->boxes;
    std::int32_t count = 0;
    std::int32_t x1 = std::numeric_limits<std::int32_t>::max();
    std::int32_t x2 = std::numeric_limits<std::int32_t>::min();
    PointBlock* block = &storage.firstPoints;
    // Counts down the full blocks and ends with the partly filled one at zero, which AddPoint has
    // always provided.
    for (int full = storage.fullPointBlocks; full >= 0; --full, block = block->next) {
        int pairs = full ? kPointsPerBlock / 2 : storage.points / 2;
        const XQGPoint* p = block->points;
        for (; pairs-- > 0; p += 2) {
            // A span of no width covers nothing, and a box for it would break the region's form.
            if (p[0].x == p[1].x)
                continue;
            if (count) {
                XQGRegionBox& last = boxes[count - 1];
                bool firstOfBand = count == 1 || boxes[count - 2].y1 != last.y1;
                // Extends the box above when this span has the same sides, lies directly below,
                // and both are alone on their lines. The next pair shows whether this one is
                // alone; pairs > 0 keeps that look inside the block, so the last pair of a block
                // gets its own box.
                if (p[0].x == last.x1 && p[0].y == last.y2 && p[1].x == last.x2 && firstOfBand && pairs > 0
                    && p[2].y > p[1].y) {
                    last.y2 = p[1].y + 1;
                    continue;
                }
            }
            boxes[count++] = XQGRegionBox{p[0].x, p[1].x, p[0].y, p[1].y + 1};
            if (p[0].x < x1)
                x1 = p[0].x;
            if (p[1].x > x2)
                x2 = p[1].x;
        }
    }
    region->count = count;
    // Spans arrive in scan line order, so the first and last boxes give the vertical extent; the
    // sides had to be gathered along the way.
    if (count)
        region->extents = XQGRegionBox{x1, x2, boxes[0].y1, boxes[count - 1].y2};
    else
        region->extents = XQGRegionBox{0, 0, 0, 0};
    return true;
}

} // namespace

// Answers a new region that the caller must destroy, or null when the region or the edge array
// cannot be allocated. Running out of memory later gives an empty region instead.
XQGRegion* XQGPolygonRegion(const XQGPoint* points, int count, int fillRule)
{
    XQGRegion* region = XQGCreateRegion();
    if (!region)
        return nullptr;

    // Four points, or five with the first repeated, that follow a rectangle's sides in either
    // direction skip the scan conversion. Points 0 and 2 are opposite corners, so their smaller
    // and larger coordinates make the box. Coordinates are not clamped on this path.
    if ((count == 4 || (count == 5 && points[4].x == points[0].x && points[4].y == points[0].y))
        && ((points[0].y == points[1].y && points[1].x == points[2].x && points[2].y == points[3].y
             && points[3].x == points[0].x)
            || (points[0].x == points[1].x && points[1].y == points[2].y && points[2].x == points[3].x
                && points[3].y == points[0].y))) {
        XQGRegionBox box{points[0].x < points[2].x ? points[0].x : points[2].x,
                         points[0].x > points[2].x ? points[0].x : points[2].x,
                         points[0].y < points[2].y ? points[0].y : points[2].y,
                         points[0].y > points[2].y ? points[0].y : points[2].y};
        // A flat rectangle stays empty, and an empty region has zero extents.
        if (box.x1 != box.x2 && box.y1 != box.y2) {
            region->extents = box;
            region->boxes[0] = box;
            region->count = 1;
        }
        return region;
    }
    // Must come before BuildTable, which reads points[count - 1].
    if (count < 2)
        return region;

    // One edge for each vertex is the most that BuildTable can use.
    auto* edges = static_cast<Edge*>(XQGAllocate(sizeof(Edge) * static_cast<std::size_t>(count)));
    if (!edges) {
        XQGDestroyRegion(region);
        return nullptr;
    }
    bool ok;
    {
        Storage storage;
        EdgeTable table;
        Edge active;
        ok = BuildTable(points, count, table, active, edges, storage);
        ScanLine* line = table.head.next;
        if (ok && fillRule == kXQGEvenOddRule) {
            for (std::int32_t y = table.ymin; ok && y < table.ymax; ++y) {
                if (line && y == line->y) {
                    LoadActive(&active, line->edges);
                    line = line->next;
                }
                Edge* prev = &active;
                Edge* e = active.next;
                bool removed = false;
                while (ok && e) {
                    // Each active edge gives a point. A closed outline crosses a scan line an even
                    // number of times, since bottom lines are left out, so the points always pair
                    // up into spans.
                    ok = storage.AddPoint(e->step.x, y);
                    Advance(e, prev, y, removed);
                }
                // Stepping can make edges cross, and the next line's spans and LoadActive both
                // need x order.
                InsertionSort(&active);
            }
        } else if (ok) {
            bool fix = false;
            for (std::int32_t y = table.ymin; ok && y < table.ymax; ++y) {
                if (line && y == line->y) {
                    LoadActive(&active, line->edges);
                    ComputeWinding(&active);
                    line = line->next;
                }
                Edge* prev = &active;
                Edge* e = active.next;
                Edge* winding = e;
                while (ok && e) {
                    if (winding == e) {
                        ok = storage.AddPoint(e->step.x, y);
                        // Read before Advance, which may take this edge out of the active list.
                        winding = winding->nextWinding;
                    }
                    Advance(e, prev, y, fix);
                }
                // The sort stands on the left of the or because it must run on each line. A
                // changed order or a dropped edge makes the nextWinding links stale, so either one
                // has them rebuilt.
                if (InsertionSort(&active) || fix) {
                    ComputeWinding(&active);
                    fix = false;
                }
            }
        }
        // Has to run inside this block, as the spans live in storage and are released with it.
        if (ok)
            ok = PointsToRegion(storage, region);
    }
    XQGRelease(edges);
    if (!ok) {
        // Out of memory midway: a valid empty region.
        region->count = 0;
        region->extents = XQGRegionBox{0, 0, 0, 0};
    }
    return region;
}
