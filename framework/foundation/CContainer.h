#pragma once
// A stream with a length and a position: reads are checked against the length and
// fail with the end-of-data error before anything is read; writes extend it. The
// kinds supply the backing store: a block of their own, a borrowed block, a file fork.

#include <cstdint>

#include "framework/foundation/CBlock.h"
#include "framework/foundation/CStream.h"

namespace Kalvex {

class CContainer : public CStream {
public:
    CContainer() = default;
    ~CContainer() override;

    void Get(void* buffer, std::uint64_t size) override;
    void Put(const void* buffer, std::uint64_t size) override;
    void Skip(std::uint64_t size) override;
    void Pad(std::uint64_t size) override;
    virtual void GetAt(void* buffer, std::uint64_t size, std::uint64_t position);
    virtual void PutAt(const void* buffer, std::uint64_t size, std::uint64_t position);
    virtual void Flush() {}

    std::uint64_t GetLength() const { return length_; }
    std::uint64_t GetPosition() const { return position_; }
    bool IsEmpty() const { return length_ == 0; }
    bool AtEnd() const { return position_ >= length_; }

    void SetReadPosition(std::uint64_t position);
    void SetWritePosition(std::uint64_t position);
    void SetLength(std::uint64_t length);
    void SkipAlign(std::uint64_t alignment);
    void PadAlign(std::uint64_t alignment);
    void FillAlign(std::uint64_t alignment, unsigned char byte);

    // The error every read past the end throws.
    [[noreturn]] static void ThrowEndOfData();

protected:
    // Make the backing store this long, keeping its contents.
    virtual void AdjustLength(std::uint64_t length) = 0;
    // Move the backing store's own position, where it has one.
    virtual void AdjustPosition(std::uint64_t position) = 0;
    // Copy size bytes from the current position; the range is within the length.
    virtual void Read(void* buffer, std::uint64_t size) = 0;
    // Copy size bytes to the current position, growing the store when it ends before.
    virtual void Write(const void* buffer, std::uint64_t size) = 0;

    std::uint64_t length_ = 0;
    std::uint64_t position_ = 0;

    friend void Copy(CContainer& destination, CContainer& source);
};

// Replaces the destination's contents with the source's whole length, read from the
// source's current position.
void Copy(CContainer& destination, CContainer& source);

// A container over a memory block of its own; every caller passes a granularity of 4096.
class CMemoryContainer : public CContainer {
public:
    explicit CMemoryContainer(std::uint64_t granularity = 4096);
    ~CMemoryContainer() override;

    unsigned char* GetData() const { return storage_.GetData(); }
    const CMemoryBlock& Storage() const { return storage_; }

protected:
    void AdjustLength(std::uint64_t length) override;
    void AdjustPosition(std::uint64_t) override {}
    void Read(void* buffer, std::uint64_t size) override;
    void Write(const void* buffer, std::uint64_t size) override;

private:
    CMemoryBlock storage_;
};

// A container over a block that belongs to somebody else (or none).
class CBlockContainer : public CContainer {
public:
    CBlockContainer() = default;
    explicit CBlockContainer(CBlock& block);
    ~CBlockContainer() override;

    // Takes the block's current size as the length again and rewinds; used after the
    // block was changed behind the container.
    std::uint64_t SyncWithBlock();

protected:
    void AdjustLength(std::uint64_t length) override;
    void AdjustPosition(std::uint64_t) override {}
    void Read(void* buffer, std::uint64_t size) override;
    void Write(const void* buffer, std::uint64_t size) override;

private:
    CBlock* block_ = nullptr;
};

} // namespace Kalvex
