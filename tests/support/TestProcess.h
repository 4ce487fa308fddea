#pragma once
// A process object for tests: the top of the messenger tree with a deferred-event
// queue kept in ascending priority order (the last event runs next), a settable
// translation answer and resources folder.

#include <memory>
#include <string>
#include <vector>

#include "framework/foundation/CMessenger.h"
#include "framework/foundation/CProcessEvent.h"
#include "framework/foundation/CProcessInterface.h"
#include "framework/foundation/CString.h"

namespace TestSupport {

class TestProcess : public Kalvex::CMessenger, public Kalvex::CProcessInterface {
public:
  explicit TestProcess(bool canBullseye = true) { InitCanFlags(true, canBullseye); }
  ~TestProcess() override { queue.clear(); }

  Kalvex::CMessenger* ProcessMessenger() override { return this; }
  bool IsSelfLocalized() override { return selfLocalized; }
  bool TranslateTokstring(Kalvex::CString& text) override
  {
    ++translations;
    if (!translation) return false;
    text = Kalvex::CString(translation);
    return true;
  }
  void PostProcessEvent(Kalvex::CProcessEvent* event) override
  {
    if (!event) return;
    std::unique_ptr<Kalvex::CProcessEvent> owned(event);
    auto at = queue.begin();
    while (at != queue.end() && (*at)->GetPriority() < event->GetPriority()) ++at;
    queue.insert(at, std::move(owned));
  }
  void VoidMessenger(Kalvex::CMessenger* messenger) override
  {
    for (auto it = queue.end(); it != queue.begin();) {
      --it;
      (*it)->VoidMessenger(messenger);
      if (!(*it)->IsValid()) it = queue.erase(it);
    }
  }
  std::string PluginResourcesPath() override { return resourcesPath; }

  // Runs the next event; false when none was queued.
  bool DispatchOne()
  {
    if (queue.empty()) return false;
    std::unique_ptr<Kalvex::CProcessEvent> event = std::move(queue.back());
    queue.pop_back();
    event->Execute();
    return true;
  }

  std::vector<std::unique_ptr<Kalvex::CProcessEvent>> queue;
  bool selfLocalized = false;
  const char* translation = nullptr;  // null: the host has no translation
  int translations = 0;
  std::string resourcesPath;
};

}  // namespace TestSupport
