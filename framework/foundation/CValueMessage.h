#pragma once
// A control's value change: the control with this id changed, for this reason (1
// editing began, 2 final change, 3 stepped, 4 typing, 5 entered, 6 tracking began,
// 7 interim, 8 tracking ended, 9 idle during tracking). Controls with typed values
// send a derived message that adds them.

#include "framework/foundation/CMessage.h"

namespace Kalvex {

class CValueMessage : public CMessage {
public:
    CValueMessage() : CMessage(kID_NULL) {}
    CValueMessage(CMessenger* sender, CObjID id, int reason) : CMessage(sender, id), reason_(reason) {}
    CValueMessage(CMessenger* sender, const CKeyboardMod& modifiers, const CSystemTime& time, CObjID id, int reason)
        : CMessage(sender, modifiers, time, id), reason_(reason)
    {}
    ~CValueMessage() override = default;
    CMessage* Clone() const override { return new CValueMessage(*this); }

    int GetReason() const { return reason_; }

private:
    int reason_ = 1;
};

} // namespace Kalvex
