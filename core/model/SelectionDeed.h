#pragma once
// The base of every deed that changes planes or pixels, and the deed of a
// marquee edit itself: it keeps copies of the marquee selection after and
// before the change and puts the matching one back when it is redone or
// undone, so that each step also restores the selection that belongs to it.
#include "core/model/Deed.h"

#include <cstdint>
#include <memory>

namespace Tavolin {

class Document;
class SurfaceSelection;

class SelectionDeed : public Deed {
public:
    enum SelectionTypes : std::int32_t {
        kChangesSurfacesOrPixels = 0,
        kMarqueeDrawn = 1,
        kMarqueeMoved = 2,
        kMarqueeCleared = 3,
    };

    // Copies the marquee manager's current selection (the selection after) and
    // its last selection (before), each when there is one.
    SelectionDeed(Document& document, SelectionTypes type, bool done);
    ~SelectionDeed() override;

    void RedoSelf() override;
    void UndoSelf() override;

    SelectionTypes GetSelectionType() const { return type_; }
    // The undo of a selection step that a like step replaces only gives the
    // manager its last selection back.
    void SetUndoRestoresLastSelection(bool on) { undoRestoresLastSelection_ = on; }
    // The snapshots taken at construction; null where the manager had none.
    SurfaceSelection const* GetSelectionAfter() const { return selectionAfter_.get(); }
    SurfaceSelection const* GetSelectionBefore() const { return selectionBefore_.get(); }

protected:
    Document* GetDocument() const { return document_; }

private:
    Document* document_;
    std::unique_ptr<SurfaceSelection> selectionAfter_;
    std::unique_ptr<SurfaceSelection> selectionBefore_;
    SelectionTypes type_;
    bool undoRestoresLastSelection_ = false;
};

} // namespace Tavolin
