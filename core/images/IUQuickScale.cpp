/*
 * Scales or transforms a picture by nearest neighbour: each destination pixel takes the source
 * pixel its transformed position rounds to. The overloads at the end all lead to QuickScale, which
 * clips the area and picks one of two walks. A general matrix is stepped pixel by pixel through
 * NearestReader; an axis-aligned one has its columns planned once, and its rows are then copied
 * span by span through Kernels. Both walks start at StartOfRow and advance by repeated addition,
 * and must keep doing so to select the same pixels.
 */
#include "core/images/IUQuickScale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "core/images/ImageRect.h"
#include "core/images/RowPool.h"
#include "core/images/WarpPath.h"
#include "core/model/Rounding.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
// The vector code needs x86-64 intrinsics as well as the target attribute of GCC and Clang;
// elsewhere the generic kernels do all the work.
#define TAVOLIN_QUICKSCALE_DISPATCH 1
#else
#define TAVOLIN_QUICKSCALE_DISPATCH 0
#endif

namespace Tavolin {

namespace {

constexpr int kTileShift = 8;
// The shifts and the masks with 255 below are only right for tiles of 256 pixels.
static_assert(TiledImage<ImagePixel>::kTileSize == 1 << kTileShift);

struct Position {
    double u, v;
};

// The source position of a row's first pixel. Both walks take it from here, so
// that they round alike.
Position StartOfRow(double const (&m)[6], int x, int y, bool translateFirst)
{
    double const x0 = x, yy = y;
    // The order changes the result: with m0 = 2, m2 = 3 and x = 5 the offset added first gives 2 *
    // (5 + 3) = 16, added last 2 * 5 + 3 = 13.
    if (translateFirst)
        return {m[0] * (x0 + m[2]) + m[1] * (yy + m[5]), m[3] * (x0 + m[2]) + m[4] * (yy + m[5])};
    return {m[0] * x0 + m[1] * yy + m[2], m[3] * x0 + m[4] * yy + m[5]};
}

// Alpha is forced after the conversion, so it gets the destination depth's maximum.
template <class DP, class P>
DP Written(P const& p, bool opaque)
{
    DP pixel = ConvertPixel<DP>(p);
    if (opaque)
        PixelTraits<DP>::SetAlpha(pixel, PixelTraits<DP>::kMax);
    return pixel;
}

// Reads source pixels as TiledImage::Get does, remembering the last tile so
// that consecutive reads inside one tile skip the table lookup. Kept in locals:
// pixel stores may alias anything, and locals are not reloaded after them.
template <class P>
class NearestReader {
public:
    explicit NearestReader(TiledImage<P> const& source)
        : source_(source), width_(source.Size().x), height_(source.Size().y)
    {}

