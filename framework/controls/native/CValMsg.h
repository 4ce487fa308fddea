#pragma once
// A value message that carries its typed values: the value now, the value just
// before this change and the value when the gesture began (the old value again for a
// one-step change). Senders build it on the stack; a clone copies all three.

#include "framework/foundation/CValueMessage.h"

namespace Kalvex {

template <typename T>
class CValMsg : public CValueMessage {
public:
    CValMsg(CMessenger* sender, CObjID id, int reason, const T& value, const T& oldValue, const T& startValue)
        : CValueMessage(sender, id, reason), value_(value), oldValue_(oldValue), startValue_(startValue)
    {}
    CValMsg(CMessenger* sender, const CKeyboardMod& modifiers, const CSystemTime& time, CObjID id, int reason,
            const T& value, const T& oldValue, const T& startValue)
        : CValueMessage(sender, modifiers, time, id, reason), value_(value), oldValue_(oldValue),
          startValue_(startValue)
    {}
    ~CValMsg() override = default;
    CMessage* Clone() const override { return new CValMsg(*this); }

    const T& GetValue() const { return value_; }
    const T& GetOldValue() const { return oldValue_; }
    const T& GetStartValue() const { return startValue_; }

private:
    T value_;
    T oldValue_;
    T startValue_;
};

} // namespace Kalvex
