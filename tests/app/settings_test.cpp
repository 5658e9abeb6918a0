// The settings file: what is read, what a broken line leaves, what a change writes, and that
// nothing is written unless the player changed something.
#include "app/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "app/settings_file.h"
#include "app/settings_keeper.h"
#include "support/temp_folder.h"

namespace {

using settings::Document;
using settings::Language;
using settings::Problem;
using settings::Settings;

// An unopened file gives an empty string, since nothing is streamed into s.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The temporary stream is flushed and closed at the end of this statement, so the file is complete
// before the next line reads it.
void writeAll(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(Settings, ReadsEveryValue) {
    // The text mixes a comment, a section name in capitals, spaces around a key and value, a CRLF
    // line end, and key lists separated by a comma or by spaces.
    const std::string text =
        "# a comment\n"
        "[display]\nmode = fullscreen\n"
        "[Sound]\n  Volume=35  \nmute = yes\r\n"
        "[text]\nlanguage = en\n"
        "[keys]\nup = W, Up\nfire = space J\n";
    Document doc;
    Settings s;
    std::vector<Problem> problems;
    doc.parse(text, s, problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(s.displayMode, 0);
    EXPECT_EQ(s.volume, 35);
    EXPECT_TRUE(s.mute);
    EXPECT_EQ(s.language, Language::English);
    // Key lists come back with single spaces and canonical names: "W, Up" as "W Up", "space" as
    // "Space".
    EXPECT_EQ(s.keys.describe(plat::GameKey::Up), "W Up");
    EXPECT_EQ(s.keys.describe(plat::GameKey::Fire), "Space J");
    EXPECT_EQ(s.keys.describe(plat::GameKey::Burst), "X");  // not named: the default
    // The document keeps every line as written except the carriage return, which is dropped.
    EXPECT_EQ(doc.text(),
              "# a comment\n[display]\nmode = fullscreen\n[Sound]\n  Volume=35  \n"
              "mute = yes\n[text]\nlanguage = en\n[keys]\nup = W, Up\nfire = space J\n");
}

// Each broken line is named, and its setting keeps the default while the others are read.
TEST(Settings, BrokenLinesKeepTheirDefaults) {
    // `said` is a fragment searched for in the problem's text, not the whole message.
    struct Case {
        const char* line;
        const char* said;  // part of the problem's text
    } cases[] = {
        {"colour = red", "unknown setting \"colour\" in [sound]"},
        {"volume = loud", "volume is a whole number from 0 to 100"},
        {"volume = 101", "not \"101\""},
        {"volume = 99999999999999999999999999999", "999...\""},
        {"volume = -5", "volume is a whole number"},
        {"mute = perhaps", "mute is yes or no"},
        {"volume = \x01\xFF\x80", "not \"???\""},
        {"\x7F"
         "ELF\x02\x01\x01",
         "not a setting"},
        {"[sound", "a section is [name]"},
    };
    for (const Case& c : cases) {
        const std::string text = std::string("[sound]\nvolume = 40\n") + c.line + "\nmute = yes\n";
        Document doc;
        Settings s;
        std::vector<Problem> problems;
        doc.parse(text, s, problems);
        ASSERT_EQ(problems.size(), 1u) << c.line;
        EXPECT_EQ(problems[0].line, 3) << c.line;
        EXPECT_NE(problems[0].what.find(c.said), std::string::npos) << problems[0].what;
        EXPECT_TRUE(s.mute) << c.line;  // the line after the broken one is still read
        EXPECT_EQ(s.volume, 40) << c.line;
        EXPECT_EQ(doc.text(), text) << c.line;  // every line kept as it was
    }
    // Key lines are tried alone. Any problem leaves the whole binding table equal to the defaults.
    struct KeyCase {
        const char* line;
        const char* said;
    } keyCases[] = {
        {"up = Banana", "no key is called \"Banana\""},
        {"up = Escape", "Escape is the window's own key"},
        {"up = F1", "F1 is the window's own key"},
        {"up = A B C D E", "at most 4 keys"},
        {"up = ,", "no key named"},
        {"jump = Space", "unknown setting \"jump\" in [keys]"},
    };
    for (const KeyCase& c : keyCases) {
        Document doc;
        Settings s;
        std::vector<Problem> problems;
        doc.parse(std::string("[keys]\n") + c.line + "\n", s, problems);
        ASSERT_EQ(problems.size(), 1u) << c.line;
        EXPECT_NE(problems[0].what.find(c.said), std::string::npos) << problems[0].what;
        EXPECT_EQ(s.keys, plat::KeyBindings::defaults()) << c.line;
    }
}

TEST(Settings, OneLineTellsOfEveryProblem) {
    Document doc;
    Settings s;
    std::vector<Problem> problems;
    // Two bad values and an unknown section with one setting in it make three problems in all.
    doc.parse("[sound]\nvolume = x\nmute = x\n[nowhere]\na = b\n", s, problems);
    ASSERT_EQ(problems.size(), 3u);
    // The single line names the first problem with its path and line number, counts the others,
    // and says the file is untouched.
    const std::string line = settings::problemLine("/c/settings.ini", problems);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_EQ(line.rfind("marlovek: /c/settings.ini line 2: volume", 0), 0u) << line;
    EXPECT_NE(line.find("(and 2 more lines)"), std::string::npos) << line;
    EXPECT_NE(line.find("the file is left as it is"), std::string::npos) << line;
}

// A change rewrites only its own line; comments, unknown keys and broken lines stay. A setting
// the file lacks goes at the end of its section, a section it lacks at the end.
TEST(Settings, ChangesRewriteOnlyTheirLines) {
    // The volume value "8O" is broken and must survive the rewrite unchanged, as must the unknown
    // "colour" line and the extra spaces after "mode".
    const std::string text =
        "# mine\n[display]\nmode   = window\n\n[sound]\nvolume = 8O\ncolour = red\n\n[keys]\nup = "
        "W\n";
    Document doc;
    Settings before;
    std::vector<Problem> problems;
    doc.parse(text, before, problems);
    Settings after = before;
    after.displayMode = 0;
    after.mute = true;
    after.language = Language::English;
    // applyChanges reports whether anything changed; the second call, with equal settings, changes
    // nothing.
    EXPECT_TRUE(settings::applyChanges(doc, before, after));
    // The mode line keeps its own spacing. mute goes after the last line of [sound], before its
    // blank line. The missing [text] section is appended after a blank line.
    EXPECT_EQ(doc.text(),
              "# mine\n[display]\nmode   = fullscreen\n\n[sound]\nvolume = 8O\ncolour = red\n"
              "mute = yes\n\n[keys]\nup = W\n\n[text]\nlanguage = en\n");
    EXPECT_FALSE(settings::applyChanges(doc, after, after));
}

TEST(Settings, AFreshFileReadsBackAsItsSettings) {
    Settings s;
    s.displayMode = 1;
    s.volume = 7;
    // A second key for the first binding, named by a less common key name, must also survive the
    // round trip.
    s.keys.keys[0][1] = plat::keyPositionFromName("Keypad8");
    Document doc;
    Settings back;
    std::vector<Problem> problems;
    // freshFile writes every setting, so reading it back must give exactly s with no problems.
    doc.parse(settings::freshFile(s), back, problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(back, s);
}

// The config home is used only when set and absolute; otherwise home/.config is used, and with
// neither the path is empty.
TEST(SettingsFile, PathFollowsTheXdgRules) {
    EXPECT_EQ(settings::settingsPath("/x/config", "/home/p"), "/x/config/marlovek/settings.ini");
    EXPECT_EQ(settings::settingsPath(nullptr, "/home/p"), "/home/p/.config/marlovek/settings.ini");
    EXPECT_EQ(settings::settingsPath("", "/home/p"), "/home/p/.config/marlovek/settings.ini");
    EXPECT_EQ(settings::settingsPath("relative/cfg", "/home/p"),
              "/home/p/.config/marlovek/settings.ini");
    EXPECT_EQ(settings::settingsPath(nullptr, nullptr), "");
}

// The keeper writes nothing until the player changes something; then the whole file once.
TEST(SettingsKeeper, WritesOnlyAfterAChange) {
    testing_support::TempFolder tmp;
    // The path lies two folders deep in an empty temp folder, so the first write must create them.
    const std::string path = tmp.file("cfg/marlovek/settings.ini");
    settings::Keeper keeper;
    keeper.load(path);
    EXPECT_EQ(keeper.fromFile(), Settings{});
    keeper.started(2, false);
    // Noting the values the run started with is no change, so nothing is written, not even the
    // folder.
    EXPECT_TRUE(keeper.note(2, false));
    EXPECT_FALSE(std::filesystem::exists(tmp.file("cfg")));  // not even the folder
    EXPECT_TRUE(keeper.note(0, false));                      // F1
    EXPECT_EQ(keeper.writes(), 1);
    struct stat st {};
    ASSERT_EQ(stat(tmp.file("cfg").c_str(), &st), 0);
    // Only the permission bits are compared: the created folder must be 0700.
    EXPECT_EQ(st.st_mode & 0777, 0700u);  // a config folder made for us is private
    Document doc;
    Settings read;
    std::vector<Problem> problems;
    doc.parse(readAll(path), read, problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(read.displayMode, 0);
    EXPECT_TRUE(keeper.note(0, true));  // M
    // Noting the same values again does not write, so the count stays at two.
    EXPECT_TRUE(keeper.note(0, true));
    EXPECT_EQ(keeper.writes(), 2);
    EXPECT_NE(readAll(path).find("mute = yes"), std::string::npos);
    // Nothing is left beside the file.
    int entries = 0;
    // The directory must hold only settings.ini: no temporary or backup file is left behind.
    for (const auto& e : std::filesystem::directory_iterator(tmp.file("cfg/marlovek"))) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

TEST(SettingsKeeper, OptionsOfOneRunAreNotWritten) {
    testing_support::TempFolder tmp;
    const std::string path = tmp.file("settings.ini");
    writeAll(path, "[display]\nmode = small\n[sound]\nvolume = 20\n");
    settings::Keeper keeper;
    keeper.load(path);
    // --fullscreen --volume 90 for this run; the player then presses M only.
    keeper.started(0, false);
    EXPECT_TRUE(keeper.note(0, true));
    EXPECT_EQ(readAll(path), "[display]\nmode = small\n[sound]\nvolume = 20\nmute = yes\n");
}

// A file that cannot be read is never written over: what the player wrote there stays.
TEST(SettingsKeeper, AnUnreadableFileIsLeftAlone) {
    testing_support::TempFolder tmp;
    const std::string folderPath = tmp.file("is-a-folder.ini");
    std::filesystem::create_directory(folderPath);
    const std::string bigPath = tmp.file("big.ini");
    // One byte over kMaxFileSize.
    writeAll(bigPath, std::string(settings::kMaxFileSize + 1, '#'));
    // A folder in the file's place and an oversized file are each reported on one stderr line and
    // read as defaults. Later changes are noted without any write, and both stay on disk as they
    // were.
    for (const std::string& path : {folderPath, bigPath}) {
        testing::internal::CaptureStderr();
        settings::Keeper keeper;
        keeper.load(path);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said.rfind("marlovek: cannot read " + path, 0), 0u) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_EQ(keeper.fromFile(), Settings{});
        keeper.started(2, false);
        EXPECT_TRUE(keeper.note(0, true));
        EXPECT_EQ(keeper.writes(), 0);
    }
    EXPECT_TRUE(std::filesystem::is_directory(folderPath));
    EXPECT_EQ(std::filesystem::file_size(bigPath), settings::kMaxFileSize + 1);
}

TEST(SettingsKeeper, AReadOnlyFolderIsSaidOnceAndTheGameGoesOn) {
    // Root ignores the folder's permission bits, so the failure to be tested would not happen.
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    testing_support::TempFolder tmp;
    const std::string folder = tmp.file("ro");
    std::filesystem::create_directory(folder);
    writeAll(folder + "/settings.ini", "[sound]\nmute = no\n");
    // With 0500 the folder can be read and entered but not written: the file loads, but nothing
    // new can be created beside it.
    chmod(folder.c_str(), 0500);
    settings::Keeper keeper;
    keeper.load(folder + "/settings.ini");
    keeper.started(2, false);
    testing::internal::CaptureStderr();
    // Both notes fail, yet the failure is reported on a single line, and the file keeps its
    // contents.
    EXPECT_FALSE(keeper.note(2, true));
    EXPECT_FALSE(keeper.note(1, true));
    const std::string said = testing::internal::GetCapturedStderr();
    // Write permission is restored so the temp folder can be removed.
    chmod(folder.c_str(), 0700);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("settings not saved"), std::string::npos) << said;
    EXPECT_EQ(readAll(folder + "/settings.ini"), "[sound]\nmute = no\n");
}

// A config folder that cannot be made (here, inside /proc, where not even root may): the
// failed write is said once, the game goes on, no more writes are tried.
TEST(SettingsKeeper, AFolderThatCannotBeMadeIsSaidOnce) {
    settings::Keeper keeper;
    // The folder cannot be created under /proc, so the first write fails.
    keeper.load("/proc/marlovek-test-nowhere/settings.ini");
    keeper.started(2, false);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(keeper.note(0, false));
    EXPECT_FALSE(keeper.note(1, false));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("settings not saved"), std::string::npos) << said;
    EXPECT_EQ(keeper.writes(), 0);
}

// A file where the folder should be: the settings cannot be read, so nothing is written either.
TEST(SettingsKeeper, AFileInTheWayOfTheFolderIsLeftAlone) {
    testing_support::TempFolder tmp;
    // A regular file named marlovek stands where the folder should be; loading reports this once.
    writeAll(tmp.file("marlovek"), "not a folder");
    settings::Keeper keeper;
    testing::internal::CaptureStderr();
    keeper.load(tmp.file("marlovek/settings.ini"));
    keeper.started(2, false);
    // note succeeds without writing, because a file that could not be read is never written.
    EXPECT_TRUE(keeper.note(0, false));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(keeper.writes(), 0);
    EXPECT_EQ(readAll(tmp.file("marlovek")), "not a folder");
}

TEST(SettingsFile, WritesThroughALinkAndKeepsThePermissions) {
    testing_support::TempFolder tmp;
    writeAll(tmp.file("real.ini"), "[sound]\nmute = no\n");
    chmod(tmp.file("real.ini").c_str(), 0640);
    // The link target is relative to the link's own folder.
    std::filesystem::create_symlink("real.ini", tmp.file("settings.ini"));
    std::string error;
    // Writing through the link must replace the target's contents and keep its 0640 mode, leaving
    // the link itself a link.
    ASSERT_TRUE(settings::writeFileAtomically(tmp.file("settings.ini"), "new\n", error)) << error;
    EXPECT_TRUE(std::filesystem::is_symlink(tmp.file("settings.ini")));
    EXPECT_EQ(readAll(tmp.file("real.ini")), "new\n");
    struct stat st {};
    ASSERT_EQ(stat(tmp.file("real.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(SettingsFile, ResetMovesTheFileAside) {
    testing_support::TempFolder tmp;
    const std::string path = tmp.file("settings.ini");
    std::string moved, error;
    // A missing file is not an error, and `moved` stays empty.
    EXPECT_TRUE(settings::moveAside(path, moved, error));  // nothing to move
    EXPECT_TRUE(moved.empty());
    writeAll(path, "[sound]\nmute = yes\n");
    EXPECT_TRUE(settings::moveAside(path, moved, error));
    // An existing file is renamed to its own path with ".old" appended.
    EXPECT_EQ(moved, path + ".old");
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(readAll(moved), "[sound]\nmute = yes\n");
}

}  // namespace
