/*
 * Creates an empty scratch file in a checked folder and reports its path and identity through out;
 * the descriptor is closed before returning.
 */
#include "platform/system/ScratchFile.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Native {

int CreateScratchFile(const FileRef& folder, const std::string& name, FileRef& out)
{
    if (const int result = CheckEntryName(name))
        return result;
    // The C calls stop at the first NUL, so a path with one inside would name a different folder.
    if (folder.path.empty() || folder.path.find('\0') != std::string::npos)
        return kErrFolderNotFound;
    struct stat st {};
    if (stat(folder.path.c_str(), &st) != 0)
        return errno == ENOENT ? kErrFolderNotFound : ResultFromErrno(errno);
    if (!S_ISDIR(st.st_mode))
        return kErrFolderNotFound;
    const std::string path = folder.path.back() == '/' ? folder.path + name : folder.path + "/" + name;
    // O_EXCL refuses any entry already there, a dangling link included, so nothing
    // another process placed under the name is ever opened or emptied.
    const int fd = open(path.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
    if (fd < 0)
        return ResultFromErrno(errno);
    struct stat made {};
    int result = kFileNoError;
    // The umask can only take bits away: under 0200 the file comes out 0400, and fchmod restores
    // 0600.
    if (fstat(fd, &made) != 0) {
        result = ResultFromErrno(errno);
    } else if ((made.st_mode & 0777) != 0600 && fchmod(fd, 0600) != 0) {
        result = ResultFromErrno(errno);
    }
    // On failure out stays untouched.
    if (result == kFileNoError) {
        out.path = path;
        out.device = static_cast<std::uint64_t>(made.st_dev);
        out.inode = static_cast<std::uint64_t>(made.st_ino);
        out.birth = NodeBirth(fd);
    } else {
        // Left behind, the empty file would make a retry under this name fail as a duplicate.
        unlink(path.c_str());
    }
    close(fd);
    return result;
}

} // namespace Native
