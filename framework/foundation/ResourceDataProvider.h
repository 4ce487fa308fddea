#pragma once
// The icon resource index: the file "IconResources.idx" that names one icon data file
// per resolution and, per icon family, where each state's PNG image lies in them and
// how large the icon is. ResourceDataProvider parses it and answers by family name;
// how the index and the data files are loaded is the concrete provider's.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Kalvex {

enum ResourceIconResolution : int {
    kIconResolutionLow = 0,
    kIconResolutionHigh = 1,
    kIconResolutionCount = 4,
    kIconResolutionNone = 4,
};

enum ResourceIconState : int {
    kIconStateCount = 8,
    kIconStateNone = 8,
};

namespace resource_name {
inline constexpr const char* LowResolution = "LowResolution";
inline constexpr const char* LowResolutionDataFile = "LowResolutionDataFile";
inline constexpr const char* HighResolution = "HighResolution";
inline constexpr const char* HighResolutionDataFile = "HighResolutionDataFile";
inline constexpr const char* Icons = "Icons";
} // namespace resource_name

// The 320 bytes after a family record's name, read in place: widths, heights and hot
// spots per resolution, then image offsets and sizes per resolution and state, all
// unsigned 32-bit little-endian.
class IconFamilyRecordMetadata {
public:
    std::uint32_t Width(int resolution) const { return Read(4 * resolution); }
    std::uint32_t Height(int resolution) const { return Read(16 + 4 * resolution); }
    std::uint32_t HotSpotX(int resolution) const { return Read(32 + 4 * resolution); }
    std::uint32_t HotSpotY(int resolution) const { return Read(48 + 4 * resolution); }
    std::uint32_t Offset(int resolution, int state) const { return Read(64 + 32 * resolution + 4 * state); }
    std::uint32_t Size(int resolution, int state) const { return Read(192 + 32 * resolution + 4 * state); }

private:
    std::uint32_t Read(int at) const
    {
        return std::uint32_t(bytes_[at]) | (std::uint32_t(bytes_[at + 1]) << 8) | (std::uint32_t(bytes_[at + 2]) << 16)
            | (std::uint32_t(bytes_[at + 3]) << 24);
    }
    unsigned char bytes_[320];
};

// A view of one family record.
class IconFamilyRecord {
public:
    void DoReference(const IconFamilyRecordMetadata* metadata) { metadata_ = metadata; }
    const IconFamilyRecordMetadata* Metadata() const { return metadata_; }

    bool GetResolutionSize(ResourceIconResolution resolution, int& width, int& height) const;
    void GetHotSpot(ResourceIconResolution resolution, int& x, int& y) const;
    bool GetStateData(ResourceIconResolution resolution, ResourceIconState state, unsigned long& offset,
                      unsigned long& size) const;

private:
    const IconFamilyRecordMetadata* metadata_ = nullptr;
};

class ResourceDataProvider {
public:
    static constexpr const char* kSignature = "Marrowick Icon Resource Index 1.0\n";

    ResourceDataProvider() = default;
    ResourceDataProvider(const ResourceDataProvider&) = delete;
    ResourceDataProvider& operator=(const ResourceDataProvider&) = delete;
    virtual ~ResourceDataProvider();

    virtual bool LoadIconResourceIndex() = 0;
    // The contents of the resolution's data file, null when there are none.
    virtual const char* LoadIconDataAll(ResourceIconResolution resolution) = 0;
    virtual bool GetIconDataPointer(const char* name, ResourceIconResolution resolution, ResourceIconState state,
                                    unsigned long& size, const char*& data);
    virtual bool GetIconSize(const char* name, ResourceIconResolution resolution, ResourceIconState state, int& width,
                             int& height);
    virtual bool GetIconHotSpot(const char* name, int& x, int& y);

    // Names beginning with a digit are stored as "Alpha_" and the name.
    void MessageForAlphaStart(const char* name, std::string& key) const;
    bool GetIconFamilyRecord(const char* name, IconFamilyRecord& record);
    bool GetIconData(const IconFamilyRecord& record, ResourceIconResolution resolution, ResourceIconState state,
                     unsigned long& size, const char*& data);
    bool GetIconDataFilenameThisResolution(ResourceIconResolution resolution, std::string& name);
    // Takes ownership of buffer (allocated with new[]) and parses it; false when it is
    // not an index. The previous buffer and everything parsed from it go first.
    bool MapBufferToIconResourceIndex(char* buffer, unsigned long length);

protected:
    // The length of what LoadIconDataAll returns for the resolution; an image whose
    // range passes it is absent.
    virtual unsigned long IconDataLength(ResourceIconResolution resolution) const = 0;
    bool HasFamilies() const { return !families_.empty(); }
    void ClearIndex();

private:
    const IconFamilyRecordMetadata* FindFamily(const char* name);

    const char* dataFileNames_[kIconResolutionCount] = {};
    std::map<std::string, const IconFamilyRecordMetadata*> families_;
    std::unique_ptr<char[]> indexBuffer_;
};

} // namespace Kalvex
