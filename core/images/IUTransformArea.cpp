#include "core/images/IUTransformArea.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <cmath>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/images/ImageRuns.h"
#include "core/images/RowPool.h"
#include "core/images/WarpKernels.h"
#include "core/images/WarpSampling.h"

namespace Tavolin {

namespace {

// What the warp needs of one call, settled before the walk.
struct WarpSetup {
    Rect<int> area; // clipped
    double m[9];
    bool skipTransparent;
    bool multiplyAlpha;
    PlatformProgress* progress; // null unless reporting
    std::int64_t total;
    std::int64_t step;
};

// Reports at index per the whole-percent steps; keeps next.
class Reporter {
public:
    explicit Reporter(WarpSetup const& s) : mProgress(s.progress), mTotal(s.total), mStep(s.step), mNext(s.step) {}
    // The number of pixels that may be visited before the next report is due.
    std::int64_t Until(std::int64_t index) const
    {
        return mProgress ? std::max<std::int64_t>(mNext - index + 1, 1) : INT64_MAX;
    }
    void After(std::int64_t index)
    {
        if (mProgress && index >= mNext) {
            mProgress->SetProgress(static_cast<double>(mNext) * 100.0 / static_cast<double>(mTotal) / 100.0);
            mNext += mStep;
        }
    }

private:
    PlatformProgress* mProgress;
    std::int64_t mTotal;
    std::int64_t mStep;
    std::int64_t mNext;
};

template <int Filter, class R>
inline bool Sample(R& reader, double sx, double sy, typename R::Pixel& out)
{
    if constexpr (Filter == kNearestFilter)
        out = warp::Nearest(reader, sx, sy);
    else if constexpr (Filter == kBilinearFilter)
        out = warp::Bilinear(reader, sx, sy);
    else if constexpr (Filter == kBicubicFilter)
        out = warp::Bicubic(reader, sx, sy);
    else
        return false;
    return true;
}

// Steps b to f for one destination pixel whose source position is (sx, sy).
template <int Filter, class R, class DP>
inline void WarpPixel(R& reader, DP& d, double sx, double sy, WarpSetup const& s)
{
    using C = typename PixelTraits<DP>::Channel;
    constexpr double kMax = PixelTraits<DP>::kMax;
    C const old = d.a;
    if (s.skipTransparent && old == 0)
        return;
    typename R::Pixel sample;
    if (Sample<Filter>(reader, sx, sy, sample))
        d = ConvertPixel<DP>(sample);
    if (s.multiplyAlpha)
        d.a = static_cast<C>(static_cast<double>(old) / kMax * static_cast<double>(d.a));
    else if (warp::InsideSource(sx, sy, reader.Size().x, reader.Size().y))
        d.a = old;
}

// One stretch of n pixels of a row, X, Y and D advanced for each. pixels is
// null over an absent tile: nothing is written there.
template <int Filter, bool Affine, class R, class DP>
void WarpRun(R& reader, DP* pixels, int n, double& X, double& Y, double& D, WarpSetup const& s)
{
    double const m0 = s.m[0], m3 = s.m[3], m6 = s.m[6];
    for (int k = 0; k < n; ++k) {
        double const sx = Affine ? X : X / D;
        double const sy = Affine ? Y : Y / D;
        X += m0;
        Y += m3;
        if constexpr (!Affine)
            D += m6;
        if (pixels)
            WarpPixel<Filter>(reader, pixels[k], sx, sy, s);
    }
}

// Over an absent destination tile only the position moves on.
template <bool Affine>
void SkipRun(int n, double& X, double& Y, double& D, WarpSetup const& s)
{
    for (int k = 0; k < n; ++k) {
        X += s.m[0];
        Y += s.m[3];
        if constexpr (!Affine)
            D += s.m[6];
    }
}

#if TAVOLIN_WARP_SSE2

// Whether the position stream may carry X and Y scaled by 256: scaling by a
// power of two commutes with every rounding as long as nothing overflows,
// which these bounds rule out (|X| stays below 2^934 over any row of ints).
inline bool ScalesExactly(WarpSetup const& s)
{
    for (double v : s.m)
        if (!(std::fabs(v) <= 0x1p900))
            return false;
    return true;
}

// The 8-bit members' bilinear walk, two pixels at a time. The quotients come
// scaled by 256, so that truncating them gives the samplers' fixed-point
// positions directly (256 X / D rounds to exactly 256 times X / D rounded).
// They are worked out one pair ahead of the blend, so that the divider runs
// while the previous pair is mixed. A pair whose two 2 x 2 neighbourhoods lie
// in the current source window (a tile) and well inside the source is blended
// straight from it; anything else (edges, seams, absent tiles, positions
// without an int) goes through Checked, which finds the window a pixel needs
// or falls back to WarpPixel, the pixel-by-pixel rule.
template <class Source>
class FastBilinear8 {
public:
    FastBilinear8(Source const& source, warp::Reader<Source>& reader, WarpSetup const& s)
        : mSource(source), mReader(reader), mSetup(s)
    {
        Point<int> const size = source.Size();
        // Inside for the fast path: 1 <= fx <= (width - 1) * 256 - 1, so that
        // x > 0 for the alpha rule and both neighbours exist; likewise y.
        std::int64_t const limX = (std::int64_t(size.x) - 1) * 256 - 1;
        std::int64_t const limY = (std::int64_t(size.y) - 1) * 256 - 1;
        mUsable = limX >= 1 && limY >= 1 && limX <= INT32_MAX && limY <= INT32_MAX && ScalesExactly(s);
        mLimitX = static_cast<int>(std::min<std::int64_t>(limX, INT32_MAX));
        mLimitY = static_cast<int>(std::min<std::int64_t>(limY, INT32_MAX));
        mMode = s.multiplyAlpha ? kMultiply : s.skipTransparent ? kSkipKeep : kKeep;
        mStep = _mm_set_pd(s.m[3] * 256.0, s.m[0] * 256.0);
        mDStep = _mm_set1_pd(s.m[6]);
        Invalidate();
    }

