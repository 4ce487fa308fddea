#pragma once
// The theme cache's entries, family by family, in the order of their factories.
// Each list calls X(name) once per entry; the accessor is the family's prefix and
// the name, the factory Make_ and the accessor's name.

// clang-format off
#define KALVEX_DRAWTOOLS_COLORS(X)                                                                     \
  X(3DFace) X(3DContent) X(3DWorkspace) X(3DDark) X(3DDarkShadow) X(3DShadow) X(3DHighlight) X(3DLight) \
  X(3DTextNormal) X(3DTextInvert) X(3DTextDisabled) X(3DSelect) X(TextSelectedBackground)              \
  X(ActiveBorder) X(DimBorder) X(TabLabelFront) X(TabLabelBack) X(TabLabelFrontClicked)                \
  X(TabLabelBackClicked) X(TabBorderFront) X(TabBackground) X(TabForeground) X(ButtonNormal)           \
  X(ButtonPressed) X(ButtonOKNormal) X(ButtonOKPressed) X(ButtonHover) X(ButtonFocus)                  \
  X(ButtonDisabled) X(ButtonText) X(ButtonTextPressed) X(RadioCheckFill) X(RadioCheckBorder)           \
  X(RadioCheckPressFill) X(RadioCheckPressBorder) X(RadioCheckDisabledFill)                            \
  X(RadioCheckDisabledBorder) X(RadioCheckONFill) X(RadioCheckONFillPressed)                           \
  X(RadioCheckONFillDisabled) X(RadioCheckDotCheckFill) X(RadioCheckFocusBorder) X(DropDownFill)       \
  X(DropDownBorder) X(DropDownPressFill) X(DropDownPressBorder) X(DropDownDisabledFill)                \
  X(DropDownDisabledBorder) X(DropDownArrow) X(DropDownFocusBorder) X(ComboItemRollover)               \
  X(SliderBackground) X(SliderKnobFill) X(SliderKnobFillRollover) X(SliderKnobFillPressed)             \
  X(SliderKnobOuterStroke) X(Divider) X(EditTextBorder) X(EditTextBorderDisabled) X(AnglePicker)       \
  X(ScrollBarBackground) X(ScrollBarBackgroundDisabled) X(ScrollBarKnob) X(ScrollBarArrow)             \
  X(ScrollBarButtonPressed)
// clang-format on

// clang-format off
#define KALVEX_DRAWTOOLS_BRUSHES(X)                                                                   \
  X(Black) X(White) X(Invert) X(Invert50) X(3DFace) X(3DContent) X(3DWorkspace) X(3DDark)             \
  X(3DDarkShadow) X(3DShadow) X(3DHighlight) X(3DLight) X(3DTextNormal) X(3DTextInvert)               \
  X(3DTextDisabled) X(3DSelect) X(WindowFace) X(WindowContent) X(Workspace) X(ActiveBorder)           \
  X(DimBorder) X(TabFaceFront) X(TabFaceBack) X(TabFaceFrontClicked) X(TabFaceBackClicked)            \
  X(TabBorderFront) X(TabBehind) X(TabLabelFront) X(TabLabelBack) X(TabLabelFrontClicked)             \
  X(TabLabelBackClicked) X(Divider)
// clang-format on

// clang-format off
#define KALVEX_DRAWTOOLS_PENS(X)                                                                      \
  X(Black) X(White) X(Invert) X(Invert50) X(3DFace) X(3DContent) X(3DWorkspace) X(3DDark)             \
  X(3DDarkShadow) X(3DShadow) X(3DHighlight) X(3DLight) X(3DTextNormal) X(3DTextInvert)               \
  X(3DTextDisabled) X(3DSelect) X(WindowFace) X(WindowContent) X(Workspace) X(ActiveBorder)           \
  X(DimBorder) X(TabBorderFront) X(TabBorderBack) X(TabBorderLight) X(TabBorderShadow)                \
  X(TabBodyLight) X(TabBodyShadow)
// clang-format on

// clang-format off
#define KALVEX_DRAWTOOLS_FONTS(X)                                                                     \
  X(System) X(Application) X(UI) X(UIBold) X(UIItalic) X(UIBoldItalic) X(UILarge) X(UILargeBold)      \
  X(UILargeItalic) X(UILargeBoldItalic) X(UIMedium) X(UIMediumBold) X(UIMediumItalic)                 \
  X(UIMediumBoldItalic) X(UISmall) X(UISmallBold) X(UISmallItalic) X(UISmallBoldItalic) X(UIMicro)    \
  X(UIMicroBold) X(UIMicroItalic) X(UIMicroBoldItalic)
