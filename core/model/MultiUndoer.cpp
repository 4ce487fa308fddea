/*
 * Keeps performed and undone deeds in one list, where the border between them is not stored but
 * found by asking the deeds IsDone. Posting, undoing and redoing run the deed first and broadcast
 * afterwards, so listeners see the new state and a throwing deed sends no message. Posting also
 * cuts off the undone tail and trims the front.
 */
#include "core/model/MultiUndoer.h"

#include <algorithm>

namespace Tavolin {

MultiUndoer::MultiUndoer() : undoState_(std::make_unique<Broadcaster<UndoerNotifyState>>()) {}

MultiUndoer::~MultiUndoer()
{
    // The listeners go before the deeds, so no deed's destructor can reach them.
    undoState_.reset();
    deeds_.clear();
}

void MultiUndoer::PostDeed(std::shared_ptr<Deed> deed)
{
    if (!deed)
        return;
    deed->Redo();
    // Erasing waits until Redo has succeeded, so a throwing deed costs no redoable ones. With five
    // deeds, two of them undone, three remain and the new one becomes the fourth.
    deeds_.erase(OldestUndone(), deeds_.end());
    deeds_.push_back(std::move(deed));
    try {
        undoState_->BroadcastMessage(kDeedPosted);
    } catch (...) {
        // A failing listener must not leave the history over its bound.
        Trim();
        throw;
    }
    Trim();
}

// Drops from the front, where the oldest deeds are, so the one just posted survives.
void MultiUndoer::Trim()
{
    while (deeds_.size() > kMaxDeeds)
        deeds_.pop_front();
}

MultiUndoer::DeedList::const_iterator MultiUndoer::NewestDone() const
{
    // Walking backwards makes the first hit the newest; end() means that nothing is done.
    for (auto it = deeds_.end(); it != deeds_.begin();) {
        --it;
        if ((*it)->IsDone())
            return it;
    }
    return deeds_.end();
}

MultiUndoer::DeedList::const_iterator MultiUndoer::OldestUndone() const
{
    return std::find_if(deeds_.begin(), deeds_.end(), [](auto const& d) { return !d->IsDone(); });
}

void MultiUndoer::Undo()
{
    auto it = NewestDone();
    if (it == deeds_.end())
        return;
    (*it)->Undo();
    undoState_->BroadcastMessage(kDeedUndone);
}

void MultiUndoer::Redo()
{
    auto it = OldestUndone();
    if (it == deeds_.end())
        return;
    (*it)->Redo();
    undoState_->BroadcastMessage(kDeedRedone);
}

bool MultiUndoer::CanUndo() const
{
    return NewestDone() != deeds_.end();
}

bool MultiUndoer::CanRedo() const
{
    return OldestUndone() != deeds_.end();
}

// The history keeps its ownership, so the raw pointer may dangle once the deed is dropped;
// GetCurrentShared avoids that.
Deed* MultiUndoer::FindNext(bool redo) const
{
    auto it = redo ? OldestUndone() : NewestDone();
    return it == deeds_.end() ? nullptr : it->get();
}

Deed* MultiUndoer::GetCurrent() const
{
    return FindNext(false);
}

std::shared_ptr<Deed> MultiUndoer::GetCurrentShared() const
{
    auto it = NewestDone();
    return it == deeds_.end() ? std::shared_ptr<Deed>() : *it;
}

void MultiUndoer::Reset()
{
    // Released outside the list, so that a deed whose destructor touches the
    // history finds it already empty.
    DeedList dropped;
    dropped.swap(deeds_);
    dropped.clear();
    undoState_->BroadcastMessage(kHistoryReset);
}

void MultiUndoer::RegisterForUndoState(Listener<UndoerNotifyState>* listener)
{
    undoState_->AddListener(listener);
}

} // namespace Tavolin