    bool Usable() const { return mUsable; }

    template <bool Affine>
    void Run(ImagePixel* pixels, int n, double& X, double& Y, double& D)
    {
        if (!pixels) {
            SkipRun<Affine>(n, X, Y, D, mSetup);
            return;
        }
        switch (mMode) {
        case kKeep:
            Walk<Affine, kKeep>(pixels, n, X, Y, D);
            break;
        case kSkipKeep:
            Walk<Affine, kSkipKeep>(pixels, n, X, Y, D);
            break;
        default:
            Walk<Affine, kMultiply>(pixels, n, X, Y, D);
            break;
        }
    }

private:
    enum Mode { kKeep, kSkipKeep, kMultiply };

    // The current window as the pair test and the blend use it: r = f - origin
    // (fixed point), passing when r - low <= limit - low unsigned in every
    // lane (low is 1 at the source's left or top edge, so that x > 0).
    struct Consts {
        __m128i origin, low, limit, scale;
        unsigned char const* base;
        std::ptrdiff_t stride;
        int invalid;
    };

    void Invalidate()
    {
        mHaveWindow = false;
        mConsts.invalid = 1;
    }

    void SetConsts()
    {
        warp::SourceWindow const& w = mWindow;
        int const lowX = w.x0 == 0, lowY = w.y0 == 0;
        // The window holds at least 2 x 2 pixels (Covers checks it first).
        int const limX = (w.w - 1) * 256 - 1, limY = (w.h - 1) * 256 - 1;
        mConsts.origin = _mm_set_epi32(w.y0 * 256, w.x0 * 256, w.y0 * 256, w.x0 * 256);
        mConsts.low = _mm_set_epi32(lowY + INT32_MIN, lowX + INT32_MIN, lowY + INT32_MIN, lowX + INT32_MIN);
        mConsts.limit = _mm_set_epi32((limY - lowY) ^ INT32_MIN, (limX - lowX) ^ INT32_MIN, (limY - lowY) ^ INT32_MIN,
                                      (limX - lowX) ^ INT32_MIN);
        bool const narrow = w.stride <= 32767;
        mConsts.scale = _mm_set1_epi32(narrow ? static_cast<int>((w.stride << 16) | 4) : 0);
        mConsts.base = w.base;
        mConsts.stride = w.stride;
        mConsts.invalid = narrow ? 0 : 1; // wide rows: every pair goes through Checked
    }

    // Makes the window holding (ix, iy) current; true when it holds (ix, iy)
    // to (ix1, iy1).
    bool Covers(int ix, int iy, int ix1, int iy1)
    {
        auto inside = [&] {
            warp::SourceWindow const& w = mWindow;
            return mHaveWindow && ix >= w.x0 && iy >= w.y0 && ix1 < w.x0 + w.w && iy1 < w.y0 + w.h;
        };
        if (inside())
            return true;
        mHaveWindow = warp::FindWindow(mSource, ix, iy, mWindow) && mWindow.w >= 2 && mWindow.h >= 2;
        if (!mHaveWindow) {
            Invalidate();
            return false;
        }
        SetConsts();
        return inside();
    }

    // The fixed positions of the next two pixels: [fxA, fyA, fxB, fyB].
    template <bool Affine>
    [[gnu::always_inline]] static __m128i Fixed2(__m128d& xy, __m128d& dd, __m128d step, __m128d dstep)
    {
        __m128d const a = Affine ? xy : _mm_div_pd(xy, dd);
        xy = _mm_add_pd(xy, step);
        if constexpr (!Affine)
            dd = _mm_add_pd(dd, dstep);
        __m128d const b = Affine ? xy : _mm_div_pd(xy, dd);
        xy = _mm_add_pd(xy, step);
        if constexpr (!Affine)
            dd = _mm_add_pd(dd, dstep);
        return _mm_unpacklo_epi64(_mm_cvttpd_epi32(a), _mm_cvttpd_epi32(b));
    }

    template <bool Affine, int M>
    void Walk(ImagePixel* pixels, int n, double& X, double& Y, double& D)
    {
        // Locals: the pixel stores may alias the members.
        __m128d const step = mStep, dstep = mDStep;
        __m128d xy = _mm_set_pd(Y * 256.0, X * 256.0);
        __m128d dd = _mm_set1_pd(D);
        int const pairs = n / 2;
        __m128d atXY = xy, atD = dd; // where the pair after the current one starts
        __m128i next = _mm_setzero_si128();
        if (pairs > 0)
            next = Fixed2<Affine>(xy, dd, step, dstep);
        Consts c = mConsts;
        for (int k = 0; k < pairs; ++k) {
            __m128i const f = next;
            __m128d const pairXY = atXY, pairD = atD;
            atXY = xy;
            atD = dd;
            if (k + 1 < pairs)
                next = Fixed2<Affine>(xy, dd, step, dstep);
            ImagePixel* const d = pixels + 2 * k;
            __m128i const r = _mm_sub_epi32(f, c.origin);
            int const bad = _mm_movemask_epi8(_mm_cmpgt_epi32(_mm_sub_epi32(r, c.low), c.limit)) | c.invalid;
            if (bad) [[unlikely]] {
                Checked<Affine, M>(d, 2, pairXY, pairD);
                c = mConsts;
                continue;
            }
            Store<M>(d, Pair(c, r, f), 2);
        }
        if (n & 1) {
            Checked<Affine, M>(pixels + n - 1, 1, xy, dd);
            xy = _mm_add_pd(xy, step);
            if constexpr (!Affine)
                dd = _mm_add_pd(dd, dstep);
        }
        // Exact: the scaled chain is 256 times the plain one.
        X = _mm_cvtsd_f64(xy) * 0x1p-8;
        Y = _mm_cvtsd_f64(_mm_unpackhi_pd(xy, xy)) * 0x1p-8;
        if constexpr (!Affine)
            D = _mm_cvtsd_f64(dd);
    }

