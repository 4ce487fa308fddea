// The walks of the perspective warp, included by IUTransformArea.cpp once
// for each walk it dispatches to, inside that walk's namespace
// (TAVOLIN_WARP_AVX2 set for AVX2 with FMA, with TAVOLIN_WARP_HALVES as well
// for its 128-bit forms, and TAVOLIN_WARP_AVX512 as well for AVX-512).
// Everything here works out exactly what the per-pixel rule of WarpPixel
// gives.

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

// The 8-bit members' bilinear walk, two pixels at a time (four with AVX2,
// which blends a pair in each half of its registers). The quotients come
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
        : source_(source), reader_(reader), setup_(s)
    {
        Point<int> const size = source.Size();
        // Inside for the fast path: 1 <= fx <= (width - 1) * 256 - 1, so that
        // x > 0 for the alpha rule and both neighbours exist; likewise y.
        std::int64_t const limX = (std::int64_t(size.x) - 1) * 256 - 1;
        std::int64_t const limY = (std::int64_t(size.y) - 1) * 256 - 1;
        usable_ = limX >= 1 && limY >= 1 && limX <= INT32_MAX && limY <= INT32_MAX && ScalesExactly(s);
        limitX_ = static_cast<int>(std::min<std::int64_t>(limX, INT32_MAX));
        limitY_ = static_cast<int>(std::min<std::int64_t>(limY, INT32_MAX));
        mode_ = s.multiplyAlpha ? kMultiply : s.skipTransparent ? kSkipKeep : kKeep;
        step_ = _mm_set_pd(s.m[3] * 256.0, s.m[0] * 256.0);
        dStep_ = _mm_set1_pd(s.m[6]);
        Invalidate();
    }

    bool Usable() const { return usable_; }

    template <bool Affine>
    void Run(ImagePixel* pixels, int n, double& X, double& Y, double& D)
    {
        if (!pixels) {
            SkipRun<Affine>(n, X, Y, D, setup_);
            return;
        }
        switch (mode_) {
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
        haveWindow_ = false;
        consts_.invalid = 1;
    }

    void SetConsts()
    {
        warp::SourceWindow const& w = window_;
        int const lowX = w.x0 == 0, lowY = w.y0 == 0;
        // The window holds at least 2 x 2 pixels (Covers checks it first).
        int const limX = (w.w - 1) * 256 - 1, limY = (w.h - 1) * 256 - 1;
        consts_.origin = _mm_set_epi32(w.y0 * 256, w.x0 * 256, w.y0 * 256, w.x0 * 256);
        consts_.low = _mm_set_epi32(lowY + INT32_MIN, lowX + INT32_MIN, lowY + INT32_MIN, lowX + INT32_MIN);
        consts_.limit = _mm_set_epi32((limY - lowY) ^ INT32_MIN, (limX - lowX) ^ INT32_MIN, (limY - lowY) ^ INT32_MIN,
                                      (limX - lowX) ^ INT32_MIN);
        bool const narrow = w.stride <= 32767;
        consts_.scale = _mm_set1_epi32(narrow ? static_cast<int>((w.stride << 16) | 4) : 0);
        consts_.base = w.base;
        consts_.stride = w.stride;
        consts_.invalid = narrow ? 0 : 1; // wide rows: every pair goes through Checked
    }

    // Makes the window holding (ix, iy) current; true when it holds (ix, iy)
    // to (ix1, iy1).
    bool Covers(int ix, int iy, int ix1, int iy1)
    {
        auto inside = [&] {
            warp::SourceWindow const& w = window_;
            return haveWindow_ && ix >= w.x0 && iy >= w.y0 && ix1 < w.x0 + w.w && iy1 < w.y0 + w.h;
        };
        if (inside())
            return true;
        // Already the window holding (ix, iy): finding it again (for every
        // pixel along a seam) would give the same one.
        warp::SourceWindow const& w = window_;
        if (haveWindow_ && ix >= w.x0 && iy >= w.y0 && ix < w.x0 + w.w && iy < w.y0 + w.h)
            return false;
        haveWindow_ = warp::FindWindow(source_, ix, iy, window_) && window_.w >= 2 && window_.h >= 2;
        if (!haveWindow_) {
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
        __m128d const step = step_, dstep = dStep_;
        // Four at a time where 256-bit work runs whole; in pairs where it
        // splits, as the wide loads, inserts and permutes of the fours cost
        // more there than the pairs' 128-bit steps.
#if TAVOLIN_WARP_AVX2 && !TAVOLIN_WARP_HALVES
        int const done = Walk4<Affine, M>(pixels, n, X, Y, D);
        pixels += done;
        n -= done;
#endif
        __m128d xy = _mm_set_pd(Y * 256.0, X * 256.0);
        __m128d dd = _mm_set1_pd(D);
        int const pairs = n / 2;
        __m128d atXY = xy, atD = dd; // where the pair after the current one starts
        __m128i next = _mm_setzero_si128();
        if (pairs > 0)
            next = Fixed2<Affine>(xy, dd, step, dstep);
        Consts c = consts_;
        warp::Bilinear8x2::Constants blend;
        blend.Hold();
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
                Checked<Affine, M>(d, 2, pairXY, pairD, f);
                c = consts_;
                continue;
            }
            Store<M>(d, Pair(c, r, f, blend), 2);
        }
        if (n & 1) {
            Checked<Affine, M>(pixels + n - 1, 1, xy, dd, _mm_cvttpd_epi32(Affine ? xy : _mm_div_pd(xy, dd)));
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

#if TAVOLIN_WARP_AVX2
    // The window's constants for four samples at once (narrow rows only).
    struct Consts4 {
        __m256i origin, low, limit, scale;
        unsigned char const* base;
        std::ptrdiff_t stride;
        int invalid;
    };

    static Consts4 Wide(Consts const& c)
    {
        return {_mm256_broadcastsi128_si256(c.origin),
                _mm256_broadcastsi128_si256(c.low),
                _mm256_broadcastsi128_si256(c.limit),
                _mm256_broadcastsi128_si256(c.scale),
                c.base,
                c.stride,
                c.invalid};
    }

    // The fixed positions of the next four pixels, [fxA, fyA, fxB, fyB, fxC,
    // fyC, fxD, fyD]. The chain holds two pixels to a register ([x, y] of
    // pixels k and k + 1 scaled, and their D), each add stepping both by a
    // pixel; at and atD receive it at the first.
    template <bool Affine>
    [[gnu::always_inline]] static __m256i Fixed4(__m256d& xy, __m256d& dd, __m256d step, __m256d dstep, __m256d& at,
                                                 __m256d& atD)
    {
        at = xy;
        atD = dd;
        __m256d q[2];
#pragma GCC unroll 2
        for (int k = 0; k < 2; ++k) {
            q[k] = Affine ? xy : _mm256_div_pd(xy, dd);
            xy = _mm256_add_pd(_mm256_add_pd(xy, step), step);
            if constexpr (!Affine)
                dd = _mm256_add_pd(_mm256_add_pd(dd, dstep), dstep);
        }
        return _mm256_set_m128i(_mm256_cvttpd_epi32(q[1]), _mm256_cvttpd_epi32(q[0]));
    }

    // As much of the run as whole groups of four, one group's positions
    // worked out ahead of the blend; returns the pixels done.
    template <bool Affine, int M>
    int Walk4(ImagePixel* pixels, int n, double& X, double& Y, double& D)
    {
        int const quads = n / 4;
        if (quads == 0)
            return 0;
        __m256d const step = _mm256_set_m128d(step_, step_), dstep = _mm256_set1_pd(setup_.m[6]);
        __m128d const xy0 = _mm_set_pd(Y * 256.0, X * 256.0), d0 = _mm_set1_pd(D);
        __m256d xy = _mm256_set_m128d(_mm_add_pd(xy0, step_), xy0);
        __m256d dd = _mm256_set_m128d(_mm_add_pd(d0, dStep_), d0);
        __m256d nextXY, nextD;
        __m256i next = Fixed4<Affine>(xy, dd, step, dstep, nextXY, nextD);
        Consts4 c = Wide(consts_);
        for (int k = 0; k < quads; ++k) {
            __m256i const f = next;
            __m256d const at = nextXY, atD = nextD;
            if (k + 1 < quads)
                next = Fixed4<Affine>(xy, dd, step, dstep, nextXY, nextD);
            ImagePixel* const d = pixels + 4 * k;
            // As the nearest walk does: the lines of a tile's next row (and
            // of a flat row further on), which the stores read first.
            _mm_prefetch(reinterpret_cast<char const*>(d + 256), _MM_HINT_T0);
            __m256i const r = _mm256_sub_epi32(f, c.origin);
            int const bad = _mm256_movemask_epi8(_mm256_cmpgt_epi32(_mm256_sub_epi32(r, c.low), c.limit)) | c.invalid;
            if (bad) [[unlikely]] {
                Checked4<Affine, M>(d, at, atD, f);
                c = Wide(consts_);
                continue;
            }
            Store<M>(d, Quad(c, r, f), 4);
        }
        X = _mm256_cvtsd_f64(xy) * 0x1p-8;
        Y = _mm_cvtsd_f64(_mm_unpackhi_pd(_mm256_castpd256_pd128(xy), _mm256_castpd256_pd128(xy))) * 0x1p-8;
        if constexpr (!Affine)
            D = _mm256_cvtsd_f64(dd);
        return 4 * quads;
    }

    // Checked for a group of four, from the chain at its first pixel and
    // the group's fixed positions.
    template <bool Affine, int M>
    [[gnu::noinline]] void Checked4(ImagePixel* d, __m256d xy, __m256d dd, __m256i fixed)
    {
        if (Below4<M>(d, fixed))
            return;
        __m128d a = _mm256_castpd256_pd128(xy), e = _mm256_castpd256_pd128(dd);
        Checked<Affine, M>(d, 2, a, e, _mm256_castsi256_si128(fixed));
        for (int i = 0; i < 2; ++i) {
            a = _mm_add_pd(a, step_);
            if constexpr (!Affine)
                e = _mm_add_pd(e, dStep_);
        }
        Checked<Affine, M>(d + 2, 2, a, e, _mm256_extracti128_si256(fixed, 1));
    }

    // Four samples on the last row of the current window, with their
    // neighbours inside it but for the row below, which is the first of the
    // window under it (a tile seam the walk runs along); false for any other
    // group, or where that window is absent.
    template <int M>
    bool Below4(ImagePixel* d, __m256i fixed)
    {
        warp::SourceWindow const& w = window_;
        if (!haveWindow_ || consts_.invalid)
            return false;
        alignas(32) std::int32_t f[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(f), fixed);
        int const last = w.y0 + w.h - 1;
        for (int i = 0; i < 4; ++i) {
            int const fx = f[2 * i], fy = f[2 * i + 1], ix = fx >> 8;
            // As Checked's fast test: both neighbours inside the source and x, y > 0.
            if (!(fx >= 1 && fx <= limitX_ && fy >= 1 && fy <= limitY_) || (fy >> 8) != last || ix < w.x0
                || ix + 1 >= w.x0 + w.w)
                return false;
        }
        if (!(below_.base && below_.x0 == w.x0 && below_.y0 == w.y0 + w.h)
            && !warp::FindWindow(source_, w.x0, w.y0 + w.h, below_)) {
            below_ = {};
            return false;
        }
        if (below_.w != w.w || below_.h < 1)
            return false;
        Consts4 const c = Wide(consts_);
        __m256i const t = _mm256_srli_epi32(_mm256_sub_epi32(fixed, c.origin), 8);
        // Bytes from the start of the window's last row.
        __m256i const o = _mm256_madd_epi16(_mm256_packs_epi32(t, t), _mm256_set1_epi32(4));
        alignas(32) std::uint32_t at[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(at), o);
        unsigned char const* const row = w.base + (w.h - 1) * w.stride;
        auto two = [](unsigned char const* p, unsigned char const* q) {
            return _mm_unpacklo_epi32(_mm_loadl_epi64(reinterpret_cast<__m128i const*>(p)),
                                      _mm_loadl_epi64(reinterpret_cast<__m128i const*>(q)));
        };
        unsigned char const* const under = below_.base;
        // Samples A, B in the low dwords of the first half, C, D of the second.
        __m256i const top = _mm256_set_m128i(two(row + at[4], row + at[5]), two(row + at[0], row + at[1]));
        __m256i const bottom = _mm256_set_m128i(two(under + at[4], under + at[5]), two(under + at[0], under + at[1]));
        Store<M>(d, _mm256_castsi256_si128(_mm256_permute4x64_epi64(Blend4(top, bottom, fixed), 0x08)), 4);
        return true;
    }

    // Four samples whose neighbourhoods lie in the window; r = f - origin.
    [[gnu::always_inline]] static __m128i Quad(Consts4 const& c, __m256i r, __m256i f)
    {
        __m256i const t = _mm256_srli_epi32(r, 8);
        __m256i const o = _mm256_madd_epi16(_mm256_packs_epi32(t, t), c.scale);
        auto const lo = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm256_castsi256_si128(o)));
        auto const hi = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm256_extracti128_si256(o, 1)));
        unsigned char const* const a = c.base + static_cast<std::uint32_t>(lo);
        unsigned char const* const b = c.base + (lo >> 32);
        unsigned char const* const e = c.base + static_cast<std::uint32_t>(hi);
        unsigned char const* const g = c.base + (hi >> 32);
        auto two = [](unsigned char const* p, unsigned char const* q) {
            return _mm_unpacklo_epi32(_mm_loadl_epi64(reinterpret_cast<__m128i const*>(p)),
                                      _mm_loadl_epi64(reinterpret_cast<__m128i const*>(q)));
        };
        std::ptrdiff_t const s = c.stride;
        __m256i const top = _mm256_set_m128i(two(e, g), two(a, b));
        __m256i const bottom = _mm256_set_m128i(two(e + s, g + s), two(a + s, b + s));
        _mm_prefetch(reinterpret_cast<char const*>(a + 2 * s), _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<char const*>(e + 2 * s), _MM_HINT_T0);
        return _mm256_castsi256_si128(_mm256_permute4x64_epi64(Blend4(top, bottom, f), 0x08));
    }

    // Bilinear8x2's blend in each 128-bit half, one pair of samples in each.
    [[gnu::always_inline]] static __m256i Blend4(__m256i top, __m256i bottom, __m256i fixed)
    {
        __m256i const zero = _mm256_setzero_si256();
        __m256i const frac = _mm256_and_si256(fixed, _mm256_set1_epi32(255));
        // The low bytes of fxA and fxB as four words each.
        __m256i const ax = _mm256_shuffle_epi8(fixed,
                                               _mm256_setr_epi8(0, -128, 0, -128, 0, -128, 0, -128, 8, -128, 8, -128, 8,
                                                                -128, 8, -128, 0, -128, 0, -128, 0, -128, 0, -128, 8,
                                                                -128, 8, -128, 8, -128, 8, -128));
        __m256i const wx = _mm256_sub_epi16(_mm256_set1_epi16(256), ax);
        __m256i const half = _mm256_set1_epi16(-32768);
        __m256i const ht = _mm256_xor_si256(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(top, zero), wx),
                                                             _mm256_mullo_epi16(_mm256_unpackhi_epi8(top, zero), ax)),
                                            half);
        __m256i const hb =
            _mm256_xor_si256(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(bottom, zero), wx),
                                              _mm256_mullo_epi16(_mm256_unpackhi_epi8(bottom, zero), ax)),
                             half);
        __m256i const wy =
            _mm256_add_epi32(_mm256_sub_epi32(_mm256_slli_epi32(frac, 16), frac), _mm256_set1_epi32(256));
        __m256i const a = _mm256_madd_epi16(_mm256_unpacklo_epi16(ht, hb), _mm256_shuffle_epi32(wy, 0x55));
        __m256i const b = _mm256_madd_epi16(_mm256_unpackhi_epi16(ht, hb), _mm256_shuffle_epi32(wy, 0xFF));
        __m256i const r = _mm256_packs_epi32(_mm256_srai_epi32(a, 16), _mm256_srai_epi32(b, 16));
        return _mm256_xor_si256(_mm256_packs_epi16(r, r), _mm256_set1_epi8(-128));
    }
#endif

    // Two samples whose neighbourhoods lie in the window; r = f - origin.
    [[gnu::always_inline]] static __m128i Pair(Consts const& c, __m128i r, __m128i f,
                                               warp::Bilinear8x2::Constants const& k = {})
    {
        unsigned char const* a;
        unsigned char const* b;
        __m128i const t = _mm_srli_epi32(r, 8);
        if (c.invalid == 0) { // rows narrow enough for one multiply-add
            __m128i const o = _mm_madd_epi16(_mm_packs_epi32(t, t), c.scale);
            // Both offsets in one move: extracting the second takes a shuffle more.
            auto const both = static_cast<std::uint64_t>(_mm_cvtsi128_si64(o));
            a = c.base + static_cast<std::uint32_t>(both);
            b = c.base + (both >> 32);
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
        return warp::Bilinear8x2::Blend(top, bottom, f, k);
    }

    // count (1 or 2) pixels from the chain state (xy scaled, dd) at the first
    // and their fixed positions [fxA, fyA, fxB, fyB] (the first two alone for one).
    template <bool Affine, int M>
    [[gnu::noinline]] void Checked(ImagePixel* d, int count, __m128d xy, __m128d dd, __m128i fixed)
    {
        alignas(16) std::int32_t f[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(f), fixed);
        auto fast = [&](int i) {
            return f[2 * i] >= 1 && f[2 * i] <= limitX_ && f[2 * i + 1] >= 1 && f[2 * i + 1] <= limitY_;
        };
        if (count == 2 && fast(0) && fast(1)) {
            int const ax = f[0] >> 8, ay = f[1] >> 8, bx = f[2] >> 8, by = f[3] >> 8;
            if (Covers(std::min(ax, bx), std::min(ay, by), std::max(ax, bx) + 1, std::max(ay, by) + 1)) {
                Store<M>(d, Pair(consts_, _mm_sub_epi32(fixed, consts_.origin), fixed), 2);
                return;
            }
        }
        for (int i = 0; i < count; ++i) {
            int const ix = f[2 * i] >> 8, iy = f[2 * i + 1] >> 8;
            if (fast(i)) {
                __m128i const one = _mm_set_epi32(f[2 * i + 1], f[2 * i], f[2 * i + 1], f[2 * i]);
                if (Covers(ix, iy, ix + 1, iy + 1)) {
                    Store<M>(d + i, Pair(consts_, _mm_sub_epi32(one, consts_.origin), one), 1);
                } else {
                    // Across a seam: the four neighbours one by one.
                    int const c00 = static_cast<int>(Read(ix, iy)), c10 = static_cast<int>(Read(ix + 1, iy));
                    int const c01 = static_cast<int>(Read(ix, iy + 1)), c11 = static_cast<int>(Read(ix + 1, iy + 1));
                    __m128i const top = _mm_set_epi32(c10, c10, c00, c00);
                    __m128i const bottom = _mm_set_epi32(c11, c11, c01, c01);
                    Store<M>(d + i, warp::Bilinear8x2::Blend(top, bottom, one), 1);
                }
                continue;
            }
            __m128d at = xy, atD = dd;
            if (i == 1) {
                at = _mm_add_pd(at, step_);
                if constexpr (!Affine)
                    atD = _mm_add_pd(atD, dStep_);
            }
            double const X = _mm_cvtsd_f64(at) * 0x1p-8, Y = _mm_cvtsd_f64(_mm_unpackhi_pd(at, at)) * 0x1p-8;
            double const D = _mm_cvtsd_f64(atD);
            WarpPixel<kBilinearFilter>(reader_, d[i], Affine ? X : X / D, Affine ? Y : Y / D, setup_);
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
        warp::SourceWindow const* w = &window_;
        if (!haveWindow_ || !holds(*w)) {
            w = &side_;
            if (!holds(*w) && !warp::FindWindow(source_, x, y, side_)) {
                side_ = {};
                return std::bit_cast<std::uint32_t>(PixelTraits<ImagePixel>::Default());
            }
        }
        std::uint32_t p;
        std::memcpy(&p, w->base + (y - w->y0) * w->stride + (x - w->x0) * 4, 4);
        return p;
    }

    // Writes count (1, 2 or 4) samples (the low pixels of sample) whose positions were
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
        __m128i const old = count == 4 ? _mm_loadu_si128(reinterpret_cast<__m128i const*>(d))
            : count == 2               ? _mm_loadl_epi64(reinterpret_cast<__m128i const*>(d))
                                       : _mm_cvtsi32_si128(static_cast<int>(std::bit_cast<std::uint32_t>(*d)));
        __m128i keep = alpha;
        if constexpr (M == kSkipKeep)
            keep = _mm_or_si128(keep, _mm_cmpeq_epi32(_mm_and_si128(old, alpha), _mm_setzero_si128()));
#if TAVOLIN_WARP_AVX2
        __m128i const out = _mm_blendv_epi8(sample, old, keep);
#else
        __m128i const out = _mm_or_si128(_mm_andnot_si128(keep, sample), _mm_and_si128(keep, old));
#endif
        if (count == 4)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d), out);
        else if (count == 2)
            _mm_storel_epi64(reinterpret_cast<__m128i*>(d), out);
        else
            *d = std::bit_cast<ImagePixel>(static_cast<std::uint32_t>(_mm_cvtsi128_si32(out)));
    }

    void MultiplyStore(ImagePixel& d, ImagePixel sample) const
    {
        std::uint8_t const old = d.a;
        if (setup_.skipTransparent && old == 0)
            return;
        d = sample;
        d.a = static_cast<std::uint8_t>(static_cast<double>(old) / 255.0 * sample.a);
    }

    Source const& source_;
    warp::Reader<Source>& reader_;
    WarpSetup const& setup_;
    bool usable_ = false;
    bool haveWindow_ = false;
    int mode_ = kKeep;
    int limitX_ = 0, limitY_ = 0;
    warp::SourceWindow window_;
    warp::SourceWindow side_; // base null when it holds nothing
    warp::SourceWindow below_; // the window under the current one, base null for none
    Consts consts_{};
    __m128d step_{}, dStep_{};
};

