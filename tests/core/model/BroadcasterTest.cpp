/*
 * Checks how a broadcaster passes a message to its registered listeners while registrations and
 * lifetimes change around it. Recorders append their name and the message value to a shared log,
 * so the order of calls can be compared as a list of strings. A hook in each recorder runs inside
 * the call and lets a test remove, add or destroy listeners, destroy the broadcaster, throw, or
 * broadcast again. Both sides are tied together by registration, so whichever is destroyed first
 * has to detach itself from the other.
 */
#include "core/model/Broadcaster.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using Tavolin::Broadcaster;
using Tavolin::Listener;

namespace {

using Log = std::vector<std::string>;

struct Message {
    int value;
};

// The log is held by reference and must outlive the recorder. The entry is written before the hook
// runs, so a listener that throws or destroys itself in the hook has still left its mark.
class Recorder : public Listener<Message const&> {
public:
    Recorder(std::string name, Log& log) : name_(std::move(name)), log_(log) {}
    void ListenToMessage(Message const& m) override
    {
        log_.push_back(name_ + std::to_string(m.value));
        // Calling an empty std::function would throw std::bad_function_call.
        if (onMessage)
            onMessage();
    }
    std::function<void()> onMessage;

private:
    std::string name_;
    Log& log_;
};

using MessageBroadcaster = Broadcaster<Message const&>;

} // namespace

TEST(Broadcaster, CallsListenersInRegistrationOrderAndDuplicatesTwice)
{
    Log log;
    MessageBroadcaster b;
    Recorder x("x", log), y("y", log);
    b.AddListener(&x);
    b.AddListener(&y);
    b.AddListener(&x);
    b.BroadcastMessage({1});
    EXPECT_EQ(log, (Log{"x1", "y1", "x1"}));

    // One removal takes both entries of x.
    b.RemoveListener(&x);
    b.BroadcastMessage({2});
    EXPECT_EQ(log, (Log{"x1", "y1", "x1", "y2"}));
}

TEST(Broadcaster, EitherSideMayDieFirst)
{
    Log log;
    auto first = std::make_unique<MessageBroadcaster>();
    MessageBroadcaster second;
    auto gone = std::make_unique<Recorder>("gone", log);
    Recorder stays("stays", log);
    // Both recorders join both broadcasters, so destroying one recorder has to clear two
    // registrations, and destroying one broadcaster must leave the other's intact.
    for (MessageBroadcaster* b : {first.get(), &second}) {
        b->AddListener(gone.get());
        b->AddListener(&stays);
    }

    gone.reset(); // unregisters from both broadcasters
    first->BroadcastMessage({1});
    second.BroadcastMessage({2});
    EXPECT_EQ(log, (Log{"stays1", "stays2"}));

    first.reset(); // calls nobody and leaves stays registered with second only
    EXPECT_EQ(log.size(), 2u);
    second.BroadcastMessage({3});
    EXPECT_EQ(log, (Log{"stays1", "stays2", "stays3"}));
}

TEST(Broadcaster, ChangesDuringABroadcast)
{
    struct Case {
        const char* name;
        // Runs inside a's call; may change the registrations of b, c, d.
        std::function<void(MessageBroadcaster&, Recorder& a, Recorder& b, std::unique_ptr<Recorder>& c, Recorder& d)>
            during;
        Log first; // the broadcast in which the change happens
        Log second; // the next one
    };
    // A change to the list during the loop must neither skip nor repeat a neighbour: when a
    // removes b, the log goes from a1 straight to c1.
    std::vector<Case> cases = {
        {"a removes itself",
         [](MessageBroadcaster& bc, Recorder& a, Recorder&, std::unique_ptr<Recorder>&, Recorder&) {
             bc.RemoveListener(&a);
         },
         {"a1", "b1", "c1"},
         {"b2", "c2"}},
        {"a removes a later listener",
         [](MessageBroadcaster& bc, Recorder&, Recorder& b, std::unique_ptr<Recorder>&, Recorder&) {
             bc.RemoveListener(&b);
         },
         {"a1", "c1"},
         {"a2", "c2"}},
        {"a destroys a later listener",
         [](MessageBroadcaster&, Recorder&, Recorder&, std::unique_ptr<Recorder>& c, Recorder&) { c.reset(); },
         {"a1", "b1"},
         {"a2", "b2"}},
        {"a registers a new listener, reached at once",
         [](MessageBroadcaster& bc, Recorder&, Recorder&, std::unique_ptr<Recorder>&, Recorder& d) {
             bc.AddListener(&d);
         },
         {"a1", "b1", "c1", "d1"},
         {"a2", "b2", "c2", "d2"}},
    };
    for (auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        Log log;
        MessageBroadcaster bc;
        Recorder a("a", log), b("b", log), d("d", log);
        auto c = std::make_unique<Recorder>("c", log);
        // The hook runs again in the second broadcast. Without this guard the last case would
        // register d twice and log d2 two times.
        bool once = true;
        a.onMessage = [&] {
            if (once) {
                once = false;
                tc.during(bc, a, b, c, d);
            }
        };
        bc.AddListener(&a);
        bc.AddListener(&b);
        bc.AddListener(c.get());
        bc.BroadcastMessage({1});
        EXPECT_EQ(log, tc.first);
        log.clear();
        bc.BroadcastMessage({2});
        EXPECT_EQ(log, tc.second);
    }
}

