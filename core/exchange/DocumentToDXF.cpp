#include "core/exchange/DocumentToDXF.h"

#include "core/exchange/DXFBlocks.h"
#include "core/exchange/StripFileExtension.h"
#include "core/model/DocumentData.h"
#include "core/model/MeasurePointProjection.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceProjectionData.h"
#include "core/model/SurfaceRelations.h"
#include "core/model/SurfaceRelationsProjectionData.h"
#include "core/tools/Measurement.h"
#include "core/tools/MeasurementManager.h"
#include "core/tools/SurfacesModeManager.h"

namespace Tavolin {

void WriteDXF(Document const& document, OByteStream& out)
{
    // Unlike the 3DS and exchange files, this export does not scale the plane
    // model by the dialog's backing scale factor: its coordinates are those of
    // the projection data as the editor holds it, in the 3-D units of the
    // measure ticks.
    DocumentData const& hub = *document.GetDocumentData();
    WriteDXFHead(out);
    for (Surface* plane : *hub.GetSurfacesModeManager()) {
        SurfaceRelationsProjectionData const& group = plane->GetRelations()->GetProjectionData();
        SurfaceProjectionData const& data = *group.GetProjectionData(plane);
        if (!data.valid)
            continue;
        WriteDXFFace(out, data.corners);
        for (Measurement* m : hub.GetMeasurementManager()->GetMeasurementsForSurface(*plane)) {
            Point<double> start;
            Point<double> end;
            m->GetLocation(start, end);
            auto locate = [&](Point<double> const& p) {
                return FindXYZLocation(plane->GetSurfaceBox(), data.corners, data.vanishPoints, data.measureBars,
                                       data.measurePoints, p, data.GetTicks(kMeasureTicks), group.measureTick);
            };
            XYZPoint const first = locate(start);
            XYZPoint const second = locate(end);
            WriteDXFLine(out, first, second);
        }
    }
    WriteDXFTail(out);
}

void DocumentToDXF(Document const& document, ExportFolder& folder, std::string name)
{
    StripFileExtension(name);
    name += ".dxf";
    auto file = folder.CreateFile(name);
    WriteDXF(document, file->Stream());
    file->Close();
    folder.Commit();
}

} // namespace Tavolin
