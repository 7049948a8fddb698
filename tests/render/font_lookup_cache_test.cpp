// The remembered fontconfig answers, seen from outside: the command-line tool
// runs with a fontconfig configuration, font folder and cache folder of the
// test's own, and whatever the cache file holds, it prints what a run that
// asks fontconfig prints.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "support/test_util.h"

extern char** environ;

namespace zorvane {
namespace {

namespace fs = std::filesystem;

struct ToolRun {
    int code = -1;
    std::string out;
    std::string err;
    bool operator==(const ToolRun&) const = default;
};

void PrintTo(const ToolRun& r, std::ostream* os) { *os << "exit " << r.code << "\n" << r.out << r.err; }

// A private fontconfig set-up: one font folder holding the test face, a
// configuration that also includes a file that does not exist yet, and a
// fontconfig cache folder, all under one temporary folder.
class FontSetup {
public:
    FontSetup()
    {
        fs::create_directories(fonts());
        fs::create_directories(dir_ / "home");
        fs::copy_file(ZORVANE_TEST_DATA "/zorvane-test.bdf", face());
        test::WriteFile(config(), "<?xml version=\"1.0\"?>\n<fontconfig>\n  <dir>" + fonts().string() +
                                      "</dir>\n  <cachedir>" + dir_ / "fc-cache" +
                                      "</cachedir>\n  <include ignore_missing=\"yes\">" + extra().string() +
                                      "</include>\n</fontconfig>\n");
        env_ = {{"HOME", dir_ / "home"}, {"FONTCONFIG_FILE", config().string()}, {"XDG_CACHE_HOME", dir_ / "cache"}};
    }

    fs::path fonts() const { return dir_.path() / "fonts"; }
    fs::path face() const { return fonts() / "probe.bdf"; }
    fs::path config() const { return dir_.path() / "fonts.conf"; }
    fs::path extra() const { return dir_.path() / "extra.conf"; }
    fs::path cacheFile() const { return fs::path(env_.at("XDG_CACHE_HOME")) / "zorvane" / "font-faces"; }
    std::string operator/(const std::string& name) const { return dir_ / name; }
    std::map<std::string, std::string>& env() { return env_; }
    void RunIn(const std::string& folder) { cwd_ = folder; }

    // `zorvane-cli glyphs` in the test face, under env (and extra, which
    // wins); of this process's own variables, none that names fontconfig's
    // files or the cache is passed on.
    ToolRun Glyphs(const std::map<std::string, std::string>& extraEnv = {}) const
    {
        std::map<std::string, std::string> all = env_;
        for (const auto& [k, v] : extraEnv)
            all[k] = v;
        std::vector<std::string> vars;
        for (char** e = environ; *e; ++e) {
            const std::string_view var(*e);
            if (var.rfind("FONTCONFIG_", 0) != 0 && var.rfind("XDG_", 0) != 0 && var.rfind("HOME=", 0) != 0)
                vars.emplace_back(var);
        }
        for (const auto& [k, v] : all)
            vars.push_back(k + "=" + v);
        std::vector<char*> envp;
        for (std::string& v : vars)
            envp.push_back(v.data());
        envp.push_back(nullptr);
        std::vector<std::string> args = {ZORVANE_BINARY_DIR "/zorvane-cli", "glyphs", "--font", "Zorvane Test",
                                         "A"};
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const std::string out = dir_ / "run.out";
        const std::string err = dir_ / "run.err";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (!cwd_.empty())
            posix_spawn_file_actions_addchdir_np(&actions, cwd_.c_str());
        ToolRun r;
        pid_t pid;
        int status = 0;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0 &&
            waitpid(pid, &status, 0) == pid && WIFEXITED(status))
            r.code = WEXITSTATUS(status);
        posix_spawn_file_actions_destroy(&actions);
        r.out = test::ReadFile(out);
        r.err = test::ReadFile(err);
        return r;
    }

