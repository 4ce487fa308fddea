#pragma once
// The theme cache's entries, family by family, in the order of their factories.
// Each list calls X(name) once per entry; the accessor is the family's prefix and
// the name, the factory Make_ and the accessor's name.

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

#define KALVEX_DRAWTOOLS_BRUSHES(X)                                                                   \
  X(Black) X(White) X(Invert) X(Invert50) X(3DFace) X(3DContent) X(3DWorkspace) X(3DDark)             \
  X(3DDarkShadow) X(3DShadow) X(3DHighlight) X(3DLight) X(3DTextNormal) X(3DTextInvert)               \
  X(3DTextDisabled) X(3DSelect) X(WindowFace) X(WindowContent) X(Workspace) X(ActiveBorder)           \
  X(DimBorder) X(TabFaceFront) X(TabFaceBack) X(TabFaceFrontClicked) X(TabFaceBackClicked)            \
  X(TabBorderFront) X(TabBehind) X(TabLabelFront) X(TabLabelBack) X(TabLabelFrontClicked)             \
  X(TabLabelBackClicked) X(Divider)

#define KALVEX_DRAWTOOLS_PENS(X)                                                                      \
  X(Black) X(White) X(Invert) X(Invert50) X(3DFace) X(3DContent) X(3DWorkspace) X(3DDark)             \
  X(3DDarkShadow) X(3DShadow) X(3DHighlight) X(3DLight) X(3DTextNormal) X(3DTextInvert)               \
  X(3DTextDisabled) X(3DSelect) X(WindowFace) X(WindowContent) X(Workspace) X(ActiveBorder)           \
  X(DimBorder) X(TabBorderFront) X(TabBorderBack) X(TabBorderLight) X(TabBorderShadow)                \
  X(TabBodyLight) X(TabBodyShadow)

#define KALVEX_DRAWTOOLS_FONTS(X)                                                                     \
  X(System) X(Application) X(UI) X(UIBold) X(UIItalic) X(UIBoldItalic) X(UILarge) X(UILargeBold)      \
  X(UILargeItalic) X(UILargeBoldItalic) X(UIMedium) X(UIMediumBold) X(UIMediumItalic)                 \
  X(UIMediumBoldItalic) X(UISmall) X(UISmallBold) X(UISmallItalic) X(UISmallBoldItalic) X(UIMicro)    \
  X(UIMicroBold) X(UIMicroItalic) X(UIMicroBoldItalic)
