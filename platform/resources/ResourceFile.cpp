/*
 * Turns the bytes of a resource file into lists of types and their resources, and writes such
 * lists out again as a fresh file. Parse keeps the input in pool_ and records where each
 * resource's data lies in it; Add appends to the same pool, so Data reads both alike. Serialize
 * takes no layout from the input: it computes new offsets and checks that each fits its field.
 * Load and Save put file access around Parse and Serialize and report failures as
 * ResourceFormatError. Lookups scan linearly and return pointers into the lists, which a later Add
 * can invalidate.
 */
#include "platform/resources/ResourceFile.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <system_error>

#include "platform/system/RegularFile.h"
#include "platform/system/ReplacementFile.h"

namespace Native {

namespace {

constexpr std::size_t kMapHeaderSize = 28; // header copy, next map, file ref, attributes, two offsets
// The type code (4 bytes), its resource count less one (2), and its reference list's offset from
// the type list (2).
constexpr std::size_t kTypeEntrySize = 8;
// Id (2 bytes), name offset (2), attributes (1), data offset (3), then four bytes that Parse skips
// and Serialize leaves zero.
constexpr std::size_t kReferenceSize = 12;

[[noreturn]] void Malformed(const std::string& what)
{
    throw ResourceFormatError("malformed resource file: " + what);
}

// Reads big-endian values inside one region of the file; a read outside it is an error.
class Region {
public:
    Region(std::span<const std::uint8_t> bytes, const char* name) : bytes_(bytes), name_(name) {}

    std::size_t Size() const { return bytes_.size(); }
    void Need(std::uint64_t offset, std::uint64_t count) const
    {
        // The subtraction runs only when offset is within the region, so nothing wraps, as offset
        // + count could. With 10 bytes, offset 8 and count 2 pass, and count 3 fails.
        if (offset > bytes_.size() || count > bytes_.size() - offset) {
            Malformed(std::string(name_) + " read of " + std::to_string(count) + " bytes at " + std::to_string(offset)
                      + " passes its end (" + std::to_string(bytes_.size()) + ")");
        }
    }
    std::uint32_t U8(std::uint64_t at) const
    {
        Need(at, 1);
        return bytes_[at];
    }
    std::uint32_t U16(std::uint64_t at) const
    {
        Need(at, 2);
        return (std::uint32_t(bytes_[at]) << 8) | bytes_[at + 1];
    }
    std::uint32_t U24(std::uint64_t at) const
    {
        Need(at, 3);
        return (std::uint32_t(bytes_[at]) << 16) | (std::uint32_t(bytes_[at + 1]) << 8) | bytes_[at + 2];
    }
    std::uint32_t U32(std::uint64_t at) const
    {
        Need(at, 4);
        // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would
        // be shifted into the sign bit.
        return (std::uint32_t(bytes_[at]) << 24) | (std::uint32_t(bytes_[at + 1]) << 16)
            | (std::uint32_t(bytes_[at + 2]) << 8) | bytes_[at + 3];
    }
    std::span<const std::uint8_t> Bytes(std::uint64_t at, std::uint64_t count) const
    {
        Need(at, count);
        return bytes_.subspan(at, count);
    }

private:
    // A view without ownership: the bytes must outlive the region.
    std::span<const std::uint8_t> bytes_;
    const char* name_;
};

// Keeps only the low 16 bits of v, which Put32 relies on for its second half. The bytes must
// already exist in out, since indexing does not grow it.
void Put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v)
{
    out[at] = std::uint8_t(v >> 8);
    out[at + 1] = std::uint8_t(v);
}
void Put24(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v)
{
    out[at] = std::uint8_t(v >> 16);
    Put16(out, at + 1, v);
}
void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v)
{
    Put16(out, at, v >> 16);
    Put16(out, at + 2, v);
}
[[noreturn]] void TooLarge()
{
    throw ResourceFormatError("resource file would exceed the " + std::to_string(ResourceFile::kMaxFileSize >> 20)
                              + " MiB a resource file may hold");
}

void Append32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.resize(out.size() + 4);
    Put32(out, out.size() - 4, v);
}

} // namespace

// Bytes outside printable ASCII become '?', so different codes can give the same text; 0x54455854
// gives "TEXT".
std::string FourCharText(std::uint32_t code)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = char((code >> shift) & 0xFF);
        text += (c >= 0x20 && c < 0x7F) ? c : '?';
    }
    return text;
}

