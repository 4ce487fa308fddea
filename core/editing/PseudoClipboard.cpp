#include "core/editing/PseudoClipboard.h"

#include "core/images/SourceImage.h"
#include "core/model/RectOps.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceChangeList.h"
#include "core/model/SurfaceRelations.h"
#include "core/model/SurfaceRelationsProjectionData.h"
#include "core/model/TransformMatrix.h"
#include "core/tools/EditSurfaceUtils.h"

#include <stdexcept>

namespace Tavolin {

PseudoClipboard::PseudoClipboard(std::shared_ptr<SourceImage> image, Surface* plane, Rect<double> const& area,
                                 bool isQXSource, Rect<int>* hostRect)
    : mArea(area), mSourceImage(std::move(image)), mIsQXSource(isQXSource),
      mHostRect(isQXSource && hostRect != nullptr ? *hostRect : Rect<int>())
{
    InitFromSurface(plane);
}

PseudoClipboard::PseudoClipboard(PseudoClipboard const& other)
    : mArea(other.mArea), mSourceImage(other.mSourceImage), mIsQXSource(other.mIsQXSource), mHostRect(other.mHostRect)
{
    InitFromSurface(other.mSourceSurface);
}

PseudoClipboard::~PseudoClipboard()
{
    DropSurfaces();
}

void PseudoClipboard::DropSurfaces()
{
    // Children first, so that no plane outlives the parent it links to.
    while (!mSurfaces.empty()) {
        mSurfaces.pop_back();
    }
}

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
    auto const newGroup = [&] {
        return std::make_shared<SurfaceRelations>(nullptr, nullptr, original->GetTickDistance(),
                                                  original->GetMeasureTickDistance(),
                                                  original->GetUseGridTicksForMeasureTicks(), &centre);
    };
    auto group = newGroup();
    auto rootCopy = std::make_shared<Surface>(*root, group, nullptr, true);
    mSurfaces.push_back(rootCopy);
    mSourceSurface = rootCopy.get();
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
        mSurfaces.push_back(alone);
        mSourceSurface = alone.get();
    }
    mCalibrationSurface = mSourceSurface->GetCalibrationSurface();
}

void PseudoClipboard::CopySurfaceSubtree(Surface const* original, std::shared_ptr<SurfaceRelations> const& group,
                                         Surface* copy, Surface const* wanted, bool& found)
{
    for (Surface* child : original->GetCalibratedSurfaces(true)) {
        auto childCopy = std::make_shared<Surface>(*child, group, copy, true);
        mSurfaces.push_back(childCopy);
        if (child == wanted) {
            mSourceSurface = childCopy.get();
            found = true;
        }
        CopySurfaceSubtree(child, group, childCopy.get(), wanted, found);
    }
}

std::unique_ptr<PseudoClipboard> PseudoClipboard::ReformToSurfaceIfQXSource(Surface& dest) const
{
    if (!mIsQXSource) {
        return nullptr;
    }
    auto reformed = std::make_unique<PseudoClipboard>(*this);
    Surface* const plane = reformed->mSourceSurface;
    SurfaceBox const matched = EditSurfaceUtils::CreateMatchedBox(dest.GetSurfaceBox(), Rect<double>(mHostRect));
    plane->GetRelations()->AttemptSurfaceChange(plane, matched, 1.0);

    Box<double> corners = plane->GetSurfaceBox().GetBox();
    Transform(corners, corners, plane->DataToSurfaceXForm(nullptr));
    reformed->mArea = BoundsOf(corners);
    return reformed;
}

} // namespace Tavolin
