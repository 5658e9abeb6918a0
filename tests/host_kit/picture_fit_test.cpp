// Where the picture goes: the largest whole factor that fits, centred; shrunk to fit when the
// output is smaller than the picture.
#include "platform/host_kit/picture_fit.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

struct Case {
    int width, height;
    PictureRect expected;
};

const Case kCases[] = {
    {320, 240, {0, 0, 320, 240}},        // window mode 1
    {640, 480, {0, 0, 640, 480}},        // window mode 2
    {1024, 768, {32, 24, 960, 720}},     // full screen, 3x
    {1920, 1080, {320, 60, 1280, 960}},  // 4x
    {1280, 960, {0, 0, 1280, 960}},      // a 640 x 480 window on a 2x high-DPI display
    {2560, 1440, {320, 0, 1920, 1440}},  // 6x
    {700, 300, {190, 30, 320, 240}},     // one axis limits the factor
    {641, 479, {160, 119, 320, 240}},    // just short of 2x: 1x, centred
    {300, 240, {0, 7, 300, 225}},        // narrower than the picture: shrunk, aspect kept
    {320, 100, {93, 0, 133, 100}},       // lower than the picture
    {0, 480, {0, 0, 0, 0}},
    {640, -1, {0, 0, 0, 0}},
};

TEST(PictureFit, LargestWholeFactorCentred) {
    for (const Case& c : kCases) {
        const PictureRect r = fitPicture(c.width, c.height, 320, 240);
        EXPECT_EQ(r, c.expected) << c.width << "x" << c.height << " gave " << r.width << "x"
                                 << r.height << "+" << r.x << "+" << r.y;
    }
}

}  // namespace
}  // namespace plat
