#pragma once
// The open resource files of the process, as a chain searched from the current file
// towards the files opened before it. Files are numbered by signed 16-bit references;
// reference 0 is the system file, always open, always last and empty here.
// Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/resources/ResourceFile.h"

namespace Native {

// Result codes of the last call, as the framework reports them.
enum ResourceResult : short {
    kResourceOK = 0,
    kResourceFileNotFound = -43, // no file at that path
    kResourceMapUnreadable = -199, // the file is not a well-formed resource file
    kResourceNotFound = -192, // no such resource
    kResourceFileNotOpen = -193, // no open file with that reference
    kResourceTooManyFiles = -42, // every reference is in use
};

// One resource found: the file that holds it and a view of its bytes, valid until that
// file is closed.
struct ResourceData {
    short file = -1;
    std::uint32_t type = 0;
    std::int16_t id = 0;
    std::span<const std::uint8_t> bytes;
};

class ResourceManager {
public:
    static ResourceManager& Get();

    // Opens a file and makes it current; -1 (with LastError set) when it cannot be read.
    short OpenFile(const std::string& path);
    short OpenFile(ResourceFile file);
    // Closes a file; when it was current, the most recently opened file left becomes current.
    void CloseFile(short file);

    short CurrentFile() const { return current_; }
    // Makes an open file current; an unknown reference sets kResourceFileNotOpen and changes nothing.
    void UseFile(short file);
    short LastError() const { return lastError_; }

    // chain: the current file and those opened before it; else the current file alone.
    std::size_t CountTypes(bool chain);
    std::uint32_t IndexedType(std::size_t oneBasedIndex, bool chain); // 0 when none
    std::size_t CountResources(std::uint32_t type, bool chain);
    std::optional<ResourceData> GetResource(std::uint32_t type, std::int16_t id, bool chain);
    std::optional<ResourceData> GetNamedResource(std::uint32_t type, std::string_view name, bool chain);
    std::optional<ResourceData> GetIndexedResource(std::uint32_t type, std::size_t oneBasedIndex, bool chain);

    const ResourceFile* FileOf(short file) const;

private:
    struct OpenResourceFile {
        short ref;
        std::unique_ptr<ResourceFile> file;
    };
    ResourceManager();
    // The files to search, in search order.
    std::vector<const OpenResourceFile*> Search(bool chain) const;
    std::optional<ResourceData> Found(const OpenResourceFile& f, const ResourceFile::Resource* r);

    std::vector<OpenResourceFile> files_; // oldest first; files_[0] is the system file
    short current_ = 0;
    short lastError_ = kResourceOK;
};

} // namespace Native
