#pragma once
// The files the host reads and its own small files. Every read is of a regular file
// only, opened without waiting (a FIFO or a device is refused, never read), with a
// length cap checked before and while reading. The host's own files (sidecar, state)
// are not read through links and are written 0600 through a temporary file beside them.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

struct stat;

namespace Host {

// The file's bytes, or nothing when it does not exist. Throws HostFailure for a link,
// anything but a plain file, a file longer than maxBytes, or a read error.
std::optional<std::string> ReadPrivateFile(const std::string& path, std::size_t maxBytes);

// A file the user names (an image, settings): links are followed. Throws HostFailure
// naming the path when it is missing, not a regular file, longer than maxBytes, or
// unreadable. `watch`, when given, sees the bytes read so far with the file's length:
// the first headBytes (fewer in a shorter file) before anything else is read, then all
// of them again after each further read, so that it may refuse the file (by throwing)
// as soon as what has come shows it is wrong.
std::string ReadInputFile(const std::string& path, std::size_t maxBytes, std::size_t headBytes = 0,
                          const std::function<void(const std::string&, std::uint64_t)>& watch = {});

// Replaces the file atomically with the bytes, mode 0600 (or the given mode). Throws
// HostFailure when the path is a link or the write fails; the old file then stays.
void WriteFileAtomically(const std::string& path, const std::string& bytes, unsigned mode = 0600);

// Makes the folder and its missing parents (mode 0700 for the ones made).
void MakeFolders(const std::string& path);

// A folder of the user's own that only the user may write, where the host keeps what it
// trusts: made (mode 0700, with its missing parents) when `make` is set. Throws
// HostFailure naming it and saying how to mend it when it is a link, not a folder,
// another user's, or one its group or others may write, as then what is in it may not
// be the host's own. Answers false when it does not exist and is not to be made.
bool CheckPrivateFolder(const std::string& path, bool make);

// Why a file, as lstat shows it, is not one the host may act on in a place only the
// user's own files should be (its private folder, a folder lock's name): a link, not a
// regular file, another user's, or a file with another name too; null when it is the
// user's own regular file with one name.
const char* NotOwnFile(const struct stat& st);

// Whether two paths name one file: the same name in the same folder, or one file
// under two names.
bool SameFile(const std::string& a, const std::string& b);

// The folder of a path ("." for a bare name) and its last part.
std::string FolderOf(const std::string& path);
std::string BaseName(const std::string& path);
// The path of a name in a folder.
std::string Join(const std::string& folder, const std::string& name);
// The folder's real path (links and dots resolved), or nothing with errno set.
std::optional<std::string> RealFolder(const std::string& folder);

} // namespace Host
