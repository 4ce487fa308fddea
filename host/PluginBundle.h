#pragma once
// A plug-in bundle: NAME.plugin/ holding NAME.so, which exports EntryFI, and Resources/.
// The library is opened from the bundle's own path only (never searched for), with
// every symbol bound at once and kept to itself.
#include <string>

#include "hostapi/FilterRecord.h"

namespace Host {

class PluginBundle {
public:
    // Throws HostFailure when the bundle, its library or its entry is missing.
    explicit PluginBundle(const std::string& bundlePath);
    ~PluginBundle();
    PluginBundle(const PluginBundle&) = delete;
    PluginBundle& operator=(const PluginBundle&) = delete;

    PluginEntryProc Entry() const { return entry_; }
    const std::string& LibraryPath() const { return library_; }
    void* Handle() const { return handle_; }
    // A routine the library exports besides its entry, or null.
    void* Routine(const char* name) const;

    // NAME.so inside NAME.plugin, from the bundle's canonical path.
    static std::string LibraryIn(const std::string& bundlePath);

private:
    std::string library_;
    void* handle_ = nullptr;
    PluginEntryProc entry_ = nullptr;
};

} // namespace Host
