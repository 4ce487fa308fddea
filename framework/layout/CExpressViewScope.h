#pragma once
// A scope that reads view definitions: class names with named parameters and
// optional bodies in braces, each view measured through the generator as it is
// read, then laid out and created once the whole text has parsed.

#include "framework/layout/CExpressionScope.h"
#include "framework/layout/KalvexCViewProxy.h"

namespace Kalvex {

class CExpressViewScope : public CExpressionScope {
public:
    CExpressViewScope(const CExpressionScope* parent, CGenerator* generator, CClientFunctions* clientFunctions,
                      CParseObserver* observer);

    static CExpressViewScope* Make(const CExpressionScope* parent, CGenerator* generator,
                                   CClientFunctions* clientFunctions, CParseObserver* observer, long predefine);
    void IExpressViewScope(bool predefine);

    // The view created for the text's single root view.
    private_token* EvaluateViewDefinition(const char* text);

    bool IsViewStatementSequence(const char** cursor, AViewProxyList* out, const AViewProxy& parent);
    bool IsViewStatement(const char** cursor, AViewProxy* out, const AViewProxy& parent);
    bool IsViewDefinition(const char** cursor, AViewProxy* out, const AViewProxy& parent);
    bool IsViewClassDecl(const char** cursor, AViewProxy* out, const AViewProxy& parent);
    bool IsViewStatementList(const char** cursor, AViewProxyList* out, const AViewProxy& parent);

    CGenerator* GetGenerator() const { return generator_; }

private:
    CGenerator* generator_;
};

} // namespace Kalvex
