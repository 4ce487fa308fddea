#pragma once
// Hands the host a 3D layer: the planes exported as a 3DS scene with its
// textures into the export folder, the scene file's path handed back to the
// host under 'File'.

#include <filesystem>
#include <stdexcept>
#include <string>

#include "core/exchange/ExportFolder.h"
#include "core/model/Document.h"

namespace Tavolin {

// The export failed: the planes could not be written as 3D geometry. When a file, not
// the planes, was the reason (a file that could not be made or written), that failure
// is nested in it.
class layer3d_error : public std::runtime_error {
public:
    layer3d_error();
    // The alert's task text and error text, as localisable keys.
    std::string const& Title() const { return title_; }
    std::string const& Description() const { return description_; }

private:
    std::string title_;
    std::string description_;
};

// The folder's name inside the run's temporary items.
inline constexpr char kLayer3DFolderName[] = "_OT_EXPORT_TEMP_";
inline constexpr char kLayer3DFileName[] = "temp.3ds";

// Nothing without planes. The files are made through `files`, which writes into the
// folder; the folder must be a real folder (not a link). Otherwise, or when the export
// fails, layer3d_error and nothing reaches the host. The files of an earlier run are
// replaced; the folder stays.
void Return3DLayer(Document& document, ExportFolder& files, std::filesystem::path const& folder);

} // namespace Tavolin
