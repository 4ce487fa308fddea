#include "platform/ui/Application.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/system/MainScreen.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Backend.h"
#include "platform/ui/ControlView.h"
#include "platform/ui/EventPlayer.h"
#include "platform/ui/KeyTable.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Window.h"
#include "platform/ui/headless/HeadlessBackend.h"

namespace Native {

namespace {

// Why a window off screen waits for ever: no display, or no script to play it.
std::string OffScreenReason(bool askedHeadless)
{
    if (askedHeadless)
        return "The window is off screen (headless) and no event script plays it, so nothing can answer it.";
    std::string tried;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(name); value && *value)
            tried += std::string(tried.empty() ? " (" : ", ") + name + " \"" + value + "\"";
    return "No display could be opened"
        + (tried.empty() ? std::string(" (neither DISPLAY nor WAYLAND_DISPLAY is set)") : tried + ")")
        + " to show the window on, and off screen only an event script can answer it: run it in a desktop "
          "session, or headless with a script.";
}

} // namespace

std::unique_ptr<Application>& Application::Instance()
{
    static std::unique_ptr<Application> app;
    return app;
}

Application& Application::Shared()
{
    auto& app = Instance();
    if (!app) {
        const char* setting = std::getenv("ORTHELION_DISPLAY");
        std::unique_ptr<Backend> backend;
        if (!setting || std::strcmp(setting, "headless") != 0)
            backend = MakeDesktopBackend();
        if (!backend) {
            backend = MakeHeadlessBackend();
            // Off screen only an event script answers a window; a script, once started,
            // says in its own words why nothing more happens.
            RunLoop::Main().SetEndlessWaitReason(
                [why = OffScreenReason(setting != nullptr && std::strcmp(setting, "headless") == 0)] { return why; });
            // A headless run may ask for a dense screen (ORTHELION_BACKING_SCALE 2).
            const char* scale = std::getenv("ORTHELION_BACKING_SCALE");
            if (scale && std::strcmp(scale, "2") == 0) {
                std::vector<ScreenInfo> screens = HeadlessBackend::DefaultScreens();
                for (ScreenInfo& screen : screens)
                    screen.backingScale = 2;
                static_cast<HeadlessBackend&>(*backend).SetScreens(std::move(screens));
            }
        }
        app.reset(new Application(std::move(backend)));
        EventPlayer::StartFromEnvironment();
    }
    return *app;
}

Application* Application::Existing()
{
    return Instance().get();
}

Application& Application::UseHeadless()
{
    auto& app = Instance();
    if (app && !app->IsHeadless())
        app.reset();
    if (!app)
        app.reset(new Application(MakeHeadlessBackend()));
    app->Reset();
    return *app;
}

Application::Application(std::unique_ptr<Backend> backend) : backend_(std::move(backend))
{
    SetMainScreenHeightSource([] {
        Application* app = Existing();
        if (!app)
            return 0.0;
        auto screens = app->backend_->Screens();
        return screens.empty() ? 0.0 : screens.front().frame.size.height;
    });
    displayObserver_ = RunLoop::Main().AddObserver(kCommonRunLoopModes, true, kDisplayObserverOrder, [this] {
        const std::vector<Window*> windows = windows_;
        for (Window* w : windows)
            if (w->IsVisible() && std::find(windows_.begin(), windows_.end(), w) != windows_.end())
                w->DisplayIfNeeded();
    });
}

Application::~Application()
{
    RunLoop::Main().RemoveObserver(displayObserver_);
    SetMainScreenHeightSource(nullptr);
}

bool Application::IsHeadless() const
{
    return backend_->IsHeadless();
}

void Application::Reset()
{
    {
        std::lock_guard<std::mutex> lock(queueLock_);
        queue_.clear();
    }
    current_.reset();
    runs_.clear();
    handler_ = nullptr;
    keyWindow_ = mainWindow_ = nullptr;
    mouse_ = {};
    buttons_ = 0;
    modifiers_ = 0;
    keys_.fill(0);
    active_ = true;
    coalescing_ = true;
    backend_->Reset();
}

void Application::Run()
{
    RunRecord record;
    runs_.push_back(&record);
    struct Pop {
        std::vector<RunRecord*>& runs;
        ~Pop() { runs.pop_back(); }
    } pop{runs_};
    RunLoop& loop = RunLoop::Main();
    // As the platform's run: an event is taken and sent, then the stop is looked at. A
    // stop made during a wait ends the run once the woken pass's event (the one posted
    // to end it, if any) has been sent, or at once when none came.
    for (;;) {
        EventRef event = TakeMatching(kAnyEvent, true);
        if (!event) {
            if (record.stopped)
                break;
            loop.RunOnce(kDefaultRunLoopMode, kDistantFuture);
            continue;
        }
        SendEvent(event);
        if (record.stopped)
            break;
    }
}

void Application::Stop()
{
    if (runs_.empty())
        return;
    runs_.back()->stopped = true;
    RunLoop::Main().WakeUp();
}

