#pragma once
// The host's files between runs. The sidecar IMAGE.marrowick keeps the document's
// resources by type, the descriptor of the last applied run and the files of its 3D
// layer (a file of version 1, which has none, is written where there are none); the state file keeps
// the bytes of the plug-in's data slot. Both are little-endian binary with a magic,
// a version, and lengths that are checked against what is left and against caps.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/FileIdentity.h"

namespace Host {

constexpr std::size_t kMaxSidecarBytes = 64u << 20;
constexpr std::size_t kMaxStateBytes = 16u << 20;

// A file of the 3D layer the run copied beside its image: its name there and the file
// it was, so that a later run of the same image replaces that file and no other.
struct LayerFile {
    std::string name;
    FileIdentity identity;
    bool operator==(const LayerFile&) const = default;
};

struct SidecarContents {
    std::map<std::uint32_t, std::vector<std::string>> resources;
    std::optional<std::string> descriptor;
    std::vector<LayerFile> layer; // none in a file of version 1
    bool operator==(const SidecarContents&) const = default;
};

// Throw HostFailure with a clear message for anything malformed.
SidecarContents ParseSidecar(const std::string& bytes);
std::string FormatSidecar(const SidecarContents& contents);

// The data slot's bytes, or nothing when the slot held no handle.
std::optional<std::string> ParseState(const std::string& bytes);
std::string FormatState(const std::optional<std::string>& slot);

// IMAGE.marrowick beside the image.
std::string SidecarPath(const std::string& imagePath);
// $XDG_STATE_HOME/marrowick-host/state ($HOME/.local/state when unset or relative).
std::string StateFilePath();
// $XDG_DATA_HOME/marrowick-host ($HOME/.local/share when unset or relative).
std::string DataFolderPath();

} // namespace Host
