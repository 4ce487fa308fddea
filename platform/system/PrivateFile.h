#pragma once
// Small text files that only the current user may own, such as a log in a shared
// temporary folder: a symbolic link, a file of another user or a file with more
// than one link is refused, and a new file is made readable by its owner only.
#include <cstddef>

namespace Native {

constexpr int kPrivateFileRefused = -5000; // not a plain file of this user

// Appends the bytes; 0, kPrivateFileRefused, or a negative errno.
int AppendToPrivateFile(const char* path, const void* bytes, std::size_t count);

// Removes the file when it is this user's (a link itself, not what it points at);
// 0, kPrivateFileRefused, or a negative errno (-ENOENT when there is none).
int RemovePrivateFile(const char* path);

} // namespace Native
