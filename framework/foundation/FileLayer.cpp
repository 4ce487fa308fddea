#include "framework/foundation/FileLayer.h"

namespace Kalvex {

namespace {

int FindOrMake(const Native::FileRef& folder, const std::string& name, bool create, bool wantFolder,
               Native::FileRef& out)
{
    Native::FileRef ref;
    int result = Native::MakeChildRef(folder, name, ref);
    if (result == Native::kErrNotFound && create)
        result = wantFolder ? Native::CreateFolder(folder, name, ref) : Native::CreateFile(folder, name, ref);
    if (result != 0)
        return result;
    Native::CatalogInfo info;
    if (const int read = Native::GetCatalogInfo(ref, info))
        return read;
    const bool isFolder = (info.nodeFlags & Native::kNodeIsDirectory) != 0;
    if (isFolder != wantFolder)
        return wantFolder ? Native::kErrNotAFolder : Native::kErrNotAFile;
    out = ref;
    return 0;
}

} // namespace

CString TextFromUTF8(const std::string& text)
{
    CString result;
    if (!text.empty())
        result.AssignUTF8(reinterpret_cast<const unsigned char*>(text.data()), static_cast<unsigned int>(text.size()));
    return result;
}

std::string ResolvedUTF8(const CString& text)
{
    CString resolved(text);
    resolved.ConvertTokstring();
    return resolved.GetUTF8String();
}

int FindOrMakeFile(const Native::FileRef& folder, const std::string& name, bool create, Native::FileRef& out)
{
    return FindOrMake(folder, name, create, false, out);
}

int FindOrMakeFolder(const Native::FileRef& folder, const std::string& name, bool create, Native::FileRef& out)
{
    return FindOrMake(folder, name, create, true, out);
}

bool IsFolderNode(const Native::FileRef& ref)
{
    Native::CatalogInfo info;
    return Native::GetCatalogInfo(ref, info) == 0 && (info.nodeFlags & Native::kNodeIsDirectory) != 0;
}

} // namespace Kalvex
