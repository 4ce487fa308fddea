#pragma once
// One resource file in the classic resource-map layout, held in memory: read from
// bytes with every offset and length checked, or built up and written out again.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Native {

// A four-character code as a 32-bit value, the first character in the top byte.
constexpr std::uint32_t FourCharCode(const char (&code)[5])
{
    return (std::uint32_t(std::uint8_t(code[0])) << 24) | (std::uint32_t(std::uint8_t(code[1])) << 16)
        | (std::uint32_t(std::uint8_t(code[2])) << 8) | std::uint32_t(std::uint8_t(code[3]));
}
std::string FourCharText(std::uint32_t code);

// A file that is not a well-formed resource file, or a resource that cannot be stored.
class ResourceFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ResourceFile {
public:
    // The layout's own limits: data offsets have 24 bits, map offsets 16, names 255 bytes.
    static constexpr std::size_t kMaxDataSection = 0xFFFFFF;
    static constexpr std::size_t kMaxNameLength = 255;
    // No map holds more references: the name list's 16-bit offset follows the 28-byte
    // map header, the type count and at least one 8-byte type entry.
    static constexpr std::size_t kMaxResources = (0xFFFF - 28 - 2 - 8) / 12;
    static constexpr std::size_t kHeaderSize = 16;
    static constexpr std::size_t kDataStart = 256;
    // Larger files are refused by the loader before anything is read, and so by the writer.
    static constexpr std::size_t kMaxFileSize = std::size_t(64) << 20;

    struct Resource {
        std::uint32_t type = 0;
        std::int16_t id = 0;
        std::optional<std::string> name;
        std::uint8_t attributes = 0;
        std::size_t offset = 0; // into the file's byte pool
        std::size_t length = 0;
    };

    ResourceFile() = default;

    // Throws ResourceFormatError naming the first inconsistency found.
    static ResourceFile Parse(std::vector<std::uint8_t> bytes);
    static ResourceFile Load(const std::string& path);

    // Both refuse a file the loader would not open.
    std::vector<std::uint8_t> Serialize() const;
    // Replaces the file at path only once the whole file is written (the old one stays
    // on any failure); the new file has the mode the umask gives new files.
    void Save(const std::string& path) const;

    // Adds a resource; a second resource of the same type and id is refused, and so is
    // one more than kMaxResources.
    void Add(std::uint32_t type, std::int16_t id, std::optional<std::string> name, std::span<const std::uint8_t> data,
             std::uint8_t attributes = 0);

    // Types in file order; resources of a type in file order.
    std::size_t TypeCount() const { return types_.size(); }
    std::uint32_t TypeAt(std::size_t index) const { return types_.at(index).type; }
    std::size_t Count(std::uint32_t type) const;
    const Resource* AtIndex(std::uint32_t type, std::size_t index) const;
    const Resource* Find(std::uint32_t type, std::int16_t id) const;
    const Resource* FindNamed(std::uint32_t type, std::string_view name) const;

    std::span<const std::uint8_t> Data(const Resource& resource) const
    {
        return std::span<const std::uint8_t>(pool_).subspan(resource.offset, resource.length);
    }

private:
    struct TypeEntry {
        std::uint32_t type = 0;
        std::vector<Resource> resources;
    };
    TypeEntry* FindType(std::uint32_t type);
    const TypeEntry* FindType(std::uint32_t type) const;

    std::vector<TypeEntry> types_;
    // Parsed files keep their bytes whole: resources are views into it, so a map whose
    // references share one large data block costs no copies.
    std::vector<std::uint8_t> pool_;
};

} // namespace Native
