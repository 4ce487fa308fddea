#pragma once
// A file entry with its type and creator codes.

#include "framework/foundation/CVolEntry.h"

namespace Kalvex {

class CDirectory;

class CFile : public CVolEntry {
public:
    CFile() = default;
    // The file of that name in the folder: a folder there throws -1302; a missing
    // file is made when create is set, else its code is thrown.
    CFile(const CDirectory& folder, const CString& name, bool create);
    // The file at a path; a folder there throws -1302.
    explicit CFile(const CString& path);
    // Holds the reference unchecked.
    explicit CFile(const Native::FileRef& ref) : CVolEntry(ref) {}
    CFile(const CFile&) = default;
    CFile& operator=(const CFile&) = default;
    ~CFile() override;

    // The entry exists and is not a folder.
    bool IsValid() const override;
    bool IsFile() const override { return true; }
    bool IsDirectory() const override { return false; }

    // The codes throw the platform's code; a file system that keeps none reads 0.
    virtual void GetSignatures(unsigned int& type, unsigned int& creator) const;
    virtual void SetSignatures(unsigned int type, unsigned int creator);
    virtual unsigned int GetType() const;
    virtual void SetType(unsigned int type);
    virtual unsigned int GetCreator() const;
    virtual void SetCreator(unsigned int creator);
};

} // namespace Kalvex