    // Two samples whose neighbourhoods lie in the window; r = f - origin.
    [[gnu::always_inline]] static __m128i Pair(Consts const& c, __m128i r, __m128i f)
    {
        unsigned char const* a;
        unsigned char const* b;
        __m128i const t = _mm_srli_epi32(r, 8);
        if (c.invalid == 0) { // rows narrow enough for one multiply-add
            __m128i const o = _mm_madd_epi16(_mm_packs_epi32(t, t), c.scale);
            a = c.base + static_cast<std::uint32_t>(_mm_cvtsi128_si32(o));
            b = c.base + static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_shuffle_epi32(o, 1)));
        } else {
            alignas(16) std::int32_t v[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(v), t);
            a = c.base + v[1] * c.stride + v[0] * 4;
            b = c.base + v[3] * c.stride + v[2] * 4;
        }
        __m128i const top = _mm_unpacklo_epi32(_mm_loadl_epi64(reinterpret_cast<__m128i const*>(a)),
                                               _mm_loadl_epi64(reinterpret_cast<__m128i const*>(b)));
        __m128i const bottom = _mm_unpacklo_epi32(_mm_loadl_epi64(reinterpret_cast<__m128i const*>(a + c.stride)),
                                                  _mm_loadl_epi64(reinterpret_cast<__m128i const*>(b + c.stride)));
        // The rows the next destination rows read come in meanwhile.
        _mm_prefetch(reinterpret_cast<char const*>(a + 2 * c.stride), _MM_HINT_T0);
        return warp::Bilinear8x2::Blend(top, bottom, f);
    }

    // count (1 or 2) pixels from the chain state (xy scaled, dd) at the first.
    template <bool Affine, int M>
    [[gnu::noinline]] void Checked(ImagePixel* d, int count, __m128d xy, __m128d dd)
    {
        alignas(16) std::int32_t f[4];
        alignas(16) double at[2][4];
        for (int i = 0; i < count; ++i) {
            _mm_store_pd(at[i], xy);
            _mm_store_pd(at[i] + 2, dd);
            __m128d const q = Affine ? xy : _mm_div_pd(xy, dd);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(f + 2 * i), _mm_cvttpd_epi32(q));
            xy = _mm_add_pd(xy, mStep);
            if constexpr (!Affine)
                dd = _mm_add_pd(dd, mDStep);
        }
        auto fast = [&](int i) {
            return f[2 * i] >= 1 && f[2 * i] <= mLimitX && f[2 * i + 1] >= 1 && f[2 * i + 1] <= mLimitY;
        };
        if (count == 2 && fast(0) && fast(1)) {
            int const ax = f[0] >> 8, ay = f[1] >> 8, bx = f[2] >> 8, by = f[3] >> 8;
            if (Covers(std::min(ax, bx), std::min(ay, by), std::max(ax, bx) + 1, std::max(ay, by) + 1)) {
                __m128i const fixed = _mm_load_si128(reinterpret_cast<__m128i const*>(f));
                Store<M>(d, Pair(mConsts, _mm_sub_epi32(fixed, mConsts.origin), fixed), 2);
                return;
            }
        }
        for (int i = 0; i < count; ++i) {
            int const ix = f[2 * i] >> 8, iy = f[2 * i + 1] >> 8;
            if (fast(i)) {
                __m128i const fixed = _mm_set_epi32(f[2 * i + 1], f[2 * i], f[2 * i + 1], f[2 * i]);
                if (Covers(ix, iy, ix + 1, iy + 1)) {
                    Store<M>(d + i, Pair(mConsts, _mm_sub_epi32(fixed, mConsts.origin), fixed), 1);
                } else {
                    // Across a seam: the four neighbours one by one.
                    int const c00 = static_cast<int>(Read(ix, iy)), c10 = static_cast<int>(Read(ix + 1, iy));
                    int const c01 = static_cast<int>(Read(ix, iy + 1)), c11 = static_cast<int>(Read(ix + 1, iy + 1));
                    __m128i const top = _mm_set_epi32(c10, c10, c00, c00);
                    __m128i const bottom = _mm_set_epi32(c11, c11, c01, c01);
                    Store<M>(d + i, warp::Bilinear8x2::Blend(top, bottom, fixed), 1);
                }
                continue;
            }
            double const X = at[i][0] * 0x1p-8, Y = at[i][1] * 0x1p-8, D = at[i][2];
            WarpPixel<kBilinearFilter>(mReader, d[i], Affine ? X : X / D, Affine ? Y : Y / D, mSetup);
        }
    }

    // The pixel (x, y) of the source, inside it: from the current window or
    // the one kept beside it for seams (found when neither holds it), or the
    // default pixel in an absent tile.
    [[gnu::always_inline]] std::uint32_t Read(int x, int y)
    {
        auto holds = [x, y](warp::SourceWindow const& w) {
            return w.base && x >= w.x0 && y >= w.y0 && x < w.x0 + w.w && y < w.y0 + w.h;
        };
        warp::SourceWindow const* w = &mWindow;
        if (!mHaveWindow || !holds(*w)) {
            w = &mSide;
            if (!holds(*w) && !warp::FindWindow(mSource, x, y, mSide)) {
                mSide = {};
                return std::bit_cast<std::uint32_t>(PixelTraits<ImagePixel>::Default());
            }
        }
        std::uint32_t p;
        std::memcpy(&p, w->base + (y - w->y0) * w->stride + (x - w->x0) * 4, 4);
        return p;
    }

    // Writes count samples (the low pixels of sample) whose positions were
    // inside the source, by the call's alpha rule.
    template <int M>
    [[gnu::always_inline]] void Store(ImagePixel* d, __m128i sample, int count) const
    {
        __m128i const alpha = _mm_set1_epi32(INT32_MIN >> 7); // 0xFF000000
        if constexpr (M == kMultiply) {
            alignas(16) ImagePixel s[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(s), sample);
            for (int i = 0; i < count; ++i)
                MultiplyStore(d[i], s[i]);
            return;
        }
        __m128i const old = count == 2 ? _mm_loadl_epi64(reinterpret_cast<__m128i const*>(d))
                                       : _mm_cvtsi32_si128(static_cast<int>(std::bit_cast<std::uint32_t>(*d)));
        __m128i keep = alpha;
        if constexpr (M == kSkipKeep)
            keep = _mm_or_si128(keep, _mm_cmpeq_epi32(_mm_and_si128(old, alpha), _mm_setzero_si128()));
        __m128i const out = _mm_or_si128(_mm_andnot_si128(keep, sample), _mm_and_si128(keep, old));
        if (count == 2)
            _mm_storel_epi64(reinterpret_cast<__m128i*>(d), out);
        else
            *d = std::bit_cast<ImagePixel>(static_cast<std::uint32_t>(_mm_cvtsi128_si32(out)));
    }

    void MultiplyStore(ImagePixel& d, ImagePixel sample) const
    {
        std::uint8_t const old = d.a;
        if (mSetup.skipTransparent && old == 0)
            return;
        d = sample;
        d.a = static_cast<std::uint8_t>(static_cast<double>(old) / 255.0 * sample.a);
    }

    Source const& mSource;
    warp::Reader<Source>& mReader;
    WarpSetup const& mSetup;
    bool mUsable = false;
    bool mHaveWindow = false;
    int mMode = kKeep;
    int mLimitX = 0, mLimitY = 0;
    warp::SourceWindow mWindow;
    warp::SourceWindow mSide; // base null when it holds nothing
    Consts mConsts{};
    __m128d mStep{}, mDStep{};
};

