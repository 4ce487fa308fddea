/*
 * Keeps an image as separate channels, with 8-bit samples as they are and 16-bit ones scaled from
 * the file's 0..65535 to the host's 0..32768. FromPng splits the interleaved pixels and ToPng
 * joins them again, taking the kept file value wherever a 16-bit sample still matches it. With a
 * lower layer set, Merged blends the layer over it, but recomputes just the rectangle gathered by
 * LayerChanged since the last merge. Whoever writes to the layer's samples must therefore report
 * the area there before the merge is read.
 */
#include "host/HostDocument.h"

#include <algorithm>
#include <cstring>

#include "host/HostFailure.h"

namespace Host {

// This is v * 32768 / 65535 rounded to the nearest, with both sides doubled to stay in whole
// numbers. 65535 gives 32768, but 1 and 2 both give 1, so the way back cannot be exact. For 65535
// the sum is exactly the largest 32-bit value: a larger rounding term would wrap.
std::uint16_t FileToHost16(std::uint16_t v)
{
    return std::uint16_t((std::uint32_t(v) * 65536u + 65535u) / 131070u);
}

std::uint16_t HostToFile16(std::uint16_t h)
{
    // Clamped so that the result cannot pass 65535, which 32768 gives; 1 gives 2.
    std::uint32_t c = h > 32768 ? 32768u : h;
    return std::uint16_t((std::uint64_t(c) * 131070u + 32768u) / 65536u);
}

// The index counts samples, not bytes, and is not checked against the channel's size.
std::uint16_t Channel::HostValue(std::size_t i) const
{
    if (depth == 8)
        return samples[i];
    std::uint16_t v;
    std::memcpy(&v, samples.data() + 2 * i, 2);
    return v;
}

namespace {

// Samples start at zero. fileSamples gets its size at 16 bits alone, so code for 8-bit channels
// must not index it.
std::unique_ptr<Channel> MakeChannel(const char* name, int type, int depth, int width, int height)
{
    auto c = std::make_unique<Channel>();
    c->name = name;
    c->type = type;
    c->depth = depth;
    c->width = width;
    c->height = height;
    std::size_t n = std::size_t(width) * std::size_t(height);
    c->samples.resize(n * std::size_t(depth / 8));
    if (depth == 16)
        c->fileSamples.resize(n);
    return c;
}

// Channel `k` of the interleaved image into `c`.
void Deinterleave(const PngImage& image, int k, Channel& c)
{
    // The channel must have been made with the image's size and depth, as the loops write n
    // samples without checking.
    std::size_t n = std::size_t(image.width) * std::size_t(image.height);
    std::size_t step = std::size_t(image.channels);
    if (image.depth == 8) {
        const std::uint8_t* src = image.pixels.data() + k;
        for (std::size_t i = 0; i < n; ++i)
            c.samples[i] = src[i * step];
        return;
    }
    const std::uint8_t* bytes = image.pixels.data();
    std::uint16_t* host = reinterpret_cast<std::uint16_t*>(c.samples.data());
    for (std::size_t i = 0; i < n; ++i) {
        std::uint16_t v;
        std::memcpy(&v, bytes + 2 * (i * step + std::size_t(k)), 2);
        // The unscaled value stays beside the host's one, for ToPng to restore.
        c.fileSamples[i] = v;
        host[i] = FileToHost16(v);
    }
}

} // namespace

std::unique_ptr<HostDocument> HostDocument::FromPng(const PngImage& image, const std::string& name)
{
    if (image.channels != 3 && image.channels != 4)
        throw HostFailure(name + ": not an RGB or RGBA image");
    auto doc = std::make_unique<HostDocument>();
    doc->name_ = name;
    doc->width_ = image.width;
    doc->height_ = image.height;
    doc->depth_ = image.depth;
    static const char* const names[] = {"Red", "Green", "Blue", "Transparency"};
    static const int types[] = {1, 2, 3, 16};
    for (int k = 0; k < image.channels; ++k) {
        doc->layer_.push_back(MakeChannel(names[k], types[k], image.depth, image.width, image.height));
        Deinterleave(image, k, *doc->layer_.back());
    }
    return doc;
}

void HostDocument::CheckSize(const char* what, std::uint32_t width, std::uint32_t height, const std::string& name) const
{
    if (width != std::uint32_t(width_) || height != std::uint32_t(height_))
        throw HostFailure(name + ": " + what + " is " + std::to_string(width) + "x" + std::to_string(height)
                          + ", the image " + std::to_string(width_) + "x" + std::to_string(height_));
}

void HostDocument::SetSelection(const PngImage& mask, const std::string& maskName)
{
    CheckSize(kSelection, std::uint32_t(mask.width), std::uint32_t(mask.height), maskName);
    if (mask.channels != 1)
        throw HostFailure(maskName + ": not a gray image");
    // The selection comes at the document's depth.
    auto c = MakeChannel("Selection", 19, depth_, width_, height_);
    std::size_t n = std::size_t(width_) * std::size_t(height_);
    for (std::size_t i = 0; i < n; ++i) {
        // Mask values pass through the 16-bit file range: an 8-bit 128 becomes 128 * 257 = 32896,
        // which an 8-bit document turns back into exactly 128.
        std::uint16_t v;
        if (mask.depth == 16)
            std::memcpy(&v, mask.pixels.data() + 2 * i, 2);
        else
            v = std::uint16_t(mask.pixels[i] * 257u);
        if (depth_ == 8) {
            c->samples[i] = std::uint8_t((std::uint32_t(v) * 255u + 32767u) / 65535u);
        } else {
            std::uint16_t h = FileToHost16(v);
            std::memcpy(c->samples.data() + 2 * i, &h, 2);
            c->fileSamples[i] = v;
        }
    }
    // Replaced last, so a mask refused above leaves the earlier selection in place.
    selection_ = std::move(c);
}

PngImage HostDocument::ToPng() const
{
    PngImage out;
    out.width = width_;
    out.height = height_;
    out.depth = depth_;
    out.channels = int(layer_.size());
    std::size_t n = std::size_t(width_) * std::size_t(height_);
    std::size_t step = layer_.size();
    out.pixels.resize(out.RowBytes() * std::size_t(height_));
    for (std::size_t k = 0; k < step; ++k) {
        const Channel& c = *layer_[k];
        if (depth_ == 8) {
            for (std::size_t i = 0; i < n; ++i)
                out.pixels[i * step + k] = c.samples[i];
            continue;
        }
        const std::uint16_t* host = reinterpret_cast<const std::uint16_t*>(c.samples.data());
        for (std::size_t i = 0; i < n; ++i) {
            std::uint16_t kept = c.fileSamples[i];
            // A file value of 1 is 1 in the host's range, which converts back to 2. While the host
            // sample is still 1 the kept 1 is written, so untouched pixels come out unchanged; an
            // edited sample is converted.
            std::uint16_t v = FileToHost16(kept) == host[i] ? kept : HostToFile16(host[i]);
            std::memcpy(out.pixels.data() + 2 * (i * step + k), &v, 2);
        }
    }
    return out;
}

void HostDocument::SetLowerLayer(const PngImage& image, const std::string& lowerName)
{
    CheckSize(kLowerLayer, std::uint32_t(image.width), std::uint32_t(image.height), lowerName);
    if (image.channels != 3)
        throw HostFailure(lowerName + ": the lower layer is not an opaque RGB image");
    if (image.depth != depth_)
        throw HostFailure(lowerName + ": the lower layer is not of the image's depth");
    static const char* const names[] = {"Red", "Green", "Blue"};
    // The checks come first, so a refused image leaves the earlier lower layer as it was. Channels
    // got from an earlier merge are destroyed here.
    lower_.clear();
    merged_.clear();
    for (int k = 0; k < 3; ++k) {
        lower_.push_back(MakeChannel(names[k], k + 1, depth_, width_, height_));
        Deinterleave(image, k, *lower_.back());
    }
    // The whole image becomes stale, since the new merged channels start at zero.
    LayerChanged(0, 0, height_, width_);
}

void HostDocument::LayerChanged(int top, int left, int bottom, int right)
{
    top = std::max(top, 0), left = std::max(left, 0);
    bottom = std::min(bottom, height_), right = std::min(right, width_);
    if (top >= bottom || left >= right)
        return;
    // A top at or below the bottom means that nothing is stale. Otherwise the rectangle grows to
    // enclose both areas: rows 0 to 10 and 90 to 100 make 0 to 100, the rows between included.
    if (staleTop_ >= staleBottom_) {
        staleTop_ = top, staleLeft_ = left, staleBottom_ = bottom, staleRight_ = right;
        return;
    }
    staleTop_ = std::min(staleTop_, top), staleLeft_ = std::min(staleLeft_, left);
    staleBottom_ = std::max(staleBottom_, bottom), staleRight_ = std::max(staleRight_, right);
}

std::vector<std::unique_ptr<Channel>>& HostDocument::Merged()
{
    // With nothing below, the caller gets the layer's own channels, a fourth one for transparency
    // included; a merge has three.
    if (lower_.empty())
        return layer_;
    if (merged_.empty())
        for (int k = 0; k < 3; ++k)
            merged_.push_back(MakeChannel(layer_[std::size_t(k)]->name.c_str(), k + 1, depth_, width_, height_));
    if (staleTop_ >= staleBottom_)
        return merged_;
    const Channel* alpha = layer_.size() == 4 ? layer_[3].get() : nullptr;
    const std::size_t sample = std::size_t(depth_ / 8);
    for (std::size_t k = 0; k < 3; ++k) {
        const Channel& top = *layer_[k];
        const Channel& under = *lower_[k];
        Channel& out = *merged_[k];
        // The layer over the opaque one below, in the host's range, rounded to the nearest.
        const std::uint32_t full = depth_ == 8 ? 255u : 32768u;
        for (int y = staleTop_; y < staleBottom_; ++y)
            for (std::size_t i = std::size_t(y) * std::size_t(width_) + std::size_t(staleLeft_),
                             end = std::size_t(y) * std::size_t(width_) + std::size_t(staleRight_);
                 i < end; ++i) {
                if (!alpha) {
                    std::memcpy(out.samples.data() + i * sample, top.samples.data() + i * sample, sample);
                    continue;
                }
                // Limited to full, as full - a is unsigned and would wrap for a larger alpha.
                const std::uint32_t a = std::min<std::uint32_t>(alpha->HostValue(i), full);
                // At 8 bits, 200 over 100 with alpha 128 gives (25600 + 12700 + 127) / 255 = 150.
                const std::uint32_t v = (top.HostValue(i) * a + under.HostValue(i) * (full - a) + full / 2) / full;
                if (depth_ == 8) {
                    out.samples[i] = std::uint8_t(v);
                } else {
                    const std::uint16_t h = std::uint16_t(v);
                    std::memcpy(out.samples.data() + 2 * i, &h, 2);
                }
            }
    }
    // Empties the rectangle, so further calls return the same channels without work until
    // LayerChanged reports an area.
    staleTop_ = staleBottom_ = 0;
    return merged_;
}

} // namespace Host
