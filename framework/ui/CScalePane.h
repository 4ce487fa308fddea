#pragma once
// A scroll pane that shows an unscaled base rectangle magnified or reduced. Per
// axis it keeps a user scale and the base and local resolutions; the view units per
// base unit follow from them. Changing the scale resizes the bounds on the axes the
// pane scrolls on and keeps a chosen base point at a chosen place in the view; the
// pane can fit the whole base into the view (less a cushion) and refit on resize.
// Spaces: base (the content), local (the bounds are the scaled base) and normal
// (local relative to the bounds' top-left).
#include "framework/foundation/KalvexMath.h"
#include "framework/ui/CScrollPane.h"

namespace Kalvex {

class CScalePane;
template <>
class CPaneBuilder<CScalePane> : public CPaneBuilder<CScrollPane> {
public:
    using CPaneBuilder<CScrollPane>::CPaneBuilder;
    CView* Build(CView& parent, CExpressView& ev) override;
};

class CScalePane : public CScrollPane {
public:
    // From a layout: the base size from view_bounds_width and view_bounds_height, the
    // scale and resolutions per axis, the fit cushion and fit_in_view.
    CScalePane(CView& parent, CExpressView& layout);
    CScalePane(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
               int width, int height, CObjID id);
    CScalePane(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
               int width, int height, CObjID id, const CPointD& scale, const CPointD& baseResolution,
               const CPointD& localResolution);
    ~CScalePane() override;
    static CPaneBuilder<CScalePane>* GetBuilder();

    // Every pointer may be null, meaning keep; components that are not positive are
    // kept too. While fitting, the fit overrides the scale.
    virtual void SetScale(const CRectL* base, const CPointD* scale, const CPointD* baseResolution,
                          const CPointD* localResolution, const CPointD* anchor, double fx, double fy,
                          double (*ease)(double));
    virtual bool IsFitInView() const;
    virtual void FitInViewOn();
    virtual void FitInViewOff(const CPointD& scale);
    virtual void ScaleToFitInView(bool keepActualSize);
    virtual void LocalFit(const CRectL& local, CRectL& base, CRectL& fittedLocal) const;
    virtual void RedrawBase(const CRectL& r, bool now);
    virtual void PostSetScale() {}

    void AdjustView(const CRectL& delta) override;
    void CalcBounds() override;

    // The scale that fits base into view less the cushion; 0 when the base or the
    // room left has no positive width or height (no fit is possible).
    static double CalcFitScale(const CRectL& view, const CRectL& base, const CPointD& baseResolution,
                               const CPointD& localResolution, int cushion);
    // The scale at which the base's width (height) shows as n view units; 1.0 for
    // degenerate lengths and resolutions.
    double XScaleOf(int n) const;
    double YScaleOf(int n) const;
    double MinScaleOf(int n) const;
    double MaxScaleOf(int n) const;

    const CRectL& GetBase() const { return base_; }
    const CPointD& GetScale() const { return scale_; }
    const CPointD& GetBaseResolution() const { return baseResolution_; }
    const CPointD& GetLocalResolution() const { return localResolution_; }
    const CPointD& GetEffectiveScale() const { return effectiveScale_; }
    int GetFitCushion() const { return cushion_; }
    void SetFitCushion(int cushion) { cushion_ = cushion; }

    // Conversions between base, local and normal coordinates.
    void BaseToLocal(CPointL& p, double (*roundFn)(double) = &FloorF) const;
    void BaseToLocal(CRectL& r, double (*roundFn)(double) = &FloorF) const;
    void BaseToLocal(CPointF& p) const;
    void BaseToLocal(CRectF& r) const;
    void BaseToLocal(CPointD& p) const;
    void BaseToLocal(CRectD& r) const;
    void BaseToLocal(CRegion& r, double (*roundFn)(double) = &FloorF) const;
    void LocalToBase(CPointL& p, double (*roundFn)(double) = &FloorF) const;
    void LocalToBase(CRectL& r, double (*roundFn)(double) = &FloorF) const;
    void LocalToBase(CPointF& p) const;
    void LocalToBase(CRectF& r) const;
    void LocalToBase(CPointD& p) const;
    void LocalToBase(CRectD& r) const;
    void LocalToBase(CRegion& r, double (*roundFn)(double) = &FloorF) const;
    void BaseToNormal(CPointL& p, double (*roundFn)(double) = &FloorF) const;
    void BaseToNormal(CRectL& r, double (*roundFn)(double) = &FloorF) const;
    void BaseToNormal(CPointF& p) const;
    void BaseToNormal(CRectF& r) const;
    void BaseToNormal(CPointD& p) const;
    void BaseToNormal(CRectD& r) const;
    void BaseToNormal(CRegion& r, double (*roundFn)(double) = &FloorF) const;
    void NormalToBase(CPointL& p, double (*roundFn)(double) = &FloorF) const;
    void NormalToBase(CRectL& r, double (*roundFn)(double) = &FloorF) const;
    void NormalToBase(CPointF& p) const;
    void NormalToBase(CRectF& r) const;
    void NormalToBase(CPointD& p) const;
    void NormalToBase(CRectD& r) const;
    void NormalToBase(CRegion& r, double (*roundFn)(double) = &FloorF) const;

private:
    struct LayoutValues;
    CScalePane(CView& parent, CExpressView& layout, const LayoutValues& values);
    void InitFields(int width, int height, const CPointD& scale, const CPointD& baseResolution,
                    const CPointD& localResolution);
    CRectL NormalRect() const;

    CRectL base_;
    CPointD scale_{1, 1};
    CPointD baseResolution_{72, 72};
    CPointD localResolution_{72, 72};
    CPointD effectiveScale_{1, 1};
    int cushion_ = 0;
    bool fitInView_ = false;
};

} // namespace Kalvex
