/*
 * Checks the matrices that CreateTransMatrix builds, first as raw elements and then by what they
 * do to points. The table test pins the element order, and the later tests push points through
 * Transform to pin direction, sign and order of multiplication. The last test joins three matrices
 * to turn points about a pivot.
 */
#include "core/model/CreateTransMatrix.h"
#include "support/GeometryPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace Tavolin;

namespace {

struct FactoryCase {
    std::string name;
    TransformMatrix made;
    std::array<double, 9> expected;
};

TEST(CreateTransMatrix, FactoriesFillTheDocumentedElements)
{
    // Elements run row by row, with x' = m0*x + m1*y + m2, so Translate(3, -4) puts 3 in m2 and -4
    // in m5.
    FactoryCase const cases[] = {
        {"identity", CreateTransMatrix::Identity(), {1, 0, 0, 0, 1, 0, 0, 0, 1}},
        {"translate ignores dz", CreateTransMatrix::Translate(3, -4, 99), {1, 0, 3, 0, 1, -4, 0, 0, 1}},
        {"scale", CreateTransMatrix::Scale(2, 0.5), {2, 0, 0, 0, 0.5, 0, 0, 0, 1}},
        {"flip none", CreateTransMatrix::Flip(false, false), {1, 0, 0, 0, 1, 0, 0, 0, 1}},
        {"flip horizontal", CreateTransMatrix::Flip(true, false), {-1, 0, 0, 0, 1, 0, 0, 0, 1}},
        {"flip vertical", CreateTransMatrix::Flip(false, true), {1, 0, 0, 0, -1, 0, 0, 0, 1}},
        {"flip both", CreateTransMatrix::Flip(true, true), {-1, 0, 0, 0, -1, 0, 0, 0, 1}},
        {"skew", CreateTransMatrix::Skew(0.25, -3), {1, 0.25, 0, -3, 1, 0, 0, 0, 1}},
        {"rotate 0", CreateTransMatrix::Rotate(0), {1, -0.0, 0, 0, 1, 0, 0, 0, 1}},
    };
    for (auto const& c : cases) {
        for (std::size_t i = 0; i < 9; ++i) {
            // Exact comparison still accepts -0.0 for 0.0, so the sign of a zero is not pinned
            // here.
            EXPECT_EQ(c.made[i], c.expected[i]) << c.name << " m" << i;
        }
    }
}

TEST(CreateTransMatrix, RotateUsesDegreesAndTurnsClockwiseOnScreen)
{
    struct Case {
        double degrees;
        Point<double> in;
        Point<double> out;
    } const cases[] = {
        {90, {1, 0}, {0, 1}},
        {-90, {1, 0}, {0, -1}},
        {180, {2, 3}, {-2, -3}},
        {30, {1, 0}, {std::sqrt(3.0) / 2, 0.5}},
    };
    for (auto const& c : cases) {
        Point<double> out;
        Transform(c.in, out, CreateTransMatrix::Rotate(c.degrees));
        // The sine and cosine of converted degrees carry rounding error, hence a tolerance instead
        // of equality.
        EXPECT_NEAR(out.x, c.out.x, 1e-12) << c.degrees;
        EXPECT_NEAR(out.y, c.out.y, 1e-12) << c.degrees;
    }
}

TEST(CreateTransMatrix, FlipAndSkewMapPointsAsDocumented)
{
    Point<double> out;
    Transform(Point<double>(3, 4), out, CreateTransMatrix::Flip(true, false));
    EXPECT_EQ(out, Point<double>(-3, 4));
    double const a = 0.5, b = -2, x = 3, y = 7;
    Transform(Point<double>(x, y), out, CreateTransMatrix::Skew(a, b));
    // Gives (3 + 3.5, -6 + 7) = (6.5, 1), which doubles hold exactly.
    EXPECT_EQ(out, Point<double>(x + a * y, b * x + y));
}

TEST(CreateTransMatrix, RotationAboutAPointComposesTranslations)
{
    // Translate(p) * Rotate * Translate(-p): the pivot stays, others turn about it.
    Point<double> const p(10, 20);
    // The rightmost factor acts first: (15, 20) goes to (5, 0), then (0, 5), then (10, 25).
    // Reversing the factors would move the pivot.
    TransformMatrix const m = CreateTransMatrix::Translate(p.x, p.y, 1) * CreateTransMatrix::Rotate(90)
        * CreateTransMatrix::Translate(-p.x, -p.y, 1);
    Point<double> out;
    Transform(p, out, m);
    EXPECT_NEAR(out.x, 10, 1e-12);
    EXPECT_NEAR(out.y, 20, 1e-12);
    Transform(Point<double>(15, 20), out, m);
    EXPECT_NEAR(out.x, 10, 1e-12);
    EXPECT_NEAR(out.y, 25, 1e-12);
}

} // namespace