    // What fontconfig itself answers: a run with a cache folder never used.
    ToolRun Asked() const { return Glyphs({{"XDG_CACHE_HOME", dir_ / ("fresh-" + std::to_string(++fresh_))}}); }

private:
    test::TempDir dir_;
    std::map<std::string, std::string> env_;
    std::string cwd_;
    mutable int fresh_ = 0;
};

// Which file is in place: a rewrite puts a new one there.
ino_t Inode(const fs::path& p)
{
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST(FontLookupCache, AHitAnswersWithoutRewritingAndTheFileIsPrivate)
{
    FontSetup s;
    const ToolRun first = s.Glyphs();
    ASSERT_EQ(first.code, 0) << first.err;
    ASSERT_TRUE(fs::is_regular_file(s.cacheFile()));
    EXPECT_EQ(fs::status(s.cacheFile()).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(s.cacheFile().parent_path()).permissions(), fs::perms::owner_all);
    EXPECT_NE(test::ReadFile(s.cacheFile()).find(s.face().string()), std::string::npos);
    const ino_t written = Inode(s.cacheFile());
    EXPECT_EQ(s.Glyphs(), first);
    EXPECT_EQ(Inode(s.cacheFile()), written);
    EXPECT_EQ(s.Asked(), first);
}

// After a warm run something fontconfig's answer rests on changes: the next
// run must see it, and rewrite the file.
TEST(FontLookupCache, AnyChangeItRestsOnIsSeen)
{
    struct Case {
        const char* what;
        bool answerChanges;
        std::function<void(FontSetup&)> change;
    };
    const std::vector<Case> cases = {
        {"face file removed", true, [](FontSetup& s) { fs::remove(s.face()); }},
        {"font folder removed", true, [](FontSetup& s) { fs::remove_all(s.fonts()); }},
        {"face file replaced by another family", true,
         [](FontSetup& s) {
             fs::remove(s.face());
             fs::copy_file(ZORVANE_TEST_DATA "/zorvane-standin.bdf", s.face());
         }},
        {"face file added", false,
         [](FontSetup& s) { fs::copy_file(ZORVANE_TEST_DATA "/zorvane-standin.bdf", s.fonts() / "more.bdf"); }},
        // A configuration file that did not exist when the answer was kept.
        {"included file created", true,
         [](FontSetup& s) {
             test::WriteFile(s.extra(), "<?xml version=\"1.0\"?>\n<fontconfig><selectfont><rejectfont><glob>" +
                                            s.face().string() + "</glob></rejectfont></selectfont></fontconfig>\n");
         }},
        {"configuration edited", true,
         [](FontSetup& s) {
             std::string text = test::ReadFile(s.config());
             text.replace(text.find("<dir>"), 5, "<dir>" + (s / "elsewhere") + "</dir><dir>");
             text.replace(text.find(s.fonts().string()), s.fonts().string().size(), s / "nothing-here");
             test::WriteFile(s.config(), text);
         }},
        {"environment", false, [](FontSetup& s) { s.env()["XDG_DATA_HOME"] = s / "data"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FontSetup s;
        const ToolRun before = s.Glyphs();
        ASSERT_EQ(before.code, 0) << before.err;
        const ino_t written = Inode(s.cacheFile());
        ASSERT_NE(written, 0u);
        c.change(s);
        const ToolRun after = s.Glyphs();
        EXPECT_EQ(after, s.Asked());
        EXPECT_EQ(after != before, c.answerChanges) << after.out << after.err;
        EXPECT_NE(Inode(s.cacheFile()), written);
    }
}

// A font folder named from the working folder: the answer holds only there.
TEST(FontLookupCache, AFolderNamedFromTheWorkingFolderHoldsOnlyThere)
{
    FontSetup s;
    std::string text = test::ReadFile(s.config());
    const std::string absolute = "<dir>" + s.fonts().string() + "</dir>";
    text.replace(text.find(absolute), absolute.size(), "<dir prefix=\"cwd\">fonts</dir>");
    test::WriteFile(s.config(), text);
    s.RunIn(s.fonts().parent_path().string());
    const ToolRun there = s.Glyphs();
    ASSERT_EQ(there.code, 0) << there.err;
    EXPECT_EQ(s.Glyphs(), there);
    fs::create_directories(s / "elsewhere");
    s.RunIn(s / "elsewhere");
    const ToolRun elsewhere = s.Glyphs();
    EXPECT_EQ(elsewhere, s.Asked());
    EXPECT_NE(elsewhere, there);
}

// A cache file that is cut short, garbled, hostile or not this user's own
// is not used: fontconfig is asked, and a good file written in its place.
TEST(FontLookupCache, AFileNotToBeTrustedIsNotUsed)
{
    const auto replaceFace = [](std::string text, const std::string& face, const std::string& other) {
        const std::size_t at = text.find("face " + face);
        return at == std::string::npos ? std::string() : text.replace(at + 5, face.size(), other);
    };
    struct Case {
        const char* what;
        std::function<std::string(const std::string& text, const FontSetup& s)> contents;
        fs::perms mode = fs::perms::owner_read | fs::perms::owner_write;
    };
    const std::vector<Case> cases = {
        {"empty", [](const std::string&, const FontSetup&) { return std::string(); }},
        {"cut short", [](const std::string& t, const FontSetup&) { return t.substr(0, t.size() / 2); }},
        {"last line unended", [](const std::string& t, const FontSetup&) { return t.substr(0, t.size() - 1); }},
        {"garbage", [](const std::string&, const FontSetup&) { return std::string("\x7F\x45LF\0\1\2\n", 8); }},
        {"other version", [](std::string t, const FontSetup&) { return t.replace(t.find(" 1\n"), 3, " 9\n"); }},
        {"escape cut off",
         [&](const std::string& t, const FontSetup& s) {
             return replaceFace(t, s.face().string(), s.face().string() + "%4");
         }},
        {"huge count",
         [](std::string t, const FontSetup&) { return t.replace(t.find("family "), 0, "family x 4000000000\n"); }},
        {"face not recorded",
         [&](const std::string& t, const FontSetup& s) {
             return replaceFace(t, s.face().string(), ZORVANE_TEST_DATA "/zorvane-standin.bdf");
         }},
        {"writable by others", [](const std::string& t, const FontSetup&) { return t; },
         fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_write},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FontSetup s;
        const ToolRun asked = s.Glyphs();
        ASSERT_EQ(asked.code, 0) << asked.err;
        test::WriteFile(s.cacheFile(), c.contents(test::ReadFile(s.cacheFile()), s));
        fs::permissions(s.cacheFile(), c.mode);
        const ino_t bad = Inode(s.cacheFile());
        EXPECT_EQ(s.Glyphs(), asked);
        const ino_t rewritten = Inode(s.cacheFile());
        EXPECT_NE(rewritten, bad) << "a file not used is rewritten";
        EXPECT_EQ(s.Glyphs(), asked);
        EXPECT_EQ(Inode(s.cacheFile()), rewritten) << "the rewritten file is used";
    }
}

// A folder the file cannot go to costs a fontconfig start, never a failure.
TEST(FontLookupCache, NoUsableFolderStillAnswers)
{
    FontSetup s;
    const ToolRun asked = s.Asked();
    ASSERT_EQ(asked.code, 0) << asked.err;

    test::WriteFile(s / "a-file", "x");
    EXPECT_EQ(s.Glyphs({{"XDG_CACHE_HOME", s / "a-file"}}), asked);

    // A folder others can write to is not trusted, and nothing goes there.
    fs::create_directories(s / "shared/zorvane");
    fs::permissions(s / "shared/zorvane", fs::perms::all);
    EXPECT_EQ(s.Glyphs({{"XDG_CACHE_HOME", s / "shared"}}), asked);
    EXPECT_TRUE(fs::is_empty(s / "shared/zorvane"));

    // With every path moved under another root, no file is read or written.
    EXPECT_EQ(s.Glyphs({{"FONTCONFIG_SYSROOT", "/"}, {"XDG_CACHE_HOME", s / "rooted"}}), asked);
    EXPECT_FALSE(fs::exists(s / "rooted/zorvane/font-faces"));

    // A link where the file goes is left alone, not written through.
    fs::create_directories(s / "linked/zorvane");
    test::WriteFile(s / "target", "keep");
    fs::create_symlink(s / "target", s / "linked/zorvane/font-faces");
    EXPECT_EQ(s.Glyphs({{"XDG_CACHE_HOME", s / "linked"}}), asked);
    EXPECT_EQ(test::ReadFile(s / "target"), "keep");
}

}  // namespace
}  // namespace zorvane
