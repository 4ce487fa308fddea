#pragma once
// What the shared application tells its delegate: launching, activation, hiding and
// screen changes; and the folders of the bundle that holds the running code. Not
// retained: a delegate clears itself before it goes.
#include <string>

namespace Native {

struct Event;

class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    virtual void ApplicationWillFinishLaunching() {}
    virtual void ApplicationDidBecomeActive() {}
    virtual void ApplicationDidResignActive() {}
    virtual void ApplicationWillHide() {}
    virtual void ApplicationWillUnhide() {}
    virtual void ApplicationDidChangeScreenParameters() {}
    // The application menu's Quit entry.
    virtual void HandleApplicationQuit() {}
    // Each event the application sends, before its window or a modal run sees it.
    virtual void ApplicationWillSendEvent(const Event&) {}
};

ApplicationDelegate* GetApplicationDelegate();
void SetApplicationDelegate(ApplicationDelegate* delegate);

// Activation: the desktop follows the focus of the application's windows; headless
// (and tests) switch it here. The delegate hears each change.
void SetApplicationActive(bool active);
// Makes the application the active one (the delegate hears) and brings its windows,
// or only its front window, to the front, the front one taking the keyboard.
void ActivateApplication(bool allWindows);
// Tells the delegate the screens changed.
void NotifyScreenParametersChanged();

// The bundle holding the running code: the folder of the shared library (or program)
// that contains this layer, and its "Resources" folder. Empty when it cannot be told.
std::string CodeBundlePath();
std::string CodeBundleResourcesPath();
// The main bundle: the running program's folder and its "Resources" folder.
std::string MainBundlePath();
std::string MainBundleResourcesPath();
// The running program's file name, without its folder.
std::string MainBundleExecutableName();

} // namespace Native
