#include "framework/foundation/CMessageEvent.h"

#include "framework/foundation/CMessenger.h"
#include "framework/foundation/CProcessInterface.h"

namespace Kalvex {

std::unique_ptr<CMessage> CMessageEvent::PostedClone(const CMessage& message)
{
    std::unique_ptr<CMessage> clone(message.Clone());
    clone->Posted(true);
    return clone;
}

CMessageEvent::CMessageEvent(const CMessage& message, CMessenger* destination, signed char delivery,
                             signed char priority)
    : CProcessEvent(priority), message_(PostedClone(message)), destination_(destination), delivery_(delivery)
{}

CMessageEvent::CMessageEvent(const CMessageEvent& other)
    : CProcessEvent(other), message_(other.message_ ? PostedClone(*other.message_) : nullptr),
      destination_(other.destination_), delivery_(other.delivery_)
{}

CMessageEvent& CMessageEvent::operator=(const CMessageEvent& other)
{
    if (this != &other) {
        CProcessEvent::operator=(other);
        message_ = other.message_ ? PostedClone(*other.message_) : nullptr;
        destination_ = other.destination_;
        delivery_ = other.delivery_;
    }
    return *this;
}

CMessageEvent::~CMessageEvent() = default;

CMessageEvent* CMessageEvent::Post(const CMessage& message, CMessenger* destination, signed char delivery,
                                   signed char priority)
{
    if (!destination && delivery == kToDestination)
        return nullptr;
    CProcessInterface* process = CProcessInterface::Get();
    if (!process)
        return nullptr; // no queue to hold it
    auto* event = new CMessageEvent(message, destination, delivery, priority);
    process->PostProcessEvent(event);
    return event;
}

bool CMessageEvent::IsValid() const
{
    return message_ && (delivery_ != kToDestination || destination_);
}

void CMessageEvent::VoidMessenger(CMessenger* messenger)
{
    if (message_)
        message_->VoidMessenger(messenger);
    if (destination_ == messenger)
        destination_ = nullptr;
}

void CMessageEvent::Execute()
{
    if (!message_)
        return;
    CMessenger* receiver = nullptr;
    switch (delivery_) {
    case kToBullseye:
        receiver = CMessenger::Bullseye();
        break;
    case kToProcess:
        if (CProcessInterface* process = CProcessInterface::Get())
            receiver = process->ProcessMessenger();
        break;
    case kToDestination:
        receiver = destination_;
        break;
    default:
        break;
    }
    if (receiver)
        receiver->Receive(*message_);
}

} // namespace Kalvex
