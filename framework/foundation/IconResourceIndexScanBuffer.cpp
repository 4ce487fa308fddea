#include "framework/foundation/IconResourceIndexScanBuffer.h"

#include <cstring>

#include "framework/foundation/ResourceDataProvider.h"

namespace Kalvex {

bool IconResourceIndexScanBuffer::Take(std::size_t count, char*& start)
{
    if (std::size_t(end_ - current_) < count) {
        endReached_ = true;
        malformed_ = true;
        return false;
    }
    start = current_;
    current_ += count;
    return true;
}

bool IconResourceIndexScanBuffer::ScanAndVerifySignature()
{
    char* start = nullptr;
    if (!Take(kSignatureSize, start))
        return false;
    if (std::memcmp(start, ResourceDataProvider::kSignature, kSignatureSize) != 0) {
        malformed_ = true;
        return false;
    }
    return true;
}

bool IconResourceIndexScanBuffer::ScanHeaderRecord(char*& name)
{
    return Take(kHeaderNameSize, name);
}

bool IconResourceIndexScanBuffer::VerifyBytesRemainingIsIntegralNumberOfFamilyRecords()
{
    if (std::size_t(end_ - current_) % kFamilyRecordSize != 0) {
        malformed_ = true;
        return false;
    }
    return true;
}

bool IconResourceIndexScanBuffer::ScanFamilyRecord(char*& name, const IconFamilyRecordMetadata*& metadata)
{
    if (current_ == end_) {
        endReached_ = true;
        return false;
    }
    char* start = nullptr;
    if (!Take(kFamilyRecordSize, start))
        return false;
    name = start;
    metadata = reinterpret_cast<const IconFamilyRecordMetadata*>(start + kFamilyNameSize);
    return true;
}

} // namespace Kalvex
