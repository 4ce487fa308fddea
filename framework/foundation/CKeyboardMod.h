#pragma once
// The modifier keys of an event as one flag word.

namespace Kalvex {

class CKeyboardMod {
public:
    enum : unsigned int {
        kCommand = 1,
        kOption = 2,
        kControl = 4,
        kShift = 8,
        kCapsLock = 16,
        kSpacebar = 32,
        kPageScroll = 64,
        kNumLock = 128,
    };
    // The classic event record's modifier bits.
    enum : unsigned short {
        kMacCommand = 0x100,
        kMacShift = 0x200,
        kMacAlphaLock = 0x400,
        kMacOption = 0x800,
        kMacControl = 0x1000,
    };

    constexpr CKeyboardMod() = default;
    constexpr explicit CKeyboardMod(unsigned int flags) : flags_(flags) {}

    unsigned int GetFlags() const { return flags_; }
    void SetFlags(unsigned int flags) { flags_ = flags; }

    bool Command() const { return flags_ & kCommand; }
    bool Option() const { return flags_ & kOption; }
    bool Control() const { return flags_ & kControl; }
    bool Shift() const { return flags_ & kShift; }
    bool CapsLock() const { return flags_ & kCapsLock; }
    bool Spacebar() const { return flags_ & kSpacebar; }
    bool PageScroll() const { return flags_ & kPageScroll; }
    bool NumLock() const { return flags_ & kNumLock; }

    void SetCommand(bool on = true) { Set(kCommand, on); }
    void SetOSCmnd(bool on = true) { Set(kCommand, on); }
    void SetOption(bool on = true) { Set(kOption, on); }
    void SetAlt(bool on = true) { Set(kOption, on); }
    void SetControl(bool on = true) { Set(kControl, on); }
    void SetShift(bool on = true) { Set(kShift, on); }
    void SetCapsLock(bool on = true) { Set(kCapsLock, on); }
    void SetSpacebar(bool on = true) { Set(kSpacebar, on); }
    void SetPageScroll(bool on = true) { Set(kPageScroll, on); }
    void SetNumLock(bool on = true) { Set(kNumLock, on); }

    // From the classic modifier bits, then the space bar from the live key state.
    void SetMacModifiers(unsigned short modifiers);
    unsigned short GetMacModifiers() const;

    // Command, Option, Control and Shift are the same in both.
    bool CommandKeyMatch(const CKeyboardMod& other) const { return ((flags_ ^ other.flags_) & 15) == 0; }
    // Control alone among the four: a control-click asks for a context menu.
    bool Contextual() const { return (flags_ & 15) == kControl; }

private:
    void Set(unsigned int bit, bool on) { flags_ = on ? flags_ | bit : flags_ & ~bit; }

    unsigned int flags_ = 0;
};

} // namespace Kalvex
