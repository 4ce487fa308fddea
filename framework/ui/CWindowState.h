#pragma once
// The saved placement of one framework window: display state, preferred monitor,
// last and user bounds, a default size and position (negative values are percents
// of the screen) and the margin kept free at the screen edges. A plain value.
#include "framework/foundation/CPoint.h"
#include "framework/foundation/CRect.h"
#include "framework/ui/CMonitor.h"

namespace Kalvex {

class CStream;

enum EWindowState : int {
    kWinState_Default = 0,
    kWinState_Normal = 1,
    kWinState_Minimized = 2,
    kWinState_Maximized = 3,
    // A window saved while in full screen.
    kWinState_FullScreen = 4
};

class CExpressView;

class CWindowState {
public:
    CWindowState() = default;
    explicit CWindowState(EWindowState state) : state_(state) {}
    // The defaults, then what the layout's window_ settings give.
    explicit CWindowState(const CExpressView& layout) { SetEve(layout); }
    CWindowState(EWindowState state, const CRectL& bounds) : state_(state), last_(bounds), user_(bounds) {}
    CWindowState(EWindowState state, const CRectL& last, const CRectL& user) : state_(state), last_(last), user_(user)
    {}
    CWindowState(EMonitor monitor, const CPointL& size, const CPointL& position)
        : monitor_(monitor), size_(size), position_(position)
    {}
    CWindowState(EMonitor monitor, const CPointL& size, const CPointL& position, const CPointS& slop)
        : monitor_(monitor), size_(size), position_(position), slop_(slop)
    {}
    CWindowState(const CWindowState&) = default;
    CWindowState& operator=(const CWindowState&) = default;

    // The record: version 2, the payload's length (60), then the fields in order.
    void PutStream(CStream& stream) const;
    // Version 2 is read when its payload holds the fields (extra bytes are skipped);
    // other versions and shorter payloads are skipped whole and change nothing. A
    // length past the bytes the container holds is the end-of-data error, before
    // anything changes.
    void GetStream(CStream& stream);

    EWindowState GetState() const { return state_; }
    EMonitor GetMonitor() const { return monitor_; }
    CRectL LastBounds() const { return last_; }
    CRectL UserBounds() const { return user_; }
    void GetLastBounds(CRectL& r) const { r = last_; }
    void GetUserBounds(CRectL& r) const { r = user_; }
    const CPointL& GetSize() const { return size_; }
    const CPointL& GetPosition() const { return position_; }
    const CPointS& GetSlop() const { return slop_; }
    void SetBounds(const CRectL& r) { last_ = user_ = r; }
    void SetLastBounds(const CRectL& r) { last_ = r; }
    void SetUserBounds(const CRectL& r) { user_ = r; }
    void SetState(EWindowState state) { state_ = state; }
    void SetState(EWindowState state, const CRectL& r)
    {
        state_ = state;
        SetBounds(r);
    }
    void SetState(EWindowState state, const CRectL& last, const CRectL& user)
    {
        state_ = state;
        last_ = last;
        user_ = user;
    }
    void SetDefault(EMonitor monitor, const CPointL& size, const CPointL& position)
    {
        SetDefault(monitor, size, position, CPointS(2, 2));
    }
    void SetDefault(EMonitor monitor, const CPointL& size, const CPointL& position, const CPointS& slop)
    {
        state_ = kWinState_Default;
        monitor_ = monitor;
        size_ = size;
        position_ = position;
        slop_ = slop;
    }
    void SetEve(const CExpressView& layout);
    void SetSizeIfZero(const CPointL& size)
    {
        if (size_.h == 0)
            size_.h = size.h;
        if (size_.v == 0)
            size_.v = size.v;
    }

    // The default content rectangle in global coordinates for a window whose screen
    // (of this state's monitor) is screen and whose native frame lies frameDelta
    // (left, top, right, bottom offsets of the frame's edges) from its content.
    void GetDefaultBounds(const CRectL& screen, const CRectL& frameDelta, CRectL& r) const;

    friend bool operator==(const CWindowState&, const CWindowState&) = default;

private:
    EWindowState state_ = kWinState_Default;
    EMonitor monitor_ = kMonitor_Main;
    CRectL last_;
    CRectL user_;
    CPointL size_{-100, -100};
    CPointL position_{0, 0};
    CPointS slop_{2, 2};
};

} // namespace Kalvex
