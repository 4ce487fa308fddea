#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/pixels/CBasicPixmap.h"
#include "framework/pixels/CPixScanner.h"
#include "framework/pixels/CPixmap.h"
#include "framework/pixels/CopyPixels.h"

namespace Kalvex {

namespace {

// FillPlanes knows no 64-bit samples; Clear still promises zeros.
bool ZeroScan_64(const CPixScanner& scanner, void*)
{
    if (scanner.GetOperandCount() < 1)
        return false;
    CPixIterator& it = scanner.GetOperand(0);
    const CPixels& view = it.GetPixels();
    const std::size_t length = static_cast<std::size_t>(view.width) * 8;
    for (int i = 0; i < it.GetPlaneCount() && view.width > 0; ++i)
        for (int r = 0; r < view.height; ++r)
            std::memset(view.planes[i] + static_cast<std::ptrdiff_t>(r) * view.rowBytes, 0, length);
    it.Changed();
    return true;
}

} // namespace

void CPixmap::Clear()
{
    const int bits = GetPixBits();
    if (bits != 8 && bits != 16 && bits != 32 && bits != 64)
        return;
    const int planes = GetPlanes();
    if (planes < 1)
        return;
    // A map in one piece of memory is zeroed whole, its row padding with it.
    if (auto* basic = dynamic_cast<CBasicPixmap*>(this)) {
        unsigned char* base = basic->Base();
        if (base && GetHeight() > 0 && GetRowBytes() > 0)
            std::memset(base, 0, static_cast<std::size_t>(planes) * GetHeight() * GetRowBytes());
        return;
    }
    if (bits == 64) {
        CPixScanner scanner(*this, Bounds(), 0, -1);
        scanner.Scan(ZeroScan_64, nullptr);
        return;
    }
    const std::vector<std::uint64_t> zeros(static_cast<std::size_t>(planes), 0);
    FillPlanes(*this, Bounds(), zeros.data(), 0, -1);
}

} // namespace Kalvex