TEST(Broadcaster, ListenerMayDestroyItselfOrTheBroadcaster)
{
    Log log;
    auto bc = std::make_unique<MessageBroadcaster>();
    auto self = std::make_unique<Recorder>("self", log);
    Recorder after("after", log);
    // The recorder is destroyed inside its own call, and the broadcast must still go on to the
    // next listener.
    self->onMessage = [&] { self.reset(); };
    bc->AddListener(self.get());
    bc->AddListener(&after);
    bc->BroadcastMessage({1});
    EXPECT_EQ(log, (Log{"self1", "after1"}));

    Recorder killer("killer", log), never("never", log);
    killer.onMessage = [&] { bc.reset(); };
    bc->AddListener(&killer);
    bc->AddListener(&never);
    log.clear();
    bc->BroadcastMessage({2});
    // The broadcaster disappears during killer's call, so the loop has to stop there without
    // reaching the next listener. The recorder named after comes first because it was registered
    // earlier.
    EXPECT_EQ(log, (Log{"after2", "killer2"}));
}

TEST(Broadcaster, FlagIsSetOnlyWhileBroadcastingAndSurvivesAThrow)
{
    Log log;
    MessageBroadcaster bc;
    bc.BroadcastMessage({0}); // no listeners: nothing happens
    EXPECT_FALSE(bc.IsBroadcasting());

    Recorder thrower("t", log), skipped("s", log);
    bool seenInside = false;
    thrower.onMessage = [&] {
        seenInside = bc.IsBroadcasting();
        throw std::runtime_error("listener failed");
    };
    bc.AddListener(&thrower);
    bc.AddListener(&skipped);
    EXPECT_THROW(bc.BroadcastMessage({1}), std::runtime_error);
    EXPECT_TRUE(seenInside);
    // The flag has to be cleared while the exception unwinds, or the broadcaster would look busy
    // from then on.
    EXPECT_FALSE(bc.IsBroadcasting());
    EXPECT_EQ(log, (Log{"t1"}));
}

TEST(Broadcaster, NestedBroadcastRestoresTheOuterFlag)
{
    Log log;
    MessageBroadcaster bc;
    Recorder outer("o", log), inner("i", log);
    bool stillBroadcasting = false;
    int depth = 0;
    outer.onMessage = [&] {
        // Only the first call nests; without the depth check each broadcast would start another
        // without end.
        if (depth++ == 0) {
            bc.BroadcastMessage({9});
            // Read after the inner broadcast has returned: an inner one that simply cleared the
            // flag would leave false here.
            stillBroadcasting = bc.IsBroadcasting();
        }
    };
    bc.AddListener(&outer);
    bc.AddListener(&inner);
    bc.BroadcastMessage({1});
    EXPECT_TRUE(stillBroadcasting);
    EXPECT_FALSE(bc.IsBroadcasting());
    // The inner broadcast reaches both listeners with 9 before the outer one resumes and gives 1
    // to the second.
    EXPECT_EQ(log, (Log{"o1", "o9", "i9", "i1"}));
}
