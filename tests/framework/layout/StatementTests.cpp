#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "framework/layout/CExpressionScope.h"

using namespace Kalvex;

namespace {

long Number(const CExpressionScope& scope, const char* name)
{
    const Variable* v = scope.FindAnyVariable(name, std::strlen(name));
    return v ? v->number : -999;
}

// Runs one statement on a boolean-mode scope; answers whether it parsed and what is left.
std::pair<bool, std::string> RunStatement(CExpressionScope& scope, const char* text)
{
    const char* p = text;
    const bool ok = scope.IsStatement(&p);
    if (!ok) {
        EXPECT_EQ(p, text) << text;
    }
    return {ok, p};
}

} // namespace

TEST(LayoutStatements, StepGivesEvenlySpacedValues)
{
    CExpressionScope scope(nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(RunStatement(scope, "step(10, 5, &a, &b, & c);").first);
    EXPECT_EQ(Number(scope, "a"), 10);
    EXPECT_EQ(Number(scope, "b"), 15);
    EXPECT_EQ(Number(scope, "c"), 20);

    CExpressionScope other(nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(RunStatement(other, "step(10, 5);").first);
    EXPECT_FALSE(RunStatement(other, "step(10, 5, &x)").first);
    EXPECT_EQ(Number(other, "x"), 10); // assigned before the statement failed
    EXPECT_FALSE(RunStatement(other, "step(1, 1, &p, 2);").first);

    // An unset start is no special case: the names after it are ordinary numbers.
    EXPECT_TRUE(RunStatement(other, "step(nothing, 1, &u, &v);").first);
    EXPECT_EQ(Number(other, "u"), kUndefinedLong);
    EXPECT_EQ(Number(other, "v"), kUndefinedLong + 1);
}

TEST(LayoutStatements, AlignCentersCentresInTheLargest)
{
    const struct {
        const char* text;
        long a, b;
    } cases[] = {
        {"align_centers(100, 20, 40, &a, &b);", 110, 100},
        {"align_centers(0, 5, 0, &a, &b);", 0, 2},
        {"align_centers(0, -4, &a);", 2, -999},
        {"align_centers(7, -4, -8, &a, &b);", 9, 11},
    };
    for (const auto& c : cases) {
        CExpressionScope scope(nullptr, nullptr, nullptr, nullptr);
        EXPECT_TRUE(RunStatement(scope, c.text).first) << c.text;
        EXPECT_EQ(Number(scope, "a"), c.a) << c.text;
        EXPECT_EQ(Number(scope, "b"), c.b) << c.text;
    }
    CExpressionScope scope(nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(RunStatement(scope, "align_centers(0, 2, 4, &a);").first);
    EXPECT_FALSE(RunStatement(scope, "align_centers(0, 2, &a, &b);").first);
}

TEST(LayoutStatements, AlignCentersRefusesMoreThanAHundredSizes)
{
    auto statement = [](int sizes) {
        std::string s = "align_centers(0";
        for (int i = 0; i < sizes; ++i)
            s += ", " + std::to_string(i);
        for (int i = 0; i < sizes; ++i)
            s += ", &n" + std::to_string(i);
        return s + ");";
    };
    CExpressionScope scope(nullptr, nullptr, nullptr, nullptr);
    const std::string hundred = statement(100);
    EXPECT_TRUE(RunStatement(scope, hundred.c_str()).first);
    EXPECT_EQ(Number(scope, "n0"), 99 / 2);
    EXPECT_EQ(Number(scope, "n99"), 0);

    CExpressionScope refused(nullptr, nullptr, nullptr, nullptr);
    const std::string more = statement(101);
    EXPECT_FALSE(RunStatement(refused, more.c_str()).first);
    EXPECT_FALSE(refused.HasVariables());
}

TEST(LayoutStatements, Assignments)
{
    CExpressionScope scope(nullptr, nullptr, nullptr, nullptr);
    scope.SetVariable("a", 5);
    scope.SetVariable("b", 3);
    try {
        RunStatement(scope, "x = y;");
        ADD_FAILURE();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Warning! (variable != NULL)");
    }
    EXPECT_TRUE(RunStatement(scope, "x = y + 0;").first);
    EXPECT_EQ(Number(scope, "x"), kUndefinedLong);
    EXPECT_TRUE(RunStatement(scope, "t = 'abcd';").first);
    EXPECT_EQ(Number(scope, "t"), 0x61626364);
    EXPECT_TRUE(RunStatement(scope, "c = (a > b);").first);
    EXPECT_EQ(Number(scope, "c"), 1);
    EXPECT_FALSE(RunStatement(scope, "c = a > b;").first);
    EXPECT_FALSE(RunStatement(scope, "c == 3;").first);
    EXPECT_FALSE(RunStatement(scope, "c = 3").first);
    EXPECT_TRUE(RunStatement(scope, "stepsize = 2;").first);
    EXPECT_TRUE(RunStatement(scope, "align_centers_x = 3;").first);
    EXPECT_EQ(Number(scope, "stepsize") + Number(scope, "align_centers_x"), 5);
    EXPECT_TRUE(RunStatement(scope, "a = a + 1;").first);
    EXPECT_EQ(Number(scope, "a"), 6);

    // Without boolean mode a parenthesised comparison is no statement.
    CExpressionScope plain(nullptr, nullptr, nullptr, nullptr);
    EXPECT_THROW(plain.EvaluateStatements("a = 1; b = 2; c = (a > b);"), std::logic_error);
    EXPECT_EQ(Number(plain, "b"), 2);
}

TEST(LayoutStatements, SequencesRunInOrderAndShadowTheParent)
{
    CExpressionScope parent(nullptr, nullptr, nullptr, nullptr);
    parent.SetVariable("p", 1);
    CExpressionScope child(&parent, nullptr, nullptr, nullptr);
    EXPECT_TRUE(child.EvaluateStatements("x = 1; x = x + 1; p = x * 10; step(p, 1, &q, &r);"));
    EXPECT_EQ(Number(child, "x"), 2);
    EXPECT_EQ(Number(child, "p"), 20);
    EXPECT_EQ(Number(parent, "p"), 1);
    EXPECT_EQ(Number(child, "r"), 21);
}
