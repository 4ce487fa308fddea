#pragma once
// The framework window: the root view and port of a view tree, an executable with
// the open, run and close life cycle, and the owner of one native window while it
// is built. The native window's partners turn every native call into a call here.
#include <map>
#include <memory>
#include <vector>

#include "framework/foundation/CString.h"
#include "framework/ui/CContext.h"
#include "framework/ui/CExecutable.h"
#include "framework/ui/CProcess.h"
#include "framework/ui/CWindowState.h"
#include "platform/ui/Window.h"

namespace Kalvex {

class CBlock;
class CButtonControl;
class CCommandMessage;
class CExpressView;
template <typename T>
class CWindowBuilder;
class CKeyboardMessage;
class OrthelionCocoaWindowDelegate;
class OrthelionCocoaContentView;
class CPushButton;
class CEditString;
class OrthelionCocoaFieldEditor;

// Window kinds, as layouts give them.
enum : int {
    kWin_Document = 1,
    kWin_Alert = 2,
    kWin_Dialog = 3,
    kWin_Palette = 4,
    kWin_Toolbar = 5,
    kWin_Popup = 6,
    kWin_MDIFrame = 7,
    kWin_MDIDocument = 8,
    kWin_DocumentSeamless = 12
};

// Window features.
enum : unsigned int {
    kWin_NoFeatures = 0,
    kWin_CanClose = 0x1,
    kWin_CanMove = 0x2,
    kWin_CanSize = 0x4,
    kWin_HasSizeBox = 0x8,
    kWin_LiveResize = 0x10,
    kWin_CanZoom = 0x20,
    kWin_CanMaximize = 0x20,
    kWin_CanCollapse = 0x40,
    kWin_CanMinimize = 0x40,
    kWin_CanTarget = 0x80,
    kWin_CanBullseye = 0x100,
    kWin_CanTabStop = 0x200,
    kWin_OpenHidden = 0x400,
    kWin_AutoDelete = 0x800,
    kWin_DisableOwner = 0x1000,
    kWin_DropFiles = 0x2000,
    kWin_ResolutionIndependent = 0x4000,
    kWin_AllFeatures = 127,
    kWin_AllTargeting = 896
};

extern const CObjID kID_CloseBox;
extern const CObjID kID_SizeBox;

// How AutoPosition places a window: centred on its first screen (constrained to it
// first), or centred on its owner's frame (the main monitor's work area without one).
enum EWindowPosition : int { kWinPosition_None = 0, kWinPosition_CenterOnScreen = 1, kWinPosition_CenterOnOwner = 2 };

// The platform's status for an event nobody handled.
constexpr int kEventNotHandled = -9874;

class CWindow : public CContext, public CExecutable {
public:
    // State bits.
    enum : unsigned int {
        kState_Popup = 0x1,
        kState_Modal = 0x2,
        kState_Floating = 0x4,
        kState_Utility = 0x8,
        kState_CloseBox = 0x20,
        kState_Movable = 0x40,
        kState_Resizable = 0x80,
        kState_SizeBox = 0x100,
        kState_LiveResize = 0x200,
        kState_Zoom = 0x400,
        kState_Minimize = 0x800,
        kState_SelectClicks = 0x1000,
        kState_NoFullScreen = 0x2000,
        kState_DisablesOwner = 0x4000,
        kState_InModalState = 0x8000,
        kState_Resizing = 0x20000,
        kState_Moving = 0x40000,
        kState_WasVisible = 0x100000,
        kState_WasActive = 0x200000,
        kState_FillOnly = 0x2000000,
        kState_DropFiles = 0x4000000,
        kState_FullScreen = 0x8000000,
        kState_OwnsFullScreen = 0x10000000,
        kState_Overlay = 0x20000000
    };

    CWindow(CExecutable* owner, int kind, CFlags<unsigned int> features, const CWindowState& state, CObjID id,
            bool autoOpen);
    // From the current view of a layout: kind, features, state, id, auto-open and tips.
    CWindow(CExecutable* owner, CExpressView& layout);
    CWindow(CExecutable* owner, int kind, CExpressView& layout);
    static CWindowBuilder<CWindow>* GetBuilder();
    ~CWindow() override;

