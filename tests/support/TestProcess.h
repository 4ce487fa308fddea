#pragma once
// The framework's process for tests, with a settable translation answer,
// self-localisation and resources folder, and a step that runs one queued event as
// the run loop's observer would.

#include <string>

#include "framework/foundation/CString.h"
#include "framework/ui/CProcess.h"

namespace TestSupport {

class TestProcess : public Kalvex::CProcess {
public:
    explicit TestProcess(bool canBullseye = true) : CProcess(false)
    {
        if (!canBullseye)
            InitCanFlags(true, false);
    }

    bool IsSelfLocalized() override { return selfLocalized; }
    bool TranslateTokstring(Kalvex::CString& text) override
    {
        ++translations;
        if (!translation)
            return false;
        text = Kalvex::CString(translation);
        return true;
    }
    std::string PluginResourcesPath() override { return resourcesPath; }

    // Runs the next event; false when none was queued.
    bool DispatchOne()
    {
        if (!NextProcessEvent())
            return false;
        DispatchProcessEvent();
        return true;
    }
    std::size_t QueuedEvents() const { return CountProcessEvents(); }

    bool selfLocalized = false;
    const char* translation = nullptr; // null: the host has no translation
    int translations = 0;
    std::string resourcesPath;
};

} // namespace TestSupport
