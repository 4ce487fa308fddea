#pragma once
// An idle task that the event loop polls while it has time: a process-wide list kept
// in descending priority order; equals take turns.

namespace Kalvex {

class CIdler {
public:
    CIdler() = default;
    explicit CIdler(short priority) : priority_(priority) {}
    CIdler(const CIdler&) = delete;
    CIdler& operator=(const CIdler&) = delete;
    virtual ~CIdler();

    virtual void DoStartRunning() {}
    virtual void DoStopRunning() {}
    // False when there is no more work.
    virtual bool DoProcess() { return false; }

    void StartRunning(bool atFront);
    void StopRunning();
    void SetRunning(bool run, bool atFront)
    {
        if (run)
            StartRunning(atFront);
        else
            StopRunning();
    }
    void SetPriority(short priority, bool atFront);
    short GetPriority() const { return priority_; }
    void MoveToFront();
    void MoveToBack();
    void InsertAtFront();
    void InsertAtBack();
    void Process();
    void ProcessUntilDone();
    bool IsRunning() const { return flags_ & kRunning; }

    static bool NeedsTime();
    static bool ProcessNext();

private:
    static constexpr unsigned short kRunning = 1;
    void Unlink();

    CIdler* previous_ = nullptr;
    CIdler* next_ = nullptr;
    unsigned short flags_ = 0;
    short priority_ = 0;
};

} // namespace Kalvex
