#pragma once
// A drop as the framework's drop targets see it: the drag source when the drag is
// the program's own, the mouse state, and the action the target chooses among those
// the source allows, with the dragged files and URLs of the drag pasteboard.
#include <list>

#include "framework/foundation/CFlags.h"
#include "framework/ui/CMouseState.h"

namespace Native {
struct DraggingInfo;
}

namespace Kalvex {

class CDrag;
class CString;

class CDrop {
public:
    // Actions.
    enum : int { kNone = 0, kMove = 1, kCopy = 2, kLink = 3, kDelete = 4 };
    // Dragged types.
    enum : unsigned int { kFiles = 0, kURL = 1 };

    CDrop() = default;
    CDrop(CDrag* source, const CMouseState& state) : source_(source), state_(state) {}
    // From a drag over one of our windows: the source's operations become the
    // modifiers that would choose them (copy Option, link Control, generic Command,
    // copy and generic both), the location framework global coordinates, the time now.
    // No source is known until the drag trackers are built.
    explicit CDrop(const Native::DraggingInfo* info);
    virtual ~CDrop() = default;
    CDrop(const CDrop&) = default;
    CDrop& operator=(const CDrop&) = default;

    CDrag* GetSource() const { return source_; }
    const CMouseState& GetState() const { return state_; }
    CMouseState& GetState() { return state_; }

    // The source's answer; anything goes without a source.
    bool CanMove() const;
    bool CanCopy() const;
    bool CanLink() const;

    int GetDropAction() const { return action_; }
    void SetDropAction(int action) { action_ = action; }
    // The action, overruled by the modifiers where the source allows: Command move,
    // Option copy, both link; an action of 0 becomes the first allowed of those.
    void SetDefaultAction(int action);
    // The platform's operation of the action: move 16, copy 1, link 2, delete 32, else 0.
    unsigned int GetDragOperation() const;

    bool HasTypes(const CFlags<unsigned int>& wanted, CFlags<unsigned int>& found) const;
    bool CanGoAsync() const { return false; }
    bool ContainsObjectForType(unsigned int type) const;
    // Appends the dragged files (type 0) or the URL's path or text (type 1); a URL
    // counts only when file names are listed too. Whether any were found.
    bool GetDraggingFilesForType(std::list<CString>& out, unsigned int type) const;

private:
    CDrag* source_ = nullptr;
    CMouseState state_;
    int action_ = kNone;
};

} // namespace Kalvex
