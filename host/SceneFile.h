#pragma once
// The 3DS scene a plug-in hands back as its 3D layer: a tree of chunks (a 16-bit id and a
// 32-bit length that counts the 6-byte header, little-endian). Its materials name their
// texture maps by file name, relative to the scene's folder; these names are found and
// replaced here, every length above them set anew.
#include <functional>
#include <string>

namespace Host {

// The scene with each map file name replaced by what rename answers for it (called in
// the order the names come, once for each). Throws HostFailure for bytes that are not a
// scene: a first chunk that is not the main chunk (0x4D4D), a chunk that overruns its
// parent, a map name without its end.
std::string RenameSceneMaps(const std::string& scene, const std::function<std::string(const std::string&)>& rename);

} // namespace Host
