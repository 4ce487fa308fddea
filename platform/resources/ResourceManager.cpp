/*
 * Keeps the open resource files in opening order and answers queries by walking from the current
 * file back to older ones. Opening, closing and UseFile decide which file is current; Search turns
 * that into the list of files that the queries go through. Those calls and the queries overwrite
 * lastError_, so a caller must read it before making the next one.
 */
#include "platform/resources/ResourceManager.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

namespace Native {

ResourceManager& ResourceManager::Get()
{
    static ResourceManager manager;
    return manager;
}

ResourceManager::ResourceManager()
{
    // Matches the initial current_ of 0, so a search has a starting point before any file is
    // opened.
    files_.push_back(OpenResourceFile{0, std::make_unique<ResourceFile>()});
}

short ResourceManager::OpenFile(const std::string& path)
{
    struct stat st {};
    // Any stat failure is reported as file not found; what fails later, in Load, counts as
    // unreadable.
    if (::stat(path.c_str(), &st) != 0) {
        lastError_ = kResourceFileNotFound;
        return -1;
    }
    try {
        return OpenFile(ResourceFile::Load(path));
    } catch (const ResourceFormatError&) {
        lastError_ = kResourceMapUnreadable;
        return -1;
    }
}

short ResourceManager::OpenFile(ResourceFile file)
{
    // Takes the lowest free number, so references are reused: with 1, 2 and 3 open, closing 2
    // makes the next file 2. Age therefore follows the position in files_, not the number.
    short ref = 1;
    while (FileOf(ref)) {
        // Tested before the increment, which would otherwise leave the range of a short.
        if (ref == 0x7FFF) {
            lastError_ = kResourceTooManyFiles;
            return -1;
        }
        ++ref;
    }
    // Each file has its own heap object, so its address and the spans into it survive when files_
    // grows or shifts.
    files_.push_back(OpenResourceFile{ref, std::make_unique<ResourceFile>(std::move(file))});
    current_ = ref;
    lastError_ = kResourceOK;
    return ref;
}

void ResourceManager::CloseFile(short file)
{
    // Starts past the system file, so closing reference 0 reports kResourceFileNotOpen.
    const auto it =
        std::find_if(files_.begin() + 1, files_.end(), [file](const OpenResourceFile& f) { return f.ref == file; });
    if (it == files_.end()) {
        lastError_ = kResourceFileNotOpen;
        return;
    }
    files_.erase(it);
    if (current_ == file)
        current_ = files_.back().ref;
    lastError_ = kResourceOK;
}

void ResourceManager::UseFile(short file)
{
    if (!FileOf(file)) {
        lastError_ = kResourceFileNotOpen;
        return;
    }
    current_ = file;
    lastError_ = kResourceOK;
}

const ResourceFile* ResourceManager::FileOf(short file) const
{
    for (const OpenResourceFile& f : files_)
        if (f.ref == file)
            return f.file.get();
    return nullptr;
}

std::vector<const ResourceManager::OpenResourceFile*> ResourceManager::Search(bool chain) const
{
    std::vector<const OpenResourceFile*> order;
    for (auto it = files_.rbegin(); it != files_.rend(); ++it) {
        // Skips files newer than the current one; once order has an entry the test no longer
        // applies. With 0 to 3 open and 2 current, the chain is 2, 1, 0.
        if (order.empty() && it->ref != current_)
            continue;
        order.push_back(&*it);
        if (!chain)
            break;
    }
    return order;
}

std::size_t ResourceManager::CountTypes(bool chain)
{
    lastError_ = kResourceOK;
    std::vector<std::uint32_t> seen;
    for (const OpenResourceFile* f : Search(chain))
        for (std::size_t i = 0; i < f->file->TypeCount(); ++i)
            if (std::find(seen.begin(), seen.end(), f->file->TypeAt(i)) == seen.end())
                seen.push_back(f->file->TypeAt(i));
    return seen.size();
}

std::uint32_t ResourceManager::IndexedType(std::size_t oneBasedIndex, bool chain)
{
    lastError_ = kResourceOK;
    std::vector<std::uint32_t> seen;
    for (const OpenResourceFile* f : Search(chain))
        for (std::size_t i = 0; i < f->file->TypeCount(); ++i)
            if (std::find(seen.begin(), seen.end(), f->file->TypeAt(i)) == seen.end()) {
                seen.push_back(f->file->TypeAt(i));
                // Walks in the same order as CountTypes, so 1 up to its count reach each type
                // once. Index 0 never matches, as seen already holds one type here.
                if (seen.size() == oneBasedIndex)
                    return seen.back();
            }
    return 0;
}

std::size_t ResourceManager::CountResources(std::uint32_t type, bool chain)
{
    lastError_ = kResourceOK;
    std::size_t n = 0;
    for (const OpenResourceFile* f : Search(chain))
        n += f->file->Count(type);
    return n;
}

std::optional<ResourceData> ResourceManager::Found(const OpenResourceFile& f, const ResourceFile::Resource* r)
{
    lastError_ = kResourceOK;
    // Requires a non-null r that belongs to f, because its offset is applied to that file's pool.
    return ResourceData{f.ref, r->type, r->id, f.file->Data(*r)};
}

std::optional<ResourceData> ResourceManager::GetResource(std::uint32_t type, std::int16_t id, bool chain)
{
    // The first match wins, so a resource in a newer file hides one of the same type and id in an
    // older file.
    for (const OpenResourceFile* f : Search(chain))
        if (const auto* r = f->file->Find(type, id))
            return Found(*f, r);
    lastError_ = kResourceNotFound;
    return std::nullopt;
}

std::optional<ResourceData> ResourceManager::GetNamedResource(std::uint32_t type, std::string_view name, bool chain)
{
    for (const OpenResourceFile* f : Search(chain))
        if (const auto* r = f->file->FindNamed(type, name))
            return Found(*f, r);
    lastError_ = kResourceNotFound;
    return std::nullopt;
}

std::optional<ResourceData> ResourceManager::GetIndexedResource(std::uint32_t type, std::size_t oneBasedIndex,
                                                                bool chain)
{
    // Zero is turned away first, since subtracting one would wrap to a huge index.
    if (oneBasedIndex > 0) {
        std::size_t index = oneBasedIndex - 1;
        for (const OpenResourceFile* f : Search(chain)) {
            const std::size_t n = f->file->Count(type);
            if (index < n)
                return Found(*f, f->file->AtIndex(type, index));
            // Makes the index relative to the next file: with 3 and then 2 resources, index 5
            // becomes 4, then 1, the second file's last.
            index -= n;
        }
    }
    lastError_ = kResourceNotFound;
    return std::nullopt;
}

} // namespace Native
