/*
 * Declares the common base of panes and contexts as a wide set of virtual hooks around a small
 * core of data. Input, painting, scrolling and state changes each enter through a non-empty
 * virtual method and end in an empty hook that a subclass fills in. The conversions at the end of
 * the public part are plain inline functions that add or subtract one of four offsets, so a
 * subclass changes them by overriding the offset. Subclasses must supply the port offset and the
 * enclosure's bounds. Protected accessors hand out the rectangles by reference and bypass the
 * notifications.
 */
#pragma once
// Everything that occupies a rectangle in a window: the window's root view (a
// context) and every pane. A view owns its child panes, front-most first, keeps its
// place in its enclosure, its view rectangle, scroll limit and content bounds, a word
// of state bits with two-part visibility and ability, tool tips, optional colours,
// and converts between its six coordinate spaces. Views and their class-wide state
// (mouse view, drag view, last click, backing-scale depth) are main-thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "framework/drawing/CBrush.h"
#include "framework/drawing/CFont.h"
#include "framework/drawing/CPen.h"
#include "framework/drawing/CRegion.h"
#include "framework/foundation/CFlags.h"
#include "framework/foundation/CMessenger.h"
#include "framework/foundation/CPoint.h"
#include "framework/foundation/CRect.h"
#include "framework/foundation/CSystemTime.h"
#include "framework/foundation/KalvexMath.h"
#include "framework/ui/CMouseState.h"
#include "framework/ui/CViewState.h"

namespace Kalvex {

class CContext;
class CDrop;
// Forward declarations are enough here because these types appear in this header just as pointers,
// references or template arguments.
class CExecutable;
class CExpressView;
class CKeyboardMessage;
class CPane;
class CString;
class CSystemPort;
class CTip;
class CTracker;
class CView;
class CViewTracker;
class CWindow;
template <typename T>
class CViewBuilder;

// View options, as layouts give them.
enum : unsigned int {
    // Each option is its own bit, so layouts can combine them with a bitwise or. The values differ
    // from the state bits of CView and must not be stored in state_ directly; the constructor
    // translates them one by one. For example kView_ContextClick is 64 here but becomes
    // kContextualClick, 0x20000.
    kView_NoOptions = 0,
    kView_Invisible = 1,
    kView_Disabled = 2,
    kView_Target = 4,
    kView_Bullseye = 8,
    kView_TabStop = 16,
    kView_TargetRing = 32,
    kView_ContextClick = 64,
    kView_InvalidOnActivate = 128,
    kView_DrawBuffer = 256,
    kView_DrawParts = 512,
    kView_ChunkyScroll = 1024,
    kView_EntireScroll = 2048,
    kView_BigCoordinates = 4096,
    kView_IgnoreMouseEvents = 8192,
    kView_MultiOnMouseUp = 16384,
    kView_NoFocusOnClick = 32768,
    kView_NoTabNavigate = 0x10000,
    kView_SupressSurrenders = 0x20000,
};

// Binding: how a view follows its enclosure and how its content scrolls.
enum : unsigned int {
    // The basic bits come first and the named combinations after them. Names with and without
    // Fixed share a value, so kBind_Left and kBind_FixedLeft are both 16 and cannot be told apart
    // in a stored binding.
    kBind_XSizeable = 1,
    kBind_YSizeable = 2,
    kBind_XCenter = 4,
    kBind_YCenter = 8,
    kBind_Left = 16,
    kBind_FixedLeft = 16,
    kBind_Top = 32,
    kBind_FixedTop = 32,
    kBind_Right = 64,
    kBind_FixedRight = 64,
    kBind_Bottom = 128,
    kBind_FixedBottom = 128,
    // The scrollable bits are read per axis by XScrollable and YScrollable, so a view may scroll
    // in one direction alone.
    kBind_XScrollable = 256,
    kBind_YScrollable = 512,
    kBind_PinLeft = 1024,
    kBind_PinTop = 2048,
    kBind_PinRight = 4096,
    kBind_PinBottom = 8192,
    kBind_LimitLeft = 16384,
    kBind_LimitTop = 32768,
    kBind_LimitRight = 0x10000,
    kBind_LimitBottom = 0x20000,
    kBind_PortCoordinates = 0x40000,

