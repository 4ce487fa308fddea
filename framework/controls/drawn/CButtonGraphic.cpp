/*
 * Paints button faces and chooses which look class a button gets. A look reduces the button's
 * flags to one state, and Draw uses that state and the value to pick a face method from a table;
 * most of these methods forward to a few that do the painting, either a flat fill or a rounded
 * button from the widget skin. The second half maps names to factories in a shared registry,
 * filled at program start, and makes looks from a name, a style number or a layout. The MakeStyle
 * functions return a new object that the caller must own.
 */
#include "framework/controls/drawn/CButtonGraphic.h"

#include <map>
#include <memory>
#include <string>

#include "framework/controls/drawn/CButtonGraphicFamily.h"
#include "framework/controls/native/CWidgetSkin.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/drawing/CRegion.h"
#include "framework/drawing/CSystemPort.h"
#include "framework/foundation/CService.h"
#include "framework/foundation/CString.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/LumoReaders.h"
#include "framework/ui/CView.h"

namespace Kalvex {

// The order of the tests is the priority: disabled first, then inactive, pressed and rollover. A
// pressed button in an inactive window is therefore Inactive, and one both pressed and under the
// mouse is Pressed.
EButtonState MakeButtonState(bool enabled, bool active, bool pressed, bool rollover)
{
    if (!enabled)
        return active ? kButtonState_Disabled : kButtonState_Disactive;
    if (!active)
        return kButtonState_Inactive;
    if (pressed)
        return kButtonState_Pressed;
    if (rollover)
        return kButtonState_Rollover;
    return kButtonState_Normal;
}

CButtonGraphic::CButtonGraphic(EButtonState state, EButtonValue value) : state_(state), value_(value) {}

CButtonGraphic::CButtonGraphic(const CRectL& bounds, EButtonState state, EButtonValue value)
    : bounds_(bounds), state_(state), value_(value)
{}

CButtonGraphic::CButtonGraphic(const CRectL& bounds, EButtonValue value, bool enabled, bool active, bool pressed,
                               bool rollover)
    : bounds_(bounds), state_(MakeButtonState(enabled, active, pressed, rollover)), value_(value)
{}

// The owner is not copied: the assigned look stays with the view it already belongs to.
CButtonGraphic& CButtonGraphic::operator=(const CButtonGraphic& other)
{
    bounds_ = other.bounds_;
    state_ = other.state_;
    value_ = other.value_;
    defaulted_ = other.defaulted_;
    return *this;
}

CButtonGraphic* CButtonGraphic::Make()
{
    return new CButtonGraphic();
}

void CButtonGraphic::Draw(CSystemPort& port) const
{
    // The defaulted face replaces the normal one whatever the value is; other states have no
    // defaulted form.
    if (defaulted_ && state_ == kButtonState_Normal) {
        DrawDefaulted(port);
        return;
    }
    const int column = value_ == kOn ? 1 : value_ == kNeutral ? 2 : 0;
    using Face = void (CButtonGraphic::*)(CSystemPort&) const;
    // Rows are indexed by the numeric state and columns by off, on and neutral, so the row order
    // must match EButtonState.
    static const Face faces[6][3] = {
        {&CButtonGraphic::DrawNormalOff, &CButtonGraphic::DrawNormalOn, &CButtonGraphic::DrawNormalNeutral},
        {&CButtonGraphic::DrawPressOff, &CButtonGraphic::DrawPressOn, &CButtonGraphic::DrawPressNeutral},
        {&CButtonGraphic::DrawRolloverOff, &CButtonGraphic::DrawRolloverOn, &CButtonGraphic::DrawRolloverNeutral},
        {&CButtonGraphic::DrawInactiveOff, &CButtonGraphic::DrawInactiveOn, &CButtonGraphic::DrawInactiveNeutral},
        {&CButtonGraphic::DrawDisabledOff, &CButtonGraphic::DrawDisabledOn, &CButtonGraphic::DrawDisabledNeutral},
        {&CButtonGraphic::DrawDisactiveOff, &CButtonGraphic::DrawDisactiveOn, &CButtonGraphic::DrawDisactiveNeutral},
    };
    // A state number outside the table is drawn as normal instead of reading past the array.
    const int row = state_ >= 0 && state_ <= 5 ? int(state_) : 0;
    (this->*faces[row][column])(port);
}

void CButtonGraphic::GetInterior(CRectL& r) const
{
    r = bounds_;
    r.left += 2;
    r.right -= 2;
    // Pressing moves the interior down by one without resizing it: in a face 23 high it runs from
    // 2 to 20, and from 3 to 21 when pressed.
    if (state_ == kButtonState_Pressed) {
        r.top += 3;
        r.bottom -= 2;
    } else {
        r.top += 2;
        r.bottom -= 3;
    }
}

void CButtonGraphic::GetOutset(CRectL& r) const
{
    // Left, top, right, bottom: the same margins GetInterior takes off in the unpressed state.
    // Changing one without the other makes the measured size and the interior disagree.
    r = CRectL(2, 2, 2, 3);
}
void CButtonGraphic::GetCushion(CRectL& r) const
{
    r = CRectL(0, 0, 0, 0);
}

int CButtonGraphic::DefaultWidth() const
{
    CRectL o;
    GetOutset(o);
    // 22 plus 2 on either side gives 26 here; the height below comes to 18 + 2 + 3 = 23.
    return DefaultInteriorWidth() + o.left + o.right;
}

int CButtonGraphic::DefaultHeight() const
{
    CRectL o;
    GetOutset(o);
    return DefaultInteriorHeight() + o.top + o.bottom;
}

int CButtonGraphic::DefaultInteriorWidth() const
{
    return 22;
}
int CButtonGraphic::DefaultInteriorHeight() const
{
    return 18;
}

// Tells the button to paint the background under the whole view, not just around the face.
bool CButtonGraphic::TransparentButton() const
{
    return state_ == kButtonState_Inactive || state_ == kButtonState_Disabled || state_ == kButtonState_Disactive;
}

void CButtonGraphic::SetState(bool enabled, bool active, bool pressed, bool rollover, bool defaulted)
{
    state_ = MakeButtonState(enabled, active, pressed, rollover);
    // Relies on Normal, Pressed and Rollover having the lowest state numbers; the flag is dropped
    // in the inactive and disabled states.
    defaulted_ = defaulted && state_ <= kButtonState_Rollover;
}

// This and the two functions below wrap the out-parameter versions, starting from a zero rectangle
// so that the result is defined even if nothing is written to it.
CRectL CButtonGraphic::Interior() const
{
    CRectL r(0, 0, 0, 0);
    GetInterior(r);
    return r;
}

CRectL CButtonGraphic::Outset() const
{
    CRectL r(0, 0, 0, 0);
    GetOutset(r);
    return r;
}

CRectL CButtonGraphic::Cushion() const
{
    CRectL r(0, 0, 0, 0);
    GetCushion(r);
    return r;
}

void CButtonGraphic::FlatFill(CSystemPort& port) const
{
    // With an owner the face takes that view's eraser and blends into its background; a look
    // without one uses the standard face brush.
    if (owner_)
        port.FillRect(bounds_, owner_->GetEraser(nullptr));
    else
        port.FillRect(bounds_, CDrawTools::Get()->Brush_3DFace());
}

void CButtonGraphic::RoundedFace(CSystemPort& port, bool ok, bool pressed, bool enabled, bool focused,
                                 bool rollover) const
{
    // The skin is limited to the visible part of the owner, or to the face itself when there is no
    // owner.
    CRectL clip = bounds_;
    if (owner_) {
        CRegion visible;
        owner_->GetVisibleView(visible);
        clip = visible.GetBounds();
    }
    CWidgetSkin skin(owner_, clip, &port);
    // The skin takes these flags in a different order from this function, so check both lists when
    // adding or moving one.
    skin.DrawRoundedRectButton(bounds_, enabled, pressed, focused, ok, rollover);
}

void CButtonGraphic::DrawDefaulted(CSystemPort& port) const
{
    RoundedFace(port, true, false, true, false, false);
}
void CButtonGraphic::DrawNormalOff(CSystemPort& port) const
{
    FlatFill(port);
}
void CButtonGraphic::DrawNormalOn(CSystemPort& port) const
{
    // Same arguments as DrawPressOff: a button that is on looks held down.
    RoundedFace(port, false, true, true, false, false);
}
void CButtonGraphic::DrawNormalNeutral(CSystemPort& port) const
{
    DrawNormalOn(port);
}
void CButtonGraphic::DrawPressOff(CSystemPort& port) const
{
    RoundedFace(port, false, true, true, false, false);
}
void CButtonGraphic::DrawPressOn(CSystemPort& port) const
{
    DrawPressOff(port);
}
void CButtonGraphic::DrawPressNeutral(CSystemPort& port) const
{
    DrawPressOn(port);
}
void CButtonGraphic::DrawRolloverOff(CSystemPort& port) const
{
    // In this look the rollover faces are the normal ones, so moving the mouse over the button
    // changes nothing visible.
    DrawNormalOff(port);
}
void CButtonGraphic::DrawRolloverOn(CSystemPort& port) const
{
    DrawNormalOn(port);
}
void CButtonGraphic::DrawRolloverNeutral(CSystemPort& port) const
{
    DrawRolloverOn(port);
}
void CButtonGraphic::DrawInactiveOff(CSystemPort& port) const
{
    // Off is a flat fill here too, so only the on and neutral faces show that the button is
    // inactive.
    FlatFill(port);
}
void CButtonGraphic::DrawInactiveOn(CSystemPort& port) const
{
    RoundedFace(port, false, true, false, false, false);
}
void CButtonGraphic::DrawInactiveNeutral(CSystemPort& port) const
{
    DrawInactiveOn(port);
}
void CButtonGraphic::DrawDisabledOff(CSystemPort& port) const
{
    // The disabled faces forward to the inactive ones, and the disactive faces forward to the
    // disabled ones. A change to an inactive face here therefore shows in all three states.
    DrawInactiveOff(port);
}
void CButtonGraphic::DrawDisabledOn(CSystemPort& port) const
{
    DrawInactiveOn(port);
}
void CButtonGraphic::DrawDisabledNeutral(CSystemPort& port) const
{
    DrawInactiveNeutral(port);
}
void CButtonGraphic::DrawDisactiveOff(CSystemPort& port) const
{
    DrawDisabledOff(port);
}
void CButtonGraphic::DrawDisactiveOn(CSystemPort& port) const
{
    DrawDisabledOn(port);
}
void CButtonGraphic::DrawDisactiveNeutral(CSystemPort& port) const
{
    DrawDisabledNeutral(port);
}

// The style registry.

namespace {

struct BuiltIn {
    const char* name;
    CButtonGraphic::Factory factory;
};

// Both the map's constructor and the start-up registration read this table, so a new built-in look
// needs an entry only here.
const BuiltIn kBuiltInStyles[] = {
    {"CButtonGraphic", &CButtonGraphic::Make},           {"CBevelButtonGraphic", &CBevelButtonGraphic::Make},
    {"CToolButtonGraphic", &CToolButtonGraphic::Make},   {"CDisclosureButtonGraphic", &CDisclosureButtonGraphic::Make},
    {"CEmptyButtonGraphic", &CEmptyButtonGraphic::Make},
};

} // namespace

// A map made after the framework's shut-down disposed the last one starts with the
// built-in looks again: they register only once, at program start, and a later
// session's layouts still name them.
struct CButtonStyleMap {
    CButtonStyleMap()
    {
        for (const BuiltIn& b : kBuiltInStyles)
            styles.emplace(b.name, b.factory);
    }
    std::map<std::string, CButtonGraphic::Factory> styles;
};

namespace {

CServiceT<CButtonStyleMap>& Registry()
{
    // Created on first use, during the registration object's constructor. It is therefore
    // destroyed after that object, whose destructor still needs it.
    static CServiceT<CButtonStyleMap> holder;
    return holder;
}

// Registration at program start, removal at exit.
struct StyleRegistration {
    // Asking for the map creates it with the built-ins already inside, so these registrations then
    // find their names taken and change nothing.
    StyleRegistration()
    {
        for (const BuiltIn& b : kBuiltInStyles)
            CButtonGraphic::RegisterStyle(b.name, b.factory);
    }
    ~StyleRegistration()
    {
        for (const BuiltIn& b : kBuiltInStyles)
            CButtonGraphic::UnregisterStyle(b.name);
    }
} gStyleRegistration;

} // namespace

void CButtonGraphic::RegisterStyle(const char* name, Factory factory)
{
    if (!name)
        return;
    // emplace keeps an existing entry: registering a name twice leaves the first factory in place,
    // and replacing it means unregistering first.
    Registry().Get(true)->styles.emplace(std::string(name), factory);
}

void CButtonGraphic::UnregisterStyle(const char* name)
{
    if (!name)
        return;
    // Does not ask for a new map, so removing a name after the registry is gone has no effect.
    if (CButtonStyleMap* map = Registry().Get(false))
        map->styles.erase(std::string(name));
}

// An unknown or null name gives the plain look, as does a missing map. A name registered with a
// null factory gives null, and so may a factory itself, so callers must check.
CButtonGraphic* CButtonGraphic::MakeStyle(const char* name)
{
    if (CButtonStyleMap* map = name ? Registry().Get(false) : nullptr) {
        auto it = map->styles.find(std::string(name));
        if (it != map->styles.end())
            return it->second ? it->second() : nullptr;
    }
    return Make();
}

// Unlike the version by name this one does not return null, since unlisted style numbers get the
// plain look. It also bypasses the registry, so registered factories do not affect it.
CButtonGraphic* CButtonGraphic::MakeStyle(EButtonStyle style)
{
    switch (style) {
    case kButtonStyle_Bevel:
        return new CBevelButtonGraphic(kButtonState_Normal, kOff);
    case kButtonStyle_Disclosure:
        return new CDisclosureButtonGraphic(kButtonState_Normal, kOff);
    case kButtonStyle_Tool:
        return new CToolButtonGraphic(kButtonState_Normal, kOff);
    case kButtonStyle_None:
        return new CEmptyButtonGraphic(kButtonState_Normal, kOff);
    default:
        return Make();
    }
}

CButtonGraphic* CButtonGraphic::MakeStyle(CExpressView& layout)
{
    CString name;
    // A class name in the layout takes precedence, and the style number is read only without one.
    // An unknown name ends in the plain look, not in the style number.
    if (layout.Find_CString("button_style_class", name))
        return MakeStyle(name.GetUTF8String().c_str());
    return MakeStyle(EButtonStyle(LumoButtonStyle(layout, kButtonStyle_Default)));
}

CRectL CButtonGraphic::StyleCushion(EButtonStyle style)
{
    // A throwaway look is made just to read its cushion, because the button needs the value for
    // its frame before it has a look of its own.
    std::unique_ptr<CButtonGraphic> look(MakeStyle(style));
    return look->Cushion();
}

// A registered factory may answer no look: then there is no cushion either.
CRectL CButtonGraphic::StyleCushion(CExpressView& layout)
{
    std::unique_ptr<CButtonGraphic> look(MakeStyle(layout));
    return look ? look->Cushion() : CRectL(0, 0, 0, 0);
}

} // namespace Kalvex
