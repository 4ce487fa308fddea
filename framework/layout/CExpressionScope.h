/*
 * Evaluates layout text by recursive descent: there is no syntax tree, so a value is worked out as
 * its text is recognised, and an assignment takes effect at once for the text after it. Variables
 * sit in a hash table per scope; a lookup that misses goes on to the parent, so a name set here
 * hides the outer one without changing it. Calls to unknown names can be served by the host
 * through CClientFunctions, and recognised constructs are reported through CParseObserver. Texts
 * go to a string pool that several scopes may share.
 */
#pragma once
// The layout language: a scope of variables (a number and a text each) with the
// recognizers that parse and evaluate expressions and statements straight off a
// character cursor. A recognizer that succeeds consumes its construct and the white
// space before it; one that fails leaves the cursor where it was.

#include "framework/layout/CStringScope.h"
#include "framework/layout/LumoProperty.h"

namespace Kalvex {

// The unset number: 2147483648 as a 64-bit value.
constexpr long kUndefinedLong = 0x80000000L;

// Constructs reported to a parse observer.
enum LumoExpressionUnitType : int {
    kUnit_ValidBoolean = 0,
    kUnit_StatementSequence = 1,
    kUnit_Statement = 2,
    kUnit_ProcedureCall = 3,
    kUnit_Step = 4,
    kUnit_AlignCenters = 5,
    kUnit_StringIdent = 6,
    kUnit_StringVariable = 7,
    kUnit_StringQuoted = 8,
    kUnit_SimpleExpression = 9,
    kUnit_BooleanExpression = 10,
    kUnit_QuotedString = 11,
    kUnit_Assignment = 12,
    kUnit_RhsVariable = 13,
    kUnit_RhsString = 14,
    kUnit_RhsExpression = 15,
    kUnit_Plus = 16,
    kUnit_Minus = 17,
    kUnit_Conjunction = 18,
    kUnit_Relation = 19,
    kUnit_Greater = 20,
    kUnit_GreaterEqual = 21,
    kUnit_Less = 22,
    kUnit_LessEqual = 23,
    kUnit_Equality = 24,
    kUnit_Equal = 25,
    kUnit_NotEqual = 26,
    kUnit_Term = 27,
    kUnit_Multiply = 28,
    kUnit_Divide = 29,
    kUnit_Remainder = 30,
    kUnit_UnaryFactor = 31,
    kUnit_OrdinalFactor = 32,
    kUnit_IdentFactor = 33,
    kUnit_ParenFactor = 34,
    kUnit_UnaryPlus = 35,
    kUnit_UnaryMinus = 36,
    kUnit_UnaryNot = 37,
    kUnit_Intrinsic = 38,
    kUnit_FunctionCall = 39,
    kUnit_NamedParameter = 40,
    kUnit_NamedParameterList = 41,
    kUnit_Dim = 42,
    kUnit_Limit = 43,
    kUnit_In = 44,
    kUnit_Ident = 45,
    kUnit_Ordinal = 46,
    kUnit_Token = 47,
    kUnit_ViewDefinitionText = 48,
    kUnit_ViewStatementSequence = 49,
    kUnit_ViewStatement = 50,
    kUnit_ViewDefinition = 51,
    kUnit_ViewClassDecl = 52,
    kUnit_ViewStatementList = 53,
};

extern const char* const kFunctionMinString;
extern const char* const kFunctionMaxString;
extern const char* const kFunctionDimString;
extern const char* const kFunctionInString;
extern const char* const kFunctionStepString;
extern const char* const kFunctionAlignCentersString;

// The deepest nesting of parentheses, unary operators, calls and braces accepted.
constexpr int kMaxLayoutNesting = 256;
extern const char* const kLayoutNestingError;

// One link of a bucket chain, holding a number and a text side by side. It frees neither name nor
// text, so both must point at memory that outlives the variable, such as a string pool or a
// literal.
struct Variable {
    Variable* next = nullptr;
    const char* name = nullptr;
    // Positive 2147483648 is one above the largest int, so no int widened to long can equal it;
    // the smallest int widens to -2147483648. A long result of exactly 2147483648 cannot be told
    // from unset.
    long number = kUndefinedLong;
    const char* text = "";
};

class CExpressionScope;

// Functions a host supplies to expressions: name(param: value, ...).
class CClientFunctions {
public:
    virtual ~CClientFunctions() = default;
    // The arguments arrive as variables of a scope, so an implementation looks them up by
    // parameter name and cannot go by their position in the call.
    virtual long CallFunction(const char* name, CExpressionScope* parameters) = 0;
};

// Told of every construct as it is recognised, for editors that colour layout text.
class CParseObserver {
public:
    virtual ~CParseObserver() = default;
    // The range runs from the cursor before leading white space to one past the last character
    // consumed: " x = 1;" is reported as offsets 0 to 7. Inner constructs come first, here the
    // assignment, then the statement, then the sequence. Parts of a construct may be reported
    // before the construct itself turns out to fail, so a report does not prove that the enclosing
    // text is valid.
    virtual void ObserveUnit(LumoExpressionUnitType unit, const char* begin, const char* end) = 0;
    virtual bool ShouldEvaluate() = 0;
};

class CExpressionScope {
public:
    enum RelationOp { kLess = 0, kLessEqual = 1, kEqual = 2, kGreaterEqual = 3, kGreater = 4, kNotEqual = 5 };
    enum UnaryOp { kPlus = 0, kMinus = 1, kNot = 2 };

