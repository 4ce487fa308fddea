#pragma once
// Temporary files beside the files they replace. A temporary is named
// ".NAME" MARKER "PID-XXXXXX" (NAME the target's name, cut to leave room for the rest) and
// is made new, mode 0600, never through a link, and locked (flock, exclusive) before its
// name is handed out: it stays its maker's for as long as the descriptor is open, in
// this process or in any other, on this machine or another sharing the folder. A
// temporary whose lock can be taken is abandoned. Nothing here throws: failures answer
// -1 with errno set.
#include <functional>
#include <string>

namespace TempFiles {

// The temporary's path beside `path`, less its last six characters.
std::string Prefix(const std::string& path, const std::string& marker);

// Whether a name in a folder is a temporary of the marker's. What follows the six
// characters, if anything, goes to *suffix (a name with a suffix is a temporary only
// when suffix is given); the process id in the name to *pid.
bool IsTemporaryName(const std::string& name, const std::string& marker, std::string* suffix = nullptr,
                     int* pid = nullptr);

// Whether a name is one that Make gives a temporary (of any process, without a suffix)
// beside a file named `target` in the same folder.
bool IsTemporaryOf(const std::string& name, const std::string& target, const std::string& marker);

// The name of the file a temporary of the marker's was made beside, when the
// temporary's name holds it whole (not cut to fit); false otherwise.
bool TargetName(const std::string& name, const std::string& marker, std::string* target);

// Makes and locks a new temporary beside path; answers its open descriptor (read and
// write, close-on-exec) and its path in *made, or -1 with errno set. Keep the descriptor
// open while the temporary is needed: closing it lets the next clean-up remove it.
int Make(const std::string& path, const std::string& marker, std::string* made);

// Gives the caller's own new file the mode. A file system that takes no modes (a FAT
// stick, through FUSE or not) keeps the one it gives every file: chmod fails there (with
// ENOSYS, EOPNOTSUPP, or EPERM for a file the caller owns), which is no reason not to
// write the file, and answers 0 all the same.
int SetMode(int fd, unsigned mode);

// The same for a file of another kind: a new file from a pattern that ends in six X
// (replaced in *pattern by the name made), or of exactly the path given.
int MakeFromPattern(std::string* pattern);
int MakeExact(const std::string& path);

// A temporary folder, the same way: made new (mode 0700) from a pattern that ends in six X
// (replaced in *pattern by the name made) and locked (flock on the folder itself) before
// its name is handed out; answers its descriptor (read only, close-on-exec), or -1 with
// errno set. It is its maker's while the descriptor is open.
int MakeFolderFromPattern(std::string* pattern);

// Removes the folder at path that the descriptor holds open: what is in it first, depth
// first, each link or other special file removed itself, never followed or opened.
// Answers 0, or -1 with errno set when something could not be removed (what could is
// gone); a folder that path no longer names is left alone.
int RemoveFolder(const std::string& path, int fd);

// Removes from the folder the marker's temporary folders (names without a suffix) that
// are abandoned: this user's, their lock free.
void RemoveAbandonedFolders(const std::string& folder, const std::string& marker);

// Opens and locks the file named `name` in the folder (an open descriptor of it) when
// it is a regular file of this user whose lock no one holds; answers the descriptor,
// or -1. The caller may then remove it while the lock is held, and closes it.
int TakeAbandoned(int folder, const std::string& name);

// Removes from the folder the marker's temporaries (names without a suffix) that are
// abandoned, but those for which keep answers true. Keep is asked once the temporary is
// found abandoned, holding its lock: its maker is gone (or done with it), and has done all it ever will.
void RemoveAbandoned(const std::string& folder, const std::string& marker,
                     const std::function<bool(const std::string&)>& keep = {});

// Renames what is at path (a link itself, not what it leads to; never a folder) to
// `aside`, a name in the same folder, where a replacement keeps the old file until it is
// done: unlike a second link, this works wherever the rename over the file does. With
// lock given, a regular file is opened and locked first and the descriptor goes to
// *lock (-1 when it cannot be opened), so that no clean-up takes it for abandoned while
// the replacement runs. Answers 1 when the file was set aside, 0 when there is no file
// at path (or a folder), -1 with errno set.
int SetAside(const std::string& path, const std::string& aside, int* lock = nullptr);

// Undoes the replacement of path: the file set aside takes its name back, or, with no
// aside (there was no file before), the new regular file at path is removed. Answers 0,
// or -1 with errno set.
int PutBack(const std::string& path, const std::string& aside);

// Settles a replacement a killed run left between its renames: the regular file set
// aside goes when something holds path's name, and takes the name back when nothing
// does. Answers 0, or -1 with errno set (path cannot be looked at, the rename failed).
int Settle(const std::string& path, const std::string& aside);

} // namespace TempFiles
