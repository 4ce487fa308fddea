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
    bool IsParentOffscreen() const { return parent_ && parent_->offscreen_; }

    AViewProxyList& Children() { return *children_; }
    const AViewProxyList& Children() const { return *children_; }
    const CExpressionScope* GetScope() const { return scope_.get(); }
    const std::string& GetClassName() const { return className_; }
    KalvexCViewProxy* GetParent() const { return parent_; }
    int GetChildHorizontal() const { return childHorizontal_; }
    int GetChildVertical() const { return childVertical_; }
    bool IsOffscreen() const { return offscreen_; }

    // Geometry, relative to the parent view's origin.
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    int maxHeight_ = 0, inset_ = 0, outset_ = 0;
    int leftOutset_ = 0, topOutset_ = 0, rightOutset_ = 0, bottomOutset_ = 0;
    int labelWidth_ = 0, topInset_ = 0;
    int horizontal_ = 0, vertical_ = 0;
    bool alwaysL2R_ = false;
    int spacing_ = 0;

private:
    int CapHeight(long value) const;

    std::unique_ptr<AViewProxyList> children_;
    std::string className_;
    std::unique_ptr<CExpressionScope> scope_;
    int marginLeft_ = 0, marginTop_ = 0, marginRight_ = 0, marginBottom_ = 0;
    int leftOffset_ = 0, topOffset_ = 0;
    int childHorizontal_ = 0, childVertical_ = 0;
    int placement_ = 0;
    bool hasLabel_ = false;
    bool reverse_ = false;
    KalvexCViewProxy* parent_ = nullptr;
    bool offscreen_ = false;
    int inheritedHorizontal_ = 0, inheritedVertical_ = 0;
    int childWidthSum_ = 0, childHeightSum_ = 0;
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