    // The same in each scope, so a bucket number from HashIdentifier can be reused for
    // FindVariable on a parent without hashing the name again.
    static constexpr int kBucketCount = 127;

    CExpressionScope(const CExpressionScope* parent, CClientFunctions* functions, CStringScope* strings,
                     CParseObserver* observer);
    virtual ~CExpressionScope();
    // A member-wise copy would share the variable chains through the raw pointers in buckets_, and
    // strings_ would still point at the pool of the source.
    CExpressionScope(const CExpressionScope&) = delete;
    CExpressionScope& operator=(const CExpressionScope&) = delete;

    static CExpressionScope* Make(const CExpressionScope* parent, CClientFunctions* functions, CStringScope* strings,
                                  CParseObserver* observer);
    void IExpressionScope() {}

    // The copy lives as long as the pool behind strings_, whatever happens to the caller's text.
    // Equal texts are not merged: two calls give two copies.
    const char* AddString(const char* text, unsigned int length) { return strings_->AddString(text, length); }

    // Variables. The setters work on this scope alone; readers search the parent chain.
    void SetVariable(const char* name, unsigned long length, const Variable* value);
    // A long passed with only two arguments lands here and is narrowed to int, so 4294967297 would
    // be stored as 1. Use the form with a length for long values.
    void SetVariable(const char* name, int value);
    // A plain literal 0 as the third argument is ambiguous between this form and the Variable
    // pointer form; 0L selects this one.
    void SetVariable(const char* name, unsigned long length, long value);
    void SetVariable(const char* name, const char* text);
    const Variable* FindAnyVariable(const char* name, unsigned long length) const;
    const Variable* FindVariable(const char* name, unsigned long length, int bucket) const;
    bool DefinedVariable(const char* name) const;
    bool GetVariable(const char* name, bool* out) const;
    bool GetVariable(const char* name, int* out) const;
    bool GetVariable(const char* name, unsigned int* out) const;
    bool GetVariable(const char* name, char** out) const;
    bool GetVariable(const char* name, const char** out) const;
    static int HashIdentifier(const char* name, unsigned long length);
    // The identifier is a slice of the text being parsed with no NUL behind it, so the length
    // marks its end; the stored name must end exactly there too.
    static bool EqualIdent(const char* stored, const char* ident, unsigned long length);

    // Expressions.
    bool IsBooleanExpression(const char** cursor, long* out);
    bool IsConjunction(const char** cursor, long* out);
    bool IsRelation(const char** cursor, long* out);
    bool IsEquality(const char** cursor, long* out);
    bool IsSimpleExpression(const char** cursor, long* out);
    bool IsTerm(const char** cursor, long* out);
    bool IsFactor(const char** cursor, long* out);
    bool IsAddOperator(const char** cursor, char* out);
    bool IsMulOperator(const char** cursor, char* out);
    bool IsUnaryOperator(const char** cursor, UnaryOp* out);
    bool IsRelationOperator(const char** cursor, RelationOp* out);
    bool IsEqualityOperator(const char** cursor, RelationOp* out);
    bool IsOrdinal(const char** cursor, long* out);
    bool IsIdent(const char** cursor, const char** name, unsigned long* length);
    bool IsQuotedString(const char** cursor, const char** text, unsigned long* length);
    bool MatchString(const char** cursor, const char* literal);
    bool IsIntrinsic(const char** cursor, long* out);
    bool IsLimitFunction(const char** cursor, long* out);
    bool IsDimFunction(const char** cursor, long* out);
    bool IsInFunction(const char** cursor, long* out);
    bool IsNamedParameterFunction(const char** cursor, long* out);
    bool IsNamedParameterList(const char** cursor);
    bool IsNamedParameter(const char** cursor);
    // The terminators tell where the right-hand side stops and are not consumed: IsAssignment
    // passes ";" and then matches the semicolon itself.
    bool IsRhs(const char** cursor, Variable* out, const char* terminators);
    bool IsStringExpression(const char** cursor, char** out);

