/*
 * Hands out texts from the current block by advancing a cursor; a text that does not fit opens a
 * new block and abandons the rest of the old one.
 */
#include "framework/layout/CStringScope.h"

#include <algorithm>
#include <cstring>

namespace Kalvex {

const char* CStringScope::AddString(const char* text, unsigned long length)
{
    const unsigned long need = length + 1;
    if (need > remaining_) {
        // A 5000-byte text gets a block of exactly 5001 bytes.
        const unsigned long size = std::max(need, kBlockSize);
        blocks_.push_back(std::make_unique<char[]>(size));
        cursor_ = blocks_.back().get();
        remaining_ = size;
    }
    char* copy = cursor_;
    if (length)
        std::memcpy(copy, text, length);
    copy[length] = 0;
    cursor_ += need;
    remaining_ -= need;
    return copy;
}

} // namespace Kalvex
