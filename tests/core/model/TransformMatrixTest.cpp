#include "core/model/TransformMatrix.h"
#include "core/model/CreateTransMatrix.h"
#include "support/GeometryPrinters.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <list>

using namespace Tavolin;

namespace {

// Independent reference: the homogeneous map written out, always dividing
// (by multiplying with the reciprocal, as the mapping does).
Point<double> Reference(TransformMatrix const& m, Point<double> p)
{
    double const X = m[0] * p.x + m[1] * p.y + m[2];
    double const Y = m[3] * p.x + m[4] * p.y + m[5];
    double const r = 1.0 / (m[6] * p.x + m[7] * p.y + m[8]);
    return {X * r, Y * r};
}

TEST(TransformMatrix, DefaultIsIdentityAndProductAppliesRightFactorFirst)
{
    EXPECT_EQ(TransformMatrix(), CreateTransMatrix::Identity());
    TransformMatrix const ts = CreateTransMatrix::Translate(5, 7, 1) * CreateTransMatrix::Scale(2, 3);
    Point<double> out;
    Transform(Point<double>(1, 1), out, ts);
    EXPECT_EQ(out, Point<double>(7, 10));
    TransformMatrix const st = CreateTransMatrix::Scale(2, 3) * CreateTransMatrix::Translate(5, 7, 1);
    Transform(Point<double>(1, 1), out, st);
    EXPECT_EQ(out, Point<double>(12, 24));
}

TEST(TransformMatrix, PointMappingDividesOnlyWhenProjective)
{
    struct Case {
        const char* name;
        TransformMatrix m;
        Point<double> in;
        Point<double> out;
    } const cases[] = {
        {"affine", TransformMatrix(2, 0, 1, 0, 3, -1, 0, 0, 1), {1, 2}, {3, 5}},
        {"m8 of 2 halves", TransformMatrix(1, 0, 0, 0, 1, 0, 0, 0, 2), {4, 6}, {2, 3}},
        {"projective", TransformMatrix(1, 0, 0, 0, 1, 0, 0.5, 0, 1), {2, 4}, {1, 2}},
        // W = 0.5*2 - 1 = 0 at (2, 4): the undivided (X, Y) comes back.
        {"W exactly zero", TransformMatrix(1, 0, 0, 0, 1, 0, 0.5, 0, -1), {2, 4}, {2, 4}},
    };
    for (auto const& c : cases) {
        Point<double> out;
        Transform(c.in, out, c.m);
        EXPECT_EQ(out, c.out) << c.name;
    }
}

TEST(TransformMatrix, IntegerMappingRoundsHalfAwayFromZero)
{
    struct Case {
        double x;
        int expected;
    } const cases[] = {{2.5, 3}, {-2.5, -3}, {0.4, 0}, {-0.4, 0}, {0, 0}, {1.49, 1}, {-1.51, -2}};
    for (auto const& c : cases) {
        // A translation by the fractional value moves (0, 0) to (x, -x).
        Point<int> out;
        Transform(Point<int>(0, 0), out, CreateTransMatrix::Translate(c.x, -c.x, 0));
        EXPECT_EQ(out.x, c.expected) << c.x;
        EXPECT_EQ(out.y, -c.expected) << c.x;
    }
    Point<int> p(5, -5);
    Transform(p, p, CreateTransMatrix::Scale(0.5, 0.5));
    EXPECT_EQ(p, Point<int>(3, -3));
}

TEST(TransformMatrix, IntegerMappingSaturatesOutsideThe32BitRange)
{
    struct Case {
        double factor;
        int expected;
    } const cases[] = {
        {1e12, INT_MAX},
        {-1e12, INT_MIN},
        {std::numeric_limits<double>::infinity(), INT_MAX},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (auto const& c : cases) {
        Point<int> out;
        Transform(Point<int>(1, 1), out, CreateTransMatrix::Scale(c.factor, c.factor));
        EXPECT_EQ(out.x, c.expected) << c.factor;
        EXPECT_EQ(out.y, c.expected) << c.factor;
    }
    Point<int> edge;
    Transform(Point<int>(INT_MAX, INT_MIN), edge, CreateTransMatrix::Identity());
    EXPECT_EQ(edge, Point<int>(INT_MAX, INT_MIN));
}

TEST(TransformMatrix, BoxLineAndListOverloadsMapEveryPoint)
{
    TransformMatrix const m(1, 0.2, 3, 0.1, 1, -2, 0.001, 0.002, 1);
    Box<double> const box({0, 0}, {10, 0}, {0, 10}, {10, 10});
    Box<double> outBox;
    Transform(box, outBox, m);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(outBox[i], Reference(m, box[i])) << i;
    }
    Line<double> line({1, 2}, {3, 4});
    Transform(line, line, m);
    EXPECT_EQ(line.start, Reference(m, {1, 2}));
    EXPECT_EQ(line.end, Reference(m, {3, 4}));

    std::list<Point<double>> out{{9, 9}, {8, 8}, {7, 7}};
    Transform(std::list<Point<double>>{{1, 1}, {2, 5}}, out, m);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out.front(), Reference(m, {1, 1}));
    EXPECT_EQ(out.back(), Reference(m, {2, 5}));
    Transform(std::list<Point<double>>{}, out, m);
    EXPECT_TRUE(out.empty());

