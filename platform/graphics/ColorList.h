#pragma once
// Named colour lists of the platform. The list "System" holds the interface's
// colours in a plain light look.
#include <map>
#include <optional>
#include <string>

#include "platform/graphics/GraphicsTypes.h"

namespace Native {

class ColorList {
public:
    // The list of that name, or null.
    static const ColorList* Named(const std::string& name);

    const std::string& Name() const { return name_; }
    std::optional<Color> ColorWithKey(const std::string& key) const;

    ColorList(std::string name, std::map<std::string, Color> colors);

private:
    std::string name_;
    std::map<std::string, Color> colors_;
};

} // namespace Native
