/*
 * Builds and maintains a private tree of planes around one selected area. InitFromSurface copies
 * the plane's group from the root down and notes which copy carries the area; the constructors,
 * and through them Scaled and ReformToSurfaceIfQXSource, get their planes this way. The image is
 * shared between clips, but the planes never are. The plane list holds parents before children, an
 * order that scaling uses to find copied parents and that release must run backwards.
 */
#include "core/editing/PseudoClipboard.h"

#include "core/images/SourceImage.h"
#include "core/model/RectOps.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceChangeList.h"
#include "core/model/SurfaceRelations.h"
#include "core/model/SurfaceRelationsProjectionData.h"
#include "core/model/TransformMatrix.h"
#include "core/tools/EditSurfaceUtils.h"

#include <map>
#include <stdexcept>

namespace Tavolin {

// The host rectangle is kept only for the host clip; any other clip stores an empty one, even if a
// rectangle is passed.
PseudoClipboard::PseudoClipboard(std::shared_ptr<SourceImage> image, Surface* plane, Rect<double> const& area,
                                 bool isQXSource, Rect<int>* hostRect)
    : area_(area), sourceImage_(std::move(image)), isQXSource_(isQXSource),
      hostRect_(isQXSource && hostRect != nullptr ? *hostRect : Rect<int>())
{
    InitFromSurface(plane);
}

PseudoClipboard::PseudoClipboard(PseudoClipboard const& other)
    : area_(other.area_), sourceImage_(other.sourceImage_), isQXSource_(other.isQXSource_), hostRect_(other.hostRect_)
{
    // Starting from the source plane's copy is enough, since its group leads back to the root. A
    // plane that was copied alone is its own root, so it is copied alone again.
    InitFromSurface(other.sourceSurface_);
}

PseudoClipboard::~PseudoClipboard()
{
    DropSurfaces();
}

void ReleaseChildrenFirst(std::list<std::shared_ptr<Surface>>& planes)
{
    // Taking from the back reverses the copying order. A list of root, A, child of A, B is
    // released as B, child of A, A, root.
    while (!planes.empty()) {
        planes.pop_back();
    }
}

void PseudoClipboard::DropSurfaces()
{
    ReleaseChildrenFirst(surfaces_);
}

// Sets the plane list, the source plane and its parent together. A null plane is refused with an
// exception, and a group without a root is treated as if the plane itself were the root.
void PseudoClipboard::InitFromSurface(Surface* plane)
{
    if (plane == nullptr) {
        throw std::invalid_argument("A clip needs the plane its area lies on. (PseudoClipboard)");
    }
    std::shared_ptr<SurfaceRelations> const original = plane->GetRelations();
    Point<double> const centre = original->GetProjectionData().centre;
    Surface const* root = original->GetRootSurface();
    if (root == nullptr) {
        root = plane;
    }
    // The new group takes over the tick distances and the centre of projection, so plane units and
    // perspective mean the same on the copies as on the originals.
    auto const newGroup = [&] {
        return std::make_shared<SurfaceRelations>(nullptr, nullptr, original->GetTickDistance(),
                                                  original->GetMeasureTickDistance(),
                                                  original->GetUseGridTicksForMeasureTicks(), &centre);
    };
    auto group = newGroup();
    auto rootCopy = std::make_shared<Surface>(*root, group, nullptr, true);
    surfaces_.push_back(rootCopy);
    sourceSurface_ = rootCopy.get();
    // The walk below visits only descendants, so the root has to be checked here.
    bool found = root == plane;
    CopySurfaceSubtree(root, group, rootCopy.get(), plane, found);
    if (!found) {
        // The plane is disabled or lies below a disabled plane, so the tree
        // walk never reached it. It becomes the root of a group of its own:
        // the area stays on the geometry it was selected on, the copied tree
        // cannot be moved by it, and the clip record can still name it.
        DropSurfaces();
        group = newGroup();
        auto alone = std::make_shared<Surface>(*plane, group, nullptr, true);
        surfaces_.push_back(alone);
        // DropSurfaces released the plane this pointer named, so it must be set again.
        sourceSurface_ = alone.get();
    }
    // Read last, when the source plane is settled by either path. It is null when that plane is a
    // root.
    calibrationSurface_ = sourceSurface_->GetCalibrationSurface();
}

// Each copy is linked to its parent's copy and appended before its own children, which gives the
// parents-first order. The walk goes on after the wanted plane is found, because the clip keeps
// the whole enabled tree.
void PseudoClipboard::CopySurfaceSubtree(Surface const* original, std::shared_ptr<SurfaceRelations> const& group,
                                         Surface* copy, Surface const* wanted, bool& found)
{
    for (Surface* child : original->GetCalibratedSurfaces(true)) {
        auto childCopy = std::make_shared<Surface>(*child, group, copy, true);
        surfaces_.push_back(childCopy);
        if (child == wanted) {
            sourceSurface_ = childCopy.get();
            found = true;
        }
        CopySurfaceSubtree(child, group, childCopy.get(), wanted, found);
    }
}

std::unique_ptr<PseudoClipboard> PseudoClipboard::Scaled(double factor) const
{
    std::shared_ptr<SurfaceRelations> const original = sourceSurface_->GetRelations();
    Point<double> const centre = original->GetProjectionData().centre * factor;
    auto const group = std::make_shared<SurfaceRelations>(nullptr, nullptr, original->GetTickDistance() * factor,
                                                          original->GetMeasureTickDistance() * factor,
                                                          original->GetUseGridTicksForMeasureTicks(), &centre);
    // The planes come parents first; the scaled copies live until the new clip has
    // copied them, and go children first.
    std::list<std::shared_ptr<Surface>> copies;
    // Declared after the list, so it is destroyed before it and empties it children first, also
    // when an exception leaves the function.
    ChildrenFirstRelease const release{copies};
    std::map<Surface const*, Surface*> copyOf;
    for (std::shared_ptr<Surface> const& plane : surfaces_) {
        Surface const* const parent = plane->GetCalibrationSurface();
        // A parent stands earlier in the list than its children, so its scaled copy is already in
        // the map. A root has no parent and gets null.
        auto const found = parent != nullptr ? copyOf.find(parent) : copyOf.end();
        auto copy =
            std::make_shared<Surface>(*plane, group, found != copyOf.end() ? found->second : nullptr, plane->Enabled());
        SurfaceBox box = plane->GetSurfaceBox();
        box.Scale({factor, factor});
        copy->SetSurfaceBox(box, true);
        copyOf[plane.get()] = copy.get();
        copies.push_back(std::move(copy));
    }
    group->UpdateRelations();
    // Plane units are counted in grid ticks, which scale with the planes: the area's
    // numbers stay.
    Rect<int> host = hostRect_;
    // The constructor copies the scaled planes once more into the new clip's own group; the
    // temporary ones go when this function returns.
    return std::make_unique<PseudoClipboard>(sourceImage_, copyOf.at(sourceSurface_), area_, isQXSource_, &host);
}

void PseudoClipboard::ScaleInPlace(double factor)
{
    if (factor == 1.0) {
        return;
    }
    // Unlike Scaled, this keeps the plane objects and changes their boxes, so pointers to the
    // clip's planes remain valid. Centre, ticks and boxes must take the same factor: a tick of 10
    // and a side of 200 at factor 2 become 20 and 400, still 20 ticks.
    std::shared_ptr<SurfaceRelations> const group = sourceSurface_->GetRelations();
    group->ScaleFallbackCentre(factor);
    group->ScaleTickDistances(factor);
    for (std::shared_ptr<Surface> const& plane : surfaces_) {
        SurfaceBox box = plane->GetSurfaceBox();
        box.Scale({factor, factor});
        plane->SetSurfaceBox(box, true);
    }
    group->UpdateRelations();
}

std::unique_ptr<PseudoClipboard> PseudoClipboard::ReformToSurfaceIfQXSource(Surface& dest) const
{
    if (!isQXSource_) {
        return nullptr;
    }
    // The work is done on a copy, so this clip keeps its plane and area and can be re-formed again
    // for another destination.
    auto reformed = std::make_unique<PseudoClipboard>(*this);
    Surface* const plane = reformed->sourceSurface_;
    SurfaceBox const matched = EditSurfaceUtils::CreateMatchedBox(dest.GetSurfaceBox(), Rect<double>(hostRect_));
    plane->GetRelations()->AttemptSurfaceChange(plane, matched, 1.0);

    // The corners are read back from the plane after the change, not taken from the matched box,
    // so the area follows the geometry the plane really has. Their bounds in plane units become
    // the new area.
    Box<double> corners = plane->GetSurfaceBox().GetBox();
    Transform(corners, corners, plane->DataToSurfaceXForm(nullptr));
    reformed->area_ = BoundsOf(corners);
    return reformed;
}

} // namespace Tavolin
