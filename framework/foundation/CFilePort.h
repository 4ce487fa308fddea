#pragma once
// The open fork of a file: byte reads and writes at a position. Every failure is
// thrown as CSystemError with the platform's code, the end of file (-39) included.

#include <cstddef>
#include <cstdint>

#include "framework/foundation/CFlags.h"

namespace Kalvex {

class CFile;

enum EFileAccess : int {
    kFileAccess_Read = 0,
    kFileAccess_ReadWrite = 1, // any other value opens for reading only
};

enum EFilePort : int {
    kFilePort_Data = 0,
    kFilePort_Resource = 1, // refused: files here have no resource fork
};

// Port flags: kFilePort_Cache asks the platform to keep the transfers cached,
// kFilePort_NoCache not to (it wins when both are set).
constexpr unsigned int kFilePort_Cache = 0x1;
constexpr unsigned int kFilePort_NoCache = 0x2;

class CFilePort {
public:
    CFilePort() = default;
    // Opens at once; when that throws, the port stays closed.
    CFilePort(const CFile& file, EFileAccess access, EFilePort port, CFlags<unsigned int> flags);
    CFilePort(const CFilePort&) = delete;
    CFilePort& operator=(const CFilePort&) = delete;
    virtual ~CFilePort();

    virtual bool IsOpen() const;
    // Closes first, then opens that fork of the file.
    virtual void Open(const CFile& file, EFileAccess access, EFilePort port);
    // Never throws.
    virtual void Close();
    virtual std::uint64_t GetLength() const;
    virtual void SetLength(std::uint64_t length);
    virtual std::uint64_t GetPosition() const;
    // Moving past the end does not grow the fork; the next read throws -39.
    virtual void SetReadPosition(std::uint64_t position);
    // Grows the fork to the position first when it is shorter.
    virtual void SetWritePosition(std::uint64_t position);
    virtual void SetReadRelative(std::int64_t delta);
    virtual void SetWriteRelative(std::int64_t delta);
    virtual void Write(const void* buffer, std::uint64_t count);
    virtual void WriteAt(const void* buffer, std::uint64_t count, std::uint64_t position);
    virtual void WriteRelative(const void* buffer, std::uint64_t count, std::int64_t delta);
    virtual void Read(void* buffer, std::uint64_t count);
    virtual void ReadAt(void* buffer, std::uint64_t count, std::uint64_t position);
    virtual void ReadRelative(void* buffer, std::uint64_t count, std::int64_t delta);
    virtual void Flush();

    CFlags<unsigned int> Flags() const { return flags_; }

private:
    std::int32_t forkRef_ = -1;
    CFlags<unsigned int> flags_;
};

} // namespace Kalvex
