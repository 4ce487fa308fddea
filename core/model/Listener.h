#pragma once
// The receiving side of a typed observer pair: a class inherits one Listener per
// message type it hears and implements ListenToMessage for it.

#include <algorithm>
#include <vector>

namespace Tavolin {

template <class M>
class Broadcaster;

template <class M>
class Listener {
public:
    Listener() = default;
    // A copy is a new, unregistered listener: registrations belong to one object.
    Listener(Listener const&) {}
    Listener& operator=(Listener const&) { return *this; }

    virtual ~Listener()
    {
        while (!broadcasters_.empty())
            broadcasters_.front()->RemoveListener(this);
    }

    virtual void ListenToMessage(M message) = 0;

private:
    friend class Broadcaster<M>;

    void Forget(Broadcaster<M>* broadcaster)
    {
        broadcasters_.erase(std::remove(broadcasters_.begin(), broadcasters_.end(), broadcaster), broadcasters_.end());
    }

    // Registration order, duplicates kept (one entry per AddListener).
    std::vector<Broadcaster<M>*> broadcasters_;
};

} // namespace Tavolin

#include "core/model/Broadcaster.h"