#endif

#if TAVOLIN_WARP_SSE2

// The 8-bit members' bilinear and bicubic walk. Positions come a group at a
// time with their fixed-point (bilinear) or whole (bicubic) forms, their
// bounds and a test that all of them lie well inside the source; a group
// whose samples all fall inside one source tile is sampled straight from that
// tile (bilinear two pixels at a time). The next group's positions are
// computed between the current group's samples, so that the divider works
// while the samples are mixed. Anything else (edges, tile seams, absent
// tiles) goes through WarpPixel, the pixel-by-pixel rule.
template <int Filter, class Source>
class FastWarp8 {
public:
    FastWarp8(Source const& source, warp::Reader<Source>& reader, WarpSetup const& s)
        : mSource(source), mReader(reader), mSetup(s)
    {
        Point<int> const size = source.Size();
        // Bilinear: 1 <= x * 256 < (width - 1) * 256, so the position is inside
        // for the alpha rule and both neighbours exist. Bicubic: 1 <= trunc(x)
        // <= width - 3, where the whole 4 x 4 window exists.
        std::int64_t const scale = kBilinear ? 256 : 1;
        std::int64_t const limX = (std::int64_t(size.x) - (kBilinear ? 1 : 2)) * scale - 1;
        std::int64_t const limY = (std::int64_t(size.y) - (kBilinear ? 1 : 2)) * scale - 1;
        mUsable = limX >= 1 && limY >= 1 && limX <= INT32_MAX && limY <= INT32_MAX;
        mLimit = Unsigned(_mm_set_epi32(0, 0, int(limY), int(limX)));
    }

    bool Usable() const { return mUsable; }

    template <bool Affine>
    void Run(ImagePixel* pixels, int n, double& X, double& Y, double& D)
    {
        if (!pixels) {
            SkipRun<Affine>(n, X, Y, D, mSetup);
            return;
        }
        Stream<Affine> stream(*this, X, Y, D);
        Group* current = &mGroups[0];
        Group* next = &mGroups[1];
        stream.Begin(*current, std::min(n, kGroup));
        while (current->filled < current->count)
            stream.Emit(*current);
        for (int done = 0; done < n;) {
            int const m = current->count;
            stream.Begin(*next, std::min(n - done - m, kGroup));
            ImagePixel* const dst = pixels + done;
            if (current->Inside() && GroupWindow(*current)) {
                BicubicGroup(*current, dst, stream, *next);
            } else {
                Checked(*current, dst);
            }
            while (next->filled < next->count)
                stream.Emit(*next);
            done += m;
            std::swap(current, next);
        }
        stream.End(X, Y, D);
    }

private:
    static constexpr bool kBilinear = Filter == kBilinearFilter;
    static constexpr int kGroup = 32;

    static __m128i Unsigned(__m128i v) { return _mm_xor_si128(v, _mm_set1_epi32(INT32_MIN)); }

    struct Group {
        alignas(16) double pos[2 * kGroup];
        alignas(16) std::int32_t fixed[2 * kGroup + 2];
        int count = 0;
        int filled = 0;
        __m128i ok{};
        __m128d low{}, high{};
        bool Inside() const { return (_mm_movemask_ps(_mm_castsi128_ps(ok)) & 3) == 3; }
    };

