#pragma once
// Installs itself as the cursor service for its lifetime and records every
// cursor shown and every wait cursor made.
#include "core/tools/PlatformCursors.h"

#include <vector>

namespace Tavolin::test {

class RecordingCursors : public PlatformCursors {
public:
    RecordingCursors() : previous_(Install(this)) {}
    ~RecordingCursors() override { Install(previous_); }

    std::vector<ECursorID> shown;
    int waitCursorsMade = 0;
    int waitCursorsAlive = 0;

    // The cursor shown last, or 0 before any.
    int Last() const { return shown.empty() ? 0 : shown.back(); }

protected:
    void DoSetCursor(ECursorID id) override { shown.push_back(id); }

    std::unique_ptr<WaitCursor> DoGetWaitCursorContext() override
    {
        struct Counted : WaitCursor {
            explicit Counted(int& alive) : alive_(alive) { ++alive_; }
            ~Counted() override { --alive_; }
            int& alive_;
        };
        ++waitCursorsMade;
        return std::make_unique<Counted>(waitCursorsAlive);
    }

private:
    PlatformCursors* previous_;
};

} // namespace Tavolin::test
