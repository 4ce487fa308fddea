#pragma once
// One session of posts, timers, nested and modal runs, traced by the order in which
// things happen; it must trace the same on every back end. Times in it are spaced
// widely enough that a real clock orders them as the virtual one does.
#include <stdexcept>
#include <string>

#include "framework/foundation/CProcessEvent.h"
#include "framework/ui/CExecutable.h"
#include "framework/ui/CProcess.h"
#include "framework/ui/CTimer.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/Application.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Window.h"

namespace session {

inline const char* kExpectedTrace = "B D! A C t1 e1 t3 e0 n-end tick m4 e0 closed";

// The picture the session's window shows: a grey field, three coloured bars and a
// row of squares, in the window's base space (y up).
inline void DrawScene(Native::GraphicsContext& c, const Native::Rect&)
{
    c.SetFillColor({0.85, 0.85, 0.85, 1});
    c.FillRect({{0, 0}, {160, 120}});
    const Native::Color bars[] = {{0.8, 0.1, 0.1, 1}, {0.1, 0.6, 0.2, 1}, {0.1, 0.2, 0.8, 1}};
    for (int i = 0; i < 3; ++i) {
        c.SetFillColor(bars[i]);
        c.FillRect({{10.0 + 50 * i, 60}, {40, 50}});
    }
    c.SetFillColor(Native::Color::Black());
    for (int i = 0; i < 7; ++i)
        c.FillRect({{8.0 + 21 * i, 10.0 + 4 * i}, {12, 12}});
}

class Note : public Kalvex::CProcessEvent {
public:
    Note(std::string& trace, const char* text, signed char priority, bool fail = false)
        : CProcessEvent(priority), trace_(trace), text_(text), fail_(fail)
    {}
    void Execute() override
    {
        trace_ += text_;
        trace_ += ' ';
        if (fail_)
            throw std::runtime_error("a failing process event");
    }

private:
    std::string& trace_;
    const char* text_;
    bool fail_;
};

class Exec : public Kalvex::CExecutable {
public:
    explicit Exec(Kalvex::CExecutable* owner) : CExecutable(owner, false, false) {}
};

inline void Tick(Kalvex::CTimer& timer, const Kalvex::CSystemTime&, const Kalvex::CSystemTime&, void* data);

struct Session {
    Session(Native::Application& a, Kalvex::CProcess& p) : app(a), process(p) {}
    Native::Application& app;
    Kalvex::CProcess& process;
    std::string trace;
    Exec* outer = nullptr;

    void Add(const std::string& what) { trace += what + ' '; }

    // Runs the session with a canvas window up; answers the trace.
    std::string Run(Native::Window& canvas)
    {
        canvas.SetDrawHandler(&DrawScene);
        canvas.OrderFront();
        Native::Window panel({{400, 300}, {120, 80}});
        Exec e(&process);
        outer = &e;
        e.Open();
        process.PostProcessEvent(new Note(trace, "A", 0));
        process.PostProcessEvent(new Note(trace, "B", 5));
        process.PostProcessEvent(new Note(trace, "C", -3));
        process.PostProcessEvent(new Note(trace, "D!", 1, true));
        Native::Timer t1(0.03, false, [&](Native::Timer&) {
            Add("t1");
            app.PostEvent(Native::MakeApplicationDefinedEvent(0, 1), false);
        });
        t1.Schedule(Native::kDefaultRunLoopMode);
        Native::Timer endModal(0.06, false, [&](Native::Timer&) { app.StopModal(4); });
        Kalvex::CTimer tick(Kalvex::CSystemTime(0.02), &Tick, this);
        app.SetEventHandler([&](const Native::Event& ev) {
            if (ev.type != Native::EventType::ApplicationDefined)
                return;
            Add("e" + std::to_string(ev.data1));
            if (ev.data1 != 1)
                return;
            Exec nested(&process);
            nested.Open();
            Native::Timer t3(0.02, false, [&](Native::Timer&) {
                Add("t3");
                nested.SetClosing(true);
            });
            t3.Schedule(Native::kDefaultRunLoopMode);
            nested.RunExecute();
            Add("n-end");
            endModal.Schedule(Native::kModalPanelRunLoopMode);
            tick.StartTicking();
            Add("m" + std::to_string(app.RunModal(panel)));
        });
        e.RunExecute();
        if (e.IsClosed())
            Add("closed");
        app.SetEventHandler(nullptr);
        panel.OrderOut();
        if (!trace.empty())
            trace.pop_back();
        return trace;
    }
};

inline void Tick(Kalvex::CTimer& timer, const Kalvex::CSystemTime&, const Kalvex::CSystemTime&, void* data)
{
    auto* s = static_cast<Session*>(data);
    s->Add("tick");
    s->outer->SetClosing(true); // a modal window is up: the run goes on
    timer.StopTicking();
}

} // namespace session
