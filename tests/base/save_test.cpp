/*
 * Checks how output files are named and how they are written. The naming tests send typed paths
 * through GlyphDataFileNames and ChangeExtension. The saving tests write real files in a temporary
 * folder, then look at content, permissions and the number of entries, so that a stray temporary
 * file shows. Several make a write fail, through a missing folder, a folder in the way or a size
 * limit, and check that old files stay as they were and that no file of a pair appears alone.
 */
#include "base/save.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "support/test_util.h"

namespace zorvane {
namespace {

namespace fs = std::filesystem;

// A typed path and filter with the two names they must give. With TextFiles the data name has its
// last extension replaced, while the index name is built on the text as typed: lcd.txt gives
// lcd.TXT but lcd.txt_index.TXT. With AllFiles the data name stays as typed.
struct NameCase {
    const char* typed;
    SaveFilter filter;
    const char* data;
    const char* index;
};

TEST(GlyphFileNames, FollowTheFilterRules)
{
    const NameCase cases[] = {
        {"C:\\fonts\\lcd", SaveFilter::TextFiles, "C:\\fonts\\lcd.TXT", "C:\\fonts\\lcd_index.TXT"},
        {"C:\\fonts\\lcd.txt", SaveFilter::TextFiles, "C:\\fonts\\lcd.TXT", "C:\\fonts\\lcd.txt_index.TXT"},
        {"C:\\fonts\\lcd.h", SaveFilter::AllFiles, "C:\\fonts\\lcd.h", "C:\\fonts\\lcd.h_index.TXT"},
        {"fonts/lcd", SaveFilter::TextFiles, "fonts/lcd.TXT", "fonts/lcd_index.TXT"},
        // A dot in a folder name is not an extension.
        {"out.d/lcd", SaveFilter::TextFiles, "out.d/lcd.TXT", "out.d/lcd_index.TXT"},
        {"lcd.tar.gz", SaveFilter::TextFiles, "lcd.tar.TXT", "lcd.tar.gz_index.TXT"},
    };
    for (const NameCase& c : cases) {
        const GlyphFileNames n = GlyphDataFileNames(c.typed, c.filter);
        EXPECT_EQ(n.data, c.data) << c.typed;
        EXPECT_EQ(n.index, c.index) << c.typed;
    }
}

TEST(ChangeExtension, ReplacesOrAppends)
{
    EXPECT_EQ(ChangeExtension("logo", ".BMP"), "logo.BMP");
    EXPECT_EQ(ChangeExtension("logo.bmp", ".BMP"), "logo.BMP");
    EXPECT_EQ(ChangeExtension("a.b/c", ".FON"), "a.b/c.FON");
    EXPECT_EQ(ChangeExtension("a:b.c", ".TXT"), "a:b.TXT");
    // A name that starts with its only dot is all extension, so nothing of it is left before the
    // new one.
    EXPECT_EQ(ChangeExtension("dir/.hidden", ".TXT"), "dir/.TXT");
}

TEST(SaveFile, ReplacesTheFileAndLeavesNoTemporaryFile)
{
    test::TempDir dir;
    const std::string path = dir / "out.TXT";
    ASSERT_TRUE(SaveFile(path, "old"));
    // The length 6 takes in the zero byte: three letters, the zero, CR and LF. Content has to be
    // written by length and without changing line ends.
    ASSERT_TRUE(SaveFile(path, std::string("new\0\r\n", 6)));
    EXPECT_EQ(test::ReadFile(path), std::string("new\0\r\n", 6));
    // Counts the entries of the folder; one means that only out.TXT is there.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// A given mode is the file's, new or replaced, whatever the umask says.
TEST(SaveFile, AGivenModeIsExactlyTheFilesMode)
{
    test::TempDir dir;
    const std::string path = dir / "private";
    // With the umask cleared nothing trims the permissions of a new file, so 0600 can come only
    // from the mode given. The umask belongs to the whole process and is put back before the first
    // ASSERT, which could leave the test early.
    const mode_t old = ::umask(0);
    const Status created = SaveFile(path, "a", 0600u);
    ::umask(old);
    ASSERT_TRUE(created) << created.message();
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    // Opened up to everybody first, so that the next save has to narrow the mode of a file it
    // replaces.
    fs::permissions(path, fs::perms::all);
    ASSERT_TRUE(SaveFile(path, "b", 0600u));
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(test::ReadFile(path), "b");
    // Without one, a replaced file keeps its mode.
    fs::permissions(path, fs::perms::owner_all | fs::perms::group_read);
    ASSERT_TRUE(SaveFile(path, "c"));
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_all | fs::perms::group_read);
}

TEST(SaveFile, FailuresNameThePathAndKeepTheOldFile)
{
    test::TempDir dir;
    const std::string missingFolder = dir / "no/such/out.TXT";
    Status s = SaveFile(missingFolder, "x");
    ASSERT_FALSE(s);
    EXPECT_NE(s.message().find(missingFolder), std::string::npos) << s.message();

    // Here the folder exists but the target itself is a folder; the save must fail and leave it
    // standing.
    fs::create_directory(dir / "folder");
    s = SaveFile(dir / "folder", "x");
    EXPECT_FALSE(s);
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
}

// A full disk, simulated with a file-size limit in a child process so the
// limit cannot leak into other tests.
TEST(SaveFile, FullDiskKeepsOldFileAndLeavesNoTemporaryFile)
{
    test::TempDir dir;
    const std::string path = dir / "lib.FON";
    const std::string index = dir / "lib_index.TXT";
    ASSERT_TRUE(SaveFile(path, "old data"));
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // By default SIGXFSZ kills the process. Ignored, it lets the write past the limit fail
        // with an error that SaveFiles can report.
        std::signal(SIGXFSZ, SIG_IGN);
        // 64 bytes leave room for the 5 bytes of the index but not for the 4096 of the library, so
        // the failure comes at the second file of the pair.
        rlimit limit{64, 64};
        setrlimit(RLIMIT_FSIZE, &limit);
        // The second file does not fit: neither file may change.
        const Status s = SaveFiles({{index, "small"}, {path, std::string(4096, 'x')}});
        // The exit code carries the verdict to the parent: 1 when the save succeeded, 0 when it
        // failed and named the path, 2 when the message lacks it. _exit ends the child here,
        // before it can run on into the parent's remaining tests.
        _exit(s.ok() ? 1 : (s.message().find(path) != std::string::npos ? 0 : 2));
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // WEXITSTATUS means something only after a normal exit, so a child killed by a signal has to
    // be caught first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(test::ReadFile(path), "old data");
    EXPECT_FALSE(fs::exists(index));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(SaveGlyphData, IndexFileOnlyWhenAskedAndBothOrNeither)
{
    test::TempDir dir;
    const GlyphFileNames names = GlyphDataFileNames(dir / "lcd", SaveFilter::TextFiles);
    const std::string index = " A(0)\r\n";
    // A null index pointer asks for the data file alone, even though names holds an index name.
    ASSERT_TRUE(SaveGlyphData(names, "data\r\n", nullptr));
    EXPECT_TRUE(fs::exists(names.data));
    EXPECT_FALSE(fs::exists(names.index));
    ASSERT_TRUE(SaveGlyphData(names, "data\r\n", &index));
    EXPECT_EQ(test::ReadFile(names.index), index);

    // The index could be written here and the data could not, so an index left behind would show
    // that the pair was not handled as one.
    const GlyphFileNames bad{dir / "missing/lcd.TXT", dir / "lcd2_index.TXT"};
    EXPECT_FALSE(SaveGlyphData(bad, "x", &index));
    EXPECT_FALSE(fs::exists(bad.index));

    // Nor is the data file replaced when its index cannot be written.
    const GlyphFileNames badIndex{names.data, dir / "missing/lcd_index.TXT"};
    const Status s = SaveGlyphData(badIndex, "new data\r\n", &index);
    ASSERT_FALSE(s);
    EXPECT_NE(s.message().find(badIndex.index + ": cannot write: "), std::string::npos) << s.message();
    EXPECT_EQ(test::ReadFile(names.data), "data\r\n");
    // The two entries are the data and index files of the successful save above; the failed ones
    // added nothing.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
}

}  // namespace
}  // namespace zorvane
