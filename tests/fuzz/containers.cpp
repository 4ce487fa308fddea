// Any bytes as the contents of a memory or block container, read by operations that
// the leading bytes choose: every typed read, arrays, skips, positions, blocks, buffers,
// strings and copies either succeed with the bytes that lie there or fail with the
// end-of-data error (a block range outside the block: -50) before they move or read
// anything. An allocation cap makes any allocation sized by the data rather than by
// what remains a failure of the target.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "framework/foundation/CBlock.h"
#include "framework/foundation/CContainer.h"
#include "framework/foundation/CError.h"
#include "framework/foundation/CString.h"
#include "framework/foundation/CSystemError.h"

using namespace Kalvex;

namespace {

// Names the invariant that failed before the crash that libFuzzer reports.
[[noreturn]] void Broken(int line)
{
    std::fprintf(stderr, "%s:%d: invariant broken\n", __FILE__, line);
    std::abort();
}

// No operation here needs more than the input (at most a few MiB) and Copy's 1 MiB piece.
const char kMallocLimit[] = "-malloc_limit_mb=64";

// The operation bytes, read as parameters; 0 once they run out.
class Ops {
public:
    // Keeps a pointer into the input without copying it, so the input must outlive this object.
    Ops(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool More() const { return at_ < size_; }
    std::uint8_t U8() { return at_ < size_ ? data_[at_++] : 0; }
    std::uint64_t U64()
    {
        std::uint64_t v = 0;
        // The first byte read ends up most significant. If the bytes run out midway the low ones
        // become 0, so a lone 0x01 yields 0x0100000000000000.
        for (int i = 0; i < 8; ++i)
            v = (v << 8) | U8();
        return v;
    }
    // Small most of the time, anything now and then.
    std::uint64_t Size()
    {
        // A first byte below 200 is itself the size; 200 to 249 takes two more bytes, for values
        // up to 65535; 250 and above takes eight more, which reaches sizes whose sums and products
        // overflow 64 bits.
        const std::uint8_t kind = U8();
        if (kind < 200)
            return kind;
        if (kind < 250)
            return (std::uint64_t(U8()) << 8) | U8();
        return U64();
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

bool IsEndOfData(const CError& e)
{
    CString text;
    // The error is recognised by the key at the start of its text. Passing 0 to rfind restricts
    // the match to the beginning, so the rest of the message is not searched.
    e.GetError(text);
    // Compared as bytes: CString's own comparison collates, which would cost most of the run.
    return text.GetUTF8String().rfind("$$$/Kalvex/Container/Error/EndOfData=", 0) == 0;
}

// Forwards to a container without being one: a stream of no known end.
class Forwarder : public CStream {
public:
    // The swap flag it inherits is its own, separate from the container's, so whoever reads
    // through it has to copy the flag across first.
    explicit Forwarder(CContainer& to) : to_(to) {}
    void Get(void* buffer, std::uint64_t size) override { to_.Get(buffer, size); }
    void Put(const void* buffer, std::uint64_t size) override { to_.Put(buffer, size); }
    void Skip(std::uint64_t size) override { to_.Skip(size); }
    void Pad(std::uint64_t size) override { to_.Pad(size); }

private:
    CContainer& to_;
};

// Checks reads on c against content, which must equal the container's bytes from position 0 and
// outlive this object. Both are references, so position and swap flag are taken live at each call.
struct Reader {
    CContainer& c;
    const std::vector<std::uint8_t>& content; // what c holds

    // Relies on the position never passing the length, as the unsigned difference would otherwise
    // wrap to a huge count. Run verifies this after its operations.
    std::uint64_t Left() const { return c.GetLength() - c.GetPosition(); }

    // The value of width n at the position as the stream's swap flag reads it.
    void Expected(void* value, int n) const
    {
        // The caller must have made sure that n bytes remain, since the copy is unchecked. With
        // the bytes 12 34 at the position and swap set, the value's memory becomes 34 12.
        auto* bytes = static_cast<unsigned char*>(value);
        std::memcpy(bytes, content.data() + c.GetPosition(), std::size_t(n));
        if (c.swap)
            std::reverse(bytes, bytes + n);
    }

    // Runs one read of `width` bytes: it must succeed exactly when they remain.
    template <typename F>
    void Typed(int width, F&& read)
    {
        // Position and remaining length are taken before the read because it moves them. With 3
        // bytes left, a read of width 4 must throw end-of-data and leave the position alone; with
        // 4 left it must advance by exactly 4.
        const std::uint64_t before = c.GetPosition();
        const bool fits = Left() >= std::uint64_t(width);
        try {
            read();
        } catch (const CError& e) {
            if (fits || !IsEndOfData(e) || c.GetPosition() != before)
                Broken(__LINE__);
            return;
        }
        if (!fits || c.GetPosition() != before + std::uint64_t(width))
            Broken(__LINE__);
    }

    template <typename T, typename Get>
    void Value(Get get)
    {
        // The expected value has to be built before the read, while the position still points at
        // it. When too few bytes remain, Typed accepts the refusal and returns normally, so the
        // comparison is skipped.
        T expected{};
        const bool fits = Left() >= sizeof(T);
        if (fits)
            Expected(&expected, sizeof(T));
        T got{};
        Typed(sizeof(T), [&] { got = get(); });
        if (fits && std::memcmp(&got, &expected, sizeof(T)) != 0)
            Broken(__LINE__);
    }

    template <int N>
    void Array(std::uint64_t count)
    {
        // Dividing the remainder avoids computing count * N, which can wrap: 2^61 elements of 8
        // bytes would come to 0 and appear to fit. With 10 bytes left and N of 4, counts up to 2
        // fit.
        const bool fits = count <= Left() / N;
        // Room for the bytes that remain and a little more: a read the container should
        // have refused writes past it.
        std::vector<unsigned char> room(std::size_t(std::min<std::uint64_t>(count, Left() / N + 2)) * N + 1);
        const std::uint64_t before = c.GetPosition();
        try {
            c.GetArrayN<N>(room.data(), count);
        } catch (const CError& e) {
            if (fits || !IsEndOfData(e) || c.GetPosition() != before)
                Broken(__LINE__);
            return;
        }
        // The product is evaluated only when the count fits, so it cannot overflow here.
        if (!fits || c.GetPosition() != before + count * N)
            Broken(__LINE__);
    }
};

// Each operation byte selects a case by its remainder modulo 40, and the case draws its parameters
// from the same bytes, so operations differ in how much they consume. Cases share the container's
// position and swap flag, which carry over from one to the next.
void Run(Ops& ops, CContainer& c, const std::vector<std::uint8_t>& content)
{
    Reader r{c, content};
    // Declared outside the loop, so a later GetBuffer meets the contents, length and flag that an
    // earlier one left behind.
    CMemoryContainer buffer;
    CObjectBlock block;
    bool copied = false;
    while (ops.More()) {
        const std::uint8_t op = ops.U8();
        switch (op % 40) {
        case 0:
            // Only width and failure are checked for the bool reads, since a stored byte such as 7
            // has no bool representation to compare with.
            r.Typed(1, [&] { c.Get_bool8(); });
            break;
        case 1:
            r.Typed(2, [&] { c.Get_bool16(); });
            break;
        case 2:
            r.Typed(4, [&] { c.Get_bool32(); });
            break;
        case 3:
            r.Value<std::uint8_t>([&] { return c.Get_unum8(); });
            break;
        case 4:
            r.Value<std::uint16_t>([&] { return c.Get_unum16(); });
            break;
        case 5:
            r.Value<std::uint32_t>([&] { return c.Get_unum32(); });
            break;
        case 6:
            r.Value<std::uint64_t>([&] { return c.Get_unum64(); });
            break;
        case 7:
            r.Value<std::int8_t>([&] { return c.Get_num8(); });
            break;
        case 8:
            r.Value<std::int16_t>([&] { return c.Get_num16(); });
            break;
        case 9:
            r.Value<std::int32_t>([&] { return c.Get_num32(); });
            break;
        case 10:
            r.Value<std::int64_t>([&] { return c.Get_num64(); });
            break;
        case 11:
            r.Value<std::uint16_t>([&] { return c.Get_char16(); });
            break;
        case 12:
            r.Value<std::uint32_t>([&] { return c.Get_char32(); });
            break;
        case 13:
            r.Value<std::uint32_t>([&] { return c.Get_sig32(); });
            break;
        case 14:
            r.Typed(4, [&] { c.Get_float32(); });
            break;
        case 15:
            r.Typed(8, [&] { c.Get_float64(); });
            break;
        case 16:
            r.Value<std::uint16_t>([&] { return c.Get_CFlags16().Value(); });
            break;
        case 17:
            r.Value<std::uint32_t>([&] { return c.Get_CFlags32().Value(); });
            break;
        case 18:
            // The width is written as 16 because sizeof(long double) differs between platforms.
            r.Typed(16, [&] {
                long double v;
                c >> v;
            });
            break;
        case 19:
            r.Value<short>([&] {
                short v;
                c >> v;
                return v;
            });
            break;
        case 20:
            r.Value<unsigned long long>([&] {
                unsigned long long v;
                c >> v;
                return v;
            });
            break;
        case 21:
            r.Value<std::uint8_t>([&] {
                CFlags<std::uint8_t> f;
                c >> f;
                return f.Value();
            });
            break;
        case 22:
            r.Array<2>(ops.Size());
            break;
        case 23:
            r.Array<4>(ops.Size());
            break;
        case 24:
            r.Array<8>(ops.Size());
            break;
        case 25:
            r.Array<16>(ops.Size());
            break;
        case 26: {
            const std::uint64_t n = ops.Size();
            const std::uint64_t before = c.GetPosition();
            try {
                c.Skip(n);
            } catch (const CError& e) {
                if (n <= r.Left() || !IsEndOfData(e) || c.GetPosition() != before)
                    Broken(__LINE__);
                break;
            }
            // Measured from the old position, because Left() already reflects the skip by now.
            // With length 10 and position 4, skipping 6 must succeed and skipping 7 must throw.
            if (n > c.GetLength() - before || c.GetPosition() != before + n)
                Broken(__LINE__);
            break;
        }
        case 27: {
            const std::uint64_t alignment = ops.U8();
            try {
                // Alignments run from 0 to 255, including 0 and values that are not powers of two.
                // Only the kind of error is checked here; the test after the switch bounds the
                // position.
                c.SkipAlign(alignment);
            } catch (const CError& e) {
                if (!IsEndOfData(e))
                    Broken(__LINE__);
            }
            break;
        }
        case 28: {
            const std::uint64_t to = ops.Size();
            try {
                c.SetReadPosition(to);
            } catch (const CError& e) {
                // The end itself is a valid position: with length 10, moving to 10 must succeed
                // and moving to 11 must throw.
                if (to <= c.GetLength() || !IsEndOfData(e))
                    Broken(__LINE__);
                break;
            }
            if (c.GetPosition() != to)
                Broken(__LINE__);
            break;
        }
        case 29: {
            const std::uint64_t size = ops.Size(), at = ops.Size();
            // The buffer is capped by the container's length rather than the requested size, which
            // may be near 2^64. The extra byte keeps it non-empty when the size is 0.
            std::vector<unsigned char> out(std::size_t(std::min<std::uint64_t>(size, c.GetLength() + 1)) + 1);
            // Subtracting after the first test avoids at + size, which can wrap: 4 plus 2^64 - 2
            // gives 2 and would seem to fit.
            const bool fits = at <= c.GetLength() && size <= c.GetLength() - at;
            try {
                c.GetAt(out.data(), size, at);
            } catch (const CError& e) {
                if (fits || !IsEndOfData(e))
                    Broken(__LINE__);
                break;
            }
            if (!fits || (size && std::memcmp(out.data(), content.data() + at, size) != 0))
                Broken(__LINE__);
            break;
        }
        case 30:
        case 31: {
            block.Allocate(ops.U8(), 0xEE);
            const std::uint64_t offset = ops.Size(), length = ops.Size();
            // The range is judged against the block first and the container second. A range
            // outside the block must give -50 even when the container is also too short, and a
            // range inside it must never give -50.
            const bool inside = offset <= block.GetSize() && length <= block.GetSize() - offset;
            const bool fits = inside && length <= r.Left();
            const std::uint64_t before = c.GetPosition();
            try {
                c.GetBlock(block, offset, length);
            } catch (const CSystemError& e) {
                if (inside || e.Code() != -50 || c.GetPosition() != before)
                    Broken(__LINE__);
                break;
            } catch (const CError& e) {
                if (fits || !inside || !IsEndOfData(e) || c.GetPosition() != before)
                    Broken(__LINE__);
                break;
            }
            // Zero lengths skip the comparison, since an empty vector or block may have no valid
            // pointer to pass to memcmp.
            if (!fits || (length && std::memcmp(block.GetData() + offset, content.data() + before, length) != 0))
                Broken(__LINE__);
            break;
        }
        case 32:
        case 33: {
            const std::uint64_t size = ops.Size();
            const bool fits = size <= r.Left();
            const std::uint64_t before = c.GetPosition();
            Forwarder forwarder(c);
            // The check below requires the buffer to carry the container's flag, so the forwarder
            // needs the same value before it is read from.
            forwarder.swap = c.swap;
            CStream& from = op % 40 == 32 ? static_cast<CStream&>(c) : forwarder;
            try {
                from.GetBuffer(buffer, size);
            } catch (const CError& e) {
                // Only the container itself promises that nothing moved.
                if (fits || !IsEndOfData(e) || (&from == &c && c.GetPosition() != before))
                    Broken(__LINE__);
                // A failed read through the forwarder may have consumed part of the data, so the
                // position is put back where this operation found it.
                if (&from != &c)
                    c.SetReadPosition(before);
                break;
            }
            // On success the buffer must hold exactly the requested bytes, stand at its start
            // ready for reading, and have taken over the swap flag.
            if (!fits || buffer.GetLength() != size || buffer.GetPosition() != 0 || buffer.swap != c.swap)
                Broken(__LINE__);
            if (size && std::memcmp(buffer.GetData(), content.data() + before, size) != 0)
                Broken(__LINE__);
            break;
        }
        case 34: {
            CString text;
            try {
                text.GetStream(c);
            } catch (const CError& e) {
                if (!IsEndOfData(e))
                    Broken(__LINE__);
            }
            break;
        }
        case 35: {
            // Copy clears a 1 MiB buffer each time: once an input is enough.
            if (copied)
                break;
            // Set before the attempt, so a copy that throws also uses up the single try.
            copied = true;
            CMemoryContainer copy(4096);
            const std::uint64_t from = c.GetPosition();
            try {
                Copy(copy, c);
            } catch (const CError& e) {
                // From position 0 the copy must succeed with the full length. From anywhere else
                // it must run out of data: with length 10 and position 3, only 7 of the 10 bytes
                // remain.
                if (from == 0 || !IsEndOfData(e))
                    Broken(__LINE__);
                break;
            }
            if (from != 0 || copy.GetLength() != c.GetLength())
                Broken(__LINE__);
            break;
        }
        case 36:
            // Later expectations follow the change because Expected reads the flag at each call.
            c.swap = !c.swap;
            break;
        case 37: {
            CBlock& stored = block;
            stored.Allocate(ops.U8(), 0);
            // The block's own size is the expected width, at most 255 since one operation byte
            // chose it; a size of 0 must succeed without moving.
            r.Typed(int(std::min<std::uint64_t>(stored.GetSize(), 255)), [&] { c.GetBlock(stored); });
            break;
        }
        default:
            r.Value<std::uint8_t>([&] { return c.Get_char8(); });
            break;
        }
        // Applies to every case that reaches the end of the switch, including those that check
        // only the error kind, and protects the subtraction in Left().
        if (c.GetPosition() > c.GetLength())
            Broken(__LINE__);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Static because *argv points into this vector after the function returns.
    static std::vector<char*> args;
    bool limited = false;
    for (int i = 0; i < *argc; ++i) {
        args.push_back((*argv)[i]);
        limited = limited || std::strncmp((*argv)[i], "-malloc_limit_mb=", 17) == 0;
    }
    // A limit given on the command line wins; 17 is the length of the option's name including the
    // equals sign.
    if (!limited)
        args.push_back(const_cast<char*>(kMallocLimit));
    // The array ends with a null pointer, as argv does, and argc leaves it out. All additions must
    // come before data() is taken, because growth can move the storage.
    args.push_back(nullptr);
    *argc = int(args.size()) - 1;
    *argv = args.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    const bool onBlock = data[0] & 1;
    const bool swapped = data[0] & 2;
    // Two bytes give the wanted number of operation bytes, capped by what follows the header. An
    // input of 20 bytes with 0 and 5 here yields 5 operation bytes and 12 of content.
    const std::size_t opsSize = std::min<std::size_t>((std::size_t(data[1]) << 8 | data[2]), size - 3);
    Ops ops(data + 3, opsSize);
    const std::vector<std::uint8_t> content(data + 3 + opsSize, data + size);

    CMemoryContainer memory(4096);
    CObjectBlock storage;
    if (!content.empty())
        storage.Assign(content.data(), 0, content.size());
    CBlockContainer onStorage(storage);
    // Both containers exist in each run, but only the chosen one is read. The storage block is
    // declared before the container built on it, so it is destroyed after it.
    CContainer& c = onBlock ? static_cast<CContainer&>(onStorage) : memory;
    if (!onBlock) {
        // The content is written through the container itself, then the position is set back so
        // that reading starts at the first byte, where Reader expects content to begin.
        memory.Put(content.data(), content.size());
        memory.SetReadPosition(0);
    }
    c.swap = swapped;
    Run(ops, c, content);
    return 0;
}
