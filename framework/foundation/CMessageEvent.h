#pragma once
// Delivers a copy of a message later, from the event loop: to a destination, to the
// process, or to whatever holds the keyboard focus when the event runs.

#include <memory>

#include "framework/foundation/CMessage.h"
#include "framework/foundation/CProcessEvent.h"

namespace Kalvex {

class CMessageEvent : public CProcessEvent {
public:
    enum Delivery : signed char { kToDestination = 0, kToProcess = 1, kToBullseye = 2 };

    CMessageEvent(const CMessage& message, CMessenger* destination, signed char delivery, signed char priority);
    CMessageEvent(const CMessageEvent& other);
    CMessageEvent& operator=(const CMessageEvent& other);
    ~CMessageEvent() override;

    // Queues a copy of the message with the process; null (and nothing queued) when
    // there is nowhere to deliver it. The process owns what it returns.
    static CMessageEvent* Post(const CMessage& message, CMessenger* destination, signed char delivery,
                               signed char priority);

    bool IsValid() const override;
    void VoidMessenger(CMessenger* messenger) override;
    void Execute() override;

    const CMessage* GetMessage() const { return message_.get(); }
    CMessenger* GetDestination() const { return destination_; }
    signed char GetDelivery() const { return delivery_; }

private:
    static std::unique_ptr<CMessage> PostedClone(const CMessage& message);

    std::unique_ptr<CMessage> message_;
    CMessenger* destination_;
    signed char delivery_;
};

} // namespace Kalvex
