/*
 * Connects the platform view's periodic idle callbacks with one idle tracker at a time.
 * EnableIdler starts or stops the callbacks and sets the tracker pointer, which is not owned;
 * DoProcessIdleTime forwards each call to it.
 */
#include "core/tools/IdleLayer.h"

#include "core/tools/FrameworkView.h"
#include "core/tools/IdleTracker.h"
#include "core/tools/LayeredView.h"

namespace Tavolin {

namespace {

constexpr int kIdleIntervalMilliseconds = 100;

} // namespace

IdleLayer::IdleLayer(LayerType type, bool enabled, LayeredView* view) : Layer(type, enabled), layeredView_(view) {}

void IdleLayer::DoProcessIdleTime()
{
    // The tracker's result is not used: a finished tracker goes on being called until EnableIdler
    // disables it.
    if (idleTracker_ != nullptr)
        idleTracker_->ProcessIdleTime();
}

void IdleLayer::EnableIdler(bool enable, IdleTracker* tracker)
{
    FrameworkView* const view = layeredView_ != nullptr ? layeredView_->GetFrameworkView() : nullptr;
    if (enable) {
        if (tracker == nullptr)
            return;
        // Without a view the tracker is still stored, but no callbacks are requested.
        if (view != nullptr)
            view->StartIdleCallbacks(kIdleIntervalMilliseconds);
        idleTracker_ = tracker;
        return;
    }
    if (view != nullptr)
        view->StopIdleCallbacks();
    idleTracker_ = nullptr;
}

} // namespace Tavolin
