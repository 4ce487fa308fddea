// The basic pixel operations on a 3840 x 2160 map of four 8-bit planes, beside the
// C library doing the same bytes: copy and fill against memcpy and memset, and the
// virtual heap's swapping of every tile out and back against pwrite and pread of
// the same bytes in the same folder.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "framework/foundation/CFile.h"
#include "framework/foundation/CService.h"
#include "framework/foundation/CString.h"
#include "framework/pixels/CMemoryPixmap.h"
#include "framework/pixels/CVirtualBlock.h"
#include "framework/pixels/CVirtualHeap.h"
#include "framework/pixels/CVirtualPixmap.h"
#include "framework/pixels/CVirtualSwap.h"
#include "framework/pixels/CVirtualTile.h"
#include "framework/pixels/CopyPixels.h"

using namespace Kalvex;

namespace {

// Each framework operation has a counterpart that moves a comparable amount of data through plain
// library or system calls, and Bytes reports both as throughput. Memory is painted, filled or
// touched before the clock starts, so first-use costs stay out of the loops. The benchmarks on
// virtual pixmaps, and the pwrite one that borrows the swap folder, begin by disposing the
// framework's services, and obtain the heap or create their maps only afterwards.
constexpr int kWidth = 3840;
constexpr int kHeight = 2160;
constexpr int kPlanes = 4;
constexpr unsigned char kTiles256 = 130; // 256 x 256 tiles of 8-bit samples

void Bytes(benchmark::State& state, double bytes)
{
    // The argument is the byte count of a single iteration; the library derives the rate from the
    // total.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void Paint(CMemoryPixmap& map)
{
    // Row bytes are used instead of the width, so padding at the row ends is painted too. The
    // shift by 12 moves the pattern on by one every 4096 bytes; without it the pattern would
    // simply repeat every 256.
    const std::size_t n = static_cast<std::size_t>(kPlanes) * kHeight * map.GetRowBytes();
    for (std::size_t i = 0; i < n; ++i)
        map.Base()[i] = static_cast<unsigned char>(i * 31 + (i >> 12));
}

// Every tile of the map loaded and written once.
void Touch(CVirtualPixmap& map)
{
    const unsigned char zero[kPlanes] = {0, 0, 0, 0};
    FillPlanes(map, zero, 0, -1);
}

void BM_CopyPixels_MemoryToMemory(benchmark::State& state)
{
    CMemoryPixmap src(8, kWidth, kHeight, kPlanes, 4, 0), dst(8, kWidth, kHeight, kPlanes, 4, 0);
    Paint(src);
    // The destination is written as well, so that its memory pages are already in place when
    // timing starts.
    Paint(dst);
    for (auto _ : state) {
        CopyPixels(dst, src, 0, -1, 0, -1);
        benchmark::ClobberMemory();
    }
    Bytes(state, double(kPlanes) * kWidth * kHeight);
}
BENCHMARK(BM_CopyPixels_MemoryToMemory)->Unit(benchmark::kMillisecond);

void BM_Memcpy_SameBytes(benchmark::State& state)
{
    const std::size_t n = std::size_t(kPlanes) * kWidth * kHeight;
    // Filling both vectors touches their pages in advance, as Paint does for the pixmaps.
    std::vector<unsigned char> src(n, 1), dst(n, 2);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), n);
        benchmark::ClobberMemory();
    }
    Bytes(state, double(n));
}
BENCHMARK(BM_Memcpy_SameBytes)->Unit(benchmark::kMillisecond);

void BM_CopyPixels_VirtualToVirtual(benchmark::State& state)
{
    CService::DisposeAll();
    CVirtualPixmap src(3, kWidth, kHeight, kPlanes, kTiles256, true, true);
    CVirtualPixmap dst(3, kWidth, kHeight, kPlanes, kTiles256, true, true);
    // Both maps are touched so that the loop does not pay for the first loading of their tiles.
    Touch(src);
    Touch(dst);
    for (auto _ : state) {
        CopyPixels(dst, src, 0, -1, 0, -1);
        benchmark::ClobberMemory();
    }
    Bytes(state, double(kPlanes) * kWidth * kHeight);
}
BENCHMARK(BM_CopyPixels_VirtualToVirtual)->Unit(benchmark::kMillisecond);

void BM_FillPlanes_Memory(benchmark::State& state)
{
    CMemoryPixmap map(8, kWidth, kHeight, kPlanes, 4, 0);
    Paint(map);
    // One value per plane; the memset benchmark writes the same 1 to 4 through p + 1.
    const unsigned char values[kPlanes] = {1, 2, 3, 4};
    for (auto _ : state) {
        FillPlanes(map, values, 0, -1);
        benchmark::ClobberMemory();
    }
    Bytes(state, double(kPlanes) * kWidth * kHeight);
}
BENCHMARK(BM_FillPlanes_Memory)->Unit(benchmark::kMillisecond);

