// The process's services on the headless back end: preferences data in a scratch
// folder, identity answers, commands and menu items through a test task stack, quit
// in nested and modal runs, the OK key in a floating palette, gestures, host
// commands and the application delegate.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "framework/foundation/CContainer.h"
#include "framework/foundation/CDirectory.h"
#include "framework/foundation/CKeyboardMessage.h"
#include "framework/foundation/CMenuMessage.h"
#include "framework/foundation/CMessage.h"
#include "framework/pixels/CPixBufPool.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/CMenuBar.h"
#include "framework/ui/CProcess.h"
#include "framework/ui/CTaskStack.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Window.h"
#include "support/RecordingAlertUI.h"
#include "support/ScratchFolder.h"

using namespace Kalvex;

namespace {

// Runs a process on the headless back end and checks its services through what they leave behind:
// files, logs, counters and answers. ServicesProcess redirects the preferences to a scratch folder
// and hands out a scripted task stack, while PaletteWindow and CommandFocus record what windows
// and the focus are asked to do. CProcess keeps its hooks in one shared set, which tests overwrite
// to choose the focus window, the window under a point, the modal state and the monitor update;
// the fixture saves that set first and puts it back last. Commands enter by menu, timer, host code
// or delegate, and ObjID carries an item's number into the message type they need.
CObjID ObjID(CItemID id)
{
    return CObjID::FromValue(id.GetValue());
}

// A stack whose answers are plain fields and whose actions are logged by letter: u for undo, r for
// redo and t for the toggle. One string therefore shows both which action ran and how often.
class TaskStack : public CTaskStack {
public:
    bool CanUndo() const override { return canUndo; }
    bool CanRedo() const override { return canRedo; }
    bool GetUndoText(CString& t) const override { return Text(undoText, t); }
    bool GetRedoText(CString& t) const override { return Text(redoText, t); }
    bool LastCanUndo() const override { return lastCanUndo; }
    void Undo() override { log += "u"; }
    void Redo() override { log += "r"; }
    void UndoOrRedo() override { log += "t"; }

