#pragma once
// Scratch files that hold the user's data for the life of a process (swap files):
// made exclusively, never through a link, readable and writable by their owner only.
#include <string>

#include "platform/system/FileSystem.h"

namespace Native {

// Makes a new empty file of that name in the folder with mode 0600. An entry of
// that name already there, a link included, answers kErrDuplicateName and is left
// as it was; a bad name or folder answers its code.
int CreateScratchFile(const FileRef& folder, const std::string& name, FileRef& out);

} // namespace Native
