/*
 * Keeps the window state and the editing settings in one small binary file handed to the process's
 * store. Write lays down a 20-byte header, one chunk for each of the two records and a closing
 * zero; Read walks the same layout and passes each payload it recognises to the matching
 * GetStream. Load and Save take the store's names from CommonPrefsStrings, so both address the
 * same file. A change to the layout has to be made in Write and Read together.
 */
#include "plugin/shell/PPreferences.h"

#include <string>

#include "framework/foundation/CContainer.h"
#include "framework/ui/CProcess.h"
#include "plugin/host/CMarrowickPlugin.h"

namespace Project {

namespace {

constexpr const char* kDefaultFileName = "Orthelion Prefs.twp";

// 0x4B6C7678 becomes 0x78766C4B, which is what Read sees in a file of the other byte order.
std::uint32_t Reversed(std::uint32_t v)
{
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

// One plain path component: not empty, ".", "..", and without "/" or NUL.
bool IsOneComponent(const std::string& name)
{
    // A slash or a dot name would lead to another place than a file in the store's folder.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos
        && name.find('\0') == std::string::npos;
}

} // namespace

PPreferences::PPreferences() : CWindowState(DefaultPrefsWindowState()) {}

PPreferences::~PPreferences() = default;

void PPreferences::CommonPrefsStrings(Kalvex::CString& registryPath, Kalvex::CString& registryName,
                                      Kalvex::CString& fileName)
{
    const Kalvex::CMarrowickPlugin* plugin = Kalvex::CMarrowickPlugin::Get();
    registryPath = plugin && plugin->IsQuenbyHost()
        ? Kalvex::CString("$$$/Orthelion/Prefs/RegPathQuenby=Software/Velmora/Quenby/Orthelion")
        : Kalvex::CString("$$$/Orthelion/Prefs/RegPath=Software/Velmora/Marrowick/Orthelion");
    registryPath.ConvertTokstring();
    registryName = Kalvex::CString("$$$/Orthelion/Prefs/RegName=Preferences");
    registryName.ConvertTokstring();
    fileName = Kalvex::CString("$$$/Orthelion/Prefs/FileName=Orthelion Prefs.twp");
    fileName.ConvertTokstring();
    if (!IsOneComponent(fileName.GetUTF8String()))
        fileName = Kalvex::CString(kDefaultFileName);
}

void PPreferences::SaveData(Kalvex::CMemoryContainer& file, const Kalvex::CMemoryContainer& payload, unsigned int owner,
                            unsigned int type, int id, unsigned int version)
{
    file.Put_unum32(owner);
    file.Put_unum32(type);
    file.Put_num32(id);
    file.Put_unum32(version);
    file.Put_unum32(static_cast<std::uint32_t>(payload.GetLength()));
    file.PutBuffer(payload);
}

void PPreferences::Write(Kalvex::CMemoryContainer& file) const
{
    Kalvex::CMemoryContainer payload(4096);
    // Room for the header, which is filled in last because its size field is known only once the
    // chunks are written.
    file.Pad(20);
    CWindowState::PutStream(payload);
    SaveData(file, payload, kPrefsSignature, kPrefsWindowState, 0, 0);
    // The container is reused: without emptying and rewinding it, the settings chunk would carry
    // the window state's bytes too.
    payload.SetLength(0);
    payload.SetWritePosition(0);
    settings.PutStream(payload);
    SaveData(file, payload, kPrefsType, kPrefsSettings, 0, 0);
    // A zero where the next owner would stand ends Read's loop, so no chunk may have owner 0.
    file.Put_unum32(0);
    const std::uint64_t length = file.GetLength();
    file.SetWritePosition(0);
    file.Put_unum32(kPrefsSignature);
    file.Put_unum32(kPrefsType);
    file.Put_num32(0);
    file.Put_unum32(0);
    // Counts what follows the header: two chunk headers, both payloads and the closing zero, so 44
    // bytes plus the payloads.
    file.Put_unum32(static_cast<std::uint32_t>(length - 20));
}

void PPreferences::Save()
{
    Kalvex::CProcess* process = Kalvex::CProcess::Get();
    if (!process)
        return;
    try {
        Kalvex::CMemoryContainer file(4096);
        // The file is complete in memory before the store is called, so an exception here leaves
        // the stored one untouched.
        Write(file);
        Kalvex::CString path, name, fileName;
        CommonPrefsStrings(path, name, fileName);
        process->SavePrefsData(path, name, fileName, file, false);
    } catch (...) {
        // The next invocation reads the previous file or the defaults.
    }
}

void PPreferences::Load()
{
    Kalvex::CProcess* process = Kalvex::CProcess::Get();
    if (!process)
        return;
    Kalvex::CMemoryContainer file(4096);
    Kalvex::CString path, name, fileName;
    CommonPrefsStrings(path, name, fileName);
    if (!process->LoadPrefsData(path, name, fileName, file, false))
        return;
    Read(file);
}

void PPreferences::Read(Kalvex::CMemoryContainer& file)
{
    const std::uint64_t length = file.GetLength();
    if (length < 21 || length > kMaxPrefsFileBytes)
        return;
    file.SetReadPosition(0);
    // The signature is first read unswapped; only its reversed form turns swapping on for the
    // rest.
    file.swap = false;
    const std::uint32_t signature = file.Get_unum32();
    if (signature == Reversed(kPrefsSignature))
        file.swap = true;
    else if (signature != kPrefsSignature)
        return;
    const std::uint32_t type = file.Get_unum32();
    file.Get_num32();
    const std::uint32_t version = file.Get_unum32();
    const std::uint32_t size = file.Get_unum32();
    // A size of 4 would be the closing zero alone, with no chunk to read.
    if (type != kPrefsType || version != 0 || size < 5)
        return;
    std::uint64_t start = 20;
    file.SetReadPosition(start);
    for (std::uint32_t owner = file.Get_unum32(); owner != 0; owner = file.Get_unum32()) {
        const std::uint32_t chunkType = file.Get_unum32();
        file.Get_num32();
        const std::uint32_t chunkVersion = file.Get_unum32();
        const std::uint32_t payloadSize = file.Get_unum32();
        // Each reader sees exactly its chunk's bytes; a payload past the end is the
        // end-of-data error.
        Kalvex::CMemoryContainer payload(4096);
        file.GetBuffer(payload, payloadSize);
        // Chunks of another owner, type or version are passed over. Each takes effect at once, so
        // a window state already read stays applied if the settings chunk throws.
        if (owner == kPrefsSignature && chunkType == kPrefsWindowState && chunkVersion == 0)
            CWindowState::GetStream(payload);
        else if (owner == kPrefsType && chunkType == kPrefsSettings && chunkVersion == 0)
            settings.GetStream(payload);
        // The payload lies inside the file, so the next chunk starts further on and
        // inside it (or the next read is the end-of-data error).
        start += 20 + std::uint64_t(payloadSize);
        // After a 120-byte payload in the chunk at 20, the next chunk starts at 160.
        file.SetReadPosition(start);
    }
}

} // namespace Project
