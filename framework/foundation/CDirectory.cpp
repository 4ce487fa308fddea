/*
 * Turns names, paths, entries, volumes and special-folder numbers into folder references, and
 * lists or deletes what a folder holds. A special-folder number goes through Lookup to a type, a
 * domain and a create flag, which FindFolder then resolves to a reference. A failed lookup throws
 * out of the constructor, so no object is left behind by it. Delete builds on GetChildren, which
 * reads the whole list before anything is removed.
 */
#include "framework/foundation/CDirectory.h"

#include "framework/foundation/CError.h"
#include "framework/foundation/CFile.h"
#include "framework/foundation/CString.h"
#include "framework/foundation/CSystemError.h"
#include "framework/foundation/CVolume.h"
#include "framework/foundation/FileLayer.h"
#include "platform/system/SpecialFolders.h"

namespace Kalvex {

namespace {

// The most entries GetChildren asks for in one read; it sets the batch size and does not limit how
// many a folder may hold.
constexpr std::size_t kBulkCount = 128;

struct SpecialFolder {
    std::uint32_t type;
    Native::FolderDomain domain;
    bool create;
};

// The user and local application support folders share the type "asup" and differ only in the
// domain. A number with no case, such as 99, falls out of the switch to the root folder, so it
// raises no error here.
SpecialFolder Lookup(EDirectory which)
{
    using Native::FolderDomain;
    using Native::FolderType;
    switch (which) {
    case kDirectory_System:
        return {FolderType("macs"), FolderDomain::kAppropriate, false};
    case kDirectory_TemporaryItems:
        return {FolderType("temp"), FolderDomain::kAppropriate, true};
    case kDirectory_UserTemporary:
        return {FolderType("utmp"), FolderDomain::kAppropriate, true};
    case kDirectory_CleanupAtStartup:
        return {FolderType("flnt"), FolderDomain::kAppropriate, true};
    case kDirectory_Desktop:
        return {FolderType("desk"), FolderDomain::kAppropriate, true};
    case kDirectory_Documents:
        return {FolderType("docs"), FolderDomain::kAppropriate, false};
    case kDirectory_Preferences:
        return {FolderType("pref"), FolderDomain::kAppropriate, false};
    case kDirectory_ControlPanels:
        return {FolderType("ctrl"), FolderDomain::kAppropriate, false};
    case kDirectory_Extensions:
        return {FolderType("extn"), FolderDomain::kAppropriate, false};
    case kDirectory_Fonts:
        return {FolderType("font"), FolderDomain::kAppropriate, false};
    case kDirectory_MenuItems:
        return {FolderType("amnu"), FolderDomain::kAppropriate, false};
    case kDirectory_StartupItems:
        return {FolderType("strt"), FolderDomain::kAppropriate, false};
    case kDirectory_ShutdownItems:
        return {FolderType("shdf"), FolderDomain::kAppropriate, false};
    case kDirectory_PrintMonitor:
        return {FolderType("prnt"), FolderDomain::kAppropriate, true};
    case kDirectory_Trash:
        return {FolderType("trsh"), FolderDomain::kAppropriate, true};
    case kDirectory_SystemPreferences:
        return {FolderType("sprf"), FolderDomain::kAppropriate, false};
    case kDirectory_SystemControlPanels:
        return {FolderType("sctl"), FolderDomain::kAppropriate, false};
    case kDirectory_SystemDesktop:
        return {FolderType("sdsk"), FolderDomain::kAppropriate, true};
    case kDirectory_SystemTrash:
        return {FolderType("strs"), FolderDomain::kAppropriate, true};
    case kDirectory_UserApplicationSupport:
        return {FolderType("asup"), FolderDomain::kUser, true};
    case kDirectory_LocalApplicationSupport:
        return {FolderType("asup"), FolderDomain::kLocal, true};
    case kDirectory_UserCaches:
        return {FolderType("cach"), FolderDomain::kUser, true};
    case kDirectory_Applications:
        return {FolderType("apps"), FolderDomain::kAppropriate, false};
    }
    return {FolderType("root"), FolderDomain::kAppropriate, false};
}

// The folders that live in the user's private temporary folder.
bool IsPrivate(EDirectory which)
{
    // This list affects only how a failure is worded, not where a folder is looked for.
    return which == kDirectory_TemporaryItems || which == kDirectory_UserTemporary
        || which == kDirectory_CleanupAtStartup || which == kDirectory_PrintMonitor;
}

Native::FileRef RootOf(const CVolume& volume)
{
    Native::FileRef root;
    RSThrow(Native::FindFolder(volume.RefNum(), Native::FolderType("root"), Native::FolderDomain::kAppropriate, false,
                               root));
    return root;
}

} // namespace

CDirectory::CDirectory(const CDirectory& parent, const CString& name, bool create)
{
    Native::FileRef ref;
    RSThrow(FindOrMakeFolder(parent.Ref(), ResolvedUTF8(name), create, ref));
    SetRef(ref);
}

CDirectory::CDirectory(EDirectory which)
{
    const SpecialFolder folder = Lookup(which);
    Native::FileRef ref;
    const int result = Native::FindFolder(0, folder.type, folder.domain, folder.create, ref);
    // A private folder refused (another user's, a link) is named, with how to mend it,
    // rather than told by its code alone.
    if (result != 0 && IsPrivate(which))
        if (const std::string why = Native::PrivateFolderRefusal(); !why.empty())
            throw CError(TextFromUTF8(why));
    // A private folder whose refusal text is empty also ends up here and throws its plain code; a
    // result of 0 passes through.
    RSThrow(result);
    SetRef(ref);
}

CDirectory::CDirectory(const CVolume& volume, EDirectory which)
{
    // On a given volume these are kept at its top, and the caches there too.
    if (which == kDirectory_Documents || which == kDirectory_UserApplicationSupport
        || which == kDirectory_LocalApplicationSupport) {
        SetRef(RootOf(volume));
        return;
    }
    SpecialFolder folder = Lookup(which);
    // Lookup places the caches in the user domain. The domain is replaced here so that the search
    // follows the given volume, while the type and the create flag stay as they were.
    if (which == kDirectory_UserCaches)
        folder.domain = Native::FolderDomain::kAppropriate;
    Native::FileRef ref;
    RSThrow(Native::FindFolder(volume.RefNum(), folder.type, folder.domain, folder.create, ref));
    SetRef(ref);
}

// Starting from /a/b/c, 2 levels give /a/b and then /a. With 0 levels the entry's own reference is
// taken, and nothing checks that it is a folder.
CDirectory::CDirectory(const CVolEntry& entry, unsigned levels)
{
    Native::FileRef at = entry.Ref();
    for (unsigned step = 0; step < levels; ++step) {
        Native::CatalogInfo info;
        Native::FileRef parent;
        RSThrow(Native::GetCatalogInfo(at, info, &parent));
        // The root has no folder above it to move to, so surplus levels end here without an error.
        if (info.parentDirID == Native::kRootParentID)
            break;
        at = parent;
    }
    SetRef(at);
}

CDirectory::CDirectory(const CString& path) : CVolEntry(path)
{
    Native::CatalogInfo info;
    // A failed lookup throws its own code here, before the folder flag is tested, so -1407 is left
    // for an entry that exists but is no folder.
    RSThrow(Native::GetCatalogInfo(Ref(), info));
    if (!(info.nodeFlags & Native::kNodeIsDirectory))
        RSThrow(Native::kErrNotAFolder);
}

CDirectory::CDirectory(const CFile& file) : CDirectory(file.Parent()) {}

CDirectory::CDirectory(const CVolume& volume) : CVolEntry(RootOf(volume)) {}

CDirectory::~CDirectory() = default;

bool CDirectory::IsValid() const
{
    return IsFolderNode(Ref());
}

void CDirectory::Delete()
{
    // The children are a finished list, so removing them cannot disturb the iteration over the
    // folder. If one throws, the folder itself stays and the children already deleted are not
    // brought back.
    for (CVolEntry& child : GetChildren())
        child.Delete();
    UnsafeDelete();
}

// Asks the catalog on each call, so an entry that cannot be looked up throws instead of answering
// false.
bool CDirectory::IsRoot() const
{
    Native::CatalogInfo info;
    RSThrow(Native::GetCatalogInfo(Ref(), info));
    return info.parentDirID == Native::kRootParentID;
}

std::vector<CVolEntry> CDirectory::GetChildren() const
{
    std::vector<CVolEntry> children;
    if (!IsValid())
        return children;
    Native::FolderIterator iterator;
    RSThrow(iterator.Open(Ref()));
    std::vector<Native::FileRef> refs;
    for (;;) {
        refs.clear();
        const int result = iterator.Read(kBulkCount, refs);
        // The entries are taken before the result is examined, because a last, partly filled batch
        // can arrive together with the no-more-items code. Testing the code first would lose them.
        for (const Native::FileRef& ref : refs)
            children.emplace_back(ref);
        if (result == Native::kErrNoMoreItems)
            break;
        // Any other failure throws and drops the entries gathered so far, so a caller never gets a
        // partial list as if it were whole.
        RSThrow(result);
    }
    RSThrow(iterator.Close());
    return children;
}

} // namespace Kalvex
