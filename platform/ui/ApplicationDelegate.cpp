/*
 * Keeps the one application delegate and passes activation and screen changes on to it, and works
 * out the folders the code and the running program were loaded from. Activation goes through the
 * shared Application, which holds the active flag, so the first such call may create it. The path
 * functions keep no state and answer an empty string when the system lookup fails.
 */
#include "platform/ui/ApplicationDelegate.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace Native {

namespace {
ApplicationDelegate* delegate = nullptr;

// "/a/b" gives "/a", "/a" gives "/", and a path without a slash gives an empty string.
std::string Folder(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}
} // namespace

ApplicationDelegate* GetApplicationDelegate()
{
    return delegate;
}
// The pointer is only borrowed: nothing here deletes it, and null stops the notifications.
void SetApplicationDelegate(ApplicationDelegate* d)
{
    // Screen changes reach whichever delegate is in place from the first one on.
    static const int screens = Screens::AddChangeHandler([] { NotifyScreenParametersChanged(); });
    (void)screens;
    delegate = d;
}

void SetApplicationActive(bool active)
{
    Application& app = Application::Shared();
    if (app.IsActive() == active)
        return;
    // The flag changes before the delegate hears of it, so a callback that asks IsActive gets the
    // new state.
    app.SetActive(active);
    if (!delegate)
        return;
    if (active)
        delegate->ApplicationDidBecomeActive();
    else
        delegate->ApplicationDidResignActive();
}

void ActivateApplication(bool allWindows)
{
    SetApplicationActive(true);
    std::vector<Window*> windows;
    for (Window* w : OrderedWindows())
        if (!w->IsFloatingHelper())
            windows.push_back(w);
    if (windows.empty())
        return;
    // Back to front, so that the order stays as it was.
    if (allWindows)
        for (auto it = windows.rbegin(); it != windows.rend(); ++it)
            (*it)->OrderFront();
    windows.front()->Focus();
}

void NotifyScreenParametersChanged()
{
    if (delegate)
        delegate->ApplicationDidChangeScreenParameters();
}

std::string CodeBundlePath()
{
    Dl_info info{};
    // Looking up this function's own address finds the module it is linked into, a shared library
    // or the program itself.
    if (!dladdr(reinterpret_cast<void*>(&CodeBundlePath), &info) || !info.dli_fname)
        return std::string();
    char resolved[PATH_MAX];
    if (!realpath(info.dli_fname, resolved))
        return std::string();
    return Folder(resolved);
}

std::string CodeBundleResourcesPath()
{
    const std::string bundle = CodeBundlePath();
    return bundle.empty() ? bundle : bundle + "/Resources";
}

namespace {
std::string ProgramPath()
{
    char buffer[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    // readlink adds no terminating null, so the string is built from the returned length.
    return n > 0 ? std::string(buffer, std::size_t(n)) : std::string();
}
} // namespace

std::string MainBundlePath()
{
    return Folder(ProgramPath());
}

std::string MainBundleExecutableName()
{
    const std::string path = ProgramPath();
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string MainBundleResourcesPath()
{
    const std::string bundle = MainBundlePath();
    return bundle.empty() ? bundle : bundle + "/Resources";
}

} // namespace Native
