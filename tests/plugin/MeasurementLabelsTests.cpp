#include <gtest/gtest.h>

#include "core/exchange/WriteMeasurements.h"
#include "framework/foundation/KalvexStartup.h"
#include "platform/ui/Application.h"
#include "plugin/host/MeasurementLabels.h"

namespace {

TEST(MeasurementLabels, AWhiteBoxFramedInBlueWithDarkText)
{
    Native::Application::UseHeadless();
    Project::KalvexLabelRenderer renderer;
    EXPECT_EQ(Tavolin::MeasurementLabelRenderer::Get(), &renderer);
    auto label = renderer.RenderLabel(L"12.35");
    ASSERT_TRUE(label);
    const Tavolin::Point<int> size = label->Size();
    ASSERT_GT(size.x, 8);
    ASSERT_GT(size.y, 4);
    const Tavolin::ImagePixel outline{255, 128, 79, 255};
    const Tavolin::ImagePixel white{255, 255, 255, 255};
    EXPECT_EQ(label->Get(0, 0), outline);
    EXPECT_EQ(label->Get(size.x - 1, size.y - 1), outline);
    EXPECT_EQ(label->Get(size.x / 2, 0), outline);
    EXPECT_EQ(label->Get(1, 1), white);
    int dark = 0;
    for (int y = 1; y < size.y - 1; ++y)
        for (int x = 1; x < size.x - 1; ++x)
            if (label->Get(x, y).r < 128 && label->Get(x, y).g < 128 && label->Get(x, y).b < 128)
                ++dark;
    EXPECT_GT(dark, 5);
    // A longer text makes a wider box.
    EXPECT_GT(renderer.RenderLabel(L"1234.56")->Size().x, size.x);
    Kalvex::KalvexDispose();
}

} // namespace
