/*
 * Turns names and paths into files and folders, creating them on request, and copies entries and
 * whole folder trees. Incoming text is first resolved to UTF-8, then looked up as a platform
 * reference; SplitPath and DirectoryAtPath call each other to find or make the folders on the way.
 * DuplicateNamed and CopyDirectoryContents likewise call each other to work through a tree. The
 * path lookups report failure as false, while climbing and copying throw the platform's code.
 */
#include "framework/foundation/FileFunctions.h"

#include "framework/foundation/CException.h"
#include "framework/foundation/CFileContainer.h"
#include "framework/foundation/CSystemError.h"
#include "framework/foundation/CVolume.h"
#include "framework/foundation/FileLayer.h"
#include "platform/system/Launcher.h"

namespace Kalvex {

namespace {

constexpr int kErrBadMove = -122;

bool ReadCatalog(const Native::FileRef& ref, Native::CatalogInfo& info)
{
    return Native::GetCatalogInfo(ref, info) == 0;
}

bool IsLinkNode(const Native::FileRef& ref)
{
    // Only the alias flag counts here, so a hard link is copied like an ordinary file, though
    // IsAlias reports it too.
    Native::CatalogInfo info;
    return ReadCatalog(ref, info) && (info.finderFlags & Native::kFinderIsAlias) != 0;
}

bool EntryAt(const std::string& path, Native::FileRef& ref)
{
    return Native::MakeRef(path, ref) == 0;
}

bool FileAt(const std::string& path, CFile& out)
{
    Native::FileRef ref;
    if (!EntryAt(path, ref) || IsFolderNode(ref))
        return false;
    out = CFile(ref);
    return true;
}

bool FolderAt(const std::string& path, CDirectory& out)
{
    Native::FileRef ref;
    if (!EntryAt(path, ref) || !IsFolderNode(ref))
        return false;
    out = CDirectory(ref);
    return true;
}

bool MakeFileNamed(const CDirectory& folder, const std::string& name, CFile& out, bool create)
{
    Native::FileRef ref;
    if (FindOrMakeFile(folder.Ref(), name, create, ref) != 0)
        return false;
    out = CFile(ref);
    return true;
}

bool MakeFolderNamed(const CDirectory& folder, const std::string& name, CDirectory& out, bool create)
{
    Native::FileRef ref;
    if (FindOrMakeFolder(folder.Ref(), name, create, ref) != 0)
        return false;
    out = CDirectory(ref);
    return true;
}

// Declared early because this and DirectoryAtPath call each other.
bool SplitPath(const std::string& path, CDirectory& folder, std::string& name, bool create);

bool DirectoryAtPath(const std::string& path, CDirectory& out, bool create)
{
    if (FolderAt(path, out))
        return true;
    if (!create)
        return false;
    // With only /a present, "/a/b/c" fails the lookup and splits to "/a/b", which comes back here
    // and splits to "/a". That one is found, so b is made in it and then c in b. Each split
    // shortens the path, which ends the recursion. Folders made before a later failure stay.
    CDirectory parent;
    std::string name;
    return SplitPath(path, parent, name, true) && MakeFolderNamed(parent, name, out, true);
}

bool SplitPath(const std::string& resolved, CDirectory& folder, std::string& name, bool create)
{
    if (resolved.empty())
        return false;
    // One slash anywhere makes this a slash path, in which colons are ordinary characters;
    // otherwise colons separate.
    const char separator = resolved.find('/') != std::string::npos ? '/' : ':';
    std::string path = resolved;
    // Drops one closing separator, so "/a/b/" splits like "/a/b" and the name is not empty.
    if (path.back() == separator)
        path.pop_back();
    const std::size_t at = path.find_last_of(separator);
    if (at != std::string::npos) {
        // A separator at the very start means the root: "/tmp" gives "/" and "tmp", where the part
        // before it would be empty.
        const std::string folderPath = at == 0 ? std::string(1, '/') : path.substr(0, at);
        CDirectory found;
        if (!DirectoryAtPath(folderPath, found, create))
            return false;
        folder = found;
        name = path.substr(at + 1);
        return true;
    }
    // No separator: the path names a volume.
    try {
        // These steps report failure by throwing, but callers expect false, so the catch below
        // turns one into the other. On success the folder is the volume's root and the name is
        // empty.
        Native::FileRef ref;
        RSThrow(Native::MakeRef(path, ref));
        const CVolume volume{CVolEntry(ref)};
        if (!volume.IsOnline())
            return false;
        folder = volume.Root();
        name.clear();
        return true;
    } catch (const CException&) {
        return false;
    }
}

// Whether the folder is the ancestor or lies somewhere below it.
bool IsWithin(const Native::FileRef& folder, const Native::FileRef& ancestor)
{
    // Starts with the folder itself, so a folder counts as within itself. A level that cannot be
    // read ends the climb with false, as the root does.
    Native::FileRef at = folder;
    for (;;) {
        if (Native::SameEntry(at, ancestor))
            return true;
        Native::CatalogInfo info;
        Native::FileRef parent;
        if (Native::GetCatalogInfo(at, info, &parent) != 0 || info.parentDirID == Native::kRootParentID)
            return false;
        at = parent;
    }
}

CVolEntry DuplicateNamed(const CVolEntry& entry, const CDirectory& folder, bool replace, const std::string& name)
{
    // A link is not copied, so a copy never reaches out of the tree through one.
    if (IsLinkNode(entry.Ref()))
        return CVolEntry();
    if (IsFolderNode(entry.Ref())) {
        // Refused before anything is made: copying /a into /a/b would put the copy inside the tree
        // still being copied, and it would keep meeting itself.
        if (IsWithin(folder.Ref(), entry.Ref()))
            RSThrow(kErrBadMove);
        Native::FileRef made;
        // An existing folder of that name is reused and the contents merged into it; replace is
        // not consulted, and files inside are replaced.
        RSThrow(FindOrMakeFolder(folder.Ref(), name, true, made));
        CopyDirectoryContents(CDirectory(entry.Ref()), CDirectory(made));
        return CDirectory(made);
    }
    // A search without creating, so that a refusal leaves no new file behind.
    Native::FileRef existing;
    const bool exists = FindOrMakeFile(folder.Ref(), name, false, existing) == 0;
    if (exists && !replace)
        return CVolEntry();
    // Copying a file onto itself would first cut it to nothing.
    if (exists && Native::SameEntry(existing, entry.Ref()))
        return CFile(existing);
    const CFile source(entry.Ref());
    // The source is opened first; if that throws, no target has been made.
    CFileContainer from(source, kFileAccess_Read, kFilePort_Data, 0);
    Native::FileRef made;
    RSThrow(FindOrMakeFile(folder.Ref(), name, true, made));
    CFile target(made);
    CFileContainer to(target, kFileAccess_ReadWrite, kFilePort_Data, 0);
    unsigned int type = 0, creator = 0;
    source.GetSignatures(type, creator);
    target.SetSignatures(type, creator);
    Copy(to, from);
    return target;
}

} // namespace

bool EntryExists(const CDirectory& folder, const CString& name)
{
    // A default directory stands for no folder and answers false without a lookup.
    if (folder.Equals(CDirectory()))
        return false;
    Native::FileRef ref;
    return Native::MakeChildRef(folder.Ref(), ResolvedUTF8(name), ref) == 0;
}

bool FileExists(const CDirectory& folder, const CString& name)
{
    if (folder.Equals(CDirectory()))
        return false;
    Native::FileRef ref;
    return Native::MakeChildRef(folder.Ref(), ResolvedUTF8(name), ref) == 0 && !IsFolderNode(ref);
}

bool DirectoryExists(const CDirectory& folder, const CString& name)
{
    if (folder.Equals(CDirectory()))
        return false;
    Native::FileRef ref;
    return Native::MakeChildRef(folder.Ref(), ResolvedUTF8(name), ref) == 0 && IsFolderNode(ref);
}

bool MakeFile(const CDirectory& folder, const CString& name, CFile& out, bool create)
{
    return MakeFileNamed(folder, ResolvedUTF8(name), out, create);
}

bool MakeDirectory(const CDirectory& folder, const CString& name, CDirectory& out, bool create)
{
    return MakeFolderNamed(folder, ResolvedUTF8(name), out, create);
}

bool EntryIsValid(const CVolEntry& entry)
{
    return entry.IsValid();
}
bool FileIsValid(const CFile& file)
{
    return file.IsValid();
}
bool DirectoryIsValid(const CDirectory& folder)
{
    return folder.IsValid();
}

bool PathIsValid(const CString& path)
{
    Native::FileRef ref;
    return EntryAt(ResolvedUTF8(path), ref);
}

bool PathIsFile(const CString& path)
{
    Native::FileRef ref;
    return EntryAt(ResolvedUTF8(path), ref) && !IsFolderNode(ref);
}

bool PathIsDirectory(const CString& path)
{
    Native::FileRef ref;
    return EntryAt(ResolvedUTF8(path), ref) && IsFolderNode(ref);
}

bool PathToEntry(const CString& path, CVolEntry& out)
{
    Native::FileRef ref;
    if (!EntryAt(ResolvedUTF8(path), ref))
        return false;
    out = CVolEntry(ref);
    return true;
}

bool PathToFile(const CString& path, CFile& out, bool create)
{
    const std::string resolved = ResolvedUTF8(path);
    // An existing file is returned whatever create says; only a missing one leads to making the
    // folders on the way and then the file.
    if (FileAt(resolved, out))
        return true;
    if (!create)
        return false;
    CDirectory folder;
    std::string name;
    return SplitPath(resolved, folder, name, true) && MakeFileNamed(folder, name, out, true);
}

bool PathToDirectory(const CString& path, CDirectory& out, bool create)
{
    return DirectoryAtPath(ResolvedUTF8(path), out, create);
}

bool PathToDirectoryAndName(const CString& path, CDirectory& folder, CString& name, bool create)
{
    std::string text;
    // The last part of the path need not exist: "/a/b.txt" gives /a and "b.txt" without a look at
    // the file. With create, missing folders above it are made.
    if (!SplitPath(ResolvedUTF8(path), folder, text, create))
        return false;
    name = TextFromUTF8(text);
    return true;
}

CFile FileFromPath(const CString& path, bool create)
{
    CFile file;
    return PathToFile(path, file, create) ? file : CFile();
}

CDirectory DirectoryFromPath(const CString& path, bool create)
{
    CDirectory folder;
    return PathToDirectory(path, folder, create) ? folder : CDirectory();
}

CVolEntry EntryFromPath(const CString& path)
{
    CVolEntry entry;
    return PathToEntry(path, entry) ? entry : CVolEntry();
}

bool ParentDirectory(const Native::FileRef& ref, Native::FileRef* parent)
{
    Native::CatalogInfo info;
    Native::FileRef above;
    RSThrow(Native::GetCatalogInfo(ref, info, &above));
    // A root has no parent: the answer is false and the output stays untouched, while an
    // unreadable entry throws. A null parent just asks whether there is one.
    if (info.parentDirID == Native::kRootParentID)
        return false;
    if (parent)
        *parent = above;
    return true;
}

unsigned int ParentLevel(const Native::FileRef& ref, unsigned int levels, Native::FileRef* out)
{
    Native::FileRef at = ref;
    unsigned int steps = 0;
    // Stops early at the root, so the result can be less than levels: from an entry two steps
    // down, asking for 5 returns 2 and gives the root. With 0 the entry itself comes back.
    while (steps < levels) {
        Native::FileRef parent;
        if (!ParentDirectory(at, &parent))
            break;
        at = parent;
        ++steps;
    }
    if (out)
        *out = at;
    return steps;
}

bool CastEntryTo(const CVolEntry& entry, CFile& out, bool create)
{
    // The kind is tested first, so a wrong one is refused before any path work; the result is then
    // looked up again from the path text, not taken from the reference.
    return entry.IsFile() && PathToFile(entry.Path(), out, create);
}

bool CastEntryTo(const CVolEntry& entry, CDirectory& out, bool create)
{
    return entry.IsDirectory() && PathToDirectory(entry.Path(), out, create);
}

CFile CastEntryToFile(const CVolEntry& entry, bool create)
{
    CFile file;
    return CastEntryTo(entry, file, create) ? file : CFile();
}

CDirectory CastEntryToDirectory(const CVolEntry& entry, bool create)
{
    CDirectory folder;
    return CastEntryTo(entry, folder, create) ? folder : CDirectory();
}

bool IsAlias(const CFile& file)
{
    Native::CatalogInfo info;
    if (!ReadCatalog(file.Ref(), info))
        return false;
    return (info.nodeFlags & Native::kNodeHardLink) != 0 || (info.finderFlags & Native::kFinderIsAlias) != 0;
}

bool ResolveAlias(const CFile& file, CVolEntry& out)
{
    // Hard links pass this test as well as aliases; the outcome then rests on ResolveLink's code,
    // as wasLink is not consulted.
    if (!IsAlias(file))
        return false;
    Native::FileRef target;
    bool wasLink = false;
    if (Native::ResolveLink(file.Ref(), target, wasLink) != 0)
        return false;
    out = CVolEntry(target);
    return true;
}

void GetEntryFSRef(const CVolEntry& entry, Native::FileRef& ref)
{
    ref = entry.Ref();
}

bool FSRefToEntry(const Native::FileRef& ref, CVolEntry& out)
{
    // Stored before the test, so out holds the new reference even when the answer is false, unlike
    // PathToEntry.
    out.SetRef(ref);
    return out.IsValid();
}

bool FSRefToFile(const Native::FileRef& ref, CFile& out)
{
    out.SetRef(ref);
    return out.IsValid();
}

bool FSRefToDirectory(const Native::FileRef& ref, CDirectory& out)
{
    out.SetRef(ref);
    return out.IsValid();
}

CVolEntry EntryFromFSRef(const Native::FileRef& ref)
{
    return CVolEntry(ref);
}
CFile FileFromFSRef(const Native::FileRef& ref)
{
    return CFile(ref);
}
CDirectory DirectoryFromFSRef(const Native::FileRef& ref)
{
    return CDirectory(ref);
}

bool GetFSRefFromPath(const CString& path, Native::FileRef& ref)
{
    return EntryAt(ResolvedUTF8(path), ref);
}

void OpenURL(const CString& url)
{
    Native::OpenURL(ResolvedUTF8(url));
}

CString EntryToURL(const CVolEntry& entry)
{
    if (!entry.IsValid())
        return CString();
    return TextFromUTF8(Native::FileURL(entry.Ref()));
}

CVolEntry DuplicateEntry(const CVolEntry& entry, const CDirectory& folder, bool replace, const CString& newName)
{
    // An empty new name keeps the entry's own, which is used as it stands; only a new one is
    // resolved.
    const std::string name = newName.IsEmpty() ? entry.Name().GetUTF8String() : ResolvedUTF8(newName);
    return DuplicateNamed(entry, folder, replace, name);
}

void CopyDirectoryContents(const CDirectory& from, const CDirectory& to)
{
    if (!from.IsValid() || !to.IsValid() || from.Equals(to))
        return;
    // For a link DuplicateNamed returns an empty entry, which is ignored here, so links are
    // skipped and the loop goes on. An exception stops it and leaves the children copied so far.
    for (const CVolEntry& child : from.GetChildren())
        DuplicateNamed(child, to, true, child.Name().GetUTF8String());
}

void OpenFileWithApplication(const CVolEntry& document, const CVolEntry& application, bool defaultLaunch)
{
    // Every launch here starts the program without waiting and leaves the focus to
    // the desktop, so the default and the background launch are the same request.
    (void)defaultLaunch;
    if (!document.IsValid() || !application.IsValid())
        return;
    const std::string url = Native::FileURL(document.Ref());
    // Without a URL there is nothing to hand over, so the application is not started.
    if (url.empty())
        return;
    Native::OpenWithApplication({url}, application.Ref());
}

} // namespace Kalvex
