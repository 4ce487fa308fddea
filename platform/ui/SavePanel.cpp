#include "platform/ui/SavePanel.h"

#include <glib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>

#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "platform/ui/EventPlayer.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Pasteboard.h"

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

SavePanel*& TheRunning()
{
    static SavePanel* running = nullptr;
    return running;
}

std::u16string FromUTF8(const std::string& s)
{
    std::u16string out;
    glong count = 0;
    gunichar2* units = g_utf8_to_utf16(s.data(), glong(s.size()), nullptr, &count, nullptr);
    if (units) {
        out.assign(reinterpret_cast<const char16_t*>(units), std::size_t(count));
        g_free(units);
        return out;
    }
    // Not UTF-8: each byte outside ASCII becomes a replacement character.
    for (unsigned char c : s)
        out.push_back(c < 0x80 ? char16_t(c) : u'\uFFFD');
    return out;
}

bool Exists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// The path of a name in a folder (the name alone without one).
std::string InFolder(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool IsFolder(const std::string& path)
{
    struct stat st {};
    return !path.empty() && path[0] == '/' && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The part after the last dot of a name, when the dot is neither its first nor its
// last character.
std::string ExtensionOf(const std::string& name)
{
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == name.size())
        return {};
    return name.substr(dot + 1);
}

bool SameExtension(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return g_ascii_tolower(x) == g_ascii_tolower(y);
           });
}

// Removes "." and "x/.." pairs from an absolute path, as the file system would walk it.
std::string Tidy(const std::string& path)
{
    std::vector<std::string> parts;
    std::size_t at = 0;
    while (at <= path.size()) {
        std::size_t slash = path.find('/', at);
        if (slash == std::string::npos)
            slash = path.size();
        const std::string part = path.substr(at, slash - at);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        at = slash + 1;
    }
    std::string out;
    for (const std::string& p : parts)
        out += "/" + p;
    return out.empty() ? "/" : out;
}

std::string HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home && IsFolder(home))
        return Tidy(home);
    if (const char* home = g_get_home_dir(); home && IsFolder(home))
        return Tidy(home);
    return "/";
}

// Headless: the event script's "save-panel" steps answer; the panel cancels when
// there is no script playing or once it has ended.
class ScriptPeer : public SavePanelPeer {
public:
    int Ask(SavePanel& panel) override
    {
        answered_ = false;
        asking_ = true;
        panel_ = &panel;
        SavePanel::RunUntil([this] { return answered_ || !EventPlayer::AnyPlaying(); },
                            [this](const Event& e) { TypedAhead(e); });
        asking_ = false;
        panel_ = nullptr;
        if (!answered_ || !confirm_)
            return kSavePanelCancel;
        panel.TakeTypedName(typed_);
        return kSavePanelOK;
    }
    // A key typed ahead while the panel asks: Return confirms the name the panel shows,
    // Escape cancels, as in the chooser's name field.
    void TypedAhead(const Event& e)
    {
        if (!IsAsking() || e.type != EventType::KeyDown || !panel_)
            return;
        if (e.keyCode == 36 || e.keyCode == 76)
            Answer(true, panel_->Path());
        else if (e.keyCode == 53)
            Answer(false, {});
    }
    // Headless the panel has no window: closed while it asks, it cancels.
    bool CloseWindow(bool) override
    {
        if (IsAsking())
            Answer(false, {});
        return true;
    }
    std::string Answer(bool confirm, const std::string& typed) override
    {
        if (confirm) {
            const SavePanel* panel = SavePanel::Running();
            const SavePanel::TypedName t = SavePanel::ResolveTypedName(typed, panel ? panel->Directory() : "");
            if (!IsFolder(t.folder))
                return "no folder " + t.folder;
        }
        confirm_ = confirm;
        typed_ = typed;
        answered_ = true;
        return {};
    }
    bool IsAsking() const override { return asking_ && !answered_; }

private:
    bool asking_ = false, answered_ = false, confirm_ = false;
    std::string typed_;
    SavePanel* panel_ = nullptr;
};

} // namespace