ResourceFile ResourceFile::Parse(std::vector<std::uint8_t> bytes)
{
    ResourceFile file;
    // The bytes move into the pool before any region is made, so that the regions view the storage
    // the file keeps.
    file.pool_ = std::move(bytes);
    const Region whole(file.pool_, "file");
    if (whole.Size() < kHeaderSize)
        Malformed("shorter than its 16-byte header");

    const std::uint32_t dataOffset = whole.U32(0);
    const std::uint32_t mapOffset = whole.U32(4);
    const std::uint32_t dataLength = whole.U32(8);
    const std::uint32_t mapLength = whole.U32(12);
    // Both sections are proved to lie in the file before they are cut out; later reads are checked
    // against their own section, not the whole file.
    whole.Need(dataOffset, dataLength);
    whole.Need(mapOffset, mapLength);
    if (mapLength < kMapHeaderSize)
        Malformed("map shorter than its 28-byte header");

    const Region data(whole.Bytes(dataOffset, dataLength), "data section");
    const Region map(whole.Bytes(mapOffset, mapLength), "map");
    const std::uint32_t typeListOffset = map.U16(24);
    const std::uint32_t nameListOffset = map.U16(26);
    // Equality is allowed: a map without names ends exactly where its name list would start.
    if (nameListOffset > map.Size())
        Malformed("name list starts past the end of the map");

    // Counts are stored less one; 0xFFFF in the type count is the empty list.
    const std::uint32_t storedTypes = map.U16(typeListOffset);
    // A stored 2 means three types.
    const std::size_t typeCount = storedTypes == 0xFFFF ? 0 : storedTypes + 1;
    map.Need(typeListOffset + 2, std::uint64_t(typeCount) * kTypeEntrySize);

    for (std::size_t t = 0; t < typeCount; ++t) {
        const std::uint64_t entry = typeListOffset + 2 + t * kTypeEntrySize;
        const std::uint32_t type = map.U32(entry);
        // There is no empty mark here: 0 means one resource and 0xFFFF means 65536, so a listed
        // type has at least one.
        const std::size_t refCount = map.U16(entry + 4) + 1;
        const std::uint64_t refList = std::uint64_t(typeListOffset) + map.U16(entry + 6);
        // Checked before the reserve below, so a count the map cannot hold is refused without
        // allocating for it.
        map.Need(refList, std::uint64_t(refCount) * kReferenceSize);
        // FindType returns the first match, so the resources of a second entry could never be
        // reached.
        if (file.FindType(type))
            Malformed("type '" + FourCharText(type) + "' listed twice");

        TypeEntry typeEntry;
        typeEntry.type = type;
        typeEntry.resources.reserve(refCount);
        for (std::size_t r = 0; r < refCount; ++r) {
            const std::uint64_t ref = refList + r * kReferenceSize;
            Resource res;
            res.type = type;
            // Ids are signed: a stored 0xFFFF becomes -1.
            res.id = std::int16_t(map.U16(ref));
            const std::uint32_t nameOffset = map.U16(ref + 2);
            res.attributes = std::uint8_t(map.U8(ref + 4));
            const std::uint32_t resData = map.U24(ref + 5);
            // 0xFFFF marks a resource without a name. Any other offset leads to a length byte and
            // that many characters; length 0 gives an empty name, which is distinct from none.
            if (nameOffset != 0xFFFF) {
                const std::uint64_t at = std::uint64_t(nameListOffset) + nameOffset;
                const std::uint32_t length = map.U8(at);
                const auto chars = map.Bytes(at + 1, length);
                res.name.emplace(chars.begin(), chars.end());
            }
            const std::uint32_t length = data.U32(resData);
            // Called only for its range check. Data later takes its span from the pool without
            // checking, and depends on this.
            data.Bytes(std::uint64_t(resData) + 4, length);
            // Converts from a data section offset to a pool offset, past the length word: section
            // at 256 and resource at 10 give 270.
            res.offset = std::size_t(dataOffset) + resData + 4;
            res.length = length;
            typeEntry.resources.push_back(std::move(res));
        }
        file.types_.push_back(std::move(typeEntry));
    }
    return file;
}

ResourceFile ResourceFile::Load(const std::string& path)
{
    // The size limit is passed to the reader, and only a kRead status goes on to Parse; the other
    // statuses listed throw.
    RegularFileContents file = ReadRegularFile(path, kMaxFileSize);
    switch (file.status) {
    case RegularFileContents::kRead:
        break;
    case RegularFileContents::kCannotOpen:
        throw ResourceFormatError("cannot open resource file " + path + ": " + std::strerror(file.error));
    case RegularFileContents::kNotRegular:
        throw ResourceFormatError("resource file " + path + " is not a regular file");
    case RegularFileContents::kTooLarge:
        throw ResourceFormatError("resource file too large: " + path);
    case RegularFileContents::kCannotRead:
        throw ResourceFormatError("cannot read resource file " + path + ": " + std::strerror(file.error));
    }
    return Parse(std::move(file.bytes));
}