    int GetKind() const { return kind_; }
    CFlags<unsigned int> GetFeatures() const { return features_; }
    virtual void SetFeatures(CFlags<unsigned int> features);
    CFlags<unsigned int> GetWindowStateBits() const { return state_; }
    short GetActiveEraserBrush() const { return activeEraser_; }
    short GetInactiveEraserBrush() const { return inactiveEraser_; }
    // The native window class MakeWindow chose (0 before).
    unsigned int GetOSWindowClass() const { return osClass_; }
    static CFlags<unsigned int> NormalizeFeatures(CFlags<unsigned int> features);

    // Native window access.
    Native::Window* GetOSWindow() const override { return osWindow_.get(); }
    // Drawing focus on the content for drawing outside a display pass: the native
    // window's surface becomes the current context; without a native window none is.
    void LockFocus() override;
    void UnlockFocus() override;
    virtual Native::Window* GetOSOwner() const { return osOwner_; }
    // The native window's content view (the partner its events and drawing go
    // through); null without a native window.
    virtual OrthelionCocoaContentView* GetOSFrameView() const { return osWindow_ ? contentView_.get() : nullptr; }
    virtual OrthelionCocoaContentView* GetOSContentView() const { return GetOSWindow() ? contentView_.get() : nullptr; }
    // Whether the window follows a change of the screen's resolution; the setter
    // answers the old value.
    bool ShouldRespondToOSDPIChangeMessage() const { return respondToResolutionChange_; }
    bool SetShouldRespondToOSDPIChangeMessage(bool on)
    {
        const bool old = respondToResolutionChange_;
        respondToResolutionChange_ = on;
        return old;
    }
    CWindow* GetContextWindow() const override { return const_cast<CWindow*>(this); }
    float GetWindowBackingScaleFactor() const override;
    COSWindow OSWindowTarget() const override;
    COSWindow OSWindowOwner() const override;
    CExecutable* DefaultWindowOwner() const override { return CExecutable::DefaultWindowOwner(); }
    CMessenger* SubLocate(CObjID id) const override;
    virtual CWindow* GetOwnerWindow() const;
    // Whether the window stands on its owner as its child: a modal window whose OS
    // owner is a framework window.
    bool IsChildOfOwner() const;
    static CWindow* OSWinToWindow(const Native::Window* window);
    static CWindow* OSWinFindWindow(const Native::Window* window) { return OSWinToWindow(window); }
    static bool OSWinIsWindow(const Native::Window* window) { return OSWinToWindow(window) != nullptr; }

    virtual bool WantsSelectClicks() const;
    virtual bool TargetOnActivate() const;
    virtual void SetModal(bool on);
    virtual bool IsFillOnlyMode() const { return state_.IsSet(kState_FillOnly); }
    virtual void SetFillOnlyMode(bool on);
    virtual bool CanDropFiles() const { return state_.IsSet(kState_DropFiles); }
    virtual void SetDropFiles(bool on);
    bool IsFullScreen() const { return state_.IsSet(kState_FullScreen); }
    bool IsWorksWhenModal() const { return worksWhenModal_; }
    void SetWorksWhenModal(bool on) { worksWhenModal_ = on; }

    virtual void GetTitle(CString& title) const;
    virtual void SetTitle(const CString& title);

    // Lookups over the application's native windows.
    static Native::Window* FindMacWindow(bool frontToBack, bool onScreen, bool stopAtForeign, bool stopAtPopup,
                                         bool stopAtModal, bool stopAtFloating, bool stopAtPlain);
    static CWindow* GetTopNonFloater(bool includeModal);
    // The front window as bringing the process forward sees it: the first plain or modal
    // window, on screen or collapsed, passing over popups and floating windows; none when
    // a window of no framework window stands before it.
    static CWindow* GetFrontWindow();
    static CWindow* WindowFromPoint(const CPointD& global);
    static void UpdateAllWindows();
    // In the order of the application's windows: the one before, the one after, and
    // whether the first comes before the second.
    static Native::Window* MacWindowInFront(Native::Window* window, bool visibleOnly);
    static Native::Window* MacWindowBehind(Native::Window* window, bool visibleOnly);
    static bool MacWindowIsInFront(Native::Window* first, Native::Window* second);
    static Native::Rect TranslateKalvexRectToCGRect(CWindow* window, const CRectL& r);
    static CRectL TranslateCGRectToKalvexRect(CWindow* window, const Native::Rect& r);