    // Zero stands for no sizing, centring or edge bit at all. It cannot be tested with a mask,
    // because every binding would match; compare the relevant bits with zero instead.
    kBind_Fixed = 0,
    kBind_Sizeable = 3,
    kBind_FixedMidX = 4,
    kBind_FixedMidY = 8,
    kBind_FixedMiddle = 12,
    kBind_SizeMidX = 5,
    kBind_SizeMidY = 10,
    // The sizing combinations add an axis bit to an edge or centre bit: 17 is 16 + 1, left edge
    // and sizeable across, and 34 is 32 + 2, top edge and sizeable down.
    kBind_SizeLeft = 17,
    kBind_SizeTop = 34,
    kBind_SizeRight = 65,
    kBind_SizeBottom = 130,
    kBind_FixedCenterLeft = 20,
    kBind_FixedCenterTop = 40,
    kBind_FixedCenterRight = 68,
    kBind_FixedCenterBottom = 136,
    // Three bits together: 21 is 16 + 4 + 1, which joins the left edge, horizontal centring and
    // horizontal sizing.
    kBind_SizeCenterLeft = 21,
    kBind_SizeCenterTop = 42,
    kBind_SizeCenterRight = 69,
    kBind_SizeCenterBottom = 138,
    kBind_FixedTopLeft = 48,
    kBind_FixedTopMiddle = 36,
    kBind_FixedTopRight = 96,
    kBind_FixedMiddleLeft = 24,
    kBind_FixedMiddleRight = 72,
    kBind_FixedBottomLeft = 144,
    kBind_FixedBottomMiddle = 132,
    kBind_FixedBottomRight = 192,
    kBind_Scrollable = 768,
    kBind_PinTopLeft = 3072,
    kBind_PinTopRight = 6144,
    kBind_PinBottomLeft = 9216,
    kBind_PinBottomRight = 12288,
    // Sets both pin bits of the axis, 1024 + 4096, and is not an absence of bits. kBind_NoPin
    // likewise holds all four, 3072 + 12288 = 15360.
    kBind_XNoPin = 5120,
    kBind_YNoPin = 10240,
    kBind_NoPin = 15360,
    kBind_LimitTopLeft = 49152,
    kBind_LimitTopMiddle = 32768,
    kBind_LimitTopRight = 0x18000,
    kBind_LimitMiddleLeft = 16384,
    // Also zero, so it has the same value as kBind_Fixed and adds nothing when combined with other
    // bits.
    kBind_LimitMiddle = 0,
    kBind_LimitMiddleRight = 0x10000,
    kBind_LimitBottomLeft = 0x24000,
    kBind_LimitBottomMiddle = 0x20000,
    kBind_LimitBottomRight = 0x30000,
    // Both scrollable bits plus the pins of one corner: 768 + 3072 = 3840. A test for scrolling
    // must therefore mask out the pin bits.
    kBind_ScrollTopLeft = 3840,
    kBind_ScrollTopRight = 6912,
    kBind_ScrollBottomLeft = 9984,
    kBind_ScrollBottomRight = 13056,
};

// The wheel's axes as the window hands them on.
enum EScrollWheelAxis : int { kWheelAxis_Horizontal = 1, kWheelAxis_Vertical = 2, kWheelAxis_Both = 3 };

// An active mouse tracker that draws the view it tracks in the view's place.
class CViewPaintTracker {
public:
    virtual ~CViewPaintTracker() = default;
    // CView compares this result with itself to decide whether the tracker applies, so it has to
    // name the tracked view for as long as the tracker is registered through SetPaintTracker.
    virtual CView* GetTrackedView() const = 0;
    // These take the same CViewState as the draw methods of CView with the same names, so a stage
    // can be handed over without converting anything.
    virtual void DrawView(const CViewState& s) = 0;
    virtual void DrawContent(const CViewState& s) = 0;
    virtual void Draw(const CViewState& s) = 0;
    virtual void DrawBounds(const CViewState& s) = 0;
    virtual void DrawBackground(const CViewState& s) = 0;
    virtual void DrawPane(const CViewState& s) = 0;
    virtual void DrawFrame(const CViewState& s) = 0;
};

// Replacements, for tests and tools, of what views take from the drawing layer:
// the cursors, and the shared offscreen image of buffered views with its copy onto
// the window. Unset entries are the arrow and contextual cursors, the theme cache's
// view image and the window port's copy.
struct CViewDrawingHooks {
    // An empty std::function counts as unset. The struct is held once for the class and returned
    // by reference from DrawingHooks(), so an entry stays in force for every view until it is
    // emptied again.
    std::function<void()> arrowCursor;
    std::function<void()> contextualCursor;
    // A port over an image at least the rectangle's size, origin and clip set for it.
    std::function<CSystemPort*(const CRectL&)> displayImage;
    // Copies the rectangle (draw coordinates of both) from the image onto the window port.
    std::function<void(CSystemPort& window, CSystemPort& image, const CRectL&)> copyImage;
};

class CView : public virtual CMessenger {
public:
    // State bits.
    enum : unsigned int {
        // The view's own wish to be visible, changed by Show and Hide. It survives while the
        // enclosure is hidden, so the view comes back by itself when the enclosure does.
        kShown = 0x1,
        // The enclosure's half of visibility, true when the parent is visible. It is passed down
        // by SetSeen and is not meant as a way to hide a single view.
        kSeen = 0x2,
        kEnabled = 0x4,
        // Pairs with kEnabled as kSeen pairs with kShown: a disabled parent clears this bit in its
        // children and leaves their kEnabled untouched.
        kCapable = 0x8,
        kActive = 0x10,
        // Excludes kMaximized; with both clear the view counts as normalized, so that state needs
        // no bit of its own.
        kMinimized = 0x20,
        kMaximized = 0x40,
        kTargetView = 0x80,
        kBullseyeView = 0x100,
        kTabStopView = 0x200,
        kTargetRing = 0x400,
        kInvalidOnActivate = 0x800,
        kDrawBuffer = 0x1000,
        kDrawContentParts = 0x2000,
        kChunkyScroll = 0x4000,
        kEntireScroll = 0x8000,
        kBigCoordinates = 0x10000,
        kContextualClick = 0x20000,
        kIgnoreMouseEvents = 0x40000,
        kMultiOnMouseUp = 0x80000,
        kNoFocusOnClick = 0x100000,
        kNoTabNavigate = 0x200000,
        kSuppressSurrenders = 0x400000,
        // Set once InitializeView has run, so that InitializeHierarchy can be called again without
        // repeating it.
        kInitialized = 0x800000,
        kDrawBackToFront = 0x1000000,
        kWantsTrackIdle = 0x2000000,
    };
    // Which colours are set.
    enum : unsigned char {
        // One bit per colour slot. A set bit promises that the matching pointer in background_ or
        // foreground_ is not null.
        kBackgroundEnabled = 1,
        kBackgroundDisabled = 2,
        kForegroundEnabled = 4,
        kForegroundDisabled = 8
    };

    // The context may be null, in which case port, window and executable are null too and the
    // backing scale is 1. Parenting is separate: a pane becomes a child through InsertChild.
    CView(CMessenger* supervisor, CContext* context, const CRectL& frame, CFlags<unsigned int> options,
          CFlags<unsigned int> binding, int boundsWidth, int boundsHeight, CObjID id);
    ~CView() override;
    // A copy would share the raw pointers to children and tips, and both destructors would then
    // delete them.
    CView(const CView&) = delete;
    // The builder layouts reach this class through; it makes nothing.
    static CViewBuilder<CView>* GetBuilder();
    CView& operator=(const CView&) = delete;

