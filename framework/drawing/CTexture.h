#pragma once
// An 8 x 8 one-bit fill pattern in two words (rows 0-3 and 4-7, the first row in
// the most significant byte) with an optional dash for stroked lines. The default,
// every bit set and no dashes, is the solid texture. Only the dash is ever painted.
#include <cstdint>
#include <vector>

#include "platform/graphics/GraphicsTypes.h"

namespace Kalvex {

using Pattern = Native::Pattern;

class CTexture {
public:
    CTexture() = default;
    CTexture(std::uint32_t rows0to3, std::uint32_t rows4to7) : pattern0_(rows0to3), pattern1_(rows4to7) {}
    CTexture(std::uint32_t rows0to3, std::uint32_t rows4to7, double dashPhase, std::vector<double> dashLengths)
        : pattern0_(rows0to3), pattern1_(rows4to7), dashPhase_(dashPhase), dashLengths_(std::move(dashLengths))
    {}

    std::uint32_t Rows0To3() const { return pattern0_; }
    std::uint32_t Rows4To7() const { return pattern1_; }
    double DashPhase() const { return dashPhase_; }
    const std::vector<double>& DashLengths() const { return dashLengths_; }
    void SetPatternWords(std::uint32_t rows0to3, std::uint32_t rows4to7)
    {
        pattern0_ = rows0to3;
        pattern1_ = rows4to7;
    }
    void SetDash(double phase, std::vector<double> lengths)
    {
        dashPhase_ = phase;
        dashLengths_ = std::move(lengths);
    }
    // A dash takes effect from two lengths on.
    bool HasDash() const { return dashLengths_.size() >= 2; }

    Pattern GetOSTexture() const;
    Pattern& GetOSTexture(Pattern& out) const;
    // The dash is left alone.
    void SetOSTexture(const Pattern& p);

    // Pattern words, phase and lengths (doubles compared with ==).
    bool Equals(const CTexture& other) const
    {
        return pattern0_ == other.pattern0_ && pattern1_ == other.pattern1_ && dashPhase_ == other.dashPhase_
            && dashLengths_ == other.dashLengths_;
    }

private:
    std::uint32_t pattern0_ = 0xFFFFFFFFu;
    std::uint32_t pattern1_ = 0xFFFFFFFFu;
    double dashPhase_ = 0.0;
    std::vector<double> dashLengths_;
};

} // namespace Kalvex
