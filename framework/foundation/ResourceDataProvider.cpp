#include "framework/foundation/ResourceDataProvider.h"

#include <cstring>

#include "framework/foundation/IconResourceIndexScanBuffer.h"

namespace Kalvex {

namespace {

static_assert(sizeof(IconFamilyRecordMetadata) == IconResourceIndexScanBuffer::kMetadataSize);
static_assert(alignof(IconFamilyRecordMetadata) == 1, "records lie unaligned in the index");

bool ValidResolution(int resolution)
{
    return resolution >= 0 && resolution < kIconResolutionCount;
}
bool ValidState(int state)
{
    return state >= 0 && state < kIconStateCount;
}

// A name field is text only when its zero lies inside the field.
bool Terminated(const char* field, std::size_t size)
{
    return std::memchr(field, 0, size) != nullptr;
}

// Data files are read from the resources folder by name: a name that could reach
// another folder is not taken.
bool SafeFileName(const char* name)
{
    return std::strchr(name, '/') == nullptr && std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
}

} // namespace

bool IconFamilyRecord::GetResolutionSize(ResourceIconResolution resolution, int& width, int& height) const
{
    width = height = 0;
    if (!metadata_ || !ValidResolution(resolution))
        return false;
    width = int(metadata_->Width(resolution));
    height = int(metadata_->Height(resolution));
    return width != 0 && height != 0;
}

void IconFamilyRecord::GetHotSpot(ResourceIconResolution resolution, int& x, int& y) const
{
    x = y = 0;
    if (!metadata_ || !ValidResolution(resolution))
        return;
    x = int(metadata_->HotSpotX(resolution));
    y = int(metadata_->HotSpotY(resolution));
}

bool IconFamilyRecord::GetStateData(ResourceIconResolution resolution, ResourceIconState state, unsigned long& offset,
                                    unsigned long& size) const
{
    offset = size = 0;
    if (!metadata_ || !ValidResolution(resolution) || !ValidState(state))
        return false;
    offset = metadata_->Offset(resolution, state);
    size = metadata_->Size(resolution, state);
    return offset != 0 && size != 0;
}

ResourceDataProvider::~ResourceDataProvider() = default;

void ResourceDataProvider::ClearIndex()
{
    families_.clear();
    for (const char*& name : dataFileNames_)
        name = nullptr;
    indexBuffer_.reset();
}

bool ResourceDataProvider::MapBufferToIconResourceIndex(char* buffer, unsigned long length)
{
    ClearIndex();
    indexBuffer_.reset(buffer);
    if (!buffer)
        return false;

    IconResourceIndexScanBuffer scan(buffer, length);
    if (!scan.ScanAndVerifySignature())
        return false;
    char* names[kIconResolutionCount] = {};
    for (char*& name : names)
        if (!scan.ScanHeaderRecord(name))
            return false;
    if (!scan.VerifyBytesRemainingIsIntegralNumberOfFamilyRecords())
        return false;

    for (int r = 0; r < kIconResolutionCount; ++r) {
        if (Terminated(names[r], IconResourceIndexScanBuffer::kHeaderNameSize) && SafeFileName(names[r]))
            dataFileNames_[r] = names[r];
    }
    char* name = nullptr;
    const IconFamilyRecordMetadata* metadata = nullptr;
    while (scan.ScanFamilyRecord(name, metadata)) {
        if (!Terminated(name, IconResourceIndexScanBuffer::kFamilyNameSize))
            continue;
        families_[std::string(name)] = metadata; // the last record of a name wins
    }
    return !scan.Malformed();
}

void ResourceDataProvider::MessageForAlphaStart(const char* name, std::string& key) const
{
    key.clear();
    if (!name)
        return;
    if (name[0] >= '0' && name[0] <= '9')
        key = "Alpha_";
    key += name;
}

const IconFamilyRecordMetadata* ResourceDataProvider::FindFamily(const char* name)
{
    if (families_.empty())
        LoadIconResourceIndex();
    const auto it = families_.find(name ? std::string(name) : std::string());
    return it == families_.end() ? nullptr : it->second;
}

bool ResourceDataProvider::GetIconFamilyRecord(const char* name, IconFamilyRecord& record)
{
    const IconFamilyRecordMetadata* metadata = FindFamily(name);
    if (!metadata)
        return false;
    record.DoReference(metadata);
    return true;
}

bool ResourceDataProvider::GetIconData(const IconFamilyRecord& record, ResourceIconResolution resolution,
                                       ResourceIconState state, unsigned long& size, const char*& data)
{
    size = 0;
    data = nullptr;
    unsigned long offset = 0, length = 0;
    if (!record.GetStateData(resolution, state, offset, length))
        return false;
    const char* base = LoadIconDataAll(resolution);
    if (!base)
        return false;
    const unsigned long available = IconDataLength(resolution);
    if (offset > available || length > available - offset)
        return false;
    size = length;
    data = base + offset;
    return true;
}

bool ResourceDataProvider::GetIconDataFilenameThisResolution(ResourceIconResolution resolution, std::string& name)
{
    name.clear();
    if (families_.empty())
        LoadIconResourceIndex();
    if (!ValidResolution(resolution) || !dataFileNames_[resolution])
        return false;
    name = dataFileNames_[resolution];
    return !name.empty();
}

bool ResourceDataProvider::GetIconDataPointer(const char* name, ResourceIconResolution resolution,
                                              ResourceIconState state, unsigned long& size, const char*& data)
{
    std::string key;
    MessageForAlphaStart(name, key);
    size = 0;
    data = nullptr;
    IconFamilyRecord record;
    if (!GetIconFamilyRecord(key.c_str(), record))
        return false;
    return GetIconData(record, resolution, state, size, data);
}

bool ResourceDataProvider::GetIconSize(const char* name, ResourceIconResolution resolution, ResourceIconState state,
                                       int& width, int& height)
{
    std::string key;
    MessageForAlphaStart(name, key);
    width = height = 0;
    IconFamilyRecord record;
    if (!GetIconFamilyRecord(key.c_str(), record))
        return false;
    unsigned long offset = 0, size = 0;
    if (!record.GetStateData(resolution, state, offset, size))
        return false;
    return record.GetResolutionSize(resolution, width, height);
}

bool ResourceDataProvider::GetIconHotSpot(const char* name, int& x, int& y)
{
    std::string key;
    MessageForAlphaStart(name, key);
    x = y = 0;
    IconFamilyRecord record;
    if (!GetIconFamilyRecord(key.c_str(), record))
        return false;
    record.GetHotSpot(kIconResolutionLow, x, y);
    return true;
}

} // namespace Kalvex
