/*
 * Makes small test images and opens a host session over them, so that a test can work on a real
 * FilterRecord without any file. Pattern gives the pixels, SessionOver turns them into documents
 * and a session, and Acquire fetches a suite through that session's record. Everything a record
 * refers to belongs to its SessionOver, which must outlive any use of the record.
 */
#pragma once
// Small documents made in the test and a session over them.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "host/HostDocument.h"
#include "host/HostSession.h"
#include "host/PngFile.h"

namespace HostTest {

// A w x h image whose sample k of pixel (x, y) is a value no two samples share often.
inline Host::PngImage Pattern(int w, int h, int channels, int depth)
{
    Host::PngImage image;
    image.width = w;
    image.height = h;
    image.channels = channels;
    image.depth = depth;
    image.pixels.resize(image.RowBytes() * std::size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < channels; ++k) {
                std::size_t i =
                    (std::size_t(y) * std::size_t(w) + std::size_t(x)) * std::size_t(channels) + std::size_t(k);
                // The unsigned product wraps at 32 bits and its top bits are used, so neighbouring
                // samples get values far apart. For x = 1, y = 0, k = 0 the product wraps to
                // 3724842645, which gives 222 at 8 bits; the very first sample is 0.
                std::uint32_t v = std::uint32_t(x * 37 + y * 101 + k * 53) * 2654435761u;
                if (depth == 8) {
                    image.pixels[i] = std::uint8_t(v >> 24);
                } else {
                    // 16-bit samples are stored in the machine's own byte order, as Sample16 reads
                    // them.
                    std::uint16_t s = std::uint16_t(v >> 16);
                    std::memcpy(image.pixels.data() + 2 * i, &s, 2);
                }
            }
    return image;
}

// The index counts samples, not bytes. Copying the bytes avoids reading a 16-bit value through a
// byte pointer.
inline std::uint16_t Sample16(const Host::PngImage& image, std::size_t i)
{
    std::uint16_t v;
    std::memcpy(&v, image.pixels.data() + 2 * i, 2);
    return v;
}

struct SessionOver {
    explicit SessionOver(const Host::PngImage& image, bool playing = false, const Host::PngImage* mask = nullptr,
                         const Host::PngImage* clip = nullptr, std::string fileName = "picture.png",
                         Host::HostSettings settings = {}, const Host::PngImage* lower = nullptr)
    {
        document = Host::HostDocument::FromPng(image, "image");
        if (lower)
            document->SetLowerLayer(*lower, "lower");
        if (mask)
            document->SetSelection(*mask, "mask");
        if (clip)
            clipboard = Host::HostDocument::FromPng(*clip, "clip");
        // The setup carries plain pointers, so the documents must be complete before this point
        // and must outlive the session. Members are destroyed in reverse order, hence session is
        // declared last.
        Host::SessionSetup setup;
        setup.document = document.get();
        setup.clipboard = clipboard.get();
        setup.playing = playing;
        setup.fileName = std::move(fileName);
        setup.settings = std::move(settings);
        session = std::make_unique<Host::Session>(setup);
    }
    FilterRecord& Record() { return session->Record(); }

    std::unique_ptr<Host::HostDocument> document;
    std::unique_ptr<Host::HostDocument> clipboard;
    std::unique_ptr<Host::Session> session;
};

// Returns null when the suite is refused. The cast is unchecked, so Suite must be the type that
// belongs to this name and version.
template <class Suite>
const Suite* Acquire(FilterRecord& r, const char* name, int version)
{
    const void* suite = nullptr;
    if (r.basicSuite->acquireSuite(name, version, &suite) != 0)
        return nullptr;
    return static_cast<const Suite*>(suite);
}

} // namespace HostTest
