#include "platform/ui/Alert.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/graphics/Font.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/Application.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace Native {

namespace {
Alert::Responder& TheResponder()
{
    static auto* responder = new Alert::Responder;
    return *responder;
}
std::vector<Alert>& TheAnswered()
{
    static auto* answered = new std::vector<Alert>;
    return *answered;
}
unsigned long beeps = 0;

// The text as printed lines: a carriage return, or one with its line feed, breaks the
// line (the framework's texts mark breaks with one), as the alert's window shows it.
std::string PrintedText(const std::u16string& text)
{
    std::u16string lines;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r') {
            lines += text[i];
            continue;
        }
        lines += u'\n';
        if (i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
    }
    return ToUTF8(lines);
}

constexpr double kWidth = 420, kMinHeight = 130, kButtonWidth = 88, kButtonHeight = 24, kGap = 12;
} // namespace

void Alert::SetResponder(Responder responder)
{
    TheResponder() = std::move(responder);
}

int Alert::RunModal()
{
    if (buttons_.empty())
        buttons_.push_back(u"OK");
    if (TheResponder())
        return TheResponder()(*this);
    if (Application::Shared().IsHeadless()) {
        TheAnswered().push_back(*this);
        std::string line = title_.empty() ? PrintedText(message_) : ToUTF8(title_) + ": " + PrintedText(message_);
        if (!informative_.empty())
            line += " " + PrintedText(informative_);
        std::fprintf(stderr, "%s\n", line.c_str());
        return kAlertFirstButtonReturn;
    }
    return RunWindow();
}

const std::vector<Alert>& Alert::Answered()
{
    return TheAnswered();
}

void Alert::ForgetAnswered()
{
    TheAnswered().clear();
}

int Alert::RunWindow()
{
    // Tall enough for the whole message, which may break into lines (the framework's
    // texts mark breaks with a carriage return), and the whole informative text under
    // it; over the window running modally (the dialog the alert is about) or else the
    // main screen.
    const double kTextWidth = kWidth - 100, kTop = 20, kBelowMessage = 8;
    const double message =
        std::ceil(GraphicsContext::TextBoundingSize(ToUTF8(message_),
                                                    *Font::BoldSystemFontOfSize(Font::SystemFontSize()), kTextWidth)
                      .height);
    const Size text = GraphicsContext::TextBoundingSize(
        ToUTF8(informative_), *Font::SystemFontOfSize(Font::SmallSystemFontSize()), kTextWidth);
    const double kHeight =
        std::max(kMinHeight, std::ceil(text.height) + 2 + kTop + message + kBelowMessage + kButtonHeight + 2 * kGap);
    Rect frame{{200, 400}, {kWidth, kHeight}};
    auto over = [&](const Rect& s) {
        frame.origin = {s.origin.x + (s.size.width - kWidth) / 2, s.origin.y + (s.size.height - kHeight) * 2 / 3};
    };
    const auto screens = Screens::All();
    Window* modal = Application::Shared().ModalWindow();
    if (modal)
        over(modal->Frame());
    else if (!screens.empty())
        over(screens[0].frame);
    // A titled dialog of its own that stands over the window it is about and goes where
    // that window goes, as the window manager knows.
    Window window(frame, kTitledWindowMask, WindowKind::Panel);
    window.SetTitle(title_);
    window.SetLevel(kFloatingWindowLevel);
    // Button i sits i places left of the right edge.
    auto buttonRect = [&](std::size_t i) {
        return Rect{{kWidth - kGap - (kButtonWidth + kGap) * double(i) - kButtonWidth, kGap},
                    {kButtonWidth, kButtonHeight}};
    };
    window.SetDrawHandler([&](GraphicsContext& g, const Rect&) {
        g.SetFillColor({0.93, 0.93, 0.93, 1});
        g.FillRect({{0, 0}, {kWidth, kHeight}});
        g.SetFillColor(style_ == kCriticalAlertStyle ? Color{0.8, 0.1, 0.1, 1} : Color{0.9, 0.7, 0.1, 1});
        g.FillRect({{20, kHeight - 68}, {48, 48}});
        GraphicsContext::TextStyle bold, plain;
        bold.font = Font::BoldSystemFontOfSize(Font::SystemFontSize());
        plain.font = Font::SystemFontOfSize(Font::SmallSystemFontSize());
        g.DrawTextBox(ToUTF8(message_), bold, GraphicsContext::kTextAlignLeft,
                      {{84, kHeight - kTop - message}, {kTextWidth, message}});
        g.DrawTextBox(ToUTF8(informative_), plain, GraphicsContext::kTextAlignLeft,
                      {{84, kButtonHeight + 2 * kGap},
                       {kTextWidth, kHeight - kTop - message - kBelowMessage - kButtonHeight - 2 * kGap}});
        for (std::size_t i = 0; i < buttons_.size(); ++i) {
            g.SetFillColor(i == 0 ? Color{0.2, 0.4, 0.85, 1} : Color{0.75, 0.75, 0.75, 1});
            const Rect r = buttonRect(i);
            g.FillRect(r);
            GraphicsContext::TextStyle label;
            label.font = Font::SystemFontOfSize(Font::SystemFontSize());
            label.color = i == 0 ? Color::White() : Color::Black();
            g.DrawTextBox(ToUTF8(buttons_[i]), label, GraphicsContext::kTextAlignCenter,
                          {{r.origin.x, r.origin.y}, {r.size.width, r.size.height - 4}});
        }
    });
    std::size_t cancel = buttons_.size() - 1;
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i] == u"Cancel")
            cancel = i;
    Application& app = Application::Shared();
    window.SetEventHandler([&](const Event& e) {
        if (e.type == EventType::KeyDown) {
            if (e.keyCode == 36 || e.keyCode == 76)
                app.StopModal(kAlertFirstButtonReturn);
            if (e.keyCode == 53)
                app.StopModal(kAlertFirstButtonReturn + int(cancel));
        } else if (e.type == EventType::LeftMouseUp) {
            for (std::size_t i = 0; i < buttons_.size(); ++i) {
                const Rect r = buttonRect(i);
                if (e.location.x >= r.origin.x && e.location.x < r.origin.x + r.size.width && e.location.y >= r.origin.y
                    && e.location.y < r.origin.y + r.size.height)
                    app.StopModal(kAlertFirstButtonReturn + int(i));
            }
        }
    });
    window.SetNeedsDisplay();
    if (modal)
        modal->AddChildWindow(window, kWindowAbove);
    Window* const hadKeys = app.KeyWindow();
    const int code = app.RunModal(window);
    if (Window* parent = window.ParentWindow())
        parent->RemoveChildWindow(window);
    window.OrderOut();
    // The keyboard goes back to the window that had it, as the display's window manager
    // may give it to nobody: the dialog the alert was about takes its keys again.
    const auto& windows = app.Windows();
    if (hadKeys && hadKeys != &window && std::find(windows.begin(), windows.end(), hadKeys) != windows.end()
        && hadKeys->IsVisible()) {
        hadKeys->MakeKeyAndOrderFront();
    }
    return code;
}

void Beep()
{
    ++beeps;
}
unsigned long BeepCount()
{
    return beeps;
}

} // namespace Native
