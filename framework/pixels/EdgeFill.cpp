/*
 * Writes the part of a pixel window that lies outside a valid rectangle, either with one constant
 * per plane or by spreading the valid border samples outward. The exported functions fix the
 * sample type and hand over to Fill or Repeat, which turn both rectangles into offsets from the
 * window's corner. The valid rectangle must lie inside the window and the view must cover the
 * window; valid samples are then never written.
 */
#include "framework/pixels/EdgeFill.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace Kalvex {

namespace {

// y counts in bytes through rowBytes, while x counts in samples of T: x = 3 moves 6 bytes for
// 16-bit samples.
template <typename T>
inline T* At(const CPixels& v, int plane, int x, int y)
{
    return reinterpret_cast<T*>(v.planes[plane] + static_cast<std::ptrdiff_t>(y) * v.rowBytes) + x;
}

// A run of zero length writes nothing, so callers need no test when the valid rectangle touches a
// window edge.
template <typename T>
inline void FillRun(T* p, int n, T value)
{
    if (n <= 0)
        return;
    if constexpr (sizeof(T) == 1)
        std::memset(p, value, static_cast<std::size_t>(n));
    else
        std::fill_n(p, n, value);
}

// x and y of the helpers are offsets from the window's top-left.
template <typename T>
void Fill(CPixels& v, const CRectL& w, const CRectL& r, const T* values)
{
    if (!v.planes || v.planeCount <= 0)
        return;
    const int width = w.right - w.left;
    // A window from 10 to 20 with valid columns 12 to 18 gives vl = 2 and vr = 8, so two samples
    // are filled on the left and 10 - 8 = 2 on the right.
    const int vl = r.left - w.left, vr = r.right - w.left, vt = r.top - w.top, vb = r.bottom - w.top;
    const int height = w.bottom - w.top;
    for (int p = v.planeCount - 1; p >= 0; --p) {
        // Indexed by the view's plane, so values needs planeCount entries.
        const T value = values[p];
        for (int y = 0; y < vt; ++y)
            FillRun(At<T>(v, p, 0, y), width, value);
        for (int y = vt; y < vb; ++y)
            FillRun(At<T>(v, p, 0, y), vl, value);
        for (int y = vt; y < vb; ++y)
            FillRun(At<T>(v, p, vr, y), width - vr, value);
        for (int y = vb; y < height; ++y)
            FillRun(At<T>(v, p, 0, y), width, value);
    }
}

// Reads the outermost valid rows and columns as its source, so the valid rectangle must hold at
// least one row and one column.
template <typename T>
void Repeat(CPixels& v, const CRectL& w, const CRectL& r)
{
    if (!v.planes || v.planeCount <= 0)
        return;
    const int width = w.right - w.left;
    const int height = w.bottom - w.top;
    const int vl = r.left - w.left, vr = r.right - w.left, vt = r.top - w.top, vb = r.bottom - w.top;
    const std::size_t run = sizeof(T) * static_cast<std::size_t>(vr - vl);
    for (int p = v.planeCount - 1; p >= 0; --p) {
        // Whole rows of V's width at once: the first and last rows of V copied up and down.
        for (int y = 0; y < vt; ++y)
            std::memcpy(At<T>(v, p, vl, y), At<T>(v, p, vl, vt), run);
        for (int y = vb; y < height; ++y)
            std::memcpy(At<T>(v, p, vl, y), At<T>(v, p, vl, vb - 1), run);
        // Must follow the vertical copies: rows above and below then already hold valid-width
        // samples, and spreading them sideways gives each corner the nearest valid corner sample.
        for (int y = 0; y < height; ++y) {
            T* row = At<T>(v, p, 0, y);
            FillRun(row, vl, row[vl]);
            FillRun(row + vr, width - vr, row[vr - 1]);
        }
    }
}

} // namespace

// The sample type is deduced from the type of values, so the suffix must match the view's sample
// width.
void EdgeFill_8(CPixels& pixels, const CRectL& window, const CRectL& valid, const unsigned char* values)
{
    Fill(pixels, window, valid, values);
}
void EdgeFill_16(CPixels& pixels, const CRectL& window, const CRectL& valid, const unsigned short* values)
{
    Fill(pixels, window, valid, values);
}
void EdgeFill_32(CPixels& pixels, const CRectL& window, const CRectL& valid, const unsigned int* values)
{
    Fill(pixels, window, valid, values);
}
// With no values to deduce from, the sample type is named explicitly.
void EdgeRepeat_8(CPixels& pixels, const CRectL& window, const CRectL& valid)
{
    Repeat<unsigned char>(pixels, window, valid);
}
void EdgeRepeat_16(CPixels& pixels, const CRectL& window, const CRectL& valid)
{
    Repeat<unsigned short>(pixels, window, valid);
}
void EdgeRepeat_32(CPixels& pixels, const CRectL& window, const CRectL& valid)
{
    Repeat<unsigned int>(pixels, window, valid);
}
void EdgeMirror_8(CPixels& pixels, const CRectL& window, const CRectL& valid)
{
    Repeat<unsigned char>(pixels, window, valid);
}
void EdgeMirror_16(CPixels& pixels, const CRectL& window, const CRectL& valid)
{
    Repeat<unsigned short>(pixels, window, valid);
}
void EdgeMirror_32(CPixels& pixels, const CRectL& window, const CRectL& valid)
{
    Repeat<unsigned int>(pixels, window, valid);
}

} // namespace Kalvex
