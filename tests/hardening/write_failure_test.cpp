// Every file the command line and the settings store write, into a folder
// that cannot be written and onto a full disk: a clear message naming the
// file, the old files intact, and no temporary file left behind.
//
// Each case runs in a forked child so the lost privileges and the file-size
// limit stay there. The read-only folder is the test's own, mode 0555; as
// root, which may write anywhere, the child also gives up the capabilities
// that override file modes. Everything a case reads is copied into that
// folder first, so it runs wherever the checkout lies (a mode-700 home or
// mktemp folder included).
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "app/form_settings.h"
#include "base/settings.h"
#include "base/save.h"
#include "options/option_settings.h"
#include "base/gbk.h"
#include "support/cli_run.h"
#include "support/test_util.h"

namespace zorvane {
namespace {

namespace fs = std::filesystem;

// The inputs of the cases, copied into each case's folder under these names.
const std::string kTestFont = ZORVANE_TEST_DATA "/zorvane-test.bdf";
const std::string kPicture = ZORVANE_TEST_DATA "/bmp/capital_i.bmp";
const char* const kFontCopy = "font.bdf";
const char* const kPictureCopy = "picture.bmp";

void CopyInputs(const fs::path& folder)
{
    fs::copy_file(kTestFont, folder / kFontCopy, fs::copy_options::overwrite_existing);
    fs::copy_file(kPicture, folder / kPictureCopy, fs::copy_options::overwrite_existing);
    test::WriteFile(folder / "input.TXT", "\r\nDB 00H,7EH,81H,81H,81H,81H,7EH,00H;\"O\",0\r\n\r\n\r\n");
}

// Root without the capabilities that let it ignore file modes: a folder of
// mode 0555 then refuses it as it refuses everyone.
bool DropModeOverrides()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
        data[cap / 32].effective &= ~(1u << (cap % 32));
        data[cap / 32].permitted &= ~(1u << (cap % 32));
        data[cap / 32].inheritable &= ~(1u << (cap % 32));
    }
    return syscall(SYS_capset, &header, data) == 0;
}

enum class Failure { ReadOnlyFolder, FullDisk };

struct ChildResult {
    int code = -1;  // exit status, -1 when the child did not exit normally
    std::string message;
};

// Runs body in a child process under the failure and hands back its exit
// status and the message it reports.
ChildResult InChild(Failure failure, const fs::path& folder, const std::function<int(std::string&)>& body)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    const pid_t pid = fork();
    if (pid < 0)
        return {};
    if (pid == 0) {
        close(fds[0]);
        if (failure == Failure::ReadOnlyFolder) {
            if (chmod(folder.c_str(), 0555) != 0 || (geteuid() == 0 && !DropModeOverrides()))
                _exit(97);
        } else {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{16, 16};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
                _exit(97);
        }
        std::string message;
        const int code = body(message);
        const char* p = message.data();
        std::size_t left = message.size();
        while (left > 0) {
            const ssize_t n = write(fds[1], p, left);
            if (n <= 0)
                break;
            p += n;
            left -= static_cast<std::size_t>(n);
        }
        _exit(code);
    }
    close(fds[1]);
    ChildResult r;
    char buf[512];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0)
        r.message.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (failure == Failure::ReadOnlyFolder)
        chmod(folder.c_str(), 0755);
    if (WIFEXITED(status))
        r.code = WEXITSTATUS(status);
    return r;
}

int RunCli(std::vector<std::string> args, std::string& err)
{
    const test::CliRun r = test::Cli(std::move(args));
    err = r.err;
    return r.code;
}

std::map<std::string, std::string> Listing(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(folder))
        files[e.path().filename().string()] = test::ReadFile(e.path());
    return files;
}

// A case: the files it replaces (each holds old contents before the run) and
// what it runs, given the folder. The run returns 1 on the expected failure.
struct WriteCase {
    const char* name;
    std::vector<std::string> targets;
    std::function<int(const fs::path& folder, std::string& message)> run;
};

