/*
 * Hands each of the tracking hooks below to the view being tracked, so a view follows a drag by
 * overriding its own methods, and installs the process hook through which other code starts such a
 * track on any view.
 */
#include "framework/controls/drawn/CViewTracker.h"

#include "framework/ui/CProcess.h"

namespace Kalvex {

namespace {

// Lets views below the controls, such as popups, follow a click with a view tracker.
struct TrackViewInstaller {
    TrackViewInstaller()
    {
        // Set during static initialization, so GetHooks() has to work before main runs. The
        // tracker is a local object, and SetKeyEvents has to come before TrackView, which already
        // runs the track.
        CProcess::GetHooks().trackView = [](CView& view, const CMouseClick& click, unsigned int options,
                                            bool keyEvents) {
            CViewTracker tracker(view, CFlags<unsigned int>(options), nullptr);
            tracker.SetKeyEvents(keyEvents);
            tracker.TrackView(click, nullptr);
        };
    }
} gTrackViewInstaller;

} // namespace

CViewTracker::CViewTracker(CView& view, CFlags<unsigned int> options, void* data) : CTracker(view, options), data_(data)
{}

CViewTracker::CViewTracker(CView& view, CFlags<unsigned int> options, const CPointL& autoScrollMinimum, void* data)
    : CTracker(view, options, autoScrollMinimum), data_(data)
{}

void CViewTracker::TrackView(const CMouseClick& click, void* data)
{
    // Replaces the data given to the constructor, and does so before Track so that the view's
    // hooks can read it through GetClientData from the first call on.
    data_ = data;
    Track(click);
}

void CViewTracker::TrackInitialize()
{
    GetView()->TrackInitialize(*this);
}

bool CViewTracker::TrackBegin()
{
    return GetView()->TrackBegin(*this);
}

bool CViewTracker::TrackChange(bool moved, bool modifiersChanged)
{
    return GetView()->TrackChange(*this, moved, modifiersChanged);
}

bool CViewTracker::TrackKeyboard(const CKeyboardMessage& message)
{
    return GetView()->TrackKeyboard(*this, message);
}

bool CViewTracker::TrackClick(const CMouseClick& click)
{
    return GetView()->TrackClick(*this, click);
}

bool CViewTracker::TrackIdle(const CSystemTime& now)
{
    return GetView()->TrackIdle(*this, now);
}

void CViewTracker::TrackEnd(bool cancelled)
{
    GetView()->TrackEnd(*this, cancelled);
}

void CViewTracker::TrackDispose()
{
    GetView()->TrackDispose(*this);
}

} // namespace Kalvex