    // The positions along the row, one at a time and strictly in order: both
    // lanes take the additions and divisions of the pixel-by-pixel walk.
    template <bool Affine>
    class Stream {
    public:
        Stream(FastWarp8 const& warp, double X, double Y, double D)
            : mXY(_mm_set_pd(Y, X)), mStep(_mm_set_pd(warp.mSetup.m[3], warp.mSetup.m[0])), mD(_mm_set1_pd(D)),
              mDStep(_mm_set1_pd(warp.mSetup.m[6])), mLimit(warp.mLimit)
        {
        }
        void Begin(Group& g, int count)
        {
            g.count = count;
            g.filled = 0;
            g.ok = _mm_set1_epi32(-1);
            g.low = _mm_set1_pd(INFINITY);
            g.high = _mm_set1_pd(-INFINITY);
        }
        [[gnu::always_inline]] void Emit(Group& g)
        {
            int const k = g.filled++;
            __m128d const q = Affine ? mXY : _mm_div_pd(mXY, mD);
            mXY = _mm_add_pd(mXY, mStep);
            if constexpr (!Affine)
                mD = _mm_add_pd(mD, mDStep);
            _mm_store_pd(g.pos + 2 * k, q);
            __m128i const f = _mm_cvttpd_epi32(kBilinear ? _mm_mul_pd(q, _mm_set1_pd(256.0)) : q);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(g.fixed + 2 * k), f);
            g.ok = _mm_and_si128(g.ok, _mm_cmplt_epi32(Unsigned(_mm_sub_epi32(f, _mm_set_epi32(0, 0, 1, 1))), mLimit));
            // NaN positions fail the test above, so the bounds need not see them.
            g.low = _mm_min_pd(g.low, q);
            g.high = _mm_max_pd(g.high, q);
        }
        void End(double& X, double& Y, double& D) const
        {
            X = _mm_cvtsd_f64(mXY);
            Y = _mm_cvtsd_f64(_mm_unpackhi_pd(mXY, mXY));
            if constexpr (!Affine)
                D = _mm_cvtsd_f64(mD);
        }

