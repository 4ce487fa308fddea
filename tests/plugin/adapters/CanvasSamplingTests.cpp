// What the canvas shows at each zoom on the headless back end, pixel for pixel: every
// pixel of the view over the picture shows the picture's pixel under its centre, and a
// repaint of a small part, or of what a scroll uncovers, gives there exactly the pixels
// a full repaint gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "CanvasSampling.h"
#include "CanvasWindowScene.h"
#include "core/tools/LayeredView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/Window.h"

namespace {

using namespace canvasscene;
using namespace canvassampling;

// The paint layer's magenta, covering what a repaint does not reach.
constexpr std::uint32_t kCover = 0xFFFF00FFu;

// Small rectangles in window points, with fractional edges, where a tool would ask
// for a repaint: in the open, at the pane's corners, one point wide.
constexpr WindowRect kRepaints[] = {
    {13.4, 9.7, 17.2, 11.1},    {150.5, 80.25, 31.5, 40}, {0.2, 0.4, 7.3, 5.9},
    {281.9, 185.3, 18.1, 14.7}, {97.1, 3.2, 0.8, 120.5},  {201.75, 133.6, 2.5, 2.5},
    {58.6, 41.2, 9.3, 7.7},     {121.3, 99.9, 4.4, 30.2}, {33.5, 150.5, 60.5, 1.5},
};

struct SamplingCase {
    Zoom zoom;
    int scrollX, scrollY; // the pane's scroll position in points
};

std::string Name(const SamplingCase& c)
{
    std::ostringstream s;
    s << c.zoom.num << "/" << c.zoom.den << " scrolled to (" << c.scrollX << ", " << c.scrollY << ")";
    return s.str();
}

// 33.3 % (the picture centred in the pane), 50 %, 66.7 %, 71.4 % and 75 % (as a fit or a
// dragged zoom rectangle may give), 100 %, 200 % and 300 %, each at the origin and
// scrolled, some as far as the picture reaches.
const SamplingCase kCases[] = {
    {{1, 3}, 0, 0},      {{1, 2}, 0, 0},     {{1, 2}, 37, 23},   {{1, 2}, 50, 30},     {{2, 3}, 0, 0},
    {{2, 3}, 41, 17},    {{2, 3}, 167, 107}, {{5, 7}, 0, 0},     {{5, 7}, 77, 129},    {{3, 4}, 0, 0},
    {{3, 4}, 113, 58},   {{1, 1}, 0, 0},     {{1, 1}, 123, 45},  {{2, 1}, 0, 0},       {{2, 1}, 301, 211},
    {{2, 1}, 1100, 720}, {{3, 1}, 0, 0},     {{3, 1}, 517, 389}, {{3, 1}, 1800, 1180},
};

class CanvasSampling : public ::testing::Test {
protected:
    CanvasSampling() { Native::Application::UseHeadless(); }

    void SetUp() override
    {
        ASSERT_TRUE(canvas.window);
        pane = canvas.Pane();
        ASSERT_NE(pane, nullptr);
        layered = pane->GetLayeredView();
        ASSERT_NE(layered, nullptr);
        auto paint = std::make_unique<PaintLayer>();
        cover = paint.get();
        cover->view = layered;
        layered->InstallLayer(std::move(paint));
        canvas.window->UpdateAllWindows();
        os = canvas.window->GetOSWindow();
        ASSERT_NE(os, nullptr);
        os->Display();
    }
    void TearDown() override
    {
        if (canvas.window)
            canvas.window->Close();
    }

    // Zooms and scrolls as the case says; false when the pane did not go there.
    bool Show(const SamplingCase& c)
    {
        pane->SetZoom(c.zoom.Value(), Tavolin::Point<double>(0, 0));
        pane->ScrollTo(Kalvex::CPointL(c.scrollX, c.scrollY), true, false);
        os->DisplayIfNeeded();
        const Kalvex::CPointL at = pane->GetScrollPosition();
        EXPECT_EQ(at.h, c.scrollX);
        EXPECT_EQ(at.v, c.scrollY);
        return at.h == c.scrollX && at.v == c.scrollY;
    }
    // Everything drawn again in one pass.
    Native::Picture FullPaint()
    {
        pane->InvalidateDataRect(pane->ViewPortDataArea());
        os->DisplayIfNeeded();
        return Native::WindowPicture(*os);
    }
    // The whole view covered in magenta, then only the window rectangle r repainted,
    // deferred to the next display or at once.
    Native::Picture PartialPaint(const SamplingCase& c, const WindowRect& r, bool deferred)
    {
        cover->on = true;
        FullPaint();
        cover->on = false;
        const Tavolin::Rect<double> data = DataRectOf(r, c.zoom, c.scrollX, c.scrollY);
        if (deferred) {
            pane->InvalidateDataRect(data);
            os->DisplayIfNeeded();
        } else {
            layered->UpdateDataRect(data, false);
        }
        return Native::WindowPicture(*os);
    }