    // Building and disposing the native window.
    virtual void BuildWindow();
    // Builds the layout into this window unless it has its native window, then opens it.
    virtual void OpenFromDefinition(const char* text);
    virtual void OpenFromBlock(const CBlock& block);
    virtual void OpenFromResourceID(short id);
    virtual void OpenFromResourceName(const char* name);
    virtual void DisposeWindow();
    virtual void MakeWindow(int kind, CFlags<unsigned int> features, CWindow* owner, bool ownerIsFront);
    virtual void MakeOSWindow(unsigned int windowClass, unsigned int attributes, short, Native::Window* behind,
                              bool orderBehind);
    virtual void DisposeOSWindow();
    virtual void DestructWindow();
    virtual void DoBuild() {}
    virtual void DoDispose() {}

    // Events.
    virtual int HandleWindowEvent(THandlerInfo& info);
    // The same; failed tells whether a handler threw (reported, and answered as not
    // handled) after the framework had the event.
    int HandleWindowEvent(THandlerInfo& info, bool& failed);
    virtual int HandleWindowDrawContent(THandlerInfo& info);
    virtual int HandleWindowUpdate(THandlerInfo& info);
    virtual int HandleWindowClose(THandlerInfo& info);
    virtual int HandleWindowHandleContentClick(THandlerInfo& info);
    virtual int HandleMouseUp(THandlerInfo& info);
    virtual int HandleMouseWheelMoved(THandlerInfo& info);
    virtual int HandleRawKeyDown(THandlerInfo& info);
    virtual int HandleRawKeyRepeat(THandlerInfo& info);
    virtual int HandleRawKeyUp(THandlerInfo& info);
    virtual int HandleTextInputUnicodeForKeyEvent(THandlerInfo& info);
    virtual int HandleWindowActivated(THandlerInfo& info);
    virtual int HandleWindowDeactivated(THandlerInfo& info);
    virtual int HandleWindowBoundsChanged(THandlerInfo& info);
    virtual int HandleWindowCursorChange(THandlerInfo& info);
    virtual int HandleWindowFocusAcquired(THandlerInfo& info);
    virtual int HandleWindowFocusRelinquish(THandlerInfo& info);
    virtual int HandleWindowShown(THandlerInfo& info);
    virtual int HandleWindowHidden(THandlerInfo& info);
    virtual int HandleWindowZoomed(THandlerInfo& info);
    virtual int HandleMouseScrollEvent(THandlerInfo& info);
    virtual int HandleDefaultEvent(THandlerInfo&) { return kEventNotHandled; }
    virtual void HandleUpdate();

    // Painting.
    void GetContextInvalid(CRegion& r) const override;
    void ValidateContext(const CRegion& r) override;
    void InvalidateContext(const CRegion& r) override;
    void DrawView(const CViewState& s) override;
    void AttachOSContext(std::shared_ptr<Native::GraphicsContext> context);
    void StartPostponeUpdates();
    void EndPostponeUpdates();
    bool PostponeUpdates() const;
    void PostponeRect(Native::Window* view, const Native::Rect& rect);
    bool IsInDraw() const { return inDraw_; }
    void SetInDraw(bool on) { inDraw_ = on; }

