#pragma once
// A port that spans the whole desktop in global coordinates, for outlines drawn
// over every monitor; it has no native port of its own.
#include "framework/drawing/CScreenPort.h"

namespace Kalvex {

class CDesktopPort : public CScreenPort {
public:
    // Over the bounding rectangle of all monitors, after updating them.
    CDesktopPort();
    // Over the given global rectangle; the monitors are updated as well.
    explicit CDesktopPort(const CRectL& bounds);
    ~CDesktopPort() override = default;

    Native::GraphicsContext* GetOSPort() const override { return nullptr; }
    Native::Window* GetOSWindow() const override { return nullptr; }
    CPointL GetGlobalOrigin() const override { return CPointL(bounds_.left, bounds_.top); }
    void GetPortBounds(CRectL& r) const override;
    void GetDrawBounds(CRectL& r) const override;
    const CRectL& GetDesktopBounds() const { return bounds_; }

private:
    CRectL bounds_;
};

} // namespace Kalvex