#endif

#if TAVOLIN_WARP_SSE2

// The bits of a pixel of either depth, and of its alpha among them.
template <class P>
struct PixelBits {
    using Type = std::conditional_t<sizeof(P) == 4, std::uint32_t, std::uint64_t>;
    static constexpr Type kAlpha = sizeof(P) == 4 ? Type(0xFF000000u) : Type(0xFFFF000000000000ull);
    static Type Of(P const& p) { return std::bit_cast<Type>(p); }
    static P From(Type v) { return std::bit_cast<P>(v); }
};

enum StoreMode { kStoreKeep, kStoreSkipKeep, kStoreMultiply };

// Writes sample into d for a position inside the source, by the call's alpha
// rule (mode M; with kStoreMultiply, s.skipTransparent still applies).
template <int M, class P>
[[gnu::always_inline]] inline void StoreInside(P& d, P const& sample, WarpSetup const& s)
{
    using B = PixelBits<P>;
    typename B::Type const old = B::Of(d);
    if constexpr (M == kStoreMultiply) {
        using C = typename PixelTraits<P>::Channel;
        if (s.skipTransparent && (old & B::kAlpha) == 0)
            return;
        P out = sample;
        out.a = static_cast<C>(static_cast<double>(d.a) / static_cast<double>(PixelTraits<P>::kMax)
                               * static_cast<double>(sample.a));
        d = out;
    } else {
        if (M == kStoreSkipKeep && (old & B::kAlpha) == 0)
            return;
        d = B::From((B::Of(sample) & ~B::kAlpha) | (old & B::kAlpha));
    }
}

#endif

#if TAVOLIN_WARP_AVX2

// 32 bytes of samples whose positions were inside the source stored by the
// keeping alpha rules (mode M, not kStoreMultiply); alpha masks the alpha
// bits of each pixel.
template <int M, class P>
[[gnu::always_inline]] inline void StoreKept(P* d, __m256i sample, __m256i alpha)
{
    static_assert(M != kStoreMultiply);
    __m256i const old = _mm256_loadu_si256(reinterpret_cast<__m256i const*>(d));
    __m256i keep = alpha;
    if constexpr (M == kStoreSkipKeep) {
        __m256i const none = sizeof(P) == 4 ? _mm256_cmpeq_epi32(_mm256_and_si256(old, alpha), _mm256_setzero_si256())
                                            : _mm256_cmpeq_epi64(_mm256_and_si256(old, alpha), _mm256_setzero_si256());
        keep = _mm256_or_si256(keep, none);
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), _mm256_blendv_epi8(sample, old, keep));
}

// Offsets just stored for scalar reads: where 256-bit work splits, read back
// from memory, as moving each out of its register ties up the vector pipes
// that the divider and the adds of the walks share there.
template <class T>
[[gnu::always_inline]] inline void ThroughMemory([[maybe_unused]] T& stored)
{
#if TAVOLIN_WARP_HALVES
    asm("" : "+m"(stored));
#endif
}

// Eight positions of a row, stepped exactly as the per-pixel rule steps them:
// q[k] holds sx, sy of pixel 2k, then of pixel 2k + 1.
template <bool Affine>
[[gnu::always_inline]] inline void Positions8(__m128d& xy, __m128d& dd, __m128d step, __m128d dstep, __m256d q[4])
{
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) {
        __m128d const a = xy, da = dd;
        xy = _mm_add_pd(xy, step);
        if constexpr (!Affine)
            dd = _mm_add_pd(dd, dstep);
        __m128d const b = xy, db = dd;
        xy = _mm_add_pd(xy, step);
        if constexpr (!Affine)
            dd = _mm_add_pd(dd, dstep);
        q[k] = Affine ? _mm256_set_m128d(b, a) : _mm256_div_pd(_mm256_set_m128d(b, a), _mm256_set_m128d(db, da));
    }
}

#endif

#if TAVOLIN_WARP_SSE2

namespace cubic {

// One bicubic sample whose 4 x 4 window is at p (row step stride) and whose
// position is (x, y), both lanes of q.
struct Job {
    unsigned char const* p;
    std::ptrdiff_t stride;
    __m128d q;
    // The source tile holding the window, null where it was gathered.
    unsigned char const* base;
};

// CubicWeights of the fractions t, lane for lane and term for term (the
// vectors' operators round each step as the doubles' do, and nothing is fused).
template <class V>
[[gnu::always_inline]] inline void CubicTerms(V t, V w[4])
{
    V const t2 = t * t;
    V const t3 = t2 * t;
    w[0] = -0.5 * t3 + t2 - 0.5 * t;
    w[1] = 1.5 * t3 - 2.5 * t2 + 1.0;
    w[2] = -1.5 * t3 + 2.0 * t2 + 0.5 * t;
    w[3] = 0.5 * t3 - 0.5 * t2;
}

// The sampler's weights for both coordinates at once: w[k] holds wx[k] in
// lane 0 and wy[k] in lane 1, term for term as CubicWeights computes them.
[[gnu::always_inline]] inline void Weights(__m128d q, __m128d w[4])
{
    CubicTerms(_mm_sub_pd(q, _mm_cvtepi32_pd(_mm_cvttpd_epi32(q))), w);
}

// The sample of a job in full: the sums channel * wx[i] * wy[j] from 0, row
// by row, clamped to 0 .. 255 and truncated, as the sampler does; blue and
// green share one register, red and alpha another.
inline std::uint32_t FullSum(Job const& job)
{
    __m128d w[4];
    Weights(job.q, w);
#if TAVOLIN_WARP_AVX2
    // All four channels in one register.
    __m256d x[4];
    for (int k = 0; k < 4; ++k)
        x[k] = _mm256_broadcastsd_pd(w[k]);
    __m256d sum = _mm256_setzero_pd();
    for (int j = 0; j < 4; ++j) {
        __m256d const y = _mm256_broadcastsd_pd(_mm_unpackhi_pd(w[j], w[j]));
        for (int i = 0; i < 4; ++i) {
            std::int32_t bits;
            std::memcpy(&bits, job.p + j * job.stride + 4 * i, 4);
            __m256d const c = _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(bits)));
            sum = _mm256_add_pd(sum, _mm256_mul_pd(_mm256_mul_pd(c, x[i]), y));
        }
    }
    sum = _mm256_min_pd(_mm256_max_pd(sum, _mm256_setzero_pd()), _mm256_set1_pd(255.0));
    __m128i const v = _mm256_cvttpd_epi32(sum);
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(v, v), v)));
#else
    __m128d wx[4], wy[4];
    for (int k = 0; k < 4; ++k) {
        wx[k] = _mm_unpacklo_pd(w[k], w[k]);
        wy[k] = _mm_unpackhi_pd(w[k], w[k]);
    }
    __m128i const zero = _mm_setzero_si128();
    __m128d bg = _mm_setzero_pd(), ra = _mm_setzero_pd();
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            std::int32_t bits;
            std::memcpy(&bits, job.p + j * job.stride + 4 * i, 4);
            __m128i const c = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(bits), zero), zero);
            bg = _mm_add_pd(bg, _mm_mul_pd(_mm_mul_pd(_mm_cvtepi32_pd(c), wx[i]), wy[j]));
            ra = _mm_add_pd(ra, _mm_mul_pd(_mm_mul_pd(_mm_cvtepi32_pd(_mm_shuffle_epi32(c, 0xEE)), wx[i]), wy[j]));
        }
    __m128d const top = _mm_set1_pd(255.0);
    bg = _mm_min_pd(_mm_max_pd(bg, _mm_setzero_pd()), top);
    ra = _mm_min_pd(_mm_max_pd(ra, _mm_setzero_pd()), top);
    __m128i const v = _mm_unpacklo_epi64(_mm_cvttpd_epi32(bg), _mm_cvttpd_epi32(ra));
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(v, v), zero)));
#endif
}

// The four channels of the sample estimated in single precision, from the
// sampler's weights w. Every term p wx wy (p <= 255) passes through at most
// 8 roundings of 2^-24 (the two weight conversions, a product and two
// pairwise additions in each direction), so the estimate is off by at most
// 8 * 2^-24 * (1 + tiny) of the sum of |p wx wy|, which is at most
// 255 * (1 + t (1 - t))^2 <= 255 * 1.25^2 (the weights' absolute sum is
// 1 + t (1 - t)): under 1.9e-4, while the sampler's own double sum is within
// 1e-12 of the same real sum. Subtracting and adding kSlack = 2^-12 rounds by
// at most 2^-16 below 512, which leaves more than 2.2e-4 either side, so
// [estimate - kSlack, estimate + kSlack] holds the sampler's sum, and as
// clamp-then-truncate is monotonic, the lanes in which its two ends give the
// same value give the sampler's value.
constexpr float kSlack = 0x1p-12f;

[[gnu::always_inline]] inline void Estimate(unsigned char const* p, std::ptrdiff_t stride, __m128d const w[4],
                                            __m128i& low, __m128i& high, __m128i& same)
{
    std::int32_t bits;
    std::memcpy(&bits, p, 4);
    __m128i const first = _mm_shuffle_epi32(_mm_cvtsi32_si128(bits), 0);
    same = _mm_set1_epi8(-1);
    // [wx, wy, 0, 0] of each of the four weights.
    __m128 const c0 = _mm_cvtpd_ps(w[0]), c1 = _mm_cvtpd_ps(w[1]), c2 = _mm_cvtpd_ps(w[2]), c3 = _mm_cvtpd_ps(w[3]);
    __m128 const x0 = _mm_shuffle_ps(c0, c0, 0x00), x1 = _mm_shuffle_ps(c1, c1, 0x00);
    __m128 const x2 = _mm_shuffle_ps(c2, c2, 0x00), x3 = _mm_shuffle_ps(c3, c3, 0x00);
    __m128i const zero = _mm_setzero_si128();
    __m128 h[4];
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j) {
        __m128i const v = _mm_loadu_si128(reinterpret_cast<__m128i const*>(p + j * stride));
        same = _mm_and_si128(same, _mm_cmpeq_epi8(v, first));
        __m128i const lo = _mm_unpacklo_epi8(v, zero), hi = _mm_unpackhi_epi8(v, zero);
        __m128 const p0 = _mm_cvtepi32_ps(_mm_unpacklo_epi16(lo, zero));
        __m128 const p1 = _mm_cvtepi32_ps(_mm_unpackhi_epi16(lo, zero));
        __m128 const p2 = _mm_cvtepi32_ps(_mm_unpacklo_epi16(hi, zero));
        __m128 const p3 = _mm_cvtepi32_ps(_mm_unpackhi_epi16(hi, zero));
        h[j] = _mm_add_ps(_mm_add_ps(_mm_mul_ps(p0, x0), _mm_mul_ps(p1, x1)),
                          _mm_add_ps(_mm_mul_ps(p2, x2), _mm_mul_ps(p3, x3)));
    }
    __m128 const sum = _mm_add_ps(
        _mm_add_ps(_mm_mul_ps(h[0], _mm_shuffle_ps(c0, c0, 0x55)), _mm_mul_ps(h[1], _mm_shuffle_ps(c1, c1, 0x55))),
        _mm_add_ps(_mm_mul_ps(h[2], _mm_shuffle_ps(c2, c2, 0x55)), _mm_mul_ps(h[3], _mm_shuffle_ps(c3, c3, 0x55))));
    __m128 const top = _mm_set1_ps(255.0f), none = _mm_setzero_ps(), slack = _mm_set1_ps(kSlack);
    low = _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(_mm_sub_ps(sum, slack), none), top));
    high = _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(_mm_add_ps(sum, slack), none), top));
}

// Four 32-bit channel values as the pixel's four bytes.
[[gnu::always_inline]] inline std::uint32_t Pack(__m128i v)
{
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(v, v), _mm_setzero_si128())));
}

// The sample exactly: on a pixel the weights are 0, 1, 0, 0 both ways, every
// other term is 0 and the sums are that pixel's channels; elsewhere in full.
[[gnu::noinline]] inline std::uint32_t Exact(Job const& job)
{
    __m128d const q = job.q;
    std::uint32_t v;
    if (_mm_movemask_pd(_mm_cmpeq_pd(q, _mm_cvtepi32_pd(_mm_cvttpd_epi32(q)))) == 3)
        std::memcpy(&v, job.p + job.stride + 4, 4);
    else
        v = FullSum(job);
    return v;
}

// A sample from its estimate (same: the window's bytes that equal its first
// pixel's in all four rows). A channel level over the window is its level;
// one the estimate settles is its value; where a channel of needed (bit c
// for channel c) is neither, the sample is taken exactly.
[[gnu::always_inline]] inline std::uint32_t Settle(Job const& job, int needed, __m128i low, __m128i high, __m128i same)
{
    auto const m = static_cast<unsigned>(_mm_movemask_epi8(same));
    unsigned const level = m & (m >> 4) & (m >> 8) & (m >> 12) & 0xF;
    auto const settled = static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(low, high))));
    std::uint32_t const v = (static_cast<unsigned>(needed) & ~(settled | level)) == 0 ? Pack(low) : Exact(job);
    // Bit c of level to all of byte c.
    std::uint32_t const mask = ((level * 0x00204081u) & 0x01010101u) * 0xFFu;
    std::uint32_t first;
    std::memcpy(&first, job.p, 4);
    return (v & ~mask) | (first & mask);
}

#if TAVOLIN_WARP_AVX2

// The most samples taken together: a batch's windows share one converted
// block (16 bits) and one prefetch (8 bits).
constexpr int kBatch = 16;

// Weights for two jobs A and B at once, q = [xA, yA, xB, yB]: w[k] holds
// [wxA, wyA, wxB, wyB] of weight k, lane for lane as Weights computes them.
[[gnu::always_inline]] inline void Weights2(__m256d q, __m256d w[4])
{
    CubicTerms(_mm256_sub_pd(q, _mm256_cvtepi32_pd(_mm256_cvttpd_epi32(q))), w);
}

// A window's 16-bit pixels read straight from the source, each converted as
// it is used.
struct SourcePixels {
    using Row = unsigned char const*;
    // Pixel i of a row as four doubles, one per channel.
    [[gnu::always_inline]] static __m256d At(Row row, int i)
    {
        return _mm256_cvtepi32_pd(_mm_cvtepu16_epi32(_mm_loadl_epi64(reinterpret_cast<__m128i const*>(row + 8 * i))));
    }
};

// A 16-bit pixel's channels as four doubles without the converter, which
// the sums keep busy: each channel, widened to 64 bits below the exponent of
// 2^52, is a double 2^52 + channel exactly, from which 2^52 is taken.
[[gnu::always_inline]] inline __m256d Widened(unsigned char const* p)
{
    __m256i const exponent = _mm256_set1_epi64x(0x4330000000000000);
    __m256i const c = _mm256_cvtepu16_epi64(_mm_loadl_epi64(reinterpret_cast<__m128i const*>(p)));
    return _mm256_sub_pd(_mm256_castsi256_pd(_mm256_or_si256(c, exponent)), _mm256_castsi256_pd(exponent));
}

// A window's pixels read from a block converted to doubles beforehand.
struct ConvertedPixels {
    using Row = double const*;
    [[gnu::always_inline]] static __m256d At(Row row, int i) { return _mm256_load_pd(row + 4 * i); }
};

// The samples of two jobs A and B, each with its four channels in one
// register: the sampler's sums channel * wx[i] * wy[j] from 0, row by row,
// clamped to 0 .. max and truncated, every lane term for term as the
// sampler adds its channel. Each job's four wx stay in registers for all
// its rows, which spares a broadcast per term; the two chains of additions
// overlap, and those of the next pair overlap these. a and b are the jobs'
// first window rows, aStep and bStep their row steps; w holds the pair's
// weights, weight k as [wxA, wyA, wxB, wyB] at w + 4 k. The channels come back
// as 32-bit values.
template <class Pixels>
[[gnu::always_inline]] inline void Sums2(typename Pixels::Row a, std::ptrdiff_t aStep, typename Pixels::Row b,
                                         std::ptrdiff_t bStep, double const* w, double max, __m128i& va, __m128i& vb)
{
    __m256d xa[4], xb[4];
#pragma GCC unroll 4
    for (int i = 0; i < 4; ++i) {
        xa[i] = _mm256_broadcast_sd(w + 4 * i);
        xb[i] = _mm256_broadcast_sd(w + 4 * i + 2);
    }
    // The first term starts each sum: the sampler's 0 + t is t but where t
    // is -0, and a sum of zeros clamps to 0 either way. One addition less
    // in each chain, which the sample waits for.
    __m256d sa = _mm256_setzero_pd(), sb = _mm256_setzero_pd();
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j) {
        __m256d const ya = _mm256_broadcast_sd(w + 4 * j + 1), yb = _mm256_broadcast_sd(w + 4 * j + 3);
#pragma GCC unroll 4
        for (int i = 0; i < 4; ++i) {
            __m256d const ta = _mm256_mul_pd(_mm256_mul_pd(Pixels::At(a, i), xa[i]), ya);
            __m256d const tb = _mm256_mul_pd(_mm256_mul_pd(Pixels::At(b, i), xb[i]), yb);
            sa = i == 0 && j == 0 ? ta : _mm256_add_pd(sa, ta);
            sb = i == 0 && j == 0 ? tb : _mm256_add_pd(sb, tb);
        }
        a += aStep;
        b += bStep;
    }
    __m256d const zero = _mm256_setzero_pd(), top = _mm256_set1_pd(max);
    va = _mm256_cvttpd_epi32(_mm256_min_pd(_mm256_max_pd(sa, zero), top));
    vb = _mm256_cvttpd_epi32(_mm256_min_pd(_mm256_max_pd(sb, zero), top));
}

// The largest block of a batch's windows converted once for all of them:
// consecutive positions share most of their windows, so a batch that moves
// less than a pixel or two per sample converts each source pixel once
// instead of up to sixteen times.
constexpr int kBlockWidth = 40;
constexpr int kBlockHeight = 8;

// The 16-bit sample's sums are estimated in double precision from the
// sampler's own weights, down each column first by a product and fused
// steps, then across: a term c wx wy passes through at most 8 roundings of
// 2^-53 on the way, the sampler's own sum through at most 17 (its two
// products and fifteen additions), each bounded by the sum of |c wx wy|, at
// most 65535 (1 + t (1 - t))^2 <= 65535 * 1.25^2 < 2^17 (the weights'
// absolute sum is 1 + t (1 - t)). So the two differ by less than 25 * 2^-53
// * 2^17 < 2^-31, and adding or subtracting kSlack16 = 2^-24 rounds by at
// most 2^-36: [estimate - kSlack16, estimate + kSlack16] holds the sampler's
// sum, and as clamp-then-truncate is monotonic, a channel whose ends give
// one value gives the sampler's.
constexpr double kSlack16 = 0x1p-24;

// The estimated sums of the job whose window's rows start at p (row step
// step) and whose weights are at w, as Sums2 reads them (lane 0 for job A, 2
// for B): its four channels.
template <class Pixels>
[[gnu::always_inline]] inline __m256d Estimate1(typename Pixels::Row p, std::ptrdiff_t step, double const* w, int lane)
{
    __m256d column[4];
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j) {
        __m256d const y = _mm256_broadcast_sd(w + 4 * j + lane + 1);
#pragma GCC unroll 4
        for (int i = 0; i < 4; ++i)
            column[i] = j == 0 ? _mm256_mul_pd(Pixels::At(p, i), y) : _mm256_fmadd_pd(Pixels::At(p, i), y, column[i]);
        p += step;
    }
    __m256d sum = _mm256_mul_pd(column[0], _mm256_broadcast_sd(w + lane));
#pragma GCC unroll 3
    for (int i = 1; i < 4; ++i)
        sum = _mm256_fmadd_pd(column[i], _mm256_broadcast_sd(w + 4 * i + lane), sum);
    return sum;
}

// Two 16-bit pixels, A's in the low half, from the estimated sums of A and
// B, each channel clamped to 0 .. kMax as the sampler clamps it. unsure
// receives the channels of wanted (bit c for A's channel c, 4 + c for B's)
// whose ends (the estimate less and plus its slack, within) differ;
// doubtful those and the ones settled at kMax, where a channel level over
// its window above kMax keeps its level. (A level channel from 1 to kMax
// sums within less than the slack of its level, so that its ends differ;
// one level at 0 sums to 0, its level.)
[[gnu::always_inline]] inline __m128i Settle2(__m256d a, __m256d b, unsigned wanted, unsigned& unsure,
                                              unsigned& doubtful, double within = kSlack16)
{
    __m256d const slack = _mm256_set1_pd(within);
#if TAVOLIN_WARP_HALVES
    // In 128-bit steps, as words: packing clamps below 0 (and the INT_MIN of
    // a sum out of range) to 0, the minimum then clamps to kMax.
    __m128i const top16 = _mm_set1_epi16(static_cast<short>(PixelTraits<ImagePixel16>::kMax));
    auto ends = [&](__m256d sa, __m256d sb) {
        return _mm_min_epu16(_mm_packus_epi32(_mm256_cvttpd_epi32(sa), _mm256_cvttpd_epi32(sb)), top16);
    };
    __m128i const lo = ends(_mm256_sub_pd(a, slack), _mm256_sub_pd(b, slack));
    __m128i const hi = ends(_mm256_add_pd(a, slack), _mm256_add_pd(b, slack));
    // Bits 0 to 7: ends agree, 8 to 15: the high end is kMax.
    auto const flags =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(_mm_cmpeq_epi16(lo, hi), _mm_cmpeq_epi16(hi, top16))));
    unsure = wanted & ~flags;
    doubtful = unsure | (wanted & (flags >> 8));
    return lo;
