#pragma once
// A folder, and the system's special folders by number.

#include <vector>

#include "framework/foundation/CVolEntry.h"

namespace Kalvex {

class CFile;
class CVolume;

enum EDirectory : int {
    kDirectory_System = 1,
    kDirectory_TemporaryItems = 2,
    kDirectory_UserTemporary = 3,
    kDirectory_CleanupAtStartup = 4, // scratch files, removed at start-up
    kDirectory_Desktop = 5,
    kDirectory_Documents = 6,
    kDirectory_Preferences = 7,
    kDirectory_ControlPanels = 8,
    kDirectory_Extensions = 9,
    kDirectory_Fonts = 10,
    kDirectory_MenuItems = 11,
    kDirectory_StartupItems = 12,
    kDirectory_ShutdownItems = 13,
    kDirectory_PrintMonitor = 14,
    kDirectory_Trash = 15,
    kDirectory_SystemPreferences = 16,
    kDirectory_SystemControlPanels = 17,
    kDirectory_SystemDesktop = 18,
    kDirectory_SystemTrash = 19,
    kDirectory_UserApplicationSupport = 20,
    kDirectory_LocalApplicationSupport = 21,
    kDirectory_UserCaches = 22,
    kDirectory_Applications = 23,
};

class CDirectory : public CVolEntry {
public:
    CDirectory() = default;
    // The folder of that name in the parent: an existing entry that is not a folder
    // throws -1407; a missing one is made when create is set, else its code is thrown.
    CDirectory(const CDirectory& parent, const CString& name, bool create);
    // Special folders; the platform's code is thrown.
    explicit CDirectory(EDirectory which);
    CDirectory(const CVolume& volume, EDirectory which);
    // At most levels folders up from the entry, stopping at the root.
    CDirectory(const CVolEntry& entry, unsigned levels);
    // The folder at a path; a file there throws -1407.
    explicit CDirectory(const CString& path);
    // The folder that holds the file.
    explicit CDirectory(const CFile& file);
    // The volume's root folder.
    explicit CDirectory(const CVolume& volume);
    // Holds the reference unchecked.
    explicit CDirectory(const Native::FileRef& ref) : CVolEntry(ref) {}
    CDirectory(const CDirectory&) = default;
    CDirectory& operator=(const CDirectory&) = default;
    ~CDirectory() override;

    // The entry exists and is a folder.
    bool IsValid() const override;
    bool IsFile() const override { return false; }
    bool IsDirectory() const override { return true; }
    // Deletes everything inside, depth first, then the folder. Links inside are
    // removed themselves, never followed.
    void Delete() override;
    virtual bool IsRoot() const;

    // The entries inside, in the platform's order; none for an invalid folder.
    std::vector<CVolEntry> GetChildren() const;
};

} // namespace Kalvex
