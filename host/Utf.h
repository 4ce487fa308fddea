#pragma once
// UTF-8 and UTF-16 for the host's strings: malformed input becomes U+FFFD.
#include <cstdint>
#include <string>
#include <vector>

namespace Host {

std::vector<std::uint16_t> Utf8ToUtf16(const std::string& utf8);
std::string Utf16ToUtf8(const std::uint16_t* units, std::size_t count);

// Text for the terminal: control characters (C0, DEL and C1) and bytes that are not
// UTF-8 become \xNN, so that bytes quoted from a file cannot drive the terminal.
std::string Printable(const std::string& text);

} // namespace Host