    private:
        __m128d mXY, mStep, mD, mDStep;
        __m128i mLimit;
    };

    // Makes the window holding (x0, y0) current; true when it also holds (x1, y1).
    bool Window(int x0, int y0, int x1, int y1)
    {
        auto covers = [&] {
            return mHaveWindow && x0 >= mWindow.x0 && y0 >= mWindow.y0 && x1 < mWindow.x0 + mWindow.w
                && y1 < mWindow.y0 + mWindow.h;
        };
        if (covers())
            return true;
        mHaveWindow = warp::FindWindow(mSource, x0, y0, mWindow);
        return covers();
    }

    // Whether all samples of a group that passed the inside test read from one window.
    bool GroupWindow(Group const& g)
    {
        double low[2], high[2];
        _mm_storeu_pd(low, g.low);
        _mm_storeu_pd(high, g.high);
        if constexpr (kBilinear)
            return Window(static_cast<int>(low[0] * 256) >> 8, static_cast<int>(low[1] * 256) >> 8,
                          (static_cast<int>(high[0] * 256) >> 8) + 1, (static_cast<int>(high[1] * 256) >> 8) + 1);
        else
            return Window(static_cast<int>(low[0]) - 1, static_cast<int>(low[1]) - 1, static_cast<int>(high[0]) + 2,
                          static_cast<int>(high[1]) + 2);
    }

    void Slow(Group const& g, ImagePixel& d, int k) { WarpPixel<Filter>(mReader, d, g.pos[2 * k], g.pos[2 * k + 1], mSetup); }

    // Pixel by pixel, or for bilinear pairs inside one tile.
    void Checked(Group const& g, ImagePixel* dst)
    {
        int const n = g.count;
        {
            Point<int> const size = mReader.Size();
            for (int k = 0; k < n; ++k) {
                int const ix = g.fixed[2 * k], iy = g.fixed[2 * k + 1];
                // The same test as the stream's, for this position alone.
                // (A position without an int reads INT_MIN, which fails.)
                bool const ok = static_cast<unsigned>(ix) - 1u <= static_cast<unsigned>(size.x - 4)
                             && static_cast<unsigned>(iy) - 1u <= static_cast<unsigned>(size.y - 4);
                if (ok && Window(ix - 1, iy - 1, ix + 2, iy + 2))
                    BicubicOne(g, dst[k], k);
                else
                    Slow(g, dst[k], k);
            }
            return;
        }
    }

    template <class S>
    void BicubicGroup(Group const& g, ImagePixel* dst, S& stream, Group& next)
    {
        int k = 0;
        // Two samples at a time: their sums are independent chains of additions.
        for (; k + 1 < g.count; k += 2) {
            BicubicTwo(g, dst, k);
            if (next.filled < next.count)
                stream.Emit(next);
            if (next.filled < next.count)
                stream.Emit(next);
        }
        if (k < g.count) {
            BicubicOne(g, dst[k], k);
            if (next.filled < next.count)
                stream.Emit(next);
        }
    }

    // The sampler's weights of one position, broadcast: wx[i] for the columns
    // and wy[j] for the rows, computed term for term as the sampler does (lane
    // 0 of the position is x, lane 1 is y).
    struct Cubic {
        alignas(16) __m128d wx[4];
        alignas(16) __m128d wy[4];
    };

    [[gnu::always_inline]] void Weights(Group const& g, int k, Cubic& c) const
    {
        __m128d const q = _mm_load_pd(g.pos + 2 * k);
        __m128d const t =
            _mm_sub_pd(q, _mm_cvtepi32_pd(_mm_loadl_epi64(reinterpret_cast<__m128i const*>(g.fixed + 2 * k))));
        __m128d const t2 = _mm_mul_pd(t, t);
        __m128d const t3 = _mm_mul_pd(t2, t);
        __m128d const half = _mm_set1_pd(0.5);
        __m128d const w0 = _mm_sub_pd(_mm_add_pd(_mm_mul_pd(_mm_set1_pd(-0.5), t3), t2), _mm_mul_pd(half, t));
        __m128d const w1 = _mm_add_pd(_mm_sub_pd(_mm_mul_pd(_mm_set1_pd(1.5), t3), _mm_mul_pd(_mm_set1_pd(2.5), t2)),
                                      _mm_set1_pd(1.0));
        __m128d const w2 = _mm_add_pd(_mm_add_pd(_mm_mul_pd(_mm_set1_pd(-1.5), t3), _mm_mul_pd(_mm_set1_pd(2.0), t2)),
                                      _mm_mul_pd(half, t));
        __m128d const w3 = _mm_sub_pd(_mm_mul_pd(half, t3), _mm_mul_pd(half, t2));
        c.wx[0] = _mm_unpacklo_pd(w0, w0);
        c.wx[1] = _mm_unpacklo_pd(w1, w1);
        c.wx[2] = _mm_unpacklo_pd(w2, w2);
        c.wx[3] = _mm_unpacklo_pd(w3, w3);
        c.wy[0] = _mm_unpackhi_pd(w0, w0);
        c.wy[1] = _mm_unpackhi_pd(w1, w1);
        c.wy[2] = _mm_unpackhi_pd(w2, w2);
        c.wy[3] = _mm_unpackhi_pd(w3, w3);
    }

    // The window's pixels converted to doubles (blue and green, red and
    // alpha) are kept for a run of up to eight columns of the four rows in use:
    // neighbouring samples share most of their columns, and the conversions
    // are the dearest part of the sum. Columns sit in slots x mod 8.
    struct Columns {
        alignas(16) __m128d bg[8][4];
        alignas(16) __m128d ra[8][4];
        unsigned char const* base = nullptr; // the window the columns came from
        int top = 0;                         // first of the four rows
        int first = 0, end = 0;              // columns held: first <= x < end
    };

    void Convert(int x)
    {
        __m128i const zero = _mm_setzero_si128();
        unsigned char const* p =
            mWindow.base + (mColumns.top - mWindow.y0) * mWindow.stride + (x - mWindow.x0) * 4;
        int const slot = x & 7;
        for (int j = 0; j < 4; ++j, p += mWindow.stride) {
            std::uint32_t bits;
            std::memcpy(&bits, p, 4);
            __m128i const c =
                _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(bits)), zero), zero);
            mColumns.bg[slot][j] = _mm_cvtepi32_pd(c);
            mColumns.ra[slot][j] = _mm_cvtepi32_pd(_mm_shuffle_epi32(c, 0xEE));
        }
    }

    // Makes columns x0 .. x1 (at most eight) of the rows from top available.
    void Hold(int x0, int x1, int top)
    {
        Columns& c = mColumns;
        if (c.base != mWindow.base || c.top != top || x1 < c.first - 1 || x0 > c.end) {
            c.base = mWindow.base;
            c.top = top;
            c.first = c.end = x0;
        }
        while (c.first > x0) {
            Convert(--c.first);
            c.end = std::min(c.end, c.first + 8);
        }
        while (c.end <= x1) {
            Convert(c.end++);
            c.first = std::max(c.first, c.end - 8);
        }
    }

    // The sum of one sample over the held columns from x0 on, row by row in
    // the sampler's order: channel * wx[i] * wy[j], started from 0 as the
    // sampler's sums are.
    struct Sum {
        __m128d bg = _mm_setzero_pd();
        __m128d ra = _mm_setzero_pd();
    };

    [[gnu::always_inline]] void Tap(Cubic const& w, int x0, int i, int j, Sum& s) const
    {
        int const slot = (x0 + i) & 7;
        s.bg = _mm_add_pd(s.bg, _mm_mul_pd(_mm_mul_pd(mColumns.bg[slot][j], w.wx[i]), w.wy[j]));
        s.ra = _mm_add_pd(s.ra, _mm_mul_pd(_mm_mul_pd(mColumns.ra[slot][j], w.wx[i]), w.wy[j]));
    }

    // The sixteen taps in the sampler's order (n = 4 j + i), written out at
    // compile time; for two samples tap by tap in turn.
    template <int... N>
    [[gnu::always_inline]] void OneSum(Cubic const& w, int x0, Sum& s, std::integer_sequence<int, N...>) const
    {
        (Tap(w, x0, N % 4, N / 4, s), ...);
    }
    template <int... N>
    [[gnu::always_inline]] void TwoSums(Cubic const& a, int xa, Sum& sa, Cubic const& b, int xb, Sum& sb,
                                        std::integer_sequence<int, N...>) const
    {
        ((Tap(a, xa, N % 4, N / 4, sa), Tap(b, xb, N % 4, N / 4, sb)), ...);
    }

    // The sums clamped to 0 .. 255 and truncated, as the sampler does.
    [[gnu::always_inline]] static ImagePixel Finish(Sum const& s)
    {
        __m128d const top = _mm_set1_pd(255.0);
        __m128d const bg = _mm_min_pd(_mm_max_pd(s.bg, _mm_setzero_pd()), top);
        __m128d const ra = _mm_min_pd(_mm_max_pd(s.ra, _mm_setzero_pd()), top);
        __m128i const v = _mm_unpacklo_epi64(_mm_cvttpd_epi32(bg), _mm_cvttpd_epi32(ra));
        __m128i const packed = _mm_packus_epi16(_mm_packs_epi32(v, v), _mm_setzero_si128());
        return std::bit_cast<ImagePixel>(static_cast<std::uint32_t>(_mm_cvtsi128_si32(packed)));
    }

    // The bicubic sample of a position whose 4 x 4 window lies in the current window.
    void BicubicOne(Group const& g, ImagePixel& d, int k)
    {
        Cubic w;
        Weights(g, k, w);
        int const x0 = g.fixed[2 * k] - 1, top = g.fixed[2 * k + 1] - 1;
        Hold(x0, x0 + 3, top);
        Sum s;
        OneSum(w, x0, s, std::make_integer_sequence<int, 16>{});
        Store1(d, Finish(s));
    }

    // Two samples whose windows share their rows and lie within eight
    // columns, summed side by side: two independent chains of additions.
    void BicubicTwo(Group const& g, ImagePixel* dst, int k)
    {
        int const xa = g.fixed[2 * k] - 1, xb = g.fixed[2 * k + 2] - 1;
        int const top = g.fixed[2 * k + 1] - 1;
        int const low = std::min(xa, xb), high = std::max(xa, xb) + 3;
        if (g.fixed[2 * k + 3] - 1 != top || high - low > 7) {
            BicubicOne(g, dst[k], k);
            BicubicOne(g, dst[k + 1], k + 1);
            return;
        }
        Cubic a, b;
        Weights(g, k, a);
        Weights(g, k + 1, b);
        Hold(low, high, top);
        Sum sa, sb;
        TwoSums(a, xa, sa, b, xb, sb, std::make_integer_sequence<int, 16>{});
        Store1(dst[k], Finish(sa));
        Store1(dst[k + 1], Finish(sb));
    }

    // The sample's position was inside the source.
    [[gnu::always_inline]] void Store1(ImagePixel& d, ImagePixel sample)
    {
        std::uint8_t const old = d.a;
        if (mSetup.skipTransparent && old == 0)
            return;
        d = sample;
        d.a = mSetup.multiplyAlpha ? static_cast<std::uint8_t>(static_cast<double>(old) / 255.0 * sample.a) : old;
    }

    [[gnu::always_inline]] void Store2(ImagePixel* d, __m128i sample)
    {
        if (mSetup.multiplyAlpha) {
            alignas(16) ImagePixel s[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(s), sample);
            Store1(d[0], s[0]);
            Store1(d[1], s[1]);
            return;
        }
        __m128i const old = _mm_loadl_epi64(reinterpret_cast<__m128i const*>(d));
        __m128i const alpha = _mm_set1_epi32(INT32_MIN >> 7); // 0xFF000000
        __m128i keep = alpha;
        if (mSetup.skipTransparent)
            keep = _mm_or_si128(keep, _mm_cmpeq_epi32(_mm_and_si128(old, alpha), _mm_setzero_si128()));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(d),
                         _mm_or_si128(_mm_andnot_si128(keep, sample), _mm_and_si128(keep, old)));
    }

    Source const& mSource;
    warp::Reader<Source>& mReader;
    WarpSetup const& mSetup;
    bool mUsable = false;
    bool mHaveWindow = false;
    warp::SourceWindow mWindow;
    __m128i mLimit{};
    Group mGroups[2];
    Columns mColumns;
};

