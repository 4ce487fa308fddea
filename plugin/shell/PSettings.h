#pragma once
// The editing settings kept between invocations, with a window state of their own
// that is stored and read back with them and used by nothing else.
#include <cstdint>

#include "framework/drawing/CColor.h"
#include "framework/foundation/CFlags.h"
#include "framework/ui/CWindowState.h"

namespace Kalvex {
class CStream;
}

namespace Project {

// The window state both the dialog's and the settings' records start from: the main
// monitor, the whole of it (-100 %), centred (-50 %).
Kalvex::CWindowState DefaultPrefsWindowState();

class PSettings : public Kalvex::CWindowState {
public:
    PSettings();
    PSettings(const PSettings&) = default;
    PSettings& operator=(const PSettings&) = default;
    virtual ~PSettings();

    // The 120-byte payload: the own window state, then the fields in stream order
    // (the heal mode before the aligned flag). Reading takes every value or none: a
    // payload cut short throws the container's end-of-data error and changes nothing.
    void GetStream(Kalvex::CStream& stream);
    void PutStream(Kalvex::CStream& stream) const;

    void SetDefaults() {}
    void CopyFields(const PSettings&, const Kalvex::CFlags<unsigned int>&) {}

    friend bool operator==(const PSettings&, const PSettings&) = default;

    std::int8_t leadingByte = 1;
    std::int32_t cloneWidth = 100;
    std::int32_t cloneHardness = 50;
    std::int32_t cloneOpacity = 100;
    bool cloneAligned = true;
    std::int32_t cloneHealMode = 0; // 0 off, 1 luminance, 2 on
    std::int32_t paintWidth = 100;
    std::int32_t paintHardness = 50;
    std::int32_t paintOpacity = 100;
    std::int32_t paintHealMode = 0;
    Kalvex::CColor paintColor{0xFFFFFFFFu};
    double gridSize = 100.0;
    bool calcProjection = true;
    bool autoRevertToEditTool = true;
    bool marqueeMultiSurface = true;
    bool marqueeClipToSurface = true;
    bool brushMultiSurface = true;
    bool brushClipToSurface = true;
};

} // namespace Project
