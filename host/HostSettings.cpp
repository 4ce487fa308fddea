/*
 * Turns the text of a settings file into a HostSettings value, starting from the struct's defaults
 * and changing only what a line names. ParseSettings takes the text line by line, splits each at
 * its first equals sign and picks a branch by the name. The small parsers answer false for bad
 * input, and ParseSettings turns that into a HostFailure carrying the line number; ReadSettings
 * puts the path in front. The result is a local returned at the end, so a failure hands out no
 * half-filled settings.
 */
#include "host/HostSettings.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "host/HostFailure.h"
#include "host/PrivateFiles.h"

namespace Host {

namespace {

// Strips "\r" too, so lines ending in CR LF parse like those ending in LF; text of blanks alone
// gives an empty string.
std::string Trim(const std::string& s)
{
    std::size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return {};
    std::size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// The whole string must be one number within low to high, both included; out is written only on
// success.
bool ParseInteger(const std::string& s, long long low, long long high, long long& out)
{
    if (s.empty())
        return false;
    // strtoll sets errno on overflow but never clears it, so an old error would refuse a good
    // number.
    errno = 0;
    char* end = nullptr;
    // Base 0 lets the prefix choose: "16" and "0x10" both give 16, and "010" gives 8.
    long long v = std::strtoll(s.c_str(), &end, 0);
    if (errno != 0 || *end != '\0' || v < low || v > high)
        return false;
    out = v;
    return true;
}

bool ParseColour(const std::string& s, std::uint8_t (&rgb)[3])
{
    if (s.size() != 7 || s[0] != '#')
        return false;
    for (int i = 0; i < 3; ++i) {
        long long v;
        // The pairs start at 1, 3 and 5, and the prefix makes ParseInteger read them as hex:
        // "#FF8000" gives 255, 128, 0.
        std::string part = "0x" + s.substr(std::size_t(1 + 2 * i), 2);
        if (part.find_first_not_of("0123456789abcdefABCDEFx") != std::string::npos)
            return false;
        if (!ParseInteger(part, 0, 255, v))
            return false;
        rgb[i] = std::uint8_t(v);
    }
    return true;
}

} // namespace

HostSettings ParseSettings(const std::string& text)
{
    if (text.size() > kMaxSettingsBytes)
        throw HostFailure("settings: longer than allowed");
    HostSettings s;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before blank lines and comments are skipped, so messages give the line's place
        // in the file.
        ++number;
        line = Trim(line);
        // Comments are whole lines: "#" also begins a colour.
        if (line.empty() || line[0] == '#')
            continue;
        std::size_t eq = line.find('=');
        auto fail = [&](const char* why) { throw HostFailure("settings line " + std::to_string(number) + ": " + why); };
        // A value is read as text up to its end: a NUL would cut it short unseen.
        if (line.find('\0') != std::string::npos)
            fail("a NUL byte in the line");
        if (eq == std::string::npos)
            fail("expected NAME = VALUE");
        std::string name = Trim(line.substr(0, eq));
        std::string value = Trim(line.substr(eq + 1));
        long long v = 0;
        if (name == "foreground" || name == "background") {
            if (!ParseColour(value, name == "foreground" ? s.foreground : s.background))
                fail("expected #RRGGBB");
        } else if (name == "maxSpace" || name == "bufferSpace") {
            if (!ParseInteger(value, 0, 0x7FFFFFFF, v))
                fail("expected a byte count");
            (name == "maxSpace" ? s.maxSpace : s.bufferSpace) = std::int32_t(v);
        } else if (name == "slvs") {
            s.hasScratchVolumes = true;
            // A repeated line replaces the earlier list instead of adding to it.
            s.scratchVolumes.clear();
            std::istringstream list(value);
            std::string item;
            while (std::getline(list, item, ',')) {
                item = Trim(item);
                if (item.empty() && value.empty())
                    break;
                if (!ParseInteger(item, INT32_MIN, INT32_MAX, v))
                    fail("expected volume numbers separated by commas");
                if (s.scratchVolumes.size() >= kMaxScratchVolumes)
                    fail("too many scratch volumes");
                s.scratchVolumes.push_back(std::int32_t(v));
            }
        } else if (name == "colorAnswers") {
            s.hasColorAnswers = true;
            try {
                s.colorAnswers = ParseColorAnswers(value);
            } catch (const HostFailure& e) {
                // Thrown again through fail so that the message gains the line number.
                fail(e.what());
            }
        } else if (name == "signature") {
            if (value.size() != 4)
                fail("expected four characters");
            // The first character goes into the top byte: "ABCD" gives 0x41424344. Going through
            // uint8_t keeps a character above 0x7F from sign-extending over the others.
            s.signature = std::uint32_t(std::uint8_t(value[0])) << 24 | std::uint32_t(std::uint8_t(value[1])) << 16
                | std::uint32_t(std::uint8_t(value[2])) << 8 | std::uint32_t(std::uint8_t(value[3]));
        } else if (name == "version") {
            if (value == "none") {
                s.version.reset();
                continue;
            }
            std::istringstream parts(value);
            std::string part;
            long long fields[3];
            int n = 0;
            while (std::getline(parts, part, '.')) {
                // Testing n first keeps a fourth part from being written past fields; the length
                // and digit tests come before stoi, which would throw its own exceptions.
                if (n == 3 || part.empty() || part.size() > 3
                    || part.find_first_not_of("0123456789") != std::string::npos || std::stoi(part) > 255)
                    fail("expected MAJOR.MINOR.FIX or none");
                fields[n++] = std::stoi(part);
            }
            if (n != 3)
                fail("expected MAJOR.MINOR.FIX or none");
            // 13.0.1 gives 0xD0001.
            s.version = std::intptr_t(fields[0] << 16 | fields[1] << 8 | fields[2]);
        } else if (name.size() == 4) {
            // Names matched above, such as "slvs", never get here, so they do not become
            // properties.
            if (!ParseInteger(value, INT32_MIN, INT32_MAX, v))
                fail("expected an integer");
            std::uint32_t key = std::uint32_t(std::uint8_t(name[0])) << 24 | std::uint32_t(std::uint8_t(name[1])) << 16
                | std::uint32_t(std::uint8_t(name[2])) << 8 | std::uint32_t(std::uint8_t(name[3]));
            s.properties[key] = std::intptr_t(v);
        } else {
            fail("unknown setting");
        }
    }
    return s;
}

HostSettings ReadSettings(const std::string& path)
{
    // Outside the try, so only parsing failures get the path added here.
    std::string text = ReadInputFile(path, kMaxSettingsBytes);
    try {
        return ParseSettings(text);
    } catch (const HostFailure& e) {
        throw HostFailure(path + ": " + e.what());
    }
}

} // namespace Host
