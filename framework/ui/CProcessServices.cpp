// The process's services: preferences data, the bundle's folders, identity and theme
// answers, the objects made on first use, process commands and menus, the native-event
// handlers and the application delegate.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "framework/controls/native/CTip.h"
#include "framework/foundation/CAppleEvent.h"
#include "framework/foundation/CContainer.h"
#include "framework/foundation/CDirectory.h"
#include "framework/foundation/CFile.h"
#include "framework/foundation/CKeyboardMessage.h"
#include "framework/foundation/CMenuMessage.h"
#include "framework/foundation/CMessage.h"
#include "framework/foundation/LocaleText.h"
#include "framework/pixels/CPixBufPool.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/CMenuBar.h"
#include "framework/ui/CProcess.h"
#include "framework/ui/CTaskStack.h"
#include "framework/ui/CallbackGuard.h"
#include "framework/ui/NativeEvents.h"
#include "platform/system/RegularFile.h"
#include "platform/system/SpecialFolders.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationDelegate.h"

namespace Kalvex {

namespace {

// Packs four characters into one integer, the first in the top byte, so Code("quit") is
// 0x71756974. The reference to an array of five accepts just four characters and their terminator,
// and a code of another length does not compile.
constexpr unsigned int Code(const char (&c)[5])
{
    // Each character goes through uint8_t first: a signed char above 0x7F would otherwise widen
    // with its sign bits and overwrite the bytes beside it.
    return (unsigned(std::uint8_t(c[0])) << 24) | (unsigned(std::uint8_t(c[1])) << 16)
        | (unsigned(std::uint8_t(c[2])) << 8) | unsigned(std::uint8_t(c[3]));
}

// The largest preferences file read into memory.
constexpr std::uint64_t kMaxPrefsBytes = 64u << 20;

CString FromUTF8(const std::string& text)
{
    CString s;
    // The size is passed along because a std::string may hold zero bytes; an empty text skips the
    // call and gives a default string.
    if (!text.empty())
        s.AssignUTF8(reinterpret_cast<const unsigned char*>(text.data()), unsigned(text.size()));
    return s;
}

// The resolved name when it is one plain file name, else empty.
std::string PrefsFileName(const CString& name)
{
    // ConvertTokstring changes the string in place, so it works on a copy of the caller's name.
    // The checks below run on the converted text, since that is what becomes part of a path.
    CString resolved(name);
    resolved.ConvertTokstring();
    const std::string utf8 = resolved.GetUTF8String();
    // A slash or a dot name would lead out of the preferences folder, and an embedded zero byte
    // would cut the path short in the C calls that take it. "main.prefs" passes; "a/b" and ".."
    // give an empty string, which load and save treat as failure.
    if (utf8.empty() || utf8 == "." || utf8 == ".." || utf8.find('/') != std::string::npos
        || utf8.find('\0') != std::string::npos)
        return std::string();
    return utf8;
}

// Writes the whole buffer or answers false. A single write may take fewer bytes than asked, so the
// loop moves on by what was taken; a size of 0 succeeds without a call.
bool WriteAll(int fd, const unsigned char* data, std::uint64_t size)
{
    while (size > 0) {
        // One call is held to 1 GiB, which fits ssize_t and size_t, so 2.5 GiB needs at least
        // three rounds.
        const ssize_t n = ::write(fd, data, std::size_t(std::min<std::uint64_t>(size, 1u << 30)));
        // A signal that interrupts the call before anything was written is no failure; the same
        // bytes are tried again.
        if (n < 0 && errno == EINTR)
            continue;
        // A result of 0 counts as failure too, because retrying without progress could loop
        // forever.
        if (n <= 0)
            return false;
        data += n;
        size -= std::uint64_t(n);
    }
    return true;
}

// Answers false and leaves folder as it was when the path is empty or the directory object cannot
// be built. The callers that ignore the result rely on this: their caller's folder simply stays
// unchanged.
bool SetDirectory(const std::string& path, CDirectory& folder)
{
    if (path.empty())
        return false;
    try {
        folder = CDirectory(FromUTF8(path));
        return true;
    } catch (...) {
        return false;
    }
}

// Cuts at the last slash: "/a/b" gives "/a", "/a" gives "/", and "a" gives an empty string, which
// SetDirectory then refuses. A trailing slash counts as the last one, so "/a/" gives "/a".
std::string Parent(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

CKeyboardMessage KeyboardMessageFrom(const Native::Event& event)
{
    // Anything that is not a key-up becomes a key-down, so callers should pass key events only.
    const CObjID kind = event.type == Native::EventType::KeyUp ? kMsg_KeyUp : kMsg_KeyDown;
    // Only the first element of the event's characters is carried; a key that produces none gives
    // 0 and is told apart by its key code.
    const unsigned int character = event.characters.empty() ? 0 : event.characters[0];
    return CKeyboardMessage(kind, CKeyboardKey(event.keyCode, character), EventModifiers(event), EventTime(event), 1,
                            event.isRepeat);
}

// Command constants are item IDs while messages carry object IDs; this brings both to one type so
// that they can be compared.
CObjID ObjID(CItemID id)
{
    return CObjID::FromValue(id.GetValue());
}

// A native event's class and kind, as event handlers tell them apart: mouse buttons
// down 1 and up 2, moves 5, drags 6, entering 8, leaving 9, the wheel 10; keys down 1,
// repeated 2, up 3 and modifier changes 4. False for the others.
bool ClassAndKindOf(const Native::Event& event, unsigned int& eventClass, unsigned int& eventKind)
{
    using T = Native::EventType;
    struct ClassAndKind {
        T type;
        unsigned int eventClass, eventKind;
    };
    static constexpr ClassAndKind kKinds[] = {
        {T::LeftMouseDown, Code("mous"), 1},
        {T::RightMouseDown, Code("mous"), 1},
        {T::OtherMouseDown, Code("mous"), 1},
        {T::LeftMouseUp, Code("mous"), 2},
        {T::RightMouseUp, Code("mous"), 2},
        {T::OtherMouseUp, Code("mous"), 2},
        {T::MouseMoved, Code("mous"), 5},
        {T::LeftMouseDragged, Code("mous"), 6},
        {T::RightMouseDragged, Code("mous"), 6},
        {T::OtherMouseDragged, Code("mous"), 6},
        {T::MouseEntered, Code("mous"), 8},
        {T::MouseExited, Code("mous"), 9},
        {T::ScrollWheel, Code("mous"), 10},
        {T::KeyDown, Code("keyb"), 1},
        {T::KeyUp, Code("keyb"), 3},
        {T::FlagsChanged, Code("keyb"), 4},
    };
    // The outputs are written only on a match, so on false the caller keeps the values it came
    // with.
    for (const ClassAndKind& k : kKinds)
        if (k.type == event.type) {
            eventClass = k.eventClass;
            // The table knows a key-down only as kind 1; the repeat flag turns it into 2. A held
            // key thus gives 1, then 2 for each repeat, then 3 on release.
            eventKind = k.type == T::KeyDown && event.isRepeat ? 2 : k.eventKind;
            return true;
        }
    return false;
}

} // namespace

// A system event's parameters as the delegate hands them on; nothing is missed.
class CDelegateEventDescriptor : public CAppleEventDescriptor {
public:
    bool HasMissedKeywords() const override { return false; }
};

// The shared application's delegate while the process is open.
class OrthelionCocoaProcessDelegate : public Native::ApplicationDelegate {
public:
    OrthelionCocoaProcessDelegate(CProcess* process, Native::ApplicationDelegate* oldDelegate)
        : process_(process), oldDelegate_(oldDelegate)
    {}

