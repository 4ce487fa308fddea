#pragma once
// The preferences file "Orthelion Prefs.twp": the main dialog's window state (this
// object's own base) and the editing settings, as chunks of the framework's typed
// streams in the writing machine's byte order; a byte-reversed file is read too.
#include <cstdint>

#include "framework/foundation/CString.h"
#include "framework/ui/CWindowState.h"
#include "plugin/shell/PSettings.h"

namespace Kalvex {
class CMemoryContainer;
}

namespace Project {

// Four-character codes of the file, most significant byte first.
inline constexpr std::uint32_t kPrefsSignature = 0x4B6C7678; // 'Klvx'
inline constexpr std::uint32_t kPrefsType = 0x50726F6A; // 'Proj'
inline constexpr std::uint32_t kPrefsWindowState = 0x576E5374; // 'WnSt'
inline constexpr std::uint32_t kPrefsSettings = 0x53657474; // 'Sett'
// A larger file is not ours: it is ignored.
inline constexpr std::uint64_t kMaxPrefsFileBytes = 1u << 20;

class PPreferences : public Kalvex::CWindowState {
public:
    PPreferences();
    PPreferences(const PPreferences&) = default;
    PPreferences& operator=(const PPreferences&) = default;
    virtual ~PPreferences();

    // Fills the object from the file through the process's store; no usable file
    // leaves it as it is. A file cut short throws the container's end-of-data error.
    void Load();
    // Writes the file through the process's store; a failure is ignored.
    void Save();

    // The whole file as Save writes it.
    void Write(Kalvex::CMemoryContainer& file) const;
    // Reads a file's bytes as Load does.
    void Read(Kalvex::CMemoryContainer& file);

    // Appends one chunk: owner, type, id, version, the payload's length and bytes.
    static void SaveData(Kalvex::CMemoryContainer& file, const Kalvex::CMemoryContainer& payload, unsigned int owner,
                         unsigned int type, int id, unsigned int version);
    // The texts naming the store; a translated file name that is not one plain path
    // component gives way to the default name.
    static void CommonPrefsStrings(Kalvex::CString& registryPath, Kalvex::CString& registryName,
                                   Kalvex::CString& fileName);

    PSettings settings;
};

} // namespace Project
