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

    CExpressView& GetExpressView() const { return fExpressView; }
    CExpressViewScope* GetRootScope() const { return fRootScope; }
    void SetRootScope(CExpressViewScope* scope) { fRootScope = scope; }
    const CExpressionScope* GetSourceScope() const { return fSourceScope; }
    CExpressionScope* GetDestinationScope() const { return fDestinationScope; }
    bool IsMeasureMode() const { return fMeasureMode; }
    bool IsMeasured() const { return fMeasured; }
    // The views created without a parent proxy view, handed over once.
    std::vector<CView*> TakeTopViews() { return std::move(fTopViews); }

    // The metrics from the variables visible from the source scope; into the
    // destination scope while measuring.
    void GetMetrics();
    void SetMetrics();

    static private_token* ToToken(CView* view) { return reinterpret_cast<private_token*>(view); }
    static CView* ToView(private_token* token) { return reinterpret_cast<CView*>(token); }

private:
    void CopyScopeChain(const CExpressionScope* source, CExpressionScope* destination) const;

    CExpressView& fExpressView;
    CExpressViewScope* fRootScope = nullptr;
    const CExpressionScope* fSourceScope = nullptr;
    CExpressionScope* fDestinationScope = nullptr;
    bool fMeasureMode;
    bool fMeasured = false;
    std::vector<CView*> fTopViews;
};

} // namespace Kalvex
