#pragma once
// Band regions: an area of the integer plane as boxes in y-x bands (sorted by
// y1 then x1; boxes of a band share y1 and y2 and neither overlap nor touch;
// vertically adjacent bands with equal x ranges are merged), with the boolean
// operations, moves, erosion and dilation and containment tests over them.
// Plain functions over the C allocator, knowing nothing of the framework. The
// destination of a two-operand operation may be either operand.
#include <cstddef>
#include <cstdint>

// Covers x1 <= x < x2 and y1 <= y < y2.
struct XQGRegionBox {
    std::int32_t x1;
    std::int32_t x2;
    std::int32_t y1;
    std::int32_t y2;
};

struct XQGRegion {
    std::int32_t capacity; // boxes the array can hold, at least 1
    std::int32_t count; // boxes in use; 0 is the empty region
    XQGRegionBox* boxes;
    XQGRegionBox extents; // all zero when empty
};

struct XQGRect {
    std::int32_t x;
    std::int32_t y;
    std::int32_t width;
    std::int32_t height;
};

struct XQGPoint {
    std::int32_t x;
    std::int32_t y;
};

enum { kXQGEvenOddRule = 1, kXQGWindingRule = 2 };
enum { kXQGRectangleOut = 0, kXQGRectangleIn = 1, kXQGRectanglePart = 2 };

// Null when the record or its first box cannot be allocated.
XQGRegion* XQGCreateRegion();
int XQGDestroyRegion(XQGRegion* region);
int XQGClipBox(const XQGRegion* region, XQGRect* out);
// A rectangle without area changes nothing, not even the destination, and gives 0.
int XQGUnionRectWithRegion(const XQGRect* rect, XQGRegion* source, XQGRegion* destination);
int XQGUnionRegion(XQGRegion* r1, XQGRegion* r2, XQGRegion* result);
int XQGIntersectRegion(XQGRegion* r1, XQGRegion* r2, XQGRegion* result);
int XQGSubtractRegion(XQGRegion* minuend, XQGRegion* subtrahend, XQGRegion* result);
int XQGXorRegion(XQGRegion* a, XQGRegion* b, XQGRegion* result);
// Wraps around in 32 bits; an empty region keeps its zero extents.
int XQGOffsetRegion(XQGRegion* region, std::int32_t dx, std::int32_t dy);
// Positive amounts move every edge inward, negative outward.
int XQGShrinkRegion(XQGRegion* region, std::int32_t dx, std::int32_t dy);
int XQGEmptyRegion(const XQGRegion* region);
int XQGEqualRegion(const XQGRegion* r1, const XQGRegion* r2);
int XQGPointInRegion(const XQGRegion* region, std::int32_t x, std::int32_t y);
// kXQGRectangleOut, kXQGRectangleIn or kXQGRectanglePart; a rectangle
// without area is out.
int XQGRectInRegion(const XQGRegion* region, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
// Calls back for each box in order while the callback answers non-zero.
void XQGRegionIterateRects(const XQGRegion* region, std::int32_t (*callback)(const XQGRegionBox* box, void* user),
                           void* user);
// The polygon (closed from the last point to the first) under the fill rule:
// kXQGEvenOddRule, any other value winding. Null when it cannot be made.
XQGRegion* XQGPolygonRegion(const XQGPoint* points, int count, int fillRule);

// Test seam: the allocator the functions use; null restores malloc, realloc and free.
struct XQGAllocator {
    void* (*allocate)(std::size_t bytes);
    void* (*reallocate)(void* block, std::size_t bytes);
    void (*release)(void* block);
};
void XQGSetAllocator(const XQGAllocator* allocator);
