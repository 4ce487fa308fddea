#pragma once
// The state of one paint call: the port to draw into and the area to paint, in
// the local coordinates of the view being painted.
#include "framework/drawing/CRegion.h"
#include "framework/foundation/CRect.h"

namespace Kalvex {

class CSystemPort;

class CViewState {
public:
    CViewState() = default;
    CViewState(CSystemPort& port, const CRegion& area) : port_(&port), area_(area) {}
    CViewState(const CViewState& other) = default;
    CViewState(const CViewState& other, const CRegion& area) : port_(other.port_), area_(area) {}
    ~CViewState() = default;
    CViewState& operator=(const CViewState& other);

    CSystemPort* GetPort() const { return port_; }
    void SetPort(CSystemPort* port) { port_ = port; }
    const CRegion& GetDrawArea() const { return area_; }
    void SetDrawArea(const CRegion& area) { area_ = area; }
    void GetDrawBounds(CRectL& r) const { area_.GetBounds(r); }
    CRectL GetDrawBounds() const { return area_.GetBounds(); }

private:
    CSystemPort* port_ = nullptr;
    CRegion area_;
};

} // namespace Kalvex
