#pragma once
// A system event addressed to the application (open documents, quit), as the platform
// layer hands it over; and the message that carries one along the messenger chain.

#include "framework/foundation/CMessage.h"

namespace Kalvex {

// What the framework reads of a platform event descriptor.
class CAppleEventDescriptor {
public:
    virtual ~CAppleEventDescriptor() = default;
    // True when the event's sender left out a parameter the event requires.
    virtual bool HasMissedKeywords() const = 0;
};

class CAppleEvent {
public:
    CAppleEvent() = default;
    explicit CAppleEvent(const CAppleEventDescriptor* descriptor) : descriptor_(descriptor) {}
    virtual ~CAppleEvent() = default;

    const CAppleEventDescriptor* EventDescriptor() const { return descriptor_; }
    bool GotRequiredParams() const { return descriptor_ && !descriptor_->HasMissedKeywords(); }

private:
    const CAppleEventDescriptor* descriptor_ = nullptr;
};

class CAppleEventMessage : public CMessage {
public:
    CAppleEventMessage(unsigned int eventClass, unsigned int eventID, const CAppleEvent& event,
                       const CAppleEvent& reply)
        : CMessage(kID_NULL), class_(eventClass), eventID_(eventID), event_(event), reply_(reply)
    {}
    CMessage* Clone() const override { return new CAppleEventMessage(*this); }

    unsigned int GetEventClass() const { return class_; }
    unsigned int GetEventID() const { return eventID_; }
    const CAppleEvent& GetEvent() const { return event_; }
    const CAppleEvent& GetReply() const { return reply_; }

private:
    unsigned int class_;
    unsigned int eventID_;
    CAppleEvent event_;
    CAppleEvent reply_;
};

} // namespace Kalvex
