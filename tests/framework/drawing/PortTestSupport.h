/*
 * Gives drawing tests a real port whose pixels can be read back and whose focus and attach calls
 * are counted. The surface exists from construction on, but a port made with attached false
 * reports no OS port until SetOSPort hands it a context.
 */
#pragma once
// A port over a flipped platform surface of its own, as a window's content is:
// port bounds from (0, 0), draw bounds moved by the origin.
#include <memory>

#include "framework/drawing/CSystemPort.h"
#include "platform/graphics/GraphicsContext.h"

namespace Kalvex::test {

class SurfacePort : public CSystemPort {
public:
    SurfacePort(int width, int height, double scale = 1.0, bool attached = true) : width_(width), height_(height)
    {
        surface_ = Native::GraphicsContext::MakeSurface(width, height, scale, true);
        if (attached)
            context_ = surface_;
    }

    Native::GraphicsContext* GetOSPort() const override { return context_.get(); }
    void SetOSPort(std::shared_ptr<Native::GraphicsContext> context) override
    {
        // Attaching clears the origin and clip through InitOriginAndClip, so a caller that wants
        // to keep them must set them again afterwards.
        ++attachCalls;
        context_ = std::move(context);
        InitOriginAndClip();
    }
    void LockFocus() override { ++locks; }
    void UnlockFocus() override { ++unlocks; }
    void GetPortBounds(CRectL& r) const override { r = CRectL(0, 0, width_, height_); }
    void GetDrawBounds(CRectL& r) const override
    {
        // With origin (3, 4), a 20 by 20 port has draw bounds (3, 4, 23, 24).
        const CPointL o = GetOrigin();
        r = CRectL(o.h, o.v, o.h + width_, o.v + height_);
    }

    Native::GraphicsContext& Surface() const { return *surface_; }
    std::shared_ptr<Native::GraphicsContext> SurfacePtr() const { return surface_; }

    int locks = 0, unlocks = 0, attachCalls = 0;

private:
    int width_, height_;
    std::shared_ptr<Native::GraphicsContext> surface_;
    std::shared_ptr<Native::GraphicsContext> context_;
};

} // namespace Kalvex::test
