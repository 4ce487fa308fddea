#pragma once
// The generator of a layout context: measures and creates each view of a definition
// through the builder registered under its class name.

#include <vector>

#include "framework/layout/CGenerator.h"

namespace Kalvex {

class CExpressView;
class CExpressViewScope;
class CView;

class CLumoGenerator : public CGenerator {
public:
    explicit CLumoGenerator(CExpressView& ev);

    void Calculate(const char* className, const CExpressionScope* parameterScope,
                   CExpressionScope* proxyScope) override;
    private_token* Create(const char* className, const CExpressionScope* proxyScope, private_token* parent) override;

    CExpressView& GetExpressView() const { return expressView_; }
    CExpressViewScope* GetRootScope() const { return rootScope_; }
    void SetRootScope(CExpressViewScope* scope) { rootScope_ = scope; }
    const CExpressionScope* GetSourceScope() const { return sourceScope_; }
    CExpressionScope* GetDestinationScope() const { return destinationScope_; }
    bool IsMeasureMode() const { return measureMode_; }
    bool IsMeasured() const { return measured_; }
    // The views created without a parent proxy view, handed over once.
    std::vector<CView*> TakeTopViews() { return std::move(topViews_); }

    // The metrics from the variables visible from the source scope; into the
    // destination scope while measuring.
    void GetMetrics();
    void SetMetrics();

    static private_token* ToToken(CView* view) { return reinterpret_cast<private_token*>(view); }
    static CView* ToView(private_token* token) { return reinterpret_cast<CView*>(token); }

private:
    void CopyScopeChain(const CExpressionScope* source, CExpressionScope* destination) const;

    CExpressView& expressView_;
    CExpressViewScope* rootScope_ = nullptr;
    const CExpressionScope* sourceScope_ = nullptr;
    CExpressionScope* destinationScope_ = nullptr;
    bool measureMode_;
    bool measured_ = false;
    std::vector<CView*> topViews_;
};

} // namespace Kalvex
