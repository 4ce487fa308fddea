/*
 * Runs the stored call on destruction; it is swapped out first, so the member is already empty
 * during the call.
 */
#include "core/tools/ScopedAction.h"

#include "core/model/ShellAccess.h"

#include <exception>

namespace Tavolin {

ScopedAction::~ScopedAction()
{
    std::function<void()> action;
    action.swap(action_);
    if (!action) {
        return;
    }
    try {
        action();
    } catch (...) {
        ReportCaughtException(std::current_exception());
    }
}

} // namespace Tavolin
