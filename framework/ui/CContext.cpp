/*
 * Keeps the invalid region of a view tree and repaints it through the context's own port.
 * Invalidations add to the region in port coordinates; UpdateContext takes the requested part out,
 * turns it into local coordinates and paints the tree clipped to it. One mutex shared by all
 * contexts serializes these updates.
 */
#include "framework/ui/CContext.h"

#include "framework/foundation/CMutex.h"
#include "framework/ui/CPane.h"

namespace Kalvex {

namespace {

CMutex& UpdateMutex()
{
    static CMutex mutex;
    return mutex;
}

} // namespace

CContext::CContext(CMessenger* owner, const CRectL& frame, CFlags<unsigned int> options, CObjID id)
    : CContext(owner, frame, options, CFlags<unsigned int>(kBind_Sizeable | kBind_PinTopLeft), 0, 0, id)
{}

CContext::CContext(CMessenger* owner, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                   int boundsWidth, int boundsHeight, CObjID id)
    : CView(owner, nullptr, frame, options, binding, boundsWidth, boundsHeight, id)
{
    // The context serves its own tree as both context and port.
    SetContextAndPort(this, static_cast<CSystemPort*>(this));
}

CContext::~CContext()
{
    // The children go while the context can still take their invalidations.
    DeleteAllChildren();
}

void CContext::SetOSPort(std::shared_ptr<Native::GraphicsContext> context)
{
    os_ = std::move(context);
    InitOriginAndClip();
}

void CContext::SetVacant()
{
    invalid_.SetEmpty();
    CView::SetVacant();
}

CPointL CContext::LocalToPortOffset() const
{
    return LocalToEnclosureOffset();
}

void CContext::GetEnclosureBounds(CRectL& r) const
{
    GetPortBounds(r);
}

// The port's visible region in local coordinates, cut to the view's own rectangle.
void CContext::GetVisibleView(CRegion& r) const
{
    GetVisibleRegion(r);
    PortToLocal(r);
    CRegion::IntersectF(r, CRegion(GetView()), r);
}

void CContext::OrientAndClipAll()
{
    Orient();
    CRegion visible;
    GetVisibleView(visible);
    SetClipRegion(visible);
}

void CContext::GetContextInvalid(CRegion& r) const
{
    if (IsVisible())
        r = invalid_;
    else
        r.SetEmpty();
}

void CContext::ValidateContext(const CRegion& r)
{
    if (IsVisible())
        CRegion::DifferenceF(invalid_, r, invalid_);
    else
        invalid_.SetEmpty();
}

// An invisible context drops the area together with whatever it had gathered.
void CContext::InvalidateContext(const CRegion& r)
{
    if (IsVisible())
        CRegion::UnionF(invalid_, r, invalid_);
    else
        invalid_.SetEmpty();
}

void CContext::EnterUpdate()
{
    UpdateMutex().Enter();
}

void CContext::LeaveUpdate()
{
    UpdateMutex().Leave();
}

void CContext::UpdateContext(const CRegion& r)
{
    CMutexScope lock(UpdateMutex());
    if (!IsVisible()) {
        invalid_.SetEmpty();
        return;
    }
    CRegion area;
    GetContextInvalid(area);
    if (!CRegion::IntersectF(area, r, area))
        return;
    // Copied because validation needs the area in port coordinates and painting needs it in local
    // ones.
    CRegion local(area);
    // Validated before painting, so an area invalidated while drawing is not wiped out by this
    // update.
    ValidateContext(area);
    CSaveGraphicsPort save(this);
    PortToLocal(local);
    Orient();
    SetClipRegion(local);
    PaintView(CViewState(*this, local));
}

void CContext::UpdateAll(bool now)
{
    if (now)
        UpdateView();
    else
        InvalidateView();
}

void CContext::UpdateView()
{
    CRegion area;
    GetVisibleView(area);
    LocalToPort(area);
    UpdateContext(area);
    // Also discards invalid parts outside the visible view and those added during the paint.
    invalid_.SetEmpty();
}

} // namespace Kalvex
