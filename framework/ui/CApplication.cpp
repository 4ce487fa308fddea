/*
 * Runs the application from the program's entry to its exit. KalvexMain starts the framework, has
 * the factory build the application and calls Main, which goes through InitInstance, Initialize,
 * Start and Exit in that order. DoOpen puts the main menu bar on a desktop and then sends the
 * launch to the focused messenger as an Apple event. HandleApple sorts such events by id into
 * virtual handlers, which check the parameters before calling the hooks a subclass overrides. The
 * current document, when there is one, supplies the owner for new windows and modal dialogs.
 */
#include "framework/ui/CApplication.h"

#include "framework/foundation/CFile.h"
#include "framework/foundation/CMessage.h"
#include "framework/foundation/KalvexStartup.h"
#include "framework/ui/CDocument.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/CMenuBar.h"
#include "framework/ui/CSystemAlert.h"
#include "framework/ui/CallbackGuard.h"
#include "platform/ui/Application.h"

namespace Kalvex {

namespace {

// Packs four letters into one number, first letter highest: "quit" gives 0x71756974. The array
// type admits just four characters and the terminator. The cast to an unsigned byte keeps a
// character above 127 from spreading its sign into the higher bytes.
constexpr unsigned int Code(const char (&c)[5])
{
    return (unsigned(std::uint8_t(c[0])) << 24) | (unsigned(std::uint8_t(c[1])) << 16)
        | (unsigned(std::uint8_t(c[2])) << 8) | unsigned(std::uint8_t(c[3]));
}

// Linux shows no global menu bar: the application's own desktop only links the bar.
class ApplicationDesktop : public CMenuBarDesktop {
public:
    void RedrawMenuBar(bool) override {}
    void RemoveMenuBar() override
    {
        if (bar)
            bar->SetDesktop(nullptr);
        bar = nullptr;
    }
    // Not owned; DoOpen sets it to the bar being shown.
    CMenuBar* bar = nullptr;
};

ApplicationDesktop& OwnDesktop()
{
    // Allocated once and not deleted, so a menu bar destroyed during static destruction can still
    // reach its desktop.
    static auto* desktop = new ApplicationDesktop;
    return *desktop;
}

} // namespace

CApplication::CApplication() : CProcess(true)
{
    application_ = this;
    CSystemAlertUI::InstallIfNone();
    InstallEventHooks();
}

CApplication::~CApplication()
{
    RemoveEventHooks();
    // An application that is no longer the registered one leaves the pointer to the newer one
    // alone.
    if (application_ == this)
        application_ = nullptr;
}

COSWindow CApplication::OSWindowOwner() const
{
    if (currentDocument_)
        if (CDocumentWindowLink* window = currentDocument_->GetDocumentWindow())
            return window->OSWindow();
    return CProcess::OSWindowOwner();
}

// The field changes before the hook runs, so an override of CurrentDocumentChanged already sees
// the new document through GetCurrentDocument. Setting the same document again sends no
// notification.
void CApplication::SetCurrentDocument(CDocument* document)
{
    if (document == currentDocument_)
        return;
    CDocument* old = currentDocument_;
    currentDocument_ = document;
    CurrentDocumentChanged(document, old);
}

// Works on the document's window alone; currentDocument_ is not changed here.
void CApplication::SelectDocument(CDocument* document)
{
    if (document)
        if (CDocumentWindowLink* window = document->GetDocumentWindow())
            window->Select();
}

// Drops the reference to a document that must no longer be current. It goes through
// SetCurrentDocument so the change is still announced; any other document is ignored.
void CApplication::VoidDocument(CDocument* document)
{
    if (document == currentDocument_)
        SetCurrentDocument(nullptr);
}

void CApplication::HandleReopenApplication()
{
    if (currentDocument_)
        if (CDocumentWindowLink* window = currentDocument_->GetDocumentWindow())
            if (window->IsCollapsed())
                window->Normalize();
}

// Quitting travels as an ordinary quit command from the focused messenger, so whatever handles
// that command also serves the system's request. Without a focus nothing is sent.
void CApplication::HandleQuitApplication()
{
    if (CMessenger* focus = CMessenger::Bullseye())
        focus->ReceiveCommand(CCommandMessage(this, CObjID::FromValue(kCmnd_Quit.GetValue())));
}

// When InitInstance answers false, Initialize, Start and Exit are all skipped.
void CApplication::Main()
{
    GuardedCall([&] {
        if (!InitInstance())
            return;
        Initialize();
        Start();
        Exit();
    });
}

// True means the event is dealt with, even when the parameter check fails and the hook is not
// called; HandleApple then does not pass it to CProcess. The quit and reopen handlers follow the
// same rule.
bool CApplication::HandleAEOpenApplication(const CAppleEventMessage& message)
{
    if (message.GetEvent().GotRequiredParams())
        HandleOpenApplication();
    return true;
}

bool CApplication::HandleAEQuitApplication(const CAppleEventMessage& message)
{
    if (message.GetEvent().GotRequiredParams())
        HandleQuitApplication();
    return true;
}

bool CApplication::HandleAEReopenApplication(const CAppleEventMessage& message)
{
    if (message.GetEvent().GotRequiredParams())
        HandleReopenApplication();
    return true;
}

bool CApplication::HandleAEOpenDocuments(const CAppleEventMessage& message)
{
    return HandleDocuments(message, false);
}
bool CApplication::HandleAEPrintDocuments(const CAppleEventMessage& message)
{
    return HandleDocuments(message, true);
}

bool CApplication::HandleDocuments(const CAppleEventMessage& message, bool print)
{
    const auto* list = dynamic_cast<const CAppleEventFileList*>(message.GetEvent().EventDescriptor());
    std::vector<std::string> paths;
    // A descriptor of another type, or a list without a direct parameter, ends the event as
    // handled with no file opened.
    if (!list || !list->GetDirectList(paths))
        return true;
    if (!message.GetEvent().GotRequiredParams())
        return true;
    for (const std::string& path : paths) {
        CString text;
        text.AssignUTF8(reinterpret_cast<const unsigned char*>(path.data()), unsigned(path.size()));
        CFile file;
        // Just the conversion to a file is guarded: a bad path is skipped and the rest still open,
        // while an exception from the open or print hook ends the loop.
        try {
            file = CFile(text);
        } catch (...) {
            continue; // not a file
        }
        if (print)
            HandlePrintFile(file);
        else
            HandleOpenFile(file);
    }
    return true;
}

bool CApplication::HandleApple(const CAppleEventMessage& message)
{
    if (message.GetEventClass() == Code("aevt")) {
        const unsigned int id = message.GetEventID();
        bool handled = false;
        if (id == Code("oapp"))
            handled = HandleAEOpenApplication(message);
        else if (id == Code("quit"))
            handled = HandleAEQuitApplication(message);
        else if (id == Code("odoc"))
            handled = HandleAEOpenDocuments(message);
        else if (id == Code("pdoc"))
            handled = HandleAEPrintDocuments(message);
        else if (id == Code("rapp"))
            handled = HandleAEReopenApplication(message);
        // An override that answers false lets the event go on to CProcess, as do unknown ids and
        // other event classes.
        if (handled)
            return true;
    }
    return CProcess::HandleApple(message);
}

CExecutable* CApplication::DefaultWindowOwner() const
{
    if (currentDocument_)
        return currentDocument_;
    return CProcess::DefaultWindowOwner();
}

CExecutable* CApplication::DefaultDocModalOwner() const
{
    if (currentDocument_)
        return currentDocument_;
    return CProcess::DefaultDocModalOwner();
}

// The executable is opened first; if installing the bar or sending the launch event throws, it is
// closed again and the exception passed on.
void CApplication::DoOpen()
{
    CExecutable::DoOpen();
    try {
        if (CMenuBar* bar = GetMainMenuBar()) {
            CMenuBarDesktop* desktop = menuBarDesktop_ ? menuBarDesktop_ : &OwnDesktop();
            if (desktop == &OwnDesktop()) {
                if (OwnDesktop().bar && OwnDesktop().bar != bar)
                    OwnDesktop().bar->Detach();
                OwnDesktop().bar = bar;
            }
            bar->InstallOn(desktop);
            // Remembered because SetMenuBarDesktop may name another desktop before DoClose.
            shownOn_ = desktop;
            UpdateMainMenuBar(false, true);
        }
        // Sent last, so the menu bar is in place when the launch handlers run.
        SendLaunchEvent();
    } catch (...) {
        CExecutable::DoClose();
        throw;
    }
}

void CApplication::DoClose()
{
    CMenuBar* bar = GetMainMenuBar();
    // A bar that has since moved to another desktop is left where it is.
    if (bar && shownOn_ && bar->GetDesktop() == shownOn_)
        bar->Detach();
    shownOn_ = nullptr;
    CExecutable::DoClose();
}

void CApplication::SendLaunchEvent()
{
    std::vector<std::string> files;
    // Starts at 1 to pass over the program name: "prog a.txt b.txt" becomes an odoc event with two
    // paths, "prog" alone an oapp event. Null entries are skipped.
    for (int i = 1; i < argc_ && argv_; ++i)
        if (argv_[i])
            files.emplace_back(argv_[i]);
    CMessenger* focus = CMessenger::Bullseye();
    if (!focus)
        return;
    const CAppleEvent reply;
    if (files.empty()) {
        const CAppleEventFileList none;
        focus->ReceiveApple(CAppleEventMessage(Code("aevt"), Code("oapp"), CAppleEvent(&none), reply));
    } else {
        const CAppleEventFileList list(std::move(files));
        focus->ReceiveApple(CAppleEventMessage(Code("aevt"), Code("odoc"), CAppleEvent(&list), reply));
    }
}

CString CApplication::GetWindowClassName(int windowClass)
{
    // Indexed from class 2: class 2 gives the modal name, class 7 the MDI child name, and values
    // outside 2 to 7 the plain window class.
    static const char* const kNames[] = {"KalvexApp_ModalClass",    "KalvexApp_FloatingClass",
                                         "KalvexApp_PopupClass",    "KalvexApp_LayeredClass",
                                         "KalvexApp_MDIFrameClass", "KalvexApp_MDIChildClass"};
    if (windowClass >= 2 && windowClass <= 7)
        return CString(kNames[windowClass - 2]);
    return CString("KalvexApp_WindowClass");
}

unsigned int CApplication::GetWindowSignature(int signature)
{
    static const unsigned int kSignatures[] = {Code("KaWi"), Code("KaVw"), Code("KaCo"), Code("KaRp"), Code("KaCb")};
    // Values outside 0 to 4 get the same signature as 0.
    return signature >= 0 && signature <= 4 ? kSignatures[signature] : Code("KaWi");
}

// Quit and preferences are answered here as enabled, without asking CProcess.
bool CApplication::UpdateHICommand(unsigned int commandID, bool& enabled)
{
    if (commandID == Code("quit") || commandID == Code("pref")) {
        enabled = true;
        return true;
    }
    return CProcess::UpdateHICommand(commandID, enabled);
}

int CApplication::HandleAppQuit(THandlerInfo&)
{
    HandleQuitApplication();
    return 0;
}

// A factory that yields no application still leads to a regular dispose, and the main result is
// returned on every path, 0 unless someone set it.
int KalvexMain(int argc, char** argv)
{
    CApplication::SetArguments(argc, argv);
    if (Native::Application* app = Native::Application::Existing())
        app->DiscardEvents(Native::kAnyEvent);
    // Declared outside the try block so the handler can delete it.
    CApplication* application = nullptr;
    try {
        KalvexInitialize();
        application = CApplication::Create();
        if (application)
            application->Main();
        delete application;
        // Cleared so that a throw from KalvexDispose does not make the handler delete the
        // application twice.
        application = nullptr;
        KalvexDispose();
    } catch (...) {
        delete application;
        try {
            KalvexDispose();
        } catch (...) {}
    }
    return CApplication::GetMainResult();
}

} // namespace Kalvex
