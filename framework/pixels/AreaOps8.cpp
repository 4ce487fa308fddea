#include "framework/pixels/AreaOps8.h"

#include <cstdint>
#include <cstring>

#include "framework/foundation/Memory.h"
#include "framework/pixels/PixOpsSupport.h"

namespace Kalvex {

using pixops::Row;

namespace {

// Column shift of window row r.
inline int SlantShift(int slant, int h, int r)
{
    return slant > 0 ? h - 1 - r : slant < 0 ? r : 0;
}

struct ObjBuffer {
    unsigned char* p;
    std::uint64_t size;
    explicit ObjBuffer(std::uint64_t n) : p(static_cast<unsigned char*>(ObjAlloc(n))), size(n) {}
    ObjBuffer(const ObjBuffer&) = delete;
    ObjBuffer& operator=(const ObjBuffer&) = delete;
    ~ObjBuffer() { ObjFree(p, size); }
};

struct MinOf {
    static unsigned char Pick(unsigned char a, unsigned char b) { return a < b ? a : b; }
};
struct MaxOf {
    static unsigned char Pick(unsigned char a, unsigned char b) { return a > b ? a : b; }
};

// Column pass into buf over rows y .. y + h - 1 of the source.
template <typename Op>
void ColumnPass(unsigned char* buf, const CPixels& src, int plane, int y, int columns, int h)
{
    std::memcpy(buf, Row(src, plane, y), static_cast<std::size_t>(columns));
    for (int r = 1; r < h; ++r) {
        const unsigned char* s = Row(src, plane, y + r);
        for (int c = 0; c < columns; ++c)
            buf[c] = Op::Pick(buf[c], s[c]);
    }
}

template <typename Op>
void RowPass(unsigned char* d, const unsigned char* buf, int width, int w)
{
    for (int x = 0; x < width; ++x) {
        unsigned char v = buf[x];
        for (int k = 1; k < w; ++k)
            v = Op::Pick(v, buf[x + k]);
        d[x] = v;
    }
}

template <typename Op>
void AreaExtreme(CPixels& dst, const CPixels& src, int w, int h)
{
    if (pixops::Empty(dst))
        return;
    const int columns = dst.width + w - 1;
    ObjBuffer buf(static_cast<std::uint64_t>(columns));
    for (int p = dst.planeCount - 1; p >= 0; --p)
        for (int y = 0; y < dst.height; ++y) {
            ColumnPass<Op>(buf.p, src, p, y, columns, h);
            RowPass<Op>(Row(dst, p, y), buf.p, dst.width, w);
        }
}

// Sum of the window of destination (x, y) in plane p.
template <typename Sample, typename Sum>
Sum WindowSum(const CPixels& src, int p, int x, int y, int w, int h, int slant)
{
    Sum sum = 0;
    for (int r = 0; r < h; ++r) {
        const Sample* s = reinterpret_cast<const Sample*>(Row(src, p, y + r)) + x + SlantShift(slant, h, r);
        for (int k = 0; k < w; ++k)
            sum += s[k];
    }
    return sum;
}

template <typename Sample, typename Sum, typename Store>
void BlurRow(const CPixels& src, int p, int y, int width, int w, int h, int slant, Store store)
{
    Sum sum = WindowSum<Sample, Sum>(src, p, 0, y, w, h, slant);
    store(0, sum);
    for (int x = 1; x < width; ++x) {
        for (int r = 0; r < h; ++r) {
            const Sample* s = reinterpret_cast<const Sample*>(Row(src, p, y + r)) + x + SlantShift(slant, h, r);
            sum -= s[-1];
            sum += s[w - 1];
        }
        store(x, sum);
    }
}

// Rows without slant: the column sums of the window rows first, then one
// running sum across them; the same integers as the sums row by row.
constexpr int kColumnChunk = 4096;

void BlurRowUpright8(const CPixels& src, int p, int y, int width, int w, int h, std::uint32_t bias, std::uint32_t area,
                     unsigned char* d)
{
    std::uint32_t columns[kColumnChunk];
    const int span = kColumnChunk - (w - 1);
    for (int x0 = 0; x0 < width; x0 += span) {
        const int n = width - x0 < span ? width - x0 : span;
        const int needed = n + w - 1;
        {
            const unsigned char* s = Row(src, p, y) + x0;
            for (int c = 0; c < needed; ++c)
                columns[c] = s[c];
        }
        for (int r = 1; r < h; ++r) {
            const unsigned char* s = Row(src, p, y + r) + x0;
            for (int c = 0; c < needed; ++c)
                columns[c] += s[c];
        }
        std::uint32_t sum = 0;
        for (int k = 0; k < w; ++k)
            sum += columns[k];
        d[x0] = static_cast<unsigned char>((sum + bias) / area);
        for (int x = 1; x < n; ++x) {
            sum += columns[x + w - 1] - columns[x - 1];
            d[x0 + x] = static_cast<unsigned char>((sum + bias) / area);
        }
    }
}

// The histogram of the window slid along one row. search(x, leaving,
// entering, phase) hears of the first window of the row (phase 0), of each
// sample that leaves and enters (1) and of each later window complete (2).
template <typename Sample, typename Search>
void SlideHistogram(const CPixels& src, int p, int y, int width, int w, int h, int slant, unsigned int* count,
                    int levels, Search search)
{
    std::memset(count, 0, sizeof(unsigned int) * static_cast<std::size_t>(levels));
    for (int r = 0; r < h; ++r) {
        const Sample* s = reinterpret_cast<const Sample*>(Row(src, p, y + r)) + SlantShift(slant, h, r);
        for (int k = 0; k < w; ++k)
            ++count[s[k]];
    }
    search(0, nullptr, nullptr, 0);
    for (int x = 1; x < width; ++x) {
        for (int r = 0; r < h; ++r) {
            const Sample* s = reinterpret_cast<const Sample*>(Row(src, p, y + r)) + x + SlantShift(slant, h, r);
            unsigned int leaving = s[-1];
            unsigned int entering = s[w - 1];
            --count[leaving];
            ++count[entering];
            search(x, &leaving, &entering, 1);
        }
        search(x, nullptr, nullptr, 2);
    }
}

template <typename Sample>
void Rank(CPixels& dst, const CPixels& src, unsigned int* count, int levels, int w, int h, unsigned int rank, int slant)
{
    if (pixops::Empty(dst))
        return;
    for (int p = dst.planeCount - 1; p >= 0; --p)
        for (int y = 0; y < dst.height; ++y) {
            Sample* d = reinterpret_cast<Sample*>(Row(dst, p, y));
            unsigned int v = 0;
            unsigned int cum = 0;
            // Phase 0: the first window; 1: one sample left and one entered; 2: the
            // window of x is complete.
            SlideHistogram<Sample>(src, p, y, dst.width, w, h, slant, count, levels,
                                   [&](int x, const unsigned int* leaving, const unsigned int* entering, int phase) {
                                       if (phase == 1) {
                                           if (*leaving <= v)
                                               --cum;
                                           if (*entering <= v)
                                               ++cum;
                                           return;
                                       }
                                       if (phase == 0) {
                                           v = 0;
                                           cum = count[0];
                                       }
                                       while (cum < rank)
                                           cum += count[++v];
                                       while (cum - count[v] >= rank)
                                           cum -= count[v--];
                                       d[x] = static_cast<Sample>(v);
                                   });
        }
}

} // namespace

void AreaMin_8(CPixels& dst, const CPixels& src, int w, int h)
{
    AreaExtreme<MinOf>(dst, src, w, h);
}

void AreaMax_8(CPixels& dst, const CPixels& src, int w, int h)
{
    AreaExtreme<MaxOf>(dst, src, w, h);
}

void AreaDiff_8(CPixels& dst, const CPixels& src, int w, int h)
{
    if (pixops::Empty(dst))
        return;
    const int columns = dst.width + w - 1;
    ObjBuffer low(static_cast<std::uint64_t>(columns));
    ObjBuffer high(static_cast<std::uint64_t>(columns));
    for (int p = dst.planeCount - 1; p >= 0; --p)
        for (int y = 0; y < dst.height; ++y) {
            ColumnPass<MinOf>(low.p, src, p, y, columns, h);
            ColumnPass<MaxOf>(high.p, src, p, y, columns, h);
            unsigned char* d = Row(dst, p, y);
            for (int x = 0; x < dst.width; ++x) {
                unsigned char lo = low.p[x], hi = high.p[x];
                for (int k = 1; k < w; ++k) {
                    lo = MinOf::Pick(lo, low.p[x + k]);
                    hi = MaxOf::Pick(hi, high.p[x + k]);
                }
                d[x] = static_cast<unsigned char>(hi - lo);
            }
        }
}

void AreaBlur_8(CPixels& dst, const CPixels& src, int w, int h, int slant, bool round)
{
    if (pixops::Empty(dst))
        return;
    const std::uint32_t area = static_cast<std::uint32_t>(w) * static_cast<std::uint32_t>(h);
    const std::uint32_t bias = round ? area / 2 : 0;
    for (int p = dst.planeCount - 1; p >= 0; --p)
        for (int y = 0; y < dst.height; ++y) {
            unsigned char* d = Row(dst, p, y);
            if (slant == 0 && w < kColumnChunk / 2) {
                BlurRowUpright8(src, p, y, dst.width, w, h, bias, area, d);
            } else {
                BlurRow<unsigned char, std::uint32_t>(src, p, y, dst.width, w, h, slant, [&](int x, std::uint32_t sum) {
                    d[x] = static_cast<unsigned char>((sum + bias) / area);
                });
            }
        }
}

void AreaBlur_U32(CPixels& dst, const CPixels& src, int w, int h, int slant, bool round)
{
    if (pixops::Empty(dst))
        return;
    const std::uint32_t area32 = static_cast<std::uint32_t>(w) * static_cast<std::uint32_t>(h);
    const std::int64_t area = static_cast<std::int32_t>(area32);
    const std::uint64_t bias = round ? static_cast<std::uint64_t>(area32 / 2) : 0;
    for (int p = dst.planeCount - 1; p >= 0; --p)
        for (int y = 0; y < dst.height; ++y) {
            auto* d = reinterpret_cast<std::uint32_t*>(Row(dst, p, y));
            BlurRow<std::uint32_t, std::uint64_t>(src, p, y, dst.width, w, h, slant, [&](int x, std::uint64_t sum) {
                d[x] = static_cast<std::uint32_t>((sum + bias) / static_cast<std::uint64_t>(area));
            });
        }
}

void AreaRank_8(CPixels& dst, const CPixels& src, int w, int h, unsigned int rank, int slant)
{
    unsigned int count[256];
    Rank<unsigned char>(dst, src, count, 256, w, h, rank, slant);
}

void AreaRank_U32(CPixels& dst, const CPixels& src, unsigned int* histogram, int levels, int w, int h,
                  unsigned int rank, int slant)
{
    Rank<std::uint32_t>(dst, src, histogram, levels, w, h, rank, slant);
}

void AreaMode_8(CPixels& dst, const CPixels& src, int w, int h, int slant)
{
    if (pixops::Empty(dst))
        return;
    unsigned int count[256];
    for (int p = dst.planeCount - 1; p >= 0; --p)
        for (int y = 0; y < dst.height; ++y) {
            unsigned char* d = Row(dst, p, y);
            SlideHistogram<unsigned char>(src, p, y, dst.width, w, h, slant, count, 256,
                                          [&](int x, const unsigned int*, const unsigned int*, int phase) {
                                              if (phase == 1)
                                                  return;
                                              int best = 0;
                                              for (int v = 1; v < 256; ++v)
                                                  if (count[v] > count[best])
                                                      best = v;
                                              d[x] = static_cast<unsigned char>(best);
                                          });
        }
}

void TileAve_8(CPixels& dst, const CPixels& src, int tileWidth, int tileHeight, bool round)
{
    if (pixops::Empty(dst))
        return;
    const int across = dst.width / tileWidth;
    const int down = dst.height / tileHeight;
    if (across == 0 || down == 0)
        return;
    const std::uint32_t area = static_cast<std::uint32_t>(tileWidth) * static_cast<std::uint32_t>(tileHeight);
    const std::uint32_t bias = round ? area / 2 : 0;
    for (int p = dst.planeCount - 1; p >= 0; --p)
        for (int ty = 0; ty < down; ++ty)
            for (int tx = 0; tx < across; ++tx) {
                const int x0 = tx * tileWidth, y0 = ty * tileHeight;
                std::uint32_t sum = 0;
                for (int r = 0; r < tileHeight; ++r) {
                    const unsigned char* s = Row(src, p, y0 + r) + x0;
                    for (int k = 0; k < tileWidth; ++k)
                        sum += s[k];
                }
                const auto average = static_cast<unsigned char>((sum + bias) / area);
                for (int r = 0; r < tileHeight; ++r)
                    std::memset(Row(dst, p, y0 + r) + x0, average, static_cast<std::size_t>(tileWidth));
            }
}

} // namespace Kalvex
