#pragma once
// Ports with global coordinates: the screen port (global bounds and conversions
// between port, draw and global coordinates), the window port over a native
// window's content view (bounds, global origin, visible region and scrolling),
// and the wrapper port over a context handed in by a caller.
#include "framework/drawing/CSystemPort.h"

namespace Native {
class Window;
}

namespace Kalvex {

class CScreenPort : public CSystemPort {
public:
    CPointL GetGlobalOrigin() const override = 0;
    virtual void GetGlobalBounds(CRectL& r) const;
    virtual CPointL PortToGlobalOffset() const { return GetGlobalOrigin(); }
    virtual CPointL DrawToGlobalOffset() const;
    // The native window, or null.
    virtual Native::Window* GetOSWindow() const = 0;

    void PortToGlobal(CPointL& p) const;
    void PortToGlobal(CPointD& p) const;
    void PortToGlobal(CRectL& r) const;
    void PortToGlobal(CRectD& r) const;
    void PortToGlobal(CRegion& r) const;
    void GlobalToPort(CPointL& p) const;
    void GlobalToPort(CPointD& p) const;
    void GlobalToPort(CRectL& r) const;
    void GlobalToPort(CRectD& r) const;
    void GlobalToPort(CRegion& r) const;
    void DrawToGlobal(CPointL& p) const;
    void DrawToGlobal(CPointD& p) const;
    void DrawToGlobal(CRectL& r) const;
    void DrawToGlobal(CRectD& r) const;
    void DrawToGlobal(CRegion& r) const;
    void GlobalToDraw(CPointL& p) const;
    void GlobalToDraw(CPointD& p) const;
    void GlobalToDraw(CRectL& r) const;
    void GlobalToDraw(CRectD& r) const;
    void GlobalToDraw(CRegion& r) const;
};

class CWindowPort : public CScreenPort {
public:
    // The content view's frame from (0, 0); all zero without one.
    void GetPortBounds(CRectL& r) const override;
    // The content view's frame in the window; all zero without one.
    void GetDrawBounds(CRectL& r) const override;
    // The content rectangle's top-left corner on the screen, y down.
    CPointL GetGlobalOrigin() const override;
    // The whole content counts as visible.
    virtual void GetVisibleRegion(CRegion& region) const;
    // Moves the pixels of the draw rectangle r by (dh, dv); update is the part of r
    // the move exposed, in draw coordinates.
    virtual void Scroll(const CRectL& r, int dh, int dv, CRegion& update);
};

class CWrapperPort : public CSystemPort {
public:
    CWrapperPort(Native::GraphicsContext* osPort, void* device) : osPort_(osPort), device_(device) {}
    ~CWrapperPort() override = default;
    Native::GraphicsContext* GetOSPort() const override { return osPort_; }
    void* GetOSDevice() const override { return device_; }
    // The rectangle is left as the caller passed it.
    void GetPortBounds(CRectL&) const override {}
    void GetDrawBounds(CRectL&) const override {}

private:
    Native::GraphicsContext* osPort_;
    void* device_;
};

} // namespace Kalvex
