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
#include <memory>
#include <string>

#include "framework/foundation/CKeyboardMod.h"
#include "framework/foundation/CMutex.h"
#include "framework/foundation/CPoint.h"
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
class CDirectory;
class CFile;
class CMemoryContainer;
class CMenuBar;
class CPixBufPool;
class CTaskStack;
class CTracker;
class CMouseClick;
class CView;

// What the process services need of a framework window.
class CProcessWindow {
public:
    virtual ~CProcessWindow() = default;
    virtual bool IsFloating() const = 0;
    virtual CProcessWindow* GetOwnerWindow() const = 0;
    virtual bool RetireTarget(bool force) = 0;
    virtual void Select() = 0;
    virtual bool IsActive() const = 0;
    virtual bool SupportsMouseEvents() const = 0;
    virtual void GestureSwipe(const Native::Event&) {}
    virtual void GestureRotate(const Native::Event&) {}
    virtual void GestureMagnify(const Native::Event&) {}
};

// A native event handed to a native-event handler.
struct THandlerInfo {
    Native::EventRef event;
    // The rectangle the drawing handlers read (content view coordinates, y down).
    Native::Rect rect = {};
};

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
        // The window of the view holding the focus, null when it is none; the window
        // under a global point.
        std::function<CProcessWindow*(CMessenger* focus)> focusWindow;
        std::function<CProcessWindow*(const CPointD& global)> windowFromPoint;
        // The desktop's modal state, its monitors and the popups.
        std::function<bool()> desktopModal;
        std::function<void()> enterModalState;
        std::function<void()> exitModalState;
        std::function<void()> updateMonitors;
        std::function<void()> closeAllPopups;
        std::function<void()> closeClosingPopups;
        // Runs the step that brings the process forward, then shows the front window
        // again when it was collapsed. The front window is taken before the step, which
        // reorders the windows on screen and so would put a collapsed one behind them.
        std::function<void(const std::function<void()>& bringForward)> restoreFrontWindow;
        // Follows a click with a tracker that hands its hooks to the view, until the
        // button goes up; key events go to the view too when asked.
        std::function<void(CView& view, const CMouseClick& click, unsigned int options, bool keyEvents)> trackView;
    };
    static Hooks& GetHooks();

    static CProcess* Get() { return current_; }

    explicit CProcess(bool makeApplication);
    ~CProcess() override;

    virtual bool IsFrontProcess() const { return processFlags_.IsSet(kFrontProcess); }
    virtual void MakeFrontProcess(bool frontWindowOnly);
    virtual bool Pending();
    virtual bool Execute(CFlags<unsigned int> flags);
    // One pass of a tracker's loop: true when a native event was handled.
    virtual bool ExecuteTracker(CTracker& tracker);
    virtual void PostProcessEvent(CProcessEvent* event) override;
    virtual CProcessEvent* NextProcessEvent();
    std::size_t CountProcessEvents() const;
    virtual void DispatchProcessEvent();
    virtual void VoidMessenger(CMessenger* messenger) override;
    virtual void MouseEvent(const CMouseState& state);
    virtual double MaxEventLoopSleep(bool busy) const;
    void Suspend() override;
    void Resume(bool activate) override;
    virtual void ResumeActivate();
    virtual void UpdateMainMenuBar(bool keysOnly, bool menusOnly);
    // The help line shows the text for the view; the process services give it a place.
    virtual void ChangeHelpText(const CString&, CView*) {}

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
    bool IsSelfLocalized() override;
    bool TranslateTokstring(CString&) override { return false; }
    std::string PluginResourcesPath() override { return std::string(); }

    // Process services: preferences, bundle, identity, themes, owners, commands.
    virtual void GetPreferencesDirectory(CDirectory& folder);
    // The name is one plain file name in the preferences folder; anything else, and
    // every failure, answers false with the container emptied (load) or the old file
    // untouched (save, which writes beside it and renames over it).
    virtual bool LoadPrefsData(const CString&, const CString&, const CString& name, CMemoryContainer& data, bool);
    virtual bool SavePrefsData(const CString&, const CString&, const CString& name, CMemoryContainer& data, bool);
    virtual void GetExecutableFile(CFile& file);
    virtual void GetExecutableDirectory(CDirectory& folder);
    virtual void GetResourcesFile(CFile& file);
    virtual void GetResourcesDirectory(CDirectory& folder);
    virtual void GetPluginResourcesDirectory(CDirectory& folder);
    virtual void GetProcessName(CString& name);
    virtual CString GetWindowClassName(int windowClass);
    virtual unsigned int GetWindowSignature(int signature);
    virtual bool SelfLocalize() { return false; }
    virtual double GetBrightness() { return 1.0; }
    virtual CString GetLanguageCode();
    virtual int GetFontTheme() { return 0; }
    virtual int GetColorTheme() { return 2; }
    virtual int GetHighlightColor() { return 0; }
    virtual bool HasLargeTabs() { return false; }
    virtual bool PreprocessEvent(const void*, unsigned int, unsigned int) { return true; }
    // The host plug-in base answers whether its host is the web-graphics one.
    virtual bool IsPellmarkHost() const { return false; }
    virtual CExecutable* DefaultAppModalOwner() const { return const_cast<CProcess*>(this); }
    virtual CExecutable* DefaultDocModalOwner() const { return DefaultAppModalOwner(); }
    // Made on first use and owned; a factory answering none is asked again next time.
    virtual CMenuBar* GetMainMenuBar();
    virtual CMenuBar* MakeMainMenuBar() { return nullptr; }
    // Deletes the main menu bar and forgets it, so that the next request makes a new one.
    void DeleteMainMenuBar();
    virtual CTaskStack* GetTaskStack();
    virtual CTaskStack* MakeTaskStack() { return nullptr; }
    virtual CPixBufPool* GetPixBufPool();
    virtual CPixBufPool* MakePixBufPool();

    void Bullseye_Changed() override;
    bool HandleCommand(const CCommandMessage& message) override;
    bool HandleMenu(const CMenuMessage& message) override;
    bool HandleKeyboard(const CKeyboardMessage& message) override;
    // Host-interface commands by four-character id.
    virtual bool HandleHICommand(unsigned int commandID);
    virtual bool UpdateHICommand(unsigned int commandID, bool& enabled);
    virtual void GestureSwipe(const Native::Event& event);
    virtual void GestureRotate(const Native::Event& event);
    virtual void GestureMagnify(const Native::Event& event);

    // Native-event handlers: 0 handled, kEventNotHandled not.
    static constexpr int kEventNotHandled = -9874;
    virtual int HandleGestureSwipe(THandlerInfo&) { return kEventNotHandled; }
    virtual int HandleGestureRotate(THandlerInfo&) { return kEventNotHandled; }
    virtual int HandleGestureMagnify(THandlerInfo&) { return kEventNotHandled; }
    virtual int HandleGestureEnded(THandlerInfo&) { return kEventNotHandled; }
    virtual int HandleCommandProcess(THandlerInfo&) { return kEventNotHandled; }
    virtual int HandleCommandUpdateStatus(THandlerInfo&) { return kEventNotHandled; }
    virtual int HandleAppleEvent(THandlerInfo&) { return kEventNotHandled; }
    virtual int HandleDefaultEvent(THandlerInfo&) { return kEventNotHandled; }
    virtual int HandleProcessEvent(THandlerInfo&) { return kEventNotHandled; }
    virtual int HandleMouseDown(THandlerInfo&) { return 0; }
    virtual int HandleMouseUp(THandlerInfo& info) { return HandleDefaultEvent(info); }
    virtual int HandleMouseWheelMoved(THandlerInfo& info) { return HandleDefaultEvent(info); }
    virtual int HandleMouseScrollEvent(THandlerInfo& info) { return HandleDefaultEvent(info); }
    virtual int HandleHotKeyPressed(THandlerInfo& info) { return HandleDefaultEvent(info); }
    virtual int HandleHotKeyReleased(THandlerInfo& info) { return HandleDefaultEvent(info); }
    virtual int HandleWindowUpdate(THandlerInfo& info) { return HandleDefaultEvent(info); }
    virtual int HandleWindowActivated(THandlerInfo& info) { return HandleDefaultEvent(info); }
    virtual int HandleWindowDeactivated(THandlerInfo& info) { return HandleDefaultEvent(info); }
    virtual int HandleAppHidden(THandlerInfo& info) { return HandleDefaultEvent(info); }
    virtual int HandleAppShown(THandlerInfo& info) { return HandleDefaultEvent(info); }
    virtual int HandleVolumeMounted(THandlerInfo& info) { return HandleDefaultEvent(info); }
    virtual int HandleVolumeUnmounted(THandlerInfo& info) { return HandleDefaultEvent(info); }
    virtual int HandleMouseMoved(THandlerInfo& info);
    virtual int HandleMouseDragged(THandlerInfo& info);
    virtual int HandleRawKeyModifiersChanged(THandlerInfo& info);
    virtual int HandleRawKeyDown(THandlerInfo& info);
    virtual int HandleRawKeyUp(THandlerInfo& info);
    virtual int HandleTextInputUnicodeForKeyEvent(THandlerInfo& info);
    virtual int HandleRawKeyRepeat(THandlerInfo& info) { return HandleRawKeyDown(info); }
    virtual int HandleAppActivated(THandlerInfo& info);
    virtual int HandleAppDeactivated(THandlerInfo& info);
    virtual int HandleAppQuit(THandlerInfo& info);
    virtual void HandleNULLEvent() {}

    // The application delegate in front of the shared application's own.
    virtual void InstallEventHooks();
    virtual void RemoveEventHooks();
    bool EventHooksInstalled() const;

    // One step of process work before a wait: one queued event, else idle time for a
    // tracker and a synthesised mouse move.
    void PerformProcessEvent();
    // The observer's pass, also callable by tests standing in for the run loop.
    static void ObserverPass();

protected:
    // Makes the process the current one again after another has come and gone.
    static void Reinstate(CProcess* process) { current_ = process; }

private:
    struct Services;
    static void DeleteServices(Services* services);
    Services& GetServices();
    int ForwardMouse(THandlerInfo& info);
    int ForwardKey(THandlerInfo& info);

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
    std::unique_ptr<Services, void (*)(Services*)> services_{nullptr, &CProcess::DeleteServices};
};

} // namespace Kalvex
