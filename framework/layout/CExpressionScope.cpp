#include "framework/layout/CExpressionScope.h"

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace Kalvex {

static_assert(sizeof(long) == 8, "the layout language computes in 64 bits");

const char* const kFunctionMinString = "min";
const char* const kFunctionMaxString = "max";
const char* const kFunctionDimString = "dim";
const char* const kFunctionInString = "in";
const char* const kFunctionStepString = "step";
const char* const kFunctionAlignCentersString = "align_centers";
const char* const kLayoutNestingError = "Warning! (depth <= kMaxLayoutNesting)";

namespace {

const char* const kUnconsumedError = "Warning! (static_cast<long>(paramErr) == static_cast<long>(noErr))";
const char* const kEmptyText = "";

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsIdentStart(char c)
{
    return IsLetter(c) || c == '_';
}
bool IsIdentPart(char c)
{
    return IsIdentStart(c) || IsDigit(c);
}

const char* SkipWhite(const char* p)
{
    while (IsSpace(*p))
        ++p;
    return p;
}

bool Unset(long v)
{
    return v == kUndefinedLong;
}

// Signed overflow must wrap, so the arithmetic runs on the unsigned form.
long WrapAdd(long a, long b)
{
    return static_cast<long>(static_cast<unsigned long>(a) + static_cast<unsigned long>(b));
}
long WrapSub(long a, long b)
{
    return static_cast<long>(static_cast<unsigned long>(a) - static_cast<unsigned long>(b));
}
long WrapMul(long a, long b)
{
    return static_cast<long>(static_cast<unsigned long>(a) * static_cast<unsigned long>(b));
}
long WrapNeg(long a)
{
    return static_cast<long>(0ul - static_cast<unsigned long>(a));
}

constexpr long kSmallest = static_cast<long>(0x8000000000000000ul);

long Arithmetic(char op, long a, long b)
{
    if (Unset(a) || Unset(b))
        return kUndefinedLong;
    switch (op) {
    case '+':
        return WrapAdd(a, b);
    case '-':
        return WrapSub(a, b);
    case '*':
        return WrapMul(a, b);
    default:
        break;
    }
    if (b == 0 || (a == kSmallest && b == -1))
        return kUndefinedLong;
    return op == '/' ? a / b : a % b;
}

long Compare(CExpressionScope::RelationOp op, long a, long b)
{
    if (Unset(a) || Unset(b))
        return 0;
    switch (op) {
    case CExpressionScope::kLess:
        return a < b;
    case CExpressionScope::kLessEqual:
        return a <= b;
    case CExpressionScope::kEqual:
        return a == b;
    case CExpressionScope::kGreaterEqual:
        return a >= b;
    case CExpressionScope::kGreater:
        return a > b;
    case CExpressionScope::kNotEqual:
        return a != b;
    }
    return 0;
}

long FourCharCode(const char* text)
{
    const auto* b = reinterpret_cast<const unsigned char*>(text);
    const unsigned int code = (unsigned(b[0]) << 24) | (unsigned(b[1]) << 16) | (unsigned(b[2]) << 8) | b[3];
    return static_cast<int>(code);
}

void RequireOut(const void* out)
{
    if (!out)
        throw std::logic_error("Warning! (value != NULL)");
}

} // namespace

CExpressionScope::NestingGuard::NestingGuard(CExpressionScope& scope) : scope_(scope)
{
    if (scope_.depth_ >= kMaxLayoutNesting)
        throw std::logic_error(kLayoutNestingError);
    ++scope_.depth_;
}

CExpressionScope::CExpressionScope(const CExpressionScope* parent, CClientFunctions* functions, CStringScope* strings,
                                   CParseObserver* observer)
    : strings_(strings ? strings : &ownStrings_), clientFunctions_(functions    ? functions
                                                                       : parent ? parent->clientFunctions_
                                                                                : nullptr),
      observer_(observer), parent_(parent), depth_(parent ? parent->depth_ : 0)
{}

CExpressionScope::~CExpressionScope()
{
    for (Variable*& head : buckets_) {
        for (Variable* v = head; v;) {
            Variable* next = v->next;
            delete v;
            v = next;
        }
        head = nullptr;
    }
}

CExpressionScope* CExpressionScope::Make(const CExpressionScope* parent, CClientFunctions* functions,
                                         CStringScope* strings, CParseObserver* observer)
{
    return new CExpressionScope(parent, functions, strings, observer);
}

// ---- Variables

int CExpressionScope::HashIdentifier(const char* name, unsigned long length)
{
    unsigned long h = 0;
    for (unsigned long i = 0; i < length; ++i) {
        const char c = name[i];
        unsigned long v = 0;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (c >= 'A' && c <= 'Z')
            v = 10 + (c - 'A');
        else if (c >= 'a' && c <= 'z')
            v = 36 + (c - 'a');
        else if (c == '_')
            v = 62;
        h = h * 63 + v;
    }
    return static_cast<int>(h % kBucketCount);
}

bool CExpressionScope::EqualIdent(const char* stored, const char* ident, unsigned long length)
{
    for (unsigned long i = 0; i < length; ++i)
        if (stored[i] == 0 || stored[i] != ident[i])
            return false;
    return stored[length] == 0;
}

const Variable* CExpressionScope::FindVariable(const char* name, unsigned long length, int bucket) const
{
    if (!hasVariables_ || bucket < 0 || bucket >= kBucketCount)
        return nullptr;
    for (const Variable* v = buckets_[bucket]; v; v = v->next)
        if (EqualIdent(v->name, name, length))
            return v;
    return nullptr;
}

const Variable* CExpressionScope::FindAnyVariable(const char* name, unsigned long length) const
{
    const int bucket = HashIdentifier(name, length);
    for (const CExpressionScope* s = this; s; s = s->parent_)
        if (const Variable* v = s->FindVariable(name, length, bucket))
            return v;
    return nullptr;
}

Variable* CExpressionScope::DefineVariable(const char* name, unsigned long length)
{
    const int bucket = HashIdentifier(name, length);
    for (Variable* v = buckets_[bucket]; v; v = v->next)
        if (EqualIdent(v->name, name, length))
            return v;
    auto made = std::make_unique<Variable>();
    made->name = strings_->AddString(name, length);
    made->next = buckets_[bucket];
    buckets_[bucket] = made.get();
    hasVariables_ = true;
    return made.release();
}

void CExpressionScope::SetVariable(const char* name, unsigned long length, const Variable* value)
{
    // The record may come from a scope that dies first (a parameter list), so its
    // text is copied into this scope's pool.
    const char* text =
        value->text && *value->text ? strings_->AddString(value->text, std::strlen(value->text)) : kEmptyText;
    const long number = value->number;
    Variable* v = DefineVariable(name, length);
    v->number = number;
    v->text = text;
}

void CExpressionScope::SetVariable(const char* name, int value)
{
    SetVariable(name, std::strlen(name), long(value));
}

void CExpressionScope::SetVariable(const char* name, unsigned long length, long value)
{
    Variable* v = DefineVariable(name, length);
    v->number = value;
    v->text = kEmptyText;
}

void CExpressionScope::SetVariable(const char* name, const char* text)
{
    const char* copy = text && *text ? strings_->AddString(text, std::strlen(text)) : kEmptyText;
    Variable* v = DefineVariable(name, std::strlen(name));
    v->number = kUndefinedLong;
    v->text = copy;
}

bool CExpressionScope::DefinedVariable(const char* name) const
{
    return FindAnyVariable(name, std::strlen(name));
}

bool CExpressionScope::GetVariable(const char* name, bool* out) const
{
    RequireOut(out);
    const Variable* v = FindAnyVariable(name, std::strlen(name));
    if (!v)
        return false;
    *out = v->number != 0;
    return true;
}

bool CExpressionScope::GetVariable(const char* name, int* out) const
{
    RequireOut(out);
    const Variable* v = FindAnyVariable(name, std::strlen(name));
    if (!v)
        return false;
    *out = static_cast<int>(v->number);
    return true;
}

bool CExpressionScope::GetVariable(const char* name, unsigned int* out) const
{
    RequireOut(out);
    const Variable* v = FindAnyVariable(name, std::strlen(name));
    if (!v)
        return false;
    *out = static_cast<unsigned int>(v->number);
    return true;
}

bool CExpressionScope::GetVariable(const char* name, const char** out) const
{
    RequireOut(out);
    const Variable* v = FindAnyVariable(name, std::strlen(name));
    if (!v)
        return false;
    *out = v->text;
    return true;
}

bool CExpressionScope::GetVariable(const char* name, char** out) const
{
    RequireOut(out);
    return GetVariable(name, const_cast<const char**>(out));
}

// ---- Observer

void CExpressionScope::CallObserverForUnit(LumoExpressionUnitType unit, const char* begin, const char* end)
{
    if (observer_)
        observer_->ObserveUnit(unit, begin, end);
}

// ---- Lexical pieces

bool CExpressionScope::SkipLiteral(const char** cursor, const char* literal)
{
    const char* p = SkipWhite(*cursor);
    const std::size_t n = std::strlen(literal);
    if (std::strncmp(p, literal, n) != 0)
        return false;
    *cursor = p + n;
    return true;
}

bool CExpressionScope::MatchString(const char** cursor, const char* literal)
{
    const char* start = *cursor;
    if (!SkipLiteral(cursor, literal))
        return false;
    CallObserverForUnit(kUnit_Token, start, *cursor);
    return true;
}

bool CExpressionScope::IsIdent(const char** cursor, const char** name, unsigned long* length)
{
    const char* start = *cursor;
    const char* p = SkipWhite(start);
    if (!IsIdentStart(*p))
        return false;
    const char* begin = p;
    while (IsIdentPart(*p))
        ++p;
    *name = begin;
    *length = static_cast<unsigned long>(p - begin);
    *cursor = p;
    CallObserverForUnit(kUnit_Ident, start, p);
    return true;
}

bool CExpressionScope::IsOrdinal(const char** cursor, long* out)
{
    const char* start = *cursor;
    const char* p = SkipWhite(start);
    if (!IsDigit(*p))
        return false;
    unsigned long value = 0;
    while (IsDigit(*p))
        value = value * 10 + static_cast<unsigned long>(*p++ - '0');
    *out = static_cast<long>(value);
    *cursor = p;
    CallObserverForUnit(kUnit_Ordinal, start, p);
    return true;
}

bool CExpressionScope::IsQuotedString(const char** cursor, const char** text, unsigned long* length)
{
    const char* start = *cursor;
    const char* p = SkipWhite(start);
    if (*p != '\'')
        return false;
    const char* close = std::strchr(p + 1, '\'');
    if (!close)
        return false;
    *text = p + 1;
    *length = static_cast<unsigned long>(close - (p + 1));
    *cursor = close + 1;
    CallObserverForUnit(kUnit_QuotedString, start, *cursor);
    return true;
}

bool CExpressionScope::IsAddOperator(const char** cursor, char* out)
{
    const char* start = *cursor;
    const char* p = SkipWhite(start);
    if (*p != '+' && *p != '-')
        return false;
    *out = *p;
    *cursor = p + 1;
    CallObserverForUnit(kUnit_Token, start, *cursor);
    CallObserverForUnit(*out == '+' ? kUnit_Plus : kUnit_Minus, start, *cursor);
    return true;
}

bool CExpressionScope::IsMulOperator(const char** cursor, char* out)
{
    const char* start = *cursor;
    const char* p = SkipWhite(start);
    if (*p != '*' && *p != '/' && *p != '%')
        return false;
    *out = *p;
    *cursor = p + 1;
    CallObserverForUnit(kUnit_Token, start, *cursor);
    CallObserverForUnit(*out == '*' ? kUnit_Multiply : *out == '/' ? kUnit_Divide : kUnit_Remainder, start, *cursor);
    return true;
}

bool CExpressionScope::IsUnaryOperator(const char** cursor, UnaryOp* out)
{
    const char* start = *cursor;
    const char* p = SkipWhite(start);
    LumoExpressionUnitType unit;
    if (*p == '!' && booleanMode_) {
        *out = kNot;
        unit = kUnit_UnaryNot;
    } else if (*p == '-') {
        *out = kMinus;
        unit = kUnit_UnaryMinus;
    } else if (*p == '+') {
        *out = kPlus;
        unit = kUnit_UnaryPlus;
    } else {
        return false;
    }
    *cursor = p + 1;
    CallObserverForUnit(unit, start, *cursor);
    return true;
}

bool CExpressionScope::IsRelationOperator(const char** cursor, RelationOp* out)
{
    static const struct {
        const char* text;
        RelationOp op;
        LumoExpressionUnitType unit;
    } kOps[] = {{"<=", kLessEqual, kUnit_LessEqual},
                {">=", kGreaterEqual, kUnit_GreaterEqual},
                {"<", kLess, kUnit_Less},
                {">", kGreater, kUnit_Greater}};
    const char* start = *cursor;
    for (const auto& o : kOps) {
        const char* p = start;
        if (SkipLiteral(&p, o.text)) {
            *out = o.op;
            *cursor = p;
            CallObserverForUnit(o.unit, start, p);
            return true;
        }
    }
    return false;
}

bool CExpressionScope::IsEqualityOperator(const char** cursor, RelationOp* out)
{
    const char* start = *cursor;
    const char* p = start;
    if (SkipLiteral(&p, "==")) {
        *out = kEqual;
        CallObserverForUnit(kUnit_Equal, start, p);
    } else if (SkipLiteral(&p, "!=")) {
        *out = kNotEqual;
        CallObserverForUnit(kUnit_NotEqual, start, p);
    } else {
        return false;
    }
    *cursor = p;
    return true;
}

// ---- Expression levels

bool CExpressionScope::IsBooleanExpression(const char** cursor, long* out)
{
    const char* start = *cursor;
    const char* p = start;
    long value;
    if (!IsConjunction(&p, &value))
        return false;
    for (;;) {
        const char* q = p;
        long right;
        if (!MatchString(&q, "||") || !IsConjunction(&q, &right))
            break;
        value = (Unset(value) || Unset(right)) ? 0 : (value != 0 || right != 0);
        p = q;
    }
    *out = value;
    *cursor = p;
    CallObserverForUnit(kUnit_BooleanExpression, start, p);
    return true;
}

bool CExpressionScope::IsConjunction(const char** cursor, long* out)
{
    const char* start = *cursor;
    const char* p = start;
    long value;
    if (!IsRelation(&p, &value))
        return false;
    for (;;) {
        const char* q = p;
        long right;
        if (!MatchString(&q, "&&") || !IsRelation(&q, &right))
            break;
        value = (Unset(value) || Unset(right)) ? 0 : (value != 0 && right != 0);
        p = q;
    }
    *out = value;
    *cursor = p;
    CallObserverForUnit(kUnit_Conjunction, start, p);
    return true;
}

bool CExpressionScope::IsRelation(const char** cursor, long* out)
{
    const char* start = *cursor;
    const char* p = start;
    long value;
    if (!IsEquality(&p, &value))
        return false;
    const char* q = p;
    RelationOp op;
    long right;
    if (IsRelationOperator(&q, &op) && IsEquality(&q, &right)) {
        value = Compare(op, value, right);
        p = q;
    }
    *out = value;
    *cursor = p;
    CallObserverForUnit(kUnit_Relation, start, p);
    return true;
}

bool CExpressionScope::IsEquality(const char** cursor, long* out)
{
    const char* start = *cursor;
    const char* p = start;
    long value;
    if (!IsSimpleExpression(&p, &value))
        return false;
    const char* q = p;
    RelationOp op;
    long right;
    if (IsEqualityOperator(&q, &op) && IsSimpleExpression(&q, &right)) {
        value = Compare(op, value, right);
        p = q;
    }
    *out = value;
    *cursor = p;
    CallObserverForUnit(kUnit_Equality, start, p);
    return true;
}

bool CExpressionScope::IsSimpleExpression(const char** cursor, long* out)
{
    const char* start = *cursor;
    const char* p = start;
    long value;
    if (!IsTerm(&p, &value))
        return false;
    for (;;) {
        const char* q = p;
        char op;
        long right;
        if (!IsAddOperator(&q, &op) || !IsTerm(&q, &right))
            break;
        value = Arithmetic(op, value, right);
        p = q;
    }
    *out = value;
    *cursor = p;
    CallObserverForUnit(kUnit_SimpleExpression, start, p);
    return true;
}

bool CExpressionScope::IsTerm(const char** cursor, long* out)
{
    const char* start = *cursor;
    const char* p = start;
    long value;
    if (!IsFactor(&p, &value))
        return false;
    for (;;) {
        const char* q = p;
        char op;
        long right;
        if (!IsMulOperator(&q, &op) || !IsFactor(&q, &right))
            break;
        value = Arithmetic(op, value, right);
        p = q;
    }
    *out = value;
    *cursor = p;
    CallObserverForUnit(kUnit_Term, start, p);
    return true;
}

bool CExpressionScope::IsFactor(const char** cursor, long* out)
{
    const char* start = *cursor;
    const char* p = start;
    long value;

    UnaryOp op;
    if (IsUnaryOperator(&p, &op)) {
        NestingGuard guard(*this);
        if (IsFactor(&p, &value)) {
            if (op == kNot)
                value = value == 0 ? 1 : 0;
            else if (op == kMinus)
                value = WrapNeg(value);
            *out = value;
            *cursor = p;
            CallObserverForUnit(kUnit_UnaryFactor, start, p);
            return true;
        }
        p = start;
    }

    if (IsOrdinal(&p, &value) || IsIntrinsic(&p, &value)) {
        *out = value;
        *cursor = p;
        CallObserverForUnit(kUnit_OrdinalFactor, start, p);
        return true;
    }

    if (clientFunctions_ && IsNamedParameterFunction(&p, &value)) {
        *out = value;
        *cursor = p;
        return true;
    }

    const char* name;
    unsigned long length;
    if (IsIdent(&p, &name, &length)) {
        const Variable* v = FindAnyVariable(name, length);
        *out = v ? v->number : kUndefinedLong;
        *cursor = p;
        CallObserverForUnit(kUnit_IdentFactor, start, p);
        return true;
    }

    if (MatchString(&p, "(")) {
        NestingGuard guard(*this);
        if ((booleanMode_ ? IsBooleanExpression(&p, &value) : IsSimpleExpression(&p, &value)) && MatchString(&p, ")")) {
            *out = value;
            *cursor = p;
            CallObserverForUnit(kUnit_ParenFactor, start, p);
            return true;
        }
    }
    return false;
}

// ---- Intrinsics

bool CExpressionScope::IsIntrinsic(const char** cursor, long* out)
{
    const char* start = *cursor;
    const char* p = start;
    if (IsLimitFunction(&p, out) || IsDimFunction(&p, out) || (allowIn_ && IsInFunction(&p, out))) {
        *cursor = p;
        CallObserverForUnit(kUnit_Intrinsic, start, p);
        return true;
    }
    return false;
}

bool CExpressionScope::IsLimitFunction(const char** cursor, long* out)
{
    const char* start = *cursor;
    for (const char* keyword : {kFunctionMinString, kFunctionMaxString}) {
        const bool isMin = keyword == kFunctionMinString;
        const char* p = start;
        if (!MatchString(&p, keyword) || !MatchString(&p, "("))
            continue;
        NestingGuard guard(*this);
        long value;
        if (!IsSimpleExpression(&p, &value))
            continue;
        int count = 1;
        bool failed = false;
        for (;;) {
            const char* q = p;
            if (!MatchString(&q, ","))
                break;
            long next;
            if (!IsSimpleExpression(&q, &next)) {
                failed = true;
                break;
            }
            value = isMin ? (next < value ? next : value) : (next > value ? next : value);
            ++count;
            p = q;
        }
        if (failed || count < 2 || !MatchString(&p, ")"))
            continue;
        *out = value;
        *cursor = p;
        CallObserverForUnit(kUnit_Limit, start, p);
        return true;
    }
    return false;
}

bool CExpressionScope::IsDimFunction(const char** cursor, long* out)
{
    const char* start = *cursor;
    const char* p = start;
    if (!MatchString(&p, kFunctionDimString) || !MatchString(&p, "("))
        return false;
    NestingGuard guard(*this);
    long a, b;
    if (!IsSimpleExpression(&p, &a) || !MatchString(&p, ",") || !IsSimpleExpression(&p, &b) || !MatchString(&p, ")"))
        return false;
    *out = a > b ? WrapSub(a, b) : 0;
    *cursor = p;
    CallObserverForUnit(kUnit_Dim, start, p);
    return true;
}

bool CExpressionScope::IsInFunction(const char** cursor, long* out)
{
    const char* start = *cursor;
    const char* p = start;
    if (!MatchString(&p, kFunctionInString) || !MatchString(&p, "("))
        return false;
    NestingGuard guard(*this);
    long x;
    if (!IsSimpleExpression(&p, &x))
        return false;
    unsigned int set = 0;
    for (;;) {
        const char* q = p;
        if (!MatchString(&q, ","))
            break;
        long a;
        if (!IsSimpleExpression(&q, &a))
            return false;
        if (static_cast<unsigned long>(a) < 32)
            set |= 1u << a;
        p = q;
    }
    if (!MatchString(&p, ")"))
        return false;
    *out = static_cast<unsigned long>(x) < 32 && (set & (1u << x)) ? 1 : 0;
    *cursor = p;
    CallObserverForUnit(kUnit_In, start, p);
    return true;
}

bool CExpressionScope::IsNamedParameterFunction(const char** cursor, long* out)
{
    if (!clientFunctions_)
        return false;
    const char* start = *cursor;
    const char* p = start;
    const char* name;
    unsigned long length;
    if (!IsIdent(&p, &name, &length) || !MatchString(&p, "("))
        return false;
    NestingGuard guard(*this);
    std::unique_ptr<CExpressionScope> parameters(new CExpressionScope(this, clientFunctions_, nullptr, observer_));
    parameters->IsNamedParameterList(&p);
    if (!MatchString(&p, ")"))
        return false;
    const std::string copy(name, length);
    *out = clientFunctions_->CallFunction(copy.c_str(), parameters.get());
    *cursor = p;
    CallObserverForUnit(kUnit_FunctionCall, start, p);
    return true;
}

// ---- Parameters and values

bool CExpressionScope::IsNamedParameter(const char** cursor)
{
    const char* start = *cursor;
    const char* p = start;
    const char* name;
    unsigned long length;
    Variable value;
    if (!IsIdent(&p, &name, &length) || !MatchString(&p, ":") || !IsRhs(&p, &value, ",)"))
        return false;
    SetVariable(name, length, &value);
    *cursor = p;
    CallObserverForUnit(kUnit_NamedParameter, start, p);
    return true;
}

bool CExpressionScope::IsNamedParameterList(const char** cursor)
{
    const char* start = *cursor;
    const char* p = start;
    if (!IsNamedParameter(&p))
        return false;
    for (;;) {
        const char* q = p;
        if (!MatchString(&q, ",") || !IsNamedParameter(&q))
            break;
        p = q;
    }
    *cursor = p;
    CallObserverForUnit(kUnit_NamedParameterList, start, p);
    return true;
}

bool CExpressionScope::IsRhs(const char** cursor, Variable* out, const char* terminators)
{
    const char* start = *cursor;
    const char* p = start;

    const char* name;
    unsigned long length;
    if (IsIdent(&p, &name, &length)) {
        const char* after = SkipWhite(p);
        if (*after && std::strchr(terminators, *after)) {
            if (observer_ && !observer_->ShouldEvaluate()) {
                out->number = kUndefinedLong;
                out->text = kEmptyText;
            } else {
                const Variable* v = FindAnyVariable(name, length);
                if (!v)
                    throw std::logic_error("Warning! (variable != NULL)");
                out->number = v->number;
                out->text = v->text;
            }
            *cursor = p;
            CallObserverForUnit(kUnit_RhsVariable, start, p);
            return true;
        }
        p = start;
    }

    const char* text;
    if (IsQuotedString(&p, &text, &length)) {
        const char* copy = strings_->AddString(text, length);
        out->number = length == 4 ? FourCharCode(copy) : kUndefinedLong;
        out->text = copy;
        *cursor = p;
        CallObserverForUnit(kUnit_RhsString, start, p);
        return true;
    }

    long value;
    if (IsSimpleExpression(&p, &value)) {
        out->number = value;
        out->text = kEmptyText;
        *cursor = p;
        CallObserverForUnit(kUnit_RhsExpression, start, p);
        return true;
    }
    return false;
}

bool CExpressionScope::IsStringExpression(const char** cursor, char** out)
{
    const char* start = *cursor;
    const char* p = SkipWhite(start);
    if (!*p) {
        *out = const_cast<char*>(kEmptyText);
        return true;
    }
    p = start;
    const char* name;
    unsigned long length;
    if (IsIdent(&p, &name, &length)) {
        if (const Variable* v = FindAnyVariable(name, length)) {
            *out = const_cast<char*>(v->text);
            CallObserverForUnit(kUnit_StringVariable, start, p);
        } else {
            *out = const_cast<char*>(strings_->AddString(name, length));
            CallObserverForUnit(kUnit_StringIdent, start, p);
        }
        *cursor = p;
        return true;
    }
    if (IsQuotedString(&p, &name, &length)) {
        *out = const_cast<char*>(strings_->AddString(name, length));
        *cursor = p;
        CallObserverForUnit(kUnit_StringQuoted, start, p);
        return true;
    }
    return false;
}

// ---- Whole texts

bool CExpressionScope::EvaluateStatements(const char* text)
{
    booleanMode_ = false;
    if (!text || !*text)
        return false;
    const char* p = text;
    IsStatementSequence(&p);
    if (*SkipWhite(p))
        throw std::logic_error(kUnconsumedError);
    if (p == text)
        throw std::logic_error(kUnconsumedError);
    return true;
}

long CExpressionScope::EvaluateExpression(const char* text)
{
    booleanMode_ = false;
    if (!text || !*text)
        return 0;
    const char* p = text;
    long value;
    if (!IsSimpleExpression(&p, &value) || *SkipWhite(p) || Unset(value))
        throw std::logic_error(kUnconsumedError);
    return value;
}

bool CExpressionScope::EvaluateBooleanExpression(const char* text)
{
    booleanMode_ = true;
    allowIn_ = true;
    if (!text)
        return false;
    const char* p = text;
    long value;
    if (!IsBooleanExpression(&p, &value))
        return false;
    return !Unset(value) && value != 0;
}

bool CExpressionScope::IsValidBooleanExpression(const char* text)
{
    booleanMode_ = true;
    allowIn_ = true;
    if (!text || !*text) {
        static const char kNothing[] = "";
        const char* at = text ? text : kNothing;
        CallObserverForUnit(kUnit_ValidBoolean, at, at);
        return true;
    }
    const char* p = text;
    long value;
    if (!IsBooleanExpression(&p, &value))
        return false;
    p = SkipWhite(p);
    if (*p)
        return false;
    CallObserverForUnit(kUnit_ValidBoolean, text, p);
    return true;
}

bool CExpressionScope::EvaluateStringExpression(const char* text, char** out)
{
    RequireOut(out);
    static const char kNothing[] = "";
    const char* p = text ? text : kNothing;
    char* value;
    if (!IsStringExpression(&p, &value) || *SkipWhite(p))
        throw std::logic_error(kUnconsumedError);
    *out = value;
    return true;
}

} // namespace Kalvex
