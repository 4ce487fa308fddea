#include "core/exchange/SceneFileNames.h"

#include <cstring>

namespace Tavolin {

namespace {

bool Printable(char c)
{
    auto u = static_cast<unsigned char>(c);
    return u >= 0x21 && u <= 0x7F;
}

} // namespace

std::string TextureFileName(std::string const& baseName, int index)
{
    std::string name;
    for (char c : baseName) {
        if (name.size() == 5)
            break;
        if (Printable(c) && std::strchr("/\\:*?\"<>|", c) == nullptr)
            name.push_back(c);
    }
    return name + std::to_string(index) + ".png";
}

std::vector<std::string> SceneFileNames(std::string const& baseName, std::size_t planes)
{
    std::vector<std::string> names = {baseName + ".3ds", baseName + ".orx"};
    for (std::size_t i = 0; i < planes; ++i)
        names.push_back(TextureFileName(baseName, static_cast<int>(i)));
    return names;
}

std::string TextureName(std::string const& displayName)
{
    std::string name;
    for (char c : displayName)
        if (Printable(c))
            name.push_back(c);
    return name;
}

std::string ObjectName(std::string const& textureName)
{
    return textureName.size() >= 5 ? textureName.substr(0, textureName.size() - 4) : textureName;
}

} // namespace Tavolin
