#pragma once
// Plane groups inside a real document for tests: planes join a group made with
// the document and its planes manager, and the manager takes and enables them,
// as the plane tools do.
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceBox.h"
#include "core/model/SurfaceRelations.h"
#include "core/tools/SurfacesModeManager.h"

#include <memory>

namespace support {

class DocumentPlanes {
public:
    explicit DocumentPlanes(Tavolin::Document& document) : document_(document) {}

    Tavolin::SurfacesModeManager& Planes() const { return *document_.GetDocumentData()->GetSurfacesModeManager(); }

    std::shared_ptr<Tavolin::SurfaceRelations> NewGroup(double tick = 30) const
    {
        return std::make_shared<Tavolin::SurfaceRelations>(&Planes(), &document_, tick, tick, true, nullptr);
    }

    // The new plane belongs to the planes manager.
    Tavolin::Surface* Add(std::shared_ptr<Tavolin::SurfaceRelations> const& group, Tavolin::SurfaceBox const& box,
                          Tavolin::Surface* parent = nullptr) const
    {
        auto plane = std::make_unique<Tavolin::Surface>(box, group, parent, false);
        Tavolin::Surface* const raw = plane.get();
        Planes().AddSurface(plane);
        return raw;
    }

private:
    Tavolin::Document& document_;
};

// The same rays under another grid angle (the rotated vanishing point and its
// location kept).
inline Tavolin::SurfaceBox WithAngle(Tavolin::SurfaceBox const& box, double angle)
{
    using Tavolin::VanishRay;
    return Tavolin::SurfaceBox(angle, box.GetRotatedVP(), box.GetRotatedVPLocation(),
                               box.GetVanishRay(VanishRay::kRay1), box.GetVanishRay(VanishRay::kRay5),
                               box.GetVanishRay(VanishRay::kRay7), box.GetVanishRay(VanishRay::kRay3));
}

} // namespace support
