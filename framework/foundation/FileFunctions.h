#pragma once
// Testing, finding, making, copying and opening entries by folder and name, by path
// or by platform reference. The tests, conversions, Make..., cast and alias
// functions answer false or an empty object on failure; the rest throw the
// platform's code as CSystemError. Names and paths are resolved as localisable
// texts first.

#include "framework/foundation/CDirectory.h"
#include "framework/foundation/CFile.h"
#include "framework/foundation/CString.h"

namespace Kalvex {

bool EntryExists(const CDirectory& folder, const CString& name);
bool FileExists(const CDirectory& folder, const CString& name);
bool DirectoryExists(const CDirectory& folder, const CString& name);

// True with out set when the name is an existing file (folder), or was missing and
// has been made because create is set; out is left alone otherwise.
bool MakeFile(const CDirectory& folder, const CString& name, CFile& out, bool create);
bool MakeDirectory(const CDirectory& folder, const CString& name, CDirectory& out, bool create);

bool EntryIsValid(const CVolEntry& entry);
bool FileIsValid(const CFile& file);
bool DirectoryIsValid(const CDirectory& folder);

bool PathIsValid(const CString& path);
bool PathIsFile(const CString& path);
bool PathIsDirectory(const CString& path);
bool PathToEntry(const CString& path, CVolEntry& out);
// With create, missing folders on the way are made.
bool PathToFile(const CString& path, CFile& out, bool create);
bool PathToDirectory(const CString& path, CDirectory& out, bool create);
// The folder holding the path's last component and that component; a trailing
// separator is dropped first, and a path without one names a volume's root.
bool PathToDirectoryAndName(const CString& path, CDirectory& folder, CString& name, bool create);
CFile FileFromPath(const CString& path, bool create);
CDirectory DirectoryFromPath(const CString& path, bool create);
CVolEntry EntryFromPath(const CString& path);

// False for a volume's root; otherwise true with the parent stored when asked.
bool ParentDirectory(const Native::FileRef& ref, Native::FileRef* parent);
// Climbs at most levels folders, stopping at the root; answers the steps taken.
unsigned int ParentLevel(const Native::FileRef& ref, unsigned int levels, Native::FileRef* out);

bool CastEntryTo(const CVolEntry& entry, CFile& out, bool create);
bool CastEntryTo(const CVolEntry& entry, CDirectory& out, bool create);
CFile CastEntryToFile(const CVolEntry& entry, bool create);
CDirectory CastEntryToDirectory(const CVolEntry& entry, bool create);

// A hard link or a symbolic link.
bool IsAlias(const CFile& file);
// The final target of an alias.
bool ResolveAlias(const CFile& file, CVolEntry& out);

void GetEntryFSRef(const CVolEntry& entry, Native::FileRef& ref);
bool FSRefToEntry(const Native::FileRef& ref, CVolEntry& out);
bool FSRefToFile(const Native::FileRef& ref, CFile& out);
bool FSRefToDirectory(const Native::FileRef& ref, CDirectory& out);
CVolEntry EntryFromFSRef(const Native::FileRef& ref);
CFile FileFromFSRef(const Native::FileRef& ref);
CDirectory DirectoryFromFSRef(const Native::FileRef& ref);
bool GetFSRefFromPath(const CString& path, Native::FileRef& ref);

// Only https: and file: URLs are handed to the desktop's opener.
void OpenURL(const CString& url);
// The entry's file: URL; empty for an invalid entry.
CString EntryToURL(const CVolEntry& entry);

// Copies a file's data fork, type and creator, or a folder with its contents, into
// the folder under the new name (the entry's own when empty). Without replace an
// existing file of that name is kept and an empty entry returned. Symbolic links
// are not copied (an empty entry), and a folder is never copied into itself or
// below itself (-122).
CVolEntry DuplicateEntry(const CVolEntry& entry, const CDirectory& folder, bool replace, const CString& newName);
// Copies every child of one folder into another, replacing files of the same name.
void CopyDirectoryContents(const CDirectory& from, const CDirectory& to);
// Opens the document with the application; nothing is reported.
void OpenFileWithApplication(const CVolEntry& document, const CVolEntry& application, bool defaultLaunch);

} // namespace Kalvex
