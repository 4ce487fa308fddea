/*
 * Records calls that reach a layer and its trackers as one flat list, so a test can check their
 * order as well as their number. The layer and each tracker it hands out append to the same Steps
 * object, which the fixture holds and a test passes in by reference. The fixture also opens a root
 * context for the panes, and its mouse helpers work on the application's pointer, so a press lands
 * wherever the last move left it.
 */
#pragma once
// The canvas adapters on the headless back end: a context of its own, a layer that
// records what the core would be told (trackers, keys, double clicks, idle time and
// drawing), and mouse helpers that move the live pointer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/tools/KeyEvent.h"
#include "core/tools/Layer.h"
#include "core/tools/LayeredView.h"
#include "core/tools/Tracker.h"
#include "framework/ui/CMouse.h"
#include "framework/ui/ViewFixture.h"
#include "platform/ui/Application.h"
#include "platform/ui/Event.h"

namespace canvastest {

using namespace Kalvex;

struct Step {
    explicit Step(std::string w, int t = 0, Tavolin::EKeyModifiers m = Tavolin::kNoModifiers,
                  Tavolin::Point<double> p = {})
        : what(std::move(w)), tracker(t), modifiers(m), point(p)
    {}
    // Trackers count from 1; a tracker of 0 marks a step of the layer itself.
    std::string what; // Begin, Probe, Continue, End, Key, DoubleClick, Idle, Draw, Delete
    int tracker = 0;
    Tavolin::EKeyModifiers modifiers = Tavolin::kNoModifiers;
    Tavolin::Point<double> point;
    // Filled in for Key steps only, as area is for Draw steps; elsewhere both keep their defaults.
    Tavolin::KeyEvent key;
    Tavolin::Rect<double> area;
};

struct Steps {
    std::vector<Step> all;
    std::vector<std::string> Names() const
    {
        std::vector<std::string> out;
        // The second tracker's press gives "Begin2", a key gives "Key0".
        for (const Step& s : all)
            out.push_back(s.what + std::to_string(s.tracker));
        return out;
    }
    int Count(const std::string& what) const
    {
        int n = 0;
        // Matches the bare name, so "Begin" counts the presses of every tracker but no probes.
        for (const Step& s : all)
            n += s.what == what;
        return n;
    }
};

class RecordingTracker : public Tavolin::Tracker {
public:
    RecordingTracker(Tavolin::LayeredView* view, Steps& steps, int number)
        : Tavolin::Tracker(view), steps_(steps), number_(number)
    {}
    // Destruction is a step too, so the Steps object must outlive every tracker.
    ~RecordingTracker() override { steps_.all.push_back(Step("Delete", number_)); }
    void BeginTracking(Tavolin::EKeyModifiers m, const Tavolin::Point<double>& p, bool probe) override
    {
        steps_.all.push_back(Step(probe ? "Probe" : "Begin", number_, m, p));
    }
    void ContinueTracking(Tavolin::EKeyModifiers m, const Tavolin::Point<double>& p) override
    {
        steps_.all.push_back(Step("Continue", number_, m, p));
    }
    void EndTracking(Tavolin::EKeyModifiers m, const Tavolin::Point<double>& p) override
    {
        steps_.all.push_back(Step("End", number_, m, p));
    }

private:
    Steps& steps_;
    int number_;
};

class RecordingLayer : public Tavolin::Layer {
public:
    RecordingLayer(Steps& steps, LayerType type = kOverlayLayer) : Tavolin::Layer(type, true), steps_(steps) {}
    void DoImageRect(const Tavolin::Rect<double>& area, Tavolin::PlatformDrawer&) const override
    {
        Step s("Draw");
        s.area = area;
        // Allowed in a const method because steps_ is a reference: the list it refers to is not
        // const.
        steps_.all.push_back(s);
    }
    bool DoDoubleClickAction(Tavolin::EKeyModifiers m, const Tavolin::Point<double>& p) override
    {
        steps_.all.push_back(Step("DoubleClick", 0, m, p));
        // The step is recorded even when the answer is false.
        return takesDoubleClicks;
    }
    std::unique_ptr<Tavolin::Tracker> DoAcquireTracker(const Tavolin::Point<double>&, bool) override
    {
        if (!makesTrackers)
            return nullptr;
        // A refused request returns earlier and uses up no number, so the numbers stay
        // consecutive.
        return std::make_unique<RecordingTracker>(nullptr, steps_, ++made);
    }
    bool DoProcessKeyEvent(const Tavolin::KeyEvent& e) override
    {
        Step s("Key");
        s.key = e;
        steps_.all.push_back(s);
        return takesKeys;
    }
    void DoProcessIdleTime() override { steps_.all.push_back(Step("Idle")); }

    bool makesTrackers = true;
    bool takesKeys = true;
    bool takesDoubleClicks = true;
    int made = 0;

private:
    Steps& steps_;
};

class CanvasTest : public viewtest::ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        root = std::make_unique<viewtest::TestContext>(CRectL(0, 0, 600, 400));
        root->Open();
    }
    void TearDown() override
    {
        // Members die in reverse order, steps before root, so root is released here while anything
        // under it can still record.
        root.reset();
        ViewTest::TearDown();
    }
    // Puts the live pointer on the pane's local point.
    void MoveMouseTo(const CView& pane, CPointD local)
    {
        const CPointD global = CMouse::Location();
        CPointD here = global;
        pane.GlobalToLocal(here);
        // Only the difference is applied: from local (100, 50) to (110, 70) the screen point moves
        // by +10 and -20.
        const Native::Point screen = app->MouseLocation();
        // Global coordinates grow downwards, the screen's upwards.
        app->SetMouseLocation({screen.x + (local.h - here.h), screen.y - (local.v - here.v)});
    }
    void PressButton(bool down)
    {
        Native::Event e;
        e.type = down ? Native::EventType::LeftMouseDown : Native::EventType::LeftMouseUp;
        e.location = app->MouseLocation();
        app->ReceiveEvent(e);
        // The mask has every bit set, so no queued event is left for the next press.
        app->DiscardEvents(~Native::EventMask(0));
    }
    static CMouseClick ClickAt(CPointD local, unsigned int mods = 0)
    {
        // The click carries its own position and time 0; the live pointer plays no part.
        return CMouseClick(CMouseState(local, CKeyboardMod(mods), CSystemTime(0)), kID_NULL, kID_NULL);
    }

    std::unique_ptr<viewtest::TestContext> root;
    Steps steps;
};

} // namespace canvastest
