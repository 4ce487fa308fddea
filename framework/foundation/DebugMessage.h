#pragma once
// The debug log: one "message,file,line" line per call, appended to a text file
// in the temporary folder, which the first message of the run clears. Off the
// main thread the message travels to the main thread as a process event.
#include <string>

#include "framework/foundation/CProcessEvent.h"

namespace Kalvex {

// With throwIt, a CDebugError for the place is thrown after the line is written.
void DebugMessage(const char* message, const char* file, int line, bool throwIt);

// "/tmp/DebugLog.txt" unless changed (tests point it into a scratch folder).
std::string DebugLogPath();
void SetDebugLogPath(const std::string& path);

class CDebugEvent : public CProcessEvent {
public:
    CDebugEvent(const char* message, const char* file, int line, bool throwIt);
    CDebugEvent(const CDebugEvent&) = default;
    CDebugEvent& operator=(const CDebugEvent&) = default;
    ~CDebugEvent() override;

    // Queues a new event with the process, which owns it from then on; null, and
    // nothing queued, while there is no process.
    static CDebugEvent* Post(const char* message, const char* file, int line, bool throwIt);

    void Execute() override;

    const char* Message() const { return message_; }
    const char* File() const { return file_; }
    int Line() const { return line_; }
    bool Throws() const { return throw_; }

private:
    const char* message_;
    const char* file_;
    int line_;
    bool throw_;
};

} // namespace Kalvex
