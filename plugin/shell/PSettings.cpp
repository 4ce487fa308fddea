/*
 * Writes and reads the editing settings as a bare run of values without names or tags, so
 * PutStream and GetStream must list the same fields in the same order and widths. Defaults come
 * from the member initialisers and DefaultPrefsWindowState.
 */
#include "plugin/shell/PSettings.h"

#include "framework/foundation/CStream.h"

namespace Project {

Kalvex::CWindowState DefaultPrefsWindowState()
{
    return Kalvex::CWindowState(Kalvex::kMonitor_Main, Kalvex::CPointL(-100, -100), Kalvex::CPointL(-50, -50),
                                Kalvex::CPointS(2, 2));
}

PSettings::PSettings() : CWindowState(DefaultPrefsWindowState()) {}

PSettings::~PSettings() = default;

void PSettings::PutStream(Kalvex::CStream& s) const
{
    CWindowState::PutStream(s);
    // The plain fields from here on take 48 of the 120 bytes; the window state and the colour make
    // up the other 72. A new field changes that length, and a shorter payload stored earlier would
    // then fail to read.
    s.Put_num8(leadingByte);
    s.Put_num32(cloneWidth);
    s.Put_num32(cloneHardness);
    s.Put_num32(cloneOpacity);
    s.Put_num32(cloneHealMode);
    s.Put_bool8(cloneAligned);
    s.Put_num32(paintWidth);
    s.Put_num32(paintHardness);
    s.Put_num32(paintOpacity);
    s.Put_num32(paintHealMode);
    paintColor.PutStream(s);
    s.Put_float64(gridSize);
    s.Put_bool8(calcProjection);
    s.Put_bool8(autoRevertToEditTool);
    s.Put_bool8(marqueeMultiSurface);
    s.Put_bool8(marqueeClipToSurface);
    s.Put_bool8(brushMultiSurface);
    s.Put_bool8(brushClipToSurface);
}

void PSettings::GetStream(Kalvex::CStream& s)
{
    // Into a copy first, so that a payload cut short leaves no half-read settings.
    PSettings r(*this);
    // The qualified name reads the base's part alone; a plain r.GetStream would call this method
    // again without end.
    r.CWindowState::GetStream(s);
    r.leadingByte = s.Get_num8();
    r.cloneWidth = s.Get_num32();
    r.cloneHardness = s.Get_num32();
    r.cloneOpacity = s.Get_num32();
    r.cloneHealMode = s.Get_num32();
    r.cloneAligned = s.Get_bool8();
    r.paintWidth = s.Get_num32();
    r.paintHardness = s.Get_num32();
    r.paintOpacity = s.Get_num32();
    r.paintHealMode = s.Get_num32();
    r.paintColor.GetStream(s);
    r.gridSize = s.Get_float64();
    r.calcProjection = s.Get_bool8();
    r.autoRevertToEditTool = s.Get_bool8();
    r.marqueeMultiSurface = s.Get_bool8();
    r.marqueeClipToSurface = s.Get_bool8();
    r.brushMultiSurface = s.Get_bool8();
    r.brushClipToSurface = s.Get_bool8();
    *this = r;
}

} // namespace Project
