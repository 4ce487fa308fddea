/*
 * Gives view tests a process set up for views, a tree to build and a record to compare with.
 * Recording wraps a context or pane class: when drawing or dispatch reaches such a view, its
 * override writes the call and the view's name into one Log shared by the tree, and tests then
 * query that Log or the view's last values. The views hold the Log by reference, so it has to
 * outlive them. ViewTest keeps it in the base fixture for that reason and clears the static view
 * and tip state between tests.
 */
#pragma once
// View trees on the headless back end: a context over a headless native window
// drawing into a flipped surface of its own, panes that record what reaches them,
// and the region helpers the view tests compare with.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ProcessFixture.h"
#include "framework/controls/native/CTip.h"
#include "framework/drawing/CRegion.h"
#include "framework/ui/CBorder.h"
#include "framework/ui/CContext.h"
#include "framework/ui/CPane.h"
#include "framework/ui/CViewClassState.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/Window.h"

namespace viewtest {

using namespace Kalvex;

// What reached a view: the call, the view's name and the area in port coordinates.
struct Call {
    std::string what;
    std::string view;
    CRegion area;
};

struct Log {
    std::vector<Call> calls;
    // Calls that have no area to report, such as clicks and hovers, leave the last argument out.
    void Add(const std::string& what, const std::string& view, const CRegion& area = CRegion())
    {
        calls.push_back({what, view, area});
    }
    // Keeps the order of arrival and repeats a view reached twice, so comparing the list checks
    // count and order together.
    std::vector<std::string> Names(const std::string& what) const
    {
        std::vector<std::string> out;
        for (const Call& c : calls)
            if (c.what == what)
                out.push_back(c.view);
        return out;
    }
    // The union of the areas of one call of one view.
    CRegion AreaOf(const std::string& what, const std::string& view) const
    {
        // Grows in place, with the same region as operand and result. Overlapping areas merge, so
        // drawing a spot twice does not show here; Count tells that.
        CRegion all;
        for (const Call& c : calls)
            if (c.what == what && c.view == view)
                CRegion::UnionF(all, c.area, all);
        return all;
    }
    // Leaving the view out counts the call over every view in the log.
    int Count(const std::string& what, const std::string& view = std::string()) const
    {
        int n = 0;
        for (const Call& c : calls)
            if (c.what == what && (view.empty() || c.view == view))
                ++n;
        return n;
    }
    void Clear() { calls.clear(); }
};

inline bool SameRegion(const CRegion& a, const CRegion& b)
{
    return a.Equals(b);
}

// Takes the edges, not a size: Rect(10, 10, 60, 60) is 50 by 50.
inline CRegion Rect(int l, int t, int r, int b)
{
    return CRegion(l, t, r, b);
}

inline CRegion Union(const CRegion& a, const CRegion& b)
{
    CRegion out;
    CRegion::UnionF(a, b, out);
    return out;
}

// The order matters: the part of a outside b. Minus(Rect(0, 0, 50, 50), Rect(0, 0, 20, 20)) is an
// L shape, not a rectangle.
inline CRegion Minus(const CRegion& a, const CRegion& b)
{
    CRegion out;
    CRegion::DifferenceF(a, b, out);
    return out;
}

inline CRegion Intersect(const CRegion& a, const CRegion& b)
{
    CRegion out;
    CRegion::IntersectF(a, b, out);
    return out;
}

// Records draws, clicks, hover and wheel calls of one view under a name.
template <typename Base>
class Recording : public Base {
public:
    // The log and the name come first; the remaining arguments go unchanged to the constructor of
    // Base.
    template <typename... Args>
    Recording(Log& log, std::string name, Args&&... args) : Base(std::forward<Args>(args)...), log_(log), name_(name)
    {}
    const std::string& Name() const { return name_; }

    // The three draw overrides record without calling Base, so what Base would paint does not
    // appear on the surface.
    void Draw(const CViewState& s) override { Record("Draw", s.GetDrawArea()); }
    void DrawBounds(const CViewState& s) override { Record("DrawBounds", s.GetDrawArea()); }
    void DrawBackground(const CViewState& s) override { Record("DrawBackground", s.GetDrawArea()); }
    // Unlike the draws, this one passes the call on, so the base class still handles the new
    // factor.
    void ScaleFactorChanged(double o, double n) override
    {
        log_.Add("ScaleFactorChanged", name_);
        Base::ScaleFactorChanged(o, n);
    }
    void Click(const CMouseClick& c) override { RecordClick("Click", c); }
    void ClickContextual(const CMouseClick& c) override { RecordClick("ClickContextual", c); }
    void MouseUp(const CMouseClick& c) override { RecordClick("MouseUp", c); }
    // The count becomes part of the recorded name, as in MultiClick2, so tests can tell a double
    // click from a triple one.
    bool MultiClick(const CMouseClick& c, unsigned int count) override
    {
        RecordClick("MultiClick" + std::to_string(count), c);
        return multiClickAnswer;
    }
    void MouseEnter(const CMouseState&) override { log_.Add("MouseEnter", name_); }
    void MouseLeave() override { log_.Add("MouseLeave", name_); }
    void SetCursor(const CMouseState&) override { log_.Add("SetCursor", name_); }
    // The position is kept and the call logged even when the view declines, which lets tests
    // follow the wheel up the parents.
    bool HandleMouseWheel(const CMouseState& m, EScrollWheelAxis, int) override
    {
        lastWheel = m.GetPosition();
        log_.Add("Wheel", name_);
        return takesWheel;
    }
    // A refusal set by the test holds even when the surrender is forced.
    bool ConfirmSurrender(bool force) override { return refuseSurrender ? false : Base::ConfirmSurrender(force); }

