#pragma once
// The undo history the process can hold: what its Undo, Redo and Step commands and
// their menu items ask of it.

#include "framework/foundation/CString.h"

namespace Kalvex {

class CTaskStack {
public:
    virtual ~CTaskStack() = default;
    virtual bool CanUndo() const = 0;
    virtual bool CanRedo() const = 0;
    // The item texts; false when there is none.
    virtual bool GetUndoText(CString& text) const = 0;
    virtual bool GetRedoText(CString& text) const = 0;
    // Whether the last step is one to undo (else one to redo).
    virtual bool LastCanUndo() const = 0;
    virtual void Undo() = 0;
    virtual void Redo() = 0;
    virtual void UndoOrRedo() = 0;
};

} // namespace Kalvex
