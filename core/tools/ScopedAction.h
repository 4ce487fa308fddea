#pragma once
// One bound call that runs once when its holder dies: a tracker that switches
// a document setting for the length of its drag keeps one that switches it
// back.
#include <functional>
#include <utility>

namespace Tavolin {

class ScopedAction {
public:
    explicit ScopedAction(std::function<void()> action) : action_(std::move(action)) {}
    ScopedAction(ScopedAction const&) = delete;
    ScopedAction& operator=(ScopedAction const&) = delete;

    // Runs the call once and then forgets it; a failure of the call is
    // reported, never thrown out of a destructor.
    ~ScopedAction();

private:
    std::function<void()> action_;
};

} // namespace Tavolin
