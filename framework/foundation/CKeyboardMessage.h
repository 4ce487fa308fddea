#pragma once
// A key event travelling to the keyboard focus. Its id is its kind: the standard
// kinds kMsg_KeyDown, kMsg_KeyUp, kMsg_KeyChar, kMsg_KeyDeadChar and the system kinds
// kMsg_SysKeyDown ... kMsg_SysKeyDeadChar.

#include "framework/foundation/CKeyboardKey.h"
#include "framework/foundation/CMessage.h"

namespace Kalvex {

class CKeyCommand;

extern const CObjID kMsg_KeyDown;
extern const CObjID kMsg_KeyUp;
extern const CObjID kMsg_KeyChar;
extern const CObjID kMsg_KeyDeadChar;
extern const CObjID kMsg_SysKeyDown;
extern const CObjID kMsg_SysKeyUp;
extern const CObjID kMsg_SysKeyChar;
extern const CObjID kMsg_SysKeyDeadChar;

class CKeyboardMessage : public CMessage {
public:
    CKeyboardMessage();
    // A key event as the platform layer delivers it; count is 1 for a native event.
    CKeyboardMessage(CObjID kind, const CKeyboardKey& key, const CKeyboardMod& modifiers, const CSystemTime& time,
                     unsigned int count = 1, bool autoRepeat = false);
    CMessage* Clone() const override { return new CKeyboardMessage(*this); }

    const CKeyboardKey& GetKey() const { return key_; }
    unsigned int GetCount() const { return count_; }
    bool IsAutoRepeat() const { return flags_ & kAutoRepeat; }

    bool StandardKey() const;
    bool SystemKey() const;

    bool MatchesChar(unsigned int c) const;
    bool MatchesKey(unsigned int key) const;
    bool MatchesKeyCommand(unsigned int key, const CKeyboardMod& mods, bool allowRepeat) const;
    bool MatchesKeyCommand(const CKeyCommand& command, bool allowRepeat) const;
    bool MatchesKeyCharCommand(unsigned int key, const CKeyboardMod& mods, bool allowRepeat) const;
    bool MatchesCharCommand(unsigned int c, const CKeyboardMod& mods, bool allowRepeat) const;
    bool MatchesLetterCommand(unsigned int c, const CKeyboardMod& mods, bool allowRepeat, bool allowKeyDown) const;
    bool MatchesLetter(unsigned int c) const;
    bool MatchesHotKey(unsigned int c) const;
    bool IsOK() const;
    bool IsCancel() const;

    // The letter printed on the key in the current layout, compared without case.
    bool MatchesTranslatedLetterCommand(unsigned int c, const CKeyboardMod& mods, bool allowRepeat) const;

private:
    static constexpr unsigned int kAutoRepeat = 1;
    bool Is(const CObjID& kind) const { return ID() == kind; }
    bool RepeatRefused(bool allowRepeat) const { return IsAutoRepeat() && !allowRepeat; }

    CKeyboardKey key_;
    unsigned int count_ = 0;
    unsigned int flags_ = 0;
};

} // namespace Kalvex
