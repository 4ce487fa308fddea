#include "core/tools/IdleLayer.h"

#include "core/tools/FrameworkView.h"
#include "core/tools/IdleTracker.h"
#include "core/tools/LayeredView.h"

namespace Tavolin {

namespace {

constexpr int kIdleIntervalMilliseconds = 100;

} // namespace

IdleLayer::IdleLayer(LayerType type, bool enabled, LayeredView* view) : Layer(type, enabled), mLayeredView(view) {}

void IdleLayer::DoProcessIdleTime()
{
    if (mIdleTracker != nullptr)
        mIdleTracker->ProcessIdleTime();
}

void IdleLayer::EnableIdler(bool enable, IdleTracker* tracker)
{
    FrameworkView* const view = mLayeredView != nullptr ? mLayeredView->GetFrameworkView() : nullptr;
    if (enable) {
        if (tracker == nullptr)
            return;
        if (view != nullptr)
            view->StartIdleCallbacks(kIdleIntervalMilliseconds);
        mIdleTracker = tracker;
        return;
    }
    if (view != nullptr)
        view->StopIdleCallbacks();
    mIdleTracker = nullptr;
}

} // namespace Tavolin
