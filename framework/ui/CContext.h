#pragma once
// The root of a view tree: a view that is also its window's port. Every view of
// the tree draws through it; it keeps the window's invalid region in port
// coordinates and paints invalid areas on request, one update at a time across all
// contexts. While it is not visible it keeps no invalid area.
#include <memory>

#include "framework/drawing/CRegion.h"
#include "framework/drawing/CScreenPort.h"
#include "framework/ui/CView.h"

namespace Kalvex {

class CPane;
class CWindow;

class CContext : public CView, public CWindowPort {
public:
    CContext(CMessenger* owner, const CRectL& frame, CFlags<unsigned int> options, CObjID id);
    CContext(CMessenger* owner, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
             int boundsWidth, int boundsHeight, CObjID id);
    ~CContext() override;
    static CViewBuilder<CContext>* GetBuilder();

    using CView::GetBackingScaleFactor;
    using CView::GetEraser;
    using CView::GetPen;
    using CView::GetPort;

    // The native window; null while the context has none.
    Native::Window* GetOSWindow() const override { return nullptr; }
    // The drawing context is handed in by whoever paints: the window's update, or a
    // test's surface.
    Native::GraphicsContext* GetOSPort() const override { return os_.get(); }
    void SetOSPort(std::shared_ptr<Native::GraphicsContext> context) override;

    CPointL LocalToPortOffset() const override;
    void GetVisibleView(CRegion& r) const override;
    void GetEnclosureBounds(CRectL& r) const override;
    void UpdateAll(bool now) override;
    void UpdateView() override;
    void SetVacant() override;

    virtual void OrientAndClipAll();
    virtual void GetContextInvalid(CRegion& r) const;
    virtual void ValidateContext(const CRegion& r);
    virtual void InvalidateContext(const CRegion& r);
    virtual void UpdateContext(const CRegion& r);
    virtual void CaptureMouse() {}
    virtual void ReleaseMouse() {}

    // What the window adds: itself as a window, its backing scale factor, and the
    // registry of panes' hot keys. A plain context is no window, has factor 1 and
    // keeps no hot keys.
    virtual CWindow* GetContextWindow() const { return nullptr; }
    virtual float GetWindowBackingScaleFactor() const { return 1.0f; }
    virtual void AddHotKey(CPane*) {}
    virtual void RemoveHotKey(CPane*) {}

    // The update lock shared by all contexts.
    static void EnterUpdate();
    static void LeaveUpdate();

private:
    std::shared_ptr<Native::GraphicsContext> os_;
    CRegion invalid_;
};

} // namespace Kalvex
