/*
 * Keeps a list of keyed, typed items and turns it into little-endian bytes and back. The typed
 * setters encode their value as a payload and pass it to Put; FormatDescriptor writes a 12-byte
 * header, then each item as key, type, length and payload. ParseDescriptor takes the bytes whole
 * or not at all, holding each payload to the size FixedSize gives for its type, so a setter's
 * encoding and that table must agree.
 */
#include "host/Descriptor.h"

#include <cstring>

namespace Host {

namespace {

constexpr char kMagic[4] = {'M', 'K', 'D', 'S'};
constexpr std::uint32_t kVersion = 1;

// Low byte first whatever the machine's own order: 0x01020304 becomes 04 03 02 01.
void AppendU32(std::string& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(char((v >> (8 * i)) & 0xFF));
}

// Copies the bit pattern, so no precision is lost; the low half goes first, and 1.0 ends in the
// bytes F0 3F.
void AppendDouble(std::string& out, double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, 8);
    AppendU32(out, std::uint32_t(bits));
    AppendU32(out, std::uint32_t(bits >> 32));
}

std::string U32Payload(std::uint32_t v)
{
    std::string s;
    AppendU32(s, v);
    return s;
}

// The payload size a type must have; -1 for any, -2 for at least four bytes.
long FixedSize(std::uint32_t type)
{
    switch (type) {
    case kDescText:
        return -1;
    case kDescInteger:
    case kDescClass:
    case kDescCount:
        return 4;
    case kDescFloat:
    case kDescEnumerated:
        return 8;
    case kDescBoolean:
        return 1;
    case kDescUnitFloat:
        return 12;
    case kDescObject:
        return -2;
    default:
        return -3;
    }
}

} // namespace

// Bytes past the end count as zero, so a short payload is not an error here: the two bytes 01 02
// give 0x0201, or 513. A caller that must tell the difference checks the size first.
std::uint32_t PayloadU32(const std::string& payload, std::size_t at)
{
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4 && at + i < payload.size(); ++i)
        v |= std::uint32_t(std::uint8_t(payload[at + i])) << (8 * i);
    return v;
}

double PayloadDouble(const std::string& payload, std::size_t at)
{
    std::uint64_t bits = PayloadU32(payload, at) | std::uint64_t(PayloadU32(payload, at + 4)) << 32;
    double value;
    std::memcpy(&value, &bits, 8);
    return value;
}

// An item whose key is already there is changed in its place, type included, so the order stays
// and a key put twice appears once.
void Descriptor::Put(std::uint32_t key, std::uint32_t type, std::string payload)
{
    for (DescriptorItem& item : items)
        if (item.key == key) {
            item.type = type;
            item.payload = std::move(payload);
            return;
        }
    items.push_back(DescriptorItem{key, type, std::move(payload)});
}

void Descriptor::PutInteger(std::uint32_t key, std::int32_t value)
{
    Put(key, kDescInteger, U32Payload(std::uint32_t(value)));
}

void Descriptor::PutFloat(std::uint32_t key, double value)
{
    std::string s;
    AppendDouble(s, value);
    Put(key, kDescFloat, s);
}

void Descriptor::PutBoolean(std::uint32_t key, bool value)
{
    // Built with a length of 1, since false is a zero byte that a C string would drop.
    Put(key, kDescBoolean, std::string(1, value ? '\1' : '\0'));
}

void Descriptor::PutEnumerated(std::uint32_t key, std::uint32_t type, std::uint32_t value)
{
    std::string s = U32Payload(type);
    AppendU32(s, value);
    Put(key, kDescEnumerated, s);
}

// The unit's 4 bytes come before the value's 8, giving the 12 that FixedSize asks for.
void Descriptor::PutUnitFloat(std::uint32_t key, std::uint32_t unit, double value)
{
    std::string s = U32Payload(unit);
    AppendDouble(s, value);
    Put(key, kDescUnitFloat, s);
}

void Descriptor::PutClass(std::uint32_t key, std::uint32_t value)
{
    Put(key, kDescClass, U32Payload(value));
}

// The nested bytes are taken as they are; ParseDescriptor checks only that the 4 bytes of the type
// are there, so whoever reads the object parses the rest.
void Descriptor::PutObject(std::uint32_t key, std::uint32_t type, const std::string& descriptorBytes)
{
    Put(key, kDescObject, U32Payload(type) + descriptorBytes);
}

void Descriptor::PutCount(std::uint32_t key, std::uint32_t value)
{
    Put(key, kDescCount, U32Payload(value));
}

// The pointer is into `items` and may dangle once Put adds an item. With repeated keys, which
// ParseDescriptor lets through, the first one is found.
const DescriptorItem* Descriptor::Find(std::uint32_t key) const
{
    for (const DescriptorItem& item : items)
        if (item.key == key)
            return &item;
    return nullptr;
}

// No value means the key is absent or holds another type; an empty text is still a value.
std::optional<std::string> Descriptor::Text(std::uint32_t key) const
{
    const DescriptorItem* item = Find(key);
    if (!item || item->type != kDescText)
        return std::nullopt;
    return item->payload;
}

std::string FormatDescriptor(const Descriptor& descriptor)
{
    std::string out(kMagic, sizeof kMagic);
    AppendU32(out, kVersion);
    AppendU32(out, std::uint32_t(descriptor.items.size()));
    for (const DescriptorItem& item : descriptor.items) {
        AppendU32(out, item.key);
        AppendU32(out, item.type);
        AppendU32(out, std::uint32_t(item.payload.size()));
        out += item.payload;
    }
    return out;
}

std::size_t FormattedSize(const Descriptor& descriptor)
{
    std::size_t n = kDescriptorHeader;
    for (const DescriptorItem& item : descriptor.items)
        n += kDescriptorItemHeader + item.payload.size();
    return n;
}

std::optional<Descriptor> ParseDescriptor(const std::string& bytes)
{
    if (bytes.size() < 12 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return std::nullopt;
    if (PayloadU32(bytes, 4) != kVersion)
        return std::nullopt;
    const std::uint32_t count = PayloadU32(bytes, 8);
    if (count > kMaxDescriptorItems)
        return std::nullopt;
    Descriptor d;
    std::size_t at = 12;
    for (std::uint32_t i = 0; i < count; ++i) {
        // `at` never passes the end, so the subtraction cannot wrap. The length below is likewise
        // held against what is left, not added to `at`.
        if (bytes.size() - at < 12)
            return std::nullopt;
        DescriptorItem item;
        item.key = PayloadU32(bytes, at);
        item.type = PayloadU32(bytes, at + 4);
        const std::uint32_t length = PayloadU32(bytes, at + 8);
        at += 12;
        if (length > bytes.size() - at)
            return std::nullopt;
        const long fixed = FixedSize(item.type);
        // -3 is a type FixedSize does not know, and it refuses the whole descriptor. A boolean of
        // length 4 is refused as well, while a text may have any length, 0 included.
        if (fixed == -3 || (fixed >= 0 && length != std::uint32_t(fixed)) || (fixed == -2 && length < 4))
            return std::nullopt;
        item.payload = bytes.substr(at, length);
        at += length;
        d.items.push_back(std::move(item));
    }
    // Bytes after the last counted item make it invalid; a count of 0 is valid only with exactly
    // 12 bytes.
    if (at != bytes.size())
        return std::nullopt;
    return d;
}

} // namespace Host