SavePanel::SavePanel() = default;

SavePanel::~SavePanel()
{
    if (TheRunning() == this)
        TheRunning() = outer_;
}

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

SavePanel* SavePanel::Running()
{
    return TheRunning();
}

std::string SavePanel::DefaultDirectory()
{
    // Only an absolute path to a folder is taken from the environment.
    if (const char* document = std::getenv("ORTHELION_DOCUMENT_FOLDER"); document && IsFolder(document))
        return Tidy(document);
    return HomeFolder();
}

std::string SavePanel::Path() const
{
    return InFolder(directory_, ToUTF8(name_));
}

SavePanel::TypedName SavePanel::ResolveTypedName(const std::string& typed, const std::string& shownFolder)
{
    std::string path = typed;
    if (path == "~" || path.compare(0, 2, "~/") == 0)
        path = HomeFolder() + "/" + path.substr(1);
    else if (path.empty() || path[0] != '/')
        path = (IsFolder(shownFolder) ? shownFolder : DefaultDirectory()) + "/" + path;
    const bool folderOnly = path.back() == '/';
    path = Tidy(path);
    if (folderOnly || IsFolder(path))
        return {path, {}};
    const std::size_t slash = path.rfind('/');
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

void SavePanel::TakeTypedName(const std::string& typed)
{
    TypedName t = ResolveTypedName(typed, directory_);
    directory_ = std::move(t.folder);
    name_ = FromUTF8(t.name);
}

void SavePanel::EnsureExtension()
{
    if (allowed_.empty() || name_.empty())
        return;
    const std::string name = ToUTF8(name_);
    const std::string extension = ExtensionOf(name);
    if (!extension.empty()) {
        for (const std::string& allowed : allowed_)
            if (SameExtension(extension, allowed))
                return;
        if (allowsOther_)
            return;
    }
    name_ += FromUTF8("." + allowed_.front());
}

int SavePanel::RunModal()
{
    struct Running {
        SavePanel& panel;
        explicit Running(SavePanel& p) : panel(p)
        {
            panel.outer_ = TheRunning();
            TheRunning() = &panel;
        }
        ~Running()
        {
            TheRunning() = panel.outer_;
            panel.outer_ = nullptr;
            panel.peer_.reset();
        }
    } running(*this);
    if (directory_.empty() || !IsFolder(directory_))
        directory_ = DefaultDirectory();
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
        EnsureExtension();
        if (name_.empty())
            continue;
        if (ConfirmReplace())
            return kSavePanelOK;
    }
    return kSavePanelCancel;
}

int SavePanel::Ask()
{
    if (TheResponder())
        return TheResponder()(*this) == kSavePanelOK ? kSavePanelOK : kSavePanelCancel;
    if (!TheAnswers().empty()) {
        const Answer answer = TheAnswers().front();
        TheAnswers().pop_front();
        if (!answer.confirm)
            return kSavePanelCancel;
        TakeTypedName(answer.path);
        return kSavePanelOK;
    }
    if (!peer_) {
        if (Application::Shared().IsHeadless())
            peer_ = std::make_unique<ScriptPeer>();
        else
            peer_ = MakeDesktopSavePanelPeer(*this);
    }
    return peer_ ? peer_->Ask(*this) : kSavePanelCancel;
}

