/*
 * Checks URLs and files, turns them into an argument list and starts a desktop program with it.
 * OpenURL, OpenWithApplication and RevealEntry refuse bad input first and then pass their list to
 * Launch. Launch calls the installed handler or, when that is empty, SpawnDetached. The handler is
 * the only shared state, and gHandlerLock guards it.
 */
#include "platform/system/Launcher.h"

#include <sys/stat.h>
#include <unistd.h>

#include <glib.h>

#include <mutex>

namespace Native {

namespace {

int SpawnDetached(const std::vector<std::string>& argv)
{
    if (argv.empty())
        return kErrParam;
    // The array only borrows the characters of argv's strings, which must stay unchanged until the
    // spawn call returns; glib finds its end by the null added last.
    std::vector<gchar*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv)
        args.push_back(const_cast<gchar*>(a.c_str()));
    args.push_back(nullptr);
    GError* error = nullptr;
    // Without DO_NOT_REAP_CHILD glib detaches the child, so nothing is left to reap.
    const auto flags = static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL
                                                | G_SPAWN_STDERR_TO_DEV_NULL | G_SPAWN_STDIN_FROM_DEV_NULL);
    if (!g_spawn_async(nullptr, args.data(), nullptr, flags, nullptr, nullptr, nullptr, &error)) {
        // A glib error code has a meaning only within its domain, so both are compared.
        const bool missing = error && error->domain == G_SPAWN_ERROR && error->code == G_SPAWN_ERROR_NOENT;
        g_clear_error(&error);
        return missing ? kErrNotFound : kErrIO;
    }
    return kFileNoError;
}

std::mutex gHandlerLock;
LaunchHandler gHandler;

int Launch(const std::vector<std::string>& argv)
{
    // The handler is copied under the lock and called after its release, so a handler may itself
    // call SetLaunchHandler without a deadlock.
    LaunchHandler handler;
    {
        std::lock_guard<std::mutex> lock(gHandlerLock);
        handler = gHandler;
    }
    return handler ? handler(argv) : SpawnDetached(argv);
}

// Only the text is folded to lower case, so the prefix must be given in lower case.
bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    for (std::size_t i = 0; prefix[i]; ++i) {
        if (i >= text.size() || g_ascii_tolower(text[i]) != prefix[i])
            return false;
    }
    return true;
}

bool IsFileURL(const std::string& url)
{
    return IsOpenableURL(url) && StartsWithNoCase(url, "file:");
}

bool EndsWith(const std::string& text, const char* suffix)
{
    const std::string s(suffix);
    // The length test comes first because the subtraction would wrap for a text shorter than the
    // suffix.
    return text.size() >= s.size() && text.compare(text.size() - s.size(), s.size(), s) == 0;
}

} // namespace

void SetLaunchHandler(LaunchHandler handler)
{
    std::lock_guard<std::mutex> lock(gHandlerLock);
    gHandler = std::move(handler);
}

bool IsOpenableURL(const std::string& url)
{
    // The unsigned type makes bytes from 0x80 up compare as large values instead of negative ones.
    for (unsigned char c : url) {
        if (c <= 0x20 || c >= 0x7F)
            return false;
    }
    if (StartsWithNoCase(url, "https://")) {
        const std::size_t hostEnd = url.find_first_of("/?#", 8);
        return (hostEnd == std::string::npos ? url.size() : hostEnd) > 8;
    }
    if (StartsWithNoCase(url, "file://")) {
        // file:///path or file://host/path
        return url.find('/', 7) != std::string::npos;
    }
    return false;
}

int OpenURL(const std::string& url)
{
    if (!IsOpenableURL(url))
        return kErrParam;
    return Launch({"xdg-open", url});
}

int OpenWithApplication(const std::vector<std::string>& documentURLs, const FileRef& application)
{
    if (documentURLs.empty())
        return kErrParam;
    // Every URL is checked before anything starts, so a single bad one refuses the whole call.
    for (const std::string& url : documentURLs) {
        if (!IsFileURL(url))
            return kErrParam;
    }
    CatalogInfo info;
    if (const int result = GetCatalogInfo(application, info))
        return result;
    if (info.nodeFlags & kNodeIsDirectory)
        return kErrNotAFile;
    std::vector<std::string> argv;
    // A desktop entry describes a program and is not run itself, so gio launches it; anything else
    // must be executable by this process. The suffix is matched with its case.
    if (EndsWith(application.path, ".desktop")) {
        argv = {"gio", "launch", application.path};
    } else {
        if (access(application.path.c_str(), X_OK) != 0)
            return kErrAccessDenied;
        argv = {application.path};
    }
    argv.insert(argv.end(), documentURLs.begin(), documentURLs.end());
    return Launch(argv);
}

int RevealEntry(const FileRef& entry)
{
    FileRef parent;
    CatalogInfo info;
    if (const int result = GetCatalogInfo(entry, info, &parent))
        return result;
    const std::string url = FileURL(parent);
    if (url.empty())
        return kErrNotFound;
    return Launch({"xdg-open", url});
}

} // namespace Native
