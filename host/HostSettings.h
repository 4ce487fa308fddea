#pragma once
// The host's settings file: lines "NAME = VALUE", a line beginning with "#" a comment. A four-
// character NAME is a simple host property with an integer VALUE; "foreground" and
// "background" take "#RRGGBB"; "maxSpace" and "bufferSpace" byte counts; "slvs" the
// scratch volumes, integers separated by commas (none without the line); "signature"
// the record's host signature, four characters; "version" the 'vers' property as
// MAJOR.MINOR.FIX (major, minor and fix up to 255), or "none" for a host without it.
#include <cstdint>
#include <map>
#include <optional>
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
    std::uint32_t signature = 0x5A4B5652; // 'ZKVR'
    // Major in bits 16 and up, minor in bits 8 to 15, fix in bits 0 to 7: 13.0.1.
    std::optional<std::intptr_t> version = (13 << 16) | (0 << 8) | 1;
    bool hasScratchVolumes = false;
    std::vector<std::int32_t> scratchVolumes;
    // "colorAnswers": the picker's answers in turn; with the line (even empty) the picker
    // answers from them alone and shows no chooser.
    bool hasColorAnswers = false;
    std::vector<ColorAnswer> colorAnswers;
};

constexpr std::size_t kMaxScratchVolumes = 64;

constexpr std::size_t kMaxSettingsBytes = 64 * 1024;

// Throws HostFailure naming the line for anything it does not understand.
HostSettings ParseSettings(const std::string& text);
HostSettings ReadSettings(const std::string& path);

} // namespace Host
