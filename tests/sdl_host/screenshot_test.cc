// F12's pictures: the XDG pictures folder, the file's name, and a folder that cannot be written.
#include "platform/sdl/screenshot.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <vector>

namespace plat {
namespace {

TEST(Screenshot, PicturesFolderFollowsUserDirs) {
    EXPECT_EQ(picturesFolder("XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/p"), "/home/p/Bilder");
    EXPECT_EQ(picturesFolder("# x\n  XDG_PICTURES_DIR=\"/data/pics/\"\n", "/home/p"), "/data/pics");
    EXPECT_EQ(picturesFolder("XDG_PICTURES_DIR=\"$HOME/\"\n", "/home/p"), "/home/p/Pictures");
    EXPECT_EQ(picturesFolder("XDG_PICTURES_DIR=\"relative\"\n", "/home/p"), "/home/p/Pictures");
    EXPECT_EQ(picturesFolder("", "/home/p"), "/home/p/Pictures");
    EXPECT_EQ(picturesFolder("", ""), "");
}

class ScreenshotFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "marlovek-shot-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        pixels_.assign(320 * 240, 0xFF336699u);
        frame_.pixels = pixels_.data();
        frame_.width = 320;
        frame_.height = 240;
        frame_.pitch = 320 * 4;
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::string folder_;
    std::vector<uint32_t> pixels_;
    FrameView frame_;
};

// Two pictures in one second get two names; the folder is made when missing; nothing but the
// pictures is left.
TEST_F(ScreenshotFiles, NamedAfterTheMomentNeverOverwriting) {
    std::string error;
    const std::string sub = folder_ + "/Pictures";
    const std::string first = savePicture(frame_, sub, 86400, error);
    const std::string second = savePicture(frame_, sub, 86400, error);
    ASSERT_FALSE(first.empty()) << error;
    ASSERT_FALSE(second.empty()) << error;
    EXPECT_NE(first, second);
    EXPECT_EQ(second.substr(second.size() - 6), "-2.png");
    EXPECT_GT(std::filesystem::file_size(first), 100u);
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(sub)) files += e.is_regular_file();
    EXPECT_EQ(files, 2);
}

// A folder that cannot be made or written: no file, a reason for the one line.
TEST_F(ScreenshotFiles, AnUnwritableFolderGivesAReason) {
    std::string error;
    EXPECT_EQ(savePicture(frame_, "/proc/marlovek-no-pictures", 0, error), "");
    EXPECT_NE(error.find("/proc/marlovek-no-pictures"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
    error.clear();
    EXPECT_EQ(savePicture(frame_, "", 0, error), "");
    EXPECT_FALSE(error.empty());
    FrameView none;
    error.clear();
    EXPECT_EQ(savePicture(none, folder_, 0, error), "");
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace plat