std::vector<WriteCase> Cases()
{
    const auto cli = [](std::vector<std::string> args) {
        return [args](const fs::path& folder, std::string& message) {
            // "@name" (also after "=") is a file of the case's folder.
            std::vector<std::string> full = args;
            for (std::string& a : full)
                if (const std::size_t at = a.rfind('@'); at != std::string::npos && (at == 0 || a[at - 1] == '='))
                    a = a.substr(0, at) + (folder / a.substr(at + 1)).string();
            return RunCli(full, message);
        };
    };
    const std::string font = std::string("--font-file=@") + kFontCopy;
    const std::string picture = std::string("@") + kPictureCopy;
    return {
        {"glyphs", {"out.TXT", "out_index.TXT"},
         cli({"glyphs", font, "-o", "@out.TXT", "--index", "@out_index.TXT", "A中"})},
        {"picture", {"pic.TXT", "pic_index.TXT"}, cli({"picture", "-o", "@pic.TXT", "--index", "@pic_index.TXT", picture})},
        {"library_text", {"lib.TXT", "lib_index.TXT"},
         cli({"library", font, "--text", "AI中g", "-o", "@lib.TXT", "--index", "@lib_index.TXT"})},
        {"library_binary", {"lib.FON", "lib.FON_index.TXT"},
         cli({"library", font, "--binary", "--text", "AI中g", "-o", "@lib.FON", "--index", "@lib.FON_index.TXT"})},
        {"preview", {"p.png"}, cli({"preview", font, "--pixel", "3", "A中", "-o", "@p.png"})},
        {"decode_art", {"art.txt"}, cli({"decode", "--size2", "8x8", "@input.TXT", "-o", "@art.txt"})},
        {"decode_png", {"art.png"}, cli({"decode", "--size2", "8x8", "--pixel", "3", "@input.TXT", "-o", "@art.png"})},
        {"option_settings", {"zorvane.INI"},
         [](const fs::path& folder, std::string& message) {
             OptionSettings s;
             s.userdefine = true;
             s.affixes.lineprefix = "  .db ";
             const Status st = SaveOptionSettings((folder / "zorvane.INI").string(), s);
             message = st.message();
             return st.ok() ? 0 : 1;
         }},
        {"form_settings", {"zorvane.INI"},
         [](const fs::path& folder, std::string& message) {
             const Status st = SaveFormSettings((folder / "zorvane.INI").string(), FormSettings{1, 2, true, false, true, false});
             message = st.message();
             return st.ok() ? 0 : 1;
         }},
        {"settings_store", {"zorvane.INI"},
         [](const fs::path& folder, std::string& message) {
             SettingsStore store((folder / "zorvane.INI").string());
             store.SetString("TXT", "过滤", std::string(200, 'x'));
             const Status st = store.Save();
             message = st.message();
             return st.ok() ? 0 : 1;
         }},
    };
}

class FailedWrite : public ::testing::TestWithParam<Failure> {};

TEST_P(FailedWrite, KeepsTheOldFilesAndLeavesNoTemporaryFile)
{
    const Failure failure = GetParam();
    for (const WriteCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        CopyInputs(dir.path());
        for (const std::string& t : c.targets)
            test::WriteFile(dir / t, "old contents");
        const auto before = Listing(dir.path());

        const ChildResult r = InChild(failure, dir.path(), [&](std::string& message) { return c.run(dir.path(), message); });
        ASSERT_EQ(r.code, 1) << r.message;
        // The message names the file that failed and why.
        bool named = false;
        for (const std::string& t : c.targets)
            named = named || r.message.find((dir.path() / t).string() + ": cannot write: ") != std::string::npos;
        EXPECT_TRUE(named) << r.message;
        const char* reason = failure == Failure::ReadOnlyFolder ? "Permission denied" : "File too large";
        EXPECT_NE(r.message.find(reason), std::string::npos) << r.message;
        // Everything as it was: the old files, and nothing else.
        EXPECT_EQ(Listing(dir.path()), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Hardening, FailedWrite, ::testing::Values(Failure::ReadOnlyFolder, Failure::FullDisk),
                         [](const ::testing::TestParamInfo<Failure>& info) {
                             return info.param == Failure::ReadOnlyFolder ? std::string("ReadOnlyFolder")
                                                                          : std::string("FullDisk");
                         });

// The same cases succeed when nothing stands in the way, so the failures
// above are the folder's and the disk's doing.
TEST(FailedWrite, TheSameWritesSucceedOtherwise)
{
    for (const WriteCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        CopyInputs(dir.path());
        const std::size_t inputs = Listing(dir.path()).size();
        for (const std::string& t : c.targets)
            test::WriteFile(dir / t, "old");
        std::string message;
        ASSERT_EQ(c.run(dir.path(), message), 0) << message;
        for (const std::string& t : c.targets)
            EXPECT_NE(test::ReadFile(dir / t), "old") << t;
        EXPECT_EQ(Listing(dir.path()).size(), c.targets.size() + inputs);
    }
}

// Two names of one file would let the second replace the first; a link is
// written through and stays a link; a device or pipe is not replaced.
TEST(SaveTargets, SameFileTwiceLinksAndSpecialFiles)
{
    test::TempDir dir;
    const std::string data = dir / "lcd.TXT";
    test::WriteFile(data, "old");
    Status s = SaveFiles({{data, "data"}, {(dir.path() / "." / "lcd.TXT").string(), "index"}});
    ASSERT_FALSE(s.ok());
    EXPECT_NE(s.message().find("each file can be written only once"), std::string::npos) << s.message();
    EXPECT_EQ(test::ReadFile(data), "old");
    std::string err;
    EXPECT_EQ(RunCli({"glyphs", "--font-file=" + kTestFont, "-o", data, "--index", data, "A"}, err), 1);
    EXPECT_EQ(test::ReadFile(data), "old");

    fs::create_directory(dir / "real");
    const std::string real = dir / "real/zorvane.INI";
    const std::string link = dir / "zorvane.INI";
    test::WriteFile(real, "[Form]\r\n");
    fs::create_symlink("real/zorvane.INI", link);
    ASSERT_TRUE(SaveFormSettings(link, FormSettings{}).ok());
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(LoadFormSettings(real), FormSettings{});
    EXPECT_NE(test::ReadFile(real).find("LEFT=193"), std::string::npos);
    EXPECT_EQ(Listing(dir / "real").size(), 1u);

    const std::string fifo = dir / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    s = SaveFile(fifo, "x");
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.message(), fifo + ": is not a regular file");
    EXPECT_TRUE(fs::is_fifo(fifo));
}

}  // namespace
}  // namespace zorvane
