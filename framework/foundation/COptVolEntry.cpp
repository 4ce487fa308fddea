#include "framework/foundation/COptVolEntry.h"

#include "framework/foundation/FileFunctions.h"
#include "framework/foundation/FileLayer.h"

namespace Kalvex {

namespace {

bool SplitAtDot(const CString& name, CString& base, CString& extension)
{
    const std::string text = name.GetUTF8String();
    const std::size_t dot = text.find_last_of('.');
    if (dot == std::string::npos || dot == 0)
        return false;
    base = TextFromUTF8(text.substr(0, dot));
    extension = TextFromUTF8(text.substr(dot + 1));
    return true;
}

} // namespace

COptVolEntry::COptVolEntry(const Native::FileRef& ref) : COptVolEntry(CVolEntry(ref)) {}

COptVolEntry::COptVolEntry(const CVolEntry& entry)
{
    if (!entry.IsValid())
        return;
    Native::CatalogInfo info;
    Native::FileRef parent;
    if (Native::GetCatalogInfo(entry.Ref(), info, &parent) != 0)
        return;
    SetRef(parent);
    name_ = entry.Name();
}

COptVolEntry::COptVolEntry(const CString& path)
{
    CDirectory folder;
    CString name;
    if (!PathToDirectoryAndName(path, folder, name, false))
        return;
    CDirectory::operator=(folder);
    name_ = name;
}

bool COptVolEntry::Exists() const
{
    return EntryExists(*this, name_);
}

bool COptVolEntry::IsFile() const
{
    return !Exists() || PathIsFile(Path());
}

bool COptVolEntry::IsDirectory() const
{
    return !Exists() || PathIsDirectory(Path());
}

CString COptVolEntry::Path() const
{
    CString path = CVolEntry::Path();
    if (!path.EndsWithASCII("/"))
        path.Append('/');
    path.Append(name_);
    return path;
}

CString COptVolEntry::NameBase() const
{
    CString base, extension;
    return SplitAtDot(name_, base, extension) ? base : CString();
}

CString COptVolEntry::NameExtension() const
{
    CString base, extension;
    return SplitAtDot(name_, base, extension) ? extension : CString();
}

} // namespace Kalvex
