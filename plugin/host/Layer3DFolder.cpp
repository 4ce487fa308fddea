#include "plugin/host/Layer3DFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/exchange/Return3DLayer.h"
#include "framework/foundation/CSystemError.h"

namespace Project {

std::filesystem::path PrepareLayer3DFolder(const std::filesystem::path& privateTemp)
{
    const std::filesystem::path folder = privateTemp / Tavolin::kLayer3DFolderName;
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw Kalvex::CSystemError(errno);
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0)
        throw Kalvex::CSystemError(errno);
    // Another user could otherwise have the export written where they choose.
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        throw Kalvex::CSystemError(EPERM);
    if ((info.st_mode & 0777) != 0700 && ::chmod(folder.c_str(), 0700) != 0)
        throw Kalvex::CSystemError(errno);
    return folder;
}

} // namespace Project
