#pragma once
// Temporary files of tests: every test that writes gets a folder of its own under the system's
// temporary folder ($TMPDIR, else /tmp), and the folder goes, with everything in it, when the
// test ends. CTest runs test cases side by side in separate processes, so each folder's name is
// made unique by mkdtemp.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace testing_support {

// A fresh folder, removed with its contents when the object goes.
class TempFolder {
  public:
    explicit TempFolder(const std::string& tag = "test") {
        std::error_code ec;
        std::string pattern =
            (std::filesystem::temp_directory_path(ec) / ("marlovek-" + safe(tag) + "-XXXXXX"))
                .string();
        if (mkdtemp(pattern.data())) path_ = pattern;
        EXPECT_FALSE(path_.empty()) << "cannot make a temporary folder like " << pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The path of `name` inside the folder (the file is not made).
    std::string file(const std::string& name) const { return (path_ / name).string(); }

  private:
    // Test names may hold '/' (parameterised tests); a folder name may not.
    static std::string safe(std::string s) {
        for (char& c : s)
            if (c == '/' || c == ' ') c = '_';
        return s;
    }
    std::filesystem::path path_;
};

namespace detail {

// Holds the running test's folder and removes it when the test ends.
class TestFolders : public ::testing::EmptyTestEventListener {
  public:
    static TestFolders& get() {
        static TestFolders* folders = [] {
            auto* f = new TestFolders;  // the listener list owns it from here on
            ::testing::UnitTest::GetInstance()->listeners().Append(f);
            return f;
        }();
        return *folders;
    }
    const TempFolder& current() {
        if (!folder_) {
            const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
            folder_ = new TempFolder(t ? std::string(t->test_suite_name()) + "." + t->name()
                                       : std::string("test"));
        }
        return *folder_;
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        delete folder_;
        folder_ = nullptr;
    }

  private:
    TempFolder* folder_ = nullptr;
};

}  // namespace detail

// The running test's own temporary folder: made on first use, removed when the test ends.
inline const std::filesystem::path& testFolder() {
    return detail::TestFolders::get().current().path();
}
// The path of `name` in the running test's temporary folder.
inline std::string testFile(const std::string& name) {
    return detail::TestFolders::get().current().file(name);
}

}  // namespace testing_support