    // Hierarchy and tips.
    virtual void InitializeView() {}
    // Run it once the children are in place: it works bottom up, so a parent's InitializeView can
    // rely on children that are already initialized.
    virtual void InitializeHierarchy();
    virtual bool IsInitialized() const { return state_.IsSet(kInitialized); }
    // Null here marks the root, which ends the upward walks for colours, parents and ancestors. A
    // view that sits inside another has to override this.
    virtual CView* GetParent() const { return nullptr; }
    virtual unsigned int ChildCount() const { return unsigned(children_.size()); }
    // There is no range check, so i must be below ChildCount(). The not-found result of
    // GetChildIndex is exactly ChildCount() and must not be passed in.
    virtual CPane* GetChild(unsigned int i) const { return children_[i]; }
    virtual unsigned int GetChildIndex(CPane* pane) const;
    CMessenger* SubLocate(CObjID id) const override;
    virtual CView* FindParentView(CObjID id, bool deep) const;
    virtual CPane* FindChildPane(CObjID id, bool deep) const;
    virtual CTip* FindTip(unsigned int kind, unsigned int fallbackKind);
    virtual void AddTip(const CString& text, unsigned int kind);
    virtual void AddTipRect(const CString& text, const CRectL& rect, unsigned int kind);
    virtual void AddTipPlaced(const CString& text, int placement, unsigned int kind);
    // The view owns the tip from here on and deletes it in DeleteAllTips, so the caller must hand
    // over one made with new and not delete it.
    virtual void PrependTip(CTip* tip);
    virtual void DeleteAllTips();
    CTip* GetTips() const { return tips_; }

    bool HasChildren() const { return !children_.empty(); }
    // The list runs front-most first, so appending puts the pane behind its siblings and
    // prepending puts it in front.
    void AppendChild(CPane* pane) { InsertChild(ChildCount(), pane); }
    void PrependChild(CPane* pane) { InsertChild(0, pane); }
    // Detaches the panes and leaves them alive, so the caller has to keep track of them.
    // DeleteAllChildren destroys them instead and is what the destructor uses.
    void RemoveAllChildren();
    void DeleteAllChildren();
    CWindow* GetWindow() const;
    CExecutable* GetExecutable() const;
    CContext* GetContext() const { return context_; }
    CSystemPort* GetPort() const { return port_; }

    // Coordinate offsets.
    virtual CPointL LocalToNormalOffset() const { return CPointL(-bounds_.left, -bounds_.top); }
    virtual CPointL LocalToEnclosureOffset() const;
    // Used for floating-point points and rectangles. By default it widens the whole-number offset,
    // so overriding that one is enough; override this as well when the place in the enclosure has
    // a fraction.
    virtual CPointD LocalToEnclosureOffsetInFloat() const;
    // Left to the subclasses, since how a view reaches the port depends on how it is attached.
    // LocalToGlobalOffset builds on it by adding the context's offset.
    virtual CPointL LocalToPortOffset() const = 0;
    virtual CPointL LocalToGlobalOffset() const;
    virtual void BackingScaleFactorChanged();
    virtual void BackingScaleFactorChanged(double oldFactor, double newFactor);
    virtual void ScaleFactorChanged(double oldFactor, double newFactor);

    // Regions, in local coordinates.
    virtual void GetViewRegion(CRegion& r) const;
    virtual void GetContentRegion(CRegion& r) const;
    // r must already hold a region in this view's local coordinates, as GetViewRegion leaves it.
    // Invisible children are skipped and do not cut a hole.
    virtual void SubtractChildRegions(CRegion& r, const CPane* stop) const;
    // Gives the whole view rectangle by default, without regard to what an enclosure cuts off.
    // Override it to clip further, and GetVisibleContent and IsFullyDrawable follow.
    virtual void GetVisibleView(CRegion& r) const;
    virtual void GetVisibleContent(CRegion& r) const;
    bool IsFullyDrawable() const;

    // Option flags.
    virtual bool BufferedDrawing() const { return false; }
    virtual bool SupportsMouseEvents() const { return !state_.IsSet(kIgnoreMouseEvents); }
    virtual bool NoFocusOnClick() const { return state_.IsSet(kNoFocusOnClick); }
    virtual bool NoTabNavigate() const { return state_.IsSet(kNoTabNavigate); }
    virtual bool DoesSupressSurrenders() const { return state_.IsSet(kSuppressSurrenders); }
    virtual bool DrawBackToFront() const { return state_.IsSet(kDrawBackToFront); }
    // These setters change a bit and nothing else: there is no redraw and no message to the
    // children, so a change that affects the picture needs an invalidation from the caller.
    virtual void SetInvalidOnActivate(bool on) { state_.Set(kInvalidOnActivate, on); }
    virtual void SetDrawBuffer(bool on) { state_.Set(kDrawBuffer, on); }
    virtual void SetDrawContentParts(bool on) { state_.Set(kDrawContentParts, on); }
    virtual void SetContextualClick(bool on) { state_.Set(kContextualClick, on); }
    virtual void SetIgnoreMouseEvents(bool on) { state_.Set(kIgnoreMouseEvents, on); }
    virtual void SetMultiOnMouseUp(bool on) { state_.Set(kMultiOnMouseUp, on); }
    virtual void SetNoFocusOnClick(bool on) { state_.Set(kNoFocusOnClick, on); }
    virtual void SetNoTabNavigate(bool on) { state_.Set(kNoTabNavigate, on); }
    virtual void SetSupressSurrenders(bool on) { state_.Set(kSuppressSurrenders, on); }
    virtual void GetScrollMethod(bool& entire, bool& chunky) const;
    virtual void SetScrollMethod(bool entire, bool chunky);
    // The three presets cover entire and chunky separately; both at once can be had only through
    // SetScrollMethod.
    virtual void SetStandardScroll() { SetScrollMethod(false, false); }
    virtual void SetChunkyScroll() { SetScrollMethod(false, true); }
    virtual void SetEntireScroll() { SetScrollMethod(true, false); }
    // Back-to-front painting: an extension point that no view of the framework uses.
    void SetDrawBackToFront(bool on) { state_.Set(kDrawBackToFront, on); }

