#pragma once
// The display's CLIPBOARD selection for the desktop back end: a hidden window owns it
// while our text is offered and answers other clients' requests; another owner's text
// is asked for and waited on for a bounded time.
#include <gdk/gdk.h>

#include <optional>
#include <string>

#include "platform/ui/Backend.h"

namespace Native {

class DesktopClipboard {
public:
    // The largest text sent or taken in one property; beyond it the transfer would
    // need the incremental protocol, which neither side speaks here.
    static constexpr std::size_t kMaxBytes = 4 * 1024 * 1024;
    // How long a read waits for the owner's answer, in seconds.
    static constexpr double kWaitSeconds = 0.5;

    explicit DesktopClipboard(GdkDisplay* display) : display_(display) {}
    ~DesktopClipboard();
    DesktopClipboard(const DesktopClipboard&) = delete;
    DesktopClipboard& operator=(const DesktopClipboard&) = delete;

    void Offer(const std::string* utf8);
    Backend::ClipboardAnswer Text(std::string& utf8);
    // True when the event was for the clipboard's window (and so handled here).
    bool Handle(GdkEvent* event);

private:
    GdkWindow* EnsureWindow();
    bool Owned();
    void Answer(const GdkEventSelection& request);
    void Receive(const GdkEventSelection& notify);

    GdkDisplay* display_;
    GdkWindow* window_ = nullptr;
    std::string text_;
    bool offering_ = false;
    // The read in progress: whether the owner answered, and its text when usable.
    bool waiting_ = false;
    bool answered_ = false;
    std::optional<std::string> received_;
};

} // namespace Native
