#pragma once
// Trackpad gestures as they reach windows and views: a mouse state, plus the swipe
// deltas and direction, the rotation in degrees or the magnification amount.
#include "framework/ui/CMouseState.h"

namespace Kalvex {

class CGesture {
public:
    // At the current mouse location, with the current modifiers, now.
    CGesture();
    explicit CGesture(const CMouseState& state) : state_(state) {}
    virtual ~CGesture() = default;

    virtual bool Ended() const { return true; }

    const CMouseState& State() const { return state_; }
    const CPointD& Where() const { return state_.GetPosition(); }
    const CKeyboardMod& Mods() const { return state_.GetModifiers(); }
    const CSystemTime& When() const { return state_.GetTime(); }

private:
    CMouseState state_;
};

class CSwipeGesture : public CGesture {
public:
    enum : int {
        kLeft = 0,
        kUp = 1,
        kRight = 2,
        kDown = 3,
        kLeftUp = 4,
        kRightUp = 5,
        kRightDown = 6,
        kLeftDown = 7,
    };
    CSwipeGesture(float dx, float dy) : dx_(dx), dy_(dy), direction_(ToDirection(dx, dy)) {}
    CSwipeGesture(float dx, float dy, const CMouseState& state)
        : CGesture(state), dx_(dx), dy_(dy), direction_(ToDirection(dx, dy))
    {}

    // No movement at all counts as down.
    static int ToDirection(float dx, float dy);

    float DeltaX() const { return dx_; }
    float DeltaY() const { return dy_; }
    int Direction() const { return direction_; }
    bool IsLeft() const { return direction_ == kLeft; }
    bool IsRight() const { return direction_ == kRight; }
    bool IsUp() const { return direction_ == kUp; }
    bool IsDown() const { return direction_ == kDown; }

private:
    float dx_;
    float dy_;
    int direction_;
};

class CRotateGesture : public CGesture {
public:
    explicit CRotateGesture(const CMouseState& state) : CGesture(state) {}
    explicit CRotateGesture(float degrees) : degrees_(degrees) {}
    CRotateGesture(float degrees, const CMouseState& state) : CGesture(state), degrees_(degrees) {}

    bool Ended() const override { return degrees_ == 0; }
    float Degrees() const { return degrees_; }
    bool IsCW() const { return degrees_ <= 0; }
    bool IsCCW() const { return degrees_ > 0; }

private:
    float degrees_ = 0;
};

class CMagnifyGesture : public CGesture {
public:
    explicit CMagnifyGesture(const CMouseState& state) : CGesture(state) {}
    explicit CMagnifyGesture(float amount) : amount_(amount) {}
    CMagnifyGesture(float amount, const CMouseState& state) : CGesture(state), amount_(amount) {}

    bool Ended() const override { return amount_ == 0; }
    float Amount() const { return amount_; }

private:
    float amount_ = 0;
};

} // namespace Kalvex
