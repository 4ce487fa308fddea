#pragma once
// Special folders by four-character folder type, on the freedesktop layout:
// preferences in the user's config folder, temporary items and start-up clean-up in a
// private folder of the user's (mode 0700, refused unless it is the user's own). The
// temporary items are the process's own, in a folder of that private one that no other
// run shares.

#include <cstdint>
#include <string>

#include "platform/system/FileSystem.h"

namespace Native {

// Stands in for the system folder.
constexpr const char* kSystemFolderPath = "/usr";

// A folder type from its four characters, the first in the highest byte.
constexpr std::uint32_t FolderType(const char (&c)[5])
{
    return (std::uint32_t(std::uint8_t(c[0])) << 24) | (std::uint32_t(std::uint8_t(c[1])) << 16)
        | (std::uint32_t(std::uint8_t(c[2])) << 8) | std::uint32_t(std::uint8_t(c[3]));
}

enum class FolderDomain { kAppropriate, kUser, kLocal };

// The folder of that type, on the given volume or (volume 0) where it belongs.
// With create a missing folder is made. kErrNotFound for a type this system has no
// folder for, or a folder that does not exist.
int FindFolder(short volume, std::uint32_t folderType, FolderDomain domain, bool create, FileRef& out);

// Why the user's private temporary folder ($TMPDIR/kalvex-UID) is refused, naming it and
// saying how to mend it: a link, not a folder, or another user's. Empty when it is not
// refused (or not there yet), so that a failure to use it has another reason.
std::string PrivateFolderRefusal();

// The process's temporary items ('temp'), each folder of them made on first use,
// ".TemporaryItems.run-PID-XXXXXX" in the private folder, and held by a lock while the
// process lives: they go here, with everything in them (links and other special files
// removed themselves, never followed), and at the latest when the process ends; a later
// process removes those whose lock is free (a killed one's) when it makes its own.
void ReleaseRunFolders();

// Done with a folder FindFolder answered: when it is one kept at the top of another
// volume (the user's folder there, or one below it) and nothing is left in it, it goes,
// and so does the user's folder there once empty, so that no run leaves them behind on
// the user's volume. Any other folder stays.
void ReleaseFolder(const FileRef& folder);

} // namespace Native
