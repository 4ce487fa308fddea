#pragma once
// The framework's area value: clip regions of ports, invalid and visible areas
// of views, hit areas. Copies are deep. Inside, a band region in hundredths of
// a unit: coordinates enter multiplied by 100 (saturating beyond about
// +-21,474,836 units) and leave divided by 100.
#include "framework/drawing/XQGRegion.h"
#include "framework/foundation/CPoint.h"
#include "framework/foundation/CRect.h"
#include "platform/system/Geometry.h"

namespace Kalvex {

// Owns one band region. A region that cannot be made throws CSystemError -108.
class CXQGRegion {
public:
    CXQGRegion();
    virtual ~CXQGRegion();
    CXQGRegion(const CXQGRegion&) = delete;
    CXQGRegion& operator=(const CXQGRegion&) = delete;

    XQGRegion* Region() const { return region_; }
    // Takes r, destroying the band region held so far.
    void Replace(XQGRegion* r);

private:
    XQGRegion* region_;
};

class CRegion {
public:
    using Operation = bool (*)(const CRegion&, const CRegion&, CRegion&);

    CRegion();
    CRegion(int left, int top, int right, int bottom);
    CRegion(const CRectL& r);
    CRegion(const CRegion& other);
    explicit CRegion(CXQGRegion* raw);
    // op(a, b, *this) on an empty region.
    CRegion(const CRegion& a, const CRegion& b, Operation op);
    ~CRegion();

    CRegion& operator=(const CRegion& other);
    CRegion& operator=(const CRectL& r);
    // Copies the raw holder's bands; the holder stays the caller's.
    CRegion& operator=(CXQGRegion* raw);

    CRegion& SetRectangle(int left, int top, int right, int bottom);
    CRegion& SetRectangle(const CRectL& r);
    CRegion& SetEmpty();

    // Null out: a new holder (the caller's) with a copy; this region's own
    // holder: itself; another holder: given a copy and returned.
    CXQGRegion* GetXqgRgn(CXQGRegion* out = nullptr) const;
    static CXQGRegion* Rgn_Allocate();
    static void Rgn_Copy(CXQGRegion* from, CXQGRegion* to);
    static void Rgn_Dispose(CXQGRegion*& holder);

    bool IsEmpty() const;
    // Equal box for box to the rectangle of its bounds; an empty region is one.
    bool IsRectangle() const;
    bool IsComplex() const { return !IsEmpty() && !IsRectangle(); }
    bool Equals(const CRegion& other) const;
    bool Contains(const CPointL& p) const;
    // Wholly or partly inside.
    bool Contains(const CRectL& r) const;
    CRectL& GetBounds(CRectL& r) const;
    CRectL GetBounds() const;
    Native::ShortRect GetOSBounds() const;
    Native::ShortRect& GetOSBounds(Native::ShortRect& r) const;
    // Writes up to max boxes in band order and answers the region's box count.
    int GetCGRects(Native::Rect* rects, int max) const;

    CRegion& Offset(int dx, int dy);
    // Positive amounts move every edge inward, negative outward.
    CRegion& Inset(int dx, int dy);
    CRegion& SetFrame(const CRectL& outer, const CRectL& inner);
    CRegion& SetGrid(const CPointL& origin, const CPointL& count, const CPointL& size, const CPointL& gap);
    // One unit wide: inside, the cells with a four-neighbour outside; outside,
    // the cells outside with a four-neighbour inside.
    CRegion& CreateOutline(bool inside);
    // Moves the point at fraction (fx, fy) of the bounds onto p.
    CRegion& SetLoc(const CPointL& p, double fx, double fy, double (*roundFn)(double));
    // Reshapes a non-empty region so that its bounds become r: the boxes are
    // moved when the size stays, else scaled with every edge rounded to the
    // nearest hundredth; r without area empties the region.
    CRegion& SetBounds(const CRectL& r);
    CRegion& Map(const CRectL& from, const CRectL& to, double (*roundFn)(double));

    // Each answers whether the result is not empty; the result may be either operand.
    static bool UnionF(const CRegion& a, const CRegion& b, CRegion& out);
    static bool IntersectF(const CRegion& a, const CRegion& b, CRegion& out);
    static bool XOrF(const CRegion& a, const CRegion& b, CRegion& out);
    static bool DifferenceF(const CRegion& a, const CRegion& b, CRegion& out);

    // Hundredths as a unit coordinate enters, saturated to 32 bits.
    static int ToHundredths(int v);

private:
    XQGRegion* Rgn() const { return holder_->Region(); }
    // In hundredths.
    void Rgn_UnionRect(int x, int y, int width, int height);
    void UnionBox(int x1, int x2, int y1, int y2);

    CXQGRegion* holder_;
};

} // namespace Kalvex
