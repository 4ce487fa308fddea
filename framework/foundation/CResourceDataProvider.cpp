#include "framework/foundation/CResourceDataProvider.h"

#include <cstring>
#include <memory>
#include <string>

#include "framework/foundation/CProcessInterface.h"
#include "platform/system/RegularFile.h"

namespace Kalvex {

namespace {

// Index and data files are a few megabytes; anything far larger is not one of them.
constexpr std::size_t kMaxFileSize = std::size_t(256) << 20;

std::string ResourcesFolder()
{
    CProcessInterface* process = CProcessInterface::Get();
    return process ? process->PluginResourcesPath() : std::string();
}

// Reads a whole regular file into a new array; null when it cannot be read or is empty.
char* ReadWholeFile(const std::string& path, unsigned long& size)
{
    const Native::RegularFileContents file = Native::ReadRegularFile(path, kMaxFileSize);
    if (file.status != Native::RegularFileContents::kRead || file.bytes.empty())
        return nullptr;
    std::unique_ptr<char[]> bytes(new char[file.bytes.size()]);
    std::memcpy(bytes.get(), file.bytes.data(), file.bytes.size());
    size = static_cast<unsigned long>(file.bytes.size());
    return bytes.release();
}

} // namespace

CResourceDataProvider& CResourceDataProvider::Instance()
{
    static CResourceDataProvider provider;
    return provider;
}

CResourceDataProvider::CResourceDataProvider() : thunk_(std::make_unique<ResourceConversionThunk>()) {}
CResourceDataProvider::~CResourceDataProvider() = default;

CString CResourceDataProvider::ConvertName(const char* name) const
{
    if (thunk_)
        return thunk_->ConvertName(name);
    CString text;
    if (name)
        text.AssignUTF8(reinterpret_cast<const unsigned char*>(name));
    return text;
}

bool CResourceDataProvider::ConvertID(unsigned int type, ResourceIconState& state,
                                      ResourceIconResolution& resolution) const
{
    return thunk_ && thunk_->ConvertID(type, state, resolution);
}

bool CResourceDataProvider::ConvertIDFromLowToHigh(unsigned int type, unsigned int& result) const
{
    return thunk_ && thunk_->ConvertIDFromLowToHigh(type, result);
}

bool CResourceDataProvider::ConvertIDFromHighToLow(unsigned int type, unsigned int& result) const
{
    return thunk_ && thunk_->ConvertIDFromHighToLow(type, result);
}

bool CResourceDataProvider::LoadIconResourceIndex()
{
    if (failed_)
        return true;
    const std::string folder = ResourcesFolder();
    // Without a process there is no resources folder yet: not a failure of the index.
    if (folder.empty() && !CProcessInterface::Get())
        return true;
    try {
        unsigned long size = 0;
        char* buffer = folder.empty() ? nullptr : ReadWholeFile(folder + "/" + kIndexFileName, size);
        if (buffer && MapBufferToIconResourceIndex(buffer, size))
            return true;
    } catch (...) {}
    failed_ = true;
    ClearIndex();
    return true;
}

char* CResourceDataProvider::LoadIconDataAllFromFileOrResource(const std::string& fileName, unsigned long& size)
{
    const std::string folder = ResourcesFolder();
    if (folder.empty() || fileName.empty())
        return nullptr;
    return ReadWholeFile(folder + "/" + fileName, size);
}

const char* CResourceDataProvider::LoadIconDataAll(ResourceIconResolution resolution)
{
    if (failed_ || resolution < 0 || resolution >= kIconResolutionCount)
        return nullptr;
    std::string name;
    CObjectBlock& block = iconData_[resolution];
    if (GetIconDataFilenameThisResolution(resolution, name) && block.IsEmpty()) {
        unsigned long size = 0;
        std::unique_ptr<char[]> bytes(LoadIconDataAllFromFileOrResource(name, size));
        if (bytes)
            block.Assign(bytes.get(), 0, size);
    }
    return block.IsEmpty() ? nullptr : reinterpret_cast<const char*>(block.GetData());
}

unsigned long CResourceDataProvider::IconDataLength(ResourceIconResolution resolution) const
{
    return resolution >= 0 && resolution < kIconResolutionCount ? iconData_[resolution].GetSize() : 0;
}

void CResourceDataProvider::Reset()
{
    ClearIndex();
    failed_ = false;
    for (CObjectBlock& block : iconData_)
        block.BaseFree();
}

bool CResourceDataProvider::GetIcon(CBlock& data, unsigned int type, const char* name)
{
    ResourceIconState state;
    ResourceIconResolution resolution;
    if (!ConvertID(type, state, resolution))
        return false;
    unsigned long size = 0;
    const char* image = nullptr;
    if (!GetIconDataPointer(name, resolution, state, size, image))
        return false;
    data.BaseAlloc(size, false);
    std::memcpy(data.GetData(), image, size);
    return true;
}

bool CResourceDataProvider::GetIconByID(CBlock& data, unsigned int type, short id)
{
    if (failed_ || !thunk_)
        return false;
    return GetIcon(data, type, std::to_string(id).c_str());
}

bool CResourceDataProvider::GetIconByName(CBlock& data, unsigned int type, const char* name)
{
    if (failed_ || !thunk_)
        return false;
    return GetIcon(data, type, ConvertName(name).GetUTF8String().c_str());
}

bool CResourceDataProvider::GetIconSizeByID(unsigned int type, short id, int& width, int& height)
{
    return GetIconSizeByName(type, std::to_string(id).c_str(), width, height);
}

bool CResourceDataProvider::GetIconSizeByName(unsigned int type, const char* name, int& width, int& height)
{
    width = height = 0;
    ResourceIconState state;
    ResourceIconResolution resolution;
    if (failed_ || !thunk_ || !ConvertID(type, state, resolution))
        return false;
    return GetIconSize(name, resolution, state, width, height);
}

bool CResourceDataProvider::GetIconHotSpotByID(unsigned int type, short id, int& x, int& y)
{
    return GetIconHotSpotByName(type, std::to_string(id).c_str(), x, y);
}

bool CResourceDataProvider::GetIconHotSpotByName(unsigned int type, const char* name, int& x, int& y)
{
    x = y = 0;
    ResourceIconState state;
    ResourceIconResolution resolution;
    if (failed_ || !thunk_ || !ConvertID(type, state, resolution))
        return false;
    return GetIconHotSpot(name, x, y);
}

} // namespace Kalvex
