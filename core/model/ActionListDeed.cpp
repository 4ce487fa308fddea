#include "core/model/ActionListDeed.h"

namespace Tavolin {

ActionListDeed::ActionListDeed(ActionList const& redo, ActionList const& undo, bool done)
    : Deed(done), redoActions_(redo), undoActions_(undo)
{}

void ActionListDeed::RedoSelf()
{
    for (Action const& action : redoActions_)
        action();
}

void ActionListDeed::UndoSelf()
{
    // Not reversed: the undo list is written in the order it must run.
    for (Action const& action : undoActions_)
        action();
}

} // namespace Tavolin