    OpenCanvas canvas{Places()};
    Tavolin::CanvasViewPane* pane = nullptr;
    Tavolin::LayeredView* layered = nullptr;
    PaintLayer* cover = nullptr;
    Native::Window* os = nullptr;
};

TEST_F(CanvasSampling, EveryPixelOfAFullPaintShowsThePicturePixelUnderItsCentre)
{
    for (const SamplingCase& c : kCases) {
        SCOPED_TRACE(Name(c));
        if (!Show(c))
            continue;
        const Native::Picture drawn = FullPaint();
        ASSERT_EQ(drawn.width, kCanvasWidth);
        ASSERT_EQ(drawn.height, kCanvasHeight);
        const Difference d = CompareWithModel(drawn, c.zoom, c.scrollX, c.scrollY);
        EXPECT_EQ(d.count, 0) << d.first;
    }
}

TEST_F(CanvasSampling, APartialRepaintGivesThePixelsOfAFullOne)
{
    for (const SamplingCase& c : kCases) {
        SCOPED_TRACE(Name(c));
        if (!Show(c))
            continue;
        const Native::Picture full = FullPaint();
        for (const WindowRect& r : kRepaints)
            for (bool deferred : {true, false}) {
                SCOPED_TRACE(std::string(deferred ? "invalidated " : "drawn at once ") + Describe(r));
                const Native::Picture part = PartialPaint(c, r, deferred);
                // The framework region: every partly touched point.
                const int left = int(std::floor(r.x)), top = int(std::floor(r.y));
                const int right = int(std::ceil(r.x + r.width)), bottom = int(std::ceil(r.y + r.height));
                // Every point painted is as a full paint has it; every point of the
                // rectangle is painted.
                int differ = 0, uncovered = 0, reached = 0;
                std::string first;
                for (int y = 0; y < kCanvasHeight; ++y)
                    for (int x = 0; x < kCanvasWidth; ++x) {
                        const std::uint32_t p = part.pixels[std::size_t(y) * kCanvasWidth + std::size_t(x)];
                        const std::uint32_t f = full.pixels[std::size_t(y) * kCanvasWidth + std::size_t(x)];
                        const bool inside = x >= left && x < right && y >= top && y < bottom;
                        if (inside && p == kCover)
                            ++uncovered;
                        else if (p != kCover && p != f && differ++ == 0)
                            first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " + Describe(p)
                                + ", a full paint has " + Describe(f);
                        if (deferred && !inside && p != kCover)
                            ++reached;
                    }
                EXPECT_EQ(uncovered, 0) << "points of the rectangle left unpainted";
                EXPECT_EQ(differ, 0) << first;
                // Drawn at once, the pane's clip is its whole content: the canvas may paint
                // past the rectangle (to whole units, and its frame), but only as a full
                // paint would.
                EXPECT_EQ(reached, 0) << "points outside the invalidated rectangle painted over";
            }
    }
}

TEST_F(CanvasSampling, WhatAScrollUncoversMeetsThePixelsMovedOnTheScreen)
{
    for (const SamplingCase& c : kCases) {
        SCOPED_TRACE(Name(c));
        if (!Show(c))
            continue;
        const Native::Picture full = FullPaint();
        // Scrolled away and back, each step moving part of the screen (the pane pins
        // what lies beyond the picture).
        const Kalvex::CPointL steps[] = {
            {c.scrollX - 13, c.scrollY - 7}, {c.scrollX + 16, c.scrollY + 4}, {c.scrollX, c.scrollY}};
        for (const Kalvex::CPointL& step : steps) {
            pane->ScrollTo(step, true, false);
            os->DisplayIfNeeded();
        }
        ASSERT_EQ(pane->GetScrollPosition().h, c.scrollX);
        ASSERT_EQ(pane->GetScrollPosition().v, c.scrollY);
        const Native::Picture back = Native::WindowPicture(*os);
        const Difference d = CompareWithModel(back, c.zoom, c.scrollX, c.scrollY);
        EXPECT_EQ(d.count, 0) << d.first;
        EXPECT_TRUE(back.pixels == full.pixels);
    }
}

} // namespace