void BM_Memset_SameBytes(benchmark::State& state)
{
    const std::size_t n = std::size_t(kWidth) * kHeight;
    // The planes lie one after another without padding, so plane p starts at p * n.
    std::vector<unsigned char> planes(n * kPlanes, 0);
    for (auto _ : state) {
        for (int p = 0; p < kPlanes; ++p)
            std::memset(planes.data() + p * n, p + 1, n);
        benchmark::ClobberMemory();
    }
    Bytes(state, double(kPlanes) * n);
}
BENCHMARK(BM_Memset_SameBytes)->Unit(benchmark::kMillisecond);

// Every tile written to its slot and read back: all marked changed, unloaded
// through the heap, then checked out again.
void BM_SwapEveryTileOutAndBack(benchmark::State& state)
{
    CService::DisposeAll();
    // The heap is fetched after the disposal and before the map is made; keep this order, so that
    // no heap pointer or map is held across DisposeAll.
    CVirtualHeap* heap = CVirtualHeap::Get(true);
    CVirtualPixmap map(3, kWidth, kHeight, kPlanes, kTiles256, true, true);
    Touch(map);
    const int across = map.GetTilesAcross(), down = map.GetTilesDown();
    std::uint64_t tileBytes = 0;
    for (auto _ : state) {
        // Marking is repeated in each iteration, so that every round, not just the first, has
        // changed tiles to write out. Its time is part of the result.
        for (int z = 0; z < kPlanes; ++z)
            for (int ty = 0; ty < down; ++ty)
                for (int tx = 0; tx < across; ++tx)
                    map.ChangedTile(tx, ty, z);
        // Asking for the heap's total byte count requests the release of everything, not of a
        // share.
        heap->FreeVirtualBytes(heap->GetTotalBytes());
        // The reset makes the sum cover one pass; without it the figure would grow with the
        // iteration count and inflate the throughput below.
        tileBytes = 0;
        for (int z = 0; z < kPlanes; ++z)
            for (int ty = 0; ty < down; ++ty)
                for (int tx = 0; tx < across; ++tx) {
                    // CheckOut fills in the pointer, which is used only until the matching CheckIn
                    // with the same coordinates. One tile at a time is held, so the loop itself
                    // never pins the whole map.
                    CVirtualBlock* block = nullptr;
                    map.CheckOut(tx, ty, z, block, true);
                    tileBytes += block->GetBytes();
                    map.CheckIn(tx, ty, z, block, false, true);
                }
    }
    // The factor 2 counts each tile once on its way out and once on its way back.
    Bytes(state, 2.0 * double(tileBytes));
    state.counters["tiles"] = double(across * down * kPlanes);
}
BENCHMARK(BM_SwapEveryTileOutAndBack)->Unit(benchmark::kMillisecond);

// The same slots through pwrite and pread, in a file beside the swap file.
void BM_PwritePread_SameBytes(benchmark::State& state)
{
    CService::DisposeAll();
    CVirtualHeap* heap = CVirtualHeap::Get(true);
    // The swap is initialised first because the next line asks for swap 0 and the path of its
    // file.
    heap->InitSwap(nullptr);
    const std::string swapPath = heap->GetSwap(0)->GetFile()->Path().GetUTF8String();
    // Everything after the last slash is replaced, so a swap file /a/b/swap would give
    // /a/b/bench_pwrite_pread. Both files then lie on the same file system.
    const std::string path = swapPath.substr(0, swapPath.find_last_of('/')) + "/bench_pwrite_pread";
    // O_EXCL makes the open fail when the name already exists, so an existing file is never
    // overwritten; the benchmark is skipped instead.
    const int fd = open(path.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) {
        state.SkipWithError("cannot make the comparison file");
        return;
    }
    constexpr std::size_t kTile = 65536;
    // Partial tiles at the edges count as whole ones: 15 across, 9 down and 4 planes give 540
    // tiles, or 35,389,440 bytes, somewhat more than the picture's 33,177,600.
    const int tiles = ((kWidth + 255) / 256) * ((kHeight + 255) / 256) * kPlanes;
    std::vector<unsigned char> blocks(kTile * tiles, 7);
    for (auto _ : state) {
        // A short transfer counts as a failure too, since the result is compared with the full
        // tile size. There is no fsync, so the writes may end in the system's page cache.
        for (int i = 0; i < tiles; ++i)
            if (pwrite(fd, blocks.data() + i * kTile, kTile, off_t(i) * kTile) != ssize_t(kTile))
                state.SkipWithError("pwrite");
        // Reading starts after all the tiles are written, the same out-then-back order as in the
        // heap benchmark.
        for (int i = 0; i < tiles; ++i)
            if (pread(fd, blocks.data() + i * kTile, kTile, off_t(i) * kTile) != ssize_t(kTile))
                state.SkipWithError("pread");
    }
    close(fd);
    unlink(path.c_str());
    Bytes(state, 2.0 * double(kTile) * tiles);
    state.counters["tiles"] = double(tiles);
}
BENCHMARK(BM_PwritePread_SameBytes)->Unit(benchmark::kMillisecond);

} // namespace
