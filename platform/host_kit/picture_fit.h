#pragma once
// Where the 320 x 240 picture goes in an output of some size: the largest whole multiple that
// fits, centred, so every picture pixel becomes the same square of output pixels and the rest
// stays black. An output smaller than the picture gets it shrunk to fit, its aspect kept, so
// the picture stays whole. No host library here.

namespace plat {

struct PictureRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PictureRect&) const = default;
};

constexpr PictureRect fitPicture(int outWidth, int outHeight, int picWidth, int picHeight) {
    if (outWidth <= 0 || outHeight <= 0 || picWidth <= 0 || picHeight <= 0) return {};
    const int factorX = outWidth / picWidth;
    const int factorY = outHeight / picHeight;
    const int factor = factorX < factorY ? factorX : factorY;
    int width, height;
    if (factor >= 1) {
        width = picWidth * factor;
        height = picHeight * factor;
    } else if (static_cast<long long>(outWidth) * picHeight <=
               static_cast<long long>(outHeight) * picWidth) {
        width = outWidth;  // narrower than the picture's aspect: full width
        height = static_cast<int>(static_cast<long long>(outWidth) * picHeight / picWidth);
    } else {
        height = outHeight;
        width = static_cast<int>(static_cast<long long>(outHeight) * picWidth / picHeight);
    }
    return {(outWidth - width) / 2, (outHeight - height) / 2, width, height};
}

}  // namespace plat
