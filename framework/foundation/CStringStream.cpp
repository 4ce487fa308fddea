// The stream form of CString: the byte count, then (when not 0) the character
// count and the bytes.
#include <cstdint>

#include "framework/foundation/CContainer.h"
#include "framework/foundation/CError.h"
#include "framework/foundation/CStream.h"
#include "framework/foundation/CString.h"

namespace Kalvex {

namespace {
constexpr std::uint32_t kChunk = 64 * 1024;

[[noreturn]] void ThrowEndOfData()
{
    throw CError("$$$/Kalvex/Container/Error/EndOfData=The end of data was reached while reading from a container.");
}
} // namespace

void CString::PutStream(CStream& stream) const
{
    stream.Put_unum32(Bytes());
    if (Bytes() == 0)
        return;
    stream.Put_unum32(Count());
    stream.Put(GetBytes(), Bytes());
}

void CString::GetStream(CStream& stream)
{
    try {
        std::uint32_t bytes = stream.Get_unum32();
        if (bytes == 0) {
            Clear();
            return;
        }
        stream.Get_unum32(); // the stored character count: the bytes are recounted instead
        // A count larger than what is left is refused before anything is allocated;
        // a stream that does not know its end is read in pieces, so a false count
        // fails at the end of the data rather than by a huge allocation.
        if (auto* container = dynamic_cast<CContainer*>(&stream)) {
            if (bytes > container->GetLength() - container->GetPosition())
                ThrowEndOfData();
        }
        CMemoryBlock buffer(0, kChunk);
        std::uint32_t read = 0;
        while (read < bytes) {
            std::uint32_t piece = bytes - read < kChunk ? bytes - read : kChunk;
            buffer.BaseAlloc(std::uint64_t{read} + piece, true);
            stream.Get(buffer.GetData() + read, piece);
            read += piece;
        }
        TakeUTF8(buffer.GetData(), bytes, true);
    } catch (...) {
        Clear();
        throw;
    }
}

} // namespace Kalvex
