#pragma once
// The framework's picture of the screens and of the process-wide modes: the
// monitors (main display first) with their bounds, work areas and depths; the
// modal, dormant and full-screen states, counted so that nested users enter and
// leave them; the installed menu bar. A service made on first use. Free functions
// convert between the platform's screen coordinates (y up from the bottom of the
// first screen, "unflipped") and the framework's global ones (y down, "flipped").
#include <functional>
#include <vector>

#include "framework/drawing/CRegion.h"
#include "framework/foundation/CPoint.h"
#include "framework/foundation/CRect.h"
#include "framework/ui/CMenuBar.h"
#include "framework/ui/CMonitor.h"
#include "platform/system/Geometry.h"

namespace Native {
class Window;
}

namespace Kalvex {

class CWindow;

class CDesktop : public CMenuBarDesktop {
public:
    CDesktop();
    ~CDesktop() override;
    CDesktop(const CDesktop&) = delete;
    CDesktop& operator=(const CDesktop&) = delete;

    // The instance; with create, made (and its monitors listed) when there is none.
    static CDesktop* Get(bool create);

    virtual void UpdateMonitors();
    virtual void GetMonitorsBounds(CRectL& r) const;
    virtual void GetMonitorsRegion(CRegion& r) const;
    virtual void GetWorkBounds(CRectL& r) const;
    virtual void GetWorkRegion(CRegion& r) const;
    virtual void GetDeskBounds(CRectL& r) const;
    virtual void GetDeskRegion(CRegion&) const {}
    virtual unsigned int MonitorCount() const { return unsigned(monitors_.size()); }
    // Throws std::out_of_range for an index at or past the count.
    virtual CMonitor* GetMonitor(unsigned int index) const;
    virtual CMonitor* GetMainMonitor() const;
    virtual CMonitor* FindMonitor(EMonitor which) const;
    virtual unsigned int CountIntersectingMonitors(const CRectL& r) const;
    virtual CMonitor* GetMaximumIntersectingMonitor(const CRectL& r) const;
    virtual CMonitor* GetMaximumIntersectingMonitor(const CPointL& topLeft, const CPointL& size) const;
    virtual CMonitor* GetMaximumIntersectingMonitorForDeviceRect(const CRectL& r) const;
    virtual CMonitor* GetMaximumIntersectingMonitorForGlobalRect(const CRectL& r) const;
    virtual CMonitor* GetLargestIntersectingMonitorForDeviceRect(const CRectL& r) const;
    virtual CMonitor* GetDeepestIntersectingMonitorForDeviceRect(const CRectL& r) const;
    virtual CMonitor* GetMonitorForPoint(const CPointL& p) const;
    virtual CMonitor* FindNearestDisplay(const std::vector<CMonitor*>& list, const CPointL& p) const;
    virtual bool ScaleFactorForGlobalBounds(const CRectL& r, double, double& scale) const;
    virtual double ScaleFactorForGlobalPoint(const CPointL& p) const;
    virtual void UpdateMenuBar(bool keysOnly, bool menusOnly);
    virtual void InstallMenuBar(CMenuBar* bar);
    void RemoveMenuBar() override;
    void RedrawMenuBar(bool all) override;
    virtual void BeginModalState() {}
    virtual void EndModalState() {}
    virtual void BeginDormantState() { EnterModalState(); }
    virtual void EndDormantState() { LeaveModalState(); }
    virtual void ActivateFullScreen(bool on);
    virtual void BeginFullScreenState();
    virtual void EndFullScreenState();

    bool InModalState() const { return modal_ != 0; }
    bool InDormantState() const { return dormant_ != 0; }
    bool InFullScreenState() const { return fullScreen_ != 0; }
    unsigned int ModalCount() const { return modal_; }
    void EnterModalState();
    void LeaveModalState();
    void EnterDormantState();
    void LeaveDormantState();
    void EnterFullScreenState(bool suppress);
    void LeaveFullScreenState();
    void ToggleFullScreen(bool suppress);
    void EnableFullScreen(bool enable);
    bool IsFullScreenActive() const { return fullScreenActive_; }
    void CreateMonitors();
    int GetMainMenuBarHeight() const;
    CMenuBar* GetMenuBar() const { return menuBar_; }

    // System drag and drop over one of our windows, with the platform's dragging
    // information: the view under the pointer is asked for its drop target, which
    // becomes the drag view and follows the drag. Entered and updated answer the
    // drop's platform operation; perform answers 0 when the target took the drop,
    // else -1857 (not accepted).
    virtual unsigned int HandleDragEntered(CWindow* window, void* info);
    virtual unsigned int HandleDragUpdated(CWindow* window, void* info);
    virtual void HandleDragExited(CWindow* window, void* info);
    virtual short HandlePerformDragOperation(CWindow* window, void* info);
    virtual void HandleConcludeDragOperation(void* info);
    // The cursor of a drop action: 0 not allowed, 2 copy, 3 link, 4 disappearing
    // item, anything else the arrow.
    static void SetDragCursor(int action);
    static int LastDragCursor();
    static constexpr short kDragNotAccepted = -1857;

    // The native window of the topmost window that does not float, which the second
    // modal level raises; unset, none is raised.
    static std::function<Native::Window*()>& TopNonFloaterHook();

private:
    void DeleteMonitors();
    CMonitor* Best(const CRectL& r, bool (*better)(const CMonitor&, const CRectL&, long long&)) const;

    std::vector<CMonitor*> monitors_;
    unsigned int modal_ = 0;
    unsigned int dormant_ = 0;
    unsigned int fullScreen_ = 0;
    bool fullScreenEnabled_ = true;
    bool fullScreenActive_ = false;
    bool suppressOnHover_ = true;
    CMenuBar* menuBar_ = nullptr;
    Native::Window* raised_ = nullptr;
    int raisedLevel_ = 0;
};

// Screen coordinates: H is the height of the first screen's frame, 0 without one.
CRectL TranslateUnflippedNSRectToFlippedCRect(const Native::Rect& r);
Native::Rect TranslateFlippedCRectToUnflippedNSRect(const CRectL& r);
Native::Point TranslateFlippedCPointToUnflippedNSPoint(const CPointL& p);
Native::Point TranslateFlippedFloatPointToUnflippedNSPoint(const CPointD& p);
CPointD TranslateUnflippedNSPointToFlippedFloatPoint(const Native::Point& p);
CPointL TranslateUnflippedNSPointToFlippedCPoint(const Native::Point& p);
Native::Rect PrimaryScreenRect();
// Unions of all displays, computed once and kept until InvalidateDisplayBoundsCache.
CRectL GetFlippedAllDisplayBounds();
Native::Rect GetUnflippedAllDisplayBounds();
void InvalidateDisplayBoundsCache();
// The first screen's visible frame in flipped coordinates.
void GetMainWindowRectMinusDock(CRectL& r);

} // namespace Kalvex