    bool multiClickAnswer = false;
    bool takesWheel = false;
    bool refuseSurrender = false;
    CPointD lastClick, lastWheel;
    CRegion lastClip;
    CPointL lastOrigin;

private:
    // LocalToPort converts in place, so it works on a copy. For a pane at (10, 10) the local area
    // 0...50 is recorded as 10...60, which makes areas from different views comparable.
    void Record(const char* what, const CRegion& local)
    {
        CRegion area(local);
        this->LocalToPort(area);
        log_.Add(what, name_, area);
    }
    void RecordClick(const std::string& what, const CMouseClick& c)
    {
        lastClick = c.GetPosition();
        // Origin and clip are read during the call, because dispatch puts the port back
        // afterwards. Without a port the values of the click before remain.
        if (CSystemPort* port = this->GetPort())
            port->GetOriginAndClip(lastOrigin, lastClip);
        log_.Add(what, name_);
    }
    Log& log_;
    std::string name_;
};

// A context over a headless window at (100, 200) on the screen.
class TestContext : public CContext {
public:
    TestContext(const CRectL& frame, unsigned int options = kView_Target)
        : CContext(nullptr, frame, CFlags<unsigned int>(options), kID_NULL),
          window_(std::make_unique<Native::Window>(
              Native::Rect{{100, 200}, {double(frame.right - frame.left), double(frame.bottom - frame.top)}}))
    {
        // Window and surface both take their size from the frame, with one pixel to the unit.
        SetOSPort(Native::GraphicsContext::MakeSurface(frame.right - frame.left, frame.bottom - frame.top, 1.0, true));
    }
    // Children are deleted while this class is still whole. Left to the base destructor, their
    // calls back would no longer reach the overrides here, and the hot key list would already be
    // gone.
    ~TestContext() override { DeleteAllChildren(); }

    Native::Window* GetOSWindow() const override { return window_.get(); }
    float GetWindowBackingScaleFactor() const override { return scale; }
    void AddHotKey(CPane* p) override { hotKeys.push_back(p); }
    // Removes every entry for the pane and does nothing if there is none.
    void RemoveHotKey(CPane* p) override { std::erase(hotKeys, p); }

    // Shown, capable and active, as an open window's root is.
    void Open()
    {
        SetSeen(true);
        SetCapable(true);
        Activate();
    }

    float scale = 1.0f;
    std::vector<CPane*> hotKeys;

private:
    std::unique_ptr<Native::Window> window_;
};

using RecordingContext = Recording<TestContext>;
using RecordingPane = Recording<CPane>;

// A border one unit wide all round.
class RingBorder : public CBorder {
public:
    explicit RingBorder(int width = 1) : width_(width) {}
    void GetBorderRegion(CRegion& r, const CRectL& v) const override
    {
        // The ring lies outside the view: width 1 around 10...60 gives 9...61.
        r.SetRectangle(v.left - width_, v.top - width_, v.right + width_, v.bottom + width_);
    }
    void GetViewRegion(CRegion& r, const CRectL& v) const override { r.SetRectangle(v); }
    void GetFrameRegion(CRegion& r, const CRectL& v) const override
    {
        CRegion outer;
        GetBorderRegion(outer, v);
        // Only the ring itself, without the view inside it; a width of 0 leaves nothing.
        CRegion::DifferenceF(outer, CRegion(v), r);
    }
    void Draw(const CViewState&, const CRectL&) override { ++draws; }
    int draws = 0;

private:
    int width_;
};

// Fixtures built on this must call its SetUp first and its TearDown last, so that their views live
// only while the class state is set up.
class ViewTest : public ProcessFixture {
protected:
    void SetUp() override
    {
        ProcessFixture::SetUp();
        CView::InitializeClass();
        CTip::SetTipsEnabled(true);
    }
    void TearDown() override
    {
        // Tip, mouse view and paint tracker are static and would carry over into the next test,
        // with pointers to views already destroyed.
        CTip::ClearCurrentTip();
        CTip::ClearCurrentHelpText();
        CView::ClearMouseView();
        CView::SetPaintTracker(nullptr);
        ProcessFixture::TearDown();
    }
    Log log;
};

} // namespace viewtest