    // Placement.
    CPointL GetMinSize() const override { return CPointL(16, 16); }
    CPointL GetMaxSize() const override { return CPointL(0x7fffffff, 0x7fffffff); }
    virtual void GetGlobalFrame(CRectL& r) const;
    virtual void GetDesktopFrame(CRectL& r) const { GetGlobalFrame(r); }
    virtual void GetDesktopBounds(CRectL& r) const;
    virtual void GetFrameDelta(CRectL& r);
    // Width and height of the frame and of the content bounds.
    virtual CPointL GetFrameSize() const;
    virtual CPointL GetBoundsSize() const;
    virtual CPointL GetDesktopOrigin() const { return GetGlobalOrigin(); }
    virtual CPointL PortToDesktopOffset() const { return GetDesktopOrigin(); }
    // Points and corners are scaled by the backing scale factor before they move;
    // regions and the way back only move.
    void PortToDesktop(CPointL& p) const;
    void PortToDesktop(CRectL& r) const;
    void PortToDesktop(CRegion& r) const;
    void DesktopToPort(CPointL& p) const;
    void DesktopToPort(CRectL& r) const;
    void DesktopToPort(CRegion& r) const;
    virtual CPointL GetZoomSize() const { return GetMaxSize(); }
    virtual void GetZoomSlop(CRectL& r) const { r = CRectL(2, 2, 2, 2); }
    virtual void GetZoomArea(CRectL& r) const;
    // The content rectangle zooming would give; answers whether the window has it.
    virtual bool GetZoomBounds(CRectL& r);
    virtual void CalcFrameDelta();
    virtual void GetScreenBounds(EMonitor monitor, CRectL& r) const;
    // The work area of the monitor sharing the most with the content bounds.
    virtual void GetMaxIntersectingScreenBounds(CRectL& r) const;
    virtual void GetDefaultBounds(CRectL& r);
    void GetWindowState(CWindowState& s) const { s = windowState_; }
    void SetWindowState(const CWindowState& s) { windowState_ = s; }
    const CWindowState& WindowState() const { return windowState_; }
    virtual void ApplyWindowState();
    virtual void SaveDisplay();
    virtual void AutoPosition(EWindowPosition position);
    virtual void Position(const CRectL& content);
    virtual void PositionFrame(const CRectL& frame);
    // The content bounds moved edge by edge; nothing for a zero delta.
    virtual void PositionDelta(const CRectL& delta);
    virtual void Move(const CPointL& origin);
    virtual void MoveFrame(const CPointL& origin);
    virtual void MoveOffset(const CPointL& offset);
    virtual void Place(double fx, double fy);
    virtual void ConfirmOnScreen(bool resize);
    virtual bool IsResizing() const { return state_.IsSet(kState_Resizing); }
    virtual bool IsMoving() const { return state_.IsSet(kState_Moving); }
    virtual void SetResizing(bool on);
    virtual void SetMoving(bool on);
    virtual bool IsZoomed() const { return osWindow_ && osWindow_->IsZoomed(); }
    virtual bool IsCollapsed() const { return osWindow_ && osWindow_->IsMiniaturized(); }
    virtual void Zoom();
    virtual void Collapse();
    virtual void Maximize();
    virtual void Minimize();
    virtual void Normalize();
    virtual void NormalScreen();
    virtual void FullScreen(bool suppress);
    virtual void ToggleScreen(bool suppress);
    virtual void Size(int width, int height);
    // The right and bottom edges moved by dw and dh; nothing when both are 0.
    virtual void SizeDelta(int dw, int dh);
    // The content changed its size: the view tree takes the new size.
    virtual void UpdateSize();
    virtual void ConfirmDimensions();
    virtual int HandleWindowCollapsed(THandlerInfo& info);
    virtual int HandleWindowExpanded(THandlerInfo& info);
    virtual void ActivateAndFocus();
    // The view's activation alone, without targeting.
    virtual void ShareActivation(bool active);
    virtual void ResizeBegin();
    virtual void ResizeTracking();
    virtual void ResizeEnd();
    virtual void MoveBegin();
    virtual void MoveTracking();
    virtual void MoveEnd();

