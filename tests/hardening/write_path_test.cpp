// The write path under faults: runs racing for the same files, runs killed
// half way, links that lead nowhere and names at the length limit. The races
// and the kills fork real processes.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "base/save.h"
#include "support/cli_run.h"
#include "support/test_util.h"

namespace zorvane {
namespace {

namespace fs = std::filesystem;

const std::string kFontOption = "--font-file=" ZORVANE_TEST_DATA "/zorvane-test.bdf";

std::map<std::string, std::string> Listing(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(folder)) {
        std::string& entry = files[e.path().filename().string()];
        if (fs::is_symlink(e.symlink_status()))
            entry = "-> " + fs::read_symlink(e.path()).string();
        else if (fs::is_directory(e.symlink_status()))
            entry = "<folder>";
        else
            entry = test::ReadFile(e.path());
    }
    return files;
}

bool UnnamedFilesWork(const fs::path& dir)
{
    const int fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// Two runs writing the same data file and index at once, started together,
// again and again: each time the pair on disk is one run's data and index.
TEST(WritePath, RacingRunsNeverLeaveAMixedPair)
{
    test::TempDir dir;
    const std::string data = dir / "lcd.TXT";
    const std::string index = dir / "lcd_index.TXT";
    const auto args = [&](const char* text) {
        return std::vector<std::string>{"glyphs", kFontOption, "-o", data, "--index", index, text};
    };
    // What each run writes, for comparison.
    std::map<std::string, std::string> pairs;
    for (const char* text : {"AI", "中g"}) {
        ASSERT_EQ(test::Cli(args(text)).code, 0);
        pairs[test::ReadFile(data)] = test::ReadFile(index);
    }
    ASSERT_EQ(pairs.size(), 2u);

    for (int round = 0; round < 100; ++round) {
        int start[2];
        ASSERT_EQ(pipe(start), 0);
        pid_t runs[2];
        for (int k = 0; k < 2; ++k) {
            runs[k] = fork();
            ASSERT_GE(runs[k], 0);
            if (runs[k] == 0) {
                close(start[1]);
                char c;
                (void)!read(start[0], &c, 1);  // returns when the parent closes its end
                _exit(test::Cli(args(k == 0 ? "AI" : "中g")).code);
            }
        }
        close(start[0]);
        close(start[1]);
        for (const pid_t pid : runs) {
            int status = 0;
            waitpid(pid, &status, 0);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
        }
        const auto found = pairs.find(test::ReadFile(data));
        ASSERT_NE(found, pairs.end()) << "round " << round;
        ASSERT_EQ(test::ReadFile(index), found->second) << "round " << round << ": data of one run, index of the other";
        ASSERT_EQ(Listing(dir.path()).size(), 2u) << "round " << round;
    }
}

// A run killed while it writes leaves nothing behind: its temporary file has
// no name while it grows; where the file system cannot do that, the next
// write of the same file removes what the killed run left.
TEST(WritePath, AKilledRunLeavesNothingBehind)
{
    test::TempDir dir;
    const std::string target = dir / "lib.FON";
    test::WriteFile(target, "old");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(ready[0]);
        Result<PendingFile> f = PendingFile::Create(target);
        if (!f || !f->Write(std::string(8u << 20, 'x')))
            _exit(1);
        (void)!write(ready[1], "w", 1);
        pause();  // killed here, half way through its output
        _exit(0);
    }
    close(ready[1]);
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    close(ready[0]);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    const std::map<std::string, std::string> old{{"lib.FON", "old"}};
    if (UnnamedFilesWork(dir.path())) {
        EXPECT_EQ(Listing(dir.path()), old);
    }
    ASSERT_TRUE(SaveFile(target, "new"));
    EXPECT_EQ(Listing(dir.path()), (std::map<std::string, std::string>{{"lib.FON", "new"}}));
}

// The command line killed at any moment: the old file or the whole new one,
// and nothing else.
TEST(WritePath, KillingTheCommandLineKeepsTheOldFileOrTheWholeNewOne)
{
    test::TempDir dir;
    test::WriteFile(dir / "lib.FON", std::string(1u << 20, '\x3C') + "\r\n");
    const std::vector<std::string> args = {"decode", "--binary", dir / "lib.FON", "-o", dir / "art.txt"};
    ASSERT_EQ(test::Cli(args).code, 0);
    const std::string whole = test::ReadFile(dir / "art.txt");
    for (const int ms : {0, 5, 20, 60}) {
        test::WriteFile(dir / "art.txt", "old");
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0)
            _exit(test::Cli(args).code);
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        const std::string art = test::ReadFile(dir / "art.txt");
        EXPECT_TRUE(art == "old" || art == whole) << "killed after " << ms << " ms: " << art.size() << " bytes";
        if (UnnamedFilesWork(dir.path())) {
            EXPECT_EQ(Listing(dir.path()).size(), 2u) << "killed after " << ms << " ms";
        }
    }
}

