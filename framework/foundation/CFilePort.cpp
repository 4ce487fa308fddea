/*
 * Reads and writes one open fork, throwing when the platform reports a failure. Calls that take a
 * position or a distance move the fork's position first and then use the plain Read or Write. That
 * position belongs to the port, so everyone using the same port shares it.
 */
#include "framework/foundation/CFilePort.h"

#include <limits>

#include "framework/foundation/CFile.h"
#include "framework/foundation/CSystemError.h"
#include "platform/system/FileFork.h"

namespace Kalvex {

namespace {

Native::ForkCaching CachingOf(CFlags<unsigned int> flags)
{
    if (flags.IsSet(kFilePort_NoCache))
        return Native::ForkCaching::kNoCache;
    if (flags.IsSet(kFilePort_Cache))
        return Native::ForkCaching::kCache;
    return Native::ForkCaching::kDefault;
}

std::size_t TransferSize(std::uint64_t count)
{
    // Where size_t has 32 bits, a count of 4294967296 would be cut to 0 by the cast; it throws
    // instead.
    if (count > std::numeric_limits<std::size_t>::max())
        RSThrow(Native::kErrParam);
    return static_cast<std::size_t>(count);
}

} // namespace

CFilePort::CFilePort(const CFile& file, EFileAccess access, EFilePort port, CFlags<unsigned int> flags) : flags_(flags)
{
    Open(file, access, port);
}

CFilePort::~CFilePort()
{
    // Close is virtual, but from a destructor this class's version runs, as any derived part is
    // already gone.
    Close();
}

bool CFilePort::IsOpen() const
{
    // The closed value -1 masks to 0xFFFF, while a reference such as 5 stays 5 and counts as open.
    return (forkRef_ & 0xFFFF) != 0xFFFF;
}

void CFilePort::Open(const CFile& file, EFileAccess access, EFilePort port)
{
    Close();
    // The new reference is kept in a local until the open succeeds, so after a failure forkRef_ is
    // still -1 from Close.
    std::int32_t ref = -1;
    RSThrow(Native::OpenFork(file.Ref(), port == kFilePort_Resource ? Native::kResourceFork : Native::kDataFork,
                             access == kFileAccess_ReadWrite, ref));
    forkRef_ = ref;
}

void CFilePort::Close()
{
    if (IsOpen())
        Native::CloseFork(forkRef_);
    // The reset makes a second Close do nothing, so the same fork is not closed twice.
    forkRef_ = -1;
}

std::uint64_t CFilePort::GetLength() const
{
    std::uint64_t length = 0;
    RSThrow(Native::GetForkSize(forkRef_, length));
    return length;
}

void CFilePort::SetLength(std::uint64_t length)
{
    RSThrow(Native::SetForkSize(forkRef_, length));
}

std::uint64_t CFilePort::GetPosition() const
{
    std::uint64_t position = 0;
    RSThrow(Native::GetForkPosition(forkRef_, position));
    return position;
}

void CFilePort::SetReadPosition(std::uint64_t position)
{
    RSThrow(Native::SetForkPosition(forkRef_, position));
}

void CFilePort::SetWritePosition(std::uint64_t position)
{
    if (GetLength() < position)
        SetLength(position);
    RSThrow(Native::SetForkPosition(forkRef_, position));
}

void CFilePort::SetReadRelative(std::int64_t delta)
{
    RSThrow(Native::MoveForkPosition(forkRef_, delta));
}

void CFilePort::SetWriteRelative(std::int64_t delta)
{
    const std::uint64_t at = GetPosition();
    // Negating the lowest 64-bit value directly would overflow, so 1 is added before the negation
    // and again after it. For a delta of -5 this gives 4 + 1 = 5.
    const std::uint64_t distance =
        delta < 0 ? static_cast<std::uint64_t>(-(delta + 1)) + 1 : static_cast<std::uint64_t>(delta);
    // Checked before the unsigned arithmetic, which would wrap: at position 10 a delta of -12
    // throws, while -10 is allowed and leads to 0.
    if (delta < 0 ? distance > at : distance > std::numeric_limits<std::uint64_t>::max() - at)
        RSThrow(Native::kErrPosition);
    SetWritePosition(delta < 0 ? at - distance : at + distance);
}

void CFilePort::Write(const void* buffer, std::uint64_t count)
{
    RSThrow(Native::WriteFork(forkRef_, buffer, TransferSize(count), CachingOf(flags_)));
}

void CFilePort::WriteAt(const void* buffer, std::uint64_t count, std::uint64_t position)
{
    // Any growth up to the position happens before the bytes are written, so the fork stays longer
    // if Write then throws.
    SetWritePosition(position);
    Write(buffer, count);
}

void CFilePort::WriteRelative(const void* buffer, std::uint64_t count, std::int64_t delta)
{
    SetWriteRelative(delta);
    Write(buffer, count);
}

void CFilePort::Read(void* buffer, std::uint64_t count)
{
    RSThrow(Native::ReadFork(forkRef_, buffer, TransferSize(count), CachingOf(flags_)));
}

void CFilePort::ReadAt(void* buffer, std::uint64_t count, std::uint64_t position)
{
    SetReadPosition(position);
    Read(buffer, count);
}

void CFilePort::ReadRelative(void* buffer, std::uint64_t count, std::int64_t delta)
{
    SetReadRelative(delta);
    Read(buffer, count);
}

void CFilePort::Flush()
{
    RSThrow(Native::FlushFork(forkRef_));
}

} // namespace Kalvex