    // Visibility, ability, activation and window-size states.
    virtual bool IsVisible() const { return state_.AllSet(kShown | kSeen); }
    // True for a view that wants to be shown even if an enclosure hides it. Use IsVisible to learn
    // whether both halves hold.
    virtual bool IsShown() const { return state_.IsSet(kShown); }
    virtual bool IsSeen() const { return state_.IsSet(kSeen); }
    // Meant for a parent to call on its children. Call Show or Hide to change the view itself, or
    // the next change in the enclosure will overwrite the bit.
    virtual void SetSeen(bool seen);
    virtual void SetVisible(bool visible);
    virtual void Show();
    virtual void Hide();
    // Needs both halves, so an enabled view in a disabled enclosure is not able. The colour
    // lookups ask IsEnabled instead and so see the view's own half alone.
    virtual bool IsAble() const { return state_.AllSet(kEnabled | kCapable); }
    virtual bool IsEnabled() const { return state_.IsSet(kEnabled); }
    virtual bool IsCapable() const { return state_.IsSet(kCapable); }
    virtual void SetCapable(bool capable);
    virtual void SetAble(bool able);
    virtual void Enable();
    virtual void Disable();
    virtual bool IsActive() const { return state_.IsSet(kActive); }
    virtual void SetActive(bool active);
    // Returns at once when the view is already active, children included, so a pane added to an
    // active view has to be activated separately.
    virtual void Activate();
    virtual void Deactivate();
    virtual bool IsNormalized() const { return !IsMinimized() && !IsMaximized(); }
    virtual void SetNormalized();
    virtual bool IsMinimized() const { return state_.IsSet(kMinimized); }
    virtual void SetMinimized();
    virtual bool IsMaximized() const { return state_.IsSet(kMaximized); }
    virtual void SetMaximized();

    // Targeting and tab stops.
    virtual bool IsTargetView() const { return state_.IsSet(kTargetView); }
    virtual bool IsBullseyeView() const { return state_.IsSet(kBullseyeView); }
    virtual bool IsTabStopView() const { return state_.IsSet(kTabStopView); }
    // The tab stop bit alone is not enough: UpdateTargeting withdraws the right to be bullseye
    // from a hidden or disabled view, and the view then drops out of the tab order.
    virtual bool CanTabStop() const { return IsTabStopView() && CanBullseye(); }
    virtual bool HasTargetRing() const { return state_.IsSet(kTargetRing); }
    // A stronger role switches on the weaker ones, so SetTargeting(false, false, true) makes the
    // view target, bullseye and tab stop. The rights are worked out again at once.
    virtual void SetTargeting(bool target, bool bullseye, bool tabStop);
    virtual void UpdateTargeting();
    // The stop that should have the focus first; override it to start somewhere other than the
    // first in order.
    virtual CView* InitTabStop() { return FirstTabStop(); }
    virtual CView* FirstTabStop();
    virtual CView* LastTabStop();
    virtual CView* NextTabStop(CPane* from, bool forward);
    // The direction is ignored by default because the view takes the focus itself. A container
    // that hands it on to a child can use the direction to pick an end.
    virtual bool PassFocusIn(bool forward);
    virtual bool PassFocusOut(bool forward);

    // Binding and bounds.
    virtual CFlags<unsigned int> GetBinding() const { return binding_; }
    // Stores the value without moving anything.
    virtual void SetBinding(CFlags<unsigned int> binding) { binding_ = binding; }
    virtual void AdjustChildren(const CRectL& delta);
    virtual void AdjustNewBounds(const CRectL& oldBounds);
    virtual void AdjustView(const CRectL& delta);
    virtual void AdjustEnclosure(const CRectL& delta);
    virtual void GetEnclosureBounds(CRectL& r) const = 0;
    // The virtual form fills a caller's rectangle and may be overridden. The forms that return a
    // rectangle further down read the field directly and do not see such an override. A subclass
    // that declares one overload also hides the others by name.
    virtual void GetView(CRectL& r) const { r = view_; }
    virtual void SetViewSize(int width, int height);
    virtual void GetEnclosureView(CRectL& r) const;
    virtual void SetEnclosureView(const CRectL& r);
    virtual void ChangeEnclosureView(const CRectL& delta);
    virtual CPointL GetMinSize() const { return CPointL(0, 0); }
    // The largest 32-bit signed value on both axes, so in effect no upper limit. Adding to it
    // overflows an int, so compare with it or widen first.
    virtual CPointL GetMaxSize() const { return CPointL(0x7FFFFFFF, 0x7FFFFFFF); }
    virtual CPointL GetDefaultSize() const { return GetMinSize(); }
    virtual void GetBounds(CRectL& r) const { r = bounds_; }
    virtual void SetBounds(const CRectL& bounds, bool redraw);
    virtual void SetViewBounds(const CRectL& bounds, const CPointL& anchor, double fx, double fy,
                               double (*ease)(double), bool redraw);
    virtual void GetLimit(CRectL& r) const { r = limit_; }
    virtual void GetInterior(CRectL& r, unsigned int part) const;
    CRectL GetView() const { return view_; }
    CRectL GetBounds() const { return bounds_; }
    CRectL GetLimit() const { return limit_; }
    CPointL GetLocation() const { return location_; }
    // The four edge helpers each work out the whole interior rectangle, so call Interior once when
    // more than one edge is needed.
    int InteriorLeft(unsigned int part) const { return Interior(part).left; }
    int InteriorTop(unsigned int part) const { return Interior(part).top; }
    int InteriorRight(unsigned int part) const { return Interior(part).right; }
    int InteriorBottom(unsigned int part) const { return Interior(part).bottom; }
    CRectL Interior(unsigned int part) const;