// Temporary files of a target that a killed run of an older version left
// (named, no lock) go with the next write of that target; a live one (its
// writer holds its lock) and files that only look alike stay.
TEST(WritePath, StaleTemporariesOfTheTargetAreRemoved)
{
    test::TempDir dir;
    const std::string target = dir / "lcd.TXT";
    test::WriteFile(dir / ".lcd.TXT.0123456789abcdef.tmp", std::string(4096, 'x'));
    test::WriteFile(dir / ".lcd.TXT.fedcba9876543210.tmp", "live");
    test::WriteFile(dir / ".lcd.TXT.notatemporary.tmp", "mine");
    test::WriteFile(dir / ".other.TXT.0123456789abcdef.tmp", "other");
    const int live = ::open((dir / ".lcd.TXT.fedcba9876543210.tmp").c_str(), O_RDONLY);
    ASSERT_GE(live, 0);
    ASSERT_EQ(flock(live, LOCK_EX), 0);
    ASSERT_TRUE(SaveFile(target, "new"));
    close(live);
    EXPECT_EQ(Listing(dir.path()), (std::map<std::string, std::string>{
                                       {"lcd.TXT", "new"},
                                       {".lcd.TXT.fedcba9876543210.tmp", "live"},
                                       {".lcd.TXT.notatemporary.tmp", "mine"},
                                       {".other.TXT.0123456789abcdef.tmp", "other"},
                                   }));
}

// A link is written through whether or not the file it names exists yet;
// one that leads nowhere writable is refused and stays as it was.
struct LinkCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> links;  // link -> what it names ("": an absolute path)
    const char* written;                                     // the file that gets the bytes, or null
    const char* reason;                                      // the refusal, when written is null
};

class DanglingLink : public ::testing::TestWithParam<LinkCase> {};

TEST_P(DanglingLink, IsWrittenThroughOrRefused)
{
    const LinkCase& c = GetParam();
    test::TempDir dir;
    fs::create_directory(dir.path() / "real");
    for (const auto& [link, to] : c.links)
        fs::create_symlink(*to ? fs::path(to) : dir.path() / "real/abs.TXT", dir.path() / link);
    const auto links = Listing(dir.path());
    const std::string target = dir / c.links.front().first;
    const Status s = SaveFile(target, "bytes");
    if (c.written) {
        ASSERT_TRUE(s.ok()) << s.message();
        EXPECT_EQ(test::ReadFile(dir.path() / c.written), "bytes");
        EXPECT_EQ(Listing(dir.path() / "real").size(), 1u);
    } else {
        ASSERT_FALSE(s.ok());
        EXPECT_EQ(s.message(), target + ": cannot write: " + c.reason);
        EXPECT_TRUE(fs::is_empty(dir.path() / "real"));
    }
    // The links stay links, naming what they named.
    for (const auto& [name, entry] : links)
        EXPECT_EQ(Listing(dir.path())[name], entry) << name;
}

INSTANTIATE_TEST_SUITE_P(
    Hardening, DanglingLink,
    ::testing::Values(LinkCase{"to_a_new_file", {{"lcd.TXT", "real/lcd.TXT"}}, "real/lcd.TXT", nullptr},
                      LinkCase{"absolute", {{"lcd.TXT", ""}}, "real/abs.TXT", nullptr},
                      LinkCase{"chain", {{"a.TXT", "b.TXT"}, {"b.TXT", "real/c.TXT"}}, "real/c.TXT", nullptr},
                      LinkCase{"into_a_missing_folder", {{"lcd.TXT", "nowhere/lcd.TXT"}}, nullptr,
                               "No such file or directory"},
                      LinkCase{"loop", {{"a.TXT", "b.TXT"}, {"b.TXT", "a.TXT"}}, nullptr,
                               "Too many levels of symbolic links"}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

// Names up to the folder's limit (255 bytes here) are written like any other,
// alone and as a pair, and their stale temporaries are found too.
TEST(WritePath, NamesAtTheLengthLimitAreWritten)
{
    test::TempDir dir;
    long limit = pathconf(dir.path().c_str(), _PC_NAME_MAX);
    if (limit <= 0)
        limit = NAME_MAX;
    for (const long length : {limit - 22, limit - 21, limit - 5, limit}) {
        SCOPED_TRACE(length);
        const std::string name(static_cast<std::size_t>(length), 'n');
        const std::string other = std::string(static_cast<std::size_t>(length) - 1, 'i') + "x";
        // What a killed run left for this name: its temporary's name is cut.
        const std::string stale = "." + name.substr(0, static_cast<std::size_t>(limit) - 22) + ".0123456789abcdef.tmp";
        test::WriteFile(dir.path() / stale, "stale");
        ASSERT_TRUE(SaveFiles({{dir / name, "data"}, {dir / other, "index"}}));
        EXPECT_EQ(Listing(dir.path()), (std::map<std::string, std::string>{{name, "data"}, {other, "index"}}));
        fs::remove(dir.path() / name);
        fs::remove(dir.path() / other);
    }
}

}  // namespace
}  // namespace zorvane
