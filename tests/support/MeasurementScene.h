#pragma once
// A document with one plane seen from above (corner 0 at (0, 600), vanishing
// points (-1000, 0) and (1000, 0), group ticks 30) for tests of measurements,
// and helpers that add measurements through the manager and read them through
// the plane's own measuring data.
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/MultiUndoer.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceProjectionData.h"
#include "core/model/SurfaceRelations.h"
#include "core/model/SurfaceRelationsProjectionData.h"
#include "core/tools/Measurement.h"
#include "core/tools/MeasurementManager.h"
#include "core/tools/SurfacesModeManager.h"
#include "support/PlaneBoxes.h"

#include <cmath>
#include <list>
#include <memory>

namespace support {

struct MeasurementScene {
    explicit MeasurementScene(bool useGridTicksForMeasure = true)
    {
        using namespace Tavolin;
        group = std::make_shared<SurfaceRelations>(&Planes(), &document, 30, 30, useGridTicksForMeasure, nullptr);
        plane = AddPlane(MakeBox({0, 600}, {-1000, 0}, {1000, 0}, 0.2), group);
    }

    Tavolin::Surface* AddPlane(Tavolin::SurfaceBox const& box, std::shared_ptr<Tavolin::SurfaceRelations> g,
                               Tavolin::Surface* parent = nullptr)
    {
        auto owned = std::make_unique<Tavolin::Surface>(box, g, parent, false);
        Tavolin::Surface* const p = owned.get();
        Planes().AddSurface(owned);
        return p;
    }

    Tavolin::DocumentData& Data() const { return *document.GetDocumentData(); }
    Tavolin::SurfacesModeManager& Planes() const { return *Data().GetSurfacesModeManager(); }
    Tavolin::MeasurementManager& Measures() const { return *Data().GetMeasurementManager(); }
    Tavolin::MultiUndoer& Undoer() const { return *Data().GetMultiUndoer(); }

    // A new measurement on the plane (selected, as every new one is), handed to
    // the manager.
    Tavolin::Measurement* Add(Tavolin::Point<double> start, Tavolin::Point<double> end, Tavolin::Surface* on = nullptr)
    {
        auto* m = new Tavolin::Measurement(on != nullptr ? on : plane, start, end);
        std::list<Tavolin::Measurement*> list{m};
        Measures().AddMeasurements(list);
        return m;
    }

    // The plane's measuring data, straight from its group.
    Tavolin::SurfaceProjectionData const& Reading(Tavolin::Surface const* on = nullptr) const
    {
        Tavolin::Surface const* const p = on != nullptr ? on : plane;
        return *p->GetRelations()->GetProjectionData().GetProjectionData(p);
    }

    // The length from a to b on a plane in measure units: the root of the
    // squares of the two distances along the plane's directions.
    static double LengthOn(Tavolin::Surface const& on, Tavolin::Point<double> a, Tavolin::Point<double> b)
    {
        auto const d = on.GetRelations()->GetProjectionData().GetProjectionData(&on)->FindDistance(
            a, b, Tavolin::kMeasureTicks, false);
        return std::hypot(d.begin()->second, d.rbegin()->second);
    }

    double LengthOf(Tavolin::Point<double> a, Tavolin::Point<double> b, Tavolin::Surface const* on = nullptr) const
    {
        return LengthOn(on != nullptr ? *on : *plane, a, b);
    }

    double LengthOf(Tavolin::Measurement const& m) const
    {
        Tavolin::Point<double> a;
        Tavolin::Point<double> b;
        m.GetLocation(a, b);
        return LengthOf(a, b, m.GetSurface());
    }

    Tavolin::Document document;
    std::shared_ptr<Tavolin::SurfaceRelations> group;
    Tavolin::Surface* plane = nullptr;
};

} // namespace support