#else
    __m256i const zero = _mm256_setzero_si256(), top = _mm256_set1_epi32(PixelTraits<ImagePixel16>::kMax);
    __m256i const low =
        _mm256_min_epi32(_mm256_max_epi32(_mm256_set_m128i(_mm256_cvttpd_epi32(_mm256_sub_pd(b, slack)),
                                                           _mm256_cvttpd_epi32(_mm256_sub_pd(a, slack))),
                                          zero),
                         top);
    __m256i const high =
        _mm256_min_epi32(_mm256_max_epi32(_mm256_set_m128i(_mm256_cvttpd_epi32(_mm256_add_pd(b, slack)),
                                                           _mm256_cvttpd_epi32(_mm256_add_pd(a, slack))),
                                          zero),
                         top);
    auto const same = static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(low, high))));
    auto const full = static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(high, top))));
    unsure = wanted & ~same;
    doubtful = unsure | (wanted & full);
    return _mm_packus_epi32(_mm256_castsi256_si128(low), _mm256_extracti128_si256(low, 1));
#endif
}

// Stores the estimated pixels of jobs n and m (one job twice for a lone
// last one), wanting the channels of needed, and notes each one's doubts:
// its unsure channels in bits 0 to 3, and bit 4 where any is doubtful.
[[gnu::always_inline]] inline void Settled(__m256d a, __m256d b, int n, int m, int needed, ImagePixel16* out,
                                           unsigned* doubts, double within = kSlack16)
{
    unsigned unsure, doubtful;
    __m128i const words = Settle2(a, b, static_cast<unsigned>(needed & 0xF) * 0x11u, unsure, doubtful, within);
    // Stored as words: a copy through the pixel's fields takes each apart.
    _mm_storel_epi64(reinterpret_cast<__m128i*>(&out[n]), words);
    doubts[n] = (unsure & 0xF) | ((doubtful & 0xF) != 0 ? 0x10 : 0);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(&out[m]), _mm_unpackhi_epi64(words, words));
    doubts[m] = (unsure >> 4) | ((doubtful >> 4) != 0 ? 0x10 : 0);
}

// The channels (bit c for channel c) of the 16-bit window at p (row step
// stride) that are level over it.
[[gnu::always_inline]] inline unsigned LevelChannels(unsigned char const* p, std::ptrdiff_t stride)
{
    std::int64_t bits;
    std::memcpy(&bits, p, 8);
    __m256i const first = _mm256_set1_epi64x(bits);
    __m256i same = _mm256_set1_epi8(-1);
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j)
        same = _mm256_and_si256(
            same, _mm256_cmpeq_epi16(_mm256_loadu_si256(reinterpret_cast<__m256i const*>(p + j * stride)), first));
    __m128i const half = _mm_and_si128(_mm256_castsi256_si128(same), _mm256_extracti128_si256(same, 1));
    // A channel's word in all four pixels, as one byte each (no bit gather:
    // PEXT is slow microcode on AMD before Zen 3).
    __m128i const words = _mm_and_si128(half, _mm_unpackhi_epi64(half, half));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(words, words))) & 0xF;
}

// The 16-bit sample of a job in full, as the sampler takes it: its four
// channels, clamped and truncated.
[[gnu::noinline]] inline __m128i Exact16(unsigned char const* p, std::ptrdiff_t stride, __m128d q)
{
    alignas(32) double w[4][4];
    __m256d ws[4];
    Weights2(_mm256_set_m128d(q, q), ws);
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k)
        _mm256_store_pd(w[k], ws[k]);
    __m128i va, vb;
    Sums2<SourcePixels>(p, stride, p, stride, &w[0][0], PixelTraits<ImagePixel16>::kMax, va, vb);
    return va;
}

// A 16-bit sample's doubtful channels decided, out holding its estimate:
// every channel level over the window is its level, an unsure one (bit c
// for channel c) that is not is taken in full. The window is at p (row step
// stride), the position q.
[[gnu::noinline]] inline void Decide16(unsigned char const* p, std::ptrdiff_t stride, __m128d q, unsigned unsure,
                                       std::uint16_t* out)
{
    unsigned const level = LevelChannels(p, stride);
    if (unsure & ~level) {
        alignas(16) std::int32_t exact[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(exact), Exact16(p, stride, q));
        for (int c = 0; c < 4; ++c)
            if (unsure >> c & 1)
                out[c] = static_cast<std::uint16_t>(exact[c]);
    }
    std::uint16_t first[4];
    std::memcpy(first, p, 8);
    for (int c = 0; c < 4; ++c)
        if (level >> c & 1)
            out[c] = first[c];
}

// The 16-bit samples of count jobs, exact in the channels of needed (bit c
// for channel c), from their estimates, two at a time (a lone last job is
// taken twice), each channel the estimate leaves in doubt decided by
// Decide16. Where every window of the batch lies in one source tile within a
// small block, the block is converted once and the sums read from it.
inline void Sample(Job const* jobs, int count, int needed, ImagePixel16* out)
{
    constexpr std::ptrdiff_t kPixel = 8;
    if (count <= 0)
        return;
    unsigned doubts[kBatch];
    // Per pair of jobs, weight k as [wxA, wyA, wxB, wyB]; per job its
    // truncated position.
    alignas(32) double w[kBatch / 2][4][4];
    alignas(16) std::int32_t at[kBatch][2];
    for (int n = 0; n < count; n += 2) {
        int const m = n + 1 < count ? n + 1 : n;
        __m256d ws[4];
        __m256d const q = _mm256_set_m128d(jobs[m].q, jobs[n].q);
        Weights2(q, ws);
#pragma GCC unroll 4
        for (int k = 0; k < 4; ++k)
            _mm256_store_pd(w[n / 2][k], ws[k]);
        __m128i const i = _mm256_cvttpd_epi32(q);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(at[n]), i);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(at[m]), _mm_unpackhi_epi64(i, i));
    }
    unsigned char const* const base = jobs[0].base;
    bool block = base != nullptr;
    int x0 = at[0][0], x1 = x0, y0 = at[0][1], y1 = y0;
    for (int n = 1; n < count; ++n) {
        block &= jobs[n].base == base;
        x0 = std::min(x0, at[n][0]);
        x1 = std::max(x1, at[n][0]);
        y0 = std::min(y0, at[n][1]);
        y1 = std::max(y1, at[n][1]);
    }
    int const bw = x1 - x0 + 4, bh = y1 - y0 + 4;
    if (block && bw <= kBlockWidth && bh <= kBlockHeight && bw * bh <= 16 * count) {
        alignas(32) double converted[kBlockHeight * kBlockWidth * 4];
        std::ptrdiff_t const stride = jobs[0].stride;
        // Job 0's window starts at its own truncated position less one.
        unsigned char const* from =
            jobs[0].p - static_cast<std::ptrdiff_t>(at[0][1] - y0) * stride - (at[0][0] - x0) * kPixel;
        // The batch after next most likely lies as far on again as this one
        // spans, twice over: its rows are fetched while these are summed.
        // (Only an address: a prefetch past the tile reads nothing.)
        {
            std::ptrdiff_t const ahead =
                2 * ((at[count - 1][0] - at[0][0]) * kPixel + (at[count - 1][1] - at[0][1]) * stride);
            std::uintptr_t const next = reinterpret_cast<std::uintptr_t>(from) + static_cast<std::uintptr_t>(ahead);
            for (int j = 0; j < bh; ++j) {
                std::uintptr_t const row = next + static_cast<std::uintptr_t>(j * stride);
                _mm_prefetch(reinterpret_cast<char const*>(row), _MM_HINT_T0);
                _mm_prefetch(reinterpret_cast<char const*>(row + static_cast<std::uintptr_t>(bw * kPixel - 1)),
                             _MM_HINT_T0);
            }
        }
        for (int j = 0; j < bh; ++j, from += stride) {
            double* to = converted + j * bw * 4;
            for (int i = 0; i < bw; ++i)
                _mm256_store_pd(to + 4 * i, Widened(from + i * kPixel));
        }
        for (int n = 0; n < count; n += 2) {
            int const m = n + 1 < count ? n + 1 : n;
            auto window = [&](int k) { return converted + ((at[k][1] - y0) * bw + (at[k][0] - x0)) * 4; };
            double const* const pair = &w[n / 2][0][0];
            Settled(Estimate1<ConvertedPixels>(window(n), bw * 4, pair, 0),
                    Estimate1<ConvertedPixels>(window(m), bw * 4, pair, 2), n, m, needed, out, doubts);
        }
    } else {
        for (int n = 0; n < count; n += 2) {
            int const m = n + 1 < count ? n + 1 : n;
            double const* const pair = &w[n / 2][0][0];
            Settled(Estimate1<SourcePixels>(jobs[n].p, jobs[n].stride, pair, 0),
                    Estimate1<SourcePixels>(jobs[m].p, jobs[m].stride, pair, 2), n, m, needed, out, doubts);
        }
    }
    for (int n = 0; n < count; ++n)
        if (doubts[n] >> 4) [[unlikely]]
            Decide16(jobs[n].p, jobs[n].stride, jobs[n].q, doubts[n] & 0xF, reinterpret_cast<std::uint16_t*>(&out[n]));
}

// The four channels of the sample estimated in single precision, down each
// column and then across, each in pairs, from the sampler's weights rounded
// to single precision (wx[k] at w[4 k], wy[k] at w[4 k + 1]). A term p wx wy
// passes through at most 8 roundings of 2^-24 (two weights, a product or
// fused step and an addition each way), so the estimate is off by at most
// 8 * 2^-24 * (1 + tiny) * 255 * 1.25^2, which kSlack covers as for Estimate.
// low and high are the truncated ends, unclamped: truncation is monotonic and
// clamping after it (as the pixel's bytes are packed) gives what clamping
// before it would.
[[gnu::always_inline]] inline void EstimateFused(unsigned char const* p, std::ptrdiff_t stride, float const* w,
                                                 __m128i& low, __m128i& high, __m128i& same)
{
    std::int32_t bits;
    std::memcpy(&bits, p, 4);
    __m128i const first = _mm_set1_epi32(bits);
    __m256 a[4], b[4]; // columns 0 and 1, 2 and 3 of each row
    __m128i eq[4];
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j) {
        unsigned char const* const row = p + j * stride;
        eq[j] = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<__m128i const*>(row)), first);
        a[j] = _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<__m128i const*>(row))));
        b[j] = _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<__m128i const*>(row + 8))));
    }
    same = _mm_and_si128(_mm_and_si128(eq[0], eq[1]), _mm_and_si128(eq[2], eq[3]));
    __m256 const y0 = _mm256_broadcast_ss(w + 1), y1 = _mm256_broadcast_ss(w + 5);
    __m256 const y2 = _mm256_broadcast_ss(w + 9), y3 = _mm256_broadcast_ss(w + 13);
    __m256 const left = _mm256_add_ps(_mm256_fmadd_ps(a[1], y1, _mm256_mul_ps(a[0], y0)),
                                      _mm256_fmadd_ps(a[3], y3, _mm256_mul_ps(a[2], y2)));
    __m256 const right = _mm256_add_ps(_mm256_fmadd_ps(b[1], y1, _mm256_mul_ps(b[0], y0)),
                                       _mm256_fmadd_ps(b[3], y3, _mm256_mul_ps(b[2], y2)));
    __m128 const sum = _mm_add_ps(_mm_fmadd_ps(_mm256_extractf128_ps(left, 1), _mm_broadcast_ss(w + 4),
                                               _mm_mul_ps(_mm256_castps256_ps128(left), _mm_broadcast_ss(w))),
                                  _mm_fmadd_ps(_mm256_extractf128_ps(right, 1), _mm_broadcast_ss(w + 12),
                                               _mm_mul_ps(_mm256_castps256_ps128(right), _mm_broadcast_ss(w + 8))));
    __m128 const slack = _mm_set1_ps(kSlack);
    low = _mm_cvttps_epi32(_mm_sub_ps(sum, slack));
    high = _mm_cvttps_epi32(_mm_add_ps(sum, slack));
}

// The rows of the batch after next: the one four on most likely lies as far
// on again as this one spans, four times over. (Only addresses: a prefetch
// past the tile reads nothing.)
// A window's rows are span bytes wide.
[[gnu::always_inline]] inline void FetchAhead(unsigned char const* head, unsigned char const* tail,
                                              std::ptrdiff_t stride, std::uintptr_t span = 16)
{
    auto const first = reinterpret_cast<std::uintptr_t>(head);
    auto const last = reinterpret_cast<std::uintptr_t>(tail);
    std::uintptr_t const ahead = 4 * (last - first);
    auto const step = static_cast<std::uintptr_t>(stride);
    for (std::uintptr_t j = 0; j < 5; ++j) {
        _mm_prefetch(reinterpret_cast<char const*>(first + ahead + j * step), _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<char const*>(last + ahead + j * step + span - 1), _MM_HINT_T0);
    }
}

// The sampler's weights of the fractions t, but evaluated by fused steps in
// nested form: each within a few units of 2^-53 of the sampler's, far below
// what the estimate rounds them to. Times scale, a power of two: every step
// scales exactly, so the terms are the same but for the scale.
[[gnu::always_inline]] inline void NearTerms(__m256d t, __m256d w[4], double scale = 1.0)
{
    auto c = [scale](double v) { return v * scale; };
    __m256d const t2 = _mm256_mul_pd(t, t);
    w[0] = _mm256_mul_pd(t,
                         _mm256_fmadd_pd(t, _mm256_fmadd_pd(_mm256_set1_pd(c(-0.5)), t, _mm256_set1_pd(c(1.0))),
                                         _mm256_set1_pd(c(-0.5))));
    w[1] = _mm256_fmadd_pd(t2, _mm256_fmadd_pd(_mm256_set1_pd(c(1.5)), t, _mm256_set1_pd(c(-2.5))),
                           _mm256_set1_pd(c(1.0)));
    w[2] = _mm256_mul_pd(t,
                         _mm256_fmadd_pd(t, _mm256_fmadd_pd(_mm256_set1_pd(c(-1.5)), t, _mm256_set1_pd(c(2.0))),
                                         _mm256_set1_pd(c(0.5))));
    w[3] = _mm256_mul_pd(t2, _mm256_fmadd_pd(_mm256_set1_pd(c(0.5)), t, _mm256_set1_pd(c(-0.5))));
}

// The fractions of positions from 0 up.
[[gnu::always_inline]] inline __m256d Fractions(__m256d q)
{
    return _mm256_sub_pd(q, _mm256_round_pd(q, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC));
}

// NearTerms for two jobs as Weights2 lays them out.
[[gnu::always_inline]] inline void NearWeights2(__m256d q, __m256d w[4])
{
    NearTerms(Fractions(q), w);
}

#if TAVOLIN_WARP_HALVES

// The halves walk's 16-bit estimate sums each window row across in
// integers: converting every pixel to doubles kept this core's one
// converter busy twice as long as anything else. Each x weight w is taken
// to 28 bits, w 2^28 = W + s with |s| <= 1/2, and split into words W = hi
// 2^14 + lo with 0 <= lo < 2^14; each channel c is taken 32768 down into a
// signed word, and 32768 added back to the sum (the weights each way sum to
// 1 within 4 * 16 * 2^-53, which moves it by less than 2^-31). A row across,
// Hhi + floor(Hlo 2^-14) in units of 2^-14, is exact in 32 bits (|c - 32768|
// sum |hi| <= 2^15 (1.25 2^14 + 4) < 2^30, and |Hlo| <= 4 2^15 (2^14 - 1) <
// 2^31) and short of the row's own sum by less than 1 + 4 2^15 2^-1 2^-14 = 5
// units; down the rows (sum |wy| <= 1.25) that is at most 6.25 2^-14. The
// doubles' roundings (below 2^-33), the weights' own error (below 2^-28) and
// the sampler's (below 2^-31) stay far inside the rest of kSlackRows = 8 2^-14.
constexpr double kSlackRows = 0x1p-11;

// The weights of four jobs for EstimateRows, a job a lane.
struct RowWeights {
    // [hi0 | hi2 << 16, hi1 | hi3 << 16, lo0 | lo2 << 16, lo1 | lo3 << 16]
    // of each job, in the low half of its 64-bit lane.
    alignas(32) std::int64_t pairs[4][4];
    // wy[k] 2^-14.
    alignas(32) double y[4][4];
};

// Each 64-bit lane's low word of a, then of b.
[[gnu::always_inline]] inline __m256i LowWords(__m256i a, __m256i b)
{
    return _mm256_blend_epi16(a, _mm256_slli_epi64(b, 16), 0x22);
}

// The weights of the jobs whose positions are xs and ys, one job a lane.
[[gnu::always_inline]] inline void WeighRows(__m256d xs, __m256d ys, RowWeights& out)
{
    __m256d wx[4], wy[4];
    NearTerms(Fractions(xs), wx, 0x1p28);
    NearTerms(Fractions(ys), wy, 0x1p-14);
    // v + 1.5 2^52 holds v rounded to a whole number in its low bits.
    __m256d const magic = _mm256_set1_pd(0x1.8p52);
    __m256i const low14 = _mm256_set1_epi64x(0x3FFF);
    __m256i hi[4], lo[4];
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) {
        __m256i const whole = _mm256_castpd_si256(_mm256_add_pd(wx[k], magic));
        hi[k] = _mm256_srai_epi32(whole, 14);
        lo[k] = _mm256_and_si256(whole, low14);
        _mm256_store_pd(out.y[k], wy[k]);
    }
    _mm256_store_si256(reinterpret_cast<__m256i*>(out.pairs[0]), LowWords(hi[0], hi[2]));
    _mm256_store_si256(reinterpret_cast<__m256i*>(out.pairs[1]), LowWords(hi[1], hi[3]));
    _mm256_store_si256(reinterpret_cast<__m256i*>(out.pairs[2]), LowWords(lo[0], lo[2]));
    _mm256_store_si256(reinterpret_cast<__m256i*>(out.pairs[3]), LowWords(lo[1], lo[3]));
}

// The estimated sums of the job in lane of w whose window's rows start at p
// (row step stride): its four channels.
[[gnu::always_inline]] inline __m256d EstimateRows(unsigned char const* p, std::ptrdiff_t stride, RowWeights const& w,
                                                   int lane)
{
    // Broadcast as they are loaded.
    float const* const pairs = reinterpret_cast<float const*>(&w.pairs[0][lane]);
    __m128i const even0 = _mm_castps_si128(_mm_broadcast_ss(pairs));
    __m128i const odd0 = _mm_castps_si128(_mm_broadcast_ss(pairs + 8));
    __m128i const even1 = _mm_castps_si128(_mm_broadcast_ss(pairs + 16));
    __m128i const odd1 = _mm_castps_si128(_mm_broadcast_ss(pairs + 24));
    __m128i const flip = _mm_set1_epi16(-32768);
    __m256d sum = _mm256_set1_pd(32768.0);
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j, p += stride) {
        __m128i const left = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<__m128i const*>(p)), flip);
        __m128i const right = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<__m128i const*>(p + 16)), flip);
        // Pixels 0 and 2, then 1 and 3, channel by channel.
        __m128i const even = _mm_unpacklo_epi16(left, right), odd = _mm_unpackhi_epi16(left, right);
        __m128i const high = _mm_add_epi32(_mm_madd_epi16(even, even0), _mm_madd_epi16(odd, odd0));
        __m128i const low = _mm_add_epi32(_mm_madd_epi16(even, even1), _mm_madd_epi16(odd, odd1));
        __m128i const row = _mm_add_epi32(high, _mm_srai_epi32(low, 14));
        sum = _mm256_fmadd_pd(_mm256_cvtepi32_pd(row), _mm256_broadcast_sd(&w.y[j][lane]), sum);
    }
    return sum;
}

#endif

#if TAVOLIN_WARP_AVX512

// NearWeights2 for four jobs, q = [xA, yA, xB, yB, xC, yC, xD, yD]: lane for
// lane the same steps.
[[gnu::always_inline]] inline void NearWeights4(__m512d q, __m512d w[4])
{
    __m512d const t = _mm512_sub_pd(q, _mm512_roundscale_pd(q, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC));
    __m512d const t2 = _mm512_mul_pd(t, t);
    w[0] = _mm512_mul_pd(
        t, _mm512_fmadd_pd(t, _mm512_fmadd_pd(_mm512_set1_pd(-0.5), t, _mm512_set1_pd(1.0)), _mm512_set1_pd(-0.5)));
    w[1] = _mm512_fmadd_pd(t2, _mm512_fmadd_pd(_mm512_set1_pd(1.5), t, _mm512_set1_pd(-2.5)), _mm512_set1_pd(1.0));
    w[2] = _mm512_mul_pd(
        t, _mm512_fmadd_pd(t, _mm512_fmadd_pd(_mm512_set1_pd(-1.5), t, _mm512_set1_pd(2.0)), _mm512_set1_pd(0.5)));
    w[3] = _mm512_mul_pd(t2, _mm512_fmadd_pd(_mm512_set1_pd(0.5), t, _mm512_set1_pd(-0.5)));
}

enum PartsOp { kAddParts, kOrParts };

[[gnu::always_inline]] inline __m512i Combine(PartsOp op, __m512i a, __m512i b)
{
    return op == kAddParts ? _mm512_castps_si512(_mm512_add_ps(_mm512_castsi512_ps(a), _mm512_castsi512_ps(b)))
                           : _mm512_or_si512(a, b);
}

