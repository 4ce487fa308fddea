// The statements of the layout language: assignment, step and align_centers.

#include "framework/layout/CExpressionScope.h"

namespace Kalvex {

namespace {

// Bounds the array on the stack in IsAlignCenters; a 101st size makes the statement fail.
constexpr int kMaxAlignedSizes = 100;

// Signed overflow is undefined, so the sum is taken unsigned and wraps: the largest long plus 1
// gives the smallest long.
long WrapAdd(long a, long b)
{
    return static_cast<long>(static_cast<unsigned long>(a) + static_cast<unsigned long>(b));
}

} // namespace

// The ampersand marks a variable to be written. No expression starts with it, which lets
// IsAlignCenters find where its sizes end.
bool CExpressionScope::IsNamedAddress(const char** cursor, const char** name, unsigned long* length)
{
    const char* p = *cursor;
    if (!MatchString(&p, "&") || !IsIdent(&p, name, length))
        return false;
    *cursor = p;
    return true;
}

bool CExpressionScope::IsAssignment(const char** cursor)
{
    const char* start = *cursor;
    const char* p = start;
    const char* name;
    unsigned long length;
    Variable value;
    if (!IsIdent(&p, &name, &length) || !MatchString(&p, "=") || !IsRhs(&p, &value, ";") || !MatchString(&p, ";"))
        return false;
    // The right-hand side is evaluated before this, so with x = 4 in the parent, "x = x + 1;" sets
    // 5 here and leaves the parent's 4.
    SetVariable(name, length, &value);
    *cursor = p;
    CallObserverForUnit(kUnit_Assignment, start, p);
    return true;
}

bool CExpressionScope::IsStepAssign(const char** cursor)
{
    const char* start = *cursor;
    const char* p = start;
    long value, increment;
    if (!MatchString(&p, kFunctionStepString) || !MatchString(&p, "(") || !IsSimpleExpression(&p, &value)
        || !MatchString(&p, ",") || !IsSimpleExpression(&p, &increment) || !MatchString(&p, ","))
        return false;
    const char* name;
    unsigned long length;
    if (!IsNamedAddress(&p, &name, &length))
        return false;
    SetVariable(name, length, value);
    // step(10, 5, &a, &b, &c) sets a to 10, b to 15 and c to 20. Trying on q keeps p before a
    // comma that no name follows.
    for (;;) {
        const char* q = p;
        if (!MatchString(&q, ",") || !IsNamedAddress(&q, &name, &length))
            break;
        value = WrapAdd(value, increment);
        SetVariable(name, length, value);
        p = q;
    }
    // Failure leaves the caller's cursor alone but does not undo the variables set above.
    if (!MatchString(&p, ")") || !MatchString(&p, ";"))
        return false;
    *cursor = p;
    CallObserverForUnit(kUnit_Step, start, p);
    return true;
}

bool CExpressionScope::IsAlignCenters(const char** cursor)
{
    const char* start = *cursor;
    const char* p = start;
    long base;
    long sizes[kMaxAlignedSizes];
    int count = 0;
    if (!MatchString(&p, kFunctionAlignCentersString) || !MatchString(&p, "(") || !IsSimpleExpression(&p, &base)
        || !MatchString(&p, ",") || !IsSimpleExpression(&p, &sizes[count]))
        return false;
    ++count;
    for (;;) {
        // At the first "&name" the comma is taken on q only, so p still stands before it for the
        // loop over the names.
        const char* q = p;
        long size;
        if (!MatchString(&q, ",") || !IsSimpleExpression(&q, &size))
            break;
        if (count == kMaxAlignedSizes)
            return false;
        sizes[count++] = size;
        p = q;
    }
    // Starting from 0 means negative sizes never lower the reference: -4 and -2 are centred
    // against 0.
    long largest = 0;
    for (int i = 0; i < count; ++i)
        if (sizes[i] > largest)
            largest = sizes[i];
    // Needs one name per size, in the same order. With base 100 and sizes 20, 10, 15 the results
    // are 100, 105 and 102.
    for (int i = 0; i < count; ++i) {
        const char* name;
        unsigned long length;
        if (!MatchString(&p, ",") || !IsNamedAddress(&p, &name, &length))
            return false;
        // largest >= size, so the unsigned difference is the exact one and halves downwards.
        const unsigned long half = (static_cast<unsigned long>(largest) - static_cast<unsigned long>(sizes[i])) / 2;
        // The cast cannot overflow: half of the largest unsigned difference is exactly the largest
        // long.
        SetVariable(name, length, WrapAdd(base, static_cast<long>(half)));
    }
    if (!MatchString(&p, ")") || !MatchString(&p, ";"))
        return false;
    *cursor = p;
    CallObserverForUnit(kUnit_AlignCenters, start, p);
    return true;
}

bool CExpressionScope::IsProcedureCall(const char** cursor)
{
    const char* start = *cursor;
    if (!IsStepAssign(cursor) && !IsAlignCenters(cursor))
        return false;
    CallObserverForUnit(kUnit_ProcedureCall, start, *cursor);
    return true;
}

bool CExpressionScope::IsStatement(const char** cursor)
{
    const char* start = *cursor;
    // A failed call attempt leaves the cursor in place, so the assignment is tried from the same
    // spot.
    if (!IsProcedureCall(cursor) && !IsAssignment(cursor))
        return false;
    CallObserverForUnit(kUnit_Statement, start, *cursor);
    return true;
}

bool CExpressionScope::IsStatementSequence(const char** cursor)
{
    const char* start = *cursor;
    if (!IsStatement(cursor))
        return false;
    // Stops at the first text that is no statement and still succeeds, so a caller needing the
    // whole text consumed must check the cursor.
    while (IsStatement(cursor)) {}
    CallObserverForUnit(kUnit_StatementSequence, start, *cursor);
    return true;
}

} // namespace Kalvex
