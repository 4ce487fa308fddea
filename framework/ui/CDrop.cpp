/*
 * Turns a drag into what a drop target needs: where the mouse is, which modifiers count as held,
 * which action applies and what is being dragged. The constructor fills the mouse state from the
 * platform's drag information, SetDefaultAction combines that state with the source's permissions
 * into an action, and GetDragOperation translates the action for the platform. The file queries
 * bypass the object's own state and read the shared drag pasteboard, so they describe whatever it
 * holds at the time of the call.
 */
#include "framework/ui/CDrop.h"

#include "framework/foundation/CString.h"
#include "framework/ui/CDesktop.h"
#include "framework/ui/CDrag.h"
#include "framework/ui/CKeyboard.h"
#include "platform/ui/DragSession.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/Window.h"

namespace Kalvex {

namespace {

Native::Pasteboard& DragBoard()
{
    return Native::Pasteboard::WithName(Native::Pasteboard::kDrag);
}

CString FromUTF8(const std::string& s)
{
    CString out;
    out.AssignUTF8(reinterpret_cast<const unsigned char*>(s.data()), unsigned(s.size()));
    return out;
}

} // namespace

CDrop::CDrop(const Native::DraggingInfo* info)
{
    // Null leaves the default mouse state, no source and no action.
    if (!info)
        return;
    CKeyboardMod mods;
    // Only these exact masks add modifiers: 5 gives Command and Option, while a mixture such as 3
    // adds none.
    switch (info->sourceMask) {
    case 1:
        mods.SetOption();
        break;
    case 2:
        mods.SetControl();
        break;
    case 4:
        mods.SetCommand();
        break;
    case 5:
        mods.SetCommand(), mods.SetOption();
        break;
    default:
        break;
    }
    if (CKeyboard::Modifiers().Spacebar())
        mods.SetSpacebar();
    // The location is relative to the destination window when there is one, and is otherwise taken
    // as a screen point already. The flip to framework coordinates must come after this
    // conversion, because it expects screen coordinates.
    Native::Point p = info->location;
    if (info->destination)
        p = info->destination->ConvertBaseToScreen(p);
    const CPointL global = TranslateUnflippedNSPointToFlippedCPoint(p);
    state_ = CMouseState(CPointD(global.h, global.v), mods, CSystemTime::Now());
}

// The constructor taking dragging information leaves the source null, so for such a drop all three
// questions answer true.
bool CDrop::CanMove() const
{
    return source_ ? source_->CanMove() : true;
}
bool CDrop::CanCopy() const
{
    return source_ ? source_->CanCopy() : true;
}
bool CDrop::CanLink() const
{
    return source_ ? source_->CanLink() : true;
}

void CDrop::SetDefaultAction(int action)
{
    const CKeyboardMod& m = state_.GetModifiers();
    action_ = action;
    // The order matters, as a later match overwrites an earlier one. With Command and Option held
    // and everything allowed, the action goes move, copy, link and ends as link; if link is
    // refused it stays copy. With no modifiers and action 0, move is taken and the later tests for
    // kNone no longer apply.
    if (CanMove() && (m.Command() || action_ == kNone))
        action_ = kMove;
    if (CanCopy() && (m.Option() || action_ == kNone))
        action_ = kCopy;
    if (CanLink() && ((m.Command() && m.Option()) || action_ == kNone))
        action_ = kLink;
}

unsigned int CDrop::GetDragOperation() const
{
    switch (action_) {
    case kMove:
        return 16;
    case kCopy:
        return 1;
    case kLink:
        return 2;
    case kDelete:
        return 32;
    default:
        return 0;
    }
}

bool CDrop::HasTypes(const CFlags<unsigned int>&, CFlags<unsigned int>& found) const
{
    found = CFlags<unsigned int>(1);
    return true;
}

bool CDrop::ContainsObjectForType(unsigned int type) const
{
    if (type == kFiles)
        return DragBoard().ListsType(Native::Pasteboard::kFilenamesType);
    if (type == kURL)
        return DragBoard().ListsType(Native::Pasteboard::kURLType);
    return false;
}

// Each false return comes before anything is appended, so the caller's list is then unchanged; on
// success its earlier entries stay in front.
bool CDrop::GetDraggingFilesForType(std::list<CString>& out, unsigned int type) const
{
    const Native::Pasteboard& board = DragBoard();
    if (type != kFiles && type != kURL)
        return false;
    if (!board.ListsType(Native::Pasteboard::kFilenamesType))
        return false;
    if (type == kURL) {
        if (board.URL().empty())
            return false;
        std::string path;
        if (Native::Pasteboard::PathOfFileURL(board.URL(), path))
            out.push_back(FromUTF8(path));
        else
            out.push_back(FromUTF8(board.URL()));
        return true;
    }
    if (board.Filenames().empty())
        return false;
    for (const std::string& p : board.Filenames())
        out.push_back(FromUTF8(p));
    return true;
}

} // namespace Kalvex