    // Scrolling: position = view top-left - limit top-left, maximum = limit size -
    // view size, page = view size, per axis.
    virtual bool XScrollable() const { return binding_.IsSet(kBind_XScrollable); }
    virtual bool YScrollable() const { return binding_.IsSet(kBind_YScrollable); }
    // Exactly one of these two is true, depending on kBigCoordinates: normally a scroll shifts the
    // view rectangle, with big coordinates it shifts the bounds.
    virtual bool ScrollingMovesView() const { return !state_.IsSet(kBigCoordinates); }
    virtual bool ScrollingMovesBounds() const { return state_.IsSet(kBigCoordinates); }
    virtual CPointL GetScrollPosition() const;
    // With a view from 30 to 130 and a limit starting at 0 the position is 30 and the page 100. If
    // the limit started at -50, the position would be 80.
    virtual int GetScrollXPos() const { return view_.left - limit_.left; }
    virtual int GetScrollYPos() const { return view_.top - limit_.top; }
    virtual CPointL GetScrollMax() const;
    virtual int GetScrollXMax() const;
    virtual int GetScrollYMax() const;
    virtual CPointL GetScrollPage() const;
    virtual int GetScrollXPage() const { return view_.right - view_.left; }
    virtual int GetScrollYPage() const { return view_.bottom - view_.top; }
    virtual void PinScrollPosition(CPointL& p) const;
    virtual void PinScrollPosition(CPointD& p) const;
    virtual void SetScrollPosition(const CPointL& p);
    virtual void ScrollView(double dx, double dy, bool setScrollBars, bool usePortState);
    virtual void ScrollTo(const CPointL& p, bool setScrollBars, bool usePortState);
    virtual void ScrollToRect(const CRectL& r, bool setScrollBars, bool usePortState);
    virtual void ScrollMinTo(const CRectL& r, bool setScrollBars, bool usePortState);
    virtual void ScrollMinToExpose(const CRectL& r, bool force, bool setScrollBars, bool usePortState);
    virtual bool IsAutoScrollLocation(const CPointD& p, CTracker* tracker);
    virtual void ScrollToRevealIfNecessary();
    // Scroll hooks, in the order a scroll calls them.
    virtual void PreScroll(int, int) {}
    virtual void PreScrollView(int dx, int dy);
    virtual void AdjustScrollRegion(CRegion&, int, int) {}
    virtual bool PostScroll(int, int) { return false; }
    virtual bool PostScrollView(int dx, int dy);
    virtual void SetScrollBars(const CPointL&, const CPointL&, const CPointL&, const CPointL&) {}
    virtual void AfterScroll(int, int) {}

    // Orientation and clipping of the window port.
    virtual void CalcOrigin(CPointL& origin) const;
    virtual void Orient();
    virtual void OrientChild(CPane* child);
    virtual void ClipView();
    virtual void ClipContent();
    virtual void ClipBounds();

    // Eraser, pen and fonts.
    virtual CBrush GetEraser(CPointL* offset) const;
    virtual CPen GetPen() const;
    // Gives the port the inherited eraser; a view without a port does nothing.
    virtual void ApplyEraser();
    virtual CFont LabelFont() const;
    virtual CFont BoldLabelFont() const;
    // Does not follow an overridden LabelFont, so a subclass that wants one font throughout has to
    // override the control and push button fonts too.
    virtual CFont ControlFont() const;
    virtual CFont PushButtonFont() const;

    // Invalidation, update and immediate redraw.
    virtual void ValidateRegion(const CRegion& r);
    virtual void InvalidateRegion(const CRegion& r);
    // Show, Hide, Enable, Disable and RemoveChild go through this method. A view that draws
    // outside its view rectangle can widen the area here and have those changes covered.
    virtual void InvalidateAll() { InvalidateView(); }
    virtual void InvalidateView();
    virtual void InvalidateView(const CRegion& r);
    virtual void InvalidateContent();
    virtual void InvalidateContent(const CRegion& r);
    virtual void UpdateRegion(const CRegion& r);
    virtual void UpdateAll(bool) { UpdateView(); }
    virtual void UpdateView();
    virtual void UpdateContent();
    // The colour setters call this with now set to true, so setting several colours in a row asks
    // for a redraw each time.
    virtual void RedrawAll(bool now) { RedrawView(now); }
    virtual void RedrawView(bool now);
    virtual void RedrawView(const CRegion& r, bool now);
    virtual void RedrawContent(bool now);
    virtual void RedrawContent(const CRegion& r, bool now);
    virtual void RedrawBounds(bool now);
    virtual void RedrawBounds(const CRegion& r, bool now);

    // The paint chain.
    virtual void PaintView(const CViewState& s);
    virtual void PaintContent(const CViewState& s);
    virtual void PaintContentParts(const CViewState& s);
    virtual void Paint(const CViewState& s);
    virtual void PaintBounds(const CViewState& s);
    virtual void PaintBackground(const CViewState& s);
    virtual void DrawView(const CViewState& s);
    virtual void DrawContent(const CViewState& s);
    virtual void Draw(const CViewState& s);
    virtual void DrawBounds(const CViewState& s);
    virtual void DrawBackground(const CViewState& s);

