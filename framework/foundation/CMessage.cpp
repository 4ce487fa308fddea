#include "framework/foundation/CMessage.h"

#include "framework/ui/CMenuItem.h"

namespace Kalvex {

CMessage::CMessage() : time_(CSystemTime::Now()) {}
CMessage::CMessage(CObjID id) : time_(CSystemTime::Now()), id_(id) {}
CMessage::CMessage(CMessenger* sender, CObjID id) : sender_(sender), time_(CSystemTime::Now()), id_(id) {}
CMessage::CMessage(const CKeyboardMod& modifiers, const CSystemTime& time, CObjID id)
    : modifiers_(modifiers), time_(time), id_(id)
{}
CMessage::CMessage(CMessenger* sender, const CKeyboardMod& modifiers, const CSystemTime& time, CObjID id)
    : sender_(sender), modifiers_(modifiers), time_(time), id_(id)
{}

CMessage::CMessage(const CMessage& other)
    : sender_(other.sender_), modifiers_(other.modifiers_), time_(other.time_), id_(other.id_),
      flags_(other.flags_ & ~kPosted)
{}

CMessage& CMessage::operator=(const CMessage& other)
{
    if (this != &other) {
        sender_ = other.sender_;
        modifiers_ = other.modifiers_;
        time_ = other.time_;
        id_ = other.id_;
        flags_ = other.flags_ & ~kPosted;
    }
    return *this;
}

CMessage::~CMessage() = default;

void CMessage::VoidMessenger(CMessenger* messenger)
{
    if (sender_ == messenger)
        sender_ = nullptr;
}

CMenuCommand::CMenuCommand(CMenuItem& item) : CCommandMessage(CObjID::FromValue(item.GetID().GetValue())), item_(&item)
{}

CScrollMessage::CScrollMessage(CMessenger* sender, CObjID id, const CPointL& a, const CPointL& b, const CPointL& c,
                               const CPointL& d)
    : CMessage(sender, id), points_{a, b, c, d}
{}

} // namespace Kalvex
