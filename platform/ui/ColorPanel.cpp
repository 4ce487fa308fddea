#include "platform/ui/ColorPanel.h"

#include "platform/ui/Application.h"
#include "platform/ui/EventPlayer.h"
#include "platform/ui/SavePanel.h"

namespace Native {

namespace {

ColorPanel*& TheRunning()
{
    static ColorPanel* running = nullptr;
    return running;
}

// Headless: the event script's "color-panel" steps answer; the panel cancels when
// there is no script playing or once it has ended.
class ScriptPeer : public ColorPanelPeer {
public:
    bool Ask(ColorPanel& panel) override
    {
        answered_ = false;
        asking_ = true;
        SavePanel::RunUntil([this] { return answered_ || !EventPlayer::AnyPlaying(); });
        asking_ = false;
        if (!answered_ || !choose_)
            return false;
        panel.SetColor(colour_);
        return true;
    }
    void Answer(bool choose, PanelColor colour) override
    {
        choose_ = choose;
        colour_ = colour;
        answered_ = true;
    }
    bool IsAsking() const override { return asking_ && !answered_; }

private:
    bool asking_ = false, answered_ = false, choose_ = false;
    PanelColor colour_;
};

} // namespace

ColorPanel::ColorPanel() = default;

ColorPanel::~ColorPanel()
{
    if (TheRunning() == this)
        TheRunning() = outer_;
}

ColorPanel* ColorPanel::Running()
{
    return TheRunning();
}

bool ColorPanel::RunModal()
{
    outer_ = TheRunning();
    TheRunning() = this;
    // However the run ends, the outer panel is the running one again.
    const auto restore = [](ColorPanel* panel) {
        TheRunning() = panel->outer_;
        panel->outer_ = nullptr;
        panel->peer_.reset();
    };
    const std::unique_ptr<ColorPanel, decltype(restore)> running(this, restore);
    if (Application::Shared().IsHeadless())
        peer_ = std::make_unique<ScriptPeer>();
    else
        peer_ = MakeDesktopColorPanelPeer(*this);
    return peer_ && peer_->Ask(*this);
}

} // namespace Native