    // Hover, tips and help texts.
    virtual CView* FindViewByLocation(const CPointD& p);
    virtual void MouseInView(const CMouseState& m);
    virtual void MouseInContent(const CMouseState& m);
    // Called by SetMouseView after the view has been recorded, and not again while the mouse stays
    // in the same view.
    virtual void MouseEnter(const CMouseState&) {}
    virtual void MouseMove(const CMouseState&) {}
    virtual void MouseMoveContextual(const CMouseState&) {}
    // Called when another view takes over, when the hover is cleared, or when this view is hidden
    // or deactivated. It is not called from the destructor, so a subclass must release what
    // MouseEnter acquired there as well.
    virtual void MouseLeave() {}
    virtual void SetCursor(const CMouseState& m);
    virtual void SetContextualCursor(const CMouseState& m);
    virtual void SetTip(const CMouseState& m);
    virtual void CalcTipRect(CTip& tip, CRectL& r);
    virtual void CalcTipText(CTip&, CString&) {}
    virtual void SetHelpText(const CMouseState& m);
    virtual void CalcHelpText(CTip&, CString&) {}

    // Clicks and mouse-ups.
    virtual void ClickView(const CMouseClick& c);
    virtual void ClickContent(const CMouseClick& c);
    virtual void Click(const CMouseClick&) {}
    virtual void ClickContextual(const CMouseClick&) {}
    virtual void ClickTertiary(const CMouseClick&) {}
    virtual void ClickBackward(const CMouseClick&) {}
    virtual void ClickForward(const CMouseClick&) {}
    virtual void MouseUpView(const CMouseClick& c);
    virtual void MouseUpContent(const CMouseClick& c);
    virtual void MouseUp(const CMouseClick&) {}
    virtual void MouseUpContextual(const CMouseClick&) {}
    virtual void MouseUpTertiary(const CMouseClick&) {}
    virtual void MouseUpBackward(const CMouseClick&) {}
    virtual void MouseUpForward(const CMouseClick&) {}
    virtual bool MultiClick(const CMouseClick&, unsigned int) { return false; }
    virtual bool MultiClickContextual(const CMouseClick&, unsigned int) { return false; }
    virtual bool MultiClickTertiary(const CMouseClick&, unsigned int) { return false; }
    virtual bool MultiClickBackward(const CMouseClick&, unsigned int) { return false; }
    virtual bool MultiClickForward(const CMouseClick&, unsigned int) { return false; }
    virtual void ResetMultiClick();
    virtual void SetFirstClick(const CMouseClick& c);

    // Hooks of a tracker through which the view follows the mouse itself.
    virtual void TrackInitialize(CViewTracker&) {}
    virtual bool TrackBegin(CViewTracker&) { return true; }
    virtual bool TrackChange(CViewTracker&, bool, bool) { return true; }
    virtual bool TrackKeyboard(CViewTracker&, const CKeyboardMessage&) { return true; }
    virtual bool TrackClick(CViewTracker&, const CMouseClick&) { return true; }
    virtual bool TrackIdle(CViewTracker&, const CSystemTime&) { return true; }
    virtual void TrackEnd(CViewTracker&, bool) {}
    virtual void TrackDispose(CViewTracker&) {}
    // Whether the click turns into a drag of at least slop (tracked until then or the release).
    virtual bool WaitMinDrag(const CMouseClick& click, const CPointL& slop);
    // One-way: no method here turns the wish off again except clearing the bit through
    // SetStateBits or SetVacant.
    virtual void SetWantsTrackIdleMessages() { state_.Set(kWantsTrackIdle); }
    bool WantsTrackIdleMessages() const { return state_.IsSet(kWantsTrackIdle); }

    // Drop target hooks.
    virtual CView* DragTarget(CDrop&) { return nullptr; }
    virtual void DragEnter(CDrop&) {}
    virtual void DragMove(CDrop&) {}
    virtual bool DragConfirmLeave(CDrop&) { return true; }
    virtual void DragLeave(CDrop&) {}
    virtual void DragDrop(CDrop&) {}

    virtual void FixupSystemControls();
    bool HandleKeyboard(const CKeyboardMessage& k) override;

    // Wheel and scroll input.
    virtual bool ReceiveMouseWheel(const CMouseState& m, EScrollWheelAxis axis, int delta);
    virtual bool HandleMouseWheel(const CMouseState&, EScrollWheelAxis, int) { return false; }
    virtual bool ReceiveMouseScroll(const CMouseState& m, const CPointL& delta);
    virtual bool HandleMouseScroll(const CMouseState&, const CPointL&) { return false; }

    // Colours.
    virtual void SetBackgroundColor(CBrush brush, bool enabledState);
    virtual void SetForegroundColor(CPen pen, bool enabledState);
    virtual bool IsBackgroundColorSet(bool enabledState) const;
    virtual bool IsForegroundColorSet(bool enabledState) const;

    // Children and bounds.
    virtual void SetVacant();
    // Appending and prepending both come through here, so an override sees panes added either way.
    // It may throw if the pane cannot attach, and the list is then as it was before.
    virtual void InsertChild(unsigned int index, CPane* pane);
    virtual void RemoveChild(CPane* pane);
    virtual void CalcBounds();

    // State hooks.
    virtual void DoShow() {}
    // Runs when the view stops being visible, whether through Hide or through an enclosure. The
    // children are already unseen and IsVisible() is false. Hiding a view that was not seen does
    // not call it.
    virtual void DoHide() {}
    // Runs after the targeting has been worked out and before the children become capable, so the
    // hook should not count on able children.
    virtual void DoEnable() {}
    virtual void DoDisable() {}
    virtual void DoActivate() {}
    virtual void DoDeactivate() {}
    virtual void DoNormalize() {}
    // The children are already minimized when this runs, unlike in DoMaximize and DoNormalize,
    // which run before the children are told.
    virtual void DoMinimize() {}
    virtual void DoMaximize() {}