int Application::RunModal(Window& window)
{
    RunRecord record;
    record.modal = true;
    record.window = &window;
    runs_.push_back(&record);
    struct Pop {
        std::vector<RunRecord*>& runs;
        ~Pop() { runs.pop_back(); }
    } pop{runs_};
    // The modal window takes the keyboard, as far as the display lets it.
    window.Focus();
    RunLoop& loop = RunLoop::Main();
    // As the platform's run: an event is taken and sent, then the stop is looked at. A
    // stop made during a wait ends the run once the woken pass's event (the one posted
    // to end it, if any) has been sent, or at once when none came.
    for (;;) {
        EventRef event = TakeMatching(kAnyEvent, true);
        if (!event) {
            if (record.stopped)
                break;
            loop.RunOnce(kModalPanelRunLoopMode, kDistantFuture);
            continue;
        }
        SendEvent(event);
        if (record.stopped)
            break;
    }
    return record.code;
}

void Application::StopModal(int code)
{
    for (auto it = runs_.rbegin(); it != runs_.rend(); ++it)
        if ((*it)->modal) {
            (*it)->stopped = true;
            (*it)->code = code;
            break;
        }
    RunLoop::Main().WakeUp();
}

Window* Application::ModalWindow() const
{
    for (auto it = runs_.rbegin(); it != runs_.rend(); ++it)
        if ((*it)->modal && !(*it)->stopped)
            return (*it)->window;
    return nullptr;
}

void Application::PostEvent(EventRef event, bool atHead)
{
    if (!event)
        return;
    {
        std::lock_guard<std::mutex> lock(queueLock_);
        if (atHead)
            queue_.push_front(std::move(event));
        else
            queue_.push_back(std::move(event));
    }
    RunLoop::Main().WakeUp();
}

EventRef Application::TakeMatching(EventMask mask, bool dequeue)
{
    std::lock_guard<std::mutex> lock(queueLock_);
    for (auto it = queue_.begin(); it != queue_.end(); ++it) {
        if (!(MaskOf((*it)->type) & mask))
            continue;
        EventRef event = *it;
        if (dequeue) {
            queue_.erase(it);
            current_ = event;
        }
        return event;
    }
    return nullptr;
}

EventRef Application::NextEvent(EventMask mask, double deadline, RunLoopMode mode, bool dequeue)
{
    RunLoop& loop = RunLoop::Main();
    for (bool passed = false;; passed = true) {
        if (EventRef event = TakeMatching(mask, dequeue))
            return event;
        if (passed && loop.Now() >= deadline)
            return nullptr;
        loop.RunOnce(mode, deadline);
    }
}

bool Application::HasQueuedEvents() const
{
    std::lock_guard<std::mutex> lock(queueLock_);
    return !queue_.empty();
}

void Application::DiscardEvents(EventMask mask)
{
    std::lock_guard<std::mutex> lock(queueLock_);
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(),
                                [mask](const EventRef& e) { return (MaskOf(e->type) & mask) != 0; }),
                 queue_.end());
}

bool Application::InputHeldFrom(const Window& window) const
{
    if (runs_.empty() || !runs_.back()->modal)
        return false;
    const Window* modal = runs_.back()->window;
    // Popups over a modal window keep their clicks.
    return modal && &window != modal && !window.WorksWhenModal();
}

Window* Application::InputHolder() const
{
    return runs_.empty() || !runs_.back()->modal || runs_.back()->stopped ? nullptr : runs_.back()->window;
}

bool Application::KeysHeldFrom(const Window& window) const
{
    Event key;
    key.type = EventType::KeyDown;
    key.windowNumber = window.Number();
    return DroppedByModal(key);
}

bool Application::DroppedByModal(const Event& event) const
{
    if (runs_.empty() || !runs_.back()->modal)
        return false;
    const Window* modal = runs_.back()->window;
    if (!modal || event.windowNumber == 0 || event.windowNumber == modal->Number())
        return false;
    const EventType t = event.type;
    const bool input = IsButtonDownType(t) || IsButtonUpType(t) || IsDraggedType(t) || t == EventType::KeyDown
        || t == EventType::KeyUp || t == EventType::ScrollWheel;
    if (!input)
        return false;
    const Window* target = WindowWithNumber(event.windowNumber);
    if (!target)
        return true;
    if (!InputHeldFrom(*target))
        return false;
    // A window with a gate of its own decides, so that nothing here contradicts it.
    if (const Window::InputGate& gate = target->ModalInputGate())
        return gate(event);
    return true;
}

bool Application::IsTypedAhead(const Event& event) const
{
    const EventType t = event.type;
    if ((t != EventType::KeyDown && t != EventType::KeyUp && t != EventType::FlagsChanged) || event.windowNumber == 0)
        return false;
    return event.windowNumber == kWindowGone || !WindowWithNumber(event.windowNumber);
}