    // Statements.
    bool IsStatementSequence(const char** cursor);
    // Succeeds only with the closing semicolon, so a successful call moves the cursor forward;
    // IsStatementSequence relies on that to finish its loop.
    bool IsStatement(const char** cursor);
    bool IsProcedureCall(const char** cursor);
    bool IsAssignment(const char** cursor);
    bool IsStepAssign(const char** cursor);
    bool IsAlignCenters(const char** cursor);

    // Whole texts.
    bool EvaluateStatements(const char* text);
    long EvaluateExpression(const char* text);
    bool EvaluateBooleanExpression(const char* text);
    bool IsValidBooleanExpression(const char* text);
    bool EvaluateStringExpression(const char* text, char** out);

    void CallObserverForUnit(LumoExpressionUnitType unit, const char* begin, const char* end);

    // Descriptions of the language and of this scope's variables.
    static Lumo::DataType GetVariableDataType(const Variable& variable);
    CLumoVariablePropertyList MakeVariableList() const;
    static const CLumoVariablePropertyList& GetCommonParameterPropertyList(bool container);
    static const CLumoFunctionPropertyList& GetFunctionPropertyList();
    static const CLumoFunctionProperty& GetFunctionPropertyForAlignCenters();
    static const CLumoFunctionProperty& GetFunctionPropertyForDim();
    static const CLumoFunctionProperty& GetFunctionPropertyForIn();
    static const CLumoFunctionProperty& GetFunctionPropertyForMax();
    static const CLumoFunctionProperty& GetFunctionPropertyForMin();
    static const CLumoFunctionProperty& GetFunctionPropertyForStep();
    static const CLumoVariablePropertyList& GetEnumValueList(const char* enumName);
    static const CLumoVariablePropertyList& GetEnumValueListForBool();
    static const CLumoVariablePropertyList& GetEnumValueListForFrame();
    static const CLumoVariablePropertyList& GetEnumValueListForHorizontal();
    static const CLumoVariablePropertyList& GetEnumValueListForPlacement();
    static const CLumoVariablePropertyList& GetEnumValueListForVertical();

    const CExpressionScope* GetParent() const { return parent_; }
    CClientFunctions* GetClientFunctions() const { return clientFunctions_; }
    CParseObserver* GetObserver() const { return observer_; }
    CStringScope* GetStrings() const { return strings_; }
    bool GetBooleanMode() const { return booleanMode_; }
    void SetBooleanMode(bool on) { booleanMode_ = on; }
    bool GetAllowIn() const { return allowIn_; }
    void SetAllowIn(bool on) { allowIn_ = on; }
    bool HasVariables() const { return hasVariables_; }

protected:
    // Counts one level of nesting for as long as it lives; refuses one level too many.
    class NestingGuard {
    public:
        explicit NestingGuard(CExpressionScope& scope);
        // Runs on each way out of a recognizer, early return or exception included, so a failed
        // branch cannot leave depth_ raised. The decrement is unconditional, so a constructor that
        // completes must have counted its level.
        ~NestingGuard() { --scope_.depth_; }
        NestingGuard(const NestingGuard&) = delete;
        NestingGuard& operator=(const NestingGuard&) = delete;

    private:
        CExpressionScope& scope_;
    };

    // Skips white space and then the literal, without telling the observer.
    static bool SkipLiteral(const char** cursor, const char* literal);
    bool Observing() const { return observer_ != nullptr; }

private:
    Variable* DefineVariable(const char* name, unsigned long length);
    bool IsArgumentList(const char** cursor, long* values, int capacity, int* count, int minimum);
    bool IsNamedAddress(const char** cursor, const char** name, unsigned long* length);

    // Declared first, hence destroyed last of the members, after the pointers that may refer to
    // it.
    CStringScope ownStrings_;
    CStringScope* strings_;
    CClientFunctions* clientFunctions_;
    CParseObserver* observer_;
    bool booleanMode_ = true;
    bool allowIn_ = true;
    // Lookups follow this pointer, so the parent must outlive the scope. It is const because a
    // child may read the variables of its ancestors but not set them.
    const CExpressionScope* parent_;
    bool hasVariables_ = false;
    // Heads of chains linked through Variable::next. The empty initializer makes them null, so a
    // lookup in a fresh scope meets empty chains.
    Variable* buckets_[kBucketCount] = {};
    int depth_ = 0; // nesting levels open, continued from the parent's
};

} // namespace Kalvex