    // Conversions between local and the other spaces.
    void LocalToNormal(CPointL& p) const { Move(p, LocalToNormalOffset(), 1); }
    // Adds the negated corner of the bounds, so normal coordinates start at 0 in the content's
    // corner. With bounds_.left at -40, local 10 becomes normal 50.
    void LocalToNormal(CPointD& p) const { Move(p, LocalToNormalOffset(), 1); }
    void LocalToNormal(CRectL& r) const { Move(r, LocalToNormalOffset(), 1); }
    void LocalToNormal(CRectD& r) const { Move(r, LocalToNormalOffset(), 1); }
    void LocalToNormal(CRegion& r) const { Move(r, LocalToNormalOffset(), 1); }
    // The way back uses the same offset with the sign turned, so an overridden offset keeps both
    // directions in step.
    void NormalToLocal(CPointL& p) const { Move(p, LocalToNormalOffset(), -1); }
    void NormalToLocal(CPointD& p) const { Move(p, LocalToNormalOffset(), -1); }
    void NormalToLocal(CRectL& r) const { Move(r, LocalToNormalOffset(), -1); }
    void NormalToLocal(CRectD& r) const { Move(r, LocalToNormalOffset(), -1); }
    void NormalToLocal(CRegion& r) const { Move(r, LocalToNormalOffset(), -1); }
    void LocalToEnclosure(CPointL& p) const { Move(p, LocalToEnclosureOffset(), 1); }
    // The floating-point forms take the floating-point offset, while whole points, whole
    // rectangles and regions take the rounded-free integer one.
    void LocalToEnclosure(CPointD& p) const { Move(p, LocalToEnclosureOffsetInFloat(), 1); }
    void LocalToEnclosure(CRectL& r) const { Move(r, LocalToEnclosureOffset(), 1); }
    void LocalToEnclosure(CRectD& r) const { Move(r, LocalToEnclosureOffsetInFloat(), 1); }
    void LocalToEnclosure(CRegion& r) const { Move(r, LocalToEnclosureOffset(), 1); }
    void EnclosureToLocal(CPointL& p) const { Move(p, LocalToEnclosureOffset(), -1); }
    void EnclosureToLocal(CPointD& p) const { Move(p, LocalToEnclosureOffsetInFloat(), -1); }
    void EnclosureToLocal(CRectL& r) const { Move(r, LocalToEnclosureOffset(), -1); }
    void EnclosureToLocal(CRectD& r) const { Move(r, LocalToEnclosureOffsetInFloat(), -1); }
    void EnclosureToLocal(CRegion& r) const { Move(r, LocalToEnclosureOffset(), -1); }
    // Goes through the pure virtual offset, which is asked for again on each conversion. For many
    // points in a row it is cheaper to fetch the offset once.
    void LocalToPort(CPointL& p) const { Move(p, LocalToPortOffset(), 1); }
    void LocalToPort(CPointD& p) const { Move(p, LocalToPortOffset(), 1); }
    void LocalToPort(CRectL& r) const { Move(r, LocalToPortOffset(), 1); }
    void LocalToPort(CRectD& r) const { Move(r, LocalToPortOffset(), 1); }
    void LocalToPort(CRegion& r) const { Move(r, LocalToPortOffset(), 1); }
    void PortToLocal(CPointL& p) const { Move(p, LocalToPortOffset(), -1); }
    void PortToLocal(CPointD& p) const { Move(p, LocalToPortOffset(), -1); }
    void PortToLocal(CRectL& r) const { Move(r, LocalToPortOffset(), -1); }
    void PortToLocal(CRectD& r) const { Move(r, LocalToPortOffset(), -1); }
    void PortToLocal(CRegion& r) const { Move(r, LocalToPortOffset(), -1); }
    // Without a context the global offset equals the port offset, so the result is then in port
    // coordinates.
    void LocalToGlobal(CPointL& p) const { Move(p, LocalToGlobalOffset(), 1); }
    void LocalToGlobal(CPointD& p) const { Move(p, LocalToGlobalOffset(), 1); }
    void LocalToGlobal(CRectL& r) const { Move(r, LocalToGlobalOffset(), 1); }
    void LocalToGlobal(CRectD& r) const { Move(r, LocalToGlobalOffset(), 1); }
    void LocalToGlobal(CRegion& r) const { Move(r, LocalToGlobalOffset(), 1); }
    void GlobalToLocal(CPointL& p) const { Move(p, LocalToGlobalOffset(), -1); }
    void GlobalToLocal(CPointD& p) const { Move(p, LocalToGlobalOffset(), -1); }
    void GlobalToLocal(CRectL& r) const { Move(r, LocalToGlobalOffset(), -1); }
    void GlobalToLocal(CRectD& r) const { Move(r, LocalToGlobalOffset(), -1); }
    void GlobalToLocal(CRegion& r) const { Move(r, LocalToGlobalOffset(), -1); }

    // Device conversions at the window's backing scale factor (1 without a window).
    float GetBackingScaleFactor() const;
    // Scales in place and truncates toward zero, so 5 at a factor of 1.5 gives 7. Convert from the
    // original value each time, because repeated round trips lose pixels.
    void LogicalToDevice(int& v) const;
    void LogicalToDevice(double& v) const;
    void LogicalToDevice(CPointL& p) const;
    void LogicalToDevice(CPointD& p) const;
    void LogicalToDevice(CPointF& p) const;
    void LogicalToDevice(CRectL& r) const;
    void LogicalToDevice(CRectD& r) const;
    void LogicalToDevice(CRectF& r) const;
    void DeviceToLogical(int& v) const;
    void DeviceToLogical(double& v) const;
    void DeviceToLogical(CPointL& p) const;
    void DeviceToLogical(CPointD& p) const;
    void DeviceToLogical(CPointF& p) const;
    void DeviceToLogical(CRectL& r) const;
    void DeviceToLogical(CRectD& r) const;
    void DeviceToLogical(CRectF& r) const;

