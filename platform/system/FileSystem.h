#pragma once
// File references, catalog reads, creation, deletion and folder listing.
// Every operation answers 0 or one of the negative file-manager result codes below,
// except UnlinkFile, which answers the system library's error number.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Native {

constexpr int kFileNoError = 0;
constexpr int kErrDiskFull = -34;
constexpr int kErrNoSuchVolume = -35;
constexpr int kErrIO = -36;
constexpr int kErrBadName = -37;
constexpr int kErrNotOpen = -38;
constexpr int kErrEndOfFile = -39;
constexpr int kErrPosition = -40;
constexpr int kErrTooManyFiles = -42;
constexpr int kErrNotFound = -43;
constexpr int kErrVolumeLocked = -44;
constexpr int kErrBusy = -47;
constexpr int kErrDuplicateName = -48;
constexpr int kErrParam = -50;
constexpr int kErrWritePermission = -61;
constexpr int kErrNoMemory = -108;
constexpr int kErrFolderNotFound = -120;
constexpr int kErrNotAFile = -1302;
// A write past the file-size limit the process runs under (not a full disk).
constexpr int kErrFileTooLarge = -1320;
constexpr int kErrNotAFolder = -1407;
constexpr int kErrForkNotFound = -1409;
constexpr int kErrNameTooLong = -1410;
constexpr int kErrNoMoreItems = -1417;
constexpr int kErrAccessDenied = -5000;

// Node flags of CatalogInfo::nodeFlags.
constexpr std::uint16_t kNodeLocked = 0x0001;
constexpr std::uint16_t kNodeIsDirectory = 0x0010;
constexpr std::uint16_t kNodeHardLink = 0x0100;
// Finder flags of CatalogInfo::finderFlags.
constexpr std::uint16_t kFinderInvisible = 0x4000;
constexpr std::uint16_t kFinderIsAlias = 0x8000;
// The parent id of a volume's root folder.
constexpr std::uint32_t kRootParentID = 1;

// Names one file-system node: where it was found and which node it was. A node
// replaced at the same path is a different entry, so a stale reference reads as
// missing. The path holds no symbolic link above its last component; the last one is
// a link only for references handed out by a folder listing.
struct FileRef {
    std::string path;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    // The node's creation time in nanoseconds, 0 where the file system keeps none:
    // file systems that give a freed inode number to the next file would otherwise
    // let a reference to a replaced file name the new one.
    std::uint64_t birth = 0;

    bool IsNull() const { return path.empty() && device == 0 && inode == 0; }
};

// Same device, inode and (where both are known) creation time; two null
// references are the same (nothing).
bool SameEntry(const FileRef& a, const FileRef& b);

// The creation time of the node at a path (a last symbolic link is not followed) or
// of an open descriptor, as FileRef::birth holds it.
std::uint64_t NodeBirth(const std::string& path);
std::uint64_t NodeBirth(int fd);
// True when the node found (device, inode, creation time) is the one the reference
// was made for; an unknown creation time on either side does not count.
bool IsNodeOf(const FileRef& ref, std::uint64_t device, std::uint64_t inode, std::uint64_t birth);

// The result code for a system library error number.
int ResultFromErrno(int error);

// 0 for a name that may be one path component; kErrBadName for an empty name, ".",
// "..", or a name holding "/" or NUL; kErrNameTooLong beyond the file system's limit.
int CheckEntryName(const std::string& name);

// The entry at a path (following symbolic links); it must exist.
int MakeRef(const std::string& path, FileRef& out);
// The entry of that name in a folder (following a symbolic link); it must exist.
int MakeChildRef(const FileRef& folder, const std::string& name, FileRef& out);

struct CatalogInfo {
    std::uint16_t nodeFlags = 0;
    std::uint16_t finderFlags = 0;
    std::uint32_t parentDirID = 0; // kRootParentID for a volume's root
    std::uint64_t createTime = 0; // file times (PackedFileTime.h)
    std::uint64_t modifyTime = 0;
    std::uint64_t accessTime = 0;
    std::uint64_t dataSize = 0; // 0 for a folder
    std::uint32_t fileType = 0; // 0 where the file system keeps none
    std::uint32_t creator = 0;
};

// Reads the node without following a symbolic link. When parent is given it receives
// the folder above (a root names itself).
int GetCatalogInfo(const FileRef& ref, CatalogInfo& info, FileRef* parent = nullptr);

// The entry's own name (the volume's mount path for a root), and its name as shown
// to the user (valid UTF-8).
int GetEntryName(const FileRef& ref, std::string& name);
int GetDisplayName(const FileRef& ref, std::string& name);

// Type and creator codes, kept in an extended attribute. A file system without
// extended attributes keeps none: reads answer 0 and writes are dropped.
int GetTypeAndCreator(const FileRef& ref, std::uint32_t& type, std::uint32_t& creator);
int SetTypeAndCreator(const FileRef& ref, std::uint32_t type, std::uint32_t creator);

// New entries; an existing one of that name answers kErrDuplicateName.
int CreateFile(const FileRef& folder, const std::string& name, FileRef& out);
int CreateFolder(const FileRef& folder, const std::string& name, FileRef& out);

// Removes an empty folder (kErrBusy when it is not empty).
int RemoveFolder(const FileRef& folder);
// Unlinks a file or a symbolic link itself; answers 0 or the errno of the failure.
int UnlinkFile(const FileRef& file);

// A symbolic link resolved to its final target; anything else answers itself with
// wasLink false.
int ResolveLink(const FileRef& ref, FileRef& target, bool& wasLink);

// The file: URL of an entry (percent-encoded), or empty.
std::string FileURL(const FileRef& ref);

// Lists a folder in bulk reads, in the file system's order, "." and ".." left out.
// Entries are not followed: a symbolic link is listed as itself.
class FolderIterator {
public:
    FolderIterator();
    ~FolderIterator();
    FolderIterator(const FolderIterator&) = delete;
    FolderIterator& operator=(const FolderIterator&) = delete;

    int Open(const FileRef& folder);
    // Appends at most maxCount references; answers kErrNoMoreItems once the folder is
    // exhausted (possibly together with the last references).
    int Read(std::size_t maxCount, std::vector<FileRef>& out);
    int Close();

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace Native
