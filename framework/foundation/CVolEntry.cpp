/*
 * Answers questions about one file-system entry by asking the platform afresh; the object keeps
 * nothing but the reference, so two calls may differ when the disk changes between them. The text
 * queries are virtual functions that fill an argument, and the value forms reach those through
 * Returned, so an override changes both. Climbing rests on GetParent and ParentCount, which throw
 * where the plain queries give an empty answer, and the display path is built on that climb.
 */
#include "framework/foundation/CVolEntry.h"

#include "framework/foundation/CDirectory.h"
#include "framework/foundation/CString.h"
#include "framework/foundation/CSystemError.h"
#include "framework/foundation/FileLayer.h"
#include "platform/system/Launcher.h"

namespace Kalvex {

namespace {

// Platform paths are read through a buffer of this size.
constexpr std::size_t kPathBufferSize = 4096;

bool ReadCatalog(const Native::FileRef& ref, Native::CatalogInfo& info)
{
    return Native::GetCatalogInfo(ref, info) == 0;
}

void SplitName(const std::string& name, std::string& base, std::string& extension)
{
    // The last dot splits: "archive.tar.gz" gives "archive.tar" and "gz", while ".profile" stays
    // whole with no extension. A closing dot, as in "name.", leaves the extension empty.
    const std::size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || dot == 0) {
        base = name;
        extension.clear();
        return;
    }
    base = name.substr(0, dot);
    extension = name.substr(dot + 1);
}

// The value form of a getter that fills its argument; the call stays virtual.
CString Returned(const CVolEntry& entry, void (CVolEntry::*get)(CString&) const)
{
    CString text;
    (entry.*get)(text);
    return text;
}

} // namespace

CVolEntry::CVolEntry(const CDirectory& folder, const CString& name)
{
    RSThrow(Native::MakeChildRef(folder.Ref(), ResolvedUTF8(name), ref_));
}

CVolEntry::CVolEntry(const CString& path)
{
    RSThrow(Native::MakeRef(ResolvedUTF8(path), ref_));
}

CVolEntry::~CVolEntry() = default;

bool CVolEntry::IsValid() const
{
    Native::CatalogInfo info;
    return ReadCatalog(ref_, info);
}

bool CVolEntry::IsFile() const
{
    Native::CatalogInfo info;
    return ReadCatalog(ref_, info) && (info.nodeFlags & Native::kNodeIsDirectory) == 0;
}

bool CVolEntry::IsDirectory() const
{
    Native::CatalogInfo info;
    return ReadCatalog(ref_, info) && (info.nodeFlags & Native::kNodeIsDirectory) != 0;
}

void CVolEntry::GetPath(CString& path) const
{
    Native::CatalogInfo info;
    // A path of 4096 bytes or more is answered as empty, not cut short, so the longest one
    // returned has 4095 bytes.
    if (!ReadCatalog(ref_, info) || ref_.path.size() >= kPathBufferSize) {
        path.Clear();
        return;
    }
    path = TextFromUTF8(ref_.path);
}

void CVolEntry::GetName(CString& name) const
{
    std::string text;
    if (Native::GetEntryName(ref_, text) != 0)
        text.clear();
    name = TextFromUTF8(text);
}

void CVolEntry::GetNameBase(CString& base) const
{
    std::string name, b, e;
    if (Native::GetEntryName(ref_, name) != 0)
        name.clear();
    SplitName(name, b, e);
    base = TextFromUTF8(b);
}

void CVolEntry::GetNameExtension(CString& extension) const
{
    std::string name, b, e;
    if (Native::GetEntryName(ref_, name) != 0)
        name.clear();
    SplitName(name, b, e);
    extension = TextFromUTF8(e);
}

unsigned int CVolEntry::GetExtension() const
{
    const std::string extension = NameExtension().GetUTF8String();
    // Each character takes one byte from the top: "txt" gives 0x74 << 24, 0x78 << 16 and 0x74 <<
    // 8, together 0x74787400, with the unused low byte 0. The index counts characters rather than
    // UTF-8 bytes, so an accented letter uses up one place but leaves it 0.
    unsigned int code = 0;
    int index = 0;
    for (std::size_t i = 0; i < extension.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(extension[i]);
        if ((byte & 0xC0) == 0x80)
            continue; // inside a character
        // A fifth character has no place left, so the whole code is 0 rather than a cut one.
        if (index == 4)
            return 0;
        // Only printable ASCII characters fill their byte.
        if (byte >= 32 && byte <= 126)
            code |= static_cast<unsigned int>(byte) << (8 * (3 - index));
        ++index;
    }
    return code;
}

