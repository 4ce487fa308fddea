// Any bytes as PNG data through the framework's reader: a pixel map of the header's
// size or one of its errors, never a read outside the data. Headers claiming more
// than 4 M pixels are skipped, as their zeroed image alone outgrows the fuzzer's memory.
#include <cstdint>
#include <memory>

#include "framework/foundation/CContainer.h"
#include "framework/foundation/CError.h"
#include "framework/pixels/CPNGDecoder.h"

namespace {

std::uint32_t BigEndian(const std::uint8_t* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

volatile unsigned g_sink;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    if (size >= 24 && std::uint64_t(BigEndian(bytes + 16)) * BigEndian(bytes + 20) > (1u << 22))
        return 0;
    Kalvex::CMemoryContainer c;
    c.Put(bytes, size);
    Kalvex::CPNGDecoder decoder;
    try {
        std::unique_ptr<Kalvex::CMemoryPixmap> map(decoder.ContainerToPixmap(c));
        if (map) {
            if (map->GetWidth() != int(BigEndian(bytes + 16)) || map->GetHeight() != int(BigEndian(bytes + 20)))
                __builtin_trap();
            Kalvex::CPixels view;
            map->Pixels(view);
            for (int p = 0; p < view.planeCount; ++p)
                g_sink = g_sink + view.GetPtr(p)[(view.height - 1) * view.rowBytes + view.width - 1];
        }
    } catch (const Kalvex::CError&) {}
    if (decoder.width != 0 || decoder.totalBytes != 0)
        __builtin_trap();
    return 0;
}
