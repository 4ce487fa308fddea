#include <cstdint>

#include <gtest/gtest.h>

#include "framework/foundation/CPoint.h"
#include "framework/foundation/CRect.h"
#include "framework/foundation/KalvexMath.h"
#include "framework/foundation/ScreenTranslation.h"
#include "platform/system/MainScreen.h"

namespace {

using namespace Kalvex;

TEST(Geometry, DoublePointConvertsAndRounds)
{
    struct Case {
        double h, v;
        CPointL truncated, containing, rounded;
    };
    const Case cases[] = {
        {-1.7, 2.7, {-1, 2}, {-2, 2}, {-2, 3}},
        {-2.5, 2.5, {-2, 2}, {-3, 2}, {-2, 3}},
        {0.49, -0.5, {0, 0}, {0, -1}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.h);
        CPointD d(c.h, c.v);
        EXPECT_EQ(CPointL(d), c.truncated);
        EXPECT_EQ(d.ToLPointForRectContainment(), c.containing);
        EXPECT_EQ(d.RoundLPoint(), c.rounded);
    }
}

TEST(Geometry, ShortFieldsKeepTheLowSixteenBits)
{
    CRectL wide(70000, -70000, 5, 0);
    CRectS narrow(wide);
    EXPECT_EQ(narrow.left, 4464); // 70000 - 65536
    EXPECT_EQ(narrow.top, static_cast<short>(static_cast<std::uint16_t>(-70000 & 0xFFFF)));
    CPointS fromDouble = CPointD(70000.9, -1.9);
    EXPECT_EQ(fromDouble.h, 4464);
    EXPECT_EQ(fromDouble.v, -1);
    CRectF f = CRectS(1, 2, 3, 4);
    EXPECT_EQ(f, CRectF(1, 2, 3, 4));
}

TEST(Geometry, FloatingValuesOutsideTheIntegerRangeSaturate)
{
    CPointL p = CPointD(1e20, -1e20);
    EXPECT_EQ(p, CPointL(2147483647, -2147483647 - 1));
}

TEST(KalvexMath, RoundingAndFixedPoint)
{
    EXPECT_EQ(RoundF(-2.5), -3);
    EXPECT_EQ(RoundF(2.5), 3);
    EXPECT_EQ(TruncF(-2.5), -2);
    EXPECT_EQ(TruncF(2.5), 2);
    EXPECT_EQ(TFloatToFix(-0.5), -32768);
    EXPECT_EQ(TFloatToFix(1.5), 3 * 32768);
    EXPECT_EQ(TIntToFix(3), 3 * 65536);
    EXPECT_EQ(TFixToFloat(65536), 1.0);
    EXPECT_TRUE(CompareFloatsWithEpsilon(1.0, 1.0, 0));
    EXPECT_FALSE(CompareFloatsWithEpsilon(1.0, 1.1, 0.05));
    EXPECT_EQ(PI(), 3.141592653589793);
    EXPECT_DOUBLE_EQ(RadiansToDegrees(PI() / 2), 90.0);
    EXPECT_DOUBLE_EQ(DegreesToRadians(180.0), PI());
}

class ScreenTranslation : public ::testing::Test {
protected:
    void TearDown() override { Native::SetMainScreenHeightSource(nullptr); }
};

TEST_F(ScreenTranslation, FlipsAgainstTheMainScreenHeight)
{
    Native::SetMainScreenHeightSource([] { return 900.0; });
    Native::Rect cg = TranslateScreenCRecttoCG(CRectL(10, 20, 110, 70));
    EXPECT_EQ(cg.origin.x, 10);
    EXPECT_EQ(cg.origin.y, 830);
    EXPECT_EQ(cg.size.width, 100);
    EXPECT_EQ(cg.size.height, 50);
    EXPECT_EQ(TranslateScreenCGtoCRect(cg), CRectL(10, 20, 110, 70));
    Native::Point p = TranslateScreenCPointToCG(CPointL(3, 100));
    EXPECT_EQ(p.y, 800);
    EXPECT_EQ(TranslateScreenCGToCPoint(Native::Point{3.9, 799.5}), CPointL(3, 100));
}

TEST_F(ScreenTranslation, RightAndBottomFollowTheTruncatedOrigin)
{
    Native::SetMainScreenHeightSource([] { return 100.0; });
    // top = trunc(100 - 10.5 - 20.7) = 68; bottom = trunc(68 + 20.7) = 88.
    CRectL r = TranslateScreenCGtoCRect(Native::Rect{{1.9, 10.5}, {5.6, 20.7}});
    EXPECT_EQ(r, CRectL(1, 68, 6, 88));
}

TEST_F(ScreenTranslation, WithoutAScreenTheHeightIsZero)
{
    Native::Point p = TranslateScreenCPointToCG(CPointD(5, 7));
    EXPECT_EQ(p.x, 5);
    EXPECT_EQ(p.y, -7);
    EXPECT_EQ(ToCGFloat(250), 2.5);
}

} // namespace
