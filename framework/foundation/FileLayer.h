#pragma once
// Shared steps of the file classes: text crossing into and out of the platform
// (names and paths handed in are resolved as localisable texts and go in UTF-8),
// and finding or making an entry of a kind in a folder.

#include <string>

#include "framework/foundation/CString.h"
#include "platform/system/FileSystem.h"

namespace Kalvex {

CString TextFromUTF8(const std::string& text);
// The text after localisable-text resolution, in UTF-8.
std::string ResolvedUTF8(const CString& text);

// The file (folder) of that name in the folder, made when it is missing and create
// is set. Answers 0, Native::kErrNotAFile (kErrNotAFolder) when the entry is of the other
// kind, or the platform's code.
int FindOrMakeFile(const Native::FileRef& folder, const std::string& name, bool create, Native::FileRef& out);
int FindOrMakeFolder(const Native::FileRef& folder, const std::string& name, bool create, Native::FileRef& out);

// Whether the node is a folder; false when it cannot be read.
bool IsFolderNode(const Native::FileRef& ref);

} // namespace Kalvex
