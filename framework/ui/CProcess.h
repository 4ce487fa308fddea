#pragma once
// The process singleton: the root executable, the deferred-event queue, and the
// framework's hooks in the main run loop. Its before-waiting observer, in all three
// modes, runs one queued process event per pass, gives idle time to an active
// tracker, synthesises mouse-moved calls over framework windows, and stops a nested
// run once its running executable has closed (never while a modal window is up).

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "framework/foundation/CKeyboardMod.h"
#include "framework/foundation/CMutex.h"
#include "framework/foundation/CProcessEvent.h"
#include "framework/foundation/CProcessInterface.h"
#include "framework/foundation/CSystemTime.h"
#include "framework/ui/CExecutable.h"
#include "framework/ui/CMouseState.h"
#include "platform/system/Geometry.h"
#include "platform/ui/Event.h"

namespace Kalvex {

class CTimer;
class CString;

// What the observer needs of the framework window under the mouse.
class CProcessMouseWindow {
public:
  virtual ~CProcessMouseWindow() = default;
  // The native window's frame in screen coordinates; a zero rectangle without one.
  virtual Native::Rect OSWindowFrame() const = 0;
  // The state is global: convert it to local coordinates, then MouseInView and MouseMove.
  virtual void SynthesizedMouseMove(const CMouseState& globalState) = 0;
};

class CProcess : public CExecutable, public CProcessInterface {
public:
  enum : unsigned int { kFrontProcess = 0x1 };
  // The execute flag that quiets trackers, synthesised moves, idler wake-ups and ticks.
  enum : unsigned int { kExecuteQuiet = 0x2 };

  // Reached by the observer through the classes that provide them; unset hooks mean
  // no tracker, no open menu and no view under the mouse.
  struct Hooks {
    std::function<bool()> trackerActive;
    // Gives the active tracker its idle call when it takes idle calls.
    std::function<void(const CSystemTime&)> trackerIdle;
    std::function<bool()> menuOpen;
    // The window of the view under the mouse; null when there is none.
    std::function<CProcessMouseWindow*()> mouseWindow;
    // Sets the arrow cursor and forgets the view under the mouse.
    std::function<void()> arrowCursor;
    std::function<void()> clearMouseView;
  };
  static Hooks& GetHooks();

  static CProcess* Get() { return current_; }

  explicit CProcess(bool makeApplication);
  ~CProcess() override;

  virtual bool IsFrontProcess() const { return processFlags_.IsSet(kFrontProcess); }
  virtual void MakeFrontProcess(bool frontWindowOnly);
  virtual bool Pending();
  virtual bool Execute(CFlags<unsigned int> flags);
  virtual void PostProcessEvent(CProcessEvent* event) override;
  virtual CProcessEvent* NextProcessEvent();
  std::size_t CountProcessEvents() const;
  virtual void DispatchProcessEvent();
  virtual void VoidMessenger(CMessenger* messenger) override;
  virtual void MouseEvent(const CMouseState& state);
  virtual double MaxEventLoopSleep(bool busy) const;
  void Suspend() override;
  void Resume(bool activate) override;
  virtual void ResumeActivate() {}
  virtual void UpdateMainMenuBar(bool, bool) {}

  // The last native event a tracking loop received.
  virtual void GetLastOSEvent(Native::EventRef& event) const { event = lastOSEvent_; }
  virtual CSystemTime LastOSEventTime() const;
  virtual CKeyboardMod LastOSEventMods() const;
  void SetLastOSEvent(Native::EventRef event) { lastOSEvent_ = std::move(event); }
  void ClearLastOSEvent() { lastOSEvent_.reset(); }
  float GetCurrentEventPressure() const;

  CFlags<unsigned int> GetExecuteFlags() const { return executeFlags_; }
  bool MouseMovedHook() const { return mouseMovedHook_; }
  void SetMouseMovedHook(bool on) { mouseMovedHook_ = on; }
  CTimer* GetIdleTimer() const { return idleTimer_; }

  // CProcessInterface; the process services refine these.
  CMessenger* ProcessMessenger() override { return this; }
  bool IsSelfLocalized() override { return false; }
  bool TranslateTokstring(CString&) override { return false; }
  std::string PluginResourcesPath() override { return std::string(); }

  // One step of process work before a wait: one queued event, else idle time for a
  // tracker and a synthesised mouse move.
  void PerformProcessEvent();
  // The observer's pass, also callable by tests standing in for the run loop.
  static void ObserverPass();

private:
  static void IdlerTimerProc(CTimer&, const CSystemTime&, const CSystemTime&, void*);
  void SynthesizeMouseMove();

  static inline CProcess* current_ = nullptr;

  CFlags<unsigned int> processFlags_;
  // The queue by priority, each bucket in posting order: the oldest event of the
  // highest non-empty bucket runs next. Buckets keep posting and dispatching constant
  // in time where one sorted list would move every later entry on each post.
  std::deque<CProcessEvent*>& Bucket(signed char priority) { return queue_[std::size_t(priority + 128)]; }
  int HighestBucket() const;
  std::array<std::deque<CProcessEvent*>, 256> queue_;
  std::uint64_t occupied_[4] = {0, 0, 0, 0};
  mutable CMutex queueLock_;
  Native::EventRef lastOSEvent_;
  bool mouseMovedHook_ = false;
  Native::Point lastMouseLocation_;
  CKeyboardMod lastMouseModifiers_;
  CFlags<unsigned int> executeFlags_;
  int observer_ = 0;
  CTimer* idleTimer_ = nullptr;
};

}  // namespace Kalvex