    // A copy of the bits, so changing it has no effect on the view.
    CFlags<unsigned int> GetState() const { return state_; }

    // Class-wide state.
    static CView* GetMouseView();
    // Switching to the view already recorded does nothing. Otherwise the old view's MouseLeave
    // comes before the new view's MouseEnter; a null view just ends the hover, and m is not used
    // then.
    static void SetMouseView(CView* view, const CMouseState& m);
    static void ClearMouseView();
    // Ends the hover only if it belongs to the given view, so a view can call it for itself
    // without disturbing another.
    static void VoidMouseView(CView* view);
    static CView* GetDragView();
    // Stores the pointer without calling a drag hook. The destructor clears it if the view dies
    // during a drag.
    static void SetDragView(CView* view);
    static void VoidMultiClick();
    static void SetViewTip(CTip* tip);
    static void ClearViewTip();
    // The view of the running multi-click sequence and its count.
    static CView* GetMultiClickView();
    static unsigned int GetMultiClickCount();
    static CViewPaintTracker* GetPaintTracker();
    // Null unregisters. The class does not own the tracker, so it has to be unregistered before it
    // is destroyed.
    static void SetPaintTracker(CViewPaintTracker* tracker);
    static CViewDrawingHooks& DrawingHooks();
    // Zeroes the last-click record; the framework's start does it once.
    static void InitializeClass();

protected:
    // Fields the panes and the context fill in as they attach.
    void SetContextAndPort(CContext* context, CSystemPort* port)
    {
        // The two are set together because the port is the context's own drawing side; a mismatch
        // would make the view draw in one place and convert coordinates for another.
        context_ = context;
        port_ = port;
    }
    // Writes the bits alone: no hook runs, no child is told and the targeting is not worked out
    // again. Use Show, Enable and the like once the view is attached.
    void SetStateBits(unsigned int bits, bool on) { state_.Set(bits, on); }
    // These references let a subclass move the view without redrawing or adjusting children, so it
    // has to keep the rectangles consistent itself.
    CPointL& Location() { return location_; }
    CRectL& ViewRect() { return view_; }
    CRectL& BoundsRect() { return bounds_; }
    CRectL& LimitRect() { return limit_; }
    // Clears tip and help text, ends the hover of the mouse view and forgets it.
    static void EndMouseView();
    // The tracker that draws this view instead of it, or null.
    CViewPaintTracker* TrackerFor() const;
    bool IsAncestorOf(const CView* view) const;

    // Owned by this view: the destructor deletes what is still in the list. A pane may remove
    // itself while the list is being walked, which is why loops that call hooks use indexes
    // instead of iterators.
    std::vector<CPane*> children_;

private:
    // A coordinate moved by an offset; whole coordinates, which layout values may put
    // near the ends of the range, are summed wide and pinned.
    template <typename T, typename D>
    static T MovedCoordinate(T v, D d, int sign)
    {
        // The 64-bit sum cannot overflow for two ints: 2147483000 + 1000 is 2147484000, too large
        // for an int, and is pinned instead of wrapping to a negative place. Mixed or
        // floating-point operands take the other branch and are not pinned.
        if constexpr (std::is_integral_v<T> && std::is_integral_v<D>)
            return T(PinCoordinate(std::int64_t{v} + std::int64_t{d} * sign));
        else
            return v + T(d * sign);
    }
    template <typename P, typename O>
    static void Move(P& p, const O& o, int sign)
    {
        p.h = MovedCoordinate(p.h, o.h, sign);
        p.v = MovedCoordinate(p.v, o.v, sign);
    }
    template <typename T, typename O>
    static void Move(CRectT<T>& r, const O& o, int sign)
    {
        // Each edge is moved and pinned by itself, so a rectangle pushed against the end of the
        // range may come out narrower than it was.
        r.left = MovedCoordinate(r.left, o.h, sign);
        r.right = MovedCoordinate(r.right, o.h, sign);
        r.top = MovedCoordinate(r.top, o.v, sign);
        r.bottom = MovedCoordinate(r.bottom, o.v, sign);
    }
    static void Move(CRegion& r, const CPointL& o, int sign)
    {
        // A zero offset skips the call, since the region would not change.
        if (o.h != 0 || o.v != 0)
            r.Offset(o.h * sign, o.v * sign);
    }
    void Redraw(CRegion& area, bool content);
    bool ClickFocus(const CMouseClick& c);
    CObjID ContextualButton(const CMouseClick& c) const;
    static void RunClick(CView& view, CObjID button, const CMouseClick& c);
    static bool RunMultiClick(CView& view, CObjID button, const CMouseClick& c, unsigned int count);
    static void RunMouseUp(CView& view, CObjID button, const CMouseClick& c);

    // Not owned, and null until the view is attached; the methods that use it test for that.
    CContext* context_ = nullptr;
    CSystemPort* port_ = nullptr;
    // The place of the view's top-left corner in its enclosure. It stays put while the view
    // rectangle scrolls, and the difference between the two is the offset to the enclosure.
    CPointL location_;
    // The part of the local coordinate space that the view shows. Its size is the view's size, and
    // its corner moves as the content scrolls.
    CRectL view_;
    CRectL limit_;
    CRectL bounds_;
    // Holds wishes, inherited halves and option bits in one word; two-part states are tested with
    // both bits at once.
    CFlags<unsigned int> state_;
    CFlags<unsigned int> binding_;
    // Head of a singly linked list, newest first, owned by this view.
    CTip* tips_ = nullptr;
    unsigned char coloursSet_ = 0;
    // Index 0 is the enabled colour and 1 the disabled one. The pointers stay null until a colour
    // is set, so check coloursSet_ before dereferencing.
    std::unique_ptr<CBrush> background_[2];
    std::unique_ptr<CPen> foreground_[2];
};

} // namespace Kalvex
