// The host's colour picker answers from the settings' queue and keeps each request.
#include <gtest/gtest.h>

#include "HostFixtures.h"
#include "host/HostColorServices.h"
#include "host/HostFailure.h"
#include "host/HostSettings.h"

namespace {

// Builds a well-formed request that uses one colour space for both source and result. Fields not
// set here are zero, so prompt is null.
ColorServicesInfo Request(std::int16_t space, std::uint16_t c0 = 0, std::uint16_t c1 = 0, std::uint16_t c2 = 0)
{
    ColorServicesInfo info{};
    info.infoSize = 56;
    info.selector = kColorServicesChooseColor;
    info.sourceSpace = space;
    info.resultSpace = space;
    info.components[0] = c0;
    info.components[1] = c1;
    info.components[2] = c2;
    return info;
}

TEST(HostColorServices, TheSessionsRecordOffersThePickerThatAnswersTheSettingsInTurn)
{
    // Blanks around the commas and mixed-case hex digits are accepted. The answers are handed out
    // in this order, one per request.
    Host::HostSettings settings = Host::ParseSettings("colorAnswers = #FF8001, cancel ,#0a0B0c\n");
    HostTest::SessionOver over(HostTest::Pattern(2, 2, 3, 8), false, nullptr, nullptr, "p.png", settings);
    ColorServicesProc proc = over.Record().colorServices;
    ASSERT_NE(nullptr, proc);

    ColorServicesInfo first = Request(0, 1, 2, 3);
    EXPECT_EQ(0, proc(&first));
    EXPECT_EQ(0xFF, first.components[0]);
    EXPECT_EQ(0x80, first.components[1]);
    EXPECT_EQ(0x01, first.components[2]);

    ColorServicesInfo second = Request(0, 7, 8, 9);
    EXPECT_EQ(Host::HostColorServices::kCancelled, proc(&second));
    EXPECT_EQ(7, second.components[0]) << "a cancelled request keeps its colour";

    // Gray: the rounded mean of the answer, (10 + 11 + 12 + 1) / 3.
    ColorServicesInfo third = Request(4, 50);
    EXPECT_EQ(0, proc(&third));
    EXPECT_EQ(11, third.components[0]);
    EXPECT_EQ(0, third.components[1]);

    ColorServicesInfo afterAll = Request(0);
    EXPECT_EQ(Host::HostColorServices::kCancelled, proc(&afterAll)) << "an empty queue cancels";

    // Each request is kept as it came in, before the answer overwrites the caller's record: the
    // first still shows component 1, although first now holds 0xFF. The request made after the
    // queue ran out is kept too, which makes four.
    const auto& seen = over.session->Colors().Requests();
    ASSERT_EQ(4u, seen.size());
    EXPECT_EQ(0, seen[0].sourceSpace);
    EXPECT_EQ(1, seen[0].components[0]);
    EXPECT_EQ(3, seen[0].components[2]);
    EXPECT_EQ(4, seen[2].sourceSpace);
    EXPECT_EQ(4, seen[2].resultSpace);
    EXPECT_EQ(50, seen[2].components[0]);
    EXPECT_FALSE(seen[2].hadPrompt);
}

TEST(HostColorServices, RequestsItCannotServeAreRefusedAndStillRecordedWithoutTakingAnAnswer)
{
    Host::HostColorServices colors(Host::ParseColorAnswers("#010203"));
    struct Case {
        std::int32_t size;
        std::int16_t selector, space;
    } cases[] = {{56, 0, 1}, {56, 0, 2}, {56, 1, 0}, {40, 0, 0}};
    // The first two cases use spaces 1 and 2, the third has selector 1, and the last gives a size
    // of 40 instead of 56. None of them may use up the single queued answer.
    for (const Case& c : cases) {
        ColorServicesInfo info = Request(c.space);
        info.infoSize = c.size;
        info.selector = c.selector;
        EXPECT_EQ(Host::HostColorServices::kBadRequest, colors.Serve(&info)) << c.space;
    }
    EXPECT_EQ(4u, colors.Requests().size());
    EXPECT_EQ(1u, colors.AnswersLeft());
    EXPECT_EQ(Host::HostColorServices::kBadRequest, colors.Serve(nullptr));
}

TEST(HostColorServices, AnswersOtherThanAColourOrCancelFailNamingTheLine)
{
    // A word, five digits, a character that is not hexadecimal, and an empty entry between two
    // good ones.
    for (const char* bad : {"colorAnswers = red\n", "colorAnswers = #12345\n", "colorAnswers = #12345G\n",
                            "colorAnswers = #010203,,#040506\n"}) {
        try {
            Host::ParseSettings(std::string("# comment\n") + bad);
            // Reached only when parsing did not throw, which would otherwise pass unnoticed.
            ADD_FAILURE() << bad;
        } catch (const Host::HostFailure& e) {
            EXPECT_NE(std::string::npos, std::string(e.what()).find("line 2")) << e.what();
        }
    }
    // An empty list is allowed here; it leaves no answers, so each request made with it would be
    // cancelled.
    EXPECT_TRUE(Host::ParseSettings("colorAnswers =\n").colorAnswers.empty());
}

} // namespace
