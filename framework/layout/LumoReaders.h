/*
 * Declares free functions that give a layout constructor its arguments one by one, so the
 * constructor can place them straight into its initializer list. Apart from the interpolation
 * helper, every function takes the layout state as a const CExpressView reference first, and most
 * take a fallback d as the second argument, whose type matches the result. The functions share no
 * state of their own; what they can read is what the CExpressView holds at the moment of the call.
 * The order of builder steps therefore matters: a step that changes the metrics, as the pane
 * builder's Measure does, affects the size readers called after it.
 */
#pragma once
// The readers every layout constructor takes its settings through: each turns one
// setting of the current view into a framework value, falling back to a default.
// Names are tried from the most specific to the least ("pad_left", then "pad_x",
// then "pad"); an option word is the options variable, then each defined boolean
// sets or clears its bit, then forced-off bits go and forced-on bits come.

#include "framework/controls/drawn/CNumber.h"
#include "framework/drawing/CColor.h"
#include "framework/drawing/CFont.h"
#include "framework/foundation/CFlags.h"
#include "framework/foundation/CObjID.h"
#include "framework/foundation/CPoint.h"
#include "framework/foundation/CRect.h"
#include "framework/foundation/CString.h"
#include "framework/pixels/CIcon.h"
#include "framework/pixels/CIconSet.h"

