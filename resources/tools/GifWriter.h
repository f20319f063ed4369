#pragma once
// Writes animated GIFs with giflib (Qt writes none): equal-sized frames, a
// delay per frame in hundredths of a second, a looping animation, palette
// index 0 as the one transparent colour and a fixed 6 x 7 x 6 colour cube.
#include <QImage>
#include <QString>
#include <vector>

namespace bobowo_art {

bool writeGif(const QString& path, const std::vector<QImage>& frames, const std::vector<int>& delaysCs);

} // namespace bobowo_art
