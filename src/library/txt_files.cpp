/*
 * Moves character-set tables from the shipped folders into the user's copy folder and reads them
 * back from there. StageTableCopy has to succeed once before ReadTableCopy can find anything, and
 * both build the path from the same TableFileName.
 */
#include "library/txt_files.h"

#include <system_error>

#include "base/save.h"
#include "library/library_text.h"

namespace zorvane {

namespace fs = std::filesystem;

Result<std::string> ReadLibraryTextLines(const std::string& path)
{
    return ReadTextFileAsGbk(path);
}

Status StageTableCopy(CharsetTable table, const std::vector<fs::path>& from,
                      const fs::path& copyFolder)
{
    const std::string name = TableFileName(table);
    // The empty message marks that no folder had the file. A refused file replaces it with its
    // reason, and with several refusals the last one is reported.
    Result<std::vector<std::string>> lines = Status::Fail("");
    for (const fs::path& dir : from) {
        std::error_code ec;
        if (!fs::is_regular_file(dir / name, ec))
            continue;
        lines = ReadTableLines(dir / name);
        if (lines)
            break;
    }
    if (!lines)
        return Status::Fail(name + "打开错误，请检查该文件" +
                            (lines.message().empty() ? std::string() : ":\n" + lines.message()));

    std::string text;
    for (const std::string& line : *lines)
        text += line + "\r\n";
    std::error_code ec;
    // The return value is also false when the folder already exists, so only ec tells a failure.
    fs::create_directories(copyFolder, ec);
    if (ec)
        return Status::Fail(name + "的副本未能写入:\n" + copyFolder.string() +
                            ": cannot create the folder: " + ec.message());
    if (Status saved = SaveFile((copyFolder / name).string(), text); !saved)
        return Status::Fail(name + "的副本未能写入:\n" + saved.message());
    return Status::Ok();
}

Result<std::vector<std::string>> ReadTableCopy(CharsetTable table, const fs::path& copyFolder)
{
    const std::string name = TableFileName(table);
    std::error_code ec;
    // A copy that exists but is refused ends in the same message as a missing one; its own reason
    // is dropped.
    if (fs::is_regular_file(copyFolder / name, ec))
        if (auto lines = ReadTableLines(copyFolder / name))
            return lines;
    // The table's message, naming the folder the copies live in.
    return Status::Fail("打开文件" + name + "错误!请检查" + copyFolder.string() +
                        "下是否包含该文件");
}

}  // namespace zorvane