void CVolEntry::Reveal() const
{
    Native::RevealEntry(ref_);
}

void CVolEntry::GetDisplayName(CString& name) const
{
    std::string text;
    if (Native::GetDisplayName(ref_, text) == 0) {
        name = TextFromUTF8(text);
        return;
    }
    GetName(name);
}

void CVolEntry::GetDisplayPath(CString& path) const
{
    // For a file b in /a there are two steps. Pass 0 gives "b", pass 1 puts "/" and then "a" in
    // front for "a/b", and the root's path completes "/a/b". A folder also gets the slash in pass
    // 0, hence "/a/b/". A root takes no pass and gives its path alone.
    const unsigned int steps = ParentCount();
    const bool isFolder = IsDirectory();
    CString text;
    CVolEntry current(*this);
    for (unsigned int pass = 0; pass < steps; ++pass) {
        if (pass > 0 || isFolder)
            text = CString("/", text);
        text = CString(current.DisplayName(), text);
        current = current.Parent();
    }
    CString root = current.Path();
    if (!root.EndsWithASCII("/"))
        root.Append('/');
    // Assigned last, so path keeps its old text if ParentCount or Parent throws.
    path = CString(root, text);
}

unsigned int CVolEntry::ParentCount() const
{
    unsigned int steps = 0;
    Native::FileRef at = ref_;
    for (;;) {
        Native::CatalogInfo info;
        Native::FileRef parent;
        RSThrow(Native::GetCatalogInfo(at, info, &parent));
        // Tested before the step is counted, so a root gives 0 and an entry directly in it 1.
        if (info.parentDirID == Native::kRootParentID)
            return steps;
        at = parent;
        ++steps;
    }
}

CDirectory CVolEntry::Parent() const
{
    CDirectory parent;
    GetParent(parent);
    return parent;
}

void CVolEntry::GetParent(CDirectory& parent) const
{
    Native::CatalogInfo info;
    Native::FileRef above;
    RSThrow(Native::GetCatalogInfo(ref_, info, &above));
    // A root is its own parent, so a loop that climbs with this needs ParentCount to know when to
    // stop.
    parent = CDirectory(info.parentDirID == Native::kRootParentID ? ref_ : above);
}

void CVolEntry::GetTimes(std::uint64_t& create, std::uint64_t& modify, std::uint64_t& access) const
{
    Native::CatalogInfo info;
    if (!ReadCatalog(ref_, info)) {
        create = modify = access = 0;
        return;
    }
    create = info.createTime;
    modify = info.modifyTime;
    access = info.accessTime;
}

std::uint64_t CVolEntry::GetCreateTime() const
{
    // Left unset because GetTimes fills all three whether or not the entry can be read; an
    // override must do the same.
    std::uint64_t create, modify, access;
    GetTimes(create, modify, access);
    return create;
}

std::uint64_t CVolEntry::GetModifyTime() const
{
    std::uint64_t create, modify, access;
    GetTimes(create, modify, access);
    return modify;
}

std::uint64_t CVolEntry::GetAccessTime() const
{
    std::uint64_t create, modify, access;
    GetTimes(create, modify, access);
    return access;
}

void CVolEntry::Delete()
{
    // The node itself decides, so a link to a folder is removed, not descended.
    Native::CatalogInfo info;
    if (ReadCatalog(ref_, info) && (info.nodeFlags & Native::kNodeIsDirectory)) {
        CDirectory(ref_).Delete();
        return;
    }
    UnsafeDelete();
}

CString CVolEntry::Path() const
{
    return Returned(*this, &CVolEntry::GetPath);
}

CString CVolEntry::Name() const
{
    return Returned(*this, &CVolEntry::GetName);
}

CString CVolEntry::NameBase() const
{
    return Returned(*this, &CVolEntry::GetNameBase);
}

CString CVolEntry::NameExtension() const
{
    return Returned(*this, &CVolEntry::GetNameExtension);
}

CString CVolEntry::DisplayName() const
{
    return Returned(*this, &CVolEntry::GetDisplayName);
}

CString CVolEntry::DisplayPath() const
{
    return Returned(*this, &CVolEntry::GetDisplayPath);
}

void CVolEntry::UnsafeDelete()
{
    Native::CatalogInfo info;
    // An entry that cannot be read takes the file call below, and the code of that call decides
    // whether this throws.
    if (ReadCatalog(ref_, info) && (info.nodeFlags & Native::kNodeIsDirectory)) {
        RSThrow(Native::RemoveFolder(ref_));
        return;
    }
    RSThrow(Native::UnlinkFile(ref_));
}

} // namespace Kalvex
