#pragma once
// The derived button looks: bevel (a rounded button on the window face, drawn only
// into a view context's port), tool (flat until rolled over or on), disclosure (a
// chevron on the background) and empty (nothing at all, for buttons that show only
// their icon). Each is in the style registry under its class name.
#include "framework/controls/drawn/CButtonGraphic.h"

namespace Kalvex {

#define KALVEX_BUTTON_LOOK_CONSTRUCTORS(Look)                                                                          \
    Look(EButtonState state = kButtonState_Normal, EButtonValue value = kOff) : CButtonGraphic(state, value) {}        \
    Look(const CRectL& bounds, EButtonState state, EButtonValue value) : CButtonGraphic(bounds, state, value) {}       \
    Look(const CRectL& bounds, EButtonValue value, bool enabled, bool active, bool pressed, bool rollover)             \
        : CButtonGraphic(bounds, value, enabled, active, pressed, rollover)                                            \
    {}                                                                                                                 \
    Look(const Look& other) = default;                                                                                 \
    Look& operator=(const Look& other)                                                                                 \
    {                                                                                                                  \
        CButtonGraphic::operator=(other);                                                                              \
        return *this;                                                                                                  \
    }                                                                                                                  \
    static CButtonGraphic* Make()                                                                                      \
    {                                                                                                                  \
        return new Look();                                                                                             \
    }

class CBevelButtonGraphic : public CButtonGraphic {
public:
    KALVEX_BUTTON_LOOK_CONSTRUCTORS(CBevelButtonGraphic)

    void GetInterior(CRectL& r) const override;
    void GetOutset(CRectL& r) const override;
    int DefaultInteriorWidth() const override { return 23; }
    int DefaultInteriorHeight() const override { return 19; }
    bool TransparentButton() const override;

    void DrawNormalOff(CSystemPort& port) const override;
    void DrawNormalOn(CSystemPort& port) const override;
    void DrawNormalNeutral(CSystemPort& port) const override { DrawNormalOff(port); }
    void DrawPressOff(CSystemPort& port) const override { DrawNormalOn(port); }
    void DrawPressOn(CSystemPort& port) const override { DrawNormalOff(port); }
    void DrawPressNeutral(CSystemPort& port) const override { DrawPressOn(port); }
    void DrawRolloverOff(CSystemPort& port) const override { DrawNormalOff(port); }
    void DrawRolloverOn(CSystemPort& port) const override { DrawNormalOff(port); }
    void DrawRolloverNeutral(CSystemPort& port) const override { DrawRolloverOff(port); }
    void DrawInactiveOff(CSystemPort& port) const override { DrawNormalOff(port); }
    void DrawInactiveOn(CSystemPort& port) const override;
    void DrawInactiveNeutral(CSystemPort& port) const override { DrawInactiveOn(port); }

private:
    void BevelFace(CSystemPort& port, bool pressed, bool enabled) const;
};

class CToolButtonGraphic : public CButtonGraphic {
public:
    KALVEX_BUTTON_LOOK_CONSTRUCTORS(CToolButtonGraphic)

    void GetInterior(CRectL& r) const override;
    void GetOutset(CRectL& r) const override;
    int DefaultInteriorWidth() const override { return 23; }
    int DefaultInteriorHeight() const override { return 19; }
    bool TransparentButton() const override { return false; }
    void DrawDefaulted(CSystemPort& port) const override { DrawNormalOff(port); }

    void DrawNormalOff(CSystemPort& port) const override;
    void DrawNormalOn(CSystemPort& port) const override;
    void DrawNormalNeutral(CSystemPort& port) const override { DrawNormalOn(port); }
    void DrawPressOff(CSystemPort& port) const override { DrawNormalOn(port); }
    void DrawPressOn(CSystemPort& port) const override { DrawPressOff(port); }
    void DrawPressNeutral(CSystemPort& port) const override { DrawPressOn(port); }
    void DrawRolloverOff(CSystemPort& port) const override;
    void DrawRolloverOn(CSystemPort& port) const override;
    void DrawRolloverNeutral(CSystemPort& port) const override { DrawRolloverOn(port); }
    void DrawInactiveOff(CSystemPort& port) const override;
    void DrawInactiveOn(CSystemPort& port) const override;
    void DrawInactiveNeutral(CSystemPort& port) const override { DrawInactiveOn(port); }
};

class CDisclosureButtonGraphic : public CButtonGraphic {
public:
    KALVEX_BUTTON_LOOK_CONSTRUCTORS(CDisclosureButtonGraphic)

    void GetInterior(CRectL& r) const override;
    void GetOutset(CRectL& r) const override;
    void GetCushion(CRectL& r) const override;
    int DefaultInteriorWidth() const override { return 15; }
    int DefaultInteriorHeight() const override { return 14; }
    bool TransparentButton() const override { return true; }

    void DrawNormalOff(CSystemPort& port) const override;
    void DrawNormalOn(CSystemPort& port) const override;
    void DrawNormalNeutral(CSystemPort& port) const override { DrawNormalOn(port); }
    void DrawPressOff(CSystemPort& port) const override;
    void DrawPressOn(CSystemPort& port) const override;
    void DrawPressNeutral(CSystemPort& port) const override { DrawPressOn(port); }
    void DrawRolloverOff(CSystemPort& port) const override { DrawNormalOff(port); }
    void DrawRolloverOn(CSystemPort& port) const override { DrawNormalOn(port); }
    void DrawRolloverNeutral(CSystemPort& port) const override { DrawRolloverOn(port); }
    void DrawInactiveOff(CSystemPort& port) const override;
    void DrawInactiveOn(CSystemPort& port) const override;
    void DrawInactiveNeutral(CSystemPort& port) const override { DrawInactiveOn(port); }

private:
    void Chevron(CSystemPort& port, bool up) const;
};

class CEmptyButtonGraphic : public CButtonGraphic {
public:
    KALVEX_BUTTON_LOOK_CONSTRUCTORS(CEmptyButtonGraphic)

    void Draw(CSystemPort&) const override {}
    void GetInterior(CRectL& r) const override;
    void GetOutset(CRectL& r) const override;
    int DefaultInteriorWidth() const override { return 22; }
    int DefaultInteriorHeight() const override { return 18; }
    bool TransparentButton() const override { return true; }
};

#undef KALVEX_BUTTON_LOOK_CONSTRUCTORS

} // namespace Kalvex
