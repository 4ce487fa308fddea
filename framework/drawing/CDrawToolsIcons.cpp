// The theme's icons and icon sets: each loads the PNG resource named after its
// entry, except the flyout, the second tab look and the popout sets.
#include "framework/drawing/CDrawTools.h"
#include "framework/foundation/KalvexStartup.h"
#include "framework/pixels/CIcon.h"
#include "framework/pixels/CIconSet.h"

namespace Kalvex {

// Allocates a fresh icon on each call and hands back the raw pointer. Nothing in this file keeps
// or deletes it, so ownership passes to whoever called the factory. The resource name goes through
// untouched, so it has to carry its extension already, as the names built by the macros below do.
CIcon* CDrawTools::LoadIcon(const char* resource)
{
    return new CIcon(resource);
}
// The icon set counterpart of LoadIcon, with the same ownership: a new object per call, released
// by the receiver. The factories go through here when they have a resource to load; the popout
// sets bypass it when they want a set with no picture.
CIconSet* CDrawTools::LoadIconSet(const char* resource)
{
    return new CIconSet(resource);
}

// Builds both the factory's name and the file name from one token, so the two cannot drift apart.
// For SliderGrooveLeft it defines Make_Icon_SliderGrooveLeft, which loads "SliderGrooveLeft.png";
// renaming an entry therefore also changes the resource it asks for.
#define KALVEX_DT_ICON(name)                                                                                           \
    CIcon* CDrawTools::Make_Icon_##name()                                                                              \
    {                                                                                                                  \
        return LoadIcon(#name ".png");                                                                                 \
    }
// Icons are expanded straight from their list, so a new entry there gets its factory here without
// further work. The icon sets below are written out one by one instead: a name added to
// KALVEX_DRAWTOOLS_ICONSETS has no factory here until a line is added for it, by the rule macro or
// with a resource name of its own.
KALVEX_DRAWTOOLS_ICONS(KALVEX_DT_ICON)
#undef KALVEX_DT_ICON

#define KALVEX_DT_ICONSET(name, resource)                                                                              \
    CIconSet* CDrawTools::Make_IconSet_##name()                                                                        \
    {                                                                                                                  \
        return LoadIconSet(resource);                                                                                  \
    }
#define KALVEX_DT_ICONSET_RULE(name) KALVEX_DT_ICONSET(name, #name ".png")

KALVEX_DT_ICONSET_RULE(Plus)
KALVEX_DT_ICONSET_RULE(Minus)
KALVEX_DT_ICONSET_RULE(ZoomInMtn)
KALVEX_DT_ICONSET_RULE(ZoomOutMtn)
KALVEX_DT_ICONSET(Flyout, "EMUFlyout.png")
KALVEX_DT_ICONSET_RULE(FlyoutX)
KALVEX_DT_ICONSET_RULE(UpDnPopupArrows)
KALVEX_DT_ICONSET_RULE(FolderClose)
KALVEX_DT_ICONSET_RULE(FolderOpen)
KALVEX_DT_ICONSET_RULE(DiscloseChevronDown)
KALVEX_DT_ICONSET_RULE(DiscloseChevronUp)
KALVEX_DT_ICONSET_RULE(DiscloseRight)
KALVEX_DT_ICONSET_RULE(DiscloseLeft)
KALVEX_DT_ICONSET_RULE(DiscloseDown)
KALVEX_DT_ICONSET_RULE(Eye)
KALVEX_DT_ICONSET_RULE(New)
KALVEX_DT_ICONSET_RULE(Trash)

CIconSet* CDrawTools::Make_IconSet_PopoutRightAqua()
{
    // When UIMacAqua() is false the result is an empty set rather than null, so the entry still
    // has an object behind it. The choice is made when the factory runs; a set already made does
    // not change if the answer later does.
    return UIMacAqua() ? LoadIconSet("PopoutRightAqua.png") : new CIconSet();
}

// Takes the same decision as the Aqua variant above and differs only in the picture. The two tests
// are separate, so a change to the condition has to be made in both.
CIconSet* CDrawTools::Make_IconSet_PopoutRightGraphite()
{
    return UIMacAqua() ? LoadIconSet("PopoutRightGraphite.png") : new CIconSet();
}

// The tab sets load the second tab look's pictures.
#define KALVEX_DT_TAB(name) KALVEX_DT_ICONSET(Tab##name, "Tb2" #name ".png")
// Two names come from each argument here: FrontLeftNoGrip defines Make_IconSet_TabFrontLeftNoGrip
// and loads "Tb2FrontLeftNoGrip.png". The argument must therefore leave out the Tab prefix that
// the entry carries in the list, or the factory would be called TabTab and match no entry.
KALVEX_DT_TAB(FrontLeftNoGrip)
KALVEX_DT_TAB(FrontLeftFill)
KALVEX_DT_TAB(FrontCenter)
KALVEX_DT_TAB(FrontCenterFill)
KALVEX_DT_TAB(FrontRight)
KALVEX_DT_TAB(FrontRightFill)
KALVEX_DT_TAB(BackLeft)
KALVEX_DT_TAB(BackLeftFill)
KALVEX_DT_TAB(BackCenter)
KALVEX_DT_TAB(BackCenterFill)
KALVEX_DT_TAB(BackRight)
KALVEX_DT_TAB(BackRightFill)
KALVEX_DT_TAB(Cycle)
KALVEX_DT_TAB(FlyoutShape)
KALVEX_DT_TAB(FlyoutShapeFill)
KALVEX_DT_TAB(OptionFlyout)
#undef KALVEX_DT_TAB

KALVEX_DT_ICONSET_RULE(PopupDnArrowLg)
KALVEX_DT_ICONSET_RULE(PopupDnArrowMd)
KALVEX_DT_ICONSET_RULE(PopupDnArrowSm)
KALVEX_DT_ICONSET_RULE(PopupLfArrowLg)
KALVEX_DT_ICONSET_RULE(PopupLfArrowMd)
KALVEX_DT_ICONSET_RULE(PopupLfArrowSm)
KALVEX_DT_ICONSET_RULE(PopupRtArrowLg)
KALVEX_DT_ICONSET_RULE(PopupRtArrowMd)
KALVEX_DT_ICONSET_RULE(PopupRtArrowSm)
KALVEX_DT_ICONSET_RULE(PopupUpArrowLg)
KALVEX_DT_ICONSET_RULE(PopupUpArrowMd)
KALVEX_DT_ICONSET_RULE(PopupUpArrowSm)
KALVEX_DT_ICONSET_RULE(SliderDnButtonLg)
KALVEX_DT_ICONSET_RULE(SliderDnButtonSm)
KALVEX_DT_ICONSET_RULE(SliderLfButtonLg)
KALVEX_DT_ICONSET_RULE(SliderLfButtonSm)
KALVEX_DT_ICONSET_RULE(SliderRtButtonLg)
KALVEX_DT_ICONSET_RULE(SliderRtButtonSm)
KALVEX_DT_ICONSET_RULE(SliderUpButtonLg)
KALVEX_DT_ICONSET_RULE(SliderUpButtonSm)
KALVEX_DT_ICONSET_RULE(Slider2DnButton)
KALVEX_DT_ICONSET_RULE(Slider2LfButton)
KALVEX_DT_ICONSET_RULE(Slider2RtButton)
KALVEX_DT_ICONSET_RULE(Slider2UpButton)
KALVEX_DT_ICONSET_RULE(Slider3DnButton)
KALVEX_DT_ICONSET_RULE(Slider3LfButton)
KALVEX_DT_ICONSET_RULE(Slider3RtButton)
KALVEX_DT_ICONSET_RULE(Slider3UpButton)
KALVEX_DT_ICONSET_RULE(Dial)
KALVEX_DT_ICONSET_RULE(DialHub)
KALVEX_DT_ICONSET_RULE(SB2H_Track)
KALVEX_DT_ICONSET_RULE(SB2H_ThumbLeft)
KALVEX_DT_ICONSET_RULE(SB2H_ThumbMid)
KALVEX_DT_ICONSET_RULE(SB2H_ThumbRight)
KALVEX_DT_ICONSET_RULE(SB2H_Grip)
KALVEX_DT_ICONSET_RULE(SB2H_BtnLeft)
KALVEX_DT_ICONSET_RULE(SB2H_BtnRight)
KALVEX_DT_ICONSET_RULE(SB2V_Track)
KALVEX_DT_ICONSET_RULE(SB2V_ThumbTop)
KALVEX_DT_ICONSET_RULE(SB2V_ThumbMid)
KALVEX_DT_ICONSET_RULE(SB2V_ThumbBottom)
KALVEX_DT_ICONSET_RULE(SB2V_Grip)
KALVEX_DT_ICONSET_RULE(SB2V_BtnUp)
KALVEX_DT_ICONSET_RULE(SB2V_BtnDown)
KALVEX_DT_ICONSET_RULE(SBH_Background)
KALVEX_DT_ICONSET_RULE(SBH_ThumbLeft)
KALVEX_DT_ICONSET_RULE(SBH_ThumbMid)
KALVEX_DT_ICONSET_RULE(SBH_ThumbRight)
KALVEX_DT_ICONSET_RULE(SBH_BtnLeft)
KALVEX_DT_ICONSET_RULE(SBH_BtnRight)
KALVEX_DT_ICONSET_RULE(SBV_Background)
KALVEX_DT_ICONSET_RULE(SBV_ThumbTop)
KALVEX_DT_ICONSET_RULE(SBV_ThumbMid)
KALVEX_DT_ICONSET_RULE(SBV_ThumbBottom)
KALVEX_DT_ICONSET_RULE(SBV_BtnUp)
KALVEX_DT_ICONSET_RULE(SBV_BtnDown)
KALVEX_DT_ICONSET_RULE(IconTabBox)
KALVEX_DT_ICONSET_RULE(IconTabFlyout)
KALVEX_DT_ICONSET_RULE(EmuTabBackCont)
KALVEX_DT_ICONSET_RULE(EmuTabBackEdge)
KALVEX_DT_ICONSET_RULE(EmuTabFrontCont)
KALVEX_DT_ICONSET_RULE(EmuTabFrontEdge)
KALVEX_DT_ICONSET_RULE(EmuTabDivider)
KALVEX_DT_ICONSET_RULE(EmuTabFlyoutD)
KALVEX_DT_ICONSET_RULE(EmuTabFlyoutL)

#undef KALVEX_DT_ICONSET_RULE
#undef KALVEX_DT_ICONSET

} // namespace Kalvex
