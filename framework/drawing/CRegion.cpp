/*
 * Keeps an area as a set of boxes and offers set operations, scaling, outlines and bounds on it.
 * Callers mostly speak in whole units, but the boxes hold hundredths, so coordinates pass through
 * ToHundredths on the way in and are divided by 100 on the way out. Each CRegion owns one holder
 * for life, and the holder owns the band region, which Replace swaps for another. A band region
 * pointer taken before a Replace is therefore dead after it.
 */
#include "framework/drawing/CRegion.h"

#include <cmath>
#include <cstdint>
#include <memory>

#include "framework/foundation/CSystemError.h"
#include "framework/foundation/ValueConversion.h"

namespace Kalvex {

namespace {

// Callers use the result without a check of their own, so a failed creation has to end here.
XQGRegion* NewBandRegion()
{
    XQGRegion* r = XQGCreateRegion();
    RSThrowNull(r);
    return r;
}

// Owns a band region until it is handed on.
struct BandRegion {
    XQGRegion* r = NewBandRegion();
    BandRegion() = default;
    BandRegion(const BandRegion&) = delete;
    BandRegion& operator=(const BandRegion&) = delete;
    ~BandRegion() { XQGDestroyRegion(r); }
    XQGRegion* Release()
    {
        XQGRegion* out = r;
        r = nullptr;
        return out;
    }
};

// A fresh deep copy of a band region.
XQGRegion* CopyOf(XQGRegion* from)
{
    // The union of an empty region with the source is the copy.
    BandRegion copy;
    XQGUnionRegion(copy.r, from, copy.r);
    return copy.Release();
}

// Subtracts in unsigned arithmetic, where overflow wraps instead of being undefined: INT32_MIN
// minus 1 gives INT32_MAX.
int Difference32(int a, int b)
{
    return static_cast<int>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// Clamps a 64-bit result to the int range. The sum or difference has to be formed in 64 bits
// before the call, or it would overflow before it could be clamped.
int Saturate(std::int64_t v)
{
    if (v > INT32_MAX)
        return INT32_MAX;
    if (v < INT32_MIN)
        return INT32_MIN;
    return static_cast<int>(v);
}

} // namespace

CXQGRegion::CXQGRegion() : region_(NewBandRegion()) {}

CXQGRegion::~CXQGRegion()
{
    XQGDestroyRegion(region_);
}

// Takes ownership of r and destroys the old region. Without the test for the same pointer it would
// go on holding a region it had just destroyed.
void CXQGRegion::Replace(XQGRegion* r)
{
    if (r == region_)
        return;
    XQGDestroyRegion(region_);
    region_ = r;
}

// The product is formed in double because int would overflow: 30,000,000 units are 3,000,000,000
// hundredths. Whole coordinates fit the int range of hundredths up to about 21,474,836 either way.
int CRegion::ToHundredths(int v)
{
    return ConvertField<int>(std::floor(static_cast<double>(v) * 100.0 + 0.5));
}

CRegion::CRegion() : holder_(new CXQGRegion) {}

CRegion::CRegion(int left, int top, int right, int bottom) : CRegion()
{
    std::unique_ptr<CXQGRegion> guard(holder_);
    SetRectangle(left, top, right, bottom);
    guard.release();
}

CRegion::CRegion(const CRectL& r) : CRegion(r.left, r.top, r.right, r.bottom) {}

CRegion::CRegion(const CRegion& other) : holder_(new CXQGRegion)
{
    std::unique_ptr<CXQGRegion> guard(holder_);
    Rgn_Copy(other.holder_, holder_);
    guard.release();
}

// The raw holder is copied and stays the caller's; null gives an empty region.
CRegion::CRegion(CXQGRegion* raw) : holder_(new CXQGRegion)
{
    std::unique_ptr<CXQGRegion> guard(holder_);
    if (raw)
        Rgn_Copy(raw, holder_);
    guard.release();
}

CRegion::CRegion(const CRegion& a, const CRegion& b, Operation op) : holder_(new CXQGRegion)
{
    // The body's exceptions do not run the destructor: the holder goes here.
    std::unique_ptr<CXQGRegion> guard(holder_);
    op(a, b, *this);
    guard.release();
}

CRegion::~CRegion()
{
    delete holder_;
}

CRegion& CRegion::operator=(const CRegion& other)
{
    if (this != &other)
        Rgn_Copy(other.holder_, holder_);
    return *this;
}

CRegion& CRegion::operator=(const CRectL& r)
{
    return SetRectangle(r);
}

// Unlike the constructor from a raw holder, null leaves the region as it was.
CRegion& CRegion::operator=(CXQGRegion* raw)
{
    if (raw)
        Rgn_Copy(raw, holder_);
    return *this;
}

CRegion& CRegion::SetRectangle(int left, int top, int right, int bottom)
{
    // The old area goes first, so a rectangle without width or height leaves the region empty.
    holder_->Replace(NewBandRegion());
    // The corners are scaled each: a rectangle reaching past the range keeps
    // the part inside it, where width and height in hundredths would overflow.
    if (right > left && bottom > top)
        UnionBox(ToHundredths(left), ToHundredths(right), ToHundredths(top), ToHundredths(bottom));
    return *this;
}

CRegion& CRegion::SetRectangle(const CRectL& r)
{
    return SetRectangle(r.left, r.top, r.right, r.bottom);
}

CRegion& CRegion::SetEmpty()
{
    holder_->Replace(NewBandRegion());
    return *this;
}

// Takes hundredths, not whole units. The far edges are added in 64 bits and clamped: x 2147483600
// with width 100 ends at 2147483647.
void CRegion::Rgn_UnionRect(int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    UnionBox(x, Saturate(static_cast<std::int64_t>(x) + width), y, Saturate(static_cast<std::int64_t>(y) + height));
}

// Adds one box, given in hundredths with both x edges before both y edges. Closed or inverted
// boxes add nothing.
void CRegion::UnionBox(int x1, int x2, int y1, int y2)
{
    if (x2 <= x1 || y2 <= y1)
        return;
    BandRegion one;
    XQGRegionBox box{x1, x2, y1, y2};
    // A one-box region laid out on the stack around the local box. It only serves as a source and
    // must not go to XQGDestroyRegion or into a holder.
    XQGRegion single{1, 1, &box, box};
    XQGUnionRegion(one.r, &single, one.r);
    XQGUnionRegion(Rgn(), one.r, Rgn());
}

// With a null argument the caller gets a new holder and has to delete it; otherwise the given
// holder is overwritten and returned. The region's own holder comes back untouched.
CXQGRegion* CRegion::GetXqgRgn(CXQGRegion* out) const
{
    if (out == holder_)
        return out;
    if (!out) {
        std::unique_ptr<CXQGRegion> made(new CXQGRegion);
        Rgn_Copy(holder_, made.get());
        return made.release();
    }
    Rgn_Copy(holder_, out);
    return out;
}

CXQGRegion* CRegion::Rgn_Allocate()
{
    return new CXQGRegion;
}

// A null on either side leaves the target as it was.
void CRegion::Rgn_Copy(CXQGRegion* from, CXQGRegion* to)
{
    if (!from || !to || from == to)
        return;
    // The copy is made whole before the old bands go.
    to->Replace(CopyOf(from->Region()));
}

// The caller's pointer is cleared before the delete, so it is never left pointing at a dead
// holder. Null is accepted.
void CRegion::Rgn_Dispose(CXQGRegion*& holder)
{
    CXQGRegion* doomed = holder;
    holder = nullptr;
    delete doomed;
}

bool CRegion::IsEmpty() const
{
    return XQGEmptyRegion(Rgn()) != 0;
}

// Rebuilds a rectangle from the whole-unit bounds and compares, so the edges must lie on whole
// units too: a single box from 50 to 150 hundredths has bounds 0 to 1 and answers false.
bool CRegion::IsRectangle() const
{
    CRegion bounds(GetBounds());
    return Equals(bounds);
}

bool CRegion::Equals(const CRegion& other) const
{
    return XQGEqualRegion(Rgn(), other.Rgn()) != 0;
}

bool CRegion::Contains(const CPointL& p) const
{
    return XQGPointInRegion(Rgn(), ToHundredths(p.h), ToHundredths(p.v)) != 0;
}

// A partial overlap is enough for true; the rectangle need not lie wholly inside. An empty
// rectangle answers false.
bool CRegion::Contains(const CRectL& r) const
{
    if (r.right <= r.left || r.bottom <= r.top)
        return false;
    int left = ToHundredths(r.left), top = ToHundredths(r.top);
    // The width is taken in 64 bits: from -20,000,000 to 20,000,000 units it is 4,000,000,000
    // hundredths, which is clamped to INT32_MAX.
    int in = XQGRectInRegion(Rgn(), left, top, Saturate(static_cast<std::int64_t>(ToHundredths(r.right)) - left),
                             Saturate(static_cast<std::int64_t>(ToHundredths(r.bottom)) - top));
    return in == kXQGRectangleIn || in == kXQGRectanglePart;
}

CRectL& CRegion::GetBounds(CRectL& r) const
{
    XQGRect box;
    XQGClipBox(Rgn(), &box);
    // Integer division cuts toward zero, so 150 hundredths give 1 and -150 give -1. Fractions of a
    // unit are lost here, while GetCGRects keeps them.
    r.left = box.x / 100;
    r.top = box.y / 100;
    r.right = static_cast<int>((static_cast<std::int64_t>(box.x) + box.width) / 100);
    r.bottom = static_cast<int>((static_cast<std::int64_t>(box.y) + box.height) / 100);
    return r;
}

CRectL CRegion::GetBounds() const
{
    CRectL r;
    return GetBounds(r);
}

Native::ShortRect& CRegion::GetOSBounds(Native::ShortRect& os) const
{
    CRectL r = GetBounds();
    // The result has 16-bit coordinates, so bounds have to lie between -32768 and 32767 to come
    // through unchanged.
    auto narrow = [](int v) { return static_cast<short>(ConvertField<int>(std::floor(v + 0.5))); };
    os.top = narrow(r.top);
    os.left = narrow(r.left);
    os.bottom = narrow(r.bottom);
    os.right = narrow(r.right);
    return os;
}

Native::ShortRect CRegion::GetOSBounds() const
{
    Native::ShortRect os;
    return GetOSBounds(os);
}

// Writes at most max rectangles but returns the full count, so a result above max tells the caller
// that the array was too short. With max 0 nothing is written.
int CRegion::GetCGRects(Native::Rect* rects, int max) const
{
    const XQGRegion* r = Rgn();
    int n = r->count < max ? r->count : max;
    for (int i = 0; i < n; ++i) {
        const XQGRegionBox& b = r->boxes[i];
        rects[i].origin.x = b.x1 / 100.0;
        rects[i].origin.y = b.y1 / 100.0;
        rects[i].size.width = (static_cast<double>(b.x2) - b.x1) / 100.0;
        rects[i].size.height = (static_cast<double>(b.y2) - b.y1) / 100.0;
    }
    return r->count;
}

CRegion& CRegion::Offset(int dx, int dy)
{
    XQGOffsetRegion(Rgn(), ToHundredths(dx), ToHundredths(dy));
    return *this;
}

CRegion& CRegion::Inset(int dx, int dy)
{
    XQGShrinkRegion(Rgn(), ToHundredths(dx), ToHundredths(dy));
    return *this;
}

// Leaves the outer rectangle less the inner one: 0 to 10 around 2 to 8 gives a border 2 units
// wide. An empty inner rectangle leaves the outer one whole.
CRegion& CRegion::SetFrame(const CRectL& outer, const CRectL& inner)
{
    CRegion hole(inner);
    SetRectangle(outer);
    XQGSubtractRegion(Rgn(), hole.Rgn(), Rgn());
    return *this;
}

CRegion& CRegion::SetGrid(const CPointL& origin, const CPointL& count, const CPointL& size, const CPointL& gap)
{
    SetEmpty();
    if (count.h <= 0 || count.v <= 0)
        return *this;
    for (int row = 0; row < count.v; ++row) {
        // Cells repeat at size plus gap: origin 10, size 5 and gap 2 put them at 10, 17, 24.
        int top = origin.v + row * (size.v + gap.v);
        for (int column = 0; column < count.h; ++column) {
            int left = origin.h + column * (size.h + gap.h);
            Rgn_UnionRect(ToHundredths(left), ToHundredths(top), ToHundredths(size.h), ToHundredths(size.v));
        }
    }
    return *this;
}

// Shifts copies of the region by one unit in four directions. Their intersection is the area
// shrunk by a unit, their union the area grown by one, and the difference from the original is the
// outline. A 10 by 10 square gives an inside ring of 36 square units, or four outside strips of 10
// with the corners left open.
CRegion& CRegion::CreateOutline(bool inside)
{
    const int moves[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
    CRegion combined(*this);
    for (const auto& m : moves) {
        CRegion moved(*this);
        moved.Offset(m[0], m[1]);
        if (inside)
            XQGIntersectRegion(combined.Rgn(), moved.Rgn(), combined.Rgn());
        else
            XQGUnionRegion(combined.Rgn(), moved.Rgn(), combined.Rgn());
    }
    if (inside)
        XQGSubtractRegion(Rgn(), combined.Rgn(), Rgn());
    else
        XQGSubtractRegion(combined.Rgn(), Rgn(), Rgn());
    return *this;
}

// Moves the region so that the point at fractions fx and fy of its bounds lands on p. With bounds
// from 10 to 30 and fx 0.5 the anchor is 20, so p.h 100 moves it by 80.
CRegion& CRegion::SetLoc(const CPointL& p, double fx, double fy, double (*roundFn)(double))
{
    CRectL b = GetBounds();
    int ax = ConvertField<int>(roundFn(static_cast<double>(b.right - b.left) * fx + b.left));
    int ay = ConvertField<int>(roundFn(static_cast<double>(b.bottom - b.top) * fy + b.top));
    return Offset(Difference32(p.h, ax), Difference32(p.v, ay));
}

CRegion& CRegion::SetBounds(const CRectL& r)
{
    if (r.left >= r.right || r.top >= r.bottom)
        return SetEmpty();
    XQGRegion* rgn = Rgn();
    // An empty region has nothing to stretch and stays empty; going on would divide by an old
    // width of zero.
    if (rgn->count == 0)
        return *this;
    const XQGRegionBox old = rgn->extents;
    const std::int64_t left = ToHundredths(r.left), top = ToHundredths(r.top);
    const std::int64_t right = ToHundredths(r.right), bottom = ToHundredths(r.bottom);
    const std::int64_t oldWidth = static_cast<std::int64_t>(old.x2) - old.x1;
    const std::int64_t oldHeight = static_cast<std::int64_t>(old.y2) - old.y1;
    const std::int64_t width = right - left, height = bottom - top;
    // Equal size needs only a move, which skips the rounding below.
    if (width == oldWidth && height == oldHeight) {
        XQGOffsetRegion(rgn, Saturate(left - old.x1), Saturate(top - old.y1));
        return *this;
    }
    // Each edge maps to the nearest hundredth, halves rounding up;
    // boxes that close up vanish, and the union keeps the bands sound.
    auto mapX = [&](std::int32_t x) {
        // Doubling both sides and adding oldWidth rounds to nearest: edge 100 of an old width 300,
        // scaled to 200, gives 40300 / 600 = 67. Edges are mapped rather than widths, so boxes
        // that shared an edge still do.
        return Saturate(left + ((static_cast<std::int64_t>(x) - old.x1) * width * 2 + oldWidth) / (2 * oldWidth));
    };
    auto mapY = [&](std::int32_t y) {
        return Saturate(top + ((static_cast<std::int64_t>(y) - old.y1) * height * 2 + oldHeight) / (2 * oldHeight));
    };
    BandRegion scaled;
    for (std::int32_t i = 0; i < rgn->count; ++i) {
        const XQGRegionBox& b = rgn->boxes[i];
        std::int32_t x1 = mapX(b.x1), x2 = mapX(b.x2), y1 = mapY(b.y1), y2 = mapY(b.y2);
        if (x2 <= x1 || y2 <= y1)
            continue;
        XQGRegionBox box{x1, x2, y1, y2};
        XQGRegion single{1, 1, &box, box};
        XQGUnionRegion(scaled.r, &single, scaled.r);
    }
    // Comes last because it destroys the boxes the loop reads through rgn.
    holder_->Replace(scaled.Release());
    return *this;
}

// Carries the bounds through the linear map that takes one rectangle to the other, then lets
// SetBounds scale the boxes. From 0..100 to 10..60, bounds 20..40 become 20..30.
CRegion& CRegion::Map(const CRectL& from, const CRectL& to, double (*roundFn)(double))
{
    CRectL b = GetBounds();
    double fromWidth = static_cast<double>(from.right) - from.left;
    double fromHeight = static_cast<double>(from.bottom) - from.top;
    // A source without width gets scale 0, so both edges land on to.left and SetBounds empties the
    // region.
    double sx = fromWidth != 0 ? (static_cast<double>(to.right) - to.left) / fromWidth : 0;
    double sy = fromHeight != 0 ? (static_cast<double>(to.bottom) - to.top) / fromHeight : 0;
    CRectL mapped(ConvertField<int>(roundFn((static_cast<double>(b.left) - from.left) * sx + to.left)),
                  ConvertField<int>(roundFn((static_cast<double>(b.top) - from.top) * sy + to.top)),
                  ConvertField<int>(roundFn((static_cast<double>(b.right) - from.left) * sx + to.left)),
                  ConvertField<int>(roundFn((static_cast<double>(b.bottom) - from.top) * sy + to.top)));
    return SetBounds(mapped);
}

// The band operations accept a result that is an operand, so these work on
// the operands directly: out may be a, b or both.
bool CRegion::UnionF(const CRegion& a, const CRegion& b, CRegion& out)
{
    XQGUnionRegion(a.Rgn(), b.Rgn(), out.Rgn());
    // Like the other operations here, answers whether the result has any area, not whether the
    // call succeeded.
    return !out.IsEmpty();
}

bool CRegion::IntersectF(const CRegion& a, const CRegion& b, CRegion& out)
{
    XQGIntersectRegion(a.Rgn(), b.Rgn(), out.Rgn());
    return !out.IsEmpty();
}

bool CRegion::XOrF(const CRegion& a, const CRegion& b, CRegion& out)
{
    XQGXorRegion(a.Rgn(), b.Rgn(), out.Rgn());
    return !out.IsEmpty();
}

bool CRegion::DifferenceF(const CRegion& a, const CRegion& b, CRegion& out)
{
    // Order matters: this is a without b. The result is built aside and assigned last, so out may
    // be either operand.
    CRegion temporary(a);
    XQGSubtractRegion(temporary.Rgn(), b.Rgn(), temporary.Rgn());
    out = temporary;
    return !out.IsEmpty();
}

} // namespace Kalvex
