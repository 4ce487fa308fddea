#include "core/model/ActionListDeed.h"

namespace Tavolin {

ActionListDeed::ActionListDeed(ActionList const& redo, ActionList const& undo, bool done)
    : Deed(done), mRedoActions(redo), mUndoActions(undo)
{}

void ActionListDeed::RedoSelf()
{
    for (Action const& action : mRedoActions)
        action();
}

void ActionListDeed::UndoSelf()
{
    // Not reversed: the undo list is written in the order it must run.
    for (Action const& action : mUndoActions)
        action();
}

} // namespace Tavolin
