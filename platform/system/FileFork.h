#pragma once
// The data fork of a file, opened for reading or for reading and writing. Files here
// have no resource fork: asking for one answers kErrForkNotFound.

#include <cstddef>
#include <cstdint>

#include "platform/system/FileSystem.h"

namespace Native {

constexpr int kDataFork = 0;
constexpr int kResourceFork = 1;

enum class ForkCaching { kDefault, kCache, kNoCache };

// A fork reference is never -1 and never has 0xFFFF in its low 16 bits.
int OpenFork(const FileRef& file, int fork, bool writable, std::int32_t& forkRef);
int CloseFork(std::int32_t forkRef);

int GetForkSize(std::int32_t forkRef, std::uint64_t& size);
int SetForkSize(std::int32_t forkRef, std::uint64_t size);
int GetForkPosition(std::int32_t forkRef, std::uint64_t& position);
// Positions beyond the end are allowed and do not grow the fork.
int SetForkPosition(std::int32_t forkRef, std::uint64_t position);
int MoveForkPosition(std::int32_t forkRef, std::int64_t delta);

// Transfers count bytes at the current position and moves past them. A read that
// meets the end answers kErrEndOfFile with the bytes it got in actual.
int ReadFork(std::int32_t forkRef, void* buffer, std::size_t count, ForkCaching caching, std::size_t* actual = nullptr);
int WriteFork(std::int32_t forkRef, const void* buffer, std::size_t count, ForkCaching caching,
              std::size_t* actual = nullptr);
int FlushFork(std::int32_t forkRef);

} // namespace Native
