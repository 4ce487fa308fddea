#include "framework/layout/CStringScope.h"

#include <algorithm>
#include <cstring>

namespace Kalvex {

const char* CStringScope::AddString(const char* text, unsigned long length)
{
    const unsigned long need = length + 1;
    if (need > fRemaining) {
        const unsigned long size = std::max(need, kBlockSize);
        fBlocks.push_back(std::make_unique<char[]>(size));
        fCursor = fBlocks.back().get();
        fRemaining = size;
    }
    char* copy = fCursor;
    if (length)
        std::memcpy(copy, text, length);
    copy[length] = 0;
    fCursor += need;
    fRemaining -= need;
    return copy;
}

} // namespace Kalvex
