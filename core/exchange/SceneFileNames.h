#pragma once
// The short ASCII names that tie a plane's texture file, its 3DS material and
// object, and its entry in the exchange file together.

#include <cstddef>
#include <string>
#include <vector>

namespace Tavolin {

// The files a scene export under the base name writes for that many planes, in the
// order it writes them: the 3DS file, the exchange file, then each plane's texture.
std::vector<std::string> SceneFileNames(std::string const& baseName, std::size_t planes);

// Up to five characters of the base name, each from 0x21 to 0x7F and none that
// file systems refuse (/ \ : * ? " < > |), then the index and ".png":
// "My scene 2" and 0 give "Mysce0.png".
std::string TextureFileName(std::string const& baseName, int index);

// The display name without the characters outside 0x21 to 0x7F.
std::string TextureName(std::string const& displayName);

// The texture name without its last four characters (its ".png") when it has
// five or more; otherwise unchanged.
std::string ObjectName(std::string const& textureName);

} // namespace Tavolin
