#pragma once
#include <cstddef>
#include <cstdint>

namespace platform::imaging {

// A view of four-channel 8-bit pixels (any channel order; channels are
// treated alike). rowBytes may exceed width * 4.
struct PixelBuffer {
    uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t rowBytes = 0;
};

struct ConstPixelBuffer {
    const uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t rowBytes = 0;
    ConstPixelBuffer() = default;
    ConstPixelBuffer(const uint8_t* d, int w, int h, std::ptrdiff_t rb) : data(d), width(w), height(h), rowBytes(rb) {}
    ConstPixelBuffer(const PixelBuffer& b) : data(b.data), width(b.width), height(b.height), rowBytes(b.rowBytes) {}
};

// Box convolution of kernelWidth x kernelHeight (both odd, at least 1) over all
// four channels, pixels beyond the border repeating the nearest edge pixel.
// Each output is the window's sum divided by the window's area, rounded to
// nearest. src and dst must have the same size; they may be the same buffer.
// Returns false (and leaves dst alone) on bad arguments.
bool boxConvolve(ConstPixelBuffer src, PixelBuffer dst, int kernelWidth, int kernelHeight);

// Four-by-four integer matrix multiply: for every pixel, output channel j is
// sum_i(input_i * matrix[i * 4 + j]) divided by divisor (rounded to nearest,
// halves away from zero), clamped to 0..255. Rows are input channels, columns
// output channels, in the buffer's own channel order. divisor must be > 0.
bool matrixMultiply(ConstPixelBuffer src, PixelBuffer dst, const int16_t matrix[16], int32_t divisor);

} // namespace platform::imaging
