#pragma once
// A deed made of two lists of callables: redo runs the first, undo the second,
// each in list order.

#include <functional>
#include <list>

#include "core/model/Deed.h"

namespace Tavolin {

class ActionListDeed : public Deed {
public:
    using Action = std::function<void()>;
    using ActionList = std::list<Action>;

    // An empty action throws std::bad_function_call when it is reached; the
    // actions before it have run by then.
    ActionListDeed(ActionList const& redo, ActionList const& undo, bool done);

    void RedoSelf() override;
    void UndoSelf() override;

private:
    ActionList redoActions_;
    ActionList undoActions_;
};

} // namespace Tavolin
