/*
 * Takes a file's identity and birth from the system and carries both through byte records. Each
 * Put function and its Read counterpart must keep the same fields in the same order, or stored
 * records are misread.
 */
#include "host/FileIdentity.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace Host {

namespace {

// Both kinds of time are read through here: 999999999 passes, 1000000000 is refused.
std::uint32_t ReadNanoseconds(ByteReader& in)
{
    const std::uint32_t nanoseconds = in.U32();
    if (nanoseconds >= 1000000000u)
        in.Fail("a file time out of range");
    return nanoseconds;
}

} // namespace

FileIdentity IdentityOf(const struct stat& st)
{
    FileIdentity id;
    id.device = std::uint64_t(st.st_dev);
    id.inode = std::uint64_t(st.st_ino);
    id.size = std::uint64_t(st.st_size);
    id.seconds = std::int64_t(st.st_mtim.tv_sec);
    id.nanoseconds = std::uint32_t(st.st_mtim.tv_nsec);
    return id;
}

std::optional<FileIdentity> IdentityAt(int folder, const std::string& name, int* error)
{
    struct stat st;
    if (fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        return IdentityOf(st);
    // A missing name leaves *error untouched, so a caller must clear it beforehand to tell absence
    // from a failed look.
    if (errno != ENOENT && error)
        *error = errno;
    return std::nullopt;
}

std::optional<FileIdentity> IdentityAt(const std::string& path)
{
    // Without an error pointer, a failed look and a missing file give the same empty answer.
    return IdentityAt(AT_FDCWD, path, nullptr);
}

void PutIdentity(std::string& out, const FileIdentity& identity)
{
    PutU64(out, identity.device);
    PutU64(out, identity.inode);
    PutU64(out, identity.size);
    // A time before 1970 survives the unsigned cast: -1 is stored as 0xFFFFFFFFFFFFFFFF and
    // ReadIdentity casts it back to -1.
    PutU64(out, std::uint64_t(identity.seconds));
    PutU32(out, identity.nanoseconds);
}

FileIdentity ReadIdentity(ByteReader& in)
{
    FileIdentity identity;
    identity.device = in.U64();
    identity.inode = in.U64();
    identity.size = in.U64();
    identity.seconds = std::int64_t(in.U64());
    identity.nanoseconds = ReadNanoseconds(in);
    return identity;
}

std::optional<FileBirth> BirthAt(int folder, const std::string& name, int* error)
{
    struct statx st;
    // Without AT_EMPTY_PATH an empty name would fail with ENOENT and pass for a missing file.
    if (statx(folder, name.c_str(), name.empty() ? AT_EMPTY_PATH : AT_SYMLINK_NOFOLLOW, STATX_BTIME, &st) != 0) {
        // A system without statx keeps no births the host can read.
        if (errno != ENOENT && errno != ENOSYS && error)
            *error = errno;
        return std::nullopt;
    }
    // statx can succeed without a birth time; the mask keeps an unfilled field from being taken
    // for one.
    if (!(st.stx_mask & STATX_BTIME))
        return std::nullopt;
    return FileBirth{std::int64_t(st.stx_btime.tv_sec), st.stx_btime.tv_nsec};
}

void PutBirth(std::string& out, const FileBirth& birth)
{
    PutU64(out, std::uint64_t(birth.seconds));
    PutU32(out, birth.nanoseconds);
}

FileBirth ReadBirth(ByteReader& in)
{
    FileBirth birth;
    birth.seconds = std::int64_t(in.U64());
    birth.nanoseconds = ReadNanoseconds(in);
    return birth;
}

} // namespace Host
