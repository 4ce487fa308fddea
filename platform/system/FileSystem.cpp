/*
 * Finds, describes, creates, removes and lists file-system nodes through FileRef, a path paired
 * with the device, inode and birth time seen when it was made. Operations that go to disk with a
 * reference look its path up again and compare through IsNodeOf, directly or by way of StatRef or
 * StatFolder, so a path now held by another node answers as missing. New references are built by
 * RefFromStat. ResultFromErrno turns errno into result codes, so errno has to be read before a
 * cleanup call can change it. FolderIterator keeps state between calls: Open, then Read until
 * kErrNoMoreItems, then Close.
 */
#include "platform/system/FileSystem.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <glib.h>

#include <cstring>

#include "platform/system/PackedFileTime.h"

namespace Native {

namespace {

// Type then creator, each a big-endian four-character code.
constexpr const char* kTypeCreatorAttribute = "user.native.typecreator";
// Counted in bytes, not characters: 127 two-byte UTF-8 letters fit, while 128 make 256 and do not.
constexpr std::size_t kMaxNameBytes = 255;

std::string JoinPath(const std::string& folder, const std::string& name)
{
    // Keeps "/" and "a" from joining as "//a".
    if (!folder.empty() && folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

// Works on the text alone: "/usr/lib" gives "/usr", "/usr" gives "/", and a bare "a" gives ".".
std::string ParentPath(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

bool HasNul(const std::string& text)
{
    // C calls stop at the first NUL, so a path with one inside would act on the shorter path
    // before it.
    return text.find('\0') != std::string::npos;
}

// lstat of the reference's path, checked to be still the node it was made for.
int StatRef(const FileRef& ref, struct stat& st)
{
    if (ref.path.empty() || HasNul(ref.path))
        return kErrNotFound;
    if (lstat(ref.path.c_str(), &st) != 0)
        return ResultFromErrno(errno);
    if (!IsNodeOf(ref, static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                  NodeBirth(ref.path)))
        return kErrNotFound;
    return kFileNoError;
}

int StatFolder(const FileRef& folder, struct stat& st)
{
    const int result = StatRef(folder, st);
    // Only the missing-node code is renamed; others, such as access denied, pass through.
    if (result == kErrNotFound)
        return kErrFolderNotFound;
    if (result != kFileNoError)
        return result;
    return S_ISDIR(st.st_mode) ? kFileNoError : kErrFolderNotFound;
}

FileRef RefFromStat(const std::string& path, const struct stat& st)
{
    FileRef ref;
    ref.path = path;
    ref.device = static_cast<std::uint64_t>(st.st_dev);
    ref.inode = static_cast<std::uint64_t>(st.st_ino);
    // struct stat carries no creation time, so it takes a statx of its own.
    ref.birth = NodeBirth(path);
    return ref;
}

bool IsVolumeRoot(const std::string& path, const struct stat& st)
{
    if (path == "/")
        return true;
    struct stat parent {};
    if (lstat(ParentPath(path).c_str(), &parent) != 0)
        return false;
    // A mount point lies on another device than its parent; a directory that is its own parent
    // shows the same inode.
    return parent.st_dev != st.st_dev || (parent.st_ino == st.st_ino);
}

std::uint32_t ReadCode(const unsigned char* bytes)
{
    // Bytes 12 34 56 78 (hex) read as 0x12345678 on any machine. Widening before the shift keeps
    // the top byte out of a signed int's sign bit.
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8)
        | std::uint32_t{bytes[3]};
}

void WriteCode(std::uint32_t code, unsigned char* bytes)
{
    bytes[0] = static_cast<unsigned char>(code >> 24);
    bytes[1] = static_cast<unsigned char>(code >> 16);
    bytes[2] = static_cast<unsigned char>(code >> 8);
    bytes[3] = static_cast<unsigned char>(code);
}

bool NoAttributeSupport(int error)
{
    // Linux answers EPERM when a user attribute is set on a symbolic link, which can hold none, so
    // that counts as lack of support.
    return error == ENOTSUP || error == EOPNOTSUPP || error == EPERM;
}

} // namespace

bool SameEntry(const FileRef& a, const FileRef& b)
{
    if (a.IsNull() || b.IsNull())
        return a.IsNull() && b.IsNull();
    // Paths are not compared, so two hard links to one file are the same entry.
    return IsNodeOf(a, b.device, b.inode, b.birth);
}

namespace {

std::uint64_t BirthOf(int dirfd, const char* path, int flags)
{
    struct statx sx {};
    if (statx(dirfd, path, flags | AT_STATX_SYNC_AS_STAT, STATX_BTIME, &sx) != 0)
        return 0;
    // The mask tells whether the file system supplied the time. A time before 1970 also reads as
    // unknown, since the result is unsigned; 1 s and 500 ns give 1000000500.
    if ((sx.stx_mask & STATX_BTIME) == 0 || sx.stx_btime.tv_sec < 0)
        return 0;
    return static_cast<std::uint64_t>(sx.stx_btime.tv_sec) * 1000000000u + sx.stx_btime.tv_nsec;
}

} // namespace

std::uint64_t NodeBirth(const std::string& path)
{
    if (path.empty() || HasNul(path))
        return 0;
    return BirthOf(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW);
}

std::uint64_t NodeBirth(int fd)
{
    // AT_EMPTY_PATH with an empty path makes statx look at the descriptor itself.
    return fd < 0 ? 0 : BirthOf(fd, "", AT_EMPTY_PATH);
}

bool IsNodeOf(const FileRef& ref, std::uint64_t device, std::uint64_t inode, std::uint64_t birth)
{
    if (ref.device != device || ref.inode != inode)
        return false;
    return ref.birth == 0 || birth == 0 || ref.birth == birth;
}

int ResultFromErrno(int error)
{
    switch (error) {
    case 0:
        return kFileNoError;
    case ENOENT:
    // ELOOP is also what open with O_NOFOLLOW gives for a symbolic link, so a link found where a
    // file was expected reads as missing.
    case ELOOP:
        return kErrNotFound;
    case ENOTDIR:
        return kErrFolderNotFound;
    case EEXIST:
        return kErrDuplicateName;
    case EACCES:
    case EPERM:
        return kErrAccessDenied;
    case EROFS:
        return kErrVolumeLocked;
    case ENOSPC:
    case EDQUOT:
        return kErrDiskFull;
    case EFBIG:
        return kErrFileTooLarge;
    case ENAMETOOLONG:
        return kErrNameTooLong;
    case EMFILE:
    case ENFILE:
        return kErrTooManyFiles;
    case EBUSY:
    case ENOTEMPTY:
    case ETXTBSY:
        return kErrBusy;
    case EISDIR:
        return kErrNotAFile;
    case EINVAL:
        return kErrParam;
    case ENOMEM:
        return kErrNoMemory;
    case EBADF:
        return kErrNotOpen;
    default:
        return kErrIO;
    }
}

int CheckEntryName(const std::string& name)
{
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos || HasNul(name))
        return kErrBadName;
    if (name.size() > kMaxNameBytes)
        return kErrNameTooLong;
    return kFileNoError;
}

int MakeRef(const std::string& path, FileRef& out)
{
    if (HasNul(path))
        return kErrBadName;
    if (path.empty())
        return kErrNotFound;
    // realpath resolves every symbolic link, which gives FileRef the link-free path it requires.
    // It allocates the buffer, which must go back to free.
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved)
        return ResultFromErrno(errno);
    const std::string canonical(resolved);
    free(resolved);
    struct stat st {};
    if (lstat(canonical.c_str(), &st) != 0)
        return ResultFromErrno(errno);
    out = RefFromStat(canonical, st);
    return kFileNoError;
}

int MakeChildRef(const FileRef& folder, const std::string& name, FileRef& out)
{
    // Comes first so that a name like "../x" never reaches JoinPath.
    if (const int result = CheckEntryName(name))
        return result;
    struct stat st {};
    if (const int result = StatFolder(folder, st))
        return result;
    // A link in the folder may resolve elsewhere, so out.path need not lie under folder.path.
    return MakeRef(JoinPath(folder.path, name), out);
}

int GetCatalogInfo(const FileRef& ref, CatalogInfo& info, FileRef* parent)
{
    struct stat st {};
    if (const int result = StatRef(ref, st))
        return result;

    // Filled aside and copied out at the end, so a failure leaves info and parent untouched.
    CatalogInfo read;
    const bool isDirectory = S_ISDIR(st.st_mode);
    if (isDirectory) {
        // A folder's link count often exceeds 1 because of the ".." entries of its subfolders, so
        // the hard-link test is kept to other nodes.
        read.nodeFlags |= kNodeIsDirectory;
    } else {
        // Locked means no write bit for anyone: 0444 & 0222 is 0, while 0644 leaves 0200.
        if ((st.st_mode & 0222) == 0)
            read.nodeFlags |= kNodeLocked;
        if (st.st_nlink > 1)
            read.nodeFlags |= kNodeHardLink;
        read.dataSize = static_cast<std::uint64_t>(st.st_size);
    }
    // For "/" this is empty, hence the check before name[0].
    const std::string name = ref.path.substr(ref.path.find_last_of('/') + 1);
    if (!name.empty() && name[0] == '.')
        read.finderFlags |= kFinderInvisible;
    if (S_ISLNK(st.st_mode))
        read.finderFlags |= kFinderIsAlias;

    read.modifyTime = PackFileTime(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
    read.accessTime = PackFileTime(st.st_atim.tv_sec, st.st_atim.tv_nsec);
    // The modification time serves where no creation time is recorded.
    read.createTime = read.modifyTime;
    struct statx sx {};
    if (statx(AT_FDCWD, ref.path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME, &sx) == 0 && (sx.stx_mask & STATX_BTIME))
        read.createTime = PackFileTime(sx.stx_btime.tv_sec, sx.stx_btime.tv_nsec);

    // A failure here leaves both codes at 0 and does not fail the whole read.
    if (!isDirectory)
        GetTypeAndCreator(ref, read.fileType, read.creator);

    const bool root = IsVolumeRoot(ref.path, st);
    FileRef above = ref;
    if (root) {
        read.parentDirID = kRootParentID;
    } else {
        const std::string parentPath = ParentPath(ref.path);
        struct stat pst {};
        if (lstat(parentPath.c_str(), &pst) != 0)
            return ResultFromErrno(errno);
        // Keeps the low 32 bits of the inode, so distinct folders can share an id. Inode
        // 0x100000001 shortens to 1, which is reserved for a root's parent, and becomes 2.
        read.parentDirID = static_cast<std::uint32_t>(pst.st_ino);
        if (read.parentDirID == kRootParentID)
            ++read.parentDirID;
        above = RefFromStat(parentPath, pst);
    }
    info = read;
    if (parent)
        *parent = above;
    return kFileNoError;
}

int GetEntryName(const FileRef& ref, std::string& name)
{
    struct stat st {};
    if (const int result = StatRef(ref, st))
        return result;
    if (ref.path == "/") {
        name = "/";
        return kFileNoError;
    }
    name = ref.path.substr(ref.path.find_last_of('/') + 1);
    return kFileNoError;
}

int GetDisplayName(const FileRef& ref, std::string& name)
{
    struct stat st {};
    if (const int result = StatRef(ref, st))
        return result;
    gchar* shown = g_filename_display_basename(ref.path.c_str());
    if (!shown)
        return kErrIO;
    name = shown;
    g_free(shown);
    return kFileNoError;
}

int GetTypeAndCreator(const FileRef& ref, std::uint32_t& type, std::uint32_t& creator)
{
    struct stat st {};
    if (const int result = StatRef(ref, st))
        return result;
    type = 0;
    creator = 0;
    unsigned char codes[8] = {};
    const ssize_t got = lgetxattr(ref.path.c_str(), kTypeCreatorAttribute, codes, sizeof codes);
    if (got < 0) {
        // ERANGE means a value longer than 8 bytes; a shorter one is caught by the length test
        // below. Both read as no codes.
        if (errno == ENODATA || errno == ERANGE || NoAttributeSupport(errno))
            return kFileNoError;
        return ResultFromErrno(errno);
    }
    // Anything but the exact record is somebody else's value: read as no codes.
    if (got != static_cast<ssize_t>(sizeof codes))
        return kFileNoError;
    type = ReadCode(codes);
    creator = ReadCode(codes + 4);
    return kFileNoError;
}

int SetTypeAndCreator(const FileRef& ref, std::uint32_t type, std::uint32_t creator)
{
    struct stat st {};
    if (const int result = StatRef(ref, st))
        return result;
    // Two zero codes are stored as no attribute, which reads back the same. If just one is 0, the
    // full 8-byte record is still written.
    if (type == 0 && creator == 0) {
        if (lremovexattr(ref.path.c_str(), kTypeCreatorAttribute) != 0 && errno != ENODATA
            && !NoAttributeSupport(errno))
            return ResultFromErrno(errno);
        return kFileNoError;
    }
    unsigned char codes[8];
    WriteCode(type, codes);
    WriteCode(creator, codes + 4);
    if (lsetxattr(ref.path.c_str(), kTypeCreatorAttribute, codes, sizeof codes, 0) != 0) {
        if (NoAttributeSupport(errno))
            return kFileNoError;
        return ResultFromErrno(errno);
    }
    return kFileNoError;
}

int CreateFile(const FileRef& folder, const std::string& name, FileRef& out)
{
    if (const int result = CheckEntryName(name))
        return result;
    struct stat st {};
    if (const int result = StatFolder(folder, st))
        return result;
    const std::string path = JoinPath(folder.path, name);
    // O_EXCL makes the existence test and the creation one step, so two callers cannot both create
    // the name. The umask narrows 0666.
    const int fd = open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0666);
    if (fd < 0)
        return ResultFromErrno(errno);
    struct stat made {};
    const int statResult = fstat(fd, &made);
    // Saved because close may overwrite errno.
    const int statError = errno;
    close(fd);
    if (statResult != 0)
        return ResultFromErrno(statError);
    out = RefFromStat(path, made);
    return kFileNoError;
}

int CreateFolder(const FileRef& folder, const std::string& name, FileRef& out)
{
    if (const int result = CheckEntryName(name))
        return result;
    struct stat st {};
    if (const int result = StatFolder(folder, st))
        return result;
    const std::string path = JoinPath(folder.path, name);
    if (mkdir(path.c_str(), 0777) != 0)
        return ResultFromErrno(errno);
    struct stat made {};
    // mkdir gives no descriptor, so the new folder is identified through its path.
    if (lstat(path.c_str(), &made) != 0)
        return ResultFromErrno(errno);
    out = RefFromStat(path, made);
    return kFileNoError;
}

int RemoveFolder(const FileRef& folder)
{
    struct stat st {};
    if (const int result = StatRef(folder, st))
        return result;
    // Using StatRef rather than StatFolder lets a file here answer kErrNotAFolder and a missing
    // node kErrNotFound.
    if (!S_ISDIR(st.st_mode))
        return kErrNotAFolder;
    if (rmdir(folder.path.c_str()) != 0)
        return ResultFromErrno(errno);
    return kFileNoError;
}

int UnlinkFile(const FileRef& file)
{
    // Repeats StatRef's checks because this call answers errno values, and a result code cannot be
    // turned back into one. A stale reference answers ENOENT.
    if (file.path.empty() || HasNul(file.path))
        return ENOENT;
    struct stat st {};
    if (lstat(file.path.c_str(), &st) != 0)
        return errno;
    if (!IsNodeOf(file, static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                  NodeBirth(file.path)))
        return ENOENT;
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    if (unlink(file.path.c_str()) != 0)
        return errno;
    return 0;
}

int ResolveLink(const FileRef& ref, FileRef& target, bool& wasLink)
{
    struct stat st {};
    if (const int result = StatRef(ref, st))
        return result;
    wasLink = S_ISLNK(st.st_mode);
    if (!wasLink) {
        target = ref;
        return kFileNoError;
    }
    // Follows the whole chain of links. A dangling or circular one answers kErrNotFound, with
    // wasLink already true and target untouched.
    return MakeRef(ref.path, target);
}

std::string FileURL(const FileRef& ref)
{
    struct stat st {};
    if (StatRef(ref, st) != kFileNoError)
        return {};
    // GLib refuses a path that is not absolute, which leads to the empty result; a space becomes
    // %20.
    gchar* uri = g_filename_to_uri(ref.path.c_str(), nullptr, nullptr);
    if (!uri)
        return {};
    std::string text(uri);
    g_free(uri);
    return text;
}

// Exists only from a successful Open until Close, so a null state_ means not open. The stream in
// dir is closed by Close, not by this struct.
struct FolderIterator::State {
    DIR* dir = nullptr;
    std::string path;
    bool ended = false;
    std::string pending; // a name read ahead to tell whether the folder is exhausted
    bool hasPending = false;
};

FolderIterator::FolderIterator() = default;

FolderIterator::~FolderIterator()
{
    Close();
}

int FolderIterator::Open(const FileRef& folder)
{
    // The old listing goes first, so a failed Open leaves the iterator closed.
    Close();
    struct stat st {};
    if (const int result = StatRef(folder, st))
        return result;
    if (!S_ISDIR(st.st_mode))
        return kErrNotAFolder;
    const int fd = open(folder.path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return ResultFromErrno(errno);
    struct stat opened {};
    // The folder may have been replaced since StatRef looked at the path, so the node actually
    // opened is compared again.
    if (fstat(fd, &opened) != 0
        || !IsNodeOf(folder, static_cast<std::uint64_t>(opened.st_dev), static_cast<std::uint64_t>(opened.st_ino),
                     NodeBirth(fd))) {
        close(fd);
        return kErrNotFound;
    }
    // On success the stream owns fd and closedir will close it; on failure fd must still be closed
    // here.
    DIR* dir = fdopendir(fd);
    if (!dir) {
        const int error = errno;
        close(fd);
        return ResultFromErrno(error);
    }
    state_ = std::make_unique<State>();
    state_->dir = dir;
    state_->path = folder.path;
    return kFileNoError;
}

int FolderIterator::Read(std::size_t maxCount, std::vector<FileRef>& out)
{
    if (!state_)
        return kErrNotOpen;
    if (maxCount == 0)
        return kErrParam;
    State& s = *state_;
    // Next name, or false at the end; a read error is kept in error.
    auto next = [&s](std::string& name, int& error) {
        if (s.hasPending) {
            name = std::move(s.pending);
            s.hasPending = false;
            return true;
        }
        if (s.ended)
            return false;
        for (;;) {
            // readdir answers null both at the end and on error; only an errno cleared beforehand
            // tells them apart.
            errno = 0;
            const dirent* entry = readdir(s.dir);
            if (!entry) {
                error = errno;
                // Set on errors too: the stream is not read again, and later Reads answer
                // kErrNoMoreItems.
                s.ended = true;
                return false;
            }
            if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
                continue;
            name = entry->d_name;
            return true;
        }
    };

    std::size_t count = 0;
    std::string name;
    int error = 0;
    while (count < maxCount && next(name, error)) {
        struct stat st {};
        // An entry removed since it was read is no longer part of the listing.
        if (fstatat(dirfd(s.dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        out.push_back(RefFromStat(JoinPath(s.path, name), st));
        ++count;
    }
    // References appended before the error stay in out.
    if (error != 0)
        return ResultFromErrno(error);
    if (count == maxCount) {
        // Looks one name ahead so that the last batch can already carry kErrNoMoreItems. With
        // three entries and maxCount 2, the first Read appends two, keeps the third pending and
        // answers 0; the second appends the third and answers kErrNoMoreItems.
        if (next(name, error)) {
            s.pending = std::move(name);
            s.hasPending = true;
            return kFileNoError;
        }
        if (error != 0)
            return ResultFromErrno(error);
    }
    return kErrNoMoreItems;
}

int FolderIterator::Close()
{
    if (!state_)
        return kFileNoError;
    // The state is dropped even when closedir fails, so a second Close answers 0 and does not
    // touch the stream again.
    const int result = closedir(state_->dir) == 0 ? kFileNoError : ResultFromErrno(errno);
    state_.reset();
    return result;
}

} // namespace Native
