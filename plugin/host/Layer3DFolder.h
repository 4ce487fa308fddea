#pragma once
// The folder the 3D layer is exported into: "_OT_EXPORT_TEMP_" inside the user's
// private temporary folder, the user's own and open to nobody else.
#include <filesystem>

namespace Project {

// Makes the folder (mode 0700) when missing and returns it. A link in its place, or
// a folder of another owner, is refused with the platform's error (CSystemError);
// the user's own folder is closed to others again.
std::filesystem::path PrepareLayer3DFolder(const std::filesystem::path& privateTemp);

} // namespace Project
