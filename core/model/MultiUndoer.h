#pragma once
// The document's undo history: posting a deed performs it, drops whatever had
// been undone and keeps the newest deeds only; listeners hear every change.

#include <cstdint>
#include <list>
#include <memory>

#include "core/model/Broadcaster.h"
#include "core/model/Deed.h"

namespace Tavolin {

class MultiUndoer {
public:
    enum UndoerNotifyState : std::int32_t {
        kDeedPosted = 0,
        kDeedUndone = 1,
        kDeedRedone = 2,
        kHistoryReset = 3,
    };

    static constexpr std::size_t kMaxDeeds = 20;

    MultiUndoer();
    virtual ~MultiUndoer();

    MultiUndoer(MultiUndoer const&) = delete;
    MultiUndoer& operator=(MultiUndoer const&) = delete;

    // Performs the deed (unless it was made done) and appends it as the newest.
    // An exception of the deed leaves the history as it was. An empty pointer
    // is ignored.
    void PostDeed(std::shared_ptr<Deed> deed);

    void Undo();
    void Redo();
    bool CanUndo() const;
    bool CanRedo() const;

    // The deed Redo() (redo true) or Undo() (redo false) would act on, or null.
    Deed* FindNext(bool redo) const;
    Deed* GetCurrent() const;
    std::shared_ptr<Deed> GetCurrentShared() const;

    // Drops every deed; broadcasts also when there was none.
    void Reset();

    void RegisterForUndoState(Listener<UndoerNotifyState>* listener);

    std::size_t Count() const { return deeds_.size(); }

private:
    using DeedList = std::list<std::shared_ptr<Deed>>;

    DeedList::const_iterator NewestDone() const;
    DeedList::const_iterator OldestUndone() const;
    void Trim();

    DeedList deeds_; // oldest first; the done deeds precede the undone ones
    std::unique_ptr<Broadcaster<UndoerNotifyState>> undoState_;
};

} // namespace Tavolin
