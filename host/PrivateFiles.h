#pragma once
// The host's own small files (sidecar, state): read without following links and with
// a length cap; written 0600 to a temporary file beside the target and renamed over it.
// A link at the path is refused either way.
#include <cstddef>
#include <optional>
#include <string>

namespace Host {

// The file's bytes, or nothing when it does not exist. Throws HostFailure for a link,
// anything but a plain file, a file longer than maxBytes, or a read error.
std::optional<std::string> ReadPrivateFile(const std::string& path, std::size_t maxBytes);

// Replaces the file atomically with the bytes, mode 0600 (or the given mode). Throws
// HostFailure when the path is a link or the write fails; the old file then stays.
void WriteFileAtomically(const std::string& path, const std::string& bytes, unsigned mode = 0600);

// Makes the folder and its missing parents (mode 0700 for the ones made).
void MakeFolders(const std::string& path);

} // namespace Host
