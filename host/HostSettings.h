#pragma once
// The host's settings file: lines "NAME = VALUE", a line beginning with "#" a comment. A four-
// character NAME is a simple host property with an integer VALUE; "foreground" and
// "background" take "#RRGGBB"; "maxSpace" and "bufferSpace" byte counts; "slvs" the
// scratch volumes, integers separated by commas (none without the line).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "host/HostColorServices.h"

namespace Host {

struct HostSettings {
    std::map<std::uint32_t, std::intptr_t> properties;
    std::uint8_t foreground[3] = {0, 0, 0};
    std::uint8_t background[3] = {255, 255, 255};
    std::int32_t maxSpace = 1 << 30;
    std::int32_t bufferSpace = 0;
    bool hasScratchVolumes = false;
    std::vector<std::int32_t> scratchVolumes;
    std::vector<ColorAnswer> colorAnswers; // "colorAnswers": the picker's answers in turn
};

constexpr std::size_t kMaxScratchVolumes = 64;

constexpr std::size_t kMaxSettingsBytes = 64 * 1024;

// Throws HostFailure naming the line for anything it does not understand.
HostSettings ParseSettings(const std::string& text);
HostSettings ReadSettings(const std::string& path);

} // namespace Host