void Application::SendEvent(const EventRef& original)
{
    if (!original)
        return;
    EventRef event = original;
    const bool typedAhead = IsTypedAhead(*event);
    // A key typed into a window the modal run holds back (it had the display's keyboard
    // while one window went and the next came) goes to the modal window, as a desktop
    // toolkit's grab sends it, where it was dropped.
    const bool heldBack = !typedAhead && (event->type == EventType::KeyDown || event->type == EventType::KeyUp)
        && InputHolder() && DroppedByModal(*event);
    if (typedAhead || heldBack) {
        // It goes to the window that takes the keys now: the modal one, else the key window.
        Window* to = InputHolder();
        if (!to)
            to = keyWindow_;
        auto readdressed = std::make_shared<Event>(*event);
        readdressed->windowNumber = to ? to->Number() : 0;
        readdressed->location = to ? to->ConvertScreenToBase(MouseLocation()) : MouseLocation();
        event = std::move(readdressed);
    }
    if (ApplicationDelegate* delegate = GetApplicationDelegate())
        delegate->ApplicationWillSendEvent(*event);
    if (DroppedByModal(*event))
        return;
    const EventDispatchScope dispatching(*event);
    if (event->windowNumber != 0)
        if (Window* window = WindowWithNumber(event->windowNumber)) {
            if ((event->type == EventType::KeyDown || event->type == EventType::KeyUp) && window->GetKeyHandler()) {
                // What the content and its controls leave goes on to the main menu, as
                // a key equivalent the window does not perform does.
                if (!window->GetKeyHandler()(*event) && !DispatchToControls(*window, *event)
                    && event->type == EventType::KeyDown)
                    PerformMainMenuKeyEquivalent(*event);
                return;
            }
            if (DispatchToControls(*window, *event))
                return;
            if (window->GetEventHandler()) {
                window->GetEventHandler()(*event);
                return;
            }
        }
    // A key-down no window takes goes to the main menu's key equivalents; windows pass
    // on those they leave through PerformMainMenuKeyEquivalent.
    if (event->type == EventType::KeyDown && PerformMainMenuKeyEquivalent(*event))
        return;
    if (handler_)
        handler_(*event);
}

void Application::ReceiveEvent(Event event)
{
    if (event.timestamp == 0)
        event.timestamp = RunLoop::Main().Now();
    UpdateLiveState(event);
    {
        std::lock_guard<std::mutex> lock(queueLock_);
        // Motion merges with a queued motion of the same kind, window and modifiers.
        if (coalescing_ && backend_->MergesMotion() && !queue_.empty()
            && (event.type == EventType::MouseMoved || IsDraggedType(event.type))) {
            const Event& last = *queue_.back();
            if (last.type == event.type && last.windowNumber == event.windowNumber
                && last.modifiers == event.modifiers) {
                event.deltaX += last.deltaX;
                event.deltaY += last.deltaY;
                queue_.back() = std::make_shared<Event>(std::move(event));
                return;
            }
        }
        queue_.push_back(std::make_shared<Event>(std::move(event)));
    }
    RunLoop::Main().WakeUp();
}

void Application::UpdateLiveState(const Event& event)
{
    const EventType t = event.type;
    if (IsMouseType(t)) {
        const Window* window = event.windowNumber ? WindowWithNumber(event.windowNumber) : nullptr;
        mouse_ = window ? window->ConvertBaseToScreen(event.location) : event.location;
    }
    const unsigned bit = event.buttonNumber >= 0 && event.buttonNumber < 32 ? 1u << event.buttonNumber : 0;
    if (IsButtonDownType(t))
        buttons_ |= bit;
    if (IsButtonUpType(t))
        buttons_ &= ~bit;
    if (t != EventType::ApplicationDefined)
        modifiers_ = event.modifiers;
    const unsigned k = event.keyCode;
    if (k < 128) {
        const std::uint8_t mask = std::uint8_t(1u << (k & 7));
        if (t == EventType::KeyDown)
            keys_[k >> 3] |= mask;
        if (t == EventType::KeyUp)
            keys_[k >> 3] &= std::uint8_t(~mask);
        if (t == EventType::FlagsChanged) {
            const unsigned flag = ModifierFlagForVirtualKey(k);
            if (flag && (event.modifiers & flag))
                keys_[k >> 3] |= mask;
            else if (flag)
                keys_[k >> 3] &= std::uint8_t(~mask);
        }
    }
}

Point Application::MouseLocation() const
{
    Point p;
    return backend_->PointerLocation(p) ? p : mouse_;
}

bool Application::IsKeyDown(unsigned virtualKey) const
{
    return virtualKey < 128 && (keys_[virtualKey >> 3] >> (virtualKey & 7)) & 1;
}

std::array<std::uint8_t, 16> Application::KeyMap() const
{
    return keys_;
}

Window* Application::WindowWithNumber(int number) const
{
    for (Window* w : windows_)
        if (w->Number() == number)
            return w;
    return nullptr;
}

} // namespace Native
