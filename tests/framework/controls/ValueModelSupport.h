#pragma once
// Test helpers for the value models: supervisors that record the value messages
// reaching them, with the typed numbers when they come as CValMsg<CNumber>: a plain
// messenger, and a window root for panes on the headless back end.

#include <vector>

#include "framework/ui/ViewFixture.h"

#include "framework/controls/drawn/CNumber.h"
#include "framework/controls/native/CValMsg.h"
#include "framework/foundation/CMessenger.h"

namespace ValueModelSupport {

struct Sent {
    Kalvex::CObjID id;
    int reason;
    bool typed;
    double value, oldValue, startValue;
    Kalvex::CMessenger* sender;
};

class Recorder : public Kalvex::CMessenger {
public:
    bool HandleValue(const Kalvex::CValueMessage& m) override
    {
        auto* typed = dynamic_cast<const Kalvex::CValMsg<Kalvex::CNumber>*>(&m);
        sent.push_back({m.ID(), m.GetReason(), typed != nullptr, typed ? typed->GetValue().Value() : 0,
                        typed ? typed->GetOldValue().Value() : 0, typed ? typed->GetStartValue().Value() : 0,
                        m.GetSender()});
        return true;
    }
    std::vector<int> Reasons() const
    {
        std::vector<int> r;
        for (const Sent& s : sent)
            r.push_back(s.reason);
        return r;
    }
    std::vector<Sent> sent;
};

// A messenger placed under a supervisor, for controls built over CMessenger.
class Subordinate : public virtual Kalvex::CMessenger {
public:
    void PlaceUnder(Kalvex::CMessenger* supervisor) { SetSupervisor(supervisor); }
};

// A window root that takes every value message its panes send.
class Owner : public viewtest::TestContext {
public:
    Owner() : TestContext(Kalvex::CRectL(0, 0, 300, 200)) {}
    bool HandleValue(const Kalvex::CValueMessage& m) override { return recorder.HandleValue(m); }
    Recorder recorder;
};

// Panes over a window root that is open.
class PaneTest : public viewtest::ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        owner = std::make_unique<Owner>();
        owner->Open();
    }
    void TearDown() override
    {
        owner.reset();
        ViewTest::TearDown();
    }
    std::vector<Sent>& Messages() { return owner->recorder.sent; }
    std::unique_ptr<Owner> owner;
};

} // namespace ValueModelSupport