    void ApplicationWillFinishLaunching() override {}
    void ApplicationDidBecomeActive() override
    {
        // Activation and resignation end here and are not passed to the previous delegate, unlike
        // hiding, unhiding, screen changes and events about to be sent.
        GuardedCall([&] {
            THandlerInfo info{CurrentEvent()};
            process_->HandleAppActivated(info);
        });
    }
    void ApplicationDidResignActive() override
    {
        GuardedCall([&] {
            THandlerInfo info{CurrentEvent()};
            process_->HandleAppDeactivated(info);
        });
    }
    void ApplicationWillHide() override
    {
        if (Previous())
            oldDelegate_->ApplicationWillHide();
    }
    void ApplicationWillUnhide() override
    {
        if (Previous())
            oldDelegate_->ApplicationWillUnhide();
    }
    void ApplicationDidChangeScreenParameters() override
    {
        // The framework's monitors are brought up to date before the previous delegate hears of
        // the change, so code it runs finds the new layout already taken in.
        GuardedCall([] {
            if (CProcess::GetHooks().updateMonitors)
                CProcess::GetHooks().updateMonitors();
        });
        if (Previous())
            oldDelegate_->ApplicationDidChangeScreenParameters();
    }
    // The quit event goes to the focus as a system event; left unhandled, the
    // process's own quit handling takes it.
    void HandleApplicationQuit() override
    {
        GuardedCall([&] {
            if (!HandleAppleEvent(Code("aevt"), Code("quit"))) {
                THandlerInfo info{CurrentEvent()};
                process_->HandleAppQuit(info);
            }
        });
    }
    // Clicks and keys take the tool tip away, wherever they go.
    void ApplicationWillSendEvent(const Native::Event& event) override
    {
        GuardedCall([&] {
            unsigned int eventClass = 0, eventKind = 0;
            // Events outside the table do not reach the tip. Moves, drags and the wheel do, with
            // their own kinds, so it is up to the tip to tell them from clicks and keys.
            if (ClassAndKindOf(event, eventClass, eventKind))
                CTip::TipEvent(&event, eventClass, eventKind);
        });
        if (Previous())
            oldDelegate_->ApplicationWillSendEvent(event);
    }
    bool HandleAppleEvent(unsigned int eventClass, unsigned int eventID)
    {
        // The descriptor, event and reply live only for this call, so a receiver must not keep
        // references to them, and whatever it puts in the reply is dropped. Without a focus the
        // answer is false.
        CDelegateEventDescriptor descriptor;
        const CAppleEvent event(&descriptor), reply;
        CMessenger* focus = CMessenger::Bullseye();
        return focus && focus->ReceiveApple(CAppleEventMessage(eventClass, eventID, event, reply));
    }

