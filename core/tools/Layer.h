#pragma once
// One layer of the canvas: it draws a part of what the canvas shows and may
// take keys, double clicks and mouse drags (by handing out a tracker). The
// layered view asks its layers front to back; only drawing skips a disabled
// layer, so a layer that must ignore other events while disabled tests its
// own flag.
#include "core/model/Point.h"
#include "core/model/Rect.h"
#include "core/tools/EKeyModifiers.h"

#include <cstdint>
#include <memory>

namespace Tavolin {

class PlatformDrawer;
class Tracker;
struct KeyEvent;

class Layer {
public:
    // The stack is kept in descending type: base layers first, overlays last.
    enum LayerType : std::int32_t {
        kOverlayLayer = 0,
        kEditingLayer = 1,
        kBaseLayer = 2,
    };

    Layer(LayerType type, bool enabled) : layerType_(type), enabled_(enabled) {}
    Layer(Layer const&) = delete;
    Layer& operator=(Layer const&) = delete;
    virtual ~Layer();

    // Draws the data area; the drawer works in local coordinates.
    virtual void DoImageRect(Rect<double> const& area, PlatformDrawer& drawer) const;
    // True when the layer handled the double click.
    virtual bool DoDoubleClickAction(EKeyModifiers modifiers, Point<double> const& point);
    // A tracker for a drag (or a cursor probe) starting at the point, or none.
    virtual std::unique_ptr<Tracker> DoAcquireTracker(Point<double> const& point, bool flag);
    // True when the layer took the key.
    virtual bool DoProcessKeyEvent(KeyEvent const& event);
    virtual void DoProcessIdleTime();
    // A layer that overrides this brings the getter back with `using Layer::Enabled`.
    virtual void Enabled(bool enabled) { enabled_ = enabled; }

    bool Enabled() const { return enabled_; }
    LayerType GetLayerType() const { return layerType_; }

private:
    LayerType layerType_;
    bool enabled_;
};

} // namespace Tavolin
