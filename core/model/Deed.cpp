/*
 * Guards both directions with done_, so a repeated Redo or Undo does nothing.
 */
#include "core/model/Deed.h"

namespace Tavolin {

Deed::~Deed() = default;

void Deed::Redo()
{
    if (!done_) {
        RedoSelf();
        done_ = true;
    }
}

void Deed::Undo()
{
    if (done_) {
        UndoSelf();
        done_ = false;
    }
}

} // namespace Tavolin