    // The life cycle.
    void Show() override;
    void Hide() override;
    virtual void Select();
    virtual void OpenDisplay();
    virtual bool IsSelected() const;
    virtual bool ShouldBeActive() const;
    void Activate() override;
    // Brings the installed menu bar up to date with the window's state.
    virtual void UpdateMenuBar(bool keysOnly, bool menusOnly);
    void DoEnable() override;
    void DoDisable() override;
    void DoActivate() override;
    void DoDeactivate() override;
    void DoOpen() override;
    void DoClose() override;
    bool ConfirmClose() override;
    void SetClosing(bool closing) override;
    void RunExecute() override;
    void DoSuspend() override;
    void DoResume(bool activate) override;
    bool HandleCommand(const CCommandMessage& message) override;
    bool HandleKeyboard(const CKeyboardMessage& message) override;
    virtual bool HandleHotKeys(const CKeyboardMessage& message);
    virtual bool AreHotKeysShown() const { return false; }
    virtual void SetHotKeysShown(bool) {}
    void AddHotKey(CPane* pane) override;
    void RemoveHotKey(CPane* pane) override;
    const std::vector<CPane*>& HotKeys() const { return hotKeys_; }
    bool IsDisplayed() const { return displayed_; }

    // The push buttons, in the order they registered: at most one shows the default
    // look, and Return, Enter and Escape press the default and the cancel button.
    virtual void AddPushButton(CPushButton* button);
    virtual void RemovePushButton(CPushButton* button);
    virtual CButtonControl* GetOKButton() const;
    virtual CButtonControl* GetCancelButton() const;
    virtual CPushButton* FindDefaultButton(bool usableOnly) const;
    virtual CButtonControl* GetDefaultButton() const;
    virtual void HighlightDefaultButton(const CPushButton* button);
    virtual void UpdateDefaultButton() { HighlightDefaultButton(nullptr); }
    virtual void SetDefaultOKButton(const CPushButton* button);
    virtual void SetDefaultCancelButton(const CPushButton* button);
    virtual void SwapOKCancelButtons();
    void SwapOKCancelOnMacOS() { SwapOKCancelButtons(); }
    void SwapOKCancelOnWindows() {}
    const std::vector<CPushButton*>& PushButtons() const { return pushButtons_; }
    // The window's one field editor, made on first use, bound to edit when asked.
    OrthelionCocoaFieldEditor* GetFieldEditor(CEditString* edit, bool bind);
    void DoShow() override;
    void Target_Deactivate() override;
    void Bullseye_Changed() override;

private:
    // Sets the native window's title, resolved as a localisable key.
    void ShowTitle(const CString& title);
    // The first window of list at which the walk stops, by the stops of FindMacWindow.
    static Native::Window* FirstStop(const std::vector<Native::Window*>& list, bool stopAtForeign, bool stopAtPopup,
                                     bool stopAtModal, bool stopAtFloating, bool stopAtPlain);
    void ChangeSizeBox(bool on, bool liveResize);
    // Gives the native window the minimum and maximum sizes.
    void ShowSizeLimits();
    int Dispatch(THandlerInfo& info);
    int KeyEvent(THandlerInfo& info, bool up);
    bool SendKey(const Native::Event& event, CObjID kind);
    void ClickAt(CMouseClick click, bool up);

    std::unique_ptr<Native::Window> osWindow_;
    Native::Window* osOwner_ = nullptr;
    std::unique_ptr<OrthelionCocoaWindowDelegate> delegate_;
    std::unique_ptr<OrthelionCocoaContentView> contentView_;
    int kind_;
    CFlags<unsigned int> features_;
    CFlags<unsigned int> state_;
    CWindowState windowState_;
    CRectL normalFrame_;
    CRectL frameDelta_;
    std::vector<CPane*> hotKeys_;
    std::vector<CPushButton*> pushButtons_;
    std::unique_ptr<OrthelionCocoaFieldEditor> fieldEditor_;
    // One per open focus lock: on the native window, on none, or on a native window
    // since gone (which gave its locks back as it went).
    enum class FocusLock { Native, None, Gone };
    std::vector<FocusLock> focusLocks_;
    short activeEraser_ = 15, inactiveEraser_ = 15;
    bool inDraw_ = false, worksWhenModal_ = false, displayed_ = false;
    unsigned int osClass_ = 0;
    bool respondToResolutionChange_ = true;
    CString title_;
};

} // namespace Kalvex
