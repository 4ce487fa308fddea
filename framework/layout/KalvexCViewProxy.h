#pragma once
// One view named in a view definition: its variables, its measured and laid-out
// geometry and its children. The calculate pass sizes containers from their
// children, the layout pass places children in their parent, the create pass asks
// the generator for the views, parents first.

#include <list>
#include <memory>
#include <string>

#include "framework/layout/CExpressionScope.h"
#include "framework/layout/CGenerator.h"

namespace Kalvex {

class KalvexCViewProxy;
using AViewProxy = std::unique_ptr<KalvexCViewProxy>;
using AViewProxyList = std::list<AViewProxy>;

class KalvexCViewProxy {
public:
    // Alignments of a view in its parent and placements of children.
    enum { kAlignUnset = 0, kAlignFill = 1, kAlignCenter = 2, kAlignProportional = 3, kAlignNear = 4, kAlignFar = 5 };
    enum { kPlaceColumn = 0, kPlaceRow = 1, kPlaceOffscreen = 2 };

    KalvexCViewProxy();
    ~KalvexCViewProxy();
    KalvexCViewProxy(const KalvexCViewProxy&) = delete;
    KalvexCViewProxy& operator=(const KalvexCViewProxy&) = delete;

    static AViewProxy Make(CGenerator* generator, const char* className, const CExpressionScope* parameterScope,
                           KalvexCViewProxy* parent, int inheritedHorizontal, int inheritedVertical, bool offscreen);
    void InitViewProxy(CGenerator* generator, const char* className, const CExpressionScope* parameterScope,
                       KalvexCViewProxy* parent, int inheritedHorizontal, int inheritedVertical, bool offscreen);
    void CopyViewProxyVariables(const CExpressionScope* parameterScope);
    void UpdateToScope(const CExpressionScope* parameterScope);

    void HandleCalculate();
    void HandleLayout();
    private_token* HandleCreate(CGenerator* generator, private_token* parentToken);
    private_token* Create(CGenerator* generator, private_token* parentToken);
    static private_token* MakeView(CGenerator* generator, KalvexCViewProxy& proxy);

    void Calculate();
    void CalculateColumn();
    void CalculateRow();
    void CalculateOffscreen();
    void Layout();
    void LayoutColumn();
    void LayoutRow();
    void LayoutOffscreen();
    void Offset();
    void LayoutChildWidth(KalvexCViewProxy& child, bool withLabels);
    bool IsParentOffscreen() const { return fParent && fParent->fOffscreen; }

    AViewProxyList& Children() { return *fChildren; }
    const AViewProxyList& Children() const { return *fChildren; }
    const CExpressionScope* GetScope() const { return fScope.get(); }
    const std::string& GetClassName() const { return fClassName; }
    KalvexCViewProxy* GetParent() const { return fParent; }
    int GetChildHorizontal() const { return fChildHorizontal; }
    int GetChildVertical() const { return fChildVertical; }
    bool IsOffscreen() const { return fOffscreen; }

    // Geometry, relative to the parent view's origin.
    int fLeft = 0, fTop = 0, fWidth = 0, fHeight = 0;
    int fMaxHeight = 0, fInset = 0, fOutset = 0;
    int fLeftOutset = 0, fTopOutset = 0, fRightOutset = 0, fBottomOutset = 0;
    int fLabelWidth = 0, fTopInset = 0;
    int fHorizontal = 0, fVertical = 0;
    bool fAlwaysL2R = false;
    int fSpacing = 0;

private:
    int CapHeight(long value) const;

    std::unique_ptr<AViewProxyList> fChildren;
    std::string fClassName;
    std::unique_ptr<CExpressionScope> fScope;
    int fMarginLeft = 0, fMarginTop = 0, fMarginRight = 0, fMarginBottom = 0;
    int fLeftOffset = 0, fTopOffset = 0;
    int fChildHorizontal = 0, fChildVertical = 0;
    int fPlacement = 0;
    bool fHasLabel = false;
    bool fReverse = false;
    KalvexCViewProxy* fParent = nullptr;
    bool fOffscreen = false;
    int fInheritedHorizontal = 0, fInheritedVertical = 0;
    int fChildWidthSum = 0, fChildHeightSum = 0;
};

// One variable copied when the source's chain defines it; whether it was.
bool ScopeCopyBool(CExpressionScope* destination, const CExpressionScope* source, const char* name);
bool ScopeCopyInt(CExpressionScope* destination, const CExpressionScope* source, const char* name);
bool ScopeCopyString(CExpressionScope* destination, const CExpressionScope* source, const char* name);
// One variable, or the default when the chain does not define it.
int ScopeInt(const CExpressionScope* scope, const char* name, int defaultValue);
bool ScopeBool(const CExpressionScope* scope, const char* name, bool defaultValue);
const char* ScopeString(const CExpressionScope* scope, const char* name, const char* defaultValue);

} // namespace Kalvex