#endif

template <class Source, class Destination>
inline constexpr bool kFast8 = std::is_same_v<typename Source::PixelType, ImagePixel>
                            && std::is_same_v<typename Destination::PixelType, ImagePixel>;

// The 8-bit SSE2 walker for a filter, or none.
template <int Filter, class Source>
struct FastWalker {
    using Type = void;
};
#if TAVOLIN_WARP_SSE2
template <class Source>
struct FastWalker<kBilinearFilter, Source> {
    using Type = FastBilinear8<Source>;
};
template <class Source>
struct FastWalker<kBicubicFilter, Source> {
    using Type = FastWarp8<kBicubicFilter, Source>;
};
#endif

// The columns of each row of the area to visit, [first, last], first > last
// for none; null for every column.
using ColumnSpans = std::vector<std::pair<int, int>>;

// Rows [rowBegin, rowEnd) of the area (counted from its top); rows share
// nothing but the source, which only the nearest filter's reads change.
template <int Filter, bool Affine, class Source, class Destination>
void WarpArea(Source const& source, Destination& destination, WarpSetup const& s, ColumnSpans const* spans,
              int rowBegin, int rowEnd)
{
    using DP = typename Destination::PixelType;
    using Fast = typename FastWalker<Filter, Source>::Type;
    constexpr bool kFast = kFast8<Source, Destination> && !std::is_void_v<Fast>;
    warp::Reader<Source> reader(source);
    std::optional<std::conditional_t<kFast, Fast, int>> fast;
    if constexpr (kFast) {
        fast.emplace(source, reader, s);
        if (!fast->Usable())
            fast.reset();
    }
    Reporter reporter(s);
    Rect<int> const& c = s.area;
    std::int64_t index = 0;
    for (int y = c.y + rowBegin; y < c.y + rowEnd; ++y) {
        // Each row starts from the matrix, so rounding builds up along a row only.
        double X = s.m[0] * c.x + s.m[1] * y + s.m[2];
        double Y = s.m[3] * c.x + s.m[4] * y + s.m[5];
        double D = Affine ? 1.0 : s.m[6] * c.x + s.m[7] * y + s.m[8];
        int first = c.x;
        int end = c.x + c.width;
        if (spans) {
            std::pair<int, int> const span = (*spans)[static_cast<std::size_t>(y - c.y)];
            first = std::max(first, span.first);
            end = std::min(end, span.second + 1);
            if (first >= end)
                continue;
            // The positions step from the left edge all the same, so that they
            // round as the walk over the whole row would.
            SkipRun<Affine>(first - c.x, X, Y, D, s);
        }
        for (int x = first; x < end;) {
            int n = 0;
            DP* run = runs::RowRun(destination, x, y, end - x, n);
            for (int k = 0; k < n;) {
                int const chunk = static_cast<int>(std::min<std::int64_t>(n - k, reporter.Until(index)));
                DP* const at = run ? run + k : nullptr;
                if constexpr (kFast) {
                    if (fast)
                        fast->template Run<Affine>(at, chunk, X, Y, D);
                    else
                        WarpRun<Filter, Affine>(reader, at, chunk, X, Y, D, s);
                } else {
                    if (at)
                        WarpRun<Filter, Affine>(reader, at, chunk, X, Y, D, s);
                    else
                        SkipRun<Affine>(chunk, X, Y, D, s);
                }
                index += chunk;
                k += chunk;
                reporter.After(index - 1);
            }
            x += n;
        }
    }
}

// Rows of a covered warp given to one thread at a time.
constexpr int kRowsPerTask = 4;
// Below this many rows a covered warp stays on the caller's thread.
constexpr int kRowsToShare = 24;

template <int Filter, class Source, class Destination>
void WarpByPath(Source const& source, Destination& destination, WarpSetup const& s, bool affine,
                ColumnSpans const* spans)
{
    auto rows = [&](int begin, int end) {
        if (affine)
            WarpArea<Filter, true>(source, destination, s, spans, begin, end);
        else
            WarpArea<Filter, false>(source, destination, s, spans, begin, end);
    };
    // The rows are independent: each starts from the matrix and writes only
    // itself, so sharing them out leaves every pixel as one walk makes it.
    // Not for the nearest filter, whose reads go through the source's cache,
    // nor with progress, which counts pixels in order.
    if (spans && !s.progress && Filter != kNearestFilter && s.area.height >= kRowsToShare)
        RowPool::ForEachRange(s.area.height, kRowsPerTask, rows);
    else
        rows(0, s.area.height);
}