void SavePanel::RunUntil(const std::function<bool()>& done, const std::function<void(const Event&)>& typedAhead)
{
    Application& app = Application::Shared();
    RunLoop& loop = RunLoop::Main();
    while (!done()) {
        loop.RunOnce(kModalPanelRunLoopMode, kDistantFuture);
        // Once answered, what was typed after the answer stays queued for what comes next.
        while (!done()) {
            const EventRef event = app.NextEvent(kAnyEvent, 0, kModalPanelRunLoopMode, true);
            if (!event)
                break;
            const EventType t = event->type;
            const bool key = t == EventType::KeyDown || t == EventType::KeyUp || t == EventType::FlagsChanged;
            // The panel is modal: the user's clicks in the windows behind it go nowhere, and
            // the keys typed into them (one had the display's keyboard while the panel came
            // or came back) go to the panel, as do those typed into a window gone since.
            if (key) {
                if (typedAhead)
                    typedAhead(*event);
                continue;
            }
            if (IsMouseType(t) || t == EventType::ScrollWheel)
                continue;
            app.SendEvent(event);
        }
    }
}

bool SavePanel::PerformEditCommand(const std::string& selector)
{
    SavePanel* panel = Running();
    if (!panel)
        return false;
    if (panel->peer_)
        return panel->peer_->PerformEditCommand(selector);
    // Without a shown field the command works on the name and its selected prefix.
    const std::size_t selected = std::min(panel->selection_, panel->name_.size());
    if (selector == "selectAll:") {
        panel->selection_ = panel->name_.size();
    } else if (selector == "copy:" || selector == "cut:") {
        if (selected == 0)
            return true;
        Pasteboard::SetString(ToUTF8(panel->name_.substr(0, selected)));
        if (selector == "cut:")
            panel->name_.erase(0, selected), panel->selection_ = 0;
    } else if (selector == "delete:") {
        panel->name_.erase(0, selected);
        panel->selection_ = 0;
    } else if (selector == "paste:") {
        std::string text;
        if (!Pasteboard::GetString(text))
            return true;
        // A name holds no folder separator and no control character.
        std::erase_if(text, [](char c) { return c == '/' || static_cast<unsigned char>(c) < 32; });
        panel->name_.replace(0, selected, FromUTF8(text));
        panel->selection_ = 0;
    } else {
        return false;
    }
    return true;
}

bool SavePanel::ConfirmReplace()
{
    const std::string chosen = ToUTF8(name_);
    std::vector<std::string> names = {chosen};
    if (written_)
        for (std::string& name : written_(chosen))
            names.push_back(std::move(name));
    std::vector<std::u16string> existing;
    for (const std::string& name : names) {
        const std::u16string shown = u"\u201C" + FromUTF8(name) + u"\u201D";
        if (name.empty() || std::find(existing.begin(), existing.end(), shown) != existing.end())
            continue;
        if (Exists(InFolder(directory_, name)))
            existing.push_back(shown);
    }
    if (existing.empty())
        return true;
    Alert alert;
    alert.SetAlertStyle(kWarningAlertStyle);
    const bool one = existing.size() == 1;
    if (one && existing[0] == u"\u201C" + name_ + u"\u201D") {
        alert.SetMessageText(existing[0] + u" already exists. Do you want to replace it?");
        alert.SetInformativeText(
            u"A file with the same name already exists. Replacing it will overwrite its contents.");
    } else {
        // Every file the choice would replace is named: the ones written beside the
        // chosen file are no less the user's.
        std::u16string list;
        for (std::size_t i = 0; i < existing.size(); ++i)
            list += (i == 0 ? u"" : i + 1 == existing.size() ? u" and " : u", ") + existing[i];
        alert.SetMessageText(
            list
            + (one ? u" already exists. Do you want to replace it?" : u" already exist. Do you want to replace them?"));
        alert.SetInformativeText(u"Saving \u201C" + name_
                                 + (one ? u"\u201D writes a file of this name in the folder too. Replacing it will "
                                          u"overwrite its contents."
                                        : u"\u201D writes files of these names in the folder. Replacing them will "
                                          u"overwrite their contents."));
    }
    alert.AddButtonWithTitle(u"Replace");
    alert.AddButtonWithTitle(u"Cancel");
    return alert.RunModal() == kAlertFirstButtonReturn;
}

} // namespace Native
