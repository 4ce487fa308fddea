/*
 * Shares idle time among running tasks through one linked list. StartRunning links an idler and
 * StopRunning takes it out, each calling its hook last, when list and flag already agree.
 * ProcessNext serves the head, so a lower priority gets a turn only when no higher one is running.
 */
#include "framework/foundation/CIdler.h"

#include "framework/foundation/CReporter.h"

namespace Kalvex {

namespace {
CIdler* g_head = nullptr;
CIdler* g_tail = nullptr;

} // namespace

CIdler::~CIdler()
{
    // DoStopRunning is not called here: a derived part is already destroyed by this point.
    if (IsRunning())
        Unlink();
}

// Leaves kRunning alone, so the move methods can relink an idler without calling the start and
// stop hooks.
void CIdler::Unlink()
{
    (previous_ ? previous_->next_ : g_head) = next_;
    (next_ ? next_->previous_ : g_tail) = previous_;
    previous_ = next_ = nullptr;
}

// Front of its priority: before the first idler of lower or equal priority; back:
// before the first of lower priority; the tail when there is none.
void CIdler::InsertAtFront()
{
    CIdler* before = g_head;
    while (before && before->priority_ > priority_)
        before = before->next_;
    previous_ = before ? before->previous_ : g_tail;
    next_ = before;
    (previous_ ? previous_->next_ : g_head) = this;
    (next_ ? next_->previous_ : g_tail) = this;
}

void CIdler::InsertAtBack()
{
    // With priorities 5, 3, 3, 1, a new 3 goes before the 1 here, but before the first 3 in
    // InsertAtFront.
    CIdler* before = g_head;
    while (before && before->priority_ >= priority_)
        before = before->next_;
    previous_ = before ? before->previous_ : g_tail;
    next_ = before;
    (previous_ ? previous_->next_ : g_head) = this;
    (next_ ? next_->previous_ : g_tail) = this;
}

void CIdler::StartRunning(bool atFront)
{
    if (IsRunning())
        return;
    atFront ? InsertAtFront() : InsertAtBack();
    flags_ |= kRunning;
    DoStartRunning();
}

void CIdler::StopRunning()
{
    if (!IsRunning())
        return;
    Unlink();
    flags_ &= ~kRunning;
    DoStopRunning();
}

void CIdler::SetPriority(short priority, bool atFront)
{
    if (!IsRunning()) {
        priority_ = priority;
    } else if (priority != priority_) {
        Unlink();
        priority_ = priority;
        atFront ? InsertAtFront() : InsertAtBack();
    } else if (atFront) {
        MoveToFront();
    }
}

void CIdler::MoveToFront()
{
    if (!IsRunning())
        return;
    Unlink();
    InsertAtFront();
}

void CIdler::MoveToBack()
{
    if (!IsRunning())
        return;
    Unlink();
    InsertAtBack();
}

void CIdler::Process()
{
    if (!IsRunning())
        return;
    // Moving first lets idlers of equal priority take turns, and leaves DoProcess free to stop or
    // move this one.
    MoveToBack();
    try {
        // DoProcess may have stopped the idler itself, hence the second test. After an exception
        // it stays running and is polled again.
        if (!DoProcess() && IsRunning())
            StopRunning();
    } catch (...) {
        ReportCaughtException();
    }
}

void CIdler::ProcessUntilDone()
{
    if (!IsRunning())
        return;
    MoveToBack();
    // Unlike Process, this lets an exception from DoProcess reach the caller.
    while (IsRunning())
        if (!DoProcess() && IsRunning())
            StopRunning();
}

bool CIdler::NeedsTime()
{
    return g_head != nullptr;
}

bool CIdler::ProcessNext()
{
    if (!g_head)
        return false;
    g_head->Process();
    return g_head != nullptr;
}

} // namespace Kalvex
