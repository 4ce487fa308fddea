#include "core/model/Deed.h"

namespace Tavolin {

Deed::~Deed() = default;

void Deed::Redo()
{
    if (!mDone) {
        RedoSelf();
        mDone = true;
    }
}

void Deed::Undo()
{
    if (mDone) {
        UndoSelf();
        mDone = false;
    }
}

} // namespace Tavolin
