/*
 * Builds the index in memory as one zero-filled buffer sized up front, then overwrites it in
 * place, so short names come out zero-padded and unset numbers read as 0.
 */
#pragma once
// Writes icon resource index files for tests, field by field at the offsets the
// index format gives (little-endian 32-bit values).

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace TestSupport {

struct IconFamilySpec {
    std::string name; // written into the 48-byte field; 48 characters leave no zero
    std::uint32_t width[4] = {}, height[4] = {}, hotX[4] = {}, hotY[4] = {};
    std::uint32_t offset[4][8] = {}, size[4][8] = {};
};

// Needs out to reach at + 4 already, since nothing here grows it; 0x01020304 is stored as 04 03 02
// 01.
inline void PutLE32(std::vector<char>& out, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = char((v >> (8 * i)) & 0xFF);
}

inline std::vector<char> WriteIconIndex(const std::string dataFiles[4], const std::vector<IconFamilySpec>& families)
{
    // 546 is the 34-byte signature plus four 128-byte names; 368 is a 48-byte name, four 16-byte
    // rows and two 128-byte tables.
    std::vector<char> out(546 + 368 * families.size(), 0);
    std::memcpy(out.data(), "Marrowick Icon Resource Index 1.0\n", 34);
    // A name of 128 bytes or more is cut there and has no closing zero.
    for (int r = 0; r < 4; ++r)
        std::memcpy(out.data() + 34 + 128 * r, dataFiles[r].data(), std::min<std::size_t>(128, dataFiles[r].size()));
    for (std::size_t f = 0; f < families.size(); ++f) {
        const IconFamilySpec& s = families[f];
        const std::size_t rec = 546 + 368 * f;
        std::memcpy(out.data() + rec, s.name.data(), std::min<std::size_t>(48, s.name.size()));
        for (int r = 0; r < 4; ++r) {
            PutLE32(out, rec + 48 + 4 * r, s.width[r]);
            PutLE32(out, rec + 64 + 4 * r, s.height[r]);
            PutLE32(out, rec + 80 + 4 * r, s.hotX[r]);
            PutLE32(out, rec + 96 + 4 * r, s.hotY[r]);
            for (int st = 0; st < 8; ++st) {
                // For r = 1, st = 2 the offset lands at rec + 152 and its size 128 bytes later, at
                // rec + 280.
                PutLE32(out, rec + 112 + 32 * r + 4 * st, s.offset[r][st]);
                PutLE32(out, rec + 240 + 32 * r + 4 * st, s.size[r][st]);
            }
        }
    }
    return out;
}

} // namespace TestSupport
