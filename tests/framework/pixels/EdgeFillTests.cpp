/*
 * Checks the functions that fill the part of a window outside its valid rectangle, for samples of
 * 8, 16 and 32 bits. Each case builds a fresh two-plane buffer with numbered samples inside the
 * valid rectangle and a marker elsewhere, runs one function on a view of it, and compares every
 * window sample with a value computed from its coordinates. Two shared checkers hold the
 * expectations: one for taking the nearest valid sample, one for a constant per plane.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "framework/pixels/EdgeFill.h"

using namespace Kalvex;

namespace {

// A window buffer of two planes with a padded row; samples inside V numbered, the
// rest marked, so that untouched and written samples can be told apart.
template <typename T>
struct Window {
    CRectL w, v;
    // The distance between rows in samples, not bytes: the window's width plus two samples of
    // padding.
    int rowSamples;
    std::vector<std::vector<T>> planes;
    CPixels view;

    Window(const CRectL& window, const CRectL& valid) : w(window), v(valid)
    {
        const int width = w.right - w.left, height = w.bottom - w.top;
        rowSamples = width + 2;
        planes.assign(2, std::vector<T>(rowSamples * height, T(0xAB)));
        for (int p = 0; p < 2; ++p)
            for (int y = v.top; y < v.bottom; ++y)
                for (int x = v.left; x < v.right; ++x)
                    Sample(p, x, y) = Inside(p, x, y);
        view.SetPlanes(0, 2);
        // The view keeps raw pointers into the vectors, so planes must not be resized or
        // reassigned while the view is in use.
        for (int p = 0; p < 2; ++p)
            view.SetPtr(p, reinterpret_cast<unsigned char*>(planes[p].data()));
        view.left = w.left;
        view.top = w.top;
        view.width = width;
        view.height = height;
        // The view wants bytes: a window 5 wide with 16-bit samples has rows of 7 x 2 = 14 bytes.
        view.SetRowBytes(rowSamples * int(sizeof(T)));
        view.SetColumnBytes(sizeof(T));
    }
    // The offsets keep the sum positive for the negative coordinates used here. In 8 bits it may
    // wrap: plane 1 at (11, 30) is 411, stored as 155. Expected values pass through the same
    // conversion, so they still agree.
    static T Inside(int p, int x, int y) { return T(p * 100 + (y + 10) * 7 + x + 20); }
    // Takes window coordinates, which may be negative. In a window starting at (-1, -1) with rows
    // of 7 samples, (0, 0) is index 8.
    T& Sample(int p, int x, int y) { return planes[p][(y - w.top) * rowSamples + (x - w.left)]; }
    bool InV(int x, int y) const { return x >= v.left && x < v.right && y >= v.top && y < v.bottom; }
};

struct EdgeCase {
    CRectL window, valid;
};

// Each valid rectangle is non-empty and lies within its window, which the clamping in CheckRepeat
// relies on.
const EdgeCase kCases[] = {
    {{0, 0, 5, 4}, {0, 0, 5, 4}}, // V equal to W
    {{-1, -1, 4, 3}, {0, 0, 3, 2}}, // one sample on every side
    {{0, 0, 7, 5}, {0, 0, 3, 2}}, // V at the top-left corner
    {{-6, 0, 9, 3}, {-1, 0, 4, 3}}, // three times as wide, V in the middle
    {{-3, -4, 20, 2}, {5, -2, 6, 0}}, // a single-column V
    {{10, 10, 13, 50}, {11, 30, 13, 31}}, // reaching the right edge
};

template <typename T, typename F>
void CheckRepeat(F function)
{
    for (const EdgeCase& c : kCases) {
        Window<T> win(c.window, c.valid);
        function(win.view, c.window, c.valid);
        for (int p = 0; p < 2; ++p)
            for (int y = c.window.top; y < c.window.bottom; ++y)
                for (int x = c.window.left; x < c.window.right; ++x) {
                    // Right and bottom are exclusive, hence the minus one: with valid columns 0 to
                    // 3, column -1 reads 0 and column 3 reads 2.
                    const int cx = std::min(std::max(x, c.valid.left), c.valid.right - 1);
                    const int cy = std::min(std::max(y, c.valid.top), c.valid.bottom - 1);
                    ASSERT_EQ(win.Sample(p, x, y), Window<T>::Inside(p, cx, cy)) << p << " " << x << "," << y;
                }
        // The padding beyond each row is never written.
        for (int p = 0; p < 2; ++p)
            for (int y = 0; y < c.window.bottom - c.window.top; ++y)
                ASSERT_EQ(win.planes[p][y * win.rowSamples + win.rowSamples - 1], T(0xAB));
    }
}

template <typename T, typename F>
void CheckFill(F function)
{
    // One value per plane, the smallest and the largest. ~ promotes small types to int, so the
    // outer cast is needed to get back to 255 or 65535.
    const T values[2] = {T(0), T(~T(0))};
    for (const EdgeCase& c : kCases) {
        Window<T> win(c.window, c.valid);
        function(win.view, c.window, c.valid, values);
        for (int p = 0; p < 2; ++p)
            for (int y = c.window.top; y < c.window.bottom; ++y)
                for (int x = c.window.left; x < c.window.right; ++x)
                    ASSERT_EQ(win.Sample(p, x, y), win.InV(x, y) ? Window<T>::Inside(p, x, y) : values[p])
                        << p << " " << x << "," << y;
    }
}

TEST(EdgeFill, RepeatTakesTheNearestValidSample)
{
    CheckRepeat<unsigned char>(EdgeRepeat_8);
    CheckRepeat<unsigned short>(EdgeRepeat_16);
    CheckRepeat<unsigned int>(EdgeRepeat_32);
}

// Mirror is held to the clamped result, not to a reflection: with valid columns 0 to 2, column 4
// must equal column 2.
TEST(EdgeFill, MirrorGivesTheSamplesOfRepeat)
{
    CheckRepeat<unsigned char>(EdgeMirror_8);
    CheckRepeat<unsigned short>(EdgeMirror_16);
    CheckRepeat<unsigned int>(EdgeMirror_32);
}

TEST(EdgeFill, FillPutsEachPlanesValueOutsideTheValidRectangle)
{
    CheckFill<unsigned char>(EdgeFill_8);
    CheckFill<unsigned short>(EdgeFill_16);
    CheckFill<unsigned int>(EdgeFill_32);
}

TEST(EdgeFill, ViewWithoutPlanesIsLeftAlone)
{
    CPixels none;
    const unsigned char values[1] = {1};
    EdgeFill_8(none, CRectL(0, 0, 2, 2), CRectL(0, 0, 1, 1), values);
    EdgeRepeat_8(none, CRectL(0, 0, 2, 2), CRectL(0, 0, 1, 1));
    SUCCEED();
}

} // namespace
