#pragma once
// The platform's modal colour chooser: it shows a colour and answers the colour the
// user chose, or that the user cancelled. Headless, the event script's "color-panel"
// steps answer it (see EventPlayer.h); with none of them, or once the script has
// ended, it cancels. On the desktop it is the toolkit's colour chooser, shown over the
// front window and run by the application's loop (the windows behind it take no input
// meanwhile), which the same script steps answer as a user would.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/system/Geometry.h"

namespace Native {

struct PanelColor {
    std::uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const PanelColor&) const = default;
};

class ColorPanel;

// What a back end keeps for a running panel.
class ColorPanelPeer {
public:
    virtual ~ColorPanelPeer() = default;
    // Shows the panel and waits for the user; true with the panel's colour set to the
    // one chosen, false when the user cancelled.
    virtual bool Ask(ColorPanel& panel) = 0;
    // A script's answer: the colour chosen, or cancel.
    virtual void Answer(bool choose, PanelColor colour) = 0;
    // Whether Ask is waiting for an answer and has been given none.
    virtual bool IsAsking() const = 0;
    // Where the panel is on the screen (screen coordinates), when it is shown.
    virtual bool Frame(Rect&) const { return false; }
};

class ColorPanel {
public:
    ColorPanel();
    ~ColorPanel();
    ColorPanel(const ColorPanel&) = delete;
    ColorPanel& operator=(const ColorPanel&) = delete;

    void SetTitle(std::string title) { title_ = std::move(title); }
    const std::string& Title() const { return title_; }
    void SetColor(PanelColor colour) { colour_ = colour; }
    PanelColor Color() const { return colour_; }

    // Runs until the user chooses or cancels: true with Color() the chosen colour.
    bool RunModal();

    // The innermost panel whose RunModal is running, or null.
    static ColorPanel* Running();
    // Its peer while it runs, or null.
    ColorPanelPeer* Peer() const { return peer_.get(); }

private:
    std::string title_;
    PanelColor colour_;
    std::unique_ptr<ColorPanelPeer> peer_;
    ColorPanel* outer_ = nullptr;
};

// The desktop back end's colour chooser for a panel (platform/ui/desktop); null when
// the toolkit cannot start.
std::unique_ptr<ColorPanelPeer> MakeDesktopColorPanelPeer(ColorPanel& panel);

} // namespace Native
