#pragma once
// The view factory a view definition is evaluated through: it measures each view
// while the text is parsed and creates the views, parents first, once the geometry
// is settled. Its text pool holds the texts of every proxy scope of one evaluation.

#include "framework/layout/CStringScope.h"

namespace Kalvex {

class CExpressionScope;

// A created view, opaque to the layout language.
struct private_token;

class CGenerator {
public:
    CGenerator() = default;
    virtual ~CGenerator() = default;
    CGenerator(const CGenerator&) = delete;
    CGenerator& operator=(const CGenerator&) = delete;

    // Measures a view: reads its parameters and writes its metrics into proxyScope.
    virtual void Calculate(const char* className, const CExpressionScope* parameterScope,
                           CExpressionScope* proxyScope) = 0;
    // Creates the view under parent; none for a class that makes nothing.
    virtual private_token* Create(const char* className, const CExpressionScope* proxyScope, private_token* parent) = 0;

    CStringScope* GetStringScope() { return &strings_; }

private:
    CStringScope strings_;
};

} // namespace Kalvex
