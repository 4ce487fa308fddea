// Any bytes as the icon resource index, with the same bytes as every data file:
// lookups of every record's name answer within the data or not at all.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/foundation/ResourceDataProvider.h"

namespace {

// Stands in for the icon files by handing the same input bytes to the index reader and to every
// resolution's data request. The entry point maps a copy of the input as the index first, then
// looks up file names, hot spots, sizes and data pointers by the names found in the raw input. A
// pointer that comes back must lie inside the input, which works because the provider returns that
// very buffer and its true length.
class FuzzProvider : public Kalvex::ResourceDataProvider {
public:
    FuzzProvider(const char* data, unsigned long size) : data_(data), size_(size) {}
    bool LoadIconResourceIndex() override { return true; }
    const char* LoadIconDataAll(Kalvex::ResourceIconResolution) override { return size_ ? data_ : nullptr; }

protected:
    unsigned long IconDataLength(Kalvex::ResourceIconResolution) const override { return size_; }

private:
    const char* data_;
    unsigned long size_;
};

volatile unsigned g_sink;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    const char* data = reinterpret_cast<const char*>(bytes);
    FuzzProvider provider(data, size);
    char* index = new char[size + 1];
    std::memcpy(index, data, size);
    provider.MapBufferToIconResourceIndex(index, size);

    for (int r = 0; r < 4; ++r) {
        std::string name;
        if (provider.GetIconDataFilenameThisResolution(Kalvex::ResourceIconResolution(r), name)
            && name.find('/') != std::string::npos)
            std::abort();
    }
    // Only whole records are visited: 914 bytes hold one, at 546, and 913 hold none.
    for (std::size_t rec = 546; rec + 368 <= size; rec += 368) {
        // The name field may lack a zero byte, so its length stops at 48.
        const std::string name(data + rec, strnlen(data + rec, 48));
        int x, y, w, h;
        provider.GetIconHotSpot(name.c_str(), x, y);
        for (int r = 0; r < 5; ++r)
            for (int s = 0; s < 9; ++s) {
                unsigned long n = 0;
                const char* image = nullptr;
                provider.GetIconSize(name.c_str(), Kalvex::ResourceIconResolution(r), Kalvex::ResourceIconState(s), w,
                                     h);
                if (provider.GetIconDataPointer(name.c_str(), Kalvex::ResourceIconResolution(r),
                                                Kalvex::ResourceIconState(s), n, image)) {
                    if (image < data || image + n > data + size)
                        std::abort();
                    // Reading each byte through the volatile sink keeps the loads, so a sanitizer
                    // can check them.
                    for (unsigned long i = 0; i < n; ++i)
                        g_sink = g_sink + static_cast<unsigned char>(image[i]);
                }
            }
    }
    return 0;
}