// Four registers of four 128-bit parts each, a, b, c and d, as one whose
// part k is (part 0 op part 2) op (part 1 op part 3) of the k-th, floats
// added or bits or'ed: two rounds of pairing parts across registers instead
// of a reduction of each.
[[gnu::always_inline]] inline __m512i AcrossParts(PartsOp op, __m512i a, __m512i b, __m512i c, __m512i d)
{
    __m512i const ab = Combine(op, _mm512_shuffle_i32x4(a, b, 0x44), _mm512_shuffle_i32x4(a, b, 0xEE));
    __m512i const cd = Combine(op, _mm512_shuffle_i32x4(c, d, 0x44), _mm512_shuffle_i32x4(c, d, 0xEE));
    return Combine(op, _mm512_shuffle_i32x4(ab, cd, 0x88), _mm512_shuffle_i32x4(ab, cd, 0xDD));
}

// A job's weights as the sums take them, rounded to single precision: wx[i]
// through part i of across, wy[j] alone.
struct Weights8 {
    alignas(64) float across[16];
    float down[4];
};

// The weights of four jobs, q = [xA, yA, xB, yB, xC, yC, xD, yD], from
// NearWeights4.
[[gnu::always_inline]] inline void WeighFour(__m512d q, Weights8* out)
{
    __m512d w[4];
    NearWeights4(q, w);
    // Weight k of job s at lane 2 s (wx) and 2 s + 1 (wy) of the k-th eight.
    __m512 const w01 = _mm512_insertf32x8(_mm512_castps256_ps512(_mm512_cvtpd_ps(w[0])), _mm512_cvtpd_ps(w[1]), 1);
    __m512 const w23 = _mm512_insertf32x8(_mm512_castps256_ps512(_mm512_cvtpd_ps(w[2])), _mm512_cvtpd_ps(w[3]), 1);
    __m512i const wx = _mm512_setr_epi32(0, 0, 0, 0, 8, 8, 8, 8, 16, 16, 16, 16, 24, 24, 24, 24);
    __m512i const wy = _mm512_setr_epi32(1, 9, 17, 25, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
#pragma GCC unroll 4
    for (int s = 0; s < 4; ++s) {
        __m512i const lane = _mm512_set1_epi32(2 * s);
        _mm512_store_ps(out[s].across, _mm512_permutex2var_ps(w01, _mm512_add_epi32(wx, lane), w23));
        _mm_storeu_ps(out[s].down,
                      _mm512_castps512_ps128(_mm512_permutex2var_ps(w01, _mm512_add_epi32(wy, lane), w23)));
    }
}

// The sums of four samples estimated in single precision, as EstimateFused
// takes them: down each column in pairs, from the sampler's weights rounded
// to single precision, then across, each of the four columns' products
// rounded once and added in pairs. A term passes through the same 8
// roundings of 2^-24 at most, so kSlack covers the estimate as for Estimate.
// Sample s has its 4 x 4 window at p[s] (row step stride[s]), one register a
// row (pixel i in part i), and its weights at w[s]. low and high receive the
// four samples' truncated ends as [A's four channels, B's, C's, D's], level
// the lanes whose channel is level over its window, and firsts each window's
// first pixel in its part.
[[gnu::always_inline]] inline void Estimate4(unsigned char const* const* p, std::ptrdiff_t const* stride,
                                             Weights8 const* w, __m512i& low, __m512i& high, __mmask16& level,
                                             __m512i& firsts)
{
    __m512i across[4], differs[4], first[4];
#pragma GCC unroll 4
    for (int s = 0; s < 4; ++s) {
        float const* const down = w[s].down;
        __m512i e[4];
        __m512 r[4];
#pragma GCC unroll 4
        for (int j = 0; j < 4; ++j) {
            e[j] = _mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<__m128i const*>(p[s] + j * stride[s])));
            r[j] = _mm512_cvtepi32_ps(e[j]);
        }
        __m512 const column =
            _mm512_add_ps(_mm512_fmadd_ps(r[1], _mm512_set1_ps(down[1]), _mm512_mul_ps(r[0], _mm512_set1_ps(down[0]))),
                          _mm512_fmadd_ps(r[3], _mm512_set1_ps(down[3]), _mm512_mul_ps(r[2], _mm512_set1_ps(down[2]))));
        across[s] = _mm512_castps_si512(_mm512_mul_ps(column, _mm512_load_ps(w[s].across)));
        first[s] = _mm512_shuffle_i32x4(e[0], e[0], 0x00);
        // Nonzero where a value differs from the first pixel's channel.
        differs[s] = _mm512_or_si512(_mm512_ternarylogic_epi32(first[s], e[0], e[1], 0x7E),
                                     _mm512_ternarylogic_epi32(first[s], e[2], e[3], 0x7E));
    }
    __m512 const sum = _mm512_castsi512_ps(AcrossParts(kAddParts, across[0], across[1], across[2], across[3]));
    __m512i const differ = AcrossParts(kOrParts, differs[0], differs[1], differs[2], differs[3]);
    level = _mm512_testn_epi32_mask(differ, differ);
    firsts = _mm512_shuffle_i32x4(_mm512_shuffle_i32x4(first[0], first[1], 0x00),
                                  _mm512_shuffle_i32x4(first[2], first[3], 0x00), 0x88);
    __m512 const slack = _mm512_set1_ps(kSlack);
    low = _mm512_cvttps_epi32(_mm512_sub_ps(sum, slack));
    high = _mm512_cvttps_epi32(_mm512_add_ps(sum, slack));
}

// The four pixels of four estimates: a channel level over its window is its
// level; one the estimate settles is its value, clamped as the pixel's bytes
// are packed. bad receives the lanes of wanted that are neither.
[[gnu::always_inline]] inline __m128i Settle4(__m512i low, __m512i high, __mmask16 level, __m512i firsts,
                                              unsigned wanted, unsigned& bad)
{
    __mmask16 const settled = _mm512_cmpeq_epi32_mask(low, high);
    bad = wanted & ~static_cast<unsigned>(settled | level);
    return _mm512_cvtusepi32_epi8(_mm512_mask_mov_epi32(_mm512_max_epi32(low, _mm512_setzero_si512()), level, firsts));
}

// Four pixels of Settle4 with those that have bad lanes taken exactly from
// their jobs, their level channels kept.
[[gnu::noinline]] inline __m128i Redo(__m128i pixels, unsigned bad, __mmask16 level, Job const* jobs)
{
    alignas(16) std::uint32_t out[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(out), pixels);
    for (int k = 0; k < 4; ++k) {
        if (!(bad >> (4 * k) & 0xF))
            continue;
        // Bit c of the job's level to all of byte c.
        std::uint32_t const mask = (((level >> (4 * k) & 0xFu) * 0x00204081u) & 0x01010101u) * 0xFFu;
        out[k] = (Exact(jobs[k]) & ~mask) | (out[k] & mask);
    }
    return _mm_load_si128(reinterpret_cast<__m128i const*>(out));
}

// The sampler's weights for four jobs, q = [xA, yA, xB, yB, xC, yC, xD, yD],
// laid out as Weights2 lays out two jobs': weight k as [wxA, wyA, wxB, wyB,
// wxC, wyC, wxD, wyD] in w[k], term for term as CubicWeights computes them.
[[gnu::always_inline]] inline void Weights4(__m512d q, __m512d w[4])
{
    CubicTerms(_mm512_sub_pd(q, _mm512_roundscale_pd(q, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC)), w);
}

// Sixteen doubles truncated to ints, those of first in the low half.
[[gnu::always_inline]] inline __m512i Truncated(__m512d first, __m512d second)
{
    return _mm512_inserti64x4(_mm512_castsi256_si512(_mm512_cvttpd_epi32(first)), _mm512_cvttpd_epi32(second), 1);
}

// The sums of four 16-bit samples estimated as Estimate1 estimates one's,
// but two columns to a register (a channel a lane), and across by a product
// and a fused step, the register's halves added last: at most 7 roundings
// of a term, which kSlack16 covers. Sample s has its window at p[s] (row
// step stride) and its weights as Weights4 gives them in w, and in memory at
// weights (weight k's eight lanes from weights + 8 k), which the sums read
// back broadcast. low and high receive the truncated ends, unclamped, as
// [A's four channels, B's, C's, D's].
[[gnu::always_inline]] inline void Estimate16x4(unsigned char const* const* p, std::ptrdiff_t stride,
                                                __m512d const w[4], double const* weights, __m512i& low, __m512i& high)
{
    __m512d part[4];
#pragma GCC unroll 4
    for (int s = 0; s < 4; ++s) {
        __m512d left = _mm512_setzero_pd(), right = _mm512_setzero_pd(); // columns 0 and 1, 2 and 3
#pragma GCC unroll 4
        for (int j = 0; j < 4; ++j) {
            unsigned char const* const row = p[s] + j * stride;
            __m512d const y = _mm512_set1_pd(weights[8 * j + 2 * s + 1]);
            __m512d const a =
                _mm512_cvtepi64_pd(_mm512_cvtepu16_epi64(_mm_loadu_si128(reinterpret_cast<__m128i const*>(row))));
            __m512d const b =
                _mm512_cvtepi64_pd(_mm512_cvtepu16_epi64(_mm_loadu_si128(reinterpret_cast<__m128i const*>(row + 16))));
            left = j == 0 ? _mm512_mul_pd(a, y) : _mm512_fmadd_pd(a, y, left);
            right = j == 0 ? _mm512_mul_pd(b, y) : _mm512_fmadd_pd(b, y, right);
        }
        // [wx0 four times, wx1 four times] and the same of wx2, wx3.
        __m512i const at = _mm512_add_epi64(_mm512_setr_epi64(0, 0, 0, 0, 8, 8, 8, 8), _mm512_set1_epi64(2 * s));
        part[s] = _mm512_fmadd_pd(right, _mm512_permutex2var_pd(w[2], at, w[3]),
                                  _mm512_mul_pd(left, _mm512_permutex2var_pd(w[0], at, w[1])));
    }
    __m512d const ab =
        _mm512_add_pd(_mm512_shuffle_f64x2(part[0], part[1], 0x44), _mm512_shuffle_f64x2(part[0], part[1], 0xEE));
    __m512d const cd =
        _mm512_add_pd(_mm512_shuffle_f64x2(part[2], part[3], 0x44), _mm512_shuffle_f64x2(part[2], part[3], 0xEE));
    __m512d const slack = _mm512_set1_pd(kSlack16);
    low = Truncated(_mm512_sub_pd(ab, slack), _mm512_sub_pd(cd, slack));
    high = Truncated(_mm512_add_pd(ab, slack), _mm512_add_pd(cd, slack));
}

// The four 16-bit pixels of four estimates, and their unsure and doubtful
// lanes of wanted, as Settle2 gives two.
[[gnu::always_inline]] inline __m256i Settle16x4(__m512i low, __m512i high, unsigned wanted, unsigned& doubtful,
                                                 unsigned& unsure)
{
    __m512i const zero = _mm512_setzero_si512(), top = _mm512_set1_epi32(PixelTraits<ImagePixel16>::kMax);
    __m512i const l = _mm512_min_epi32(_mm512_max_epi32(low, zero), top);
    __m512i const h = _mm512_min_epi32(_mm512_max_epi32(high, zero), top);
    unsure = wanted & static_cast<unsigned>(_mm512_cmpneq_epi32_mask(l, h));
    doubtful = unsure | (wanted & static_cast<unsigned>(_mm512_cmpeq_epi32_mask(h, top)));
    return _mm512_cvtepi32_epi16(l);
}

// Four pixels of Settle16x4 with their doubtful samples decided by
// Decide16. The windows are at p (row step stride), the positions in q.
[[gnu::noinline]] inline __m256i Redo16(__m256i pixels, unsigned doubtful, unsigned unsure,
                                        unsigned char const* const* p, std::ptrdiff_t stride, __m512d q)
{
    alignas(32) std::uint16_t out[16];
    _mm256_store_si256(reinterpret_cast<__m256i*>(out), pixels);
    alignas(64) double at[8];
    _mm512_store_pd(at, q);
    for (int s = 0; s < 4; ++s)
        if (doubtful >> (4 * s) & 0xF)
            Decide16(p[s], stride, _mm_load_pd(at + 2 * s), unsure >> (4 * s) & 0xF, out + 4 * s);
    return _mm256_load_si256(reinterpret_cast<__m256i const*>(out));
}

// The 8-bit samples of count jobs, exact in the channels of needed (bit c for
// channel c), from their estimates, four at a time (the last job taken again
// to fill the last four), each handed to put with its job's index; a job
// with a channel of needed that Settle4 leaves bad is taken exactly.
template <class Put>
inline void Sample8(Job const* jobs, int count, int needed, Put&& put)
{
    // Each place of the groups: its job (index) and window.
    int job[kBatch + 3];
    unsigned char const* p[kBatch + 3];
    std::ptrdiff_t stride[kBatch + 3];
    for (int n = 0; n < count + 3; ++n) {
        job[n] = std::min(n, count - 1);
        p[n] = jobs[job[n]].p;
        stride[n] = jobs[job[n]].stride;
    }
    // All the weights first: the sums then read them as they go, which
    // spares the shuffles that would spread them out of registers.
    Weights8 weights[kBatch + 3];
    for (int n = 0; n < count; n += 4) {
        __m512d q = _mm512_castpd128_pd512(jobs[job[n]].q);
        q = _mm512_insertf64x2(q, jobs[job[n + 1]].q, 1);
        q = _mm512_insertf64x2(q, jobs[job[n + 2]].q, 2);
        q = _mm512_insertf64x2(q, jobs[job[n + 3]].q, 3);
        WeighFour(q, &weights[n]);
    }
    FetchAhead(jobs[0].p, jobs[count - 1].p, jobs[0].stride);
    unsigned const wanted = static_cast<unsigned>(needed & 0xF) * 0x1111u;
    for (int n = 0; n < count; n += 4) {
        int const in = std::min(4, count - n);
        __m512i low, high, firsts;
        __mmask16 level;
        Estimate4(&p[n], &stride[n], &weights[n], low, high, level, firsts);
        unsigned bad;
        __m128i pixels = Settle4(low, high, level, firsts, wanted & ((1u << (4 * in)) - 1), bad);
        if (bad) [[unlikely]] {
            Job const group[4] = {jobs[job[n]], jobs[job[n + 1]], jobs[job[n + 2]], jobs[job[n + 3]]};
            pixels = Redo(pixels, bad, level, group);
        }
        alignas(16) std::uint32_t out[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(out), pixels);
        for (int k = 0; k < in; ++k)
            put(n + k, out[k]);
    }
}

#else

// The 8-bit samples of count jobs, exact in the channels of needed (bit c for
// channel c), from their estimates, each handed to put with its job's index.
template <class Put>
inline void Sample8(Job const* jobs, int count, int needed, Put&& put)
{
    // Per pair of jobs, weight k as [wxA, wyA, wxB, wyB].
    alignas(16) float w[kBatch / 2][4][4];
    for (int n = 0; n < count; n += 2) {
        int const m = n + 1 < count ? n + 1 : n;
        __m256d ws[4];
        NearWeights2(_mm256_set_m128d(jobs[m].q, jobs[n].q), ws);
#pragma GCC unroll 4
        for (int k = 0; k < 4; ++k)
            _mm_store_ps(w[n / 2][k], _mm256_cvtpd_ps(ws[k]));
    }
    // The batch four on most likely lies as far on again as this one spans,
    // four times over: the rows its windows start on are fetched while these
    // are summed. (Only addresses: a prefetch past the tile reads nothing.)
    auto const first = reinterpret_cast<std::uintptr_t>(jobs[0].p);
    auto const last = reinterpret_cast<std::uintptr_t>(jobs[count - 1].p);
    std::uintptr_t const ahead = 4 * (last - first);
    auto const stride = static_cast<std::uintptr_t>(jobs[0].stride);
    for (std::uintptr_t j = 0; j < 5; ++j) {
        _mm_prefetch(reinterpret_cast<char const*>(first + ahead + j * stride), _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<char const*>(last + ahead + j * stride + 15), _MM_HINT_T0);
    }
    for (int n = 0; n < count; ++n) {
        __m128i low, high, same;
        EstimateFused(jobs[n].p, jobs[n].stride, &w[n / 2][0][2 * (n & 1)], low, high, same);
        put(n, Settle(jobs[n], needed, low, high, same));
    }
}

#if TAVOLIN_WARP_HALVES

// The weights of four fractions t at once (one coordinate of four positions,
// each t exact in double and rounded once to single precision), weight k of
// each in w[k], by fused steps in nested form: ((a t + b) t + c) t + d.
// Against the sampler's weights at the unrounded t, each is off by at most
// 2.1, 7.4, 5.6 and 1.6 units of 2^-24 (weights 0 to 3: the steps'
// roundings, bounded by their operands' ranges on [0, 1), and the rounding
// of t times the weight's slope), 16.7 units of 2^-24 in all.
[[gnu::always_inline]] inline void FloatWeights(__m128 t, __m128 w[4])
{
    auto c = [](float v) { return _mm_set1_ps(v); };
    __m128 const t2 = _mm_mul_ps(t, t);
    w[0] = _mm_mul_ps(_mm_fmadd_ps(_mm_fmadd_ps(t, c(-0.5f), c(1.0f)), t, c(-0.5f)), t);
    w[1] = _mm_fmadd_ps(_mm_fmadd_ps(t, c(1.5f), c(-2.5f)), t2, c(1.0f));
    w[2] = _mm_mul_ps(_mm_fmadd_ps(_mm_fmadd_ps(t, c(-1.5f), c(2.0f)), t, c(0.5f)), t);
    w[3] = _mm_mul_ps(_mm_fmadd_ps(t, c(0.5f), c(-0.5f)), t2);
}

// The estimate from FloatWeights: the weights' errors move the sum by at
// most 255 (16.7 (1.25 + 16.7 2^-24) + 1.25 16.7) 2^-24 < 10650 2^-24 (the
// true weights' absolute sums are at most 1.25), and its own arithmetic, down
// each column and then across by a product and three fused steps, rounds a
// term at most 8 times: 8 2^-24 (1 + tiny) 255 (1.25 + 16.7 2^-24)^2 < 3190
// 2^-24. Under 8.26e-4 in all, while the sampler's double sum is within
// 1e-12 of the same real sum; kSlackHalves = 2^-10 less the 2^-15 by which
// adding or subtracting it rounds below 512 leaves more than 9.4e-4, so that,
// as for Estimate, ends that agree give the sampler's value.
constexpr float kSlackHalves = 0x1p-10f;

// A 4 x 4 window's rows of 16 bytes: from p, stride apart.
struct Strided {
    unsigned char const* p;
    std::ptrdiff_t stride;
    unsigned char const* operator[](int j) const { return p + j * stride; }
    // The window as a job at position q.
    Job At(__m128d q, std::uint32_t (&)[16]) const { return Job{p, stride, q, nullptr}; }
};

// Rows each from its own place (where the window crosses a tile seam).
struct Listed {
    unsigned char const* row[4];
    unsigned char const* operator[](int j) const { return row[j]; }
    // The window copied into block, as a job at position q.
    Job At(__m128d q, std::uint32_t (&block)[16]) const
    {
        for (int j = 0; j < 4; ++j)
            std::memcpy(block + 4 * j, row[j], 16);
        return Job{reinterpret_cast<unsigned char const*>(block), 16, q, nullptr};
    }
};

// One sample's sums estimated from FloatWeights, down each column and then
// across, over the window rows with weights wx[i][k] and wy[j][k]: lo and
// hi receive the truncated ends, same the window's bytes that equal its first
// pixel's in all four rows, first that pixel in every lane.
template <class Rows>
[[gnu::always_inline]] inline void EstimateOne(Rows const& rows, float const (*wx)[4], float const (*wy)[4], int k,
                                               __m128i& lo, __m128i& hi, __m128i& same, __m128i& first)
{
    __m128i const pixel[4] = {_mm_setr_epi8(0, -1, -1, -1, 1, -1, -1, -1, 2, -1, -1, -1, 3, -1, -1, -1),
                              _mm_setr_epi8(4, -1, -1, -1, 5, -1, -1, -1, 6, -1, -1, -1, 7, -1, -1, -1),
                              _mm_setr_epi8(8, -1, -1, -1, 9, -1, -1, -1, 10, -1, -1, -1, 11, -1, -1, -1),
                              _mm_setr_epi8(12, -1, -1, -1, 13, -1, -1, -1, 14, -1, -1, -1, 15, -1, -1, -1)};
    std::int32_t bits;
    std::memcpy(&bits, rows[0], 4);
    first = _mm_set1_epi32(bits);
    __m128 column[4];
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j) {
        __m128i const v = _mm_loadu_si128(reinterpret_cast<__m128i const*>(rows[j]));
        __m128i const eq = _mm_cmpeq_epi8(v, first);
        same = j == 0 ? eq : _mm_and_si128(same, eq);
        __m128 const y = _mm_broadcast_ss(&wy[j][k]);
#pragma GCC unroll 4
        for (int i = 0; i < 4; ++i) {
            __m128 const c = _mm_cvtepi32_ps(_mm_shuffle_epi8(v, pixel[i]));
            column[i] = j == 0 ? _mm_mul_ps(c, y) : _mm_fmadd_ps(c, y, column[i]);
        }
    }
    __m128 sum = _mm_mul_ps(column[0], _mm_broadcast_ss(&wx[0][k]));
#pragma GCC unroll 3
    for (int i = 1; i < 4; ++i)
        sum = _mm_fmadd_ps(column[i], _mm_broadcast_ss(&wx[i][k]), sum);
    __m128 const slack = _mm_set1_ps(kSlackHalves);
    lo = _mm_cvttps_epi32(_mm_sub_ps(sum, slack));
    hi = _mm_cvttps_epi32(_mm_add_ps(sum, slack));
}

