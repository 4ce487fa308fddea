#pragma once
// Base of every undoable change of the document: a deed performs (redo) and
// reverts (undo) itself and knows which of the two states it is in.

namespace Tavolin {

class Deed {
public:
    // done: the change is already in the document (the author made it), so
    // posting the deed does not perform it again.
    explicit Deed(bool done) : done_(done) {}
    virtual ~Deed();

    Deed(Deed const&) = delete;
    Deed& operator=(Deed const&) = delete;

    virtual void RedoSelf() = 0;
    virtual void UndoSelf() = 0;

    // The flag changes only after RedoSelf or UndoSelf returned.
    void Redo();
    void Undo();

    bool IsDone() const { return done_; }
    bool CanUndo() const { return done_; }
    bool CanRedo() const { return !done_; }

private:
    bool done_;
};

} // namespace Tavolin
