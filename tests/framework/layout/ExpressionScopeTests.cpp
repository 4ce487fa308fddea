/*
 * Tests the evaluator for layout expressions: a recursive reader that moves a cursor over the
 * text, computes long values, and looks names up through a chain of scopes. The low-level calls
 * report success and leave the cursor after what they understood, while most entry points for
 * whole texts throw when something is left over. Later tests attach the optional helpers: a parent
 * scope, outside functions, a shared text pool and an observer. Boolean mode is state kept in the
 * scope and changed by some of the calls, so the order of calls matters.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/layout/CExpressionScope.h"

using namespace Kalvex;

namespace {

// The message thrown when an entry point for whole texts does not end with a usable result, be it
// because of leftover text or an undefined value.
const char* const kUnconsumed = "Warning! (static_cast<long>(paramErr) == static_cast<long>(noErr))";

// Gives the message of a logic_error, or an empty string if nothing was thrown. Exceptions of
// other types pass through and fail the test.
std::string ErrorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::logic_error& e) {
        return e.what();
    }
    return "";
}

// Evaluates a boolean expression in boolean mode; returns the value and how much
// of the text the expression consumed.
struct Parsed {
    bool ok;
    long value;
    std::string rest;
};

Parsed Boolean(CExpressionScope& scope, const char* text)
{
    const char* p = text;
    // A value the expressions here do not produce, so a recognizer that fails without writing can
    // be told from one that stored a result.
    long value = -99;
    const bool ok = scope.IsBooleanExpression(&p, &value);
    return {ok, value, p};
}

} // namespace

TEST(ExpressionScope, OperatorsFollowTheirTable)
{
    // The four arguments are the parent scope, the outside functions, the text pool and the
    // observer; each may be null.
    CExpressionScope scope(nullptr, nullptr, nullptr, nullptr);
    scope.SetVariable("three", 3);
    // The marker for an undefined value is itself a number, 2147483648. Sums keep it, while
    // comparisons, "!" and the logical operators turn it into 0. Unary minus negates it like any
    // number, giving -2147483648, and the literal 2147483648 cannot be told from an undefined
    // name.
    const long unset = kUndefinedLong;
    // Equality binds tighter than the order comparisons, the reverse of C: "2 == 2 > 0" is (2 ==
    // 2) > 0 = 1, where C would compare 2 with 1 and give 0. Neither kind chains, so a second "<"
    // or "==" stays unread.
    const struct {
        const char* text;
        // Literals and sums wrap modulo 2^64: twenty nines minus five times 2^64 leaves
        // 7766279631452241919. Division by zero, and the lowest value divided by -1, give
        // undefined, since the processor could trap on them.
        long value;
        // What the cursor points at afterwards. An operator without a right operand is given back
        // together with the blank before it, so "3 - " leaves " - ".
        const char* rest;
    } cases[] = {
        {"7 % 3", 1, ""},
        {"-7 % 3", -1, ""},
        {"-7 / 2", -3, ""},
        {"7 - 2 - 1", 4, ""},
        {"7 / 2 * 2", 6, ""},
        {"1 + 2 * 3", 7, ""},
        {"2 == 2 > 0", 1, ""},
        {"1 < 2 == 2", 0, ""},
        {"1 < 2 < 3", 1, " < 3"},
        {"1 == 1 == 1", 1, " == 1"},
        {"nothing", unset, ""},
        {"nothing + 1", unset, ""},
        {"nothing == nothing", 0, ""},
        {"!nothing", 0, ""},
        {"-nothing", -2147483648L, ""},
        {"--5", 5, ""},
        {"!!three", 1, ""},
        {"+three", 3, ""},
        {"(!0)", 1, ""},
        {"(3 > 2)", 1, ""},
        {"1 && 0 || 1", 1, ""},
        {"1 && nothing", 0, ""},
        {"0 || nothing", 0, ""},
        {"1 || 0 && 0", 1, ""},
        {"max(1, 7, 3)", 7, ""},
        {"min(4, -2, 9)", -2, ""},
        {"max(1, nothing)", unset, ""},
        {"dim(3, 5)", 0, ""},
        {"dim(5, 3)", 2, ""},
        {"in(3, 1, 3, 40)", 1, ""},
        {"in(40, 40)", 0, ""},
        {"in(-1, -1)", 0, ""},
        {"in(3)", 0, ""},
        {"2147483648", unset, ""},
        {"2147483648 + 1", unset, ""},
        {"99999999999999999999", 7766279631452241919L, ""},
        {"9223372036854775807 + 1", static_cast<long>(0x8000000000000000ul), ""},
        {"5 / 0", unset, ""},
        {"5 % 0", unset, ""},
        {"(0 - 9223372036854775807 - 1) / -1", unset, ""},
        {"(0 - 9223372036854775807 - 1) % -1", unset, ""},
        {"three*three", 9, ""},
        {"3 - ", 3, " - "},
        {"4 = 4", 4, " = 4"},
        {"minimum", unset, ""},
        {"  \t\n 12", 12, ""},
    };
    for (const auto& c : cases) {
        const Parsed r = Boolean(scope, c.text);
        EXPECT_TRUE(r.ok) << c.text;
        EXPECT_EQ(r.value, c.value) << c.text;
        EXPECT_EQ(r.rest, c.rest) << c.text;
    }
}

TEST(ExpressionScope, FailedRecognizersLeaveTheCursor)
{
    CExpressionScope scope(nullptr, nullptr, nullptr, nullptr);
    // Several of these start well and break off later, such as "(1 +)" and "(max(4". The cursor
    // must return to the very beginning, so that a caller can try another reading from the same
    // place.
    for (const char* text : {"", "   ", ")", "*3", "(1", "(1 +)", "(max(4", "'abc'", "&x"}) {
        const char* p = text;
        long value = -99;
        EXPECT_FALSE(scope.IsBooleanExpression(&p, &value)) << text;
        EXPECT_EQ(p, text) << text;
        EXPECT_EQ(value, -99) << text;
    }
}

TEST(ExpressionScope, KeywordsWithoutParenthesisAreNames)
{
    CExpressionScope scope(nullptr, nullptr, nullptr, nullptr);
    scope.SetVariable("min", 4);
    // "index" begins with "in" and "dim2" with "dim", so a name must be read to its end before it
    // is compared with the keywords. The sum is 4 + 8 + 16 = 28.
    scope.SetVariable("index", 8);
    scope.SetVariable("dim2", 16);
    EXPECT_EQ(Boolean(scope, "min + index + dim2").value, 28);
    // min with a single argument is no call: the name, then unconsumed text.
    const Parsed r = Boolean(scope, "min(4)");
    EXPECT_EQ(r.value, 4);
    EXPECT_EQ(r.rest, "(4)");
}

TEST(ExpressionScope, ParenthesesHoldAdditiveExpressionsOutsideBooleanMode)
{
    CExpressionScope scope(nullptr, nullptr, nullptr, nullptr);
    // With the mode off, parentheses accept sums but no comparison or negation; the same two texts
    // give 1 in the operator table, where the mode is on.
    scope.SetBooleanMode(false);
    for (const char* text : {"(!0)", "(3 > 2)"}) {
        const char* p = text;
        long value;
        EXPECT_FALSE(scope.IsSimpleExpression(&p, &value)) << text;
        EXPECT_EQ(p, text);
    }
    const char* p = "(2 + 3) * 2";
    long value;
    ASSERT_TRUE(scope.IsSimpleExpression(&p, &value));
    EXPECT_EQ(value, 10);
}

TEST(ExpressionScope, InIsOnlyAnIntrinsicWhileAllowed)
{
    CExpressionScope scope(nullptr, nullptr, nullptr, nullptr);
    scope.SetVariable("in", 5);
    EXPECT_EQ(Boolean(scope, "in(3, 3)").value, 1);
    // Once "in" is disallowed the word is an ordinary name again: the variable's 5 is the value
    // and the parenthesis stays unread.
    scope.SetAllowIn(false);
    const Parsed r = Boolean(scope, "in(3, 3)");
    EXPECT_EQ(r.value, 5);
    EXPECT_EQ(r.rest, "(3, 3)");
}

TEST(ExpressionScope, InnerScopesShadowOuterOnes)
{
    CExpressionScope root(nullptr, nullptr, nullptr, nullptr);
    root.SetVariable("a", 1);
    root.SetVariable("b", 2);
    CExpressionScope middle(&root, nullptr, nullptr, nullptr);
    CExpressionScope inner(&middle, nullptr, nullptr, nullptr);
    // Assignment creates the variable in the scope it runs in and does not touch an outer one of
    // the same name, so root keeps 1.
    ASSERT_TRUE(inner.EvaluateStatements("a = 10;"));
    int value = 0;
    EXPECT_TRUE(inner.GetVariable("a", &value));
    EXPECT_EQ(value, 10);
    EXPECT_TRUE(root.GetVariable("a", &value));
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(inner.GetVariable("b", &value));
    EXPECT_EQ(value, 2);
    // Looking up "b" passes through the middle scope on its way to root and must leave no copy
    // there.
    EXPECT_FALSE(middle.HasVariables());
    EXPECT_EQ(inner.EvaluateExpression("a + b"), 12);
}

TEST(ExpressionScope, QuotedTextsCarryFourCharacterCodes)
{
    CExpressionScope scope(nullptr, nullptr, nullptr, nullptr);
    // Four characters also give a number, first character highest: 'abcd' is 0x61626364. Other
    // lengths keep their text but have an undefined number. In w the top bit is set, so 0xff010203
    // becomes -16711165.
    ASSERT_TRUE(scope.EvaluateStatements("x = 'abcd'; y = 'abc'; z = ''; w = '\xff\x01\x02\x03';"));
    const Variable* x = scope.FindAnyVariable("x", 1);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->number, 0x61626364);
    EXPECT_STREQ(x->text, "abcd");
    EXPECT_EQ(scope.FindAnyVariable("y", 1)->number, kUndefinedLong);
    EXPECT_STREQ(scope.FindAnyVariable("y", 1)->text, "abc");
    EXPECT_EQ(scope.FindAnyVariable("z", 1)->number, kUndefinedLong);
    EXPECT_STREQ(scope.FindAnyVariable("z", 1)->text, "");
    // The code is a signed 32-bit value widened.
    EXPECT_EQ(scope.FindAnyVariable("w", 1)->number, static_cast<long>(static_cast<int>(0xff010203u)));
}

TEST(ExpressionScope, RightHandSides)
{
    CExpressionScope scope(nullptr, nullptr, nullptr, nullptr);
    scope.SetVariable("t", "text");
    Variable out;
    // A name standing alone copies the whole variable, text included. The cursor stops before the
    // blank, and the semicolon is left for the caller.
    const char* p = "t ;";
    ASSERT_TRUE(scope.IsRhs(&p, &out, ";"));
    EXPECT_STREQ(out.text, "text");
    EXPECT_EQ(std::string(p), " ;");

    p = "nothing;";
    // An unknown name standing alone throws, whereas the same name inside a sum just makes the
    // number undefined, as the next case shows.
    EXPECT_EQ(ErrorOf([&] { scope.IsRhs(&p, &out, ";"); }), "Warning! (variable != NULL)");
    p = "nothing + 0;";
    ASSERT_TRUE(scope.IsRhs(&p, &out, ";"));
    EXPECT_EQ(out.number, kUndefinedLong);
    EXPECT_STREQ(out.text, "");

    // An unclosed quote is no quoted text and no expression.
    const char* open = "'abc;";
    p = open;
    EXPECT_FALSE(scope.IsRhs(&p, &out, ";"));
    EXPECT_EQ(p, open);
}

TEST(ExpressionScope, TextExpressions)
{
    CExpressionScope scope(nullptr, nullptr, nullptr, nullptr);
    scope.SetVariable("title", "Hello");
    scope.SetVariable("count", 3);
    char* out = nullptr;
    // A name that is a variable gives its text, which is empty for a number. A word that names no
    // variable stands for itself, so "bare_word" needs no quotes.
    const struct {
        const char* text;
        const char* value;
    } cases[] = {
        {"title", "Hello"}, {"count", ""}, {"bare_word", "bare_word"}, {" 'quoted text' ", "quoted text"}, {"", ""}};
    for (const auto& c : cases) {
        ASSERT_TRUE(scope.EvaluateStringExpression(c.text, &out)) << c.text;
        EXPECT_STREQ(out, c.value) << c.text;
    }
    EXPECT_EQ(ErrorOf([&] { scope.EvaluateStringExpression("a b", &out); }), kUnconsumed);
}

TEST(ExpressionScope, WholeTextEntryPoints)
{
    CExpressionScope scope(nullptr, nullptr, nullptr, nullptr);
    // An empty text counts as 0, but blanks alone throw, because the reader finds no expression in
    // them.
    EXPECT_EQ(scope.EvaluateExpression(""), 0);
    EXPECT_EQ(scope.EvaluateExpression(" 2 * 21 "), 42);
    EXPECT_EQ(ErrorOf([&] { scope.EvaluateExpression("   "); }), kUnconsumed);
    EXPECT_EQ(ErrorOf([&] { scope.EvaluateExpression("1 2"); }), kUnconsumed);
    EXPECT_EQ(ErrorOf([&] { scope.EvaluateExpression("nothing"); }), kUnconsumed);
    // EvaluateExpression leaves boolean mode off and EvaluateBooleanExpression leaves it on. Code
    // that calls the recognizers directly afterwards works in the mode left behind.
    EXPECT_FALSE(scope.GetBooleanMode());

    EXPECT_FALSE(scope.EvaluateStatements(""));
    EXPECT_EQ(ErrorOf([&] { scope.EvaluateStatements("   "); }), kUnconsumed);
    EXPECT_EQ(ErrorOf([&] { scope.EvaluateStatements("a = 1; b"); }), kUnconsumed);
    EXPECT_TRUE(scope.EvaluateStatements(" a = 1;  "));

    // The boolean form ignores trailing words and answers false for undefined or unreadable text
    // instead of throwing.
    EXPECT_TRUE(scope.EvaluateBooleanExpression("1 followed by words"));
    EXPECT_FALSE(scope.EvaluateBooleanExpression("nothing"));
    EXPECT_FALSE(scope.EvaluateBooleanExpression("0"));
    EXPECT_FALSE(scope.EvaluateBooleanExpression(")"));
    EXPECT_TRUE(scope.GetBooleanMode());

    EXPECT_TRUE(scope.IsValidBooleanExpression(""));
    // Validity concerns the syntax alone: neither "a" nor "b" needs a useful value, but the text
    // must be read to its end, which "1 < 2 < 3" is not.
    EXPECT_TRUE(scope.IsValidBooleanExpression(" a > 0 && !b "));
    EXPECT_FALSE(scope.IsValidBooleanExpression("1 < 2 < 3"));
}

TEST(ExpressionScope, GetVariableForms)
{
    CExpressionScope scope(nullptr, nullptr, nullptr, nullptr);
    // 4294967297 is 2^32 + 1, so the int form keeps the low 32 bits, 1. The undefined marker
    // becomes the lowest int, 0x80000000 as unsigned, and true as bool because it is not zero.
    ASSERT_TRUE(scope.EvaluateStatements("big = 4294967297; u = nothing + 0; z = 0;"));
    int i = -1;
    unsigned int u = 0;
    bool b = false;
    EXPECT_TRUE(scope.GetVariable("big", &i));
    EXPECT_EQ(i, 1);
    EXPECT_TRUE(scope.GetVariable("u", &i));
    EXPECT_EQ(i, std::numeric_limits<int>::min());
    EXPECT_TRUE(scope.GetVariable("u", &u));
    EXPECT_EQ(u, 0x80000000u);
    EXPECT_TRUE(scope.GetVariable("u", &b));
    EXPECT_TRUE(b);
    EXPECT_TRUE(scope.GetVariable("z", &b));
    EXPECT_FALSE(b);
    // A fresh value shows that a failed lookup leaves the caller's variable alone, so a default
    // can be stored there beforehand.
    i = 77;
    EXPECT_FALSE(scope.GetVariable("missing", &i));
    EXPECT_EQ(i, 77);
    // The cast picks the int overload; a bare nullptr would fit several of them.
    EXPECT_EQ(ErrorOf([&] { scope.GetVariable("big", static_cast<int*>(nullptr)); }), "Warning! (value != NULL)");
    EXPECT_TRUE(scope.DefinedVariable("z"));
    EXPECT_FALSE(scope.DefinedVariable("zz"));
}

TEST(ExpressionScope, HashFollowsTheNameAlphabet)
{
    // h = h * 63 + v with 0-9, A-Z, a-z, _ as 0..62, modulo 127, computed here anew.
    auto hash = [](const std::string& s) {
        // Long names overflow this sum, and the remainder by 127 depends on where it wraps, so the
        // tested function has to wrap at the same width.
        unsigned long h = 0;
        const std::string alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_";
        for (char c : s) {
            const auto at = alphabet.find(c);
            h = h * 63 + (at == std::string::npos ? 0 : at);
        }
        return static_cast<int>(h % 127);
    };
    for (const std::string name : {"", "a", "Z", "_", "width", "margin_left", "a_very_long_identifier_name_indeed"})
        EXPECT_EQ(CExpressionScope::HashIdentifier(name.data(), name.size()), hash(name)) << name;
    // Ten digits, 26 capitals and "a" come before "b", which gives it the value 37, and 37 modulo
    // 127 stays 37.
    EXPECT_EQ(CExpressionScope::HashIdentifier("b", 1), 37);
}

TEST(ExpressionScope, TextPoolBlocks)
{
    CStringScope pool;
    const char* a = pool.AddString("abc", 3);
    EXPECT_STREQ(a, "abc");
    EXPECT_EQ(pool.BlockCount(), 1u);
    // Too long for the room left in the first block, so a second block is added. The earlier
    // pointer must stay valid, which means existing blocks are not moved.
    const std::string big(5000, 'x');
    const char* b = pool.AddString(big.data(), static_cast<unsigned>(big.size()));
    EXPECT_EQ(std::strlen(b), big.size());
    EXPECT_EQ(pool.BlockCount(), 2u);
    EXPECT_STREQ(a, "abc");
    // Scopes given a pool store their names and texts there.
    CExpressionScope scope(nullptr, nullptr, &pool, nullptr);
    scope.SetVariable("name", "value");
    // The count rises by one more block, which shows that the scope stored its strings in this
    // pool and not in one of its own.
    EXPECT_EQ(pool.BlockCount(), 3u);
}

namespace {

// Stands in for the functions a host program supplies. It records the names in call order and
// packs both parameters into one number, so that a swapped or lost one shows in the result.
class Functions : public CClientFunctions {
public:
    long CallFunction(const char* name, CExpressionScope* parameters) override
    {
        names.push_back(name);
        if (std::string(name) == "fail")
            throw std::runtime_error("failed");
        // The results of the lookups are ignored on purpose: a parameter that was not given leaves
        // its 0 in place, so "none()" returns 0.
        int a = 0, b = 0;
        parameters->GetVariable("a", &a);
        parameters->GetVariable("b", &b);
        return a * 100 + b;
    }
    std::vector<std::string> names;
};

} // namespace

TEST(ExpressionScope, OutsideFunctionsGetTheirParameters)
{
    Functions functions;
    CExpressionScope scope(nullptr, &functions, nullptr, nullptr);
    scope.SetVariable("base", 3);
    // Parameters are evaluated in order, and a later one can use an earlier one: a is 3 from base,
    // b is a + 1 = 4, the call returns 304, and adding 1 gives 305.
    EXPECT_EQ(Boolean(scope, "sum(a: base, b: a + 1) + 1").value, 305);
    EXPECT_EQ(Boolean(scope, "none()").value, 0);
    EXPECT_EQ((std::vector<std::string>{"sum", "none"}), functions.names);
    // Without a closing parenthesis the name is read as a variable.
    const Parsed r = Boolean(scope, "sum(a: 1");
    EXPECT_EQ(r.value, kUndefinedLong);
    EXPECT_EQ(r.rest, "(a: 1");
    // The exception of the outside function must reach the caller unchanged, not be taken as a
    // failed parse.
    EXPECT_THROW(Boolean(scope, "fail()"), std::runtime_error);
    // A child scope inherits the functions.
    CExpressionScope child(&scope, nullptr, nullptr, nullptr);
    EXPECT_EQ(Boolean(child, "f(b: 2)").value, 2);
}

TEST(ExpressionScope, NestingBeyondTheLimitIsRefused)
{
    CExpressionScope scope(nullptr, nullptr, nullptr, nullptr);
    // Builds levels of an opening text around a single 1, for example "((1))" for two. Prefix
    // operators have nothing to close, so they pass null.
    auto nested = [](int levels, const char* open, const char* close) {
        std::string s;
        for (int i = 0; i < levels; ++i)
            s += open;
        s += "1";
        for (int i = 0; close && i < levels; ++i)
            s += close;
        return s;
    };
    // Exactly the limit is accepted and one more level throws. The much deeper inputs show that
    // signs and function arguments count as levels too, since each of them recurses as a
    // parenthesis does.
    EXPECT_EQ(Boolean(scope, nested(kMaxLayoutNesting, "(", ")").c_str()).value, 1);
    EXPECT_EQ(ErrorOf([&] { Boolean(scope, nested(kMaxLayoutNesting + 1, "(", ")").c_str()); }), kLayoutNestingError);
    EXPECT_EQ(ErrorOf([&] { Boolean(scope, nested(100000, "-", nullptr).c_str()); }), kLayoutNestingError);
    EXPECT_EQ(ErrorOf([&] { Boolean(scope, nested(100000, "max(1,", ")").c_str()); }), kLayoutNestingError);
    // The scope is usable afterwards: the count of open levels went back.
    EXPECT_EQ(Boolean(scope, nested(kMaxLayoutNesting, "(", ")").c_str()).value, 1);
}

namespace {

class Recorder : public CParseObserver {
public:
    void ObserveUnit(LumoExpressionUnitType unit, const char* begin, const char* end) override
    {
        // Copies the characters, because begin and end point into the text being parsed and the
        // records are read later.
        units.push_back({unit, std::string(begin, end)});
    }
    // The parser asks this before looking up a name that is copied as a whole; the test switches
    // the answer through the field.
    bool ShouldEvaluate() override { return evaluate; }
    std::vector<std::pair<int, std::string>> units;
    bool evaluate = true;
};

} // namespace

TEST(ExpressionScope, ObserverSeesUnitsAfterTheirParts)
{
    Recorder recorder;
    CExpressionScope scope(nullptr, nullptr, nullptr, &recorder);
    const char* p = " x = 1 + 2;";
    ASSERT_TRUE(scope.IsAssignment(&p));
    std::vector<int> kinds;
    for (const auto& u : recorder.units)
        kinds.push_back(u.first);
    // x, "=", then the additive 1 + 2 (with "+" as token and operator), ";", assignment.
    const std::vector<int> expected = {45, 47, 46, 32, 27, 47, 16, 46, 32, 27, 9, 15, 47, 12};
    // Parts are reported before the unit that contains them, so the assignment comes last, and its
    // text covers everything from the leading blank to the semicolon.
    EXPECT_EQ(kinds, expected);
    EXPECT_EQ(recorder.units.back().second, " x = 1 + 2;");

    // A variable copy is not looked up when the observer says not to evaluate.
    recorder.evaluate = false;
    p = "y = missing;";
    // With evaluation on, copying an unknown name throws. Here the lookup is skipped, so the
    // assignment succeeds and y gets the undefined number.
    ASSERT_TRUE(scope.IsAssignment(&p));
    EXPECT_EQ(scope.FindAnyVariable("y", 1)->number, kUndefinedLong);

    // Cleared so that the count belongs to the next call alone: even an empty expression is
    // reported, as a single unit of kind 0.
    recorder.units.clear();
    EXPECT_TRUE(scope.IsValidBooleanExpression(""));
    ASSERT_EQ(recorder.units.size(), 1u);
    EXPECT_EQ(recorder.units[0].first, 0);
}
