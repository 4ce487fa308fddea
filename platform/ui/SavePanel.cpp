#include "platform/ui/SavePanel.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "platform/graphics/Font.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace Native {

namespace {

SavePanel::Responder& TheResponder()
{
    static auto* responder = new SavePanel::Responder;
    return *responder;
}

std::deque<SavePanel::Answer>& TheAnswers()
{
    static auto* answers = new std::deque<SavePanel::Answer>;
    return *answers;
}

// How many "save-panel" lines of the event script have been answered.
std::size_t& ScriptLinesUsed()
{
    static std::size_t used = 0;
    return used;
}

// The next unused "save-panel" line of the event script, when there is one.
bool NextScriptAnswer(SavePanel::Answer& answer)
{
    const char* script = std::getenv("ORTHELION_EVENT_SCRIPT");
    if (!script || !*script)
        return false;
    std::ifstream in(script);
    std::string line;
    std::size_t seen = 0;
    constexpr std::size_t kMaxLine = 4096;
    while (std::getline(in, line)) {
        if (line.size() > kMaxLine || line.compare(0, 11, "save-panel ") != 0)
            continue;
        if (seen++ < ScriptLinesUsed())
            continue;
        ++ScriptLinesUsed();
        const std::string rest = line.substr(11);
        if (rest.compare(0, 5, "save ") == 0 && rest.size() > 5) {
            answer = {true, rest.substr(5)};
            return true;
        }
        answer = {false, {}};
        return true;
    }
    return false;
}

std::u16string FromUTF8(const std::string& s)
{
    // The script's paths are ASCII or UTF-8; anything outside the BMP is rare enough
    // for a replacement character.
    std::u16string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        unsigned int cp = 0xFFFD;
        std::size_t n = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 6 && i + 1 < s.size()) {
            cp = (c & 0x1Fu) << 6 | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
            n = 2;
        } else if ((c >> 4) == 14 && i + 2 < s.size()) {
            cp = (c & 0x0Fu) << 12 | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 6
                | (static_cast<unsigned char>(s[i + 2]) & 0x3Fu);
            n = 3;
        } else if ((c >> 3) == 30) {
            n = 4;
        }
        out.push_back(char16_t(cp));
        i += n;
    }
    return out;
}

bool Exists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

} // namespace

void SavePanel::SetResponder(Responder responder)
{
    TheResponder() = std::move(responder);
}

void SavePanel::QueueAnswer(Answer answer)
{
    TheAnswers().push_back(std::move(answer));
}

void SavePanel::ClearAnswers()
{
    TheAnswers().clear();
}

std::string SavePanel::Path() const
{
    const std::string name = ToUTF8(name_);
    if (directory_.empty())
        return name;
    return directory_.back() == '/' ? directory_ + name : directory_ + "/" + name;
}

int SavePanel::RunModal()
{
    while (!pending_.empty()) {
        auto call = std::move(pending_.front());
        pending_.pop_front();
        call(*this);
    }
    // Asked again after the user declined to replace a file, as the panel stays open.
    for (int round = 0; round < 64; ++round) {
        const int answer = Ask();
        if (answer != kSavePanelOK)
            return kSavePanelCancel;
        if (name_.empty())
            continue;
        if (!Exists(Path()) || ConfirmReplace())
            return kSavePanelOK;
    }
    return kSavePanelCancel;
}

int SavePanel::Ask()
{
    if (TheResponder())
        return TheResponder()(*this) == kSavePanelOK ? kSavePanelOK : kSavePanelCancel;
    if (!Application::Shared().IsHeadless())
        return RunWindow();
    Answer answer;
    if (!TheAnswers().empty()) {
        answer = TheAnswers().front();
        TheAnswers().pop_front();
    } else if (!NextScriptAnswer(answer)) {
        return kSavePanelCancel;
    }
    if (!answer.confirm)
        return kSavePanelCancel;
    const std::size_t slash = answer.path.rfind('/');
    if (slash == std::string::npos) {
        name_ = FromUTF8(answer.path);
    } else {
        directory_ = slash == 0 ? "/" : answer.path.substr(0, slash);
        name_ = FromUTF8(answer.path.substr(slash + 1));
    }
    return kSavePanelOK;
}

bool SavePanel::ConfirmReplace()
{
    Alert alert;
    alert.SetAlertStyle(kWarningAlertStyle);
    alert.SetMessageText(u"\u201C" + name_ + u"\u201D already exists. Do you want to replace it?");
    alert.SetInformativeText(u"A file with the same name already exists. Replacing it will overwrite its contents.");
    alert.AddButtonWithTitle(u"Replace");
    alert.AddButtonWithTitle(u"Cancel");
    return alert.RunModal() == kAlertFirstButtonReturn;
}

