// The keyboard operations of the marquee manager: the private clipboard, the
// arrow-key nudges and the repeated duplicate.
#include "core/editing/MarqueeModeManager.h"

#include "core/editing/PseudoClipboard.h"
#include "core/editing/SurfaceSelection.h"
#include "core/images/SourceImage.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/MultiUndoer.h"
#include "core/model/SelectionDeed.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceBox.h"
#include "core/model/SurfaceRelations.h"
#include "core/model/Transaction.h"
#include "core/model/TransformMatrix.h"
#include "core/tools/SurfacesModeManager.h"

#include <map>

namespace Tavolin {

namespace {

// The document plane that corresponds to the clip's plane: the first group
// in which every enabled plane of the clip's group has a plane of the same
// box; without one the clip's own plane.
Surface* FindPastePlane(PseudoClipboard const& clip, SurfacesModeManager const& planes)
{
    Surface* const own = clip.GetSourceSurface();
    if (own == nullptr) {
        return nullptr;
    }
    std::list<Surface*> const clipPlanes = own->GetRelations()->GetRelatedSurfaces(true);
    std::map<Surface*, Surface*> partners;
    for (SurfaceRelations* const group : planes.GetRelations(false)) {
        // A group that failed may have left partners behind; they must not mix with those of the
        // next group.
        partners.clear();
        std::list<Surface*> const candidates = group->GetRelatedSurfaces(true);
        // With no clip planes the first group matches at once with an empty map, and the lookup
        // after the loop answers the clip's own plane.
        bool everyOne = true;
        for (Surface* const clipPlane : clipPlanes) {
            Surface* partner = nullptr;
            for (Surface* const candidate : candidates) {
                if (candidate->GetSurfaceBox() == clipPlane->GetSurfaceBox()) {
                    partner = candidate;
                    break;
                }
            }
            if (partner != nullptr) {
                partners[clipPlane] = partner;
            } else {
                everyOne = false;
            }
        }
        if (everyOne) {
            break;
        }
    }
    auto const found = partners.find(own);
    return found != partners.end() ? found->second : own;
}

} // namespace

void MarqueeModeManager::CopyToPseudoClipboard()
{
    if (!selection_) {
        return;
    }
    std::shared_ptr<SourceImage> const clip =
        SnapshotWorkingImage(selection_->GetEnclosingArea(SurfaceSelection::kDataCoordinates, true), L"clip");
    // Without a working image there is no snapshot, and the clip of an earlier copy stays in
    // place.
    if (!clip) {
        return;
    }
    document_->GetDocumentData()->pseudoClipboard = std::make_shared<PseudoClipboard>(
        clip, selection_->GetSourceSurface(), selection_->GetSourceSurfaceArea(), false, nullptr);
}

void MarqueeModeManager::PasteFromPseudoClipboard()
{
    DocumentData* const data = document_->GetDocumentData();
    std::shared_ptr<PseudoClipboard> clip = data->pseudoClipboard;
    if (!clip || clip->GetSourceSurface() == nullptr) {
        return;
    }
    // Must come before CreateNewSelection replaces the selection: if making the duplicate throws,
    // CreateDuplicate goes back to what is recorded here, the selection from before the paste.
    RecordLastSelection();
    Surface* const target = FindPastePlane(*clip, *data->GetSurfacesModeManager());
    Rect<double> const area = clip->GetSourceSurfaceArea();
    SurfaceSelection const plain(clip->GetSourceImage(), data->GetSourceImage(), target, area, clip,
                                 GetDoMultiSurfaceSelection(), GetClipEditsToSurface());
    if (!CreateNewSelection(plain, true)) {
        return;
    }
    Transaction const bracket(document_);
    // Copied from the stored selection, not from plain, because CreateNewSelection stamps the
    // manager's options on the stored one.
    SurfaceSelection copy = *selection_;
    copy.SetDestSurface(target);
    // The destination location is the centre of the area: x 10 with width 40 gives 30, so the
    // paste lands where the clip was taken.
    copy.SetDestLocation(Point<double>(area.x + area.width / 2, area.y + area.height / 2));
    CreateDuplicate(DuplicateSurfaceAreaDeed::kDuplicate, copy, kBicubicFilter);
    SetMoveMode(0);
    CommitDuplicate();
}

// A press only arms the state; each repeat and the release move by one step. A tap therefore moves
// once, and a press with two repeats and a release moves three times.
void MarqueeModeManager::Nudge(Point<double> const& step, NudgeState phase, double zoom)
{
    // A release (or repeat) that no press began moves nothing.
    if (!selection_ || (phase != kNudgePressed && nudgeState_ == 0)) {
        return;
    }
    bool const floating = selection_->GetDestSurface() != nullptr;
    if (phase == kNudgePressed) {
        // A second arrow key while one is moving keeps the running step: its
        // before-state is already recorded.
        if (nudgeState_ != 2) {
            nudgeState_ = 1;
        }
        return;
    }
    // The step is in data units while positions are in plane coordinates, so the position goes to
    // data, takes the step there and comes back through the inverse. Adding the step to the plane
    // position directly would let the plane's transform change its length and direction.
    TransformMatrix const toData = floating
        ? selection_->GetDestSurface()->SurfaceToDataXForm(selection_->GetSourceSurface())
        : selection_->GetSourceSurfaceToDataXForm();
    Point<double> const from = floating ? selection_->GetDestLocation() : selection_->GetSourceSurfaceAreaPos();
    Point<double> data;
    Transform(from, data, toData);
    Point<double> to;
    Transform(data + step, to, CreateInverseMatrix(toData));
    SurfaceSelection copy = *selection_;

    if (floating) {
        copy.SetDestLocation(to);
        if (phase == kNudgeRepeated) {
            // The first repeat opens the drag bracket, once per run; later repeats find state 2
            // and only replace the live deed.
            if (nudgeState_ == 1) {
                SetupTrackerBegin(DuplicateSurfaceAreaDeed::kMove, zoom);
                nudgeState_ = 2;
            }
            ModifyDuplicate(DuplicateSurfaceAreaDeed::kMove, copy, kNearestFilter);
        } else if (nudgeState_ == 1) {
            nudgeState_ = 0;
            // Recorded before ForgetDuplicate, which may put an older before-state in its place
            // when it merges with the step on top of the history. The other order would lose that
            // older state.
            RecordLastSelection();
            DuplicateSurfaceAreaDeed::Types const kind = ForgetDuplicate(DuplicateSurfaceAreaDeed::kMove, false);
            ModifyDuplicate(kind, copy, kBicubicFilter);
            CommitDuplicate();
        } else {
            nudgeState_ = 0;
            // SetupTrackerEnd re-makes the step from the current selection, so the last move has
            // to be in the selection first.
            ModifyDuplicate(DuplicateSurfaceAreaDeed::kMove, copy, kNearestFilter);
            SetupTrackerEnd(DuplicateSurfaceAreaDeed::kMove);
        }
        return;
    }

    copy.SetSourceSurfaceAreaPos(to);
    // Recorded once per run, so the before-state is the place where the first key press found the
    // selection, not the previous repeat.
    if (nudgeState_ == 1) {
        RecordLastSelection();
        nudgeState_ = 2;
    }
    CreateNewSelection(copy, true);
    if (phase == kNudgeReleased) {
        nudgeState_ = 0;
        MultiUndoer* const history = document_->GetDocumentData()->GetMultiUndoer();
        // A move step already on top of the history is undone and replaced by the new one, so
        // consecutive moves take one entry. The flag has to be set before the undo runs. With an
        // empty history the cast gives null and the step is simply posted.
        auto* const previous = dynamic_cast<SelectionDeed*>(history->GetCurrent());
        if (previous != nullptr && previous->GetSelectionType() == SelectionDeed::kMarqueeMoved) {
            previous->SetUndoRestoresLastSelection(true);
            history->Undo();
        }
        history->PostDeed(std::make_shared<SelectionDeed>(*document_, SelectionDeed::kMarqueeMoved, false));
    }
}

void MarqueeModeManager::RepeatLastDupAndMove()
{
    if (GetState() != 2) {
        return;
    }
    Transaction const bracket(document_);
    // A copy, because CreateDuplicate overwrites the current selection and this state is needed
    // again at the end.
    SurfaceSelection const current = *selection_;
    SurfaceSelection next = current;
    if (!lastCreateDuplicateSelection_) {
        return;
    }
    SurfaceSelection const previous = *lastCreateDuplicateSelection_;
    Point<double> location;
    double rotation = 0;
    Point<double> scale(1, 1);
    // Locations can be compared only on one plane. A previous selection without a destination
    // counts from its source position, unrotated and at scale 1, which needs the current duplicate
    // to lie on its own source plane.
    if (previous.GetDestSurface() != nullptr) {
        if (previous.GetDestSurface() != current.GetDestSurface()) {
            return;
        }
        location = previous.GetDestLocation();
        rotation = previous.GetDestRotation();
        scale = previous.GetDestScale();
    } else {
        if (current.GetSourceSurface() != current.GetDestSurface()) {
            return;
        }
        location = previous.GetSourceSurfaceAreaPos();
    }
    RecordLastSelection();
    // Twice the current value less the previous one continues the last change: x 100 then 130
    // gives 160, rotation 10 then 25 gives 40, scale 1 then 1.5 gives 2.
    next.SetDestLocation(current.GetDestLocation() * 2.0 - location);
    next.SetDestRotation(2 * current.GetDestRotation() - rotation);
    Point<double> nextScale = current.GetDestScale() * 2.0 - scale;
    next.SetDestScale(nextScale);
    CreateDuplicate(DuplicateSurfaceAreaDeed::kDuplicateAndMove, next, kBicubicFilter);
    CommitDuplicate();
    // CreateDuplicate has just stored the new duplicate here. Keeping that would make the next
    // repeat compare it with itself and get no offset; with the former one stored, 130 and 160
    // lead on to 190.
    lastCreateDuplicateSelection_ = std::make_unique<SurfaceSelection>(current);
}

} // namespace Tavolin
