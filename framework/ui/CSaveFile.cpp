/*
 * Runs a modal native save panel from the settings a navigator stores, and turns the user's answer
 * into a folder, a name and an existence flag. SaveFile configures the panel, lets the caller's
 * setup procedure work on it, then applies folder, types and name before running it. Meanwhile
 * panel_ points at that local panel, which is how SetFilename reaches it. The modal hooks and
 * sNavIsOpen are shared with CExternalNavigator; the latter is a plain flag, not a count.
 */
#include "framework/ui/CSaveFile.h"

#include <sys/stat.h>

#include "framework/ui/CExecutable.h"
#include "framework/ui/CProcess.h"
#include "platform/ui/SavePanel.h"

namespace Kalvex {

namespace {

// An empty string yields an empty result without asking for its units; otherwise copying stops at
// the first zero unit.
std::u16string ToU16(const CString& s)
{
    const unsigned short* units = s.NotEmpty() ? s.AsUTF16() : nullptr;
    std::u16string out;
    if (units)
        for (; *units; ++units)
            out.push_back(char16_t(*units));
    return out;
}

CString FromUTF8(const std::string& s)
{
    CString out;
    if (!s.empty())
        out.AssignUTF8(reinterpret_cast<const unsigned char*>(s.data()), unsigned(s.size()));
    return out;
}

CString Resolved(const CString& text)
{
    CString s(text);
    s.ConvertTokstring();
    return s;
}

// The desktop's modal state from entry to every way out.
class ModalState {
public:
    ModalState()
    {
        // entered_ is set only after the enter hook has run, so the destructor calls exit only to
        // match an enter.
        if (auto& enter = CProcess::GetHooks().enterModalState) {
            enter();
            entered_ = true;
        }
    }
    ~ModalState()
    {
        if (entered_) {
            if (auto& exit = CProcess::GetHooks().exitModalState)
                exit();
        }
    }
    ModalState(const ModalState&) = delete;
    ModalState& operator=(const ModalState&) = delete;

private:
    bool entered_ = false;
};

} // namespace

CNavigator::CNavigator(CExecutable* owner, CFlags<unsigned int> flags, unsigned int code)
    : flags_(flags), owner_(owner), code_(code)
{
    if (CProcess* process = CProcess::Get()) {
        CString name;
        process->GetProcessName(name);
        name.ConvertTokstring();
        if (name.NotEmpty())
            client_ = std::make_unique<CString>(name);
    }
}

CNavigator::~CNavigator() = default;

void CNavigator::Store(std::unique_ptr<CString>& slot, const CString& text)
{
    CString s = Resolved(text);
    if (s.NotEmpty())
        slot = std::make_unique<CString>(s);
    else
        slot.reset();
}

void CSaveFile::SetFilenameWithProperSelection(Native::SavePanel& panel, const CString& name)
{
    panel.SetExtensionHidden(false);
    panel.SetCanSelectHiddenExtension(false);
    panel.SetNameFieldStringValue(ToU16(name));
    CString base, extension;
    name.FileNameExtension(base, extension, true);
    // The prefix length is in UTF-16 units, not bytes: for "report.pdf" the base "report" gives 6.
    panel.SelectNameFieldPrefix(ToU16(base).size());
}

void CSaveFile::SetFilename(const CString& name)
{
    if (panel_)
        SetFilenameWithProperSelection(*panel_, name);
}

bool CSaveFile::SaveFile(const CFileType& type, CDirectory& folder, CString& name, bool& exists, SetupProc setup,
                         void* context)
{
    Native::SavePanel panel;
    panel_ = &panel;
    // Declared after the panel and so destroyed before it: panel_ never points at a dead panel,
    // whether SaveFile returns or throws.
    struct Forget {
        Native::SavePanel*& panel;
        ~Forget()
        {
            panel = nullptr;
            sNavIsOpen = false;
        }
    } forget{panel_};
    panel.SetCanCreateDirectories(true);
    if (Title())
        panel.SetTitle(ToU16(*Title()));
    if (ActionLabel())
        panel.SetPrompt(ToU16(*ActionLabel()));
    if (MessageString())
        panel.SetMessage(ToU16(*MessageString()));

    ModalState modal;
    // The procedure runs before the folder, types and name are applied, so those later calls
    // override what it sets for them.
    if (setup)
        setup(&panel, context);
    if (const CDirectory* start = DefaultDirectory())
        panel.SetDirectory(start->Path().GetUTF8String());
    panel.SetCanSelectHiddenExtension(true);
    if (setup || CountTypes() == 0) {
        panel.SetAllowedFileTypes({});
        panel.SetAllowsOtherFileTypes(true);
    } else {
        std::vector<std::string> allowed;
        std::vector<std::u16string> names;
        for (unsigned long i = 0; i < CountTypes(); ++i) {
            const CFileType& type = GetTypeAtIndex(i);
            allowed.push_back(Resolved(CFileType::ExtToString(type.GetPrimaryExtension())).GetUTF8String());
            // The front end's own name of the type, as the panel's filter.
            names.push_back(ToU16(Resolved(type.Description())));
        }
        panel.SetAllowedFileTypes(std::move(allowed));
        panel.SetFileTypeNames(std::move(names));
        panel.SetAllowsOtherFileTypes(true);
        panel.SetCanSelectHiddenExtension(false);
        panel.SetExtensionHidden(false);
    }
    sNavIsOpen = true;

    // With a type that has an extension, the name's own extension is replaced: "report.txt" and a
    // primary extension "pdf" propose "report.pdf".
    CString proposed = name;
    if (type.HasExtension()) {
        CString base, extension;
        name.FileNameExtension(base, extension, true);
        proposed = base;
        proposed.Append(CString("."));
        proposed.Append(CFileType::ExtToString(type.GetPrimaryExtension()));
    }
    // The callback captures this, which outlives the panel because the panel is local to this
    // call.
    if (written_)
        panel.SetWrittenNames([this](const std::string& chosen) {
            std::vector<std::string> names;
            for (const CString& n : written_(FromUTF8(chosen)))
                names.push_back(n.GetUTF8String());
            return names;
        });
    panel.SetNameFieldStringValue(ToU16(name));
    // Once the panel runs, this replaces the name set above with the proposed one and selects its
    // base; the callback keeps its own copy.
    panel.PerformWhenRunning([proposed](Native::SavePanel& p) { SetFilenameWithProperSelection(p, proposed); });
    const int result = panel.RunModal();
    sNavIsOpen = false;
    if (result != Native::kSavePanelOK)
        return false;
    // A folder that cannot be had as a reference is no answer.
    CDirectory chosen;
    try {
        chosen = CDirectory(FromUTF8(panel.Directory().empty() ? std::string(".") : panel.Directory()));
    } catch (...) {
        return false;
    }
    if (!chosen.IsValid())
        return false;
    // The caller's folder, name and exists are first written here, so a cancel or an unusable
    // folder leaves them unchanged.
    folder = chosen;
    const std::string path = panel.Path();
    // Takes what follows the last slash, or the whole path if there is none: "/tmp/a.txt" gives
    // "a.txt".
    name = FromUTF8(path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1));
    struct stat st {};
    // lstat does not follow links, so a symbolic link counts as existing even when its target is
    // gone.
    exists = ::lstat(path.c_str(), &st) == 0;
    return true;
}

CExternalNavigator::CExternalNavigator() : CNavigator(CExecutable::GetRunning(), 0u, 0)
{
    sNavIsOpen = true;
    if (auto& enter = CProcess::GetHooks().enterModalState)
        enter();
}

CExternalNavigator::~CExternalNavigator()
{
    sNavIsOpen = false;
    try {
        // An exception leaving a destructor would end the program, so one from the hook is dropped
        // here.
        if (auto& exit = CProcess::GetHooks().exitModalState)
            exit();
    } catch (...) {}
}

} // namespace Kalvex
