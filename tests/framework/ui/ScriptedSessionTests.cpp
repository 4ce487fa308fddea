#include "ScriptedSession.h"

#include <gtest/gtest.h>

#include "ProcessFixture.h"
#include "platform/ui/Screenshot.h"

namespace {

class ScriptedSessionTest : public ProcessFixture {};

TEST_F(ScriptedSessionTest, TracesPostsTimersNestedAndModalRunsInOrder)
{
    Native::Window canvas({{60, 500}, {160, 120}});
    session::Session s{*app, *process};
    EXPECT_EQ(s.Run(canvas), session::kExpectedTrace);
    EXPECT_EQ(alerts.alerts.size(), 1u); // the failing event, reported
    // The canvas was drawn before the first wait: a red bar (0.8, 0.1, 0.1) at the top left.
    const std::uint32_t bar = canvas.PixelAt(20, 30);
    EXPECT_EQ(bar >> 24, 255u);
    EXPECT_NEAR(double((bar >> 16) & 255), 0.8 * 255, 1);
    EXPECT_NEAR(double((bar >> 8) & 255), 0.1 * 255, 1);
    EXPECT_NEAR(double(bar & 255), 0.1 * 255, 1);
    Native::WritePNG(std::string(ORTH_BUILD_DIR) + "/session-headless.png", Native::WindowPicture(canvas));
}

} // namespace