namespace Kalvex {

// Forward declarations are enough because these types appear here only in function declarations.
// CExpressView and CView are passed by reference or pointer, so this header does not pull in the
// view classes.
class CExpressView;
class CView;
// CWindowState is returned by value further down. Declaring such a function with an incomplete
// type is legal, but a source file that calls it must include the full definition first.
class CWindowState;

using LumoFlags = CFlags<unsigned int>;

// Cushions and margins, from the metrics.
int LumoCushionLeft(const CExpressView& ev, int d);
// The pane builder's Measure adds the left and right cushions to a width and the top and bottom
// ones to a height, passing 0 as the fallback so that a pane without cushions keeps its measured
// size.
int LumoCushionTop(const CExpressView& ev, int d);
int LumoCushionRight(const CExpressView& ev, int d);
int LumoCushionBottom(const CExpressView& ev, int d);
// One rectangle carries four fallbacks, so each side can have its own default. A caller who needs
// only one axis, as Measure does, uses the single-side readers instead.
CRectL LumoCushion(const CExpressView& ev, const CRectL& d);
int LumoMarginLeft(const CExpressView& ev, int d);
int LumoMarginTop(const CExpressView& ev, int d);
int LumoMarginRight(const CExpressView& ev, int d);
int LumoMarginBottom(const CExpressView& ev, int d);
CRectL LumoMargin(const CExpressView& ev, const CRectL& d);

// Size and position, from the metrics; with a view, in its local coordinates.
int LumoWidth(const CExpressView& ev, const CView* view = nullptr);
// Leaving out the view passes null, which selects the reading without a conversion to local
// coordinates. Choose one form for all the edges of a rectangle, since mixing them would combine
// values from two coordinate systems.
int LumoHeight(const CExpressView& ev, const CView* view = nullptr);
int LumoLeft(const CExpressView& ev, const CView* view = nullptr);
int LumoTop(const CExpressView& ev, const CView* view = nullptr);
int LumoRight(const CExpressView& ev, const CView* view = nullptr);
int LumoBottom(const CExpressView& ev, const CView* view = nullptr);
// The CPane layout constructor passes its parent here, because a child's frame has to be expressed
// in the parent's local coordinates. Calling it without the view compiles just as well, so a
// forgotten argument gives no warning.
CRectL LumoFrame(const CExpressView& ev, const CView* view = nullptr);

// Rises from from to to along a quarter sine as t goes from 0 to 1, kept within both.
int SmoothInterpolation(int from, int to, double t);

// Option words.
LumoFlags LumoViewOptions(const CExpressView& ev, LumoFlags d, LumoFlags on = 0u, LumoFlags off = 0u);
// The on and off words default to 0u, so a caller who passes only d forces nothing. With d 0x5,
// off 0x1 and on 0x2, and no settings in the view, the word goes from 0x5 to 0x4 and then to 0x6.
// Because forced-on bits come last, a bit named in both words ends up set.
LumoFlags LumoViewBinding(const CExpressView& ev, LumoFlags d, LumoFlags on = 0u, LumoFlags off = 0u);
// CWindow passes 0u as d, so a layout that names no features yields an empty word. A window class
// that needs a bit whatever the layout says has to pass it in on, since a bit given only in d can
// be cleared by the layout.
LumoFlags LumoWindowFeatures(const CExpressView& ev, LumoFlags d, LumoFlags on = 0u, LumoFlags off = 0u);
LumoFlags LumoScrollerAttributes(const CExpressView& ev, LumoFlags d, LumoFlags on = 0u, LumoFlags off = 0u);
LumoFlags LumoTextOptions(const CExpressView& ev, LumoFlags d, LumoFlags on = 0u, LumoFlags off = 0u);
LumoFlags LumoStaticOptions(const CExpressView& ev, LumoFlags d, LumoFlags on = 0u, LumoFlags off = 0u);
LumoFlags LumoNumberFormat(const CExpressView& ev, LumoFlags d, LumoFlags on = 0u, LumoFlags off = 0u);
LumoFlags LumoRadioOptions(const CExpressView& ev, LumoFlags d, LumoFlags on = 0u, LumoFlags off = 0u);
LumoFlags LumoComboOptions(const CExpressView& ev, LumoFlags d, LumoFlags on = 0u, LumoFlags off = 0u);
LumoFlags LumoListOptions(const CExpressView& ev, LumoFlags d, LumoFlags on = 0u, LumoFlags off = 0u);
LumoFlags LumoAngleSliderOptions(const CExpressView& ev, LumoFlags d, LumoFlags on = 0u, LumoFlags off = 0u);
LumoFlags LumoCellOptions(const CExpressView& ev, LumoFlags d, LumoFlags on = 0u, LumoFlags off = 0u);

// Views and windows.
int LumoBoundsWidth(const CExpressView& ev, int d);
// The bounds are read apart from the frame. The CPane layout constructor passes 0 as the fallback
// for both directions, while its overload that takes a frame but no bounds derives them from that
// frame.
int LumoBoundsHeight(const CExpressView& ev, int d);
// The view constructors pass a default-constructed CObjID as d, so that value is what a view
// carries when the layout names no ID.
CObjID LumoViewID(const CExpressView& ev, CObjID d);
// This one returns nothing and takes the view as non-const, because it works on the view itself.
// It therefore cannot sit in an initializer list; the constructors call it in their bodies, once
// the delegated constructor has finished and the view exists.
void LumoViewTips(const CExpressView& ev, CView& view);
int LumoTipPlacement(const CExpressView& ev, int d);
// There is no fallback argument here. The CWindow layout constructor does not go through this
// function but builds CWindowState from the layout directly.
CWindowState LumoWindowState(const CExpressView& ev);
// CWindow passes 1 as the fallback and hands the result on as its kind argument, so changing that
// fallback changes the kind of each plain window whose layout names no style.
int LumoWindowStyle(const CExpressView& ev, int d);
bool LumoWindowAutoOpen(const CExpressView& ev, bool d);
CObjID LumoObjectID(const CExpressView& ev, CObjID d);
CObjID LumoMessageID(const CExpressView& ev, CObjID d);
CItemID LumoItemID(const CExpressView& ev, CItemID d);
CItemID LumoCommandID(const CExpressView& ev, CItemID d);
CMenuID LumoMenuID(const CExpressView& ev, CMenuID d);
CObjID LumoToolID(const CExpressView& ev, CObjID d);

// Frames, pads and spaces.
int LumoFrameStyle(const CExpressView& ev, int d);
int LumoFrameSizeLeft(const CExpressView& ev, int d);
int LumoFrameSizeTop(const CExpressView& ev, int d);
int LumoFrameSizeRight(const CExpressView& ev, int d);
int LumoFrameSizeBottom(const CExpressView& ev, int d);
CRectL LumoFrameSize(const CExpressView& ev, const CRectL& d);
int LumoInteriorWidth(const CExpressView& ev, int d);
int LumoInteriorHeight(const CExpressView& ev, int d);
int LumoPadWidth(const CExpressView& ev, int d);
int LumoPadHeight(const CExpressView& ev, int d);
int LumoPadLeft(const CExpressView& ev, int d);
int LumoPadTop(const CExpressView& ev, int d);
int LumoPadRight(const CExpressView& ev, int d);
int LumoPadBottom(const CExpressView& ev, int d);
CRectL LumoPad(const CExpressView& ev, const CRectL& d);
int LumoWhiteSpaceLeft(const CExpressView& ev, int d);
int LumoWhiteSpaceTop(const CExpressView& ev, int d);
int LumoWhiteSpaceRight(const CExpressView& ev, int d);
int LumoWhiteSpaceBottom(const CExpressView& ev, int d);
CRectL LumoWhiteSpace(const CExpressView& ev, const CRectL& d);
CRectL LumoScrollerGaps(const CExpressView& ev, const CRectL& d);

// Fonts, texts and icons.
CFont LumoFont(const CExpressView& ev, const char* name, const CFont& d);
// The font readers from here to the menu bar font take no fallback, unlike LumoFont above. A
// caller who wants a particular font when the layout has none must use LumoFont with a name and a
// default.
CFont LumoTextFont(const CExpressView& ev);
CFont LumoLabelFont(const CExpressView& ev);
CFont LumoControlFont(const CExpressView& ev);
CFont LumoPushButtonFont(const CExpressView& ev);
CFont LumoBoldLabelFont(const CExpressView& ev);
CFont LumoMenuFont(const CExpressView& ev);
CFont LumoMenuBarFont(const CExpressView& ev);
CString LumoText(const CExpressView& ev, const CString& d);
CString LumoTitle(const CExpressView& ev, const CString& d);
CString LumoLabel(const CExpressView& ev, const CString& d);
CString LumoButtonLabel(const CExpressView& ev, const CString& d);
// With no fallback argument, the caller cannot say what an absent icon should become, so code that
// uses the result has to cope with whatever CIcon stands for none. The same goes for the icon set
// below.
CIcon LumoIcon(const CExpressView& ev);
CIconSet LumoIconSet(const CExpressView& ev);
CPointL LumoIconOffset(const CExpressView& ev, const CPointL& d);
int LumoTextAlign(const CExpressView& ev, int d);
int LumoTextAlignX(const CExpressView& ev, int d);
int LumoTextAlignY(const CExpressView& ev, int d);
int LumoTextTrim(const CExpressView& ev, int d);
int LumoTextWidth(const CExpressView& ev, int d);
int LumoTextCharacters(const CExpressView& ev, int d);
int LumoTextDigits(const CExpressView& ev, int d);
int LumoTextLines(const CExpressView& ev, int d);
int LumoMaxCharacters(const CExpressView& ev, int d);
int LumoGrowAnchor(const CExpressView& ev, int d);
int LumoMinGrowWidth(const CExpressView& ev, int d);
int LumoMaxGrowWidth(const CExpressView& ev, int d);
int LumoMinGrowLines(const CExpressView& ev, int d);
int LumoMaxGrowLines(const CExpressView& ev, int d);

// Controls.
int LumoControlSize(const CExpressView& ev, int d);
int LumoControlOrient(const CExpressView& ev, int d);
int LumoButtonKind(const CExpressView& ev, int d);
int LumoButtonValue(const CExpressView& ev, int d);
int LumoButtonStyle(const CExpressView& ev, int d);
bool LumoDefaultButton(const CExpressView& ev, bool d);
bool LumoOKButton(const CExpressView& ev, bool d);
bool LumoCancelButton(const CExpressView& ev, bool d);
bool LumoTriState(const CExpressView& ev, bool d);
CNumber LumoNumberValue(const CExpressView& ev, CNumber d);
CNumber LumoNumberMin(const CExpressView& ev, CNumber d);
CNumber LumoNumberMax(const CExpressView& ev, CNumber d);
int LumoDecimalDigits(const CExpressView& ev, int d);
int LumoMaxItems(const CExpressView& ev, int d);
CNumber LumoIncrement(const CExpressView& ev, CNumber d);
CNumber LumoMinorIncrement(const CExpressView& ev, CNumber d);
// Unlike the plain and minor increments, this reader takes no fallback, so it cannot be swapped
// for either of them without changing the call.
CNumber LumoMajorIncrement(const CExpressView& ev);
double LumoPopupPosX(const CExpressView& ev, double d);
double LumoPopupPosY(const CExpressView& ev, double d);
double LumoMenuPosX(const CExpressView& ev, double d);
double LumoMenuPosY(const CExpressView& ev, double d);
CNumber LumoSliderValue(const CExpressView& ev, CNumber d);
CNumber LumoSliderMin(const CExpressView& ev, CNumber d);
CNumber LumoSliderMax(const CExpressView& ev, CNumber d);
int LumoSliderPositions(const CExpressView& ev, int d);
int LumoSliderStyle(const CExpressView& ev, int d);
int LumoSliderOrientation(const CExpressView& ev, int d);
int LumoSliderTicks(const CExpressView& ev, int d);
int LumoSliderFill(const CExpressView& ev, int d);
CNumber LumoSliderTickLoc(const CExpressView& ev, CNumber d);
CColor LumoColor1(const CExpressView& ev, const CColor& d);
CColor LumoColor2(const CExpressView& ev, const CColor& d);
double LumoAngleOffset(const CExpressView& ev, double d);
double LumoAngleRange(const CExpressView& ev, double d);
int LumoScrollbarStyle(const CExpressView& ev, int d);
int LumoTabStyle(const CExpressView& ev, int d);
CNumber LumoScrollPage(const CExpressView& ev, CNumber d);
CNumber LumoScrollButtonInc(const CExpressView& ev, CNumber d);
CNumber LumoScrollPageInc(const CExpressView& ev, CNumber d);

// Scaling and zooming.
double LumoScale(const CExpressView& ev, double d);
double LumoScaleX(const CExpressView& ev, double d);
double LumoScaleY(const CExpressView& ev, double d);
double LumoResolutionX(const CExpressView& ev, double d);
double LumoResolutionY(const CExpressView& ev, double d);
double LumoBaseResolutionX(const CExpressView& ev, double d);
double LumoBaseResolutionY(const CExpressView& ev, double d);
double LumoLocalResolutionX(const CExpressView& ev, double d);
double LumoLocalResolutionY(const CExpressView& ev, double d);
bool LumoFitInView(const CExpressView& ev, bool d);
int LumoFitInViewCushion(const CExpressView& ev, int d);
double LumoZoom(const CExpressView& ev, double d);
double LumoZoomMin(const CExpressView& ev, double d);
double LumoZoomMax(const CExpressView& ev, double d);

// Cells.
int LumoCellCountX(const CExpressView& ev, int d);
int LumoCellCountY(const CExpressView& ev, int d);
CPointL LumoCellCount(const CExpressView& ev, const CPointL& d);
// This overload shares its name with the point version above, and the type of d picks between
// them: a call with the int 3 returns an int, a call with a CPointL returns a point. Changing the
// type of a default at a call site can therefore silently change which one runs.
int LumoCellCount(const CExpressView& ev, int d);
int LumoCellSizeX(const CExpressView& ev, int d);
int LumoCellSizeY(const CExpressView& ev, int d);
CPointL LumoCellSize(const CExpressView& ev, const CPointL& d);
int LumoCellSpacingX(const CExpressView& ev, int d);
int LumoCellSpacingY(const CExpressView& ev, int d);
CPointL LumoCellSpacing(const CExpressView& ev, const CPointL& d);
bool LumoProgressAutoHide(const CExpressView& ev, bool d);
bool LumoSizeLive(const CExpressView& ev, bool d);
bool LumoSizeFiller(const CExpressView& ev, bool d);
int LumoToolFrame(const CExpressView& ev, int d);
int LumoEnclosureIndex(const CExpressView& ev, int d);

} // namespace Kalvex
