/*
 * Turns a CommitRecord into the bytes of a journal entry and back. FormatCommitRecord writes
 * magic, version, undo flag, folders, entries and checksum; ParseCommitRecord reads them in that
 * same order, so a change to one side needs the same change in the other. While reading, a broken
 * rule ends in a HostFailure, which the parser catches and turns into the answer's `why`, leaving
 * what was read so far in `found`.
 */
#include "host/CommitRecord.h"

#include <limits.h>

#include <algorithm>
#include <set>
#include <utility>

#include "host/ByteRecords.h"
#include "host/HostFailure.h"
#include "tempfiles/TempFiles.h"

namespace Host {

namespace {

constexpr char kRecordMagic[8] = {'M', 'R', 'W', 'K', 'J', 'R', 'N', 'L'};
// Version 1 has no checksum; it is read, never written.
constexpr std::uint32_t kChecksummedVersion = 2;
constexpr std::uint32_t kRecordVersion = kChecksummedVersion;
// The parser refuses counts above these, and the formatter does not look at them: a record of 65
// folders would be written but not read back.
constexpr std::uint32_t kMaxRecordFolders = 64;
constexpr std::uint32_t kMaxRecordEntries = 20000;

// A byte of 0 or 1 tells whether a birth follows, so the size varies; the `seen` lambda in
// ParseCommitRecord reads the same layout.
void PutSeen(std::string& out, const FileSeen& seen)
{
    PutIdentity(out, seen.identity);
    PutU32(out, seen.owner);
    out.push_back(seen.born ? 1 : 0);
    if (seen.born)
        PutBirth(out, *seen.born);
}

// FNV-1a over the first `size` bytes, the undo flag counted as unset: the flag is turned
// in place, and the entry stays whole.
std::uint64_t Checksum(const std::string& bytes, std::size_t size)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (std::size_t i = 0; i < size; ++i) {
        // The cast to an unsigned byte matters: where char is signed, a byte of 0xFF would widen
        // to a negative number and change the upper bits of the hash too.
        hash ^= i == kUndoFlagAt ? 0u : std::uint8_t(bytes[i]);
        hash *= 1099511628211ull;
    }
    return hash;
}

} // namespace

std::string FormatCommitRecord(const CommitRecord& record)
{
    std::string out(kRecordMagic, 8);
    PutU32(out, kRecordVersion);
    // This byte must stay at kUndoFlagAt: 8 bytes of magic and 4 of version put it at 12. A field
    // added before it would make the one-byte turn hit something else.
    out.push_back(record.undo ? 1 : 0);
    auto text = [&](const std::string& s) {
        PutU32(out, std::uint32_t(s.size()));
        out += s;
    };
    PutU32(out, std::uint32_t(record.folders.size()));
    for (const CommitFolder& folder : record.folders) {
        text(folder.path);
        PutU64(out, folder.device);
        PutU64(out, folder.inode);
    }
    PutU32(out, std::uint32_t(record.entries.size()));
    for (const CommitEntry& e : record.entries) {
        PutU32(out, e.folder);
        text(e.name);
        text(e.temporary);
        out.push_back(e.remove ? 1 : 0);
        PutSeen(out, e.made);
        out.push_back(e.old ? 1 : 0);
        if (e.old)
            PutSeen(out, *e.old);
    }
    // The sum is worked out before PutU64 appends it, so it covers everything up to itself and not
    // its own bytes.
    PutU64(out, Checksum(out, out.size()));
    return out;
}

CommitRecordRead ParseCommitRecord(const std::string& bytes)
{
    CommitRecordRead read;
    ByteReader in(bytes, "journal entry");
    // What is read goes into `found` as it comes, so that a damaged entry still tells
    // which folders and files its commit has.
    CommitRecord& r = read.found;
    std::string unknown;
    try {
        in.Magic(kRecordMagic);
        const std::uint32_t version = in.U32();
        // A newer build's entry is read as far as it reads as this build's, for its folders.
        if (version == 0 || version > kRecordVersion) {
            read.newer = version > kRecordVersion;
            // Only noted here, and raised after the entries are read, so that `found` gets as many
            // folders and files as this layout can make out. Version 0 is unknown too, but not
            // newer.
            unknown = "an unknown version (" + std::to_string(version) + ")";
        }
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
        auto seen = [&] {
            FileSeen s;
            s.identity = ReadIdentity(in);
            s.owner = in.U32();
            if (flag())
                s.born = ReadBirth(in);
            return s;
        };
        r.undo = flag();
        const std::uint32_t folders = in.U32();
        if (folders == 0 || folders > kMaxRecordFolders)
            in.Fail("a bad number of folders");
        std::set<std::pair<std::uint64_t, std::uint64_t>> identities;
        for (std::uint32_t i = 0; i < folders; ++i) {
            CommitFolder folder;
            folder.path = text(PATH_MAX);
            if (folder.path.empty() || folder.path[0] != '/' || folder.path.find('\0') != std::string::npos)
                in.Fail("a folder that is not a full path");
            folder.device = in.U64();
            folder.inode = in.U64();
            // Device and inode are compared, not paths, so one folder reached by two paths counts
            // as a repeat.
            if (!identities.insert({folder.device, folder.inode}).second)
                in.Fail("a folder named twice");
            r.folders.push_back(folder);
        }
        const std::uint32_t entries = in.U32();
        if (entries > kMaxRecordEntries)
            in.Fail("too many files");
        std::set<std::pair<std::uint32_t, std::string>> names;
        for (std::uint32_t i = 0; i < entries; ++i) {
            CommitEntry e;
            e.folder = in.U32();
            // Every entry kept can therefore index the record's folders without a further check.
            if (e.folder >= folders)
                in.Fail("a file of no folder of the commit's");
            e.name = text(NAME_MAX);
            e.temporary = text(NAME_MAX);
            if (!IsPlainName(e.name))
                in.Fail("a file that is not a plain name in its folder");
            if (!TempFiles::IsTemporaryOf(e.temporary, e.name, kCommitMarker))
                in.Fail("a temporary name the host does not make beside " + e.name);
            // The folder is part of the key: the same name in folders 0 and 1 is two files, twice
            // in folder 0 is an error.
            if (!names.insert({e.folder, e.name}).second)
                in.Fail("a file named twice");
            e.remove = flag();
            e.made = seen();
            if (flag())
                e.old = seen();
            r.entries.push_back(e);
        }
        if (!unknown.empty())
            in.Fail(unknown);
        if (version >= kChecksummedVersion) {
            // The position is taken before U64 reads the stored sum, so that the sum is not
            // counted among the bytes it covers.
            const std::size_t summed = in.At();
            if (in.U64() != Checksum(bytes, summed))
                in.Fail("a checksum that does not match its bytes: it was changed or damaged since it was written");
        }
        in.End();
        // Set only after every check has passed. `r` refers to `found`, so the record is moved out
        // of it and `found` is then reset: a readable answer has nothing there.
        read.readable = true;
        read.record = std::move(r);
        read.found = {};
    } catch (const HostFailure& e) {
        // The reader names the entry; the message that reports it names its file.
        const std::string what = e.what(), prefix = "journal entry: ";
        read.why = what.rfind(prefix, 0) == 0 ? what.substr(prefix.size()) : what;
        // The unknown version wins over whatever failed first: a newer layout read as this one may
        // stop at "a bad flag", which would mislead.
        if (!unknown.empty())
            read.why = unknown;
        if (bytes.empty())
            read.why = "it is empty";
    }
    return read;
}

} // namespace Host
