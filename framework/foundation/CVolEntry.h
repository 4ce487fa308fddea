#pragma once
// One file-system entry, a file or a folder, held as the platform's file reference.
// Queries never throw: they answer false, 0 or an empty text. Climbing to parents
// and deleting throw the platform's code as CSystemError.

#include <cstdint>

#include "platform/system/FileSystem.h"

namespace Kalvex {

class CDirectory;
class CString;

class CVolEntry {
public:
    CVolEntry() = default;
    // The existing entry of that name in the folder; throws the platform's code.
    CVolEntry(const CDirectory& folder, const CString& name);
    // The existing entry at a POSIX path; throws the platform's code.
    explicit CVolEntry(const CString& path);
    // Holds the reference unchecked.
    explicit CVolEntry(const Native::FileRef& ref) : ref_(ref) {}
    CVolEntry(const CVolEntry&) = default;
    CVolEntry& operator=(const CVolEntry&) = default;
    virtual ~CVolEntry();

    virtual bool IsValid() const;
    virtual bool IsFile() const;
    virtual bool IsDirectory() const;
    virtual void GetPath(CString& path) const;
    virtual void GetName(CString& name) const;
    // The name split at its last "."; a leading "." does not split.
    virtual void GetNameBase(CString& base) const;
    virtual void GetNameExtension(CString& extension) const;
    // The extension as a four-character code, first character highest; 0 when it is
    // empty or longer than four characters.
    virtual unsigned int GetExtension() const;
    virtual void Reveal() const;
    virtual void GetDisplayName(CString& name) const;
    // "/" and the display names down from the volume's root; a folder's ends in "/".
    virtual void GetDisplayPath(CString& path) const;
    // Steps up to the volume's root (0 for a root).
    virtual unsigned int ParentCount() const;
    virtual CDirectory Parent() const;
    virtual void GetParent(CDirectory& parent) const;
    // File times (PackedFileTime.h); all 0 when the entry cannot be read.
    virtual void GetTimes(std::uint64_t& create, std::uint64_t& modify, std::uint64_t& access) const;
    virtual std::uint64_t GetCreateTime() const;
    virtual std::uint64_t GetModifyTime() const;
    virtual std::uint64_t GetAccessTime() const;
    // A folder with everything in it; a file through UnsafeDelete. Links are removed
    // themselves, never followed.
    virtual void Delete();

    CString Path() const;
    CString Name() const;
    CString NameBase() const;
    CString NameExtension() const;
    CString DisplayName() const;
    CString DisplayPath() const;
    // Removes a folder only when it is empty; unlinks a file (throwing the system
    // library's error number).
    void UnsafeDelete();

    bool Equals(const CVolEntry& other) const { return Native::SameEntry(ref_, other.ref_); }

    const Native::FileRef& Ref() const { return ref_; }
    void SetRef(const Native::FileRef& ref) { ref_ = ref; }

private:
    Native::FileRef ref_;
};

} // namespace Kalvex
