#pragma once
// The framework as a stand-alone application: the application process keeps a
// current document, installs its main menu bar while open, answers the system's
// application events and runs until it closes. KalvexMain is the program's main.

#include <string>
#include <vector>

#include "framework/foundation/CAppleEvent.h"
#include "framework/ui/CProcess.h"

namespace Kalvex {

class CDocument;
class CFile;
class CMenuBarDesktop;

// An event descriptor whose direct parameter is a list of file paths (the files of
// the command line); none when the event has no direct parameter.
class CAppleEventFileList : public CAppleEventDescriptor {
public:
    CAppleEventFileList() = default;
    explicit CAppleEventFileList(std::vector<std::string> paths) : paths_(std::move(paths)), hasList_(true) {}
    bool HasMissedKeywords() const override { return false; }
    // False without a direct parameter.
    bool GetDirectList(std::vector<std::string>& paths) const
    {
        if (!hasList_)
            return false;
        paths = paths_;
        return true;
    }

private:
    std::vector<std::string> paths_;
    bool hasList_ = false;
};

class CApplication : public CProcess {
public:
    CApplication();
    ~CApplication() override;

    static CApplication* Get() { return application_; }
    // The program's factory; without one there is no application.
    using Factory = CApplication* (*)();
    static void SetFactory(Factory factory) { factory_ = factory; }
    static CApplication* Create() { return factory_ ? factory_() : nullptr; }
    static int GetArgc() { return argc_; }
    static char** GetArgv() { return argv_; }
    static void SetArguments(int argc, char** argv)
    {
        argc_ = argc;
        argv_ = argv;
    }
    static int GetMainResult() { return mainResult_; }
    static void SetMainResult(int result) { mainResult_ = result; }
    static const char* GetCmndLine() { return nullptr; }

    COSWindow OSWindowOwner() const override;
    virtual CDocument* GetCurrentDocument() const { return currentDocument_; }
    virtual void SetCurrentDocument(CDocument* document);
    virtual void SelectDocument(CDocument* document);
    virtual void VoidDocument(CDocument* document);
    virtual void HandleOpenApplication() {}
    virtual void HandleReopenApplication();
    virtual void HandleQuitApplication();
    virtual void HandleOpenFile(const CFile&) {}
    virtual void HandlePrintFile(const CFile&) {}
    virtual bool InitInstance() { return true; }
    virtual void Initialize() {}
    virtual void Start() { Run(); }
    virtual void Exit() {}
    virtual void Main();
    virtual bool HandleAEOpenApplication(const CAppleEventMessage& message);
    virtual bool HandleAEQuitApplication(const CAppleEventMessage& message);
    virtual bool HandleAEOpenDocuments(const CAppleEventMessage& message);
    virtual bool HandleAEPrintDocuments(const CAppleEventMessage& message);
    virtual bool HandleAEReopenApplication(const CAppleEventMessage& message);
    bool HandleApple(const CAppleEventMessage& message) override;
    virtual void CurrentDocumentChanged(CDocument*, CDocument*) {}

    CExecutable* DefaultWindowOwner() const override;
    CExecutable* DefaultFloaterOwner() const override { return DefaultWindowOwner(); }
    CExecutable* DefaultDocumentOwner() const override { return const_cast<CApplication*>(this); }
    CExecutable* DefaultDocModalOwner() const override;
    void RunExecute() override { CExecutable::RunExecute(); }
    void DoOpen() override;
    void DoClose() override;
    CString GetWindowClassName(int windowClass) override;
    unsigned int GetWindowSignature(int signature) override;
    int GetFontTheme() override { return 1; }
    bool UpdateHICommand(unsigned int commandID, bool& enabled) override;
    int HandleAppQuit(THandlerInfo& info) override;

    // The desktop that shows the bar; the application's own stand-in without one.
    static void SetMenuBarDesktop(CMenuBarDesktop* desktop) { menuBarDesktop_ = desktop; }

private:
    bool HandleDocuments(const CAppleEventMessage& message, bool print);
    // The command line's files as an open-documents event, else an open-application one.
    void SendLaunchEvent();

    CDocument* currentDocument_ = nullptr;
    CMenuBarDesktop* shownOn_ = nullptr;
    static inline CApplication* application_ = nullptr;
    static inline Factory factory_ = nullptr;
    static inline int argc_ = 0;
    static inline char** argv_ = nullptr;
    static inline int mainResult_ = 0;
    static inline CMenuBarDesktop* menuBarDesktop_ = nullptr;
};

// The program's main: starts the framework, makes the application through the
// factory, runs it, and disposes the framework; answers the main result.
int KalvexMain(int argc, char** argv);

} // namespace Kalvex