int SavePanel::RunWindow()
{
    constexpr double kWidth = 460, kHeight = 170, kButtonWidth = 88, kButtonHeight = 24, kGap = 12;
    Rect frame{{200, 400}, {kWidth, kHeight}};
    const auto screens = Screens::All();
    if (!screens.empty()) {
        const Rect& s = screens[0].frame;
        frame.origin = {s.origin.x + (s.size.width - kWidth) / 2, s.origin.y + (s.size.height - kHeight) * 2 / 3};
    }
    Window window(frame);
    window.SetLevel(kFloatingWindowLevel);
    const std::u16string okLabel = prompt_.empty() ? u"Save" : prompt_;
    auto buttonRect = [&](int i) {
        return Rect{{kWidth - kGap - (kButtonWidth + kGap) * double(i) - kButtonWidth, kGap},
                    {kButtonWidth, kButtonHeight}};
    };
    // Typing replaces the selected part of the name first, as in a name field.
    bool selected = selection_ > 0;
    window.SetDrawHandler([&](GraphicsContext& g, const Rect&) {
        g.SetFillColor({0.93, 0.93, 0.93, 1});
        g.FillRect({{0, 0}, {kWidth, kHeight}});
        GraphicsContext::TextStyle bold, plain, small;
        bold.font = Font::BoldSystemFontOfSize(Font::SystemFontSize());
        plain.font = Font::SystemFontOfSize(Font::SystemFontSize());
        small.font = Font::SystemFontOfSize(Font::SmallSystemFontSize());
        g.DrawText(ToUTF8(title_.empty() ? u"Save" : title_), bold, {{kGap, kHeight - 30}, {kWidth - 2 * kGap, 20}});
        if (!message_.empty())
            g.DrawText(ToUTF8(message_), small, {{kGap, kHeight - 50}, {kWidth - 2 * kGap, 16}});
        g.DrawText("Save As:", plain, {{kGap, kHeight - 82}, {70, 20}});
        const Rect field{{90, kHeight - 86}, {kWidth - 90 - kGap, 24}};
        g.SetFillColor(Color::White());
        g.FillRect(field);
        const std::string name = ToUTF8(name_);
        if (selected && selection_ > 0) {
            // About the width of the selected characters in the field's font.
            const double w = double(std::min(selection_, name_.size())) * Font::SystemFontSize() * 0.55;
            g.SetFillColor({0.7, 0.82, 1.0, 1});
            g.FillRect({{field.origin.x + 4, field.origin.y + 3}, {w, field.size.height - 6}});
        }
        g.DrawText(name, plain, {{field.origin.x + 4, field.origin.y + 3}, {field.size.width - 8, 18}});
        g.DrawText("Where: " + (directory_.empty() ? std::string(".") : directory_), small,
                   {{kGap, kHeight - 112}, {kWidth - 2 * kGap, 16}});
        const std::u16string labels[2] = {okLabel, u"Cancel"};
        for (int i = 0; i < 2; ++i) {
            const Rect r = buttonRect(i);
            g.SetFillColor(i == 0 ? Color{0.2, 0.4, 0.85, 1} : Color{0.75, 0.75, 0.75, 1});
            g.FillRect(r);
            GraphicsContext::TextStyle label = plain;
            label.color = i == 0 ? Color::White() : Color::Black();
            g.DrawTextBox(ToUTF8(labels[i]), label, GraphicsContext::kTextAlignCenter,
                          {{r.origin.x, r.origin.y}, {r.size.width, r.size.height - 4}});
        }
    });
    Application& app = Application::Shared();
    window.SetEventHandler([&](const Event& e) {
        if (e.type == EventType::KeyDown) {
            if (e.keyCode == 36 || e.keyCode == 76) {
                app.StopModal(kSavePanelOK);
            } else if (e.keyCode == 53) {
                app.StopModal(kSavePanelCancel);
            } else if (e.keyCode == 51) {
                if (selected) {
                    name_.erase(0, std::min(selection_, name_.size()));
                    selected = false;
                } else if (!name_.empty()) {
                    name_.pop_back();
                }
                window.SetNeedsDisplay();
            } else {
                for (char16_t c : e.characters) {
                    if (c < 32 || c == '/' || c == 127)
                        continue;
                    if (selected) {
                        name_.replace(0, std::min(selection_, name_.size()), 1, c);
                        selection_ = 1;
                        selected = false;
                    } else {
                        name_.push_back(c);
                    }
                }
                window.SetNeedsDisplay();
            }
        } else if (e.type == EventType::LeftMouseUp) {
            for (int i = 0; i < 2; ++i) {
                const Rect r = buttonRect(i);
                if (e.location.x >= r.origin.x && e.location.x < r.origin.x + r.size.width && e.location.y >= r.origin.y
                    && e.location.y < r.origin.y + r.size.height)
                    app.StopModal(i == 0 ? kSavePanelOK : kSavePanelCancel);
            }
        }
    });
    window.SetNeedsDisplay();
    const int code = app.RunModal(window);
    window.OrderOut();
    return code;
}

} // namespace Native
