#pragma once
// The numeric value of every number control: one double, copied by value and
// compared as a double. Controls that show whole numbers round where they format or
// map positions, never here.

namespace Kalvex {

class CStream;

class CNumber {
public:
    constexpr CNumber() = default;
    constexpr CNumber(double value) : value_(value) {}

    constexpr operator double() const { return value_; }
    constexpr double Value() const { return value_; }

    // Below the minimum gives the minimum without looking at the maximum, so with the
    // limits crossed a low value ends above the maximum; not-a-number passes both
    // tests and stays.
    CNumber& Pin(const CNumber& minimum, const CNumber& maximum);

    // One 8-byte double, byte-swapped as the stream says.
    void GetStream(CStream& stream);
    void PutStream(CStream& stream) const;

private:
    double value_ = 0;
};

} // namespace Kalvex
