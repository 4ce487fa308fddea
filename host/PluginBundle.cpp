#include "host/PluginBundle.h"

#include <dlfcn.h>
#include <stdlib.h>
#include <sys/stat.h>

#include "host/HostFailure.h"

namespace Host {

std::string PluginBundle::LibraryIn(const std::string& bundlePath)
{
    char* real = realpath(bundlePath.c_str(), nullptr);
    if (!real)
        throw HostFailure(bundlePath + ": no such plug-in bundle");
    std::string folder = real;
    free(real);
    struct stat st;
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        throw HostFailure(bundlePath + ": not a plug-in bundle");
    std::string name = folder.substr(folder.rfind('/') + 1);
    const std::string suffix = ".plugin";
    if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        throw HostFailure(bundlePath + ": a plug-in bundle's name ends in .plugin");
    return folder + "/" + name.substr(0, name.size() - suffix.size()) + ".so";
}

PluginBundle::PluginBundle(const std::string& bundlePath) : library_(LibraryIn(bundlePath))
{
    // An absolute path: the loader opens exactly this file. A plug-in leaves its run
    // loop's sources and timers in the process's main context, which outlives the
    // bundle object: its code stays mapped until the process ends.
    handle_ = dlopen(library_.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle_) {
        const char* why = dlerror();
        throw HostFailure(library_ + ": cannot load the plug-in: " + (why ? why : "unknown reason"));
    }
    void* entry = dlsym(handle_, kPluginEntryName);
    if (!entry) {
        dlclose(handle_);
        throw HostFailure(library_ + ": the plug-in has no " + kPluginEntryName);
    }
    entry_ = reinterpret_cast<PluginEntryProc>(entry);
}

void* PluginBundle::Routine(const char* name) const
{
    return dlsym(handle_, name);
}

PluginBundle::~PluginBundle()
{
    if (handle_)
        dlclose(handle_);
}

} // namespace Host