    bool canUndo = false, canRedo = false, lastCanUndo = false;
    const char* undoText = nullptr;
    const char* redoText = nullptr;
    mutable std::string log;

private:
    // A null text means there is none: the answer is false and the caller's string is left as it
    // was. The menu test relies on this to see an item keep its own label.
    static bool Text(const char* from, CString& to)
    {
        if (!from)
            return false;
        to = CString(from);
        return true;
    }
};

class ServicesProcess : public CProcess {
public:
    ServicesProcess() : CProcess(false) {}
    void GetPreferencesDirectory(CDirectory& folder) override { folder = CDirectory(CString(prefs.c_str())); }
    // Hands out a heap copy, because the prepared stack is a local of the test. The copy is taken
    // when the process first asks, so fields must be set before that, and the log has to be read
    // from the process's stack and not from the prepared one. Requests answered with null are
    // counted too.
    CTaskStack* MakeTaskStack() override
    {
        ++stackRequests;
        return giveStack ? new TaskStack(*giveStack) : nullptr;
    }
    CMenuBar* MakeMainMenuBar() override
    {
        ++barRequests;
        return new CMenuBar();
    }
    // Read at each request for the folder, so setting it after construction is early enough.
    std::string prefs;
    const TaskStack* giveStack = nullptr;
    int stackRequests = 0, barRequests = 0;
};

class ProcessServices : public ::testing::Test {
protected:
    // The headless application is chosen before the process is built, and the hooks are saved
    // before a test can change them.
    void SetUp() override
    {
        app = &Native::Application::UseHeadless();
        // The hooks as a desktop made by an earlier test left them.
        savedHooks = CProcess::GetHooks();
        process = std::make_unique<ServicesProcess>();
        process->prefs = folder.Path();
    }
    void TearDown() override
    {
        process.reset();
        // Several tests install hooks that capture their locals by reference. Putting the saved
        // set back drops those hooks, so that no later test calls into variables that no longer
        // exist.
        CProcess::GetHooks() = savedHooks;
        Native::SetMainMenu(nullptr);
    }
    CProcess::Hooks savedHooks;
    // A missing file reads as an empty string, just like an empty one.
    std::string Read(const std::string& name)
    {
        std::ifstream in(folder / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void Write(const std::string& name, const std::string& bytes)
    {
        // The stream is a temporary, so the file is closed and its bytes written out by the end of
        // this statement.
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }
    // Reads from offset 0 whatever the read position is, and skips the read for an empty
    // container.
    static std::string Bytes(CMemoryContainer& c)
    {
        std::string s(std::size_t(c.GetLength()), '\0');
        if (!s.empty())
            c.GetAt(s.data(), s.size(), 0);
        return s;
    }

    support::RecordingAlertUI alerts;
    ScratchFolder folder;
    Native::Application* app = nullptr;
    std::unique_ptr<ServicesProcess> process;
};

TEST_F(ProcessServices, PreferencesLoadTheWholeFileOrNothing)
{
    // The length is given because the bytes contain a zero, where a plain C string would end.
    Write("prefs", std::string("\x01\x02\x00\x03", 4));
    Write("empty", "");
    // A directory under a plain, valid name: it exists, yet there is no file to load.
    mkdir((folder / "folder").c_str(), 0700);
    struct Case {
        const char* name;
        bool answer;
        std::string bytes;
    } cases[] = {
        {"prefs", true, std::string("\x01\x02\x00\x03", 4)},
        {"$$$/Test/Prefs/Name=prefs", true, std::string("\x01\x02\x00\x03", 4)}, // resolved first
        {"missing", false, ""},
        {"empty", false, ""},
        {"folder", false, ""},
        {"", false, ""},
        {"../prefs", false, ""}, // one plain name only
        {"..", false, ""},
        {"sub/prefs", false, ""},
    };
    for (const Case& c : cases) {
        CMemoryContainer data;
        // The container starts with 7 bytes and its position at 3, so a failed load has to empty
        // and rewind it; leaving it untouched would fail the checks below.
        data.SetLength(7);
        data.SetReadPosition(3);
        EXPECT_EQ(process->LoadPrefsData(CString(), CString(), CString(c.name), data, false), c.answer) << c.name;
        EXPECT_EQ(data.GetPosition(), 0u) << c.name;
        EXPECT_EQ(Bytes(data), c.bytes) << c.name;
    }
}

TEST_F(ProcessServices, PreferencesSaveReplacesTheFileWhole)
{
    CMemoryContainer data;
    // Seven bytes with a zero in the middle: saving must go by the container's length, not stop
    // after abc.
    const std::string bytes("abc\0def", 7);
    data.PutAt(bytes.data(), bytes.size(), 0);
    EXPECT_TRUE(process->SavePrefsData(CString(), CString(), CString("prefs"), data, false));
    EXPECT_EQ(Read("prefs"), bytes);

    CMemoryContainer empty;
    // Empty data is a valid thing to save. It replaces the seven bytes written above, so the file
    // must not keep its old content.
    EXPECT_TRUE(process->SavePrefsData(CString(), CString(), CString("prefs"), empty, false));
    EXPECT_EQ(Read("prefs"), "");

    mkdir((folder / "folder").c_str(), 0700);
    for (const char* bad : {"folder", "", "../escape", "a/b", "."})
        EXPECT_FALSE(process->SavePrefsData(CString(), CString(), CString(bad), data, false)) << bad;
    struct stat st {};
    // The refused name must not have left a file in the parent folder either.
    EXPECT_NE(stat((folder / "../escape").c_str(), &st), 0);

    // A folder that cannot be written keeps the old file as it was.
    Write("kept", "old");
    // Without write permission on the folder no file can be created or renamed in it, though the
    // old file itself is still writable. The expected failure thus shows that saving goes through
    // a new file instead of overwriting the old one in place.
    chmod(folder.Path().c_str(), 0500);
    const bool saved = process->SavePrefsData(CString(), CString(), CString("kept"), data, false);
    // Permission is restored before the checks, so the folder can be cleaned up even if one of
    // them fails.
    chmod(folder.Path().c_str(), 0700);
    // The superuser is not held back by permission bits, so the save may succeed there and nothing
    // is checked.
    if (geteuid() != 0) {
        EXPECT_FALSE(saved);
        EXPECT_EQ(Read("kept"), "old");
    }
    // No temporary files are left beside the preferences.
    std::vector<CVolEntry> entries = CDirectory(CString(folder.Path().c_str())).GetChildren();
    // A leading dot is what marks a leftover here; none of the names saved by this test begins
    // with one.
    for (const CVolEntry& e : entries)
        EXPECT_NE(e.Name().GetUTF8String()[0], '.') << e.Name().GetUTF8String();
}

TEST_F(ProcessServices, IdentityAnswers)
{
    // The index is the kind passed in. Kinds 0 and 1 share a name, and 8, past the special kinds,
    // gets that same name.
    const char* classes[] = {"Kalvex_WindowClass",   "Kalvex_WindowClass",   "Kalvex_ModalClass",
                             "Kalvex_FloatingClass", "Kalvex_PopupClass",    "Kalvex_LayeredClass",
                             "Kalvex_MDIFrameClass", "Kalvex_MDIChildClass", "Kalvex_WindowClass"};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(process->GetWindowClassName(i), CString(classes[i])) << i;
    // Kind 5 answers the same signature as kind 0.
    const unsigned int signatures[] = {0x4B77696E, 0x4B6D7677, 0x4B63746C, 0x4B706F70, 0x4B636278, 0x4B77696E};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(process->GetWindowSignature(i), signatures[i]) << i;
    // Starts with text in it, so an empty result proves that the call cleared the string.
    CString name("x");
    process->GetProcessName(name);
    EXPECT_TRUE(name.IsEmpty());
    EXPECT_DOUBLE_EQ(process->GetBrightness(), 1.0);
    EXPECT_EQ(process->GetFontTheme(), 0);
    EXPECT_EQ(process->GetColorTheme(), 2);
    EXPECT_FALSE(process->IsSelfLocalized());
    EXPECT_EQ(process->DefaultDocModalOwner(), process.get());
    CPixBufPool* pool = process->GetPixBufPool();
    ASSERT_NE(pool, nullptr);
    // The pool is made once and shared: asking again gives the same object.
    EXPECT_EQ(process->GetPixBufPool(), pool);
}

// A null answer is not remembered, so two calls ask the factory twice. The menu bar, which does
// get made, is kept, and two calls ask once.
TEST_F(ProcessServices, FactoriesAnsweringNoneAreAskedAgain)
{
    EXPECT_EQ(process->GetTaskStack(), nullptr);
    EXPECT_EQ(process->GetTaskStack(), nullptr);
    EXPECT_EQ(process->stackRequests, 2);
    CMenuBar* bar = process->GetMainMenuBar();
    EXPECT_EQ(process->GetMainMenuBar(), bar);
    EXPECT_EQ(process->barRequests, 1);
}

TEST_F(ProcessServices, UndoAndRedoGoThroughTheTaskStack)
{
    // The commands differ in what they need: undo and step backward want canUndo, redo wants
    // canRedo, and the toggle is happy with canRedo alone. Step forward with just an undo
    // available does nothing.
    struct Case {
        CItemID command;
        bool canUndo, canRedo;
        const char* log; // what the stack did; empty: not handled here
    } cases[] = {
        {kCmnd_Undo, true, false, "u"},         {kCmnd_Undo, false, true, ""},
        {kCmnd_StepBackward, true, false, "u"}, {kCmnd_Redo, false, true, "r"},
        {kCmnd_StepForward, true, false, ""},   {kCmnd_UndoRedo, false, true, "t"},
        {kCmnd_UndoRedo, false, false, ""},
    };
    for (const Case& c : cases) {
        TaskStack stack;
        stack.canUndo = c.canUndo;
        stack.canRedo = c.canRedo;
        // A new process for each case, because a task stack once made is kept and would still
        // carry the flags of the case before.
        ServicesProcess p;
        p.giveStack = &stack;
        const bool handled = p.HandleCommand(CCommandMessage(ObjID(c.command)));
        // The cast holds because MakeTaskStack above is what made this object.
        auto* made = static_cast<TaskStack*>(p.GetTaskStack());
        EXPECT_EQ(made->log, c.log);
        // Handled must go together with an action: an empty log means the command was passed on.
        EXPECT_EQ(handled, *c.log != 0);
    }
    // Without a task stack they fall through.
    EXPECT_FALSE(process->HandleCommand(CCommandMessage(ObjID(kCmnd_Undo))));
}

TEST_F(ProcessServices, MenuItemsTakeTheTaskStacksTexts)
{
    // The toggle takes its text from the side that lastCanUndo names: with both available it shows
    // Undo A when true and Redo B when false. A null text leaves the label at item, even when the
    // item is enabled.
    struct Case {
        CItemID item;
        bool canUndo, canRedo, lastCanUndo;
        const char *undo, *redo;
        bool enabled;
        const char* text;
    } cases[] = {
        {kCmnd_Undo, true, false, true, "Undo Move", nullptr, true, "Undo Move"},
        {kCmnd_Undo, false, false, true, nullptr, nullptr, false, "item"},
        {kCmnd_Redo, false, true, false, nullptr, "Redo Move", true, "Redo Move"},
        {kCmnd_UndoRedo, true, true, true, "Undo A", "Redo B", true, "Undo A"},
        {kCmnd_UndoRedo, true, true, false, "Undo A", "Redo B", true, "Redo B"},
        {kCmnd_StepBackward, true, false, true, nullptr, nullptr, true, "item"},
        {kCmnd_StepForward, true, false, true, nullptr, nullptr, false, "item"},
    };
    for (const Case& c : cases) {
        TaskStack stack;
        stack.canUndo = c.canUndo;
        stack.canRedo = c.canRedo;
        stack.lastCanUndo = c.lastCanUndo;
        stack.undoText = c.undo;
        stack.redoText = c.redo;
        ServicesProcess p;
        p.giveStack = &stack;
        // Menu items are looked after by the front process alone, as the second half of this test
        // shows.
        p.Resume(false); // the front process
        CTextItem item(CString("item"), c.item, kItem_NoDefaults);
        // True means that the item was dealt with, and that includes being disabled.
        EXPECT_TRUE(p.HandleMenu(CMenuMessage(c.item, &item, false)));
        EXPECT_EQ(item.IsEnabled(), c.enabled);
        EXPECT_EQ(item.GetText(), CString(c.text));
    }
    // Behind another process, or in the desktop's modal state, the items are left alone.
    TaskStack stack;
    stack.canUndo = true;
    stack.undoText = "Undo";
    ServicesProcess p;
    p.giveStack = &stack;
    CTextItem item(CString("item"), kCmnd_Undo, kItem_NoDefaults);
    p.Suspend();
    ASSERT_FALSE(p.IsFrontProcess());
    EXPECT_FALSE(p.HandleMenu(CMenuMessage(kCmnd_Undo, &item, false)));
    // In front again, so the modal hook is the single reason left for the next refusal.
    p.Resume(false);
    CProcess::GetHooks().desktopModal = [] { return true; };
    EXPECT_FALSE(p.HandleMenu(CMenuMessage(kCmnd_Undo, &item, false)));
    EXPECT_FALSE(item.IsEnabled());
}

TEST_F(ProcessServices, QuitInANestedRunClosesTheRunningExecutableAndItsOwners)
{
    // The owner hangs under the process and the child under the owner, which is the chain the quit
    // has to climb.
    CExecutable owner(process.get(), false, false);
    CExecutable child(&owner, false, false);
    owner.Open();
    Native::Timer quit(0.5, false,
                       [&](Native::Timer&) { process->ReceiveCommand(CCommandMessage(ObjID(kCmnd_Quit))); });
    // Must be scheduled before Run, which does not return until the child is closed; the quit then
    // arrives from inside that run.
    quit.Schedule(Native::kDefaultRunLoopMode);
    child.Run();
    // The run that was going has finished closing on return, while its owner has just been marked
    // as closing.
    EXPECT_TRUE(child.IsClosed());
    EXPECT_TRUE(owner.IsClosing());
}

TEST_F(ProcessServices, QuitInAModalRunOnlyMarksTheProcess)
{
    process->Open();
    // A second open executable, there to show that this kind of quit does not reach it.
    CExecutable other(process.get(), false, false);
    other.Open();
    Native::Window window({{10, 10}, {50, 50}});
    Native::Timer quit(0.5, false, [&](Native::Timer&) {
        // Inside the modal run no executable counts as running, so the quit has none to close.
        EXPECT_EQ(CExecutable::GetRunning(), nullptr);
        process->ReceiveCommand(CCommandMessage(ObjID(kCmnd_Quit)));
        // The quit does not end the modal run, so the timer stops it; otherwise RunModal would not
        // return.
        app->StopModal(1);
    });
    // The timer goes into the modal mode because that is the mode running during RunModal.
    quit.Schedule(Native::kModalPanelRunLoopMode);
    app->RunModal(window);
    EXPECT_TRUE(process->IsClosing());
    EXPECT_FALSE(other.IsClosing());
    // Takes back the closing mark left by the quit before the fixture destroys the process.
    process->SetClosing(false);
}

// A scripted window: its answers are fields and its calls are logged as words with a trailing
// space. By default it floats, is active and takes the mouse.
struct PaletteWindow : CProcessWindow {
    bool IsFloating() const override { return floating; }
    CProcessWindow* GetOwnerWindow() const override { return owner; }
    bool RetireTarget(bool) override
    {
        log += "retire ";
        return true;
    }
    void Select() override { log += "select "; }
    bool IsActive() const override { return active; }
    bool SupportsMouseEvents() const override { return mouse; }
    void GestureMagnify(const Native::Event&) override { log += "magnify "; }
    bool floating = true, active = true, mouse = true;
    CProcessWindow* owner = nullptr;
    std::string log;
};

TEST_F(ProcessServices, TheOKKeyInAFloatingPaletteReturnsToItsOwner)
{
    PaletteWindow owner, palette;
    palette.owner = &owner;
    // Whichever messenger is asked about, the palette is named as the window with the focus.
    CProcess::GetHooks().focusWindow = [&](CMessenger*) { return &palette; };
    const CKeyboardMessage ok(kMsg_KeyDown, CKeyboardKey(36, 13), CKeyboardMod(), CSystemTime());
    EXPECT_TRUE(process->HandleKeyboard(ok));
    EXPECT_EQ(palette.log, "retire ");
    EXPECT_EQ(owner.log, "select ");

    const CKeyboardMessage other(kMsg_KeyDown, CKeyboardKey(0, 'a'), CKeyboardMod(), CSystemTime());
    EXPECT_FALSE(process->HandleKeyboard(other));
    // The same key in a window that does not float is passed on, so it is the floating that makes
    // the difference.
    palette.floating = false;
    EXPECT_FALSE(process->HandleKeyboard(ok));
    // Still one entry: neither of the two refused keys touched the palette.
    EXPECT_EQ(palette.log, "retire ");
}

TEST_F(ProcessServices, GesturesReachOnlyActiveWindowsThatTakeTheMouse)
{
    struct Case {
        bool active, mouse, reached;
    } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
    for (const Case& c : cases) {
        PaletteWindow window;
        window.active = c.active;
        window.mouse = c.mouse;
        // The hook refers to this pass's window, so it is set anew for each case.
        CProcess::GetHooks().windowFromPoint = [&](const CPointD&) { return &window; };
        Native::Event magnify;
        magnify.type = Native::EventType::Magnify;
        process->GestureMagnify(magnify);
        // Compares two truths, so it fails both when a gesture is missed and when one arrives
        // unwanted.
        EXPECT_EQ(window.log == "magnify ", c.reached) << c.active << c.mouse;
    }
    // With no window under the point the gesture must simply be dropped.
    CProcess::GetHooks().windowFromPoint = [](const CPointD&) { return nullptr; };
    process->GestureMagnify(Native::Event());
}

// A focus under the process that records the commands it gets.
class CommandFocus : public CMessenger {
public:
    explicit CommandFocus(CMessenger* supervisor)
    {
        SetSupervisor(supervisor);
        InitCanFlags(true, true);
    }
    // Answers true for everything, so a quit command is recorded here and does not go on to the
    // process, which would start closing in the middle of a test.
    bool HandleCommand(const CCommandMessage& m) override
    {
        ids.push_back(m.ID().GetValue());
        return true;
    }
    bool HandleKeyboard(const CKeyboardMessage&) override { return takeKeys; }
    std::vector<unsigned int> ids;
    bool takeKeys = true;
};

TEST_F(ProcessServices, HostCommandsBecomeCommandsToTheFocus)
{
    CommandFocus focus(process.get());
    ASSERT_TRUE(focus.BecomeBullseye(true));
    const struct {
        const char* code;
        CItemID id;
    } cases[] = {{"abou", kCmnd_About},     {"clea", kCmnd_Clear},       {"copy", kCmnd_Copy}, {"cut ", kCmnd_Cut},
                 {"past", kCmnd_Paste},     {"pref", kCmnd_Preferences}, {"quit", kCmnd_Quit}, {"redo", kCmnd_Redo},
                 {"sall", kCmnd_SelectAll}, {"undo", kCmnd_Undo}};
    for (const auto& c : cases) {
        // Packs the four characters with the first in the highest byte: copy becomes 0x636F7079.
        // Shorter words are padded with a space, as in the entry for cut.
        const unsigned int code =
            unsigned(c.code[0]) << 24 | unsigned(c.code[1]) << 16 | unsigned(c.code[2]) << 8 | unsigned(c.code[3]);
        EXPECT_TRUE(process->HandleHICommand(code)) << c.code;
        EXPECT_EQ(focus.ids.back(), c.id.GetValue()) << c.code;
    }
    // A code outside the table is refused.
    EXPECT_FALSE(process->HandleHICommand(0x61626364));
    bool enabled = true;
    // This is the quit code from the table. The flag starts as true, so the check below proves
    // that the call writes false into it and does not merely leave it.
    EXPECT_FALSE(process->UpdateHICommand(0x71756974, enabled));
    EXPECT_FALSE(enabled);

    THandlerInfo info;
    EXPECT_EQ(process->HandleAppQuit(info), 0);
    EXPECT_EQ(focus.ids.back(), kCmnd_Quit.GetValue());
    // Zero is the answer for a handled event. A mouse down is taken, while the mouse up is handed
    // back as not handled.
    EXPECT_EQ(process->HandleMouseDown(info), 0);
    EXPECT_EQ(process->HandleMouseUp(info), CProcess::kEventNotHandled);

    Native::Event key;
    key.type = Native::EventType::KeyDown;
    key.keyCode = 0;
    key.characters = u"a";
    info.event = std::make_shared<Native::Event>(key);
    EXPECT_EQ(process->HandleRawKeyDown(info), 0);
    // Now the focus declines keys, and the refusal must come through as the not-handled answer.
    focus.takeKeys = false;
    EXPECT_EQ(process->HandleRawKeyRepeat(info), CProcess::kEventNotHandled);
    // The focus is a local, so it gives up its place before it is destroyed.
    focus.RetireBullseye(true);
}

struct OldDelegate : Native::ApplicationDelegate {
    void ApplicationWillHide() override { ++hides; }
    void ApplicationDidChangeScreenParameters() override { ++screens; }
    int hides = 0, screens = 0;
};

TEST_F(ProcessServices, TheDelegateStandsInFrontOfThePreviousOneUntilRemoved)
{
    OldDelegate old;
    // A delegate must already be in place, so that there is one to forward to and to put back
    // later.
    Native::SetApplicationDelegate(&old);
    process->InstallEventHooks();
    Native::ApplicationDelegate* installed = Native::GetApplicationDelegate();
    EXPECT_NE(installed, &old);
    process->InstallEventHooks(); // made once
    EXPECT_EQ(Native::GetApplicationDelegate(), installed);

    int monitors = 0;
    CProcess::GetHooks().updateMonitors = [&] { ++monitors; };
    installed->ApplicationWillHide();
    // One notification has to reach both sides: the old delegate's counter and the process's
    // monitor hook.
    Native::NotifyScreenParametersChanged();
    EXPECT_EQ(old.hides, 1);
    EXPECT_EQ(old.screens, 1);
    EXPECT_EQ(monitors, 1);
    // The hook refers to a local counter and has served its purpose.
    CProcess::GetHooks().updateMonitors = nullptr;

    // Activation resumes and suspends the process.
    Native::SetApplicationActive(false);
    EXPECT_FALSE(process->IsFrontProcess());
    Native::SetApplicationActive(true);
    EXPECT_TRUE(process->IsFrontProcess());

    // Quit from the application menu reaches the process's own quit handling.
    {
        CommandFocus focus(process.get());
        ASSERT_TRUE(focus.BecomeBullseye(true));
        // The focus swallows the quit, so the process stays open for the steps that follow.
        installed->HandleApplicationQuit();
        EXPECT_EQ(focus.ids, (std::vector<unsigned int>{kCmnd_Quit.GetValue()}));
        focus.RetireBullseye(true);
    }

    process->RemoveEventHooks();
    EXPECT_EQ(Native::GetApplicationDelegate(), &old);
    EXPECT_FALSE(process->EventHooksInstalled());
    // Installed a second time so that destruction, and not RemoveEventHooks, has to restore the
    // old delegate.
    process->InstallEventHooks();
    process.reset(); // going, it puts the previous delegate back
    EXPECT_EQ(Native::GetApplicationDelegate(), &old);
    // The old delegate is a local and must not stay registered after the test.
    Native::SetApplicationDelegate(nullptr);
}

} // namespace