    // Not owned. The process owns this delegate through its services, so the pointer holds as long
    // as the delegate does.
    CProcess* process_;
    // Not owned, and possibly null. InstallEventHooks sets it, and RemoveEventHooks and
    // DeleteServices hand it back to the application when this delegate leaves.
    Native::ApplicationDelegate* oldDelegate_;

private:
    // The second test keeps a delegate recorded as its own predecessor from forwarding to itself
    // without end.
    bool Previous() const { return oldDelegate_ && oldDelegate_ != this; }
    static Native::EventRef CurrentEvent()
    {
        // Null when no application exists yet, so a handler has to test info.event before using
        // it, as ForwardMouse and ForwardKey do.
        Native::Application* app = Native::Application::Existing();
        return app ? app->CurrentEvent() : nullptr;
    }
};

// State that is made only once something asks for it. Readers such as UpdateMainMenuBar and
// EventHooksInstalled test services_ first, so that a mere query does not create it. Members are
// destroyed in reverse order: the delegate first, the menu bar last.
struct CProcess::Services {
    std::unique_ptr<CMenuBar> menuBar;
    std::unique_ptr<CTaskStack> taskStack;
    std::unique_ptr<CPixBufPool> pool;
    // Kept apart from the answer so that a "no" is remembered as well as a "yes".
    bool selfLocalizedAsked = false;
    bool selfLocalized = false;
    std::unique_ptr<OrthelionCocoaProcessDelegate> delegate;
    // True from InstallEventHooks until RemoveEventHooks, even if someone else has set another
    // delegate in between; hence the comparisons with the application's current delegate.
    bool installed = false;
};

// The deleter of services_. It is defined here because the header only declares Services, and
// deleting it needs the full type.
void CProcess::DeleteServices(Services* services)
{
    if (!services)
        return;
    // The application must let go of the delegate before it is destroyed, or it would keep a
    // dangling pointer. If another delegate has taken its place, that one is left alone.
    if (services->installed && Native::GetApplicationDelegate() == services->delegate.get())
        Native::SetApplicationDelegate(services->delegate->oldDelegate_);
    delete services;
}

CProcess::Services& CProcess::GetServices()
{
    if (!services_)
        services_.reset(new Services);
    return *services_;
}

// --- Preferences data

void CProcess::GetPreferencesDirectory(CDirectory& folder)
{
    folder = CDirectory(kDirectory_Preferences);
}

bool CProcess::LoadPrefsData(const CString&, const CString&, const CString& name, CMemoryContainer& data, bool)
{
    // Leaves the container empty and rewound, so a caller that ignores the result reads nothing
    // instead of old data.
    auto fail = [&] {
        data.SetLength(0);
        data.SetReadPosition(0);
        return false;
    };
    try {
        const std::string file = PrefsFileName(name);
        if (file.empty())
            return fail();
        CDirectory folder;
        GetPreferencesDirectory(folder);
        const std::string path = folder.Path().GetUTF8String() + "/" + file;
        const Native::RegularFileContents read = Native::ReadRegularFile(path, kMaxPrefsBytes);
        // An empty file counts as a failed load. Saving an empty container succeeds, yet loading
        // it again answers false with the container empty.
        if (read.status != Native::RegularFileContents::kRead || read.bytes.empty())
            return fail();
        const std::vector<std::uint8_t>& bytes = read.bytes;
        const std::size_t got = bytes.size();
        // Emptying first and setting the length afterwards makes the container exactly as long as
        // the file: 100 old bytes and a file of 40 leave 40, with no old tail.
        data.SetLength(0);
        data.PutAt(bytes.data(), got, 0);
        data.SetLength(got);
        // The next read has to start at the first byte, wherever the container's position was
        // before.
        data.SetReadPosition(0);
        return true;
    } catch (...) {
        return fail();
    }
}

bool CProcess::SavePrefsData(const CString&, const CString&, const CString& name, CMemoryContainer& data, bool)
{
    try {
        const std::string file = PrefsFileName(name);
        if (file.empty())
            return false;
        // A fresh account may have no configuration folder yet: it is made (0700, with
        // its missing parents) when something is first written there.
        Native::FileRef configuration;
        (void)Native::FindFolder(0, Native::FolderType("pref"), Native::FolderDomain::kAppropriate, true,
                                 configuration);
        // The folder creation above ignores its result: if the folder is still missing, mkstemp
        // fails and the save answers false.
        CDirectory folder;
        GetPreferencesDirectory(folder);
        const std::string dir = folder.Path().GetUTF8String();
        const std::string path = dir + "/" + file;
        struct stat st {};
        // A directory cannot be replaced by renaming a file over it, so this stops before a
        // temporary file is made. lstat looks at the entry itself: a symbolic link passes and is
        // replaced by the rename, while its target stays untouched.
        if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            return false;
        // A new file beside the old one, renamed over it once whole, so a failed write
        // leaves the old preferences as they were.
        std::string temp = dir + "/." + file + ".XXXXXX";
        // mkstemp writes the name it chose into temp, which the rename and unlink below depend on.
        // For "main.prefs" it may be ".main.prefs.a1B2c3". It sits in the same folder because a
        // rename cannot cross file systems.
        const int fd = ::mkstemp(temp.data());
        if (fd < 0)
            return false;
        const std::uint64_t length = data.GetLength();
        std::vector<unsigned char> bytes(static_cast<std::size_t>(length));
        bool ok = true;
        // An exception from the container is turned into a flag here, because the outer handler
        // would skip the close and the unlink below.
        try {
            if (length)
                data.GetAt(bytes.data(), length, 0);
        } catch (...) {
            ok = false;
        }
        // The data is flushed to disk before the rename; otherwise a crash could leave the new
        // name on a file whose contents were not yet written. The first step that fails skips the
        // rest.
        ok = ok && WriteAll(fd, bytes.data(), length) && ::fsync(fd) == 0;
        // close stands on the left so that it runs even after a failure; with ok first, the
        // descriptor would leak. A close that reports an error also fails the save.
        ok = ::close(fd) == 0 && ok;
        // The rename swaps the files in one step: a reader sees the whole old file or the whole
        // new one.
        ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
        if (!ok)
            ::unlink(temp.c_str());
        return ok;
    } catch (...) {
        return false;
    }
}

// --- Resources and bundle

void CProcess::GetExecutableFile(CFile& file)
{
    // The code's own file: the shared library of a plug-in bundle, or the program.
    const std::string bundle = Native::CodeBundlePath();
    if (bundle.empty())
        return;
    try {
        // Takes the first matching child in the order the directory lists them. When none matches,
        // or listing throws, file keeps the value it came with.
        for (const CVolEntry& entry : CDirectory(FromUTF8(bundle)).GetChildren()) {
            const std::string n = entry.Name().GetUTF8String();
            // The size test comes first because size() - 3 would wrap around for a shorter name
            // and make compare throw. It also leaves out a file called just ".so".
            if (n.size() > 3 && n.compare(n.size() - 3, 3, ".so") == 0 && entry.IsFile()) {
                file = CFile(entry.Path());
                return;
            }
        }
    } catch (...) {}
}

void CProcess::GetExecutableDirectory(CDirectory& folder)
{
    // This is the folder that holds the bundle, not the bundle itself: for a bundle at "/x/plug"
    // it is "/x". With no bundle path, folder stays unchanged.
    SetDirectory(Parent(Native::CodeBundlePath()), folder);
}

void CProcess::GetResourcesFile(CFile& file)
{
    CDirectory resources;
    if (!SetDirectory(Native::CodeBundleResourcesPath(), resources))
        return;
    std::vector<std::string> found;
    for (const CVolEntry& entry : resources.GetChildren()) {
        const std::string n = entry.Path().GetUTF8String();
        if (n.size() > 5 && n.compare(n.size() - 5, 5, ".rsrc") == 0)
            found.push_back(n);
    }
    if (found.empty())
        return;
    // Listing order is not fixed, so the names are sorted to make the choice repeatable: with
    // "b.rsrc" and "a.rsrc" in the folder, "a.rsrc" is taken each time.
    std::sort(found.begin(), found.end());
    try {
        file = CFile(FromUTF8(found.front()));
    } catch (...) {}
}

void CProcess::GetResourcesDirectory(CDirectory& folder)
{
    // Asks for the main bundle, whereas GetPluginResourcesDirectory and GetResourcesFile ask for
    // the bundle this code belongs to. In a plug-in the two can differ.
    SetDirectory(Native::MainBundleResourcesPath(), folder);
}

void CProcess::GetPluginResourcesDirectory(CDirectory& folder)
{
    SetDirectory(Native::CodeBundleResourcesPath(), folder);
}

// --- Identity, localisation and themes

void CProcess::GetProcessName(CString& name)
{
    // The base answer is an empty name, and it replaces whatever the caller passed in.
    name = CString();
}

CString CProcess::GetWindowClassName(int windowClass)
{
    static const char* const kNames[] = {"Kalvex_ModalClass",   "Kalvex_FloatingClass", "Kalvex_PopupClass",
                                         "Kalvex_LayeredClass", "Kalvex_MDIFrameClass", "Kalvex_MDIChildClass"};
    // Classes 2 to 7 map to entries 0 to 5: 2 is the modal name and 7 the MDI child. Everything
    // else, 0, 1 and negative values included, gets the general window name. A new entry needs the
    // upper bound raised with it.
    if (windowClass >= 2 && windowClass <= 7)
        return CString(kNames[windowClass - 2]);
    return CString("Kalvex_WindowClass");
}

unsigned int CProcess::GetWindowSignature(int signature)
{
    static const unsigned int kSignatures[] = {Code("Kwin"), Code("Kmvw"), Code("Kctl"), Code("Kpop"), Code("Kcbx")};
    // Valid indexes are 0 to 4; any other value gets the same code as index 0.
    return signature >= 0 && signature <= 4 ? kSignatures[signature] : Code("Kwin");
}

bool CProcess::IsSelfLocalized()
{
    Services& s = GetServices();
    if (!s.selfLocalizedAsked) {
        // The virtual call is made once and its answer kept. The flag is set after it, so if
        // SelfLocalize throws, the next call asks again.
        s.selfLocalized = SelfLocalize();
        s.selfLocalizedAsked = true;
    }
    return s.selfLocalized;
}

CString CProcess::GetLanguageCode()
{
    return GetDefaultLanguageCode();
}

// --- Objects made on first use

CMenuBar* CProcess::GetMainMenuBar()
{
    Services& s = GetServices();
    if (!s.menuBar)
        s.menuBar.reset(MakeMainMenuBar());
    // The pointer is borrowed and goes stale after DeleteMainMenuBar, so callers should ask again
    // and not store it.
    return s.menuBar.get();
}

void CProcess::DeleteMainMenuBar()
{
    // Tests services_ directly: going through GetServices would create the whole structure only to
    // find no bar in it.
    if (services_)
        services_->menuBar.reset();
}

CTaskStack* CProcess::GetTaskStack()
{
    Services& s = GetServices();
    if (!s.taskStack)
        s.taskStack.reset(MakeTaskStack());
    return s.taskStack.get();
}

CPixBufPool* CProcess::GetPixBufPool()
{
    Services& s = GetServices();
    if (!s.pool)
        s.pool.reset(MakePixBufPool());
    return s.pool.get();
}

CPixBufPool* CProcess::MakePixBufPool()
{
    return new CPixBufPool(4, 4096);
}

void CProcess::UpdateMainMenuBar(bool keysOnly, bool menusOnly)
{
    // Updates a bar that exists and does not make one. Focus changes come through here, and
    // GetMainMenuBar would build the bar on the first of them.
    if (services_ && services_->menuBar)
        services_->menuBar->Update(keysOnly, menusOnly);
}

// --- Activation and focus

void CProcess::ResumeActivate()
{
    if (CMessenger* focus = CMessenger::Bullseye())
        focus->ActivateBullseye();
}

void CProcess::Bullseye_Changed()
{
    // The base class handles the change first; then the menus are updated, with menusOnly set,
    // because their commands are answered by way of the focus.
    CExecutable::Bullseye_Changed();
    UpdateMainMenuBar(false, true);
}

// --- Commands, menus and keys

bool CProcess::HandleCommand(const CCommandMessage& message)
{
    const CObjID id = message.ID();
    if (id == ObjID(kCmnd_Quit)) {
        // While an executable runs, quitting marks all of them as closing, so nested loops end
        // too. With none running, only the process itself is marked.
        if (CExecutable* running = CExecutable::GetRunning())
            running->SetAllClosing(true);
        else
            SetClosing(true);
        return true;
    }
    if (CTaskStack* stack = GetTaskStack()) {
        // The command is taken only when the stack can act on it. With an empty stack, or none at
        // all, it falls through to the base class, so another handler may still use it.
        if ((id == ObjID(kCmnd_Undo) || id == ObjID(kCmnd_StepBackward)) && stack->CanUndo()) {
            stack->Undo();
            return true;
        }
        if ((id == ObjID(kCmnd_Redo) || id == ObjID(kCmnd_StepForward)) && stack->CanRedo()) {
            stack->Redo();
            return true;
        }
        if (id == ObjID(kCmnd_UndoRedo) && (stack->CanUndo() || stack->CanRedo())) {
            stack->UndoOrRedo();
            return true;
        }
    }
    return CExecutable::HandleCommand(message);
}

bool CProcess::HandleMenu(const CMenuMessage& message)
{
    const Hooks& hooks = GetHooks();
    const bool modal = hooks.desktopModal && hooks.desktopModal();
    // In the background or during a modal state the stack is left out, and the undo and redo items
    // go to the base class like any other item.
    CTaskStack* stack = IsFrontProcess() && !modal ? GetTaskStack() : nullptr;
    if (stack) {
        const CObjID id = message.ID();
        CString text;
        // Captures text by reference. The argument, such as stack->GetUndoText(text), is evaluated
        // before the body runs, so text is already filled when SetText reads it. When nothing was
        // given, the item is left as it came.
        auto enableWith = [&](bool given) {
            if (!given)
                return;
            message.SetEnabled(true);
            message.SetText(text);
        };
        if (id == ObjID(kCmnd_Undo)) {
            enableWith(stack->GetUndoText(text));
            // True even when the item was not enabled: with a stack present the question is
            // settled here. HandleCommand differs, as it passes an undo it cannot perform on to
            // the base class.
            return true;
        }
        if (id == ObjID(kCmnd_Redo)) {
            enableWith(stack->GetRedoText(text));
            return true;
        }
        if (id == ObjID(kCmnd_UndoRedo)) {
            // The single toggle item shows the direction it would take next: the undo text if the
            // last step can be undone, otherwise the redo text.
            enableWith(stack->LastCanUndo() ? stack->GetUndoText(text) : stack->GetRedoText(text));
            return true;
        }
        if (id == ObjID(kCmnd_StepBackward)) {
            // The step items are only enabled; their text stays as the menu has it.
            if (stack->CanUndo())
                message.SetEnabled(true);
            return true;
        }
        if (id == ObjID(kCmnd_StepForward)) {
            if (stack->CanRedo())
                message.SetEnabled(true);
            return true;
        }
    }
    return CExecutable::HandleMenu(message);
}

bool CProcess::HandleKeyboard(const CKeyboardMessage& message)
{
    const Hooks& hooks = GetHooks();
    if (message.IsOK() && hooks.focusWindow)
        if (CProcessWindow* window = hooks.focusWindow(CMessenger::Bullseye()))
            if (window->IsFloating()) {
                // The owner is read before the window is retired, because the window is not
                // touched again after that call and might no longer be usable.
                CProcessWindow* owner = window->GetOwnerWindow();
                window->RetireTarget(false);
                if (owner)
                    owner->Select();
                // The key is used up even when the floating window has no owner to select.
                return true;
            }
    return CExecutable::HandleKeyboard(message);
}

bool CProcess::HandleHICommand(unsigned int commandID)
{
    // The table holds the addresses of the command IDs, so their values are read when a command
    // arrives and not when the table is set up. "cut " ends in a space because a code has four
    // characters.
    static const struct {
        unsigned int code;
        const CItemID* id;
    } kCommands[] = {
        {Code("abou"), &kCmnd_About}, {Code("clea"), &kCmnd_Clear}, {Code("copy"), &kCmnd_Copy},
        {Code("cut "), &kCmnd_Cut},   {Code("past"), &kCmnd_Paste}, {Code("pref"), &kCmnd_Preferences},
        {Code("quit"), &kCmnd_Quit},  {Code("redo"), &kCmnd_Redo},  {Code("sall"), &kCmnd_SelectAll},
        {Code("undo"), &kCmnd_Undo},
    };
    for (const auto& c : kCommands)
        if (c.code == commandID) {
            CMessenger* focus = CMessenger::Bullseye();
            // False both for a missing focus and for a focus that declines, so the caller can
            // offer the command elsewhere. An unknown code also ends in false.
            return focus && focus->ReceiveCommand(CCommandMessage(this, ObjID(*c.id)));
        }
    return false;
}

bool CProcess::UpdateHICommand(unsigned int, bool& enabled)
{
    // The base class enables nothing and claims nothing; enabled is still written, so the caller
    // does not read a leftover value.
    enabled = false;
    return false;
}

namespace {
CProcessWindow* GestureWindow(const Native::Event& event)
{
    const CProcess::Hooks& hooks = CProcess::GetHooks();
    if (!hooks.windowFromPoint)
        return nullptr;
    // The event's screen position is flipped first, because the hook takes a point in the
    // framework's global coordinates.
    CProcessWindow* window = hooks.windowFromPoint(FlipScreenPoint(EventScreenLocation(event)));
    // Gestures go to the window under the pointer, whatever holds the focus, but only if it is
    // active and takes mouse events. In the other cases null makes the three gesture methods do
    // nothing.
    return window && window->IsActive() && window->SupportsMouseEvents() ? window : nullptr;
}
} // namespace

void CProcess::GestureSwipe(const Native::Event& event)
{
    if (CProcessWindow* window = GestureWindow(event))
        window->GestureSwipe(event);
}

void CProcess::GestureRotate(const Native::Event& event)
{
    if (CProcessWindow* window = GestureWindow(event))
        window->GestureRotate(event);
}

void CProcess::GestureMagnify(const Native::Event& event)
{
    if (CProcessWindow* window = GestureWindow(event))
        window->GestureMagnify(event);
}

// --- Native-event handlers

int CProcess::ForwardMouse(THandlerInfo& info)
{
    // The mouse state goes out only while the hook is on, and it does not use up the event: the
    // result is that of HandleDefaultEvent either way.
    if (MouseMovedHook() && info.event)
        MouseEvent(CMouseState(info.event.get()));
    return HandleDefaultEvent(info);
}

int CProcess::HandleMouseMoved(THandlerInfo& info)
{
    return ForwardMouse(info);
}
int CProcess::HandleMouseDragged(THandlerInfo& info)
{
    return ForwardMouse(info);
}
int CProcess::HandleRawKeyModifiersChanged(THandlerInfo& info)
{
    // A modifier change is passed on as a mouse state and not as a key message, so whoever follows
    // the mouse learns of a pressed modifier without a move.
    return ForwardMouse(info);
}

// Offers the key to the focus and answers 0 only if it is taken. Without an event or a focus, or
// when the focus declines, the default handler decides. Repeated keys arrive here too, through
// HandleRawKeyDown.
int CProcess::ForwardKey(THandlerInfo& info)
{
    if (info.event)
        if (CMessenger* focus = CMessenger::Bullseye())
            if (focus->ReceiveKeyboard(KeyboardMessageFrom(*info.event)))
                return 0;
    return HandleDefaultEvent(info);
}

int CProcess::HandleRawKeyDown(THandlerInfo& info)
{
    return ForwardKey(info);
}
int CProcess::HandleRawKeyUp(THandlerInfo& info)
{
    return ForwardKey(info);
}
int CProcess::HandleTextInputUnicodeForKeyEvent(THandlerInfo& info)
{
    return ForwardKey(info);
}

int CProcess::HandleAppActivated(THandlerInfo& info)
{
    // The default handler sees the event before the process resumes, and its result is kept
    // because Resume returns none.
    const int result = HandleDefaultEvent(info);
    Resume(false);
    return result;
}

int CProcess::HandleAppDeactivated(THandlerInfo& info)
{
    // The reverse order of activation: popups close first, then the process is suspended, and the
    // default handler comes last. The hook may be unset, so it is tested before the call.
    if (GetHooks().closeAllPopups)
        GetHooks().closeAllPopups();
    Suspend();
    return HandleDefaultEvent(info);
}

int CProcess::HandleAppQuit(THandlerInfo&)
{
    // Quitting is sent to the focus as an ordinary command, so a handler on the way can take it
    // before HandleCommand marks anything as closing. The event counts as handled whatever the
    // answer is.
    if (CMessenger* focus = CMessenger::Bullseye())
        focus->ReceiveCommand(CCommandMessage(this, ObjID(kCmnd_Quit)));
    return 0;
}

// --- Application delegate

void CProcess::InstallEventHooks()
{
    Services& s = GetServices();
    // The current delegate is read before ours is set, because it becomes the one to forward to
    // and to restore later.
    Native::ApplicationDelegate* current = Native::GetApplicationDelegate();
    // Calling this again while our delegate is in front changes nothing. If another has replaced
    // it, the code below puts ours back in front and records that other one as its predecessor.
    if (s.installed && current == s.delegate.get())
        return;
    if (!s.delegate)
        s.delegate = std::make_unique<OrthelionCocoaProcessDelegate>(this, current);
    else
        s.delegate->oldDelegate_ = current;
    s.installed = true;
    Native::SetApplicationDelegate(s.delegate.get());
}

void CProcess::RemoveEventHooks()
{
    if (services_ && services_->installed) {
        Services& s = *services_;
        // The predecessor is restored only if our delegate is still the current one, and this
        // comes before the reset that destroys it.
        if (Native::GetApplicationDelegate() == s.delegate.get())
            Native::SetApplicationDelegate(s.delegate->oldDelegate_);
        s.delegate.reset();
        s.installed = false;
    }
    // Runs even if the hooks were not installed, and releases the reference to the last native
    // event.
    ClearLastOSEvent();
}

bool CProcess::EventHooksInstalled() const
{
    return services_ && services_->installed;
}

} // namespace Kalvex
