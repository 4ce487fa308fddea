#pragma once
// A host document of one layer made from a PNG: red, green and blue channels and, for
// RGBA files, a transparency channel; optionally a selection. 8-bit files give mode 3;
// 16-bit files mode 11, whose samples the host keeps in its range 0..32768 while the
// file's own samples are kept so that a sample the plug-in leaves alone keeps its bits.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/PngFile.h"

namespace Host {

struct Channel {
    std::string name;
    int type = 0; // channel type: 1 to 3 colour, 16 transparency, 19 selection
    int depth = 8;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> samples; // row after row, native 16-bit values at depth 16
    std::vector<std::uint16_t> fileSamples; // depth 16: the file's samples

    std::size_t SampleBytes() const { return std::size_t(depth / 8); }
    std::uint16_t HostValue(std::size_t i) const;
};

// 16-bit file samples to the host's range and back, each rounded to the nearest.
std::uint16_t FileToHost16(std::uint16_t v);
std::uint16_t HostToFile16(std::uint16_t h);

class HostDocument {
public:
    // Throws HostFailure for a selection of another size.
    static std::unique_ptr<HostDocument> FromPng(const PngImage& image, const std::string& name);
    void SetSelection(const PngImage& mask, const std::string& maskName);
    // Refuses (HostFailure) a selection or lower layer (what: kSelection, kLowerLayer)
    // of another size than the image's, as the two setters do: a file's header can be
    // checked so before the file is decoded.
    static constexpr const char* kSelection = "the selection";
    static constexpr const char* kLowerLayer = "the lower layer";
    void CheckSize(const char* what, std::uint32_t width, std::uint32_t height, const std::string& name) const;

    // A lower layer under the one from the file: an opaque RGB image of the same size,
    // kept at the document's depth. The merged image is then the layer over it, and
    // opaque; without one the merged image is the layer itself.
    void SetLowerLayer(const PngImage& image, const std::string& lowerName);
    bool HasLowerLayer() const { return !lower_.empty(); }
    std::vector<std::unique_ptr<Channel>>& LowerLayer() { return lower_; }
    // The merged channels, composed again where the layer has changed since.
    std::vector<std::unique_ptr<Channel>>& Merged();
    // Rows top to bottom, columns left to right of the layer were written.
    void LayerChanged(int top, int left, int bottom, int right);

    // The layer as a PNG image of the input depth, RGBA when it has transparency.
    PngImage ToPng() const;

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Depth() const { return depth_; }
    int Mode() const { return depth_ == 16 ? 11 : 3; }
    bool HasTransparency() const { return layer_.size() == 4; }
    const std::string& Name() const { return name_; }

    std::vector<std::unique_ptr<Channel>>& Layer() { return layer_; }
    Channel* Selection() { return selection_.get(); }

private:
    std::string name_;
    int width_ = 0;
    int height_ = 0;
    int depth_ = 8;
    std::vector<std::unique_ptr<Channel>> layer_;
    std::unique_ptr<Channel> selection_;
    std::vector<std::unique_ptr<Channel>> lower_;
    std::vector<std::unique_ptr<Channel>> merged_;
    // What the merged image has not seen of the layer; empty when top >= bottom.
    int staleTop_ = 0, staleLeft_ = 0, staleBottom_ = 0, staleRight_ = 0;
};

} // namespace Host
