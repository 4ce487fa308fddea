#pragma once
// The host's scripting descriptor: keyed values in the order they were put, a key put
// again replacing its value in place. Its bytes (what a descriptor handle holds and the
// sidecar keeps) are little-endian: the magic "MKDS", version 1, the item count, then
// per item its key, type, payload length and payload. Texts are UTF-8; an object's
// payload is its class followed by a whole nested descriptor.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hostapi/HostTypes.h"

namespace Host {

// Item types, as the read procs' next-key routine reports them.
constexpr std::uint32_t kDescText = HOST_FOURCC('t', 'x', 't', ' ');
constexpr std::uint32_t kDescInteger = HOST_FOURCC('i', 'n', 't', ' ');
constexpr std::uint32_t kDescFloat = HOST_FOURCC('f', 'l', 't', ' ');
constexpr std::uint32_t kDescBoolean = HOST_FOURCC('b', 'o', 'o', 'l');
constexpr std::uint32_t kDescEnumerated = HOST_FOURCC('e', 'n', 'u', 'm');
constexpr std::uint32_t kDescUnitFloat = HOST_FOURCC('u', 'n', 'i', 't');
constexpr std::uint32_t kDescClass = HOST_FOURCC('c', 'l', 's', 's');
constexpr std::uint32_t kDescObject = HOST_FOURCC('o', 'b', 'j', 'c');
constexpr std::uint32_t kDescCount = HOST_FOURCC('c', 'n', 't', ' ');

constexpr std::size_t kMaxDescriptorItems = 4096;
// Bytes before the items (magic, version, count) and before each payload (key, type, length).
constexpr std::size_t kDescriptorHeader = 12;
constexpr std::size_t kDescriptorItemHeader = 12;

struct DescriptorItem {
    std::uint32_t key = 0;
    std::uint32_t type = 0;
    std::string payload;
    bool operator==(const DescriptorItem&) const = default;
};

struct Descriptor {
    std::vector<DescriptorItem> items;

    void Put(std::uint32_t key, std::uint32_t type, std::string payload);
    void PutText(std::uint32_t key, const std::string& utf8) { Put(key, kDescText, utf8); }
    void PutInteger(std::uint32_t key, std::int32_t value);
    void PutFloat(std::uint32_t key, double value);
    void PutBoolean(std::uint32_t key, bool value);
    void PutEnumerated(std::uint32_t key, std::uint32_t type, std::uint32_t value);
    void PutUnitFloat(std::uint32_t key, std::uint32_t unit, double value);
    void PutClass(std::uint32_t key, std::uint32_t value);
    void PutObject(std::uint32_t key, std::uint32_t type, const std::string& descriptorBytes);
    void PutCount(std::uint32_t key, std::uint32_t value);

    const DescriptorItem* Find(std::uint32_t key) const;
    // The text under the key, or nothing when there is none or it is of another type.
    std::optional<std::string> Text(std::uint32_t key) const;
    bool operator==(const Descriptor&) const = default;
};

std::string FormatDescriptor(const Descriptor& descriptor);
// The number of bytes FormatDescriptor gives.
std::size_t FormattedSize(const Descriptor& descriptor);
// Nothing for bytes that are not a well-formed descriptor: wrong magic or version, a
// length past the end, a payload of the wrong size for its type, too many items,
// bytes after the last item.
std::optional<Descriptor> ParseDescriptor(const std::string& bytes);

// Little-endian fields of payloads.
std::uint32_t PayloadU32(const std::string& payload, std::size_t at);
double PayloadDouble(const std::string& payload, std::size_t at);

} // namespace Host
