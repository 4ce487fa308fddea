#pragma once
// A border a pane can own: it widens the pane's area beyond its view rectangle and
// draws in the ring. Every operation receives the owning pane's view rectangle in
// the pane's local coordinates.
#include "framework/drawing/CRegion.h"
#include "framework/foundation/CRect.h"

namespace Kalvex {

class CPane;
class CViewState;

class CBorder {
public:
    CBorder() = default;
    virtual ~CBorder();
    CBorder(const CBorder&) = delete;
    CBorder& operator=(const CBorder&) = delete;

    virtual void GetBorderRegion(CRegion& r, const CRectL& view) const = 0;
    virtual void GetViewRegion(CRegion& r, const CRectL& view) const = 0;
    virtual void GetFrameRegion(CRegion& r, const CRectL& view) const = 0;
    virtual void Draw(const CViewState& s, const CRectL& view) = 0;

    CPane* GetOwner() const { return owner_; }
    void SetOwner(CPane* owner) { owner_ = owner; }

private:
    CPane* owner_ = nullptr;
};

} // namespace Kalvex
