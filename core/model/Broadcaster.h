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
        if (mDestroyed != nullptr)
            *mDestroyed = true;
        for (Listener<M>* listener : mListeners)
            if (listener != nullptr)
                listener->Forget(this);
        mListeners.clear();
    }

    // A listener added twice is called twice per broadcast.
    virtual void AddListener(Listener<M>* listener)
    {
        mListeners.push_back(listener);
        listener->mBroadcasters.push_back(this);
    }

    virtual void RemoveListener(Listener<M>* listener)
    {
        if (mBroadcasting) {
            // The running broadcast walks the list by index; blank the entries
            // so that it neither skips a listener nor calls a removed one.
            std::replace(mListeners.begin(), mListeners.end(), listener, static_cast<Listener<M>*>(nullptr));
            mHasBlanks = true;
        } else {
            mListeners.erase(std::remove(mListeners.begin(), mListeners.end(), listener), mListeners.end());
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
        for (std::size_t i = 0; i < mListeners.size(); ++i) {
            if (Listener<M>* listener = mListeners[i]) {
                listener->ListenToMessage(message);
                if (destroyed)
                    return;
            }
        }
    }

    bool IsBroadcasting() const { return mBroadcasting; }

private:
    // Restores the flag (also when a listener throws) and compacts blanked
    // entries once the outermost broadcast is over.
    class Scope {
    public:
        Scope(Broadcaster& b, bool& destroyed)
            : mB(b), mDestroyed(destroyed), mWasBroadcasting(b.mBroadcasting), mOuterDestroyed(b.mDestroyed)
        {
            b.mBroadcasting = true;
            b.mDestroyed = &destroyed;
        }
        ~Scope()
        {
            if (mDestroyed) {
                // The broadcaster is gone; tell the enclosing broadcasts.
                if (mOuterDestroyed != nullptr)
                    *mOuterDestroyed = true;
                return;
            }
            mB.mBroadcasting = mWasBroadcasting;
            mB.mDestroyed = mOuterDestroyed;
            if (!mWasBroadcasting && mB.mHasBlanks) {
                mB.mListeners.erase(std::remove(mB.mListeners.begin(), mB.mListeners.end(), nullptr),
                                    mB.mListeners.end());
                mB.mHasBlanks = false;
            }
        }
        Scope(Scope const&) = delete;
        Scope& operator=(Scope const&) = delete;

    private:
        Broadcaster& mB;
        bool& mDestroyed;
        bool mWasBroadcasting;
        bool* mOuterDestroyed;
    };

    std::vector<Listener<M>*> mListeners;
    bool mBroadcasting = false;
    bool mHasBlanks = false;
    bool* mDestroyed = nullptr; // set while broadcasting: tells the loop that *this died
};

} // namespace Tavolin
