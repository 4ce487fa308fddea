// Cursor PNG bytes from the icon index: any bytes as the low and high resolution
// pictures of a native cursor. A cursor is made only from a picture that decodes
// within the size limit, and is released again.
#include <cstddef>
#include <cstdint>

#include "platform/ui/NativeCursors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first byte splits the rest into the low and the high picture.
    if (size < 1)
        return 0;
    const std::size_t rest = size - 1, split = rest * data[0] / 255;
    void* cursor = Native::CreateCursorFromPNG(data + 1, split, data + 1 + split, rest - split, 16, 16, {0, 0});
    if (cursor) {
        const Native::CursorInfo* info = Native::GetCursorInfo(cursor);
        if (!info || info->representations.empty() || info->representations[0].width < 1)
            __builtin_trap();
        Native::ReleaseCursor(cursor);
    }
    return 0;
}
