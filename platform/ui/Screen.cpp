#include "platform/ui/Screen.h"

#include <algorithm>
#include <map>

#include "platform/ui/Application.h"
#include "platform/ui/Backend.h"

namespace Native {

namespace {
std::map<int, std::function<void()>>& Handlers() {
  static std::map<int, std::function<void()>> handlers;
  return handlers;
}
int g_nextHandler = 1;
}  // namespace

namespace Screens {

std::vector<ScreenInfo> All() { return Application::Shared().GetBackend().Screens(); }

ScreenInfo Main() {
  auto all = All();
  return all.empty() ? ScreenInfo{} : all.front();
}

int AddChangeHandler(std::function<void()> handler) {
  Handlers()[g_nextHandler] = std::move(handler);
  return g_nextHandler++;
}

void RemoveChangeHandler(int id) { Handlers().erase(id); }

void NotifyChanged() {
  auto copy = Handlers();
  for (auto& [id, handler] : copy)
    if (handler) handler();
}

}  // namespace Screens

double Backend::BackingScaleFor(const Rect& frame) {
  // The screen holding the frame's centre; the first screen when none does.
  const auto screens = Screens();
  if (screens.empty()) return 1;
  const double cx = frame.origin.x + frame.size.width / 2, cy = frame.origin.y + frame.size.height / 2;
  for (const auto& s : screens) {
    const Rect& f = s.frame;
    if (cx >= f.origin.x && cx < f.origin.x + f.size.width && cy >= f.origin.y && cy < f.origin.y + f.size.height)
      return s.backingScale;
  }
  return screens.front().backingScale;
}

}  // namespace Native
