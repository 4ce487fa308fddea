#pragma once
// What the foundation needs of the process object, which lives in the layers above
// it: the process registers itself here when it is made and leaves when it dies.

#include <string>

namespace Kalvex {

class CMessenger;
class CProcessEvent;
class CString;

class CProcessInterface {
public:
    // The running process, or null before there is one.
    static CProcessInterface* Get() { return current_; }

    // The process as the top of the messenger tree.
    virtual CMessenger* ProcessMessenger() = 0;
    // Whether the process localises its own texts (asked once, then kept).
    virtual bool IsSelfLocalized() = 0;
    // Replaces a whole localisable text with its translation and answers true, or
    // answers false and leaves it alone.
    virtual bool TranslateTokstring(CString& text) = 0;
    // Takes ownership of the event (null is ignored) and queues it.
    virtual void PostProcessEvent(CProcessEvent* event) = 0;
    // Tells every queued event that the messenger is going away; drops those left invalid.
    virtual void VoidMessenger(CMessenger* messenger) = 0;
    // The plug-in's own resources folder as a UTF-8 path; empty when it cannot be found.
    virtual std::string PluginResourcesPath() = 0;

protected:
    CProcessInterface() { current_ = this; }
    CProcessInterface(const CProcessInterface&) = delete;
    CProcessInterface& operator=(const CProcessInterface&) = delete;
    // Makes the process the running one again after another has come and gone.
    static void Reinstate(CProcessInterface* process) { current_ = process; }
    virtual ~CProcessInterface()
    {
        if (current_ == this)
            current_ = nullptr;
    }

private:
    static inline CProcessInterface* current_ = nullptr;
};

} // namespace Kalvex
