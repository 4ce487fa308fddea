#pragma once
// The window port part of a context: a port over the content of a native window,
// whose bounds, global origin and visible region come from the window's content
// rectangle. Its drawing context is handed in by whoever paints (the window's
// update, or a test's surface).
#include <memory>

#include "framework/drawing/CRegion.h"
#include "framework/drawing/CSystemPort.h"

namespace Native {
class Window;
}

namespace Kalvex {

class CContextPort : public CSystemPort {
 public:
  CContextPort() = default;
  ~CContextPort() override;

  // The native window; null while the context has none.
  virtual Native::Window* GetOSWindow() const { return nullptr; }

  Native::GraphicsContext* GetOSPort() const override { return os_.get(); }
  void SetOSPort(std::shared_ptr<Native::GraphicsContext> context) override;
  // (0, 0, width, height) of the window's content; all zero without a window.
  void GetPortBounds(CRectL& r) const override;
  void GetDrawBounds(CRectL& r) const override;
  // The content's top-left corner in framework screen coordinates.
  CPointL GetGlobalOrigin() const override;
  CPointL PortToGlobalOffset() const { return GetGlobalOrigin(); }
  void GetGlobalBounds(CRectL& r) const;
  // The whole content counts as visible, in port coordinates.
  virtual void GetVisibleRegion(CRegion& r) const;

 private:
  std::shared_ptr<Native::GraphicsContext> os_;
};

}  // namespace Kalvex