// clang-format on

// clang-format off
#define KALVEX_DRAWTOOLS_ICONS(X)                                                                     \
  X(SliderGrooveLeft) X(SliderGrooveHMid) X(SliderGrooveRight) X(SliderGrooveTop) X(SliderGrooveVMid)  \
  X(SliderGrooveBottom) X(Slider2GrooveLeft) X(Slider2GrooveHMid) X(Slider2GrooveRight)                \
  X(Slider2GrooveTop) X(Slider2GrooveVMid) X(Slider2GrooveBottom) X(Slider3GrooveLeft)                 \
  X(Slider3GrooveHMid) X(Slider3GrooveRight) X(Slider3GrooveTop) X(Slider3GrooveVMid)                  \
  X(Slider3GrooveBottom) X(IconTabFillTop) X(IconTabFillTopFront) X(IconTabFillBottom)
// clang-format on

// The second drawn scroll-bar look: the horizontal bar's track, thumb pieces,
// grip and buttons, then the vertical bar's.
// clang-format off
#define KALVEX_DRAWTOOLS_ICONSETS(X)                                                                   \
  X(Plus) X(Minus) X(ZoomInMtn) X(ZoomOutMtn) X(Flyout) X(FlyoutX) X(UpDnPopupArrows) X(FolderClose)   \
  X(FolderOpen) X(DiscloseChevronDown) X(DiscloseChevronUp) X(DiscloseRight) X(DiscloseLeft)           \
  X(DiscloseDown) X(Eye) X(New) X(Trash) X(PopoutRightAqua) X(PopoutRightGraphite)                     \
  X(TabFrontLeftNoGrip) X(TabFrontLeftFill) X(TabFrontCenter) X(TabFrontCenterFill) X(TabFrontRight)   \
  X(TabFrontRightFill) X(TabBackLeft) X(TabBackLeftFill) X(TabBackCenter) X(TabBackCenterFill)         \
  X(TabBackRight) X(TabBackRightFill) X(TabCycle) X(TabFlyoutShape) X(TabFlyoutShapeFill)              \
  X(TabOptionFlyout) X(PopupDnArrowLg) X(PopupDnArrowMd) X(PopupDnArrowSm) X(PopupLfArrowLg)           \
  X(PopupLfArrowMd) X(PopupLfArrowSm) X(PopupRtArrowLg) X(PopupRtArrowMd) X(PopupRtArrowSm)            \
  X(PopupUpArrowLg) X(PopupUpArrowMd) X(PopupUpArrowSm) X(SliderDnButtonLg) X(SliderDnButtonSm)        \
  X(SliderLfButtonLg) X(SliderLfButtonSm) X(SliderRtButtonLg) X(SliderRtButtonSm) X(SliderUpButtonLg)  \
  X(SliderUpButtonSm) X(Slider2DnButton) X(Slider2LfButton) X(Slider2RtButton) X(Slider2UpButton)      \
  X(Slider3DnButton) X(Slider3LfButton) X(Slider3RtButton) X(Slider3UpButton) X(Dial) X(DialHub)       \
  X(SB2H_Track) X(SB2H_ThumbLeft) X(SB2H_ThumbMid) X(SB2H_ThumbRight) X(SB2H_Grip) X(SB2H_BtnLeft)     \
  X(SB2H_BtnRight) X(SB2V_Track) X(SB2V_ThumbTop) X(SB2V_ThumbMid) X(SB2V_ThumbBottom) X(SB2V_Grip)    \
  X(SB2V_BtnUp) X(SB2V_BtnDown) X(SBH_Background) X(SBH_ThumbLeft) X(SBH_ThumbMid) X(SBH_ThumbRight)   \
  X(SBH_BtnLeft) X(SBH_BtnRight) X(SBV_Background) X(SBV_ThumbTop) X(SBV_ThumbMid) X(SBV_ThumbBottom)  \
  X(SBV_BtnUp) X(SBV_BtnDown) X(IconTabBox) X(IconTabFlyout) X(EmuTabBackCont) X(EmuTabBackEdge)       \
  X(EmuTabFrontCont) X(EmuTabFrontEdge) X(EmuTabDivider) X(EmuTabFlyoutD) X(EmuTabFlyoutL)
// clang-format on
