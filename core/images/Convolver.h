#pragma once
// The blur engine of the float pixel maps: a separable Gaussian pass and an
// iterative masked box blur, both blurring the bound map in place. The map and
// the mask belong to the caller and outlive the engine.

#include <memory>

#include "core/model/Point.h"
#include "core/model/Rect.h"

namespace Tavolin {

class Convolver {
public:
    // rows: the map's height row pointers of width floats; mask (may be null):
    // the same shape in bytes, non-zero where the vertical passes may write.
    // bad_alloc_image when the scratch rows cannot be had.
    Convolver(float** rows, Point<int> size, unsigned char** mask);
    ~Convolver();
    Convolver(Convolver const&) = delete;
    Convolver& operator=(Convolver const&) = delete;

    // One Gaussian pass with half-width at half height sigma: horizontal over
    // the whole map, vertical over area (where the mask allows). Samples beyond
    // a row's or column's end count as its edge sample.
    void ConvolveNext(Rect<int> area, float sigma);
    // One box-blur pass of 2 radius + 1 samples with running sums; needs a mask.
    // Returns the largest change of a sample.
    float BoxBlurNext(Rect<int> area, int radius);

    // The kernel for sigma, reused while sigma stays the same.
    void createKernel(float sigma);
    // The horizontal sum at (x, y) over the map and the vertical one over the
    // scratch rows.
    float hblurpixel(int x, int y) const;
    float vblurpixel(int x, int y) const;

    float LargestChange() const { return largestChange_; }
    int KernelRadius() const { return kernelRadius_; }
    float const* Kernel() const { return kernel_.get(); }

private:
    void ReleaseScratch();

    Point<int> size_;
    float** imageRows_;
    float** scratchRows_ = nullptr;
    unsigned char** maskRows_;
    std::unique_ptr<float[]> kernel_;
    int kernelLastIndex_ = 0;
    int kernelRadius_ = 0;
    std::unique_ptr<float[]> cumulative_;
    double kernelSigma_ = 0;
    float largestChange_ = 0;
    // Running column sums of the box blur's vertical pass, one per column.
    std::unique_ptr<double[]> columnSums_;
    // Gaussian sums of one output row, one per column.
    std::unique_ptr<float[]> rowSums_;
    // Four rows side by side for the box blur's horizontal pass, and their means.
    std::unique_ptr<float[]> across_;
    std::unique_ptr<float[]> means_;
};

} // namespace Tavolin