    P Read(int x, int y)
    {
        // As unsigned numbers negative coordinates become huge, so one comparison per axis covers
        // both ends.
        if (static_cast<unsigned>(x) >= static_cast<unsigned>(width_)
            || static_cast<unsigned>(y) >= static_cast<unsigned>(height_))
            return source_.Get(x, y); // default and edge pixels
        int const col = x >> kTileShift, row = y >> kTileShift;
        // The starting -1 matches no real tile, which forces a lookup on the first read. An absent
        // tile is remembered as null too, so its later pixels need no lookup either.
        if (col != col_ || row != row_) {
            col_ = col;
            row_ = row;
            tile_ = source_.GetTile(x, y);
            if (tile_) {
                base_ = reinterpret_cast<unsigned char const*>(tile_->At(0, 0));
                rowBytes_ = tile_->RowBytes();
            }
        }
        if (!tile_)
            return PixelTraits<P>::Default();
        // Rows are stepped in bytes by RowBytes, not by an assumed width. Pixel (300, 520) lies in
        // tile column 1, row 2, at offset 44, 8.
        return *reinterpret_cast<P const*>(base_ + static_cast<std::size_t>(y & 255) * rowBytes_
                                           + static_cast<std::size_t>(x & 255) * sizeof(P));
    }

private:
    // Held by reference, with cached pointers into its tiles: the source must outlive the reader
    // and keep its tiles in place meanwhile.
    TiledImage<P> const& source_;
    int const width_;
    int const height_;
    int col_ = -1;
    int row_ = -1;
    Image<P> const* tile_ = nullptr;
    unsigned char const* base_ = nullptr;
    std::size_t rowBytes_ = 0;
};

// Any matrix: every pixel steps its own source position along the row.
template <class Source, class Destination>
void QuickScaleAnyMatrix(Source const& source, Destination& destination, Rect<int> const& area, double const (&m)[6],
                         bool opaque, bool translateFirst)
{
    using DP = typename Destination::PixelType;
    NearestReader<typename Source::PixelType> reader(source);
    // The iterator supplies the destination pixel while x and y supply the source position, so the
    // loops must follow its row-by-row order over the clipped bounds.
    auto it = destination.begin(area);
    auto const end = destination.end(area);
    Rect<int> const clipped = it.Bounds();
    int const right = clipped.x + clipped.width - 1;
    for (int y = clipped.y; it != end; ++y) {
        // Each row starts afresh, so rounding errors do not build up down the area.
        Position p = StartOfRow(m, clipped.x, y, translateFirst);
        for (int x = clipped.x; x <= right && it != end; ++x, ++it) {
            **it = Written<DP>(reader.Read(RoundToInt(p.u), RoundToInt(p.v)), opaque);
            // A step of one column adds the matrix's first column only; the row's share is already
            // in the start position.
            p.u += m[0];
            p.v += m[3];
        }
    }
}

// ---- rows of an axis-aligned matrix ------------------------------------------
//
// Without m1 and m3 every row steps through the same source columns (the row's
// own term is a zero) on one source row, so the columns are rounded once and
// each row becomes runs and gathers inside single tiles.

// Columns [first, last) of the area that read one source tile column (tile < 0:
// outside the source, read pixel by pixel) and write one destination tile.
struct Span {
    int first, last;
    int tile;
    bool run; // consecutive source columns
};

// All indices count from the clipped area's left edge, not from the image's. Offsets mean
// something only in spans whose tile is not negative.
struct ColumnPlan {
    std::vector<int> columns; // source column of each area column
    std::vector<int> offsets; // the column inside its source tile
    std::vector<Span> spans;
};

// Expects a clipped area of positive width. The spans cover it from left to right without gap or
// overlap.
ColumnPlan PlanColumns(double const (&m)[6], Rect<int> const& clipped, int sourceWidth, bool translateFirst)
{
    ColumnPlan plan;
    int const n = clipped.width;
    plan.columns.resize(static_cast<std::size_t>(n));
    plan.offsets.resize(static_cast<std::size_t>(n));
    // Any row would do for u, since m1 is zero.
    double u = StartOfRow(m, clipped.x, clipped.y, translateFirst).u;
    for (int k = 0; k < n; ++k) {
        plan.columns[k] = RoundToInt(u);
        // Adding up, and not multiplying k by m0, repeats the general walk's rounding errors
        // exactly.
        u += m[0];
    }
    auto const tileOf = [&](int k) {
        int const c = plan.columns[k];
        return static_cast<unsigned>(c) < static_cast<unsigned>(sourceWidth) ? c >> kTileShift : -1;
    };
    for (int k = 0; k < n;) {
        // A span ends where either the source or the destination tile changes. With m0 = 2 from
        // column 0, area column 128 reads source column 256, so a new span starts there.
        Span span{k, k + 1, tileOf(k), true};
        int const destinationTile = (clipped.x + k) >> kTileShift;
        while (span.last < n && tileOf(span.last) == span.tile
               && (clipped.x + span.last) >> kTileShift == destinationTile) {
            // Subtracted in 64 bits, as neighbouring columns can lie further apart than an int
            // holds. A span of one pixel counts as a run.
            span.run = span.run && std::int64_t(plan.columns[span.last]) - plan.columns[span.last - 1] == 1;
            ++span.last;
        }
        plan.spans.push_back(span);
        k = span.last;
    }
    // Computed for outside columns as well, where they go unused: those spans read through columns
    // instead.
    for (int k = 0; k < n; ++k)
        plan.offsets[k] = plan.columns[k] & ((1 << kTileShift) - 1);
    return plan;
}

// Row kernels: d and s are the first pixels of the span.
template <class DP, class P>
struct Kernels {
    static void Run(DP* d, P const* s, int n, bool opaque)
    {
        for (int i = 0; i < n; ++i)
            d[i] = Written<DP>(s[i], opaque);
    }
    static void Gather(DP* d, P const* s, int const* offsets, int n, bool opaque)
    {
        for (int i = 0; i < n; ++i)
            d[i] = Written<DP>(s[offsets[i]], opaque);
    }
};

#if TAVOLIN_QUICKSCALE_DISPATCH

// Four-byte pixels as words; full alpha is the top byte.
constexpr std::uint32_t kAlphaWord = 0xFF000000u;

std::uint32_t Word(ImagePixel const* p)
{
    std::uint32_t w;
    // memcpy reads the pixel as a word without breaking the aliasing or alignment rules.
    std::memcpy(&w, p, 4);
    return w;
}

void Put(ImagePixel* p, std::uint32_t w)
{
    std::memcpy(static_cast<void*>(p), &w, 4);
}

// alpha is either 0, which leaves the pixel unchanged under OR, or the full alpha byte, so no
// branch is needed inside the loop.
void RunSSE2(ImagePixel* d, ImagePixel const* s, int n, std::uint32_t alpha)
{
    __m128i const a = _mm_set1_epi32(static_cast<int>(alpha));
    int i = 0;
    // Spans begin at arbitrary pixels, hence the unaligned loads and stores. Ten pixels go as two
    // groups of four and two singles.
    for (; i + 4 <= n; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                         _mm_or_si128(_mm_loadu_si128(reinterpret_cast<__m128i const*>(s + i)), a));
    for (; i < n; ++i)
        Put(d + i, Word(s + i) | alpha);
}

// SSE2 has no gather instruction, so pixels are fetched one at a time.
void GatherSSE2(ImagePixel* d, ImagePixel const* s, int const* offsets, int n, std::uint32_t alpha)
{
    for (int i = 0; i < n; ++i)
        Put(d + i, Word(s + offsets[i]) | alpha);
}

// Only this function is compiled for AVX2, not the whole unit, so it may be called only once
// warp::UsesAVX2() has said yes.
__attribute__((target("avx2"))) void RunAVX2(ImagePixel* d, ImagePixel const* s, int n, std::uint32_t alpha)
{
    __m256i const a = _mm256_set1_epi32(static_cast<int>(alpha));
    int i = 0;
    for (; i + 8 <= n; i += 8)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i),
                            _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<__m256i const*>(s + i)), a));
    for (; i < n; ++i)
        Put(d + i, Word(s + i) | alpha);
}

