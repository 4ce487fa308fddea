/*
 * Turns the sidecar, the state file and the 3D layer list into byte strings and back, and works
 * out the paths where they are kept; no file is opened here. Each Format function writes a magic,
 * a version and then length-prefixed fields, and the Parse function of the same kind reads those
 * fields in the same order through a ByteReader. A change to one side therefore needs the same
 * change on the other. The sidecar and the layer list share one pair of helpers for their file
 * entries.
 */
#include "host/HostFiles.h"

#include <limits.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>

#include "host/ByteRecords.h"
#include "host/HostFailure.h"
#include "host/ResourceStore.h"

namespace Host {

namespace {

constexpr char kSidecarMagic[8] = {'M', 'R', 'W', 'K', 'S', 'I', 'D', 'E'};
constexpr char kStateMagic[8] = {'M', 'R', 'W', 'K', 'S', 'T', 'A', 'T'};
constexpr char kLayerListMagic[8] = {'M', 'R', 'W', 'K', 'L', 'A', 'Y', 'R'};
constexpr std::uint32_t kVersion = 1;
// The sidecar of a run that copied a 3D layer lists the layer's files after the rest.
constexpr std::uint32_t kLayerVersion = 2;
constexpr std::uint32_t kMaxLayerFiles = 10000;

// An absolute path in the variable is used as it is, without the fallback. Otherwise the fallback,
// which brings its own leading slash, is added to HOME: with HOME at /home/u, "/.local/state"
// gives /home/u/.local/state. An empty value counts as unset, since its first character is not a
// slash.
std::string HomeFolder(const char* variable, const char* fallback)
{
    const char* v = getenv(variable);
    if (v && v[0] == '/')
        return v;
    const char* home = getenv("HOME");
    if (!home || home[0] != '/')
        throw HostFailure(std::string("neither ") + variable + " nor HOME names a folder");
    return std::string(home) + fallback;
}

std::vector<LayerFile> ReadLayerFiles(ByteReader& r)
{
    const std::uint32_t count = r.U32();
    // Zero is refused because a sidecar without layer files is written as version 1, with no list
    // at all. The upper cap bounds the loop before any entry is read.
    if (count == 0 || count > kMaxLayerFiles)
        r.Fail("a bad number of 3D layer files");
    std::vector<LayerFile> files;
    for (std::uint32_t i = 0; i < count; ++i) {
        LayerFile f;
        const std::uint32_t n = r.U32();
        if (n == 0 || n > NAME_MAX)
            r.Fail("a bad 3D layer file name");
        f.name = r.Bytes(n);
        if (!IsPlainName(f.name))
            r.Fail("a 3D layer file that is not a name in the image's folder");
        f.identity = ReadIdentity(r);
        files.push_back(f);
    }
    return files;
}

void PutLayerFiles(std::string& out, const std::vector<LayerFile>& files)
{
    PutU32(out, std::uint32_t(files.size()));
    for (const LayerFile& f : files) {
        PutU32(out, std::uint32_t(f.name.size()));
        out += f.name;
        PutIdentity(out, f.identity);
    }
}

} // namespace

SidecarContents ParseSidecar(const std::string& bytes)
{
    ByteReader r(bytes, "sidecar");
    if (bytes.size() > kMaxSidecarBytes)
        r.Fail("too long");
    r.Magic(kSidecarMagic);
    const std::uint32_t version = r.U32();
    if (version != kVersion && version != kLayerVersion)
        r.Fail("unknown version");
    SidecarContents c;
    std::uint32_t types = r.U32();
    if (types > std::uint32_t(ResourceStore::kMaxTypes))
        r.Fail("too many resource types");
    for (std::uint32_t t = 0; t < types; ++t) {
        std::uint32_t type = r.U32();
        // Types come in ascending order, each once, as they are written.
        if (!c.resources.empty() && type <= c.resources.rbegin()->first)
            r.Fail("resource types out of order");
        std::uint32_t count = r.U32();
        if (count == 0 || count > std::uint32_t(ResourceStore::kMaxPerType))
            r.Fail("a bad resource count");
        // This creates the list. The order check above has shown that the type is new, so two
        // records can never run together into one list: type 5 after type 5 is refused.
        std::vector<std::string>& list = c.resources[type];
        for (std::uint32_t i = 0; i < count; ++i)
            list.push_back(r.Bytes(r.U32()));
    }
    // The flag keeps a missing descriptor apart from an empty one: 0 leaves the optional unset,
    // while 1 with length 0 gives an empty string.
    std::uint8_t hasDescriptor = r.U8();
    if (hasDescriptor > 1)
        r.Fail("a bad descriptor flag");
    if (hasDescriptor)
        c.descriptor = r.Bytes(r.U32());
    if (version == kLayerVersion)
        c.layer = ReadLayerFiles(r);
    r.End();
    return c;
}

std::string FormatSidecar(const SidecarContents& c)
{
    std::string out(kSidecarMagic, 8);
    // The contents choose the version. Without layer files the bytes end after the descriptor, and
    // a reader of version 1 looks for nothing more.
    PutU32(out, c.layer.empty() ? kVersion : kLayerVersion);
    // Types whose list is empty are skipped below, so they must not be counted here: one type with
    // two resources and another with none give a count of 1. ParseSidecar refuses a type with no
    // resources.
    std::uint32_t types = 0;
    for (auto& [type, list] : c.resources)
        types += list.empty() ? 0 : 1;
    PutU32(out, types);
    for (auto& [type, list] : c.resources) {
        if (list.empty())
            continue;
        PutU32(out, type);
        PutU32(out, std::uint32_t(list.size()));
        for (auto& bytes : list) {
            PutU32(out, std::uint32_t(bytes.size()));
            out += bytes;
        }
    }
    out.push_back(c.descriptor ? 1 : 0);
    if (c.descriptor) {
        PutU32(out, std::uint32_t(c.descriptor->size()));
        out += *c.descriptor;
    }
    if (!c.layer.empty())
        PutLayerFiles(out, c.layer);
    // The same cap as in ParseSidecar, so that a sidecar too long to be read back is never handed
    // out for writing.
    if (out.size() > kMaxSidecarBytes)
        throw HostFailure("sidecar: the resources are too large to keep");
    return out;
}

std::optional<std::string> ParseState(const std::string& bytes)
{
    ByteReader r(bytes, "state file");
    if (bytes.size() > kMaxStateBytes)
        r.Fail("too long");
    r.Magic(kStateMagic);
    if (r.U32() != kVersion)
        r.Fail("unknown version");
    std::uint8_t present = r.U8();
    if (present > 1)
        r.Fail("a bad slot flag");
    std::optional<std::string> slot;
    if (present)
        slot = r.Bytes(r.U32());
    r.End();
    return slot;
}

std::string FormatState(const std::optional<std::string>& slot)
{
    std::string out(kStateMagic, 8);
    PutU32(out, kVersion);
    // A slot without a handle ends after this byte, 0; an empty slot is written as 1 and a length
    // of 0, and ParseState gives the two back as different values.
    out.push_back(slot ? 1 : 0);
    if (slot) {
        PutU32(out, std::uint32_t(slot->size()));
        out += *slot;
    }
    if (out.size() > kMaxStateBytes)
        throw HostFailure("state file: the data slot is too large to keep");
    return out;
}

LayerList ParseLayerList(const std::string& bytes)
{
    ByteReader r(bytes, "3D layer list");
    if (bytes.size() > kMaxLayerListBytes)
        r.Fail("too long");
    r.Magic(kLayerListMagic);
    if (r.U32() != kVersion)
        r.Fail("unknown version");
    LayerList list;
    list.device = r.U64();
    list.inode = r.U64();
    const std::uint32_t n = r.U32();
    if (n == 0 || n > NAME_MAX)
        r.Fail("a bad image name");
    list.name = r.Bytes(n);
    if (!IsPlainName(list.name))
        r.Fail("an image name that is not a name in its folder");
    list.files = ReadLayerFiles(r);
    r.End();
    return list;
}

std::string FormatLayerList(const LayerList& list)
{
    std::string out(kLayerListMagic, 8);
    PutU32(out, kVersion);
    PutU64(out, list.device);
    PutU64(out, list.inode);
    PutU32(out, std::uint32_t(list.name.size()));
    out += list.name;
    PutLayerFiles(out, list.files);
    return out;
}

std::string LayerListPath(const std::string& privateFolder, std::uint64_t device, std::uint64_t inode,
                          const std::string& name)
{
    // 64-bit FNV-1a over the name's bytes. The cast to an unsigned byte matters: where char is
    // signed, a byte such as 0xC3 would be sign-extended and give another hash, and so another
    // path for the same name.
    std::uint64_t hash = 14695981039346656037ull;
    for (char c : name)
        hash = (hash ^ std::uint8_t(c)) * 1099511628211ull;
    // The longest result is three numbers of 16 hex digits and two dashes, 50 characters and the
    // terminator.
    char file[80];
    std::snprintf(file, sizeof file, "%llx-%llx-%016llx", static_cast<unsigned long long>(device),
                  static_cast<unsigned long long>(inode), static_cast<unsigned long long>(hash));
    return privateFolder + "/layers/" + file;
}

std::string SidecarPath(const std::string& imagePath)
{
    return imagePath + ".marrowick";
}

std::string StateFilePath()
{
    return PrivateFolderPath() + "/state";
}

std::string PrivateFolderPath()
{
    return HomeFolder("XDG_STATE_HOME", "/.local/state") + "/marrowick-host";
}

std::string DataFolderPath()
{
    return HomeFolder("XDG_DATA_HOME", "/.local/share") + "/marrowick-host";
}

} // namespace Host
