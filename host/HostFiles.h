#pragma once
// The host's files between runs. The sidecar IMAGE.marrowick keeps the document's
// resources by type and the descriptor of the last applied run (one of an earlier build,
// version 2, also lists the files of its 3D layer, which nothing here acts on: anyone who
// may write beside the image can put a sidecar there); the state file keeps the bytes of
// the plug-in's data slot; the list of an image's 3D layer, which says which files beside
// it a later layer may replace, is kept in the user's private folder. All are
// little-endian binary with a magic, a version, and lengths that are checked against
// what is left and against caps.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/FileIdentity.h"

namespace Host {

constexpr std::size_t kMaxSidecarBytes = 64u << 20;
constexpr std::size_t kMaxStateBytes = 16u << 20;
constexpr std::size_t kMaxLayerListBytes = 4u << 20;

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
    std::vector<LayerFile> layer; // an earlier build's list; none in a file of version 1
    bool operator==(const SidecarContents&) const = default;
};

// The files of an image's 3D layer: the image's folder by its device and inode numbers,
// the image's name there, and each file of the layer beside it.
struct LayerList {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::string name;
    std::vector<LayerFile> files;
    bool operator==(const LayerList&) const = default;
};

// Throw HostFailure with a clear message for anything malformed.
SidecarContents ParseSidecar(const std::string& bytes);
std::string FormatSidecar(const SidecarContents& contents);

// The data slot's bytes, or nothing when the slot held no handle.
std::optional<std::string> ParseState(const std::string& bytes);
std::string FormatState(const std::optional<std::string>& slot);

LayerList ParseLayerList(const std::string& bytes);
std::string FormatLayerList(const LayerList& list);

// IMAGE.marrowick beside the image.
std::string SidecarPath(const std::string& imagePath);
// The user's private folder, $XDG_STATE_HOME/marrowick-host ($HOME/.local/state when
// unset or relative), and the state file in it.
std::string PrivateFolderPath();
std::string StateFilePath();
// Where the private folder keeps the 3D layer list of the image `name` in the folder of
// that device and inode: "layers/DEVICE-INODE-HASH", the hash of the name.
std::string LayerListPath(const std::string& privateFolder, std::uint64_t device, std::uint64_t inode,
                          const std::string& name);
// $XDG_DATA_HOME/marrowick-host ($HOME/.local/share when unset or relative).
std::string DataFolderPath();

} // namespace Host
