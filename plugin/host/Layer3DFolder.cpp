#include "plugin/host/Layer3DFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/exchange/Return3DLayer.h"
#include "framework/foundation/CSystemError.h"
#include "platform/system/FileSystem.h"

namespace Project {

namespace {

// The system library's error as the file layer's result code, which the framework's
// alert puts in words.
[[noreturn]] void ThrowErrno(int error)
{
    const int code = Native::ResultFromErrno(error);
    throw Kalvex::CSystemError(code != 0 ? code : Native::kErrIO);
}

} // namespace

std::filesystem::path PrepareLayer3DFolder(const std::filesystem::path& temporaryItems)
{
    const std::filesystem::path folder = temporaryItems / Tavolin::kLayer3DFolderName;
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        ThrowErrno(errno);
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0)
        ThrowErrno(errno);
    // A file or a link in its place is in the way; another user could otherwise have
    // the export written where they choose.
    if (!S_ISDIR(info.st_mode))
        throw Kalvex::CSystemError(Native::kErrDuplicateName);
    if (info.st_uid != ::geteuid())
        throw Kalvex::CSystemError(Native::kErrAccessDenied);
    if ((info.st_mode & 0777) != 0700 && ::chmod(folder.c_str(), 0700) != 0)
        ThrowErrno(errno);
    return folder;
}

} // namespace Project
