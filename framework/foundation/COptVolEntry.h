#pragma once
// An entry given by its folder and name that need not exist yet.

#include "framework/foundation/CDirectory.h"
#include "framework/foundation/CString.h"

namespace Kalvex {

class COptVolEntry : public CDirectory {
public:
    COptVolEntry() = default;
    // Taken as given, without resolution.
    COptVolEntry(const CDirectory& folder, const CString& name) : CDirectory(folder), name_(name) {}
    // The reference's folder and name; both empty when it cannot be read.
    explicit COptVolEntry(const Native::FileRef& ref);
    // A valid entry's folder and name; both empty otherwise.
    explicit COptVolEntry(const CVolEntry& entry);
    // Split from the path without making anything; both empty when that fails.
    explicit COptVolEntry(const CString& path);

    bool Exists() const;
    // For a missing entry both answer true: it may yet become either.
    bool IsFile() const override;
    bool IsDirectory() const override;
    // The folder's path, "/", then the name.
    CString Path() const;
    // The name split at its last "." that is not its first character; both empty
    // without one.
    CString NameBase() const;
    CString NameExtension() const;

    const CString& EntryName() const { return name_; }
    const CDirectory& Folder() const { return *this; }

private:
    CString name_;
};

} // namespace Kalvex