void ResourceFile::Add(std::uint32_t type, std::int16_t id, std::optional<std::string> name,
                       std::span<const std::uint8_t> data, std::uint8_t attributes)
{
    // The refusals all come before the first change, so a rejected resource leaves the file as it
    // was. Limits on total size are left to Serialize.
    if (Find(type, id)) {
        throw ResourceFormatError("resource '" + FourCharText(type) + "' " + std::to_string(id) + " added twice");
    }
    if (name && name->size() > kMaxNameLength) {
        throw ResourceFormatError("resource name longer than 255 bytes: " + name->substr(0, 40) + "...");
    }
    // The limit applies to the map as a whole, so the count runs over all types. It works out at
    // 65497 / 12, or 5458 resources.
    std::size_t count = 0;
    for (const TypeEntry& t : types_)
        count += t.resources.size();
    if (count >= kMaxResources) {
        throw ResourceFormatError("more than the " + std::to_string(kMaxResources) + " resources a resource map holds");
    }
    TypeEntry* entry = FindType(type);
    if (!entry) {
        types_.push_back(TypeEntry{type, {}});
        // Taken after the push, which may move the entries.
        entry = &types_.back();
    }
    Resource res;
    res.type = type;
    res.id = id;
    res.name = std::move(name);
    res.attributes = attributes;
    res.offset = pool_.size();
    res.length = data.size();
    // Growth can move the pool, so spans obtained earlier from Data must not be used afterwards.
    // Resources hold offsets and stay correct.
    pool_.insert(pool_.end(), data.begin(), data.end());
    entry->resources.push_back(std::move(res));
}

std::vector<std::uint8_t> ResourceFile::Serialize() const
{
    // Data section: each resource as a 4-byte length and its bytes.
    std::vector<std::uint8_t> data;
    // Indexed by type and then by resource, in the order the reference loop below visits them.
    // Resources that shared a block in a parsed file each get their own copy here.
    std::vector<std::vector<std::uint32_t>> dataOffsets(types_.size());
    for (std::size_t t = 0; t < types_.size(); ++t) {
        for (const Resource& res : types_[t].resources) {
            dataOffsets[t].push_back(std::uint32_t(data.size()));
            // The limit is on where a resource starts, because only that offset is stored in 24
            // bits. A single 20 MiB resource is accepted, but another one after it is not.
            if (data.size() > kMaxDataSection)
                throw ResourceFormatError("data section exceeds 16 MiB");
            // The test above keeps data.size() below 16 MiB, so this subtraction cannot wrap. The
            // 4 is the length word.
            if (res.length > kMaxFileSize - kDataStart - data.size() - 4)
                TooLarge();
            Append32(data, std::uint32_t(res.length));
            const auto bytes = Data(res);
            data.insert(data.end(), bytes.begin(), bytes.end());
        }
    }
    if (data.size() > 0xFFFFFFFFu - kDataStart)
        throw ResourceFormatError("data section too large");

    // Map: header, type list, reference lists, then the name list.
    std::size_t refCount = 0;
    for (const TypeEntry& t : types_) {
        // The count is stored less one in 16 bits, so 0x10000 is the largest that fits.
        if (t.resources.size() > 0x10000)
            throw ResourceFormatError("too many resources of one type");
        refCount += t.resources.size();
    }
    const std::size_t typeListOffset = kMapHeaderSize;
    const std::size_t refListsStart = 2 + types_.size() * kTypeEntrySize; // from the type list
    // One type with two resources gives 28 + 10 + 24 = 62.
    const std::size_t nameListOffset = typeListOffset + refListsStart + refCount * kReferenceSize;
    // Reference lists lie before the name list, so this one test also keeps their 16-bit offsets
    // from being cut short by Put16.
    if (nameListOffset > 0xFFFF)
        throw ResourceFormatError("resource map exceeds 64 KiB");

    std::vector<std::uint8_t> names;
    // Fields not written below, such as the next map and file reference, stay zero.
    std::vector<std::uint8_t> map(nameListOffset, 0);
    Put16(map, 24, std::uint32_t(typeListOffset));
    Put16(map, 26, std::uint32_t(nameListOffset));
    Put16(map, typeListOffset, types_.empty() ? 0xFFFF : std::uint32_t(types_.size() - 1));
    std::size_t refList = refListsStart;
    for (std::size_t t = 0; t < types_.size(); ++t) {
        const TypeEntry& type = types_[t];
        const std::size_t entry = typeListOffset + 2 + t * kTypeEntrySize;
        Put32(map, entry, type.type);
        // Parse and Add give each entry at least one resource, so the subtraction does not wrap.
        Put16(map, entry + 4, std::uint32_t(type.resources.size() - 1));
        Put16(map, entry + 6, std::uint32_t(refList));
        for (std::size_t r = 0; r < type.resources.size(); ++r) {
            const Resource& res = type.resources[r];
            const std::size_t ref = typeListOffset + refList + r * kReferenceSize;
            Put16(map, ref, std::uint16_t(res.id));
            if (res.name) {
                // A name may start no later than 0xFFFE, because 0xFFFF means no name. Its
                // characters may run past that point.
                if (names.size() > 0xFFFE)
                    throw ResourceFormatError("resource name list exceeds 64 KiB");
                Put16(map, ref + 2, std::uint32_t(names.size()));
                // One byte is enough: Add refuses names over 255 bytes, and Parse reads lengths
                // from a single byte.
                names.push_back(std::uint8_t(res.name->size()));
                names.insert(names.end(), res.name->begin(), res.name->end());
            } else {
                Put16(map, ref + 2, 0xFFFF);
            }
            map[ref + 4] = res.attributes;
            Put24(map, ref + 5, dataOffsets[t][r]);
        }
        refList += type.resources.size() * kReferenceSize;
    }
    // The map is still exactly nameListOffset bytes long here, so the names land where the header
    // says.
    map.insert(map.end(), names.begin(), names.end());

    const std::uint32_t dataOffset = kDataStart;
    const std::uint64_t mapOffset = std::uint64_t(dataOffset) + data.size();
    // The earlier size test covered only the data; this one adds the map.
    if (mapOffset + map.size() > kMaxFileSize)
        TooLarge();
    std::vector<std::uint8_t> out(kDataStart, 0);
    Put32(out, 0, dataOffset);
    Put32(out, 4, std::uint32_t(mapOffset));
    Put32(out, 8, std::uint32_t(data.size()));
    Put32(out, 12, std::uint32_t(map.size()));
    // Must follow the four writes above, or the map would receive zeros.
    std::copy(out.begin(), out.begin() + kHeaderSize, map.begin()); // the map repeats the header
    out.insert(out.end(), data.begin(), data.end());
    out.insert(out.end(), map.begin(), map.end());
    return out;
}