template <class Source, class Destination>
void Warp(Source const& source, Destination& destination, WarpSetup const& s, ImageFilterType filter,
          ColumnSpans const* spans)
{
    warp::SourceUse<Source> use(source);
    bool const affine = s.m[6] == 0 && s.m[7] == 0 && s.m[8] == 1;
    switch (filter) {
    case kNearestFilter:
        WarpByPath<kNearestFilter>(source, destination, s, affine, spans);
        break;
    case kBilinearFilter:
        WarpByPath<kBilinearFilter>(source, destination, s, affine, spans);
        break;
    case kBicubicFilter:
        WarpByPath<kBicubicFilter>(source, destination, s, affine, spans);
        break;
    default:
        WarpByPath<-1>(source, destination, s, affine, spans);
        break;
    }
}

WarpSetup Setup(Rect<int> const& area, Point<int> size, TransformMatrix const& matrix, bool skipTransparent,
                bool multiplyAlpha, PlatformProgress* progress)
{
    WarpSetup s;
    s.area = ClipToSize(area, size);
    for (int i = 0; i < 9; ++i)
        s.m[i] = matrix.m[i];
    s.skipTransparent = skipTransparent;
    s.multiplyAlpha = multiplyAlpha;
    s.progress = progress;
    s.total = std::int64_t(s.area.width) * s.area.height;
    s.step = s.total / 100;
    return s;
}

} // namespace

template <class Source, class Destination>
    requires kIUTransformAreaMember<Source, Destination>
void IUTransformArea(Source const& source, Destination& destination, Rect<int> const& area,
                     TransformMatrix const& matrix, ImageFilterType filter, bool skipTransparent, bool multiplyAlpha,
                     PlatformProgress* progress)
{
    WarpSetup const s = Setup(area, destination.Size(), matrix, skipTransparent, multiplyAlpha,
                              filter == kBicubicFilter ? progress : nullptr);
    if (s.progress)
        s.progress->SetProgress(0.0);
    Warp(source, destination, s, filter, nullptr);
    if (s.progress)
        s.progress->SetProgress(1.0);
}

void IUTransformArea(ImageReference<TiledImage> const& source, ImageReference<TiledImage>& destination,
                     Rect<int> const& area, TransformMatrix const& matrix, ImageFilterType filter,
                     bool skipTransparent, bool multiplyAlpha, PlatformProgress* progress)
{
    runs::WithPictures(source, destination, [&](auto const& s, auto& d) {
        IUTransformArea(s, d, area, matrix, filter, skipTransparent, multiplyAlpha, progress);
    });
}

void IUTransformArea(ImageReference<TiledImage> const& source, ImageReference<Image>& destination,
                     Rect<int> const& area, TransformMatrix const& matrix, ImageFilterType filter,
                     bool skipTransparent, bool multiplyAlpha, PlatformProgress* progress)
{
    runs::WithPictures(source, destination, [&](auto const& s, auto& d) {
        IUTransformArea(s, d, area, matrix, filter, skipTransparent, multiplyAlpha, progress);
    });
}

void IUTransformCovered(ImageReference<TiledImage> const& source, ImageReference<TiledImage>& destination,
                        Rect<int> const& area, std::vector<std::pair<int, int>> const& spans,
                        TransformMatrix const& matrix, ImageFilterType filter)
{
    runs::WithPictures(source, destination, [&](auto const& from, auto& to) {
        WarpSetup const s = Setup(area, to.Size(), matrix, true, false, nullptr);
        bool const fits = s.area == area && spans.size() == static_cast<std::size_t>(area.height);
        Warp(from, to, s, filter, fits ? &spans : nullptr);
    });
}

bool IsIdentityOrWholePixelTranslate(TransformMatrix const& matrix)
{
    auto const& m = matrix.m;
    auto whole = [](double v) { return v >= INT_MIN && v <= INT_MAX && v == static_cast<double>(static_cast<int>(v)); };
    return m[0] == 1 && m[1] == 0 && m[3] == 0 && m[4] == 1 && m[6] == 0 && m[7] == 0 && m[8] == 1 && whole(m[2])
        && whole(m[5]);
}

#define TAVOLIN_IUTRANSFORMAREA(S, D)                                                                              \
    template void IUTransformArea<S, D>(S const&, D&, Rect<int> const&, TransformMatrix const&, ImageFilterType,  \
                                        bool, bool, PlatformProgress*);
TAVOLIN_IUTRANSFORMAREA(Image<ImagePixel>, Image<ImagePixel>)
TAVOLIN_IUTRANSFORMAREA(TiledImage<ImagePixel>, TiledImage<ImagePixel>)
TAVOLIN_IUTRANSFORMAREA(TiledImage<ImagePixel>, Image<ImagePixel>)
TAVOLIN_IUTRANSFORMAREA(TiledImage<ImagePixel16>, TiledImage<ImagePixel16>)
TAVOLIN_IUTRANSFORMAREA(TiledImage<ImagePixel>, TiledImage<ImagePixel16>)
TAVOLIN_IUTRANSFORMAREA(TiledImage<ImagePixel16>, TiledImage<ImagePixel>)
TAVOLIN_IUTRANSFORMAREA(TiledImage<ImagePixel>, Image<ImagePixel16>)
TAVOLIN_IUTRANSFORMAREA(TiledImage<ImagePixel16>, Image<ImagePixel>)
TAVOLIN_IUTRANSFORMAREA(TiledImage<ImagePixel16>, Image<ImagePixel16>)
#undef TAVOLIN_IUTRANSFORMAREA

} // namespace Tavolin
