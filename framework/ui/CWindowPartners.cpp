#include "framework/ui/CWindowPartners.h"

#include <cmath>

#include "framework/ui/CWindow.h"
#include "framework/ui/CallbackGuard.h"
#include "platform/graphics/GraphicsContext.h"

namespace Kalvex {

namespace {

// Runs f on the window when there is one; what f throws is reported and the
// fallback answered.
template <typename R, typename F>
R Forward(CWindow* window, R fallback, F&& f)
{
  if (!window) return fallback;
  R result = fallback;
  if (!GuardedCall([&] { result = f(*window); })) return fallback;
  return result;
}

template <typename F>
void Forward(CWindow* window, F&& f)
{
  if (window) GuardedCall([&] { f(*window); });
}

}  // namespace

bool OrthelionCocoaWindowDelegate::WindowShouldClose()
{
  // The framework closes the window itself, once its close box command has run.
  Forward(window_, [](CWindow& w) {
    THandlerInfo info;
    w.HandleWindowClose(info);
  });
  return false;
}

void OrthelionCocoaWindowDelegate::WindowDidResize()
{
  Forward(window_, [](CWindow& w) {
    THandlerInfo info;
    w.HandleWindowBoundsChanged(info);
  });
}

void OrthelionCocoaWindowDelegate::WindowDidMove()
{
  Forward(window_, [](CWindow& w) {
    THandlerInfo info;
    w.HandleWindowBoundsChanged(info);
  });
}

void OrthelionCocoaWindowDelegate::WindowDidBecomeKey()
{
  Forward(window_, [](CWindow& w) {
    THandlerInfo info;
    w.HandleWindowActivated(info);
  });
}

void OrthelionCocoaWindowDelegate::WindowDidResignKey()
{
  Forward(window_, [](CWindow& w) {
    THandlerInfo info;
    w.HandleWindowDeactivated(info);
  });
}

void OrthelionCocoaWindowDelegate::WindowDidMiniaturize()
{
  Forward(window_, [](CWindow& w) { w.SetMinimized(); });
}

void OrthelionCocoaWindowDelegate::WindowDidDeminiaturize()
{
  Forward(window_, [](CWindow& w) { w.SetNormalized(); });
}

bool OrthelionCocoaWindowDelegate::WindowCanBecomeKey()
{
  return Forward(window_, true, [](CWindow& w) { return w.IsVisible(); });
}

OrthelionCocoaContentView::OrthelionCocoaContentView(CWindow* window, Native::Window& native)
    : window_(window), native_(native)
{
  native_.SetEventHandler([this](const Native::Event& event) { HandleEvent(event); });
  native_.SetDrawHandler(
      [this](Native::GraphicsContext& context, const Native::Rect& dirty) { DrawRect(context, dirty); });
}

OrthelionCocoaContentView::~OrthelionCocoaContentView()
{
  native_.SetEventHandler(nullptr);
  native_.SetDrawHandler(nullptr);
}

int OrthelionCocoaContentView::HandleEvent(const Native::Event& event)
{
  return Forward(window_, kEventNotHandled, [&](CWindow& w) {
    THandlerInfo info;
    info.event = std::make_shared<Native::Event>(event);
    return w.HandleWindowEvent(info);
  });
}

void OrthelionCocoaContentView::DrawRect(Native::GraphicsContext& context, const Native::Rect& rect)
{
  const double height = native_.ContentRect().size.height;
  // The content view is flipped: y down from its top.
  const Native::Rect flipped{{rect.origin.x, height - (rect.origin.y + rect.size.height)}, rect.size};
  Forward(window_, [&](CWindow& w) {
    if (w.PostponeUpdates()) {
      w.PostponeRect(&native_, rect);
      return;
    }
    context.TranslateCTM(0, height);
    context.ScaleCTM(1, -1);
    struct Detach {
      CWindow& w;
      ~Detach()
      {
        w.SetInDraw(false);
        w.AttachOSContext(nullptr);
      }
    } detach{w};
    w.SetInDraw(true);
    // Not owned: the native window keeps its backing context.
    w.AttachOSContext(std::shared_ptr<Native::GraphicsContext>(std::shared_ptr<void>(), &context));
    THandlerInfo info;
    info.rect = flipped;
    w.HandleWindowDrawContent(info);
  });
}

}  // namespace Kalvex
