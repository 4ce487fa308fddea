#pragma once
// One display as the framework sees it: its id, bounds and usable area in global
// coordinates (y down from the top of the main display), depth, resolution and
// whether it shows colour.
#include <string>

#include "framework/foundation/CPoint.h"
#include "framework/foundation/CRect.h"

namespace Kalvex {

// Which monitor a window prefers.
enum EMonitor : int {
    kMonitor_Main = 0,
    kMonitor_Big = 1,
    kMonitor_Small = 2,
    kMonitor_Deep = 3,
    kMonitor_Shallow = 4,
    kMonitor_Tall = 5,
    kMonitor_Short = 6,
    kMonitor_Wide = 7,
    kMonitor_Thin = 8,
};

class CMonitor {
public:
    enum : unsigned int { kMainDisplay = 0x1, kColorDisplay = 0x2 };

    CMonitor(); // the main display
    explicit CMonitor(unsigned int displayID);
    virtual ~CMonitor() = default;
    CMonitor(const CMonitor&) = delete;
    CMonitor& operator=(const CMonitor&) = delete;

    // Recomputes every field from the platform; a display that is gone leaves zero
    // rectangles and depth 1.
    virtual void Update();
    void GetDeviceBounds(CRectL& r) const { r = device_; }
    void GetDeviceWork(CRectL& r) const { r = work_; }
    void GetDeskBounds(CRectL& r) const { r = desk_; }
    unsigned int GetMonitorID(unsigned int* id) const
    {
        if (id)
            *id = id_;
        return id_;
    }
    double GetBackingScaleFactor() const { return 1.0; }
    int GetDepth() const { return depth_; }
    CPointD GetResolution() const { return resolution_; }
    bool IsMainDisplay() const { return (flags_ & kMainDisplay) != 0; }
    bool IsColorDisplay() const { return (flags_ & kColorDisplay) != 0; }
    unsigned int GetFlags() const { return flags_; }

    // Bits per pixel of a display mode's pixel encoding (compared without regard to
    // case); 1 for an encoding not known.
    static int DepthFromPixelEncoding(const std::string& encoding);

private:
    unsigned int id_ = 0;
    CRectL device_;
    CRectL work_;
    CRectL desk_;
    int depth_ = 1;
    CPointD resolution_{72.0, 72.0};
    unsigned int flags_ = 0;
    int colorComponents_ = 0;
};

} // namespace Kalvex
