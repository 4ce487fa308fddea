#pragma once
// A word of flag bits, copied by value.

namespace Kalvex {

template <typename T>
class CFlags {
public:
    constexpr CFlags() = default;
    constexpr CFlags(T bits) : bits_(bits) {}

    constexpr T Value() const { return bits_; }
    // Any of the mask's bits set.
    constexpr bool IsSet(T mask) const { return (bits_ & mask) != 0; }
    constexpr bool AllSet(T mask) const { return (bits_ & mask) == mask; }
    constexpr void Set(T mask, bool on = true) { bits_ = on ? T(bits_ | mask) : T(bits_ & ~mask); }
    constexpr void Clear(T mask) { Set(mask, false); }

    friend constexpr bool operator==(CFlags a, CFlags b) { return a.bits_ == b.bits_; }

private:
    T bits_ = 0;
};

} // namespace Kalvex
