// Writes the character-set tables into the folder given, from the system's
// code page converters, so no hand-kept list can drift from the code page.
#include <cstdio>
#include <filesystem>

#include "base/save.h"
#include "library/charset_table.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: zorvane_make_tables FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    for (const zorvane::CharsetTable table : zorvane::kAllTables) {
        const auto bytes = zorvane::BuildTableFile(table);
        const std::string path = (folder / zorvane::TableFileName(table)).string();
        if (!bytes) {
            std::fprintf(stderr, "zorvane_make_tables: %s: %s\n", path.c_str(), bytes.message().c_str());
            return 1;
        }
        if (const zorvane::Status s = zorvane::SaveFile(path, *bytes); !s) {
            std::fprintf(stderr, "zorvane_make_tables: %s\n", s.message().c_str());
            return 1;
        }
    }
    return 0;
}
