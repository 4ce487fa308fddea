/*
 * Renders measurement texts off screen and checks the finished label images pixel by pixel. Each
 * test turns on headless mode before it makes a renderer, and stops the framework once the images
 * have been read. One test looks at the colours of frame, ground and text; the other works out the
 * expected box from the framework's own font metrics and compares it with the label.
 */
#include <gtest/gtest.h>

#include "core/exchange/WriteMeasurements.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/drawing/CFont.h"
#include "framework/foundation/CString.h"
#include "framework/foundation/KalvexStartup.h"
#include "framework/pixels/CImagePort.h"
#include "platform/ui/Application.h"
#include "plugin/host/MeasurementLabels.h"

namespace {

TEST(MeasurementLabels, AWhiteBoxFramedInBlueWithDarkText)
{
    Native::Application::UseHeadless();
    Project::KalvexLabelRenderer renderer;
    // Constructing the renderer is enough to make it the one Get() hands out; the test makes no
    // separate call to install it.
    EXPECT_EQ(Tavolin::MeasurementLabelRenderer::Get(), &renderer);
    auto label = renderer.RenderLabel(L"12.35");
    ASSERT_TRUE(label);
    const Tavolin::Point<int> size = label->Size();
    // The pixel reads below need room inside the frame, so a box too small for them ends the test
    // here.
    ASSERT_GT(size.x, 8);
    ASSERT_GT(size.y, 4);
    const Tavolin::ImagePixel outline{255, 128, 79, 255};
    const Tavolin::ImagePixel white{255, 255, 255, 255};
    EXPECT_EQ(label->Get(0, 0), outline);
    EXPECT_EQ(label->Get(size.x - 1, size.y - 1), outline);
    EXPECT_EQ(label->Get(size.x / 2, 0), outline);
    EXPECT_EQ(label->Get(1, 1), white);
    int dark = 0;
    // The loops leave out the outermost pixels, so what is counted lies inside the frame.
    for (int y = 1; y < size.y - 1; ++y)
        for (int x = 1; x < size.x - 1; ++x)
            if (label->Get(x, y).r < 128 && label->Get(x, y).g < 128 && label->Get(x, y).b < 128)
                ++dark;
    EXPECT_GT(dark, 5);
    // A longer text makes a wider box.
    EXPECT_GT(renderer.RenderLabel(L"1234.56")->Size().x, size.x);
    Kalvex::KalvexDispose();
}

TEST(MeasurementLabels, TheBoxIsTheTextWidthPlusFourByTheLineHeightPlusOne)
{
    Native::Application::UseHeadless();
    Project::KalvexLabelRenderer renderer;
    const Kalvex::CFont& font = Kalvex::CDrawTools::Get()->Font_UIMicro();
    // The sizes the framework's text measure gives, on a port of its own.
    Kalvex::CImagePort port(Kalvex::kImageFormatRGB, 32, 0, 0);
    Kalvex::CFontMetrics metrics;
    port.FontMetrics(font, metrics);
    const int height = metrics.ascent + metrics.descent + metrics.leading + 1;
    const Tavolin::ImagePixel outline{255, 128, 79, 255};
    for (const wchar_t* text : {L"2.00", L"45.0\u00B0", L"12345.67", L"1"}) {
        // The 4 covers both sides together: a text measured at 30 pixels needs a label 34 wide.
        const int width = port.StringWidth(Kalvex::CString(text), font, 0) + 4;
        auto label = renderer.RenderLabel(text);
        ASSERT_TRUE(label);
        EXPECT_EQ(label->Size(), Tavolin::Point<int>(width, height));
        // The one-pixel frame runs round all four sides.
        for (int x = 0; x < width; ++x) {
            EXPECT_EQ(label->Get(x, 0), outline) << x;
            EXPECT_EQ(label->Get(x, height - 1), outline) << x;
        }
        for (int y = 0; y < height; ++y) {
            EXPECT_EQ(label->Get(0, y), outline) << y;
            EXPECT_EQ(label->Get(width - 1, y), outline) << y;
        }
    }
    Kalvex::KalvexDispose();
}

} // namespace