void ResourceFile::Save(const std::string& path) const
{
    // Runs before the replacement is opened, so a file that cannot be laid out never touches the
    // path.
    const std::vector<std::uint8_t> bytes = Serialize();
    try {
        ReplacementFile out(path);
        out.Write(bytes.data(), bytes.size());
        out.Commit();
    } catch (const std::system_error& error) {
        throw ResourceFormatError(std::string("cannot save resource file: ") + error.what());
    }
}

ResourceFile::TypeEntry* ResourceFile::FindType(std::uint32_t type)
{
    for (TypeEntry& t : types_)
        if (t.type == type)
            return &t;
    return nullptr;
}

const ResourceFile::TypeEntry* ResourceFile::FindType(std::uint32_t type) const
{
    // The cast only shares the scan: the other overload changes nothing, and its result becomes
    // const again on return.
    return const_cast<ResourceFile*>(this)->FindType(type);
}

std::size_t ResourceFile::Count(std::uint32_t type) const
{
    const TypeEntry* t = FindType(type);
    return t ? t->resources.size() : 0;
}

const ResourceFile::Resource* ResourceFile::AtIndex(std::uint32_t type, std::size_t index) const
{
    const TypeEntry* t = FindType(type);
    // The index counts from zero; an unknown type or an index past the end gives null.
    return t && index < t->resources.size() ? &t->resources[index] : nullptr;
}

const ResourceFile::Resource* ResourceFile::Find(std::uint32_t type, std::int16_t id) const
{
    if (const TypeEntry* t = FindType(type))
        for (const Resource& r : t->resources)
            if (r.id == id)
                return &r;
    return nullptr;
}

const ResourceFile::Resource* ResourceFile::FindNamed(std::uint32_t type, std::string_view name) const
{
    if (const TypeEntry* t = FindType(type))
        for (const Resource& r : t->resources)
            if (r.name && *r.name == name)
                return &r;
    return nullptr;
}

} // namespace Native
