#include "core/exchange/Return3DLayer.h"

#include <cstdint>
#include <exception>
#include <system_error>

#include "core/exchange/HostAccess.h"
#include "core/exchange/WriteSceneFiles.h"
#include "core/exchange/export_error.h"
#include "core/model/DocumentData.h"
#include "core/tools/SurfacesModeManager.h"

namespace Tavolin {

layer3d_error::layer3d_error()
    : std::runtime_error("Planes could not be exported as 3D geometry."),
      title_("$$$/Orthelion/error/bad3DError/title=Cannot Export a Marrowick 3D Layer"),
      description_("$$$/Orthelion/error/bad3DError/description=Planes could not be exported as 3D geometry. "
                   "Ensure all your planes are 3D-valid (colored blue) before exporting a 3D layer.")
{}

void Return3DLayer(Document& document, ExportFolder& files, std::filesystem::path const& folder)
{
    if (document.GetDocumentData()->GetSurfacesModeManager()->empty())
        return;
    std::error_code error;
    // A folder that is not there as a real folder is a failed export, not silence.
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(folder, error)))
        throw layer3d_error();
    std::filesystem::path const file = folder / kLayer3DFileName;
    try {
        std::string name = kLayer3DFileName;
        WriteSceneFiles(document, name, files, false);
    } catch (std::int16_t) {
        throw layer3d_error(); // a plane that is not 3D-valid
    } catch (export_error const& e) {
        // A texture that could not be made is the planes' fault, one that could not be
        // stored its file's.
        try {
            std::rethrow_if_nested(e);
        } catch (...) {
            std::throw_with_nested(layer3d_error());
        }
        throw layer3d_error();
    } catch (...) {
        std::throw_with_nested(layer3d_error());
    }
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(file, error)))
        throw layer3d_error();
    TheHost().HandOverFile(file.string());
}

} // namespace Tavolin
