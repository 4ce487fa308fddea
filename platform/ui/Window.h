#pragma once
// A native window: a number, a frame in screen coordinates (origin bottom left,
// y up) equal to its content rectangle, ordering and levels, an event handler, and
// the back end's peer that shows it.
#include <functional>
#include <memory>
#include <vector>

#include "platform/system/Geometry.h"
#include "platform/ui/Event.h"

namespace Native {

class WindowPeer;

enum WindowLevel : int { kNormalWindowLevel = 0, kFloatingWindowLevel = 3, kStatusWindowLevel = 25 };

class Window {
 public:
  explicit Window(const Rect& contentRect);
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  int Number() const { return number_; }
  const Rect& Frame() const { return frame_; }
  Rect ContentRect() const { return frame_; }
  void SetFrame(const Rect& frame);
  // Between the window's base coordinates (origin at the content's bottom left) and
  // the screen's.
  Point ConvertBaseToScreen(Point p) const { return {p.x + frame_.origin.x, p.y + frame_.origin.y}; }
  Point ConvertScreenToBase(Point p) const { return {p.x - frame_.origin.x, p.y - frame_.origin.y}; }

  // Shows the window in front of the others of its level, or hides it.
  void OrderFront();
  void OrderOut();
  bool IsVisible() const { return visible_; }
  int Level() const { return level_; }
  void SetLevel(int level);

  using EventHandler = std::function<void(const Event&)>;
  void SetEventHandler(EventHandler handler) { handler_ = std::move(handler); }
  const EventHandler& GetEventHandler() const { return handler_; }

  WindowPeer* Peer() const { return peer_.get(); }

 private:
  friend std::vector<Window*> OrderedWindows();
  int number_;
  Rect frame_;
  bool visible_ = false;
  int level_ = kNormalWindowLevel;
  unsigned long orderStamp_ = 0;
  EventHandler handler_;
  std::unique_ptr<WindowPeer> peer_;
};

// Visible windows front to back: higher levels first, then the most recently
// ordered front.
std::vector<Window*> OrderedWindows();

}  // namespace Native