// Two samples, k and k + 1, as EstimateOne takes them: the ends as words
// (sample k's four channels, then k + 1's), the window's column flags of
// each as [d0 & d2, d1 & d3] interleaved, the first pixels in dwords 0 and 1.
template <class Rows>
[[gnu::always_inline]] inline void EstimateTwo(Rows const* windows, float const (*wx)[4], float const (*wy)[4], int k,
                                               __m128i& lo, __m128i& hi, __m128i& level, __m128i& firsts)
{
    __m128i lo0, hi0, same0, first0, lo1, hi1, same1, first1;
    EstimateOne(windows[k], wx, wy, k, lo0, hi0, same0, first0);
    EstimateOne(windows[k + 1], wx, wy, k + 1, lo1, hi1, same1, first1);
    lo = _mm_packs_epi32(lo0, lo1);
    hi = _mm_packs_epi32(hi0, hi1);
    level = _mm_and_si128(_mm_unpacklo_epi32(same0, same1), _mm_unpackhi_epi32(same0, same1));
    firsts = _mm_blend_epi32(first0, first1, 0xA);
}

// The exact samples of the jobs of bad (bits 4 k to 4 k + 3 for job k, with
// its window windows[k] and its position q[k]) in v, each channel of level
// (per job as in v) the first pixel's of firsts.
template <class Rows>
[[gnu::noinline]] __m128i RedoHalves(__m128i v, unsigned bad, __m128i level, __m128i firsts, Rows const* windows,
                                     __m128d const* q)
{
    alignas(16) std::uint32_t out[4], lv[4], f[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(out), v);
    _mm_store_si128(reinterpret_cast<__m128i*>(lv), level);
    _mm_store_si128(reinterpret_cast<__m128i*>(f), firsts);
    for (int k = 0; k < 4; ++k)
        if (bad >> (4 * k) & 0xF) {
            std::uint32_t block[16];
            out[k] = (Exact(windows[k].At(q[k], block)) & ~lv[k]) | (f[k] & lv[k]);
        }
    return _mm_load_si128(reinterpret_cast<__m128i const*>(out));
}

// The four 8-bit samples of four jobs, window k over windows[k] and position
// q[k], exact in the bytes of wanted: estimated in single precision from
// FloatWeights; a channel level over its window is its level, one whose
// estimate's ends agree is their value, and a job with a channel of wanted
// that is neither is taken exactly.
template <class Rows>
[[gnu::always_inline]] inline __m128i SampleFour(Rows const* windows, __m128d const* q, __m128i wanted)
{
    // The fractions, exact in double: [tx, ty] of each, then the x of all
    // four and the y of all four.
    auto fraction = [](__m128d v) {
        return _mm_cvtpd_ps(_mm_sub_pd(v, _mm_round_pd(v, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC)));
    };
    __m128 const f01 = _mm_movelh_ps(fraction(q[0]), fraction(q[1]));
    __m128 const f23 = _mm_movelh_ps(fraction(q[2]), fraction(q[3]));
    __m128 wx[4], wy[4];
    FloatWeights(_mm_shuffle_ps(f01, f23, _MM_SHUFFLE(2, 0, 2, 0)), wx);
    FloatWeights(_mm_shuffle_ps(f01, f23, _MM_SHUFFLE(3, 1, 3, 1)), wy);
    alignas(16) float w[2][4][4];
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) {
        _mm_store_ps(w[0][k], wx[k]);
        _mm_store_ps(w[1][k], wy[k]);
    }
    // The sums broadcast the weights as they load them: spread out of
    // registers instead, each would take a shuffle.
    asm volatile("" : : "r"(w) : "memory");
    __m128i lo01, hi01, s01, f01w, lo23, hi23, s23, f23w;
    EstimateTwo(windows, w[0], w[1], 0, lo01, hi01, s01, f01w);
    EstimateTwo(windows, w[0], w[1], 2, lo23, hi23, s23, f23w);
    // Packing clamps the ends as the sampler clamps the sums.
    __m128i const low = _mm_packus_epi16(lo01, lo23), high = _mm_packus_epi16(hi01, hi23);
    __m128i const level = _mm_and_si128(_mm_unpacklo_epi64(s01, s23), _mm_unpackhi_epi64(s01, s23));
    __m128i const firsts = _mm_unpacklo_epi64(f01w, f23w);
    __m128i const known = _mm_or_si128(_mm_cmpeq_epi8(low, high), level);
    __m128i const out = _mm_blendv_epi8(low, firsts, level);
    auto const bad = static_cast<unsigned>(_mm_movemask_epi8(_mm_andnot_si128(known, wanted)));
    if (bad) [[unlikely]]
        return RedoHalves(out, bad, level, firsts, windows, q);
    return out;
}

#endif

#endif

#else

// The most samples taken together.
constexpr int kBatch = 8;

// The 8-bit samples of count jobs, exact in the channels of needed (bit c for
// channel c), each handed to put with its job's index.
template <class Put>
inline void Sample8(Job const* jobs, int count, int needed, Put&& put)
{
    for (int n = 0; n < count; ++n) {
        __m128d w[4];
        Weights(jobs[n].q, w);
        __m128i low, high, same;
        Estimate(jobs[n].p, jobs[n].stride, w, low, high, same);
        put(n, Settle(jobs[n], needed, low, high, same));
    }
}

#endif

} // namespace cubic

// The bicubic walk of the members of one depth, sampling a batch at a time
// (cubic::Sample; on SSE2 8 bits only), and with AVX-512 eight pixels of
// either depth at once wherever their windows lie in one tile (Eight), with
// AVX2 eight 16-bit ones (Eight16).
// Windows across a tile seam are gathered first; positions whose 4 x 4 window
// is not inside the source (where the sampler falls back to bilinear) go
// through WarpPixel.
template <class Source>
class FastBicubic {
public:
    using P = typename Source::PixelType;

    FastBicubic(Source const& source, warp::Reader<Source>& reader, WarpSetup const& s)
        : source_(source), reader_(reader), setup_(s), size_(source.Size())
    {
        usable_ = size_.x >= 4 && size_.y >= 4;
        mode_ = s.multiplyAlpha ? kMultiply : s.skipTransparent ? kSkipKeep : kKeep;
        if constexpr (kFlat) {
            if (usable_)
                SetWindow(0, 0, size_.x, size_.y, reinterpret_cast<unsigned char const*>(source.At(0, 0)),
                          source.RowBytes());
        }
    }

    bool Usable() const { return usable_; }

