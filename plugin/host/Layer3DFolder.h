#pragma once
// The folder the 3D layer is exported into: "_OT_EXPORT_TEMP_" inside the run's own
// temporary items, in the user's private temporary folder, open to nobody else.
#include <filesystem>

namespace Project {

// Makes the folder (mode 0700) when missing and returns it. Failures are the file
// layer's result codes as CSystemError, so that the alert says what went wrong: a
// file or a link in its place is a duplicate name, a folder of another owner is
// access denied, a system error is its file-layer code. The user's own folder is
// closed to others again; what they may have put in it while it was open is not
// trusted for that: the 3D layer's files replace only the user's own entries there.
std::filesystem::path PrepareLayer3DFolder(const std::filesystem::path& temporaryItems);

} // namespace Project
