#pragma once
// A cursor over the bytes of an icon resource index that never passes their end.

#include <cstddef>

namespace Kalvex {

class IconFamilyRecordMetadata;

class IconResourceIndexScanBuffer {
public:
    static constexpr std::size_t kSignatureSize = 34;
    static constexpr std::size_t kHeaderNameSize = 128;
    static constexpr std::size_t kFamilyNameSize = 48;
    static constexpr std::size_t kMetadataSize = 320;
    static constexpr std::size_t kFamilyRecordSize = kFamilyNameSize + kMetadataSize;
    static constexpr std::size_t kHeaderSize = kSignatureSize + 4 * kHeaderNameSize;

    IconResourceIndexScanBuffer(char* buffer, unsigned long length) : current_(buffer), end_(buffer + length) {}

    bool ScanAndVerifySignature();
    bool ScanHeaderRecord(char*& name);
    bool VerifyBytesRemainingIsIntegralNumberOfFamilyRecords();
    // False at the end of the records (end reached) or when a record is cut short.
    bool ScanFamilyRecord(char*& name, const IconFamilyRecordMetadata*& metadata);

    bool EndReached() const { return endReached_; }
    bool Malformed() const { return malformed_; }

private:
    bool Take(std::size_t count, char*& start);

    char* current_;
    char* end_;
    bool endReached_ = false;
    bool malformed_ = false;
};

} // namespace Kalvex