    template <bool Affine>
    void Run(P* pixels, int n, double& X, double& Y, double& D)
    {
        if (!pixels) {
            SkipRun<Affine>(n, X, Y, D, setup_);
            return;
        }
        switch (mode_) {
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
    static constexpr bool kFlat = std::is_same_v<Source, Image<P>>;
    static constexpr int kTile = TiledImage<P>::kTileSize;

    template <bool Affine, int M>
    void Walk(P* pixels, int n, double& X, double& Y, double& D)
    {
        __m128d const step = _mm_set_pd(setup_.m[3], setup_.m[0]);
        __m128d const dstep = _mm_set1_pd(setup_.m[6]);
        __m128d xy = _mm_set_pd(Y, X);
        __m128d dd = _mm_set1_pd(D);
        cubic::Job jobs[cubic::kBatch];
        P* targets[cubic::kBatch];
        int pending = 0;
        int first = 0;
#if TAVOLIN_WARP_HALVES
        if constexpr (sizeof(P) == 4)
            first = Groups<Affine, M>(pixels, n, xy, dd, step, dstep, jobs, targets, pending);
#endif
        for (int k = first, stop = n; k < n; stop = n) {
#if TAVOLIN_WARP_AVX512
            if (k + 8 <= n) {
                if (Eight<Affine, M>(pixels + k, xy, dd, step, dstep)) {
                    k += 8;
                    continue;
                }
                stop = k + 8;
            }
#elif TAVOLIN_WARP_AVX2
            if constexpr (sizeof(P) == 8) {
                if (k + 8 <= n) {
                    if (Eight16<Affine, M>(pixels + k, xy, dd, step, dstep)) {
                        k += 8;
                        continue;
                    }
                    stop = k + 8;
                }
            }
#endif
            for (; k < stop; ++k)
                One<Affine, M>(pixels[k], xy, dd, step, dstep, jobs, targets, pending);
        }
        if (pending)
            Finish<M>(jobs, targets, pending);
        X = _mm_cvtsd_f64(xy);
        Y = _mm_cvtsd_f64(_mm_unpackhi_pd(xy, xy));
        if constexpr (!Affine)
            D = _mm_cvtsd_f64(dd);
    }

    // The next pixel, d, sampled at once or added to the batch.
    template <bool Affine, int M>
    [[gnu::always_inline]] void One(P& d, __m128d& xy, __m128d& dd, __m128d step, __m128d dstep, cubic::Job* jobs,
                                    P** targets, int& pending)
    {
        {
            __m128d const q = Affine ? xy : _mm_div_pd(xy, dd);
            xy = _mm_add_pd(xy, step);
            if constexpr (!Affine)
                dd = _mm_add_pd(dd, dstep);
            if (M != kKeep && setup_.skipTransparent && d.a == 0)
                return;
            __m128i const i = _mm_cvttpd_epi32(q);
            // 1 <= trunc(v) <= size - 3: the sampler's whole window exists (a
            // position without an int reads INT_MIN and fails).
            unsigned const ix = static_cast<unsigned>(_mm_cvtsi128_si32(i)) - 1u;
            unsigned const iy = static_cast<unsigned>(_mm_cvtsi128_si32(_mm_shuffle_epi32(i, 1))) - 1u;
            if (ix > static_cast<unsigned>(size_.x - 4) || iy > static_cast<unsigned>(size_.y - 4)) [[unlikely]] {
                WarpPixel<kBicubicFilter>(reader_, d, _mm_cvtsd_f64(q), _mm_cvtsd_f64(_mm_unpackhi_pd(q, q)), setup_);
                return;
            }
            cubic::Job& job = jobs[pending];
            job.p = Window(static_cast<int>(ix), static_cast<int>(iy), pending, job.stride, job.base);
            job.q = q;
            targets[pending] = &d;
            if (++pending == cubic::kBatch) {
                Finish<M>(jobs, targets, cubic::kBatch);
                pending = 0;
            }
        }
    }

#if TAVOLIN_WARP_AVX512
    // The next eight pixels, from d on, sampled and stored at once where all
    // eight windows lie in the current one (a tile, or all of a flat source)
    // and inside the source, as One would sample and store each; otherwise
    // false, with nothing changed. The positions step as One steps them: a
    // register holds four pixels' [x, y], and four adds in each lane take it
    // on four pixels.
    template <bool Affine, int M>
    [[gnu::always_inline]] bool Eight(P* d, __m128d& xy, __m128d& dd, __m128d step, __m128d dstep)
    {
        if (!base_)
            return false;
        __m256d const step2 = _mm256_broadcast_pd(&step);
        __m512d const step4 = _mm512_broadcast_f64x2(step);
        __m256d const xy01 = _mm256_set_m128d(_mm_add_pd(xy, step), xy);
        __m512d const xyA =
            _mm512_insertf64x4(_mm512_castpd256_pd512(xy01), _mm256_add_pd(_mm256_add_pd(xy01, step2), step2), 1);
        __m512d const xyB = _mm512_add_pd(_mm512_add_pd(_mm512_add_pd(_mm512_add_pd(xyA, step4), step4), step4), step4);
        __m512d qA = xyA, qB = xyB;
        __m512d ddB = _mm512_setzero_pd();
        if constexpr (!Affine) {
            __m256d const dstep2 = _mm256_broadcast_pd(&dstep);
            __m512d const dstep4 = _mm512_broadcast_f64x2(dstep);
            __m256d const dd01 = _mm256_set_m128d(_mm_add_pd(dd, dstep), dd);
            __m512d const ddA =
                _mm512_insertf64x4(_mm512_castpd256_pd512(dd01), _mm256_add_pd(_mm256_add_pd(dd01, dstep2), dstep2), 1);
            ddB = _mm512_add_pd(_mm512_add_pd(_mm512_add_pd(_mm512_add_pd(ddA, dstep4), dstep4), dstep4), dstep4);
            qA = _mm512_div_pd(xyA, ddA);
            qB = _mm512_div_pd(xyB, ddB);
        }
        // [ix, iy] of each pixel less one: 0 <= v <= size - 4 for the whole
        // window (a position without an int reads INT_MIN and fails), and
        // from the current window's origin within its limits.
        __m512i const at = _mm512_sub_epi32(
            _mm512_inserti64x4(_mm512_castsi256_si512(_mm512_cvttpd_epi32(qA)), _mm512_cvttpd_epi32(qB), 1),
            _mm512_set1_epi32(1));
        __m512i const r = _mm512_sub_epi32(at, Pairs(static_cast<unsigned>(x0_), static_cast<unsigned>(y0_)));
        __mmask16 const inside =
            _mm512_cmple_epu32_mask(at, Pairs(static_cast<unsigned>(size_.x - 4), static_cast<unsigned>(size_.y - 4)))
            & _mm512_cmple_epu32_mask(r, Pairs(limX_, limY_));
        if (inside != 0xFFFF)
            return false;
        xy = _mm_add_pd(_mm512_extractf64x2_pd(xyB, 3), step);
        if constexpr (!Affine)
            dd = _mm_add_pd(_mm512_extractf64x2_pd(ddB, 3), dstep);
        // Each window's first byte: dy rows and dx pixels into the current window.
        alignas(64) unsigned char const* p[8];
        __m512i const rows = _mm512_mul_epu32(_mm512_srli_epi64(r, 32), _mm512_set1_epi64(stride_));
        __m512i const columns =
            _mm512_slli_epi64(_mm512_and_si512(r, _mm512_set1_epi64(0xFFFFFFFF)), sizeof(P) == 4 ? 2 : 3);
        _mm512_store_si512(p,
                           _mm512_add_epi64(_mm512_set1_epi64(reinterpret_cast<std::intptr_t>(base_)),
                                            _mm512_add_epi64(rows, columns)));
        if constexpr (sizeof(P) == 4)
            Eight8<M>(d, p, qA, qB);
        else
            Eight16<M>(d, p, qA, qB);
        return true;
    }

    // Eight's 8-bit samples from their windows p, at the positions qA and qB.
    template <int M>
    [[gnu::always_inline]] void Eight8(P* d, unsigned char const* const* p, __m512d qA, __m512d qB)
    {
        __m256i const old = _mm256_loadu_si256(reinterpret_cast<__m256i const*>(d));
        __m256i const alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
        __mmask8 const write =
            M != kKeep && setup_.skipTransparent ? _mm256_test_epi32_mask(old, alpha) : __mmask8(0xFF);
        if (!write)
            return;
        std::ptrdiff_t const strides[8] = {stride_, stride_, stride_, stride_, stride_, stride_, stride_, stride_};
        cubic::Weights8 weights[8];
        cubic::WeighFour(qA, weights);
        cubic::WeighFour(qB, weights + 4);
        // The sums read the weights back from memory, broadcast as they are
        // loaded: spread out of registers instead, each would take a shuffle.
        asm volatile("" : : "r"(weights) : "memory");
        cubic::FetchAhead(p[0], p[7], stride_);
        // The sample's alpha matters only when it is multiplied in.
        unsigned const wanted = M == kMultiply ? 0xFFFFu : 0x7777u;
        __m128i half[2];
#pragma GCC unroll 2
        for (int h = 0; h < 2; ++h) {
            __m512i low, high, firsts;
            __mmask16 level;
            cubic::Estimate4(p + 4 * h, strides, weights + 4 * h, low, high, level, firsts);
            unsigned bad;
            half[h] = cubic::Settle4(low, high, level, firsts, wanted, bad);
            if (bad) [[unlikely]] {
                alignas(64) double q[8];
                _mm512_store_pd(q, h ? qB : qA);
                cubic::Job group[4];
                for (int k = 0; k < 4; ++k)
                    group[k] = cubic::Job{p[4 * h + k], stride_, _mm_load_pd(q + 2 * k), base_};
                half[h] = cubic::Redo(half[h], bad, level, group);
            }
        }
        __m256i const samples = _mm256_set_m128i(half[1], half[0]);
        __m256i out;
        if constexpr (M == kMultiply) {
            // alpha = trunc(old / 255 * a), in doubles as WarpPixel has it.
            __m512d const was = _mm512_cvtepi32_pd(_mm256_srli_epi32(old, 24));
            __m512d const now = _mm512_cvtepi32_pd(_mm256_srli_epi32(samples, 24));
            __m256i const a = _mm512_cvttpd_epi32(_mm512_mul_pd(_mm512_div_pd(was, _mm512_set1_pd(255.0)), now));
            out = _mm256_ternarylogic_epi32(samples, _mm256_slli_epi32(a, 24), alpha, 0xD8);
        } else {
            out = _mm256_ternarylogic_epi32(samples, old, alpha, 0xD8); // alpha bits from old
        }
        _mm256_mask_storeu_epi32(d, write, out);
    }

    // Eight's 16-bit samples from their windows p, at the positions qA and qB.
    template <int M>
    [[gnu::always_inline]] void Eight16(P* d, unsigned char const* const* p, __m512d qA, __m512d qB)
    {
        __m512i const old = _mm512_loadu_si512(d);
        __m512i const alpha = _mm512_set1_epi64(static_cast<long long>(0xFFFF000000000000ull));
        __mmask8 const write =
            M != kKeep && setup_.skipTransparent ? _mm512_test_epi64_mask(old, alpha) : __mmask8(0xFF);
        if (!write)
            return;
        __m512d w[2][4];
        cubic::Weights4(qA, w[0]);
        cubic::Weights4(qB, w[1]);
        alignas(64) double weights[2][4][8];
        for (int h = 0; h < 2; ++h)
            for (int k = 0; k < 4; ++k)
                _mm512_store_pd(weights[h][k], w[h][k]);
        // As in Eight8: the sums broadcast the weights as they load them.
        asm volatile("" : : "r"(weights) : "memory");
        cubic::FetchAhead(p[0], p[7], stride_, 32);
        // The sample's alpha matters only when it is multiplied in.
        unsigned const wanted = M == kMultiply ? 0xFFFFu : 0x7777u;
        __m256i half[2];
#pragma GCC unroll 2
        for (int h = 0; h < 2; ++h) {
            __m512i low, high;
            cubic::Estimate16x4(p + 4 * h, stride_, w[h], &weights[h][0][0], low, high);
            unsigned doubtful, unsure;
            half[h] = cubic::Settle16x4(low, high, wanted, doubtful, unsure);
            if (doubtful) [[unlikely]]
                half[h] = cubic::Redo16(half[h], doubtful, unsure, p + 4 * h, stride_, h ? qB : qA);
        }
        __m512i const samples = _mm512_inserti64x4(_mm512_castsi256_si512(half[0]), half[1], 1);
        __m512i out;
        if constexpr (M == kMultiply) {
            // alpha = trunc(old / kMax * a), in doubles as WarpPixel has it,
            // its low 16 bits kept as the conversion to the channel keeps them.
            __m512d const was = _mm512_cvtepi64_pd(_mm512_srli_epi64(old, 48));
            __m512d const now = _mm512_cvtepi64_pd(_mm512_srli_epi64(samples, 48));
            __m512i const a =
                _mm512_cvttpd_epi64(_mm512_mul_pd(_mm512_div_pd(was, _mm512_set1_pd(PixelTraits<P>::kMax)), now));
            out = _mm512_ternarylogic_epi64(samples, _mm512_slli_epi64(a, 48), alpha, 0xD8);
        } else {
            out = _mm512_ternarylogic_epi64(samples, old, alpha, 0xD8); // alpha bits from old
        }
        _mm512_mask_storeu_epi64(d, write, out);
    }

    // [x, y] in every 64-bit lane.
    static __m512i Pairs(unsigned x, unsigned y)
    {
        return _mm512_set1_epi64(static_cast<long long>((std::uint64_t(y) << 32) | x));
    }
#endif

#if TAVOLIN_WARP_AVX2 && !TAVOLIN_WARP_AVX512
    // The next eight 16-bit pixels, from d on, sampled and stored at once
    // where all eight windows lie in the current one and inside the source,
    // as One would sample and store each; otherwise false, with nothing
    // changed. The positions step as One steps them.
    template <bool Affine, int M>
    [[gnu::always_inline]] bool Eight16(P* d, __m128d& xy, __m128d& dd, __m128d step, __m128d dstep)
    {
        if (!base_)
            return false;
        __m128d xyNext = xy, ddNext = dd;
        __m256d q[4];
        Positions8<Affine>(xyNext, ddNext, step, dstep, q);
        // [ix, iy] of each pixel less one, as Eight checks them; unsigned
        // comparisons as the greater of two unsigned values.
        __m256i const one = _mm256_set1_epi32(1);
        __m256i const first =
            _mm256_sub_epi32(_mm256_set_m128i(_mm256_cvttpd_epi32(q[1]), _mm256_cvttpd_epi32(q[0])), one);
        __m256i const second =
            _mm256_sub_epi32(_mm256_set_m128i(_mm256_cvttpd_epi32(q[3]), _mm256_cvttpd_epi32(q[2])), one);
        __m256i const last = Pairs(size_.x - 4, size_.y - 4), origin = Pairs(x0_, y0_);
        __m256i const limit = Pairs(static_cast<int>(limX_), static_cast<int>(limY_));
        alignas(32) std::int32_t at[16];
        _mm256_store_si256(reinterpret_cast<__m256i*>(at), _mm256_sub_epi32(first, origin));
        _mm256_store_si256(reinterpret_cast<__m256i*>(at + 8), _mm256_sub_epi32(second, origin));
        __m256i const in = _mm256_and_si256(
            _mm256_and_si256(Within(first, last), Within(second, last)),
            _mm256_and_si256(Within(_mm256_load_si256(reinterpret_cast<__m256i const*>(at)), limit),
                             Within(_mm256_load_si256(reinterpret_cast<__m256i const*>(at + 8)), limit)));
        if (_mm256_movemask_epi8(in) != -1)
            return false;
        xy = xyNext;
        dd = ddNext;
        unsigned char const* p[8];
        for (int j = 0; j < 8; ++j)
            p[j] = base_ + static_cast<std::ptrdiff_t>(at[2 * j + 1]) * stride_
                + static_cast<std::ptrdiff_t>(at[2 * j]) * static_cast<std::ptrdiff_t>(sizeof(P));
        // The sample's alpha matters only when it is multiplied in.
        int const needed = M == kMultiply ? 0xF : 0x7;
        alignas(32) P samples[8];
        unsigned doubts[8];
#if TAVOLIN_WARP_HALVES
        // Four pixels a group, lane by lane 0, 2, 1, 3. Each weight is
        // within 16 units of 2^-53 of the sampler's (at most six roundings
        // of values below 2.5), so a sum moves by at most 65535 * 2 * 1.25 *
        // 4 * 32 * 2^-53 < 2^-28.
        cubic::RowWeights w[2];
#pragma GCC unroll 2
        for (int h = 0; h < 2; ++h)
            cubic::WeighRows(_mm256_unpacklo_pd(q[2 * h], q[2 * h + 1]), _mm256_unpackhi_pd(q[2 * h], q[2 * h + 1]),
                             w[h]);
        // The sums broadcast the weights as they load them: spread out of
        // registers instead, each would take a shuffle.
        asm volatile("" : : "r"(w) : "memory");
        cubic::FetchAhead(p[0], p[7], stride_, 32);
#pragma GCC unroll 4
        for (int g = 0; g < 4; ++g) {
            cubic::RowWeights const& group = w[g >> 1];
            int const lane = g & 1;
            cubic::Settled(cubic::EstimateRows(p[2 * g], stride_, group, lane),
                           cubic::EstimateRows(p[2 * g + 1], stride_, group, lane + 2), 2 * g, 2 * g + 1, needed,
                           samples, doubts, cubic::kSlackRows);
        }
#else
        // Per pair of pixels, weight k as [wxA, wyA, wxB, wyB].
        alignas(32) double w[4][4][4];
        for (int g = 0; g < 4; ++g) {
            __m256d ws[4];
            cubic::Weights2(q[g], ws);
            for (int k = 0; k < 4; ++k)
                _mm256_store_pd(w[g][k], ws[k]);
        }
        cubic::FetchAhead(p[0], p[7], stride_, 32);
        for (int g = 0; g < 4; ++g)
            cubic::Settled(cubic::Estimate1<cubic::SourcePixels>(p[2 * g], stride_, &w[g][0][0], 0),
                           cubic::Estimate1<cubic::SourcePixels>(p[2 * g + 1], stride_, &w[g][0][0], 2), 2 * g,
                           2 * g + 1, needed, samples, doubts);
#endif
        for (int j = 0; j < 8; ++j)
            if (doubts[j] >> 4) [[unlikely]] {
                alignas(16) double at2[4];
                _mm256_store_pd(at2, q[j / 2]);
                cubic::Decide16(p[j], stride_, _mm_load_pd(at2 + 2 * (j & 1)), doubts[j] & 0xF,
                                reinterpret_cast<std::uint16_t*>(&samples[j]));
            }
        if constexpr (M == kMultiply) {
            for (int j = 0; j < 8; ++j)
                StoreInside<kStoreMultiply>(d[j], samples[j], setup_);
        } else {
            constexpr int kRule = M == kKeep ? kStoreKeep : kStoreSkipKeep;
            __m256i const alpha = _mm256_set1_epi64x(static_cast<long long>(0xFFFF000000000000ull));
            StoreKept<kRule>(d, _mm256_load_si256(reinterpret_cast<__m256i const*>(samples)), alpha);
            StoreKept<kRule>(d + 4, _mm256_load_si256(reinterpret_cast<__m256i const*>(samples + 4)), alpha);
        }
        return true;
    }

    // All ones where v <= top, unsigned.
    static __m256i Within(__m256i v, __m256i top)
    {
        return _mm256_cmpeq_epi32(_mm256_max_epu32(v, top), top);
    }

    // [x, y] in every pair of 32-bit lanes.
    static __m256i Pairs(int x, int y)
    {
        return _mm256_set1_epi64x(
            static_cast<long long>((std::uint64_t(static_cast<unsigned>(y)) << 32) | static_cast<unsigned>(x)));
    }
#endif

#if TAVOLIN_WARP_HALVES
    // The current window as the groups of four use it: [ix, iy] less origin
    // lie within limit (unsigned) where the whole window from (ix - 1,
    // iy - 1) does; scale is the word pair (4, stride) for rows narrow and
    // few enough for the words. base is null for no window.
    struct Frame {
        __m128i origin, limit, scale;
        unsigned char const* base;
        std::ptrdiff_t stride;
        bool narrow;
    };

    Frame Framed() const
    {
        bool const narrow = stride_ <= 32767 && limY_ <= 32767;
        return {Pairs128(x0_ + 1, y0_ + 1),
                Pairs128(static_cast<int>(limX_), static_cast<int>(limY_)),
                _mm_set1_epi32(static_cast<int>(narrow ? (stride_ << 16) | 4 : 0)),
                base_,
                stride_,
                narrow};
    }

    // [x, y] in every pair of 32-bit lanes.
    static __m128i Pairs128(int x, int y)
    {
        return _mm_set1_epi64x(
            static_cast<long long>((std::uint64_t(static_cast<unsigned>(y)) << 32) | static_cast<unsigned>(x)));
    }

    // The positions of the next four pixels, stepped as One steps them.
    template <bool Affine>
    [[gnu::always_inline]] static void Positions4(__m128d& xy, __m128d& dd, __m128d step, __m128d dstep, __m128d q[4])
    {
#pragma GCC unroll 4
        for (int k = 0; k < 4; ++k) {
            q[k] = Affine ? xy : _mm_div_pd(xy, dd);
            xy = _mm_add_pd(xy, step);
            if constexpr (!Affine)
                dd = _mm_add_pd(dd, dstep);
        }
    }

    // As much of the run as whole groups of four 8-bit pixels, each group's
    // positions worked out a group ahead, so that the divider runs while the
    // group before is summed; returns the pixels done. A group whose windows
    // all lie in the current one is sampled at once (Group), one across tile
    // seams from the tiles (Across); any other goes pixel by pixel through
    // One, from the same positions.
    template <bool Affine, int M>
    int Groups(P* pixels, int n, __m128d& xy, __m128d& dd, __m128d step, __m128d dstep, cubic::Job* jobs, P** targets,
               int& pending)
    {
        int const groups = n / 4;
        if (groups == 0)
            return 0;
        Frame f = Framed();
        for (int g = 0; g < groups; ++g) {
            __m128d x = xy, e = dd;
            __m128d now[4];
            Positions4<Affine>(xy, dd, step, dstep, now);
            P* const d = pixels + 4 * g;
            if (Group<M>(d, f, now)) [[likely]]
                continue;
            if constexpr (!kFlat) {
                if (Across<M>(d, now)) {
                    f = Framed();
                    continue;
                }
            }
            for (int k = 0; k < 4; ++k)
                One<Affine, M>(d[k], x, e, step, dstep, jobs, targets, pending);
            f = Framed();
        }
        return 4 * groups;
    }

    // Four 8-bit pixels, from d on, at the positions q, sampled and stored at
    // once where all four windows lie in the window f (which lies inside the
    // source), as One would sample and store each; otherwise false, with
    // nothing changed.
    template <int M>
    [[gnu::always_inline]] bool Group(P* d, Frame const& f, __m128d const q[4])
    {
        // [ix, iy] of each from the window's origin plus one (a position
        // without an int reads INT_MIN and fails).
        __m128i const r01 = _mm_sub_epi32(_mm_unpacklo_epi64(_mm_cvttpd_epi32(q[0]), _mm_cvttpd_epi32(q[1])), f.origin);
        __m128i const r23 = _mm_sub_epi32(_mm_unpacklo_epi64(_mm_cvttpd_epi32(q[2]), _mm_cvttpd_epi32(q[3])), f.origin);
        __m128i const in = _mm_and_si128(_mm_cmpeq_epi32(_mm_max_epu32(r01, f.limit), f.limit),
                                         _mm_cmpeq_epi32(_mm_max_epu32(r23, f.limit), f.limit));
        if (!f.base || _mm_movemask_epi8(in) != 0xFFFF)
            return false;
        cubic::Strided windows[4];
        if (f.narrow) [[likely]] {
            alignas(16) std::uint32_t o[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(o), _mm_madd_epi16(_mm_packs_epi32(r01, r23), f.scale));
#pragma GCC unroll 4
            for (int k = 0; k < 4; ++k)
                windows[k] = {f.base + o[k], f.stride};
        } else {
            alignas(16) std::int32_t r[8];
            _mm_store_si128(reinterpret_cast<__m128i*>(r), r01);
            _mm_store_si128(reinterpret_cast<__m128i*>(r + 4), r23);
            for (int k = 0; k < 4; ++k)
                windows[k] = {f.base + static_cast<std::ptrdiff_t>(r[2 * k + 1]) * f.stride
                                  + static_cast<std::ptrdiff_t>(r[2 * k]) * 4,
                              f.stride};
        }
        Store4<M>(d, cubic::SampleFour(windows, q, Wanted<M>()));
        return true;
    }

    // Four 8-bit pixels whose windows all lie inside the source but not all
    // in the current window (they cross a tile seam, or reach into the next
    // tile), sampled and stored as One would: each window row read from the
    // tile holding it, or gathered where it crosses a tile's right edge. The
    // tile holding the last window becomes the current window. False, with
    // nothing changed, where a window is not inside the source.
    template <int M>
    [[gnu::noinline]] bool Across(P* d, __m128d const q[4])
    {
        alignas(16) std::int32_t at[8];
        __m128i const one = _mm_set1_epi32(1);
        _mm_store_si128(reinterpret_cast<__m128i*>(at),
                        _mm_sub_epi32(_mm_unpacklo_epi64(_mm_cvttpd_epi32(q[0]), _mm_cvttpd_epi32(q[1])), one));
        _mm_store_si128(reinterpret_cast<__m128i*>(at + 4),
                        _mm_sub_epi32(_mm_unpacklo_epi64(_mm_cvttpd_epi32(q[2]), _mm_cvttpd_epi32(q[3])), one));
        // 0 <= ix - 1 <= size - 4 for the whole window (INT_MIN fails too).
        for (int k = 0; k < 4; ++k)
            if (static_cast<unsigned>(at[2 * k]) > static_cast<unsigned>(size_.x - 4)
                || static_cast<unsigned>(at[2 * k + 1]) > static_cast<unsigned>(size_.y - 4))
                return false;
        cubic::Listed windows[4];
        alignas(16) std::uint32_t gathered[4][4][4];
        if (!AcrossTwo(at, windows, gathered)) {
            for (int k = 0; k < 4; ++k)
                for (int j = 0; j < 4; ++j) {
                    int const x = at[2 * k], y = at[2 * k + 1] + j;
                    int const seam = (x + 3) & ~(kTile - 1); // the first column of the tile holding x + 3
                    if (seam <= x) {
                        windows[k].row[j] = Address(x, y);
                        continue;
                    }
                    int const left = seam - x;
                    std::memcpy(gathered[k][j], Address(x, y), 4 * static_cast<std::size_t>(left));
                    std::memcpy(gathered[k][j] + left, Address(seam, y), 4 * static_cast<std::size_t>(4 - left));
                    windows[k].row[j] = reinterpret_cast<unsigned char const*>(gathered[k][j]);
                }
        }
        Store4<M>(d, cubic::SampleFour(windows, q, Wanted<M>()));
        Follow(at[6], at[7]);
        return true;
    }

    // The rows of the windows from at (each inside the source) where they
    // all lie in two columns and two rows of tiles, the tiles looked up once
    // each and the rows crossing a column seam gathered into gathered;
    // otherwise false, with windows unset. (The common case: a tile seam or
    // corner between the four.)
    bool AcrossTwo(std::int32_t const* at, cubic::Listed* windows, std::uint32_t (*gathered)[4][4])
    {
        int x0 = at[0], x1 = at[0], y0 = at[1], y1 = at[1];
        for (int k = 1; k < 4; ++k) {
            x0 = std::min(x0, at[2 * k]);
            x1 = std::max(x1, at[2 * k]);
            y0 = std::min(y0, at[2 * k + 1]);
            y1 = std::max(y1, at[2 * k + 1]);
        }
        // The first column and row of the right and lower tiles (those of
        // the left and upper ones where the windows stay in one).
        int const seamX = (x1 + 3) & ~(kTile - 1), seamY = (y1 + 3) & ~(kTile - 1);
        int const leftX = x0 & ~(kTile - 1), topY = y0 & ~(kTile - 1);
        if (seamX - leftX > kTile || seamY - topY > kTile)
            return false;
        // Pixel (x, y) of tile [lower][right] at origin + y stride + x step;
        // an absent tile's steps are 0, its origin a row of default pixels.
        std::intptr_t origin[2][2];
        std::ptrdiff_t stride[2][2], step[2][2];
        for (int b = seamY == topY; b < 2; ++b)
            for (int a = seamX == leftX; a < 2; ++a) {
                int const tx = a ? seamX : leftX, ty = b ? seamY : topY;
                Image<P> const* tile = source_.GetTile(tx, ty);
                if (!tile) {
                    origin[b][a] = reinterpret_cast<std::intptr_t>(defaults_);
                    stride[b][a] = step[b][a] = 0;
                    continue;
                }
                // A crossing row reads four pixels from its right tile.
                if (a && seamX != leftX && tile->Size().x < 4)
                    return false;
                stride[b][a] = tile->RowBytes();
                step[b][a] = sizeof(P);
                origin[b][a] = reinterpret_cast<std::intptr_t>(tile->At(0, 0)) - ty * stride[b][a] - tx * step[b][a];
            }
        auto const address = [&](int b, int a, int x, int y) {
            return reinterpret_cast<unsigned char const*>(origin[b][a] + y * stride[b][a] + x * step[b][a]);
        };
        for (int k = 0; k < 4; ++k) {
            int const x = at[2 * k], y = at[2 * k + 1];
            int const a = x >= seamX, left = seamX - x;
            if (a || left >= 4) {
#pragma GCC unroll 4
                for (int j = 0; j < 4; ++j)
                    windows[k].row[j] = address(y + j >= seamY, a, x, y + j);
                continue;
            }
            // The left tile's last left pixels, then the right tile's first.
            __m128i const fromLeft = _mm_load_si128(reinterpret_cast<__m128i const*>(kSeamShuffles[left - 1].data()));
            __m128i const fromRight = _mm_load_si128(reinterpret_cast<__m128i const*>(kSeamShuffles[left + 2].data()));
#pragma GCC unroll 4
            for (int j = 0; j < 4; ++j) {
                int const b = y + j >= seamY;
                __m128i const l = _mm_loadu_si128(reinterpret_cast<__m128i const*>(address(b, 0, seamX - 4, y + j)));
                __m128i const r = _mm_loadu_si128(reinterpret_cast<__m128i const*>(address(b, 1, seamX, y + j)));
                _mm_store_si128(reinterpret_cast<__m128i*>(gathered[k][j]),
                                _mm_or_si128(_mm_shuffle_epi8(l, fromLeft), _mm_shuffle_epi8(r, fromRight)));
                windows[k].row[j] = reinterpret_cast<unsigned char const*>(gathered[k][j]);
            }
        }
        if (seamX != leftX) {
            // The right tile's rows the next output rows will enter it by,
            // which the hardware prefetcher, running along the left tile's,
            // misses. (Only addresses: a prefetch past the tile reads nothing.)
            for (int y = y1 + 4; y < y1 + 6; ++y)
                for (int x = seamX; x < seamX + 32; x += 16)
                    _mm_prefetch(reinterpret_cast<char const*>(address(y >= seamY, 1, x, y)), _MM_HINT_T0);
        }
        return true;
    }

    // Byte shuffles of a row crossing a column seam left pixels (1 to 3)
    // from its start: at left - 1, the last left pixels of the four before the
    // seam to the front; at left + 2, the first 4 - left after it behind them.
    alignas(16) static constexpr std::array<std::array<std::int8_t, 16>, 6> kSeamShuffles = [] {
        std::array<std::array<std::int8_t, 16>, 6> t{};
        for (int left = 1; left <= 3; ++left)
            for (int i = 0; i < 16; ++i) {
                int const from = 16 - 4 * left + i; // the byte of the row before the seam
                t[left - 1][i] = static_cast<std::int8_t>(i < 4 * left ? from : -1);
                t[left + 2][i] = static_cast<std::int8_t>(i < 4 * left ? -1 : i - 4 * left);
            }
        return t;
    }();

    // The bytes of a sample that matter: its alpha only when it is
    // multiplied in.
    template <int M>
    static __m128i Wanted()
    {
        return M == kMultiply ? _mm_set1_epi8(-1) : _mm_set1_epi32(0x00FFFFFF);
    }

    // Stores four 8-bit samples whose positions were inside the source by the
    // call's alpha rule.
    template <int M>
    [[gnu::always_inline]] void Store4(P* d, __m128i samples)
    {
        if constexpr (M == kMultiply) {
            alignas(16) P s[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(s), samples);
            for (int k = 0; k < 4; ++k)
                StoreInside<kStoreMultiply>(d[k], s[k], setup_);
        } else {
            __m128i const alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
            __m128i const old = _mm_loadu_si128(reinterpret_cast<__m128i const*>(d));
            __m128i keep = alpha;
            if constexpr (M == kSkipKeep)
                keep = _mm_or_si128(keep, _mm_cmpeq_epi32(_mm_and_si128(old, alpha), _mm_setzero_si128()));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_blendv_epi8(samples, old, keep));
        }
    }

    // The first byte of pixel (x, y) of a tiled source, inside it, in the tile
    // holding it: at least the rest of the tile's row follows. In an absent
    // tile, a row of default pixels.
    unsigned char const* Address(int x, int y)
    {
        int const col = x / kTile, row = y / kTile;
        int slot = 0;
        if (col != seen_[0].col || row != seen_[0].row) {
            slot = 1;
            if (col != seen_[1].col || row != seen_[1].row) {
                seen_[1] = seen_[0];
                Seen& s = seen_[0];
                slot = 0;
                Image<P> const* tile = source_.GetTile(x, y);
                s.col = col;
                s.row = row;
                s.base = tile ? reinterpret_cast<unsigned char const*>(tile->At(0, 0)) : nullptr;
                s.stride = tile ? tile->RowBytes() : 0;
            }
        }
        Seen const& s = seen_[slot];
        if (!s.base)
            return reinterpret_cast<unsigned char const*>(defaults_);
        return s.base + static_cast<std::ptrdiff_t>(y - row * kTile) * s.stride
            + static_cast<std::ptrdiff_t>(x - col * kTile) * static_cast<std::ptrdiff_t>(sizeof(P));
    }

    // Makes the tile holding (x, y) the current window where the window from
    // (x, y) lies in it.
    void Follow(int x, int y)
    {
        if (base_ && static_cast<unsigned>(x - x0_) <= limX_ && static_cast<unsigned>(y - y0_) <= limY_)
            return;
        Image<P> const* tile = source_.GetTile(x, y);
        int const x0 = x & ~(kTile - 1), y0 = y & ~(kTile - 1);
        if (tile && x + 3 < x0 + tile->Size().x && y + 3 < y0 + tile->Size().y)
            SetWindow(x0, y0, tile->Size().x, tile->Size().y, reinterpret_cast<unsigned char const*>(tile->At(0, 0)),
                      tile->RowBytes());
    }

    // Tiles that Address found lately: column, row and (null for an absent
    // tile) first byte and row step.
    struct Seen {
        int col = -1, row = -1;
        unsigned char const* base = nullptr;
        std::ptrdiff_t stride = 0;
    };
    Seen seen_[2];
    // Four default pixels, the row of an absent tile.
    alignas(16) P defaults_[4] = {PixelTraits<P>::Default(), PixelTraits<P>::Default(), PixelTraits<P>::Default(),
                                  PixelTraits<P>::Default()};
#endif

    // Samples and stores count pixels whose positions were inside the source.
    template <int M>
    [[gnu::always_inline]] void Finish(cubic::Job const* jobs, P* const* targets, int count)
    {
        if constexpr (sizeof(P) == 4) {
            // The sample's alpha matters only when it is multiplied in.
            cubic::Sample8(jobs, count, M == kMultiply ? 0xF : 0x7, [targets](int n, std::uint32_t sample) {
                P& d = *targets[n];
                if constexpr (M == kMultiply) {
                    P out = std::bit_cast<P>(sample);
                    out.a = static_cast<std::uint8_t>(static_cast<double>(d.a) / 255.0 * out.a);
                    d = out;
                } else {
                    d = std::bit_cast<P>((sample & 0x00FFFFFFu) | (std::bit_cast<std::uint32_t>(d) & 0xFF000000u));
                }
            });
        } else {
#if TAVOLIN_WARP_AVX2 // (16 bits have no batched path on SSE2)
            using C = typename PixelTraits<P>::Channel;
            P samples[cubic::kBatch];
            // The sample's alpha matters only when it is multiplied in.
            cubic::Sample(jobs, count, M == kMultiply ? 0xF : 0x7, samples);
            for (int n = 0; n < count; ++n) {
                P& d = *targets[n];
                C const old = d.a;
                d = samples[n];
                if constexpr (M == kMultiply)
                    d.a = static_cast<C>(static_cast<double>(old) / PixelTraits<P>::kMax * static_cast<double>(d.a));
                else
                    d.a = old;
            }
#endif
        }
    }

    void SetWindow(int x0, int y0, int w, int h, unsigned char const* base, std::ptrdiff_t stride)
    {
        x0_ = x0;
        y0_ = y0;
        limX_ = static_cast<unsigned>(w - 4);
        limY_ = static_cast<unsigned>(h - 4);
        base_ = base;
        stride_ = stride;
    }

    // The first byte of the 4 x 4 window from (x, y), inside the source, and
    // its row step: in the current tile (whose first byte goes to tile), or
    // gathered into block slot when it crosses a seam (tile null).
    [[gnu::always_inline]] unsigned char const* Window(int x, int y, int slot, std::ptrdiff_t& stride,
                                                       unsigned char const*& tile)
    {
        unsigned const dx = static_cast<unsigned>(x - x0_), dy = static_cast<unsigned>(y - y0_);
        if (base_ && dx <= limX_ && dy <= limY_) [[likely]] {
            stride = stride_;
            tile = base_;
            return base_ + static_cast<std::ptrdiff_t>(dy) * stride_ + static_cast<std::ptrdiff_t>(dx) * sizeof(P);
        }
        return Find(x, y, slot, stride, tile);
    }

    [[gnu::noinline]] unsigned char const* Find(int x, int y, int slot, std::ptrdiff_t& stride,
                                                unsigned char const*& base)
    {
        P* block = blocks_[slot];
        if constexpr (!kFlat) {
            Image<P> const* tile = source_.GetTile(x, y);
            int const x0 = x & ~(kTile - 1), y0 = y & ~(kTile - 1);
            if (tile && x + 3 < x0 + tile->Size().x && y + 3 < y0 + tile->Size().y) {
                SetWindow(x0, y0, tile->Size().x, tile->Size().y,
                          reinterpret_cast<unsigned char const*>(tile->At(0, 0)), tile->RowBytes());
                return Window(x, y, slot, stride, base);
            }
            // Across a seam (or in an absent tile): at most four tiles, split
            // at the first column and row of the right and lower ones.
            int const seamX = (x + 3) & ~(kTile - 1), seamY = (y + 3) & ~(kTile - 1);
            Image<P> const* tiles[2][2];
            for (int b = 0; b < 2; ++b)
                for (int a = 0; a < 2; ++a)
                    tiles[b][a] = source_.GetTile(a ? x + 3 : x, b ? y + 3 : y);
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i) {
                    int const px = x + i, py = y + j;
                    Image<P> const* t = tiles[py >= seamY][px >= seamX];
                    block[4 * j + i] = t ? *t->At(px & (kTile - 1), py & (kTile - 1)) : PixelTraits<P>::Default();
                }
        }
        stride = 4 * sizeof(P);
        base = nullptr;
        return reinterpret_cast<unsigned char const*>(block);
    }

