#pragma once
// The headless back end: screens set by the caller, windows that keep their pixels
// in memory, and the run loop on a virtual clock that starts at kStartTime.
#include "platform/ui/Backend.h"

namespace Native {

class HeadlessBackend : public Backend {
public:
    static constexpr double kStartTime = 1000.0;

    HeadlessBackend();
    bool IsHeadless() const override { return true; }
    std::vector<ScreenInfo> Screens() override { return screens_; }
    std::unique_ptr<WindowPeer> MakePeer(Window& window) override;
    void Reset() override;

    void SetScreens(std::vector<ScreenInfo> screens);
    static std::vector<ScreenInfo> DefaultScreens();

private:
    std::vector<ScreenInfo> screens_;
};

} // namespace Native