    Box<int> ibox({0, 0}, {5, 0}, {0, 5}, {5, 5});
    Transform(ibox, ibox, CreateTransMatrix::Scale(0.5, 0.5));
    EXPECT_EQ(ibox, Box<int>({0, 0}, {3, 0}, {0, 3}, {3, 3}));
}

TEST(TransformMatrix, CreateMatrixOfAxisSquareIsAScaling)
{
    TransformMatrix const m = CreateMatrix(Box<double>({0, 0}, {10, 0}, {0, 10}, {10, 10}));
    EXPECT_EQ(m, CreateTransMatrix::Scale(10, 10));
}

TEST(TransformMatrix, CreateMatrixMapsUnitSquareOntoTheBox)
{
    struct Case {
        const char* name;
        Box<double> box;
        bool affine;
    } const cases[] = {
        {"parallelogram", Box<double>({1, 2}, {11, 4}, {3, 12}, {13, 14}), true},
        {"rotated rectangle", Box<double>({0, 0}, {3, 4}, {-4, 3}, {-1, 7}), true},
        {"trapezoid", Box<double>({0, 0}, {100, 0}, {20, 50}, {80, 50}), false},
        {"general quad", Box<double>({100, 100}, {400, 120}, {80, 360}, {420, 380}), false},
    };
    Point<double> const square[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (auto const& c : cases) {
        TransformMatrix const m = CreateMatrix(c.box);
        if (c.affine) {
            EXPECT_EQ(m[6], 0.0) << c.name;
            EXPECT_EQ(m[7], 0.0) << c.name;
            EXPECT_EQ(m[8], 1.0) << c.name;
        } else {
            EXPECT_TRUE(m[6] != 0 || m[7] != 0) << c.name;
        }
        for (int i = 0; i < 4; ++i) {
            Point<double> out;
            Transform(square[i], out, m);
            EXPECT_NEAR(out.x, c.box[i].x, 1e-9) << c.name << " corner " << i;
            EXPECT_NEAR(out.y, c.box[i].y, 1e-9) << c.name << " corner " << i;
        }
    }
}

TEST(TransformMatrix, DegenerateQuadGivesNonFiniteMatrix)
{
    // Corners 1, 2 and 3 collinear: the projective solve divides by zero.
    TransformMatrix const m = CreateMatrix(Box<double>({0, 0}, {10, 0}, {30, 0}, {20, 0.0}));
    bool finite = true;
    for (double v : m.m) {
        finite = finite && std::isfinite(v);
    }
    EXPECT_FALSE(finite);
}

TEST(TransformMatrix, InverseUndoesTheMapping)
{
    TransformMatrix const matrices[] = {
        CreateMatrix(Box<double>({100, 100}, {400, 120}, {80, 360}, {420, 380})),
        CreateMatrix(Box<double>({0, 0}, {100, 0}, {20, 50}, {80, 50})),
        CreateTransMatrix::Translate(4, -3, 0) * CreateTransMatrix::Rotate(33) * CreateTransMatrix::Scale(2, 5),
    };
    Point<double> const probes[] = {{0, 0}, {0.25, 0.75}, {1, 1}, {-3, 8}};
    for (auto const& m : matrices) {
        TransformMatrix const inv = CreateInverseMatrix(m);
        for (auto const& p : probes) {
            Point<double> there, back;
            Transform(p, there, m);
            Transform(there, back, inv);
            EXPECT_NEAR(back.x, p.x, 1e-9);
            EXPECT_NEAR(back.y, p.y, 1e-9);
        }
    }
    // The projective inverse is the unnormalised adjugate, so it is not affine.
    TransformMatrix const inv = CreateInverseMatrix(matrices[0]);
    EXPECT_NE(inv[8], 1.0);
}

TEST(TransformMatrix, InverseOfAffineLookingMatrixIgnoresM8)
{
    TransformMatrix const m(1, 0, 0, 0, 1, 0, 0, 0, 2);
    EXPECT_EQ(CreateInverseMatrix(m), CreateTransMatrix::Identity());
    TransformMatrix const a(2, 1, 3, 0, 4, -8, 0, 0, 1);
    // d = 8: rows (4/8, -1/8, (1*-8 - 3*4)/8), (0, 2/8, (0 - 2*-8)/8), (0, 0, 1).
    TransformMatrix const expected(0.5, -0.125, -2.5, 0, 0.25, 2, 0, 0, 1);
    EXPECT_EQ(CreateInverseMatrix(a), expected);
}

} // namespace
