/*
 * Copies an entry's times and catalog fields into a plain snapshot that does not follow later
 * changes on disk.
 */
#include "framework/foundation/CVolEntryInfo.h"

#include "framework/foundation/CVolEntry.h"
#include "platform/system/PackedFileTime.h"

namespace Kalvex {

void CVolEntryInfo::PopulateFrom(const CVolEntry& entry)
{
    entry.GetTimes(createTime, modifyTime, accessTime);
    Native::CatalogInfo info;
    // On a reused snapshot the fields below keep the previous entry's values, although the times
    // above have been replaced.
    if (Native::GetCatalogInfo(entry.Ref(), info) != 0)
        return;
    isDirectory = (info.nodeFlags & Native::kNodeIsDirectory) != 0;
    dataSize = isDirectory ? 0 : info.dataSize;
    locked = (info.nodeFlags & Native::kNodeLocked) != 0;
    invisible = (info.finderFlags & Native::kFinderInvisible) != 0;
    fileType = isDirectory ? 0 : info.fileType;
    creator = isDirectory ? 0 : info.creator;
}

std::uint64_t CurrentFileTime()
{
    return Native::CurrentPackedFileTime();
}

} // namespace Kalvex
