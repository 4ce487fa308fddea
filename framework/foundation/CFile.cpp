/*
 * Resolves a file from a folder and name or from a path, and handles its type and creator codes.
 * The codes are read and written as a pair, so SetType and SetCreator first fetch both and put the
 * other one back unchanged.
 */
#include "framework/foundation/CFile.h"

#include "framework/foundation/CDirectory.h"
#include "framework/foundation/CString.h"
#include "framework/foundation/CSystemError.h"
#include "framework/foundation/FileLayer.h"

namespace Kalvex {

namespace {

void ThrowUnlessFile(const Native::FileRef& ref)
{
    Native::CatalogInfo info;
    // A failed lookup throws its own code here, which leaves -1302 for an entry that exists but is
    // a folder.
    RSThrow(Native::GetCatalogInfo(ref, info));
    if (info.nodeFlags & Native::kNodeIsDirectory)
        RSThrow(Native::kErrNotAFile);
}

} // namespace

CFile::CFile(const CDirectory& folder, const CString& name, bool create)
{
    Native::FileRef ref;
    RSThrow(FindOrMakeFile(folder.Ref(), ResolvedUTF8(name), create, ref));
    SetRef(ref);
}

CFile::CFile(const CString& path) : CVolEntry(path)
{
    ThrowUnlessFile(Ref());
}

CFile::~CFile() = default;

bool CFile::IsValid() const
{
    // The base version is named explicitly because this class's own IsFile returns true without
    // looking at the entry.
    return CVolEntry::IsFile();
}

void CFile::GetSignatures(unsigned int& type, unsigned int& creator) const
{
    std::uint32_t t = 0, c = 0;
    RSThrow(Native::GetTypeAndCreator(Ref(), t, c));
    type = t;
    creator = c;
}

void CFile::SetSignatures(unsigned int type, unsigned int creator)
{
    std::uint32_t t = 0, c = 0;
    // The values read are not used, but a file whose codes cannot be read throws here, before
    // anything is written.
    RSThrow(Native::GetTypeAndCreator(Ref(), t, c));
    RSThrow(Native::SetTypeAndCreator(Ref(), type, creator));
}

unsigned int CFile::GetType() const
{
    unsigned int type, creator;
    GetSignatures(type, creator);
    return type;
}

void CFile::SetType(unsigned int type)
{
    unsigned int old, creator;
    GetSignatures(old, creator);
    SetSignatures(type, creator);
}

unsigned int CFile::GetCreator() const
{
    unsigned int type, creator;
    GetSignatures(type, creator);
    return creator;
}

void CFile::SetCreator(unsigned int creator)
{
    unsigned int type, old;
    GetSignatures(type, old);
    SetSignatures(type, creator);
}

} // namespace Kalvex
