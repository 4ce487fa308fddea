#pragma once
// What the desktop back end's tests share: comparing what the display shows with
// what a window's surface holds, handing a picture over from a child run on the
// headless back end, the program's resources opened for a test, a grey document
// window to put views in, and steps played at set times of the run loop or once their
// conditions hold.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "framework/drawing/CBrush.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/foundation/CResourceDataProvider.h"
#include "framework/foundation/KalvexStartup.h"
#include "framework/ui/CDocumentWindow.h"
#include "framework/ui/CProcess.h"
#include "framework/ui/CWindowState.h"
#include "platform/resources/ResourceManager.h"
#include "platform/ui/Application.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/Timer.h"
#include "support/RecordingAlertUI.h"

namespace support {

// How many pixels of two pictures of one size differ, -1 where the sizes differ.
inline int DifferingPixels(const Native::Picture& a, const Native::Picture& b, std::uint32_t bits = 0xFFFFFFFFu)
{
    if (a.width != b.width || a.height != b.height)
        return -1;
    int n = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        n += (a.pixels[i] & bits) != (b.pixels[i] & bits);
    return n;
}

// The same, by colour alone: the display's pixels carry no coverage of their own.
inline int DifferingColours(const Native::Picture& a, const Native::Picture& b)
{
    return DifferingPixels(a, b, 0xFFFFFFu);
}

inline std::uint32_t ColourAt(const Native::Picture& p, int x, int y)
{
    return p.pixels[std::size_t(y) * std::size_t(p.width) + std::size_t(x)] & 0xFFFFFFu;
}

// The surface as the display shows it: over black, where nothing was drawn.
inline Native::Picture OverBlack(Native::Picture p)
{
    for (std::uint32_t& px : p.pixels)
        px |= 0xFF000000u;
    return p;
}

inline bool WriteRaw(std::ofstream& out, const Native::Picture& p)
{
    out.write(reinterpret_cast<const char*>(&p.width), sizeof p.width);
    out.write(reinterpret_cast<const char*>(&p.height), sizeof p.height);
    out.write(reinterpret_cast<const char*>(p.pixels.data()), std::streamsize(p.pixels.size() * 4));
    return bool(out);
}

// An empty picture for a short or unlikely record.
inline Native::Picture ReadRaw(std::ifstream& in)
{
    Native::Picture p;
    in.read(reinterpret_cast<char*>(&p.width), sizeof p.width);
    in.read(reinterpret_cast<char*>(&p.height), sizeof p.height);
    if (!in || p.width <= 0 || p.height <= 0 || p.width > 4096 || p.height > 4096)
        return Native::Picture();
    p.pixels.resize(std::size_t(p.width) * std::size_t(p.height));
    in.read(reinterpret_cast<char*>(p.pixels.data()), std::streamsize(p.pixels.size() * 4));
    return in ? p : Native::Picture();
}

// Runs one test of this program in a child on the headless back end, the environment
// variable naming where it writes its render; succeeds when the child passes.
inline ::testing::AssertionResult RenderInHeadlessChild(const char* variable, const std::string& to,
                                                        const std::string& test)
{
    std::remove(to.c_str());
    const pid_t child = fork();
    if (child == 0) {
        setenv("ORTHELION_DISPLAY", "headless", 1);
        setenv(variable, to.c_str(), 1);
        const std::string self = "/proc/self/exe";
        const std::string filter = "--gtest_filter=" + test;
        execl(self.c_str(), self.c_str(), filter.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (child <= 0)
        return ::testing::AssertionFailure() << "no child could be started";
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return ::testing::AssertionFailure() << "the child was lost";
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return ::testing::AssertionFailure() << "the child failed: " << test;
    return ::testing::AssertionSuccess();
}

// Lets the display catch up, sending on what arrives meanwhile as the loop would.
inline void Settle(Native::Application& app)
{
    for (int i = 0; i < 20; ++i)
        if (Native::EventRef e = app.NextEvent(Native::kAnyEvent, Native::RunLoop::Main().Now() + 0.05,
                                               Native::kDefaultRunLoopMode, true))
            app.SendEvent(e);
}

// The program's own resource file on the chain for a test's lifetime, the caches
// over resources emptied on the way in and out (the draw tools too, when asked).
class ProgramResources {
public:
    explicit ProgramResources(bool freshDrawTools = false)
        : file_(Native::ResourceManager::Get().OpenFile(ORTH_BUILD_DIR "/resources/Orthelion.rsrc")),
          freshDrawTools_(freshDrawTools)
    {
        Forget();
    }
    ~ProgramResources()
    {
        if (file_ > 0)
            Native::ResourceManager::Get().CloseFile(file_);
        Forget();
    }
    ProgramResources(const ProgramResources&) = delete;
    ProgramResources& operator=(const ProgramResources&) = delete;

private:
    void Forget() const
    {
        Kalvex::ClearResourceRefNum();
        Kalvex::CResourceDataProvider::Instance().Reset();
        if (freshDrawTools_)
            Kalvex::CDrawTools::Reset();
    }

    short file_;
    bool freshDrawTools_;
};

// An open document window on a light grey background, with the alerts recorded and
// the program's resources open, to put views in.
struct GreyWindow {
    explicit GreyWindow(const Kalvex::CRectL& frame)
        : window(&process, 0u, Kalvex::CWindowState(Kalvex::kWinState_Normal, frame), Kalvex::kID_NULL, false)
    {
        window.SetBackgroundColor(Kalvex::CBrush(Kalvex::CColor(0xE8E8E8), Kalvex::kDrawCopy), true);
        window.Open();
    }

    RecordingAlertUI alerts;
    ProgramResources resources;
    Kalvex::CProcess process{false};
    Kalvex::CDocumentWindow window;
};

// Steps a test plays from the run loop: each at its time after the loop starts.
class TimedSteps {
public:
    void operator()(double t, std::function<void()> f)
    {
        steps_.push_back(std::make_unique<Native::Timer>(t, false, [f](Native::Timer&) { f(); }));
        steps_.back()->Schedule(Native::kCommonRunLoopModes);
    }

private:
    std::vector<std::unique_ptr<Native::Timer>> steps_;
};

// Steps a test plays from the run loop in turn, each once its condition holds (looked at
// every 20 ms of the loop, in every mode).
class WhenSteps {
public:
    WhenSteps()
        : timer_(0.02, true, [this](Native::Timer& t) {
              if (next_ < steps_.size() && steps_[next_].first()) {
                  ++next_;
                  steps_[next_ - 1].second();
              }
              if (next_ >= steps_.size())
                  t.Invalidate();
          })
    {}
    void operator()(std::function<bool()> when, std::function<void()> act)
    {
        steps_.emplace_back(std::move(when), std::move(act));
        timer_.Schedule(Native::kCommonRunLoopModes);
    }
    // How many steps have been played.
    std::size_t Played() const { return next_; }

private:
    std::vector<std::pair<std::function<bool()>, std::function<void()>>> steps_;
    std::size_t next_ = 0;
    Native::Timer timer_;
};

} // namespace support