    Source const& source_;
    warp::Reader<Source>& reader_;
    WarpSetup const& setup_;
    Point<int> size_;
    bool usable_ = false;
    int mode_ = kKeep;
    // The current window (a tile, or the whole of a flat source).
    unsigned char const* base_ = nullptr;
    std::ptrdiff_t stride_ = 0;
    int x0_ = 0, y0_ = 0;
    unsigned limX_ = 0, limY_ = 0;
    alignas(16) P blocks_[cubic::kBatch][16];
};

#endif

#if TAVOLIN_WARP_SSE2

// The source positions of a row two pixels at a time, stepped exactly as the
// per-pixel rule steps them: q receives sx, sy of the first and of the second.
template <bool Affine>
[[gnu::always_inline]] inline void PositionPair(__m128d& xy, __m128d& dd, __m128d step, __m128d dstep, double* q)
{
    __m128d const a = xy, da = dd;
    xy = _mm_add_pd(xy, step);
    if constexpr (!Affine)
        dd = _mm_add_pd(dd, dstep);
    __m128d const b = xy, db = dd;
    xy = _mm_add_pd(xy, step);
    if constexpr (!Affine)
        dd = _mm_add_pd(dd, dstep);
#if TAVOLIN_WARP_AVX2
    __m256d v = _mm256_set_m128d(b, a);
    if constexpr (!Affine)
        v = _mm256_div_pd(v, _mm256_set_m128d(db, da));
    _mm256_storeu_pd(q, v);
#else
    _mm_storeu_pd(q, Affine ? a : _mm_div_pd(a, da));
    _mm_storeu_pd(q + 2, Affine ? b : _mm_div_pd(b, db));
#endif
}

// The frame of the walkers below: the row is walked two positions at a time
// and each pixel handed to the kernel K with its position; K::Pixel<M> does
// the pixel, through WarpPixel wherever its fast case does not hold.
template <class K, class Source>
class PairWalker {
public:
    using P = typename Source::PixelType;

    PairWalker(Source const& source, warp::Reader<Source>& reader, WarpSetup const& s)
        : kernel_(source, reader, s), setup_(s)
    {
        mode_ = s.multiplyAlpha ? kStoreMultiply : s.skipTransparent ? kStoreSkipKeep : kStoreKeep;
        step_ = _mm_set_pd(s.m[3], s.m[0]);
        dStep_ = _mm_set1_pd(s.m[6]);
    }

    bool Usable() const { return kernel_.Usable(); }

    template <bool Affine>
    void Run(P* pixels, int n, double& X, double& Y, double& D)
    {
        if (!pixels) {
            SkipRun<Affine>(n, X, Y, D, setup_);
            return;
        }
        switch (mode_) {
        case kStoreKeep:
            Walk<Affine, kStoreKeep>(pixels, n, X, Y, D);
            break;
        case kStoreSkipKeep:
            Walk<Affine, kStoreSkipKeep>(pixels, n, X, Y, D);
            break;
        default:
            Walk<Affine, kStoreMultiply>(pixels, n, X, Y, D);
            break;
        }
    }

private:
    template <bool Affine, int M>
    void Walk(P* pixels, int n, double& X, double& Y, double& D)
    {
        __m128d const step = step_, dstep = dStep_;
        __m128d xy = _mm_set_pd(Y, X);
        __m128d dd = _mm_set1_pd(D);
        int k = 0;
        for (; k + 2 <= n; k += 2) {
            alignas(32) double q[4];
            PositionPair<Affine>(xy, dd, step, dstep, q);
            kernel_.template Pixel<M>(pixels[k], q[0], q[1]);
            kernel_.template Pixel<M>(pixels[k + 1], q[2], q[3]);
        }
        if (k < n) {
            alignas(16) double q[2];
            _mm_storeu_pd(q, Affine ? xy : _mm_div_pd(xy, dd));
            xy = _mm_add_pd(xy, step);
            if constexpr (!Affine)
                dd = _mm_add_pd(dd, dstep);
            kernel_.template Pixel<M>(pixels[k], q[0], q[1]);
        }
        X = _mm_cvtsd_f64(xy);
        Y = _mm_cvtsd_f64(_mm_unpackhi_pd(xy, xy));
        if constexpr (!Affine)
            D = _mm_cvtsd_f64(dd);
    }

    K kernel_;
    WarpSetup const& setup_;
    int mode_ = kStoreKeep;
    __m128d step_{}, dStep_{};
};

// Nearest: the rounded position read straight from the source's tile. Inside
// the source (and at sx, sy >= 0, so that the alpha rule keeps the old alpha)
// Get(int, int) is that pixel, or the default one in an absent tile; anything
// else goes through WarpPixel and the source's own edge rules.
template <class Source>
class NearestKernel {
public:
    using P = typename Source::PixelType;

    NearestKernel(Source const& source, warp::Reader<Source>& reader, WarpSetup const& s)
        : reader_(reader), setup_(s), width_(source.Size().x), height_(source.Size().y)
    {}

    bool Usable() const { return width_ > 0 && height_ > 0; }

    template <int M>
    [[gnu::always_inline]] void Pixel(P& d, double sx, double sy)
    {
        // rnd(v): v + 0.5 above 0, v - 0.5 otherwise (at 0 both truncate to 0).
        double const rx = sx + std::copysign(0.5, sx), ry = sy + std::copysign(0.5, sy);
        if (sx >= 0 && sy >= 0 && rx < width_ && ry < height_) [[likely]] {
            int const ix = static_cast<int>(rx), iy = static_cast<int>(ry);
            std::ptrdiff_t stride;
            int right, bottom;
            P const* p = reader_.Locate(ix, iy, stride, right, bottom);
            StoreInside<M>(d, p ? *p : PixelTraits<P>::Default(), setup_);
            return;
        }
        WarpPixel<kNearestFilter>(reader_, d, sx, sy, setup_);
    }

private:
    warp::Reader<Source>& reader_;
    WarpSetup const& setup_;
    double width_, height_;
};

template <class Source>
using NearestWalker = PairWalker<NearestKernel<Source>, Source>;

#endif

#if TAVOLIN_WARP_AVX2

// Four [x, y, x, y] pairs of ints as the x of all eight and the y of all
// eight. Where 256-bit work splits, pixels 0, 2, 4, 6 in the low half and 1,
// 3, 5, 7 in the high one (kPairLanes): lane g of each half holds pixels 2g
// and 2g + 1, which one in-lane shuffle then spreads over the two halves,
// as cross-lane permutes are slow there.
#if TAVOLIN_WARP_HALVES
constexpr bool kPairLanes = true;
#else
constexpr bool kPairLanes = false;
#endif
[[gnu::always_inline]] inline void Deinterleave(__m128i const i[4], __m256i& x, __m256i& y)
{
    __m256i const order =
        kPairLanes ? _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7) : _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
    __m256i const a = _mm256_permutevar8x32_epi32(_mm256_set_m128i(i[1], i[0]), order);
    __m256i const b = _mm256_permutevar8x32_epi32(_mm256_set_m128i(i[3], i[2]), order);
    if constexpr (kPairLanes) {
        x = _mm256_unpacklo_epi64(a, b);
        y = _mm256_unpackhi_epi64(a, b);
    } else {
        x = _mm256_permute2x128_si256(a, b, 0x20);
        y = _mm256_permute2x128_si256(a, b, 0x31);
    }
}

// Nearest, eight pixels at a time: where all eight positions round into the
// current source window (a tile) and lie at or beyond 0, the pixels are
// read from it at once; anything else goes pixel by pixel through
// NearestKernel. The positions step two pixels to a 256-bit register (the
// [x, y] of pixels k and k + 1, one add stepping both by a pixel), and the
// window's constants stay in registers between finds.
template <class Source>
class Nearest8Walker {
public:
    using P = typename Source::PixelType;

    Nearest8Walker(Source const& source, warp::Reader<Source>& reader, WarpSetup const& s)
        : source_(source), kernel_(source, reader, s), setup_(s)
    {
        mode_ = s.multiplyAlpha ? kStoreMultiply : s.skipTransparent ? kStoreSkipKeep : kStoreKeep;
        step_ = _mm_set_pd(s.m[3], s.m[0]);
        dStep_ = _mm_set1_pd(s.m[6]);
    }

    bool Usable() const { return kernel_.Usable(); }

    template <bool Affine>
    void Run(P* pixels, int n, double& X, double& Y, double& D)
    {
        if (!pixels) {
            SkipRun<Affine>(n, X, Y, D, setup_);
            return;
        }
        switch (mode_) {
        case kStoreKeep:
            Walk<Affine, kStoreKeep>(pixels, n, X, Y, D);
            break;
        case kStoreSkipKeep:
            Walk<Affine, kStoreSkipKeep>(pixels, n, X, Y, D);
            break;
        default:
            Walk<Affine, kStoreMultiply>(pixels, n, X, Y, D);
            break;
        }
    }

private:
    static constexpr int kBytes = sizeof(P);

    // The current window as the walk uses it: rounded positions less origin
    // lie in it when no lane exceeds last (unsigned), and give their bytes
    // from it by one multiply-add of their (x, y) word pairs where its rows
    // are narrow enough for words, else by 32-bit products. base is null
    // for no window.
    struct Frame {
        __m256i origin, last, scale;
        unsigned char const* base;
        std::ptrdiff_t stride;
        bool narrow;
    };

    Frame Framed() const
    {
        warp::SourceWindow const& w = window_;
        int const stride = static_cast<int>(w.stride);
        bool const narrow = w.stride <= 32767;
        return {_mm256_setr_epi32(w.x0, w.y0, w.x0, w.y0, w.x0, w.y0, w.x0, w.y0),
                _mm256_setr_epi32(w.w - 1, w.h - 1, w.w - 1, w.h - 1, w.w - 1, w.h - 1, w.w - 1, w.h - 1),
                narrow ? _mm256_set1_epi32((stride << 16) | kBytes)
                       : _mm256_setr_epi32(kBytes, stride, kBytes, stride, kBytes, stride, kBytes, stride),
                w.stride * static_cast<std::ptrdiff_t>(w.h) <= INT32_MAX ? w.base : nullptr,
                w.stride,
                narrow};
    }

    template <bool Affine, int M>
    void Walk(P* pixels, int n, double& X, double& Y, double& D)
    {
        int k = 0;
        if (n >= 8) {
            __m128d const xy0 = _mm_set_pd(Y, X), d0 = _mm_set1_pd(D);
#if !TAVOLIN_WARP_HALVES
            __m256d const step = _mm256_set_m128d(step_, step_), dstep = _mm256_set1_pd(setup_.m[6]);
            __m256d xy = _mm256_set_m128d(_mm_add_pd(xy0, step_), xy0);
            __m256d dd = _mm256_set_m128d(_mm_add_pd(d0, dStep_), d0);
#endif
            __m256d const half = _mm256_set1_pd(0.5);
            Frame f = Framed();
#if TAVOLIN_WARP_HALVES
            __m128d pxy = xy0, pd = d0;
#endif
            for (; k + 8 <= n; k += 8) {
                __m256d q[4];
#if TAVOLIN_WARP_HALVES
                // One add a pixel: stepping both of a register's pixels, as
                // below, takes twice the adds, in the pipes the divider shares.
                Positions8<Affine>(pxy, pd, step_, dStep_, q);
#else
#pragma GCC unroll 4
                for (int j = 0; j < 4; ++j) {
                    q[j] = Affine ? xy : _mm256_div_pd(xy, dd);
                    xy = _mm256_add_pd(_mm256_add_pd(xy, step), step);
                    if constexpr (!Affine)
                        dd = _mm256_add_pd(_mm256_add_pd(dd, dstep), dstep);
                }
#endif
                // Signs clear: positions at or beyond 0, which round by adding
                // a half (or NaN, whose int fails the window). The window lies
                // inside the source, so a rounded position inside it is one
                // inside the source. Pixels 0, 1, 4, 5 in first, the rest in
                // second, so that their word pairs pack in order.
                __m256d const signs = _mm256_or_pd(_mm256_or_pd(q[0], q[1]), _mm256_or_pd(q[2], q[3]));
                __m256i const first = _mm256_set_m128i(_mm256_cvttpd_epi32(_mm256_add_pd(q[2], half)),
                                                       _mm256_cvttpd_epi32(_mm256_add_pd(q[0], half)));
                __m256i const second = _mm256_set_m128i(_mm256_cvttpd_epi32(_mm256_add_pd(q[3], half)),
                                                        _mm256_cvttpd_epi32(_mm256_add_pd(q[1], half)));
                P* const d = pixels + k;
                // The destination a tile's row further on: the lines the next
                // row of a tile of 256 (and a flat row) stores to next.
                _mm_prefetch(reinterpret_cast<char const*>(d + 256), _MM_HINT_T0);
                if (_mm256_movemask_pd(signs) == 0) [[likely]] {
                    if (Read<M>(d, f, first, second))
                        continue;
                    Across<M>(d, first, second, q[0], q[1], q[2], q[3]);
                    f = Framed();
                    continue;
                }
                Slowly<M>(d, q[0], q[1], q[2], q[3]);
            }
#if TAVOLIN_WARP_HALVES
            X = _mm_cvtsd_f64(pxy);
            Y = _mm_cvtsd_f64(_mm_unpackhi_pd(pxy, pxy));
            if constexpr (!Affine)
                D = _mm_cvtsd_f64(pd);
#else
            X = _mm256_cvtsd_f64(xy);
            Y = _mm_cvtsd_f64(_mm_unpackhi_pd(_mm256_castpd256_pd128(xy), _mm256_castpd256_pd128(xy)));
            if constexpr (!Affine)
                D = _mm256_cvtsd_f64(dd);
#endif
        }
        __m128d const step = step_, dstep = dStep_;
        __m128d xy = _mm_set_pd(Y, X);
        __m128d dd = _mm_set1_pd(D);
        for (; k < n; ++k) {
            alignas(16) double at[2];
            _mm_store_pd(at, Affine ? xy : _mm_div_pd(xy, dd));
            xy = _mm_add_pd(xy, step);
            if constexpr (!Affine)
                dd = _mm_add_pd(dd, dstep);
            kernel_.template Pixel<M>(pixels[k], at[0], at[1]);
        }
        X = _mm_cvtsd_f64(xy);
        Y = _mm_cvtsd_f64(_mm_unpackhi_pd(xy, xy));
        if constexpr (!Affine)
            D = _mm_cvtsd_f64(dd);
    }

    // Eight pixels through the kernel, qj holding the positions of pixels
    // 2j and 2j + 1.
    template <int M>
    [[gnu::noinline]] void Slowly(P* d, __m256d q0, __m256d q1, __m256d q2, __m256d q3)
    {
        alignas(32) double at[16];
        _mm256_store_pd(at, q0);
        _mm256_store_pd(at + 4, q1);
        _mm256_store_pd(at + 8, q2);
        _mm256_store_pd(at + 12, q3);
        for (int j = 0; j < 8; ++j)
            kernel_.template Pixel<M>(d[j], at[2 * j], at[2 * j + 1]);
    }

    // Eight pixels at or beyond 0 that the current window does not hold
    // all of (the group crosses a seam, or the walk enters a new window):
    // each from the current window or the one beside it, found where
    // neither holds it; the kernel does those outside the source or in an
    // absent tile. The window of the last pixel becomes the current one.
    template <int M>
    [[gnu::noinline]] void Across(P* d, __m256i first, __m256i second, __m256d q0, __m256d q1, __m256d q2, __m256d q3)
    {
        alignas(32) std::int32_t xy[16];
        _mm256_store_si256(reinterpret_cast<__m256i*>(xy), first);
        _mm256_store_si256(reinterpret_cast<__m256i*>(xy + 8), second);
        // Where pixel j's [x, y] lies in xy (pixels 0, 1, 4, 5 in first).
        static constexpr int kAt[8] = {0, 2, 8, 10, 4, 6, 12, 14};
        auto holds = [](warp::SourceWindow const& w, int x, int y) {
            return w.base && static_cast<unsigned>(x - w.x0) < static_cast<unsigned>(w.w)
                && static_cast<unsigned>(y - w.y0) < static_cast<unsigned>(w.h);
        };
        Point<int> const size = source_.Size();
        for (int j = 0; j < 8; ++j) {
            int const x = xy[kAt[j]], y = xy[kAt[j] + 1];
            warp::SourceWindow const* w = &window_;
            if (!holds(*w, x, y)) {
                w = &side_;
                if (!holds(*w, x, y)) {
                    if (static_cast<unsigned>(x) >= static_cast<unsigned>(size.x)
                        || static_cast<unsigned>(y) >= static_cast<unsigned>(size.y)
                        || !warp::FindWindow(source_, x, y, side_)) {
                        side_ = {};
                        alignas(32) double at[4];
                        _mm256_store_pd(at, j < 2 ? q0 : j < 4 ? q1 : j < 6 ? q2 : q3);
                        kernel_.template Pixel<M>(d[j], at[2 * (j & 1)], at[2 * (j & 1) + 1]);
                        continue;
                    }
                }
            }
            unsigned char const* const p = w->base + (y - w->y0) * w->stride + (x - w->x0) * std::ptrdiff_t(kBytes);
            // As Read does: the row the next destination rows read.
            _mm_prefetch(reinterpret_cast<char const*>(p + w->stride), _MM_HINT_T0);
            P sample;
            std::memcpy(&sample, p, kBytes);
            StoreInside<M>(d[j], sample, setup_);
        }
        if (!holds(window_, xy[14], xy[15]) && holds(side_, xy[14], xy[15]))
            std::swap(window_, side_);
    }

