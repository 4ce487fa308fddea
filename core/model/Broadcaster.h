#pragma once
// The announcing side of a typed observer pair. Listeners are called in
// registration order; whichever side dies first unregisters from the other.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "core/model/Listener.h"

namespace Tavolin {

template <class M>
class Broadcaster {
public:
    Broadcaster() = default;
    Broadcaster(Broadcaster const&) = delete;
    Broadcaster& operator=(Broadcaster const&) = delete;

    virtual ~Broadcaster()
    {
        if (destroyed_ != nullptr)
            *destroyed_ = true;
        for (Listener<M>* listener : listeners_)
            if (listener != nullptr)
                listener->Forget(this);
        listeners_.clear();
    }

    // A listener added twice is called twice per broadcast.
    virtual void AddListener(Listener<M>* listener)
    {
        listeners_.push_back(listener);
        listener->broadcasters_.push_back(this);
    }

    virtual void RemoveListener(Listener<M>* listener)
    {
        if (broadcasting_) {
            // The running broadcast walks the list by index; blank the entries
            // so that it neither skips a listener nor calls a removed one.
            std::replace(listeners_.begin(), listeners_.end(), listener, static_cast<Listener<M>*>(nullptr));
            hasBlanks_ = true;
        } else {
            listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
        }
        listener->Forget(this);
    }

    // Listeners registered during the broadcast are reached by it; a listener
    // may unregister itself or others, or be destroyed, while it is called, and
    // may even destroy the broadcaster.
    void BroadcastMessage(M message)
    {
        bool destroyed = false;
        Scope scope(*this, destroyed);
        for (std::size_t i = 0; i < listeners_.size(); ++i) {
            if (Listener<M>* listener = listeners_[i]) {
                listener->ListenToMessage(message);
                if (destroyed)
                    return;
            }
        }
    }

    bool IsBroadcasting() const { return broadcasting_; }

private:
    // Restores the flag (also when a listener throws) and compacts blanked
    // entries once the outermost broadcast is over.
    class Scope {
    public:
        Scope(Broadcaster& b, bool& destroyed)
            : b_(b), destroyed_(destroyed), wasBroadcasting_(b.broadcasting_), outerDestroyed_(b.destroyed_)
        {
            b.broadcasting_ = true;
            b.destroyed_ = &destroyed;
        }
        ~Scope()
        {
            if (destroyed_) {
                // The broadcaster is gone; tell the enclosing broadcasts.
                if (outerDestroyed_ != nullptr)
                    *outerDestroyed_ = true;
                return;
            }
            b_.broadcasting_ = wasBroadcasting_;
            b_.destroyed_ = outerDestroyed_;
            if (!wasBroadcasting_ && b_.hasBlanks_) {
                b_.listeners_.erase(std::remove(b_.listeners_.begin(), b_.listeners_.end(), nullptr),
                                    b_.listeners_.end());
                b_.hasBlanks_ = false;
            }
        }
        Scope(Scope const&) = delete;
        Scope& operator=(Scope const&) = delete;

    private:
        Broadcaster& b_;
        bool& destroyed_;
        bool wasBroadcasting_;
        bool* outerDestroyed_;
    };

    std::vector<Listener<M>*> listeners_;
    bool broadcasting_ = false;
    bool hasBlanks_ = false;
    bool* destroyed_ = nullptr; // set while broadcasting: tells the loop that *this died
};

} // namespace Tavolin
