#pragma once
// What the options bar's controls and flyout items read and write: every option id
// with its value in the document, whether it can be changed now, and the change a
// control's number makes. The options bar holds no values of its own.
#include "framework/controls/drawn/CNumber.h"
#include "framework/foundation/CObjID.h"

namespace Tavolin {

class Document;

// Option ids ("tavolin/optionsbar/...").
extern const Kalvex::CObjID kOpt_GridSize;
extern const Kalvex::CObjID kOpt_CalcProjection;
extern const Kalvex::CObjID kOpt_AutoRevert;
extern const Kalvex::CObjID kOpt_CloneWidth;
extern const Kalvex::CObjID kOpt_CloneHardness;
extern const Kalvex::CObjID kOpt_CloneOpacity;
extern const Kalvex::CObjID kOpt_CloneBlending;
extern const Kalvex::CObjID kOpt_CloneAlign;
extern const Kalvex::CObjID kOpt_MarqueeHardness;
extern const Kalvex::CObjID kOpt_MarqueeOpacity;
extern const Kalvex::CObjID kOpt_MarqueeBlending;
extern const Kalvex::CObjID kOpt_MarqueeMoveMode;
extern const Kalvex::CObjID kOpt_TransformFlip;
extern const Kalvex::CObjID kOpt_TransformFlop;
extern const Kalvex::CObjID kOpt_BrushColor;
extern const Kalvex::CObjID kOpt_BrushWidth;
extern const Kalvex::CObjID kOpt_BrushHardness;
extern const Kalvex::CObjID kOpt_BrushOpacity;
extern const Kalvex::CObjID kOpt_BrushBlending;
extern const Kalvex::CObjID kOpt_MeasureLength;
extern const Kalvex::CObjID kOpt_MeasureLinkGrid;
extern const Kalvex::CObjID kOpt_Flyout;
extern const Kalvex::CObjID kOpt_PlaneAngle;

// The flyout menu and its block of 20 item ids; item n is the base + n.
extern const Kalvex::CMenuID kFlyoutMenuID;
extern const Kalvex::CItemID kFlyoutItemBase;
enum EFlyoutItem : int {
    kFlyout_ShowEdges = 0,
    kFlyout_ShowMeasurements = 1,
    kFlyout_RenderGrids = 2,
    kFlyout_RenderMeasurements = 3,
    kFlyout_ExportDXF = 4,
    kFlyout_Export3DS = 5,
    kFlyout_MultiSurface = 6,
    kFlyout_ClipToSurface = 7,
    kFlyout_Return3DLayer = 8,
    kFlyout_ExportORX = 9,
};
Kalvex::CItemID FlyoutItem(int n);
// Item ids share the name table with object ids, so an item's value names it among the options.
Kalvex::CObjID OptionOfItem(const Kalvex::CItemID& item);

// The flyout menu in menu order: item number (-1 for a separator), localisable text,
// key equivalent (framework key, modifiers: 1 Command, 8 Shift; key 0 for none) and
// the item flags it is made with (1 no automatic update, 4 enabled).
struct FlyoutEntry {
    int item;
    const char* text;
    unsigned short key;
    unsigned short modifiers;
    unsigned int flags;
};
extern const FlyoutEntry kFlyoutEntries[13];

// The pop-up lists' items, in order: item k stands for the value k - 1.
extern const char* const kHealModeItems[3];
extern const char* const kMoveModeItems[2];

// RoundF truncated to a signed 32-bit integer; 0 for what no integer holds.
int RoundedOption(double v);

// The option's value (0 for an id outside the table) and whether it can be changed now
// (false for an unknown id).
Kalvex::CNumber OptionValue(Document& document, const Kalvex::CObjID& id, bool& enabled);

// Applies the number to the option; false for an id outside the table. The grid size,
// plane angle and measurement length are continuous: an uncommitted change leaves that
// option's edit open and the next change of the same option continues it.
bool ApplyOption(Document& document, const Kalvex::CObjID& id, const Kalvex::CNumber& v, bool commit);

// Whether a continuous option's change is open; ForgetContinuousEdits closes all.
bool ContinuousEditOpen(const Kalvex::CObjID& id);
void ForgetContinuousEdits();

// OK has something to apply: an undoable step, or grids, measurements or a 3D layer to render.
bool HasSomethingToApply(Document& document);

} // namespace Tavolin