    // The eight pixels at the rounded positions in first and second (pixels
    // 0, 1, 4, 5 and 2, 3, 6, 7 as [x, y] pairs), read from the window f when
    // it holds them all; false when it does not.
    template <int M>
    [[gnu::always_inline]] bool Read(P* d, Frame const& f, __m256i first, __m256i second)
    {
        // Unsigned: a position before the window's origin counts as far beyond it.
        __m256i const a = _mm256_sub_epi32(first, f.origin), b = _mm256_sub_epi32(second, f.origin);
        __m256i const in = _mm256_and_si256(_mm256_cmpeq_epi32(_mm256_max_epu32(a, f.last), f.last),
                                            _mm256_cmpeq_epi32(_mm256_max_epu32(b, f.last), f.last));
        if (!f.base || _mm256_movemask_epi8(in) != -1)
            return false;
        // The bytes of pixels 0 .. 7 in order.
        __m256i offsets;
        if (f.narrow) {
            offsets = _mm256_madd_epi16(_mm256_packs_epi32(a, b), f.scale);
        } else {
            __m256i const pa = _mm256_mullo_epi32(a, f.scale), pb = _mm256_mullo_epi32(b, f.scale);
            offsets = _mm256_castps_si256(
                _mm256_shuffle_ps(_mm256_castsi256_ps(_mm256_add_epi32(pa, _mm256_srli_epi64(pa, 32))),
                                  _mm256_castsi256_ps(_mm256_add_epi32(pb, _mm256_srli_epi64(pb, 32))), 0x88));
        }
        alignas(32) std::uint32_t at[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(at), offsets);
        ThroughMemory(at);
        unsigned char const* const base = f.base;
        // The next destination rows read about a row further down, in
        // lines that the slanting walk leaves the hardware prefetcher to miss.
        _mm_prefetch(reinterpret_cast<char const*>(base + at[0] + f.stride), _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<char const*>(base + at[7] + f.stride), _MM_HINT_T0);
        if constexpr (M == kStoreMultiply) {
            for (int j = 0; j < 8; ++j) {
                P sample;
                std::memcpy(&sample, base + at[j], sizeof(P));
                StoreInside<M>(d[j], sample, setup_);
            }
        } else if constexpr (sizeof(P) == 4) {
            auto load = [base](std::uint32_t o) {
                std::int32_t v;
                std::memcpy(&v, base + o, 4);
                return v;
            };
            __m128i lo = _mm_cvtsi32_si128(load(at[0]));
            __m128i hi = _mm_cvtsi32_si128(load(at[4]));
            lo = _mm_insert_epi32(lo, load(at[1]), 1);
            hi = _mm_insert_epi32(hi, load(at[5]), 1);
            lo = _mm_insert_epi32(lo, load(at[2]), 2);
            hi = _mm_insert_epi32(hi, load(at[6]), 2);
            lo = _mm_insert_epi32(lo, load(at[3]), 3);
            hi = _mm_insert_epi32(hi, load(at[7]), 3);
            StoreKept<M>(d, _mm256_set_m128i(hi, lo), _mm256_set1_epi32(static_cast<int>(0xFF000000u)));
        } else {
            // Each pair by a load and a load into the high half, where an
            // insert from a general register costs a shuffle more.
            auto two = [base](std::uint32_t lo, std::uint32_t hi) {
                return _mm_castpd_si128(_mm_loadh_pd(_mm_load_sd(reinterpret_cast<double const*>(base + lo)),
                                                     reinterpret_cast<double const*>(base + hi)));
            };
            __m128i const a01 = two(at[0], at[1]), a23 = two(at[2], at[3]);
            __m128i const a45 = two(at[4], at[5]), a67 = two(at[6], at[7]);
            __m256i const alpha = _mm256_set1_epi64x(static_cast<long long>(0xFFFF000000000000ull));
            StoreKept<M>(d, _mm256_set_m128i(a23, a01), alpha);
            StoreKept<M>(d + 4, _mm256_set_m128i(a67, a45), alpha);
        }
        return true;
    }

    Source const& source_;
    NearestKernel<Source> kernel_;
    WarpSetup const& setup_;
    int mode_ = kStoreKeep;
    __m128d step_{}, dStep_{};
    warp::SourceWindow window_;
    warp::SourceWindow side_; // base null when it holds nothing
};

#endif

#if TAVOLIN_WARP_AVX2

// Bilinear in 16 bits: the sampler's four products summed in 32-bit lanes,
// where they fit (at most 32768 * 65536 in all). Positions whose fixed point
// lies from 1 to (size - 1) * 256 - 1 have both neighbours inside and x, y > 0
// for the alpha rule; the rest go through WarpPixel.
template <class Source>
class Bilinear16Kernel {
public:
    using P = typename Source::PixelType;

    Bilinear16Kernel(Source const& source, warp::Reader<Source>& reader, WarpSetup const& s)
        : reader_(reader), setup_(s), limitX_((source.Size().x - 1.0) * 256.0), limitY_((source.Size().y - 1.0) * 256.0)
    {}

    bool Usable() const { return limitX_ >= 2 && limitY_ >= 2 && limitX_ <= 0x1p31 && limitY_ <= 0x1p31; }

    template <int M>
    [[gnu::always_inline]] void Pixel(P& d, double sx, double sy)
    {
        if (M != kStoreKeep && setup_.skipTransparent && d.a == 0)
            return;
        double const fx = sx * 256.0, fy = sy * 256.0;
        if (!(fx >= 1.0 && fx < limitX_ && fy >= 1.0 && fy < limitY_)) [[unlikely]] {
            WarpPixel<kBilinearFilter>(reader_, d, sx, sy, setup_);
            return;
        }
        int const ix = static_cast<int>(fx), iy = static_cast<int>(fy);
        std::uint32_t const ax = static_cast<std::uint32_t>(ix) & 255, ay = static_cast<std::uint32_t>(iy) & 255;
        int const x = ix >> 8, y = iy >> 8;
        __m128i top, bottom;
        std::ptrdiff_t stride;
        int right, lowest;
        P const* p = reader_.Locate(x, y, stride, right, lowest);
        if (x + 1 <= right && y + 1 <= lowest) [[likely]] {
            if (!p) {
                StoreInside<M>(d, PixelTraits<P>::Default(), setup_);
                return;
            }
            top = _mm_loadu_si128(reinterpret_cast<__m128i const*>(p));
            bottom =
                _mm_loadu_si128(reinterpret_cast<__m128i const*>(reinterpret_cast<unsigned char const*>(p) + stride));
        } else {
            P const q00 = p ? *p : PixelTraits<P>::Default();
            P const q10 = warp::PixelAt(reader_, x + 1, y);
            P const q01 = warp::PixelAt(reader_, x, y + 1);
            P const q11 = warp::PixelAt(reader_, x + 1, y + 1);
            top = _mm_set_epi64x(static_cast<long long>(std::bit_cast<std::uint64_t>(q10)),
                                 static_cast<long long>(std::bit_cast<std::uint64_t>(q00)));
            bottom = _mm_set_epi64x(static_cast<long long>(std::bit_cast<std::uint64_t>(q11)),
                                    static_cast<long long>(std::bit_cast<std::uint64_t>(q01)));
        }
        int const w00 = static_cast<int>((256 - ax) * (256 - ay)), w10 = static_cast<int>(ax * (256 - ay));
        int const w01 = static_cast<int>((256 - ax) * ay), w11 = static_cast<int>(ax * ay);
        __m256i const t =
            _mm256_mullo_epi32(_mm256_cvtepu16_epi32(top), _mm256_set_epi32(w10, w10, w10, w10, w00, w00, w00, w00));
        __m256i const b =
            _mm256_mullo_epi32(_mm256_cvtepu16_epi32(bottom), _mm256_set_epi32(w11, w11, w11, w11, w01, w01, w01, w01));
        __m256i const sum = _mm256_add_epi32(t, b);
        __m128i const all = _mm_add_epi32(_mm256_castsi256_si128(sum), _mm256_extracti128_si256(sum, 1));
        __m128i const v = _mm_srli_epi32(all, 16);
        P const sample = std::bit_cast<P>(_mm_cvtsi128_si64(_mm_packus_epi32(v, v)));
        StoreInside<M>(d, sample, setup_);
    }

private:
    warp::Reader<Source>& reader_;
    WarpSetup const& setup_;
    double limitX_, limitY_;
};

template <class Source>
using Bilinear16Walker = PairWalker<Bilinear16Kernel<Source>, Source>;

// Bilinear in 16 bits, eight pixels at a time: the positions, their fixed
// points, weights and window offsets are worked out for all eight at once;
// where all eight have their neighbours in the current window (a tile) the
// samples are blended from it, anything else goes pixel by pixel through
// Bilinear16Kernel.
template <class Source>
class Bilinear16x8Walker {
public:
    using P = typename Source::PixelType;

    Bilinear16x8Walker(Source const& source, warp::Reader<Source>& reader, WarpSetup const& s)
        : source_(source), kernel_(source, reader, s), setup_(s)
    {
        mode_ = s.multiplyAlpha ? kStoreMultiply : s.skipTransparent ? kStoreSkipKeep : kStoreKeep;
        step_ = _mm_set_pd(s.m[3], s.m[0]);
        dStep_ = _mm_set1_pd(s.m[6]);
        Point<int> const size = source.Size();
        double const lx = (size.x - 1.0) * 256.0, ly = (size.y - 1.0) * 256.0;
        limit_ = _mm256_set_pd(ly, lx, ly, lx);
    }

    // Fixed points from 1 to (size - 1) * 256 - 1 fit an int.
    bool Usable() const
    {
        Point<int> const size = source_.Size();
        return size.x >= 2 && size.y >= 2 && (size.x - 1.0) * 256.0 <= 0x1p31 && (size.y - 1.0) * 256.0 <= 0x1p31;
    }

    template <bool Affine>
    void Run(P* pixels, int n, double& X, double& Y, double& D)
    {
        if (!pixels) {
            SkipRun<Affine>(n, X, Y, D, setup_);
            return;
        }
        switch (mode_) {
        case kStoreKeep:
            Walk<Affine, kStoreKeep>(pixels, n, X, Y, D);
            break;
        case kStoreSkipKeep:
            Walk<Affine, kStoreSkipKeep>(pixels, n, X, Y, D);
            break;
        default:
            Walk<Affine, kStoreMultiply>(pixels, n, X, Y, D);
            break;
        }
    }

private:
    template <bool Affine, int M>
    void Walk(P* pixels, int n, double& X, double& Y, double& D)
    {
        __m128d const step = step_, dstep = dStep_;
        __m128d xy = _mm_set_pd(Y, X);
        __m128d dd = _mm_set1_pd(D);
        __m256d const scale = _mm256_set1_pd(256.0), one = _mm256_set1_pd(1.0), limit = limit_;
        int k = 0;
        for (; k + 8 <= n; k += 8) {
            __m256d q[4];
            Positions8<Affine>(xy, dd, step, dstep, q);
            __m128i f[4];
            int good = 0xF;
#pragma GCC unroll 4
            for (int j = 0; j < 4; ++j) {
                __m256d const fixed = _mm256_mul_pd(q[j], scale);
                good &= _mm256_movemask_pd(
                    _mm256_and_pd(_mm256_cmp_pd(fixed, one, _CMP_GE_OQ), _mm256_cmp_pd(fixed, limit, _CMP_LT_OQ)));
                f[j] = _mm256_cvttpd_epi32(fixed);
            }
            P* const d = pixels + k;
            // As the nearest walk does: the destination a tile's row further on.
            _mm_prefetch(reinterpret_cast<char const*>(d + 256), _MM_HINT_T0);
            if (good == 0xF) {
                __m256i fx, fy;
                Deinterleave(f, fx, fy);
                if (Blend<M>(d, fx, fy))
                    continue;
            }
            alignas(32) double at[16];
            for (int j = 0; j < 4; ++j)
                _mm256_store_pd(at + 4 * j, q[j]);
            for (int j = 0; j < 8; ++j)
                kernel_.template Pixel<M>(d[j], at[2 * j], at[2 * j + 1]);
        }
        for (; k < n; ++k) {
            alignas(16) double at[2];
            _mm_store_pd(at, Affine ? xy : _mm_div_pd(xy, dd));
            xy = _mm_add_pd(xy, step);
            if constexpr (!Affine)
                dd = _mm_add_pd(dd, dstep);
            kernel_.template Pixel<M>(pixels[k], at[0], at[1]);
        }
        X = _mm_cvtsd_f64(xy);
        Y = _mm_cvtsd_f64(_mm_unpackhi_pd(xy, xy));
        if constexpr (!Affine)
            D = _mm_cvtsd_f64(dd);
    }

    // The eight samples at the fixed points (fx, fy), whose neighbourhoods lie
    // inside the source, blended from the window that holds them all; false
    // when no window does.
    template <int M>
    [[gnu::always_inline]] bool Blend(P* d, __m256i fx, __m256i fy)
    {
        __m256i const ix = _mm256_srai_epi32(fx, 8), iy = _mm256_srai_epi32(fy, 8);
        __m256i rx = _mm256_sub_epi32(ix, _mm256_set1_epi32(window_.x0));
        __m256i ry = _mm256_sub_epi32(iy, _mm256_set1_epi32(window_.y0));
        if (!Holds(rx, ry)) {
            if (!warp::FindWindow(source_, _mm256_cvtsi256_si32(ix), _mm256_cvtsi256_si32(iy), window_) || window_.w < 2
                || window_.h < 2 || window_.stride * static_cast<std::ptrdiff_t>(window_.h) > INT32_MAX) {
                window_ = {};
                return false;
            }
            rx = _mm256_sub_epi32(ix, _mm256_set1_epi32(window_.x0));
            ry = _mm256_sub_epi32(iy, _mm256_set1_epi32(window_.y0));
            if (!Holds(rx, ry))
                return false;
        }
        alignas(32) std::int32_t at[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(at),
                           _mm256_add_epi32(_mm256_mullo_epi32(ry, _mm256_set1_epi32(static_cast<int>(window_.stride))),
                                            _mm256_slli_epi32(rx, 3)));
        unsigned char const* const base = window_.base;
        std::ptrdiff_t const stride = window_.stride;
        // The sampler's sum c00 (256 - ax)(256 - ay) + c10 ax (256 - ay) +
        // c01 (256 - ax) ay + c11 ax ay is ht (256 - ay) + hb ay with the row
        // sums ht = c00 (256 - ax) + c10 ax and hb likewise, below 2^24. With
        // each channel taken 32768 down, a row sum is one multiply-add of
        // signed words, 2^23 less; the rest fits 32 bits unsigned (the whole
        // sum is at most 65535 * 65536), where the products are exact.
        __m256i const frac = _mm256_set1_epi32(255);
        __m256i const ax = _mm256_and_si256(fx, frac), ay = _mm256_and_si256(fy, frac);
        __m256i const by = _mm256_sub_epi32(_mm256_set1_epi32(256), ay);
        // Each sample's word pair (256 - ax, ax).
        __m256i const wx = _mm256_sub_epi32(_mm256_add_epi32(_mm256_slli_epi32(ax, 16), _mm256_set1_epi32(256)), ax);
        // Within each pixel pair, the channels of the two side by side: c00 b, c10 b, c00 g, ...
        __m256i const pairs = _mm256_setr_epi8(0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15, 0, 1, 8, 9, 2, 3,
                                               10, 11, 4, 5, 12, 13, 6, 7, 14, 15);
        __m256i const sign = _mm256_set1_epi16(-32768), half = _mm256_set1_epi32(1 << 23);
        auto row = [&](__m256i v, __m256i w) {
            return _mm256_add_epi32(_mm256_madd_epi16(_mm256_xor_si256(_mm256_shuffle_epi8(v, pairs), sign), w), half);
        };
        // Samples 2 g and 2 g + 1, one in each half, as eight 32-bit channels
        // (in the order Deinterleave gives them).
        __m256i v[4];
        auto group = [&]<int G>() {
            unsigned char const* const a = base + at[kPairLanes ? G : 2 * G];
            unsigned char const* const b = base + at[kPairLanes ? 4 + G : 2 * G + 1];
            __m256i const top = _mm256_set_m128i(_mm_loadu_si128(reinterpret_cast<__m128i const*>(b)),
                                                 _mm_loadu_si128(reinterpret_cast<__m128i const*>(a)));
            __m256i const bottom = _mm256_set_m128i(_mm_loadu_si128(reinterpret_cast<__m128i const*>(b + stride)),
                                                    _mm_loadu_si128(reinterpret_cast<__m128i const*>(a + stride)));
            __m256i w, wyt, wyb;
            if constexpr (kPairLanes) {
                w = _mm256_shuffle_epi32(wx, G * 0x55);
                wyt = _mm256_shuffle_epi32(by, G * 0x55);
                wyb = _mm256_shuffle_epi32(ay, G * 0x55);
            } else {
                __m256i const lanes =
                    _mm256_setr_epi32(2 * G, 2 * G, 2 * G, 2 * G, 2 * G + 1, 2 * G + 1, 2 * G + 1, 2 * G + 1);
                w = _mm256_permutevar8x32_epi32(wx, lanes);
                wyt = _mm256_permutevar8x32_epi32(by, lanes);
                wyb = _mm256_permutevar8x32_epi32(ay, lanes);
            }
            __m256i const ht = row(top, w), hb = row(bottom, w);
            v[G] = _mm256_srli_epi32(_mm256_add_epi32(_mm256_mullo_epi32(ht, wyt), _mm256_mullo_epi32(hb, wyb)), 16);
        };
        group.template operator()<0>();
        group.template operator()<1>();
        group.template operator()<2>();
        group.template operator()<3>();
        // Packed in each half as samples 0, 2 | 1, 3: put in order.
        __m256i const first = _mm256_permute4x64_epi64(_mm256_packus_epi32(v[0], v[1]), 0xD8);
        __m256i const second = _mm256_permute4x64_epi64(_mm256_packus_epi32(v[2], v[3]), 0xD8);
        if constexpr (M == kStoreMultiply) {
            alignas(32) P samples[8];
            _mm256_store_si256(reinterpret_cast<__m256i*>(samples), first);
            _mm256_store_si256(reinterpret_cast<__m256i*>(samples + 4), second);
            for (int j = 0; j < 8; ++j)
                StoreInside<M>(d[j], samples[j], setup_);
        } else {
            __m256i const alpha = _mm256_set1_epi64x(static_cast<long long>(0xFFFF000000000000ull));
            StoreKept<M>(d, first, alpha);
            StoreKept<M>(d + 4, second, alpha);
        }
        return true;
    }

    // Whether the window holds (rx, ry) and the pixel right of and below each.
    [[gnu::always_inline]] bool Holds(__m256i rx, __m256i ry) const
    {
        if (!window_.base)
            return false;
        __m256i const below = _mm256_or_si256(_mm256_cmpgt_epi32(_mm256_setzero_si256(), rx),
                                              _mm256_cmpgt_epi32(_mm256_setzero_si256(), ry));
        __m256i const beyond = _mm256_or_si256(_mm256_cmpgt_epi32(rx, _mm256_set1_epi32(window_.w - 2)),
                                               _mm256_cmpgt_epi32(ry, _mm256_set1_epi32(window_.h - 2)));
        return _mm256_testz_si256(_mm256_or_si256(below, beyond), _mm256_set1_epi32(-1));
    }

    Source const& source_;
    Bilinear16Kernel<Source> kernel_;
    WarpSetup const& setup_;
    int mode_ = kStoreKeep;
    __m128d step_{}, dStep_{};
    __m256d limit_{};
    warp::SourceWindow window_;
};

#endif

// The walker of a filter for a source and destination of one depth, or none.
template <int Filter, class Source>
struct FastWalker {
    using Type = void;
};
#if TAVOLIN_WARP_SSE2
template <class Source>
struct FastWalker<kNearestFilter, Source> {
#if TAVOLIN_WARP_AVX2
    using Type = Nearest8Walker<Source>;
#else
    using Type = NearestWalker<Source>;
#endif
};
template <class Source>
struct FastWalker<kBilinearFilter, Source> {
#if TAVOLIN_WARP_AVX2
    using Type = std::conditional_t<std::is_same_v<typename Source::PixelType, ImagePixel>, FastBilinear8<Source>,
                                    Bilinear16x8Walker<Source>>;
#else
    using Type =
        std::conditional_t<std::is_same_v<typename Source::PixelType, ImagePixel>, FastBilinear8<Source>, void>;
#endif
};
template <class Source>
struct FastWalker<kBicubicFilter, Source> {
#if TAVOLIN_WARP_AVX2
    using Type = FastBicubic<Source>;
#else
    using Type = std::conditional_t<std::is_same_v<typename Source::PixelType, ImagePixel>, FastBicubic<Source>, void>;
#endif
};
#endif

// Rows [rowBegin, rowEnd) of the area (counted from its top); rows share
// nothing but the source, which only the nearest filter's reads change.
template <int Filter, bool Affine, class Source, class Destination>
void WarpArea(Source const& source, Destination& destination, WarpSetup const& s, ColumnSpans const* spans,
              int rowBegin, int rowEnd)
{
    using DP = typename Destination::PixelType;
    using Fast = typename FastWalker<Filter, Source>::Type;
    constexpr bool kFast = std::is_same_v<typename Source::PixelType, DP> && !std::is_void_v<Fast>;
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
    // The rows are independent: each starts from the matrix, reads the
    // source through its own reader and writes only itself, so sharing them
    // out leaves every pixel as one walk makes it. Not with progress, which
    // counts pixels in order.
    if (s.share && !s.progress && s.area.height >= warp::kRowsToShare)
        RowPool::ForEachRange(s.area.height, warp::RowsPerTask(s.area.height), rows);
    else
        rows(0, s.area.height);
}

// One filter's warp (the ints of ImageFilterType, -1 for none).
template <int Filter, class Source, class Destination>
void WarpWith(Source const& source, Destination& destination, WarpSetup const& s, ColumnSpans const* spans)
{
    warp::SourceUse<Source> use(source);
    bool const affine = s.m[6] == 0 && s.m[7] == 0 && s.m[8] == 1;
    WarpByPath<Filter>(source, destination, s, affine, spans);
}

template <class Source, class Destination>
void WarpOn(Source const& source, Destination& destination, WarpSetup const& s, ImageFilterType filter,
            ColumnSpans const* spans)
{
    switch (filter) {
    case kNearestFilter:
        WarpWith<kNearestFilter>(source, destination, s, spans);
        break;
    case kBilinearFilter:
        WarpWith<kBilinearFilter>(source, destination, s, spans);
        break;
    case kBicubicFilter:
        WarpWith<kBicubicFilter>(source, destination, s, spans);
        break;
    default:
        WarpWith<-1>(source, destination, s, spans);
        break;
    }
}