__attribute__((target("avx2"))) void GatherAVX2(ImagePixel* d, ImagePixel const* s, int const* offsets, int n,
                                                std::uint32_t alpha)
{
    __m256i const a = _mm256_set1_epi32(static_cast<int>(alpha));
    int const* const base = reinterpret_cast<int const*>(s);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i const at = _mm256_loadu_si256(reinterpret_cast<__m256i const*>(offsets + i));
        // The offsets count pixels and the scale of 4 turns them into bytes. Eight are fetched at
        // once, all within the tile row that s starts.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_or_si256(_mm256_i32gather_epi32(base, at, 4), a));
    }
    for (; i < n; ++i)
        Put(d + i, Word(s + offsets[i]) | alpha);
}

// Covers 8-bit to 8-bit only, where no conversion is needed and a pixel can move as one word.
template <>
struct Kernels<ImagePixel, ImagePixel> {
    static void Run(ImagePixel* d, ImagePixel const* s, int n, bool opaque)
    {
        if (warp::UsesAVX2())
            RunAVX2(d, s, n, opaque ? kAlphaWord : 0);
        else
            RunSSE2(d, s, n, opaque ? kAlphaWord : 0);
    }
    static void Gather(ImagePixel* d, ImagePixel const* s, int const* offsets, int n, bool opaque)
    {
        if (warp::UsesAVX2())
            GatherAVX2(d, s, offsets, n, opaque ? kAlphaWord : 0);
        else
            GatherSSE2(d, s, offsets, n, opaque ? kAlphaWord : 0);
    }
};

#endif

// The destination row's pixel at area column k, or null where it is dropped.
template <class DP>
DP* DestinationAt(TiledImage<DP>& destination, int x, int y)
{
    Image<DP>* const tile = destination.GetTile(x, y);
    return tile ? tile->At(x & ((1 << kTileShift) - 1), y & ((1 << kTileShift) - 1)) : nullptr;
}

// A flat image has no tiles to be absent; spans still break at multiples of 256 there, which costs
// little and changes nothing.
template <class DP>
DP* DestinationAt(Image<DP>& destination, int x, int y)
{
    return destination.At(x, y);
}

