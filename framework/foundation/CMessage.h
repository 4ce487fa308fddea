#pragma once
// Everything that travels along the messenger chain: the message base, commands,
// menu commands and scroll notices. Each message can clone itself; a copy or clone is
// never marked posted, only the one a queued message event holds.

#include "framework/foundation/CKeyboardMod.h"
#include "framework/foundation/CObjID.h"
#include "framework/foundation/CPoint.h"
#include "framework/foundation/CSystemTime.h"

namespace Kalvex {

class CMessenger;
class CMenuItem;

class CMessage {
public:
    CMessage();
    explicit CMessage(CObjID id);
    CMessage(CMessenger* sender, CObjID id);
    CMessage(const CKeyboardMod& modifiers, const CSystemTime& time, CObjID id);
    CMessage(CMessenger* sender, const CKeyboardMod& modifiers, const CSystemTime& time, CObjID id);
    CMessage(const CMessage& other);
    CMessage& operator=(const CMessage& other);
    virtual ~CMessage();

    virtual CMessage* Clone() const = 0;

    CMessenger* GetSender() const { return sender_; }
    void SetSender(CMessenger* sender) { sender_ = sender; }
    const CKeyboardMod& GetModifiers() const { return modifiers_; }
    void SetModifiers(const CKeyboardMod& modifiers) { modifiers_ = modifiers; }
    const CSystemTime& GetTime() const { return time_; }
    void SetTime(const CSystemTime& time) { time_ = time; }
    CObjID ID() const { return id_; }
    void ID(CObjID id) { id_ = id; }

    bool Posted() const { return flags_ & kPosted; }
    void Posted(bool posted) { flags_ = posted ? flags_ | kPosted : flags_ & ~kPosted; }
    // Forgets the sender when it is the messenger going away.
    void VoidMessenger(CMessenger* messenger);

private:
    static constexpr unsigned int kPosted = 1;

    CMessenger* sender_ = nullptr;
    CKeyboardMod modifiers_;
    CSystemTime time_;
    CObjID id_;
    unsigned int flags_ = 0;
};

class CCommandMessage : public CMessage {
public:
    using CMessage::CMessage;
    CMessage* Clone() const override { return new CCommandMessage(*this); }
};

// The command of a chosen menu entry: its id is the item's id.
class CMenuCommand : public CCommandMessage {
public:
    explicit CMenuCommand(CMenuItem& item);
    CMessage* Clone() const override { return new CMenuCommand(*this); }
    CMenuItem* GetItem() const { return item_; }

private:
    CMenuItem* item_;
};

// A scroll pane's notice: four points in the order the pane gives them.
class CScrollMessage : public CMessage {
public:
    CScrollMessage(CMessenger* sender, CObjID id, const CPointL& a, const CPointL& b, const CPointL& c,
                   const CPointL& d);
    CMessage* Clone() const override { return new CScrollMessage(*this); }
    const CPointL& GetPoint(int index) const { return points_[index]; }

private:
    CPointL points_[4];
};

} // namespace Kalvex
