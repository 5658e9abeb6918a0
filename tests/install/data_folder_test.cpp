// The game's data lookup: which folders are tried, in which order, and which one is taken.

#include "app/data_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A temporary folder with named sub-folders, each given a res/ of some shape; removed at the end.
class DataFolders : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "marlovek-data-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = fs::canonical(pattern);
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
        for (auto& entry : fs::recursive_directory_iterator(root_, ec))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root_, ec);
    }

    enum class Res { None, EmptyRes, SoundsOnly, Sheet, UnreadableSheet };

    std::string make(const std::string& name, Res res) {
        const fs::path folder = root_ / name;
        fs::create_directories(folder);
        if (res == Res::None) return folder.string();
        fs::create_directories(folder / "res");
        if (res == Res::SoundsOnly) std::ofstream(folder / "res/piko.wav") << "RIFF";
        if (res == Res::Sheet || res == Res::UnreadableSheet)
            std::ofstream(folder / "res/image.bmp") << "BM";
        if (res == Res::UnreadableSheet) chmod((folder / "res/image.bmp").c_str(), 0);
        return folder.string();
    }

    fs::path root_;
};

TEST_F(DataFolders, CandidatesComeInOrderWithoutRepeats) {
    const std::string work = make("work", Res::None), bin = make("prefix/bin", Res::None);
    make("prefix/share/marlovek", Res::None);
    const std::string installed = (root_ / "prefix/share/marlovek").string();

    EXPECT_EQ(datafolder::candidates(work, bin, "../share/marlovek", "/usr/share/marlovek"),
              (std::vector<std::string>{work, bin, installed, "/usr/share/marlovek"}));
    // Started from its own folder, and installed where the compiled-in path points: each folder
    // is tried once.
    EXPECT_EQ(datafolder::candidates(bin, bin, "../share/marlovek", installed),
              (std::vector<std::string>{bin, installed}));
    // No relative data folder, no executable folder.
    EXPECT_EQ(datafolder::candidates(work, "", "", "/usr/share/marlovek"),
              (std::vector<std::string>{work, "/usr/share/marlovek"}));
    EXPECT_EQ(datafolder::candidates(work, bin, "", ""), (std::vector<std::string>{work, bin}));
}

TEST_F(DataFolders, TakesTheFirstFolderWhoseSpriteSheetCanBeRead) {
    struct Case {
        const char* what;
        std::vector<Res> folders;
        int expected;  // index of the folder taken, -1 for none
        bool needsPermissions = false;
    };
    const Case cases[] = {
        {"the working folder wins", {Res::Sheet, Res::Sheet, Res::Sheet}, 0},
        {"no res/ at all: the next", {Res::None, Res::Sheet, Res::Sheet}, 1},
        {"an empty res/ is not the data", {Res::EmptyRes, Res::None, Res::Sheet}, 2},
        {"sounds without the sheet are not the data", {Res::SoundsOnly, Res::Sheet}, 1},
        {"nowhere", {Res::None, Res::EmptyRes, Res::SoundsOnly}, -1},
        {"no folders", {}, -1},
        {"an unreadable sheet is passed over", {Res::UnreadableSheet, Res::Sheet}, 1, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Permissions do not hold back root; that case means nothing there.
        if (c.needsPermissions && geteuid() == 0) continue;
        std::vector<std::string> folders;
        for (const Res r : c.folders) folders.push_back(make("case" + std::to_string(n++), r));
        const std::string expected = c.expected < 0 ? "" : folders[c.expected];
        EXPECT_EQ(datafolder::firstWithData(folders), expected) << c.what;
    }
    // A folder that does not exist is simply not the data.
    EXPECT_EQ(datafolder::firstWithData({(root_ / "missing").string()}), "");
}

// When no folder has the sprite sheet, a folder holding part of the game's data is still the
// data folder (the game's own message then names the missing sheet); with none of it anywhere
// there is no game data, and the game does not start.
TEST_F(DataFolders, PartOfTheDataStillMakesADataFolder) {
    const std::string none = make("none", Res::None), empty = make("empty", Res::EmptyRes);
    const std::string sounds = make("sounds", Res::SoundsOnly), sheet = make("sheet", Res::Sheet);
    EXPECT_EQ(datafolder::firstWithSomeData({none, empty, sounds, sheet}), sounds);
    EXPECT_EQ(datafolder::firstWithSomeData({none, empty}), "");
    EXPECT_EQ(datafolder::firstWithSomeData({}), "");
}

TEST_F(DataFolders, NotFoundMessageIsOneLineNamingEveryFolder) {
    const std::string line = datafolder::notFoundMessage({"/a", "/b/bin", "/usr/share/marlovek"});
    EXPECT_EQ(line, "marlovek: no game data (res/image.bmp) in /a, /b/bin or /usr/share/marlovek");
    EXPECT_EQ(datafolder::notFoundMessage({"/only"}),
              "marlovek: no game data (res/image.bmp) in /only");
}

}  // namespace