// Serves both as the look-ahead distance and as the source row gap above which looking ahead is
// done.
constexpr int kPrefetchRows = 2;
constexpr int kBandRows = 16;
// 65536 pixels: an area of 256 by 256 just reaches it and is shared out.
constexpr std::int64_t kSharedPixels = 1 << 16;

// Only hints to the processor, so skipping rows or tiles here cannot change the result.
template <class P>
void Prefetch(TiledImage<P> const& source, ColumnPlan const& plan, int row)
{
    if (static_cast<unsigned>(row) >= static_cast<unsigned>(source.Size().y))
        return;
    for (Span const& span : plan.spans) {
        if (span.tile < 0)
            continue;
        Image<P> const* const tile = source.GetTile(span.tile << kTileShift, row);
        if (!tile)
            continue;
        // A negative m0 runs through the source backwards, so the lower offset may belong to the
        // span's last pixel.
        int const a = plan.offsets[span.first], b = plan.offsets[span.last - 1];
        auto const* const s = reinterpret_cast<unsigned char const*>(tile->At(0, row & ((1 << kTileShift) - 1)));
        auto const* from = s + std::size_t(std::min(a, b)) * sizeof(P);
        auto const* const to = s + std::size_t(std::max(a, b)) * sizeof(P);
        for (; from <= to; from += 64)
            __builtin_prefetch(from);
        // The 64-byte steps can miss the last cache line: on an aligned row, bytes 60 to 130 are
        // asked for at 60 and 124, while 130 lies in the next line.
        __builtin_prefetch(to);
    }
}

template <class Source, class Destination>
void QuickScaleAxisAligned(Source const& source, Destination& destination, Rect<int> const& clipped,
                           double const (&m)[6], bool opaque, bool translateFirst)
{
    using P = typename Source::PixelType;
    using DP = typename Destination::PixelType;
    Point<int> const size = source.Size();
    // Built before the rows are shared out and only read afterwards, so the bands can use it
    // without locking.
    ColumnPlan const plan = PlanColumns(m, clipped, size.x, translateFirst);
    // What a default source pixel becomes at the destination, worked out once for filling whole
    // spans.
    DP const absent = Written<DP>(PixelTraits<P>::Default(), opaque);
    // With m3 zero the column has no say in v, so the left edge stands for the whole row.
    auto const sourceRow = [&](int y) { return RoundToInt(StartOfRow(m, clipped.x, y, translateFirst).v); };
    // Takes rows first up to but not including end, counted from the top of the clipped area. It
    // may run on several threads at once and refers to locals, so it must not outlive this call.
    auto const rows = [&](int first, int end) {
        int const bottom = clipped.y + end;
        for (int y = clipped.y + first; y < bottom; ++y) {
            int const row = sourceRow(y);
            bool const inside = static_cast<unsigned>(row) < static_cast<unsigned>(size.y);
            // A reduced picture's rows lie far apart: ask for a later row's pixels
            // while this one is copied, the processor's own prefetch stops at each row.
            if (y + kPrefetchRows < bottom) {
                int const later = sourceRow(y + kPrefetchRows);
                // At m4 = 3 the row two further on reads six source rows away and is fetched
                // ahead; at m4 = 1 the gap is 2 and it is not.
                if (later - row > kPrefetchRows || row - later > kPrefetchRows)
                    Prefetch(source, plan, later);
            }
            for (Span const& span : plan.spans) {
                // A span stays inside one destination tile, so one lookup serves all its n pixels;
                // a null result drops the span.
                DP* const d = DestinationAt(destination, clipped.x + span.first, y);
                if (!d)
                    continue;
                int const n = span.last - span.first;
                int const* const columns = plan.columns.data() + span.first;
                // Get decides what a position outside the source yields, and that can differ per
                // pixel, so absent cannot be used here.
                if (!inside || span.tile < 0) {
                    for (int i = 0; i < n; ++i)
                        d[i] = Written<DP>(source.Get(columns[i], row), opaque);
                    continue;
                }
                Image<P> const* const tile = source.GetTile(span.tile << kTileShift, row);
                if (!tile) {
                    std::fill_n(d, n, absent);
                    continue;
                }
                P const* const s = tile->At(0, row & ((1 << kTileShift) - 1));
                int const* const offsets = plan.offsets.data() + span.first;
                // A run starts at its first offset and reads on; a gather needs s at the tile
                // row's start because its offsets count from there.
                if (span.run)
                    Kernels<DP, P>::Run(d, s + offsets[0], n, opaque);
                else
                    Kernels<DP, P>::Gather(d, s, offsets, n, opaque);
            }
        }
    };
    // Rows write only themselves: large areas share them out, for the memory
    // traffic of a reduced picture more than for the arithmetic.
    if (std::int64_t(clipped.width) * clipped.height >= kSharedPixels)
        RowPool::ForEachRange(clipped.height, kBandRows, rows);
    else
        rows(0, clipped.height);
}

