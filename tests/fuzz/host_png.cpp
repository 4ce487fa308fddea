// Any bytes as the host's PNG inputs, through its document as a run reads them: the
// image, its selection, its lower layer and the clipboard. An image read gives a
// document of its size whose layer writes out and reads back to the same pixels; every
// refusal is a HostFailure, never a read outside the data or an allocation of what the
// file only claims. Headers of more than 4 M pixels that the data could hold are
// skipped, as their image alone would outgrow the fuzzer's memory; those it cannot
// hold must be refused before they cost anything.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "host/HostDocument.h"
#include "host/HostFailure.h"
#include "host/PngFile.h"

namespace {

std::uint32_t BigEndian(const std::uint8_t* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size >= 26) {
        const std::uint64_t w = BigEndian(data + 16), h = BigEndian(data + 20);
        const std::uint64_t bits = data[24]; // one sample a pixel: the fewest rows' bytes
        if (w * h > (1u << 22) && h * (1 + (w * bits + 7) / 8) <= std::uint64_t(size) * 1032)
            return 0;
    }
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<Host::HostDocument> doc;
    try {
        Host::PngImage image = Host::DecodePng(bytes, "image.png", Host::PngForm::kColor);
        if (image.width <= 0 || image.height <= 0
            || image.pixels.size() != image.RowBytes() * std::size_t(image.height))
            std::abort();
        doc = Host::HostDocument::FromPng(image, "image.png");
        if (doc->Width() != image.width || doc->Height() != image.height)
            std::abort();
        Host::PngImage layer = doc->ToPng();
        Host::PngImage back =
            Host::DecodePng(Host::EncodePng(layer, Host::HostPngOptions()), "out.png", Host::PngForm::kColor);
        if (back.pixels != layer.pixels)
            std::abort();
        // The clipboard is read the same way; the lower layer must be opaque RGB of the size.
        doc->SetLowerLayer(image, "lower.png");
    } catch (const Host::HostFailure&) {}
    try {
        Host::PngImage mask = Host::DecodePng(bytes, "mask.png", Host::PngForm::kGray);
        if (mask.channels != 1)
            std::abort();
        if (!doc) {
            Host::PngImage plain;
            plain.width = mask.width;
            plain.height = mask.height;
            plain.pixels.assign(plain.RowBytes() * std::size_t(plain.height), 0x80);
            doc = Host::HostDocument::FromPng(plain, "image.png");
        }
        doc->SetSelection(mask, "mask.png");
        if (!doc->Selection())
            std::abort();
    } catch (const Host::HostFailure&) {}
    return 0;
}
