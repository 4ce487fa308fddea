#include "platform/ui/Window.h"

#include <algorithm>

#include "platform/ui/Application.h"
#include "platform/ui/Backend.h"

namespace Native {

namespace {
int g_nextNumber = 1;
unsigned long g_nextStamp = 1;
}  // namespace

Window::Window(const Rect& contentRect) : number_(g_nextNumber++), frame_(contentRect) {
  Application& app = Application::Shared();
  app.windows_.push_back(this);
  peer_ = app.GetBackend().MakePeer(*this);
}

Window::~Window() {
  if (Application* app = Application::Existing()) {
    auto& list = app->windows_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
}

void Window::SetFrame(const Rect& frame) {
  frame_ = frame;
  if (peer_) peer_->FrameChanged();
}

void Window::OrderFront() {
  orderStamp_ = g_nextStamp++;
  const bool was = visible_;
  visible_ = true;
  if (peer_ && !was) peer_->Show();
}

void Window::OrderOut() {
  if (!visible_) return;
  visible_ = false;
  if (peer_) peer_->Hide();
}

void Window::SetLevel(int level) {
  if (level == level_) return;
  level_ = level;
  if (peer_) peer_->LevelChanged();
}

std::vector<Window*> OrderedWindows() {
  std::vector<Window*> out;
  if (Application* app = Application::Existing())
    for (Window* w : app->Windows())
      if (w->visible_) out.push_back(w);
  std::sort(out.begin(), out.end(), [](const Window* a, const Window* b) {
    return a->level_ != b->level_ ? a->level_ > b->level_ : a->orderStamp_ > b->orderStamp_;
  });
  return out;
}

}  // namespace Native