// Takes the fast walk only if m1 and m3 compare equal to zero. A NaN fails that test and goes to
// the general walk, as does an infinite m5 with translateFirst, since zero times infinity is NaN.
template <class Source, class Destination>
void QuickScale(Source const& source, Destination& destination, Rect<int> const& area, TransformMatrix const& matrix,
                bool opaque, bool translateFirst)
{
    double const m[6] = {matrix.m[0], matrix.m[1], matrix.m[2], matrix.m[3], matrix.m[4], matrix.m[5]};
    Rect<int> const clipped = ClipToSize(area, destination.Size());
    // A finite m5 keeps the translated row's term m1 (y + m5) a zero.
    bool const axisAligned = m[1] == 0 && m[3] == 0 && (!translateFirst || std::isfinite(m[5]));
    if (clipped.width > 0 && clipped.height > 0) {
        if (axisAligned)
            QuickScaleAxisAligned(source, destination, clipped, m, opaque, translateFirst);
        else
            QuickScaleAnyMatrix(source, destination, clipped, m, opaque, translateFirst);
    }
    // Reached for an empty area too, so every call makes exactly one RemoveReference on the source
    // once reading is over.
    source.RemoveReference();
}

} // namespace

// The overloads fix the supported pixel pairs and keep the templates private to this unit.
void IUQuickScale(TiledImage<ImagePixel> const& s, TiledImage<ImagePixel>& d, Rect<int> const& a,
                  TransformMatrix const& m, bool opaque, bool translateFirst)
{
    QuickScale(s, d, a, m, opaque, translateFirst);
}

void IUQuickScale(TiledImage<ImagePixel> const& s, Image<ImagePixel>& d, Rect<int> const& a, TransformMatrix const& m,
                  bool opaque, bool translateFirst)
{
    QuickScale(s, d, a, m, opaque, translateFirst);
}

void IUQuickScale(TiledImage<ImagePixel16> const& s, TiledImage<ImagePixel>& d, Rect<int> const& a,
                  TransformMatrix const& m, bool opaque, bool translateFirst)
{
    QuickScale(s, d, a, m, opaque, translateFirst);
}

// A matte's value is its alpha, so opaque here turns every written pixel to the maximum.
void IUQuickScale(TiledImage<MattePixel> const& s, TiledImage<MattePixel>& d, Rect<int> const& a,
                  TransformMatrix const& m, bool opaque, bool translateFirst)
{
    QuickScale(s, d, a, m, opaque, translateFirst);
}

void IUQuickScale(TiledImage<ImagePixel> const& s, TiledImage<ImagePixel16>& d, Rect<int> const& a,
                  TransformMatrix const& m, bool opaque, bool translateFirst)
{
    QuickScale(s, d, a, m, opaque, translateFirst);
}

void IUQuickScale(TiledImage<ImagePixel16> const& s, TiledImage<ImagePixel16>& d, Rect<int> const& a,
                  TransformMatrix const& m, bool opaque, bool translateFirst)
{
    QuickScale(s, d, a, m, opaque, translateFirst);
}

// Resolves the source depth first, then the destination's; if either reference is empty, no
// overload is called and nothing is written.
void IUQuickScale(ImageReference<TiledImage> const& s, ImageReference<TiledImage>& d, Rect<int> const& a,
                  TransformMatrix const& m, bool opaque, bool translateFirst)
{
    if (auto* s8 = s.Get8()) {
        if (auto* d8 = d.Get8())
            IUQuickScale(*s8, *d8, a, m, opaque, translateFirst);
        else if (auto* d16 = d.Get16())
            IUQuickScale(*s8, *d16, a, m, opaque, translateFirst);
    } else if (auto* s16 = s.Get16()) {
        if (auto* d8 = d.Get8())
            IUQuickScale(*s16, *d8, a, m, opaque, translateFirst);
        else if (auto* d16 = d.Get16())
            IUQuickScale(*s16, *d16, a, m, opaque, translateFirst);
    }
}

} // namespace Tavolin
