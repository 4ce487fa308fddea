/*
 * Rewrites the texture names in a 3DS chunk tree and copies the rest byte for byte.
 * RenameSceneMaps checks the main chunk, then Walker goes down only through scene, material and
 * map chunks; other chunks are copied whole without a look inside. Each level returns its new
 * contents before PutChunk writes the header above them, so a longer or shorter name corrects the
 * lengths from the inside out.
 */
#include "host/SceneFile.h"

#include <cstdint>
#include <limits>

#include "host/HostFailure.h"

namespace Host {

namespace {

constexpr std::uint16_t kMain = 0x4D4D;
constexpr std::uint16_t kScene = 0x3D3D;
constexpr std::uint16_t kMaterial = 0xAFFF;
constexpr std::uint16_t kMapFileName = 0xA300;
constexpr std::size_t kHeader = 6;

// The material's map chunks, each holding its file name among its sub-chunks: texture
// 1 and 2, opacity, bump, specular, shininess, self-illumination and reflection maps,
// and their masks.
bool IsMap(std::uint16_t id)
{
    switch (id) {
    case 0xA200:
    case 0xA204:
    case 0xA210:
    case 0xA220:
    case 0xA230:
    case 0xA33A:
    case 0xA33C:
    case 0xA33D:
    case 0xA340:
    case 0xA342:
    case 0xA344:
    case 0xA346:
    case 0xA348:
    case 0xA34A:
    case 0xA34C:
    case 0xA34E:
        return true;
    default:
        return false;
    }
}

std::uint32_t U32At(const std::string& b, std::size_t at)
{
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= std::uint32_t(std::uint8_t(b[at + std::size_t(i)])) << (8 * i);
    return v;
}

// The length written counts the header too: 10 bytes of data give 16, stored as the bytes 10 00 00
// 00 in hex.
void PutChunk(std::string& out, std::uint16_t id, const std::string& data)
{
    const std::size_t length = data.size() + kHeader;
    if (length > std::numeric_limits<std::uint32_t>::max())
        throw HostFailure("the scene grows too long");
    out.push_back(char(id & 0xFF));
    out.push_back(char(id >> 8));
    for (int i = 0; i < 4; ++i)
        out.push_back(char((length >> (8 * i)) & 0xFF));
    out += data;
}

class Walker {
public:
    Walker(const std::string& bytes, const std::function<std::string(const std::string&)>& rename)
        : bytes_(bytes), rename_(rename)
    {}

    // The chunks in [begin, end), copied, with those under `parent` that hold map names
    // rewritten.
    std::string Chunks(std::size_t begin, std::size_t end, std::uint16_t parent)
    {
        std::string out;
        std::size_t at = begin;
        while (at < end) {
            if (end - at < kHeader)
                Fail("a chunk header is cut off", at);
            const std::uint16_t id = std::uint16_t(std::uint8_t(bytes_[at]) | (std::uint8_t(bytes_[at + 1]) << 8));
            const std::uint32_t length = U32At(bytes_, at + 2);
            // A length of at least 6 also makes each pass move forward, so the loop ends.
            // Comparing with what is left, rather than adding to the offset, cannot overflow.
            if (length < kHeader || length > end - at)
                Fail("a chunk overruns its parent", at);
            const std::size_t data = at + kHeader, next = at + length;
            // Only these parent and child pairs are entered, so the recursion is at most four
            // calls deep whatever the bytes say.
            if ((parent == kMain && id == kScene) || (parent == kScene && id == kMaterial)
                || (parent == kMaterial && IsMap(id)))
                PutChunk(out, id, Chunks(data, next, id));
            else if (id == kMapFileName && IsMap(parent))
                PutChunk(out, id, MapName(data, next));
            else
                out.append(bytes_, at, length);
            at = next;
        }
        return out;
    }

    [[noreturn]] void Fail(const std::string& why, std::size_t at)
    {
        throw HostFailure("not a 3DS scene: " + why + " at byte " + std::to_string(at));
    }

private:
    std::string MapName(std::size_t begin, std::size_t end)
    {
        // The search runs on past this chunk, so an end found at or beyond `end` belongs to
        // something else and counts as none.
        const std::size_t nul = bytes_.find('\0', begin);
        if (nul == std::string::npos || nul >= end)
            Fail("a map name has no end", begin);
        std::string renamed = rename_(bytes_.substr(begin, nul - begin));
        renamed.push_back('\0');
        // Bytes after the terminator are kept. A.TGA takes 6 bytes and its chunk 12; renamed to
        // wood.tga it takes 9 and the chunk 15.
        return renamed + bytes_.substr(nul + 1, end - nul - 1);
    }

    const std::string& bytes_;
    const std::function<std::string(const std::string&)>& rename_;
};

} // namespace

std::string RenameSceneMaps(const std::string& scene, const std::function<std::string(const std::string&)>& rename)
{
    Walker walker(scene, rename);
    // The size is tested first because the two id bytes and U32At read without a bounds check.
    if (scene.size() < kHeader || std::uint8_t(scene[0]) != (kMain & 0xFF) || std::uint8_t(scene[1]) != (kMain >> 8))
        walker.Fail("the main chunk is missing", 0);
    const std::uint32_t length = U32At(scene, 2);
    if (length < kHeader || length > scene.size())
        walker.Fail("the main chunk overruns the file", 0);
    std::string out;
    PutChunk(out, kMain, walker.Chunks(kHeader, length, kMain));
    // Whatever follows the main chunk stays as it was.
    out.append(scene, length, std::string::npos);
    return out;
}

} // namespace Host
