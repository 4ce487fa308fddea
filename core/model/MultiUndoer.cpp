#include "core/model/MultiUndoer.h"

#include <algorithm>

namespace Tavolin {

MultiUndoer::MultiUndoer() : mUndoState(std::make_unique<Broadcaster<UndoerNotifyState>>()) {}

MultiUndoer::~MultiUndoer()
{
    // The listeners go before the deeds, so no deed's destructor can reach them.
    mUndoState.reset();
    mDeeds.clear();
}

void MultiUndoer::PostDeed(std::shared_ptr<Deed> deed)
{
    if (!deed)
        return;
    deed->Redo();
    mDeeds.erase(OldestUndone(), mDeeds.end());
    mDeeds.push_back(std::move(deed));
    try {
        mUndoState->BroadcastMessage(kDeedPosted);
    } catch (...) {
        // A failing listener must not leave the history over its bound.
        Trim();
        throw;
    }
    Trim();
}

void MultiUndoer::Trim()
{
    while (mDeeds.size() > kMaxDeeds)
        mDeeds.pop_front();
}

MultiUndoer::DeedList::const_iterator MultiUndoer::NewestDone() const
{
    for (auto it = mDeeds.end(); it != mDeeds.begin();) {
        --it;
        if ((*it)->IsDone())
            return it;
    }
    return mDeeds.end();
}

MultiUndoer::DeedList::const_iterator MultiUndoer::OldestUndone() const
{
    return std::find_if(mDeeds.begin(), mDeeds.end(), [](auto const& d) { return !d->IsDone(); });
}

void MultiUndoer::Undo()
{
    auto it = NewestDone();
    if (it == mDeeds.end())
        return;
    (*it)->Undo();
    mUndoState->BroadcastMessage(kDeedUndone);
}

void MultiUndoer::Redo()
{
    auto it = OldestUndone();
    if (it == mDeeds.end())
        return;
    (*it)->Redo();
    mUndoState->BroadcastMessage(kDeedRedone);
}

bool MultiUndoer::CanUndo() const
{
    return NewestDone() != mDeeds.end();
}

bool MultiUndoer::CanRedo() const
{
    return OldestUndone() != mDeeds.end();
}

Deed* MultiUndoer::FindNext(bool redo) const
{
    auto it = redo ? OldestUndone() : NewestDone();
    return it == mDeeds.end() ? nullptr : it->get();
}

Deed* MultiUndoer::GetCurrent() const
{
    return FindNext(false);
}

std::shared_ptr<Deed> MultiUndoer::GetCurrentShared() const
{
    auto it = NewestDone();
    return it == mDeeds.end() ? std::shared_ptr<Deed>() : *it;
}

void MultiUndoer::Reset()
{
    // Released outside the list, so that a deed whose destructor touches the
    // history finds it already empty.
    DeedList dropped;
    dropped.swap(mDeeds);
    dropped.clear();
    mUndoState->BroadcastMessage(kHistoryReset);
}

void MultiUndoer::RegisterForUndoState(Listener<UndoerNotifyState>* listener)
{
    mUndoState->AddListener(listener);
}

} // namespace Tavolin
