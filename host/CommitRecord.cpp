#include "host/CommitRecord.h"

#include <limits.h>

#include <algorithm>
#include <set>

#include "host/ByteRecords.h"
#include "host/HostFailure.h"
#include "tempfiles/TempFiles.h"

namespace Host {

namespace {

constexpr char kRecordMagic[8] = {'M', 'R', 'W', 'K', 'C', 'O', 'M', 'T'};
// Version 1 named no identities, version 2 only identities, which anyone who may look at
// a file can read and anyone who makes one can come near: their records prove nothing
// about the files they name.
constexpr std::uint32_t kRecordVersion = 3;
constexpr std::uint32_t kMaxRecordFolders = 64;
constexpr std::uint32_t kMaxRecordEntries = 4096;

bool IsPlainName(const std::string& name)
{
    return !name.empty() && name.size() <= NAME_MAX && name != "." && name != ".."
        && name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

} // namespace

std::string FormatCommitRecord(const CommitRecord& record)
{
    std::string out(kRecordMagic, 8);
    PutU32(out, kRecordVersion);
    auto text = [&](const std::string& s) {
        PutU32(out, std::uint32_t(s.size()));
        out += s;
    };
    auto birth = [&](const std::optional<FileBirth>& born) {
        out.push_back(born ? 1 : 0);
        if (born)
            PutBirth(out, *born);
    };
    PutU32(out, std::uint32_t(record.folders.size()));
    for (const std::string& folder : record.folders)
        text(folder);
    PutU32(out, std::uint32_t(record.entries.size()));
    for (const CommitEntry& e : record.entries) {
        text(e.name);
        text(e.temporary);
        out.push_back(e.remove ? 1 : 0);
        PutIdentity(out, e.made);
        birth(e.madeBorn);
        out.push_back(e.old ? 1 : 0);
        if (e.old) {
            PutIdentity(out, *e.old);
            birth(e.oldBorn);
        }
    }
    return out;
}

CommitRecordRead ParseCommitRecord(const std::string& bytes)
{
    CommitRecordRead read;
    if (bytes.empty()) {
        read.kind = CommitRecordRead::kUnfinished;
        return read;
    }
    ByteReader in(bytes, "commit record");
    try {
        in.Magic(kRecordMagic);
        const std::uint32_t version = in.U32();
        if (version == 1 || version == 2)
            in.Fail("a record of an earlier build of the host, which does not prove which files its commit made");
        if (version != kRecordVersion)
            in.Fail("an unknown version");
        auto text = [&](std::size_t max) {
            const std::uint32_t n = in.U32();
            if (n > max)
                in.Fail("a name too long");
            return in.Bytes(n);
        };
        auto flag = [&] {
            const std::uint8_t v = in.U8();
            if (v > 1)
                in.Fail("a bad flag");
            return v == 1;
        };
        CommitRecord& r = read.record;
        const std::uint32_t folders = in.U32();
        if (folders == 0 || folders > kMaxRecordFolders)
            in.Fail("a bad number of folders");
        for (std::uint32_t i = 0; i < folders; ++i) {
            std::string folder = text(PATH_MAX);
            if (folder.empty() || folder[0] != '/' || folder.find('\0') != std::string::npos)
                in.Fail("a folder that is not a full path");
            if (std::find(r.folders.begin(), r.folders.end(), folder) != r.folders.end())
                in.Fail("a folder named twice");
            r.folders.push_back(folder);
        }
        const std::uint32_t entries = in.U32();
        if (entries > kMaxRecordEntries)
            in.Fail("too many files");
        std::set<std::string> names;
        for (std::uint32_t i = 0; i < entries; ++i) {
            CommitEntry e;
            e.name = text(NAME_MAX);
            e.temporary = text(NAME_MAX);
            if (!IsPlainName(e.name))
                in.Fail("a file that is not a plain name in its folder");
            if (!TempFiles::IsTemporaryOf(e.temporary, e.name, kCommitMarker))
                in.Fail("a temporary name the host does not make beside " + e.name);
            if (!names.insert(e.name).second)
                in.Fail("a file named twice");
            e.remove = flag();
            e.made = ReadIdentity(in);
            if (flag())
                e.madeBorn = ReadBirth(in);
            if (flag()) {
                e.old = ReadIdentity(in);
                if (flag())
                    e.oldBorn = ReadBirth(in);
            }
            r.entries.push_back(e);
        }
        in.End();
        read.kind = CommitRecordRead::kRecord;
    } catch (const HostFailure& e) {
        read.kind = in.Truncated() ? CommitRecordRead::kUnfinished : CommitRecordRead::kForeign;
        // The reader names the record; the message that reports it names its file.
        const std::string what = e.what(), prefix = "commit record: ";
        read.why = what.rfind(prefix, 0) == 0 ? what.substr(prefix.size()) : what;
        read.record = {};
    }
    return read;
}

} // namespace Host
