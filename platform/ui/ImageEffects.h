#pragma once
#include <QImage>

namespace platform {

// One box convolution of (2 * radius + 1) pixels each way over premultiplied
// ARGB32 pixels, edges extended, in place.
void boxConvolve(QImage& image, int kernel);
// Three box passes approximating a Gaussian of about `radius` pixels.
void boxBlurPremultiplied(QImage& image, int radius);

} // namespace platform
