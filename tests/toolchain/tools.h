#pragma once
// The real toolchains the presets are written for, run from the tests: a
// tool that is not installed skips what needs it ("scripts/setup" installs
// them all).

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>

#include "support/test_util.h"

namespace zorvane::test {

// Whether an executable of that name is on PATH.
inline bool HaveTool(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "";
    while (true) {
        const std::size_t colon = rest.find(':');
        const std::filesystem::path dir(std::string(rest.substr(0, colon)));
        std::error_code ec;
        const auto status = std::filesystem::status(dir / name, ec);
        if (!ec && std::filesystem::is_regular_file(status) &&
            (status.permissions() & std::filesystem::perms::others_exec) != std::filesystem::perms::none)
            return true;
        if (colon == std::string_view::npos)
            return false;
        rest.remove_prefix(colon + 1);
    }
}

// A file name as the shell reads it: in single quotes.
inline std::string Quote(const std::filesystem::path& p)
{
    std::string q = "'";
    for (char c : p.string())
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

struct ToolRun {
    int status = -1;     // 0: success
    std::string output;  // standard output and error
};

// Runs a shell command line in dir, its input from stdinText.
inline ToolRun RunIn(const std::filesystem::path& dir, const std::string& command,
                     const std::string& stdinText = "")
{
    const std::filesystem::path in = dir / ".stdin";
    WriteFile(in, stdinText);
    ToolRun r;
    const std::string line = "cd " + Quote(dir) + " && (" + command + ") < " + Quote(in) + " 2>&1";
    FILE* p = popen(line.c_str(), "r");
    if (!p)
        return r;
    char buf[4096];
    std::size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, p)) > 0)
        r.output.append(buf, got);
    r.status = pclose(p);
    return r;
}

// The first of the tools that is missing, or empty when all are there.
inline std::string MissingTool(std::initializer_list<const char*> tools)
{
    for (const char* t : tools)
        if (!HaveTool(t))
            return t;
    return {};
}

// Whether an SDCC linker map places the symbol in code memory: a line
// "C:   <address>  <symbol>".
inline bool InCodeMemory(const std::string& map, const std::string& symbol)
{
    std::size_t at = 0;
    while ((at = map.find("\nC:", at)) != std::string::npos) {
        const std::size_t end = map.find('\n', at + 1);
        std::istringstream line(map.substr(at + 4, end == std::string::npos ? end : end - at - 4));
        std::string address;
        std::string name;
        if (line >> address >> name && name == symbol)
            return true;
        at += 3;
    }
    return false;
}

// The 8051 program that sends `count` bytes of the array `name` over the
// serial port, reading them through a code-memory pointer (MOVC) when the
// array lives there. SDCC C; the simulator below writes what it sends.
inline std::string SerialDumpProgram(const std::string& declaration, const std::string& name,
                                     std::size_t count)
{
    return "#include <8051.h>\n" + declaration +
           "\n"
           "static void send(unsigned char c)\n{\n    SBUF = c;\n    while (!TI)\n        ;\n    TI = 0;\n}\n"
           "void main(void)\n{\n    unsigned int i;\n"
           "    SCON = 0x50;\n    TMOD = 0x20;\n    TH1 = 0xFF;\n    TR1 = 1;\n"
           "    for (i = 0; i < " +
           std::to_string(count) + "u; i++)\n        send(" + name +
           "[i]);\n    for (;;)\n        ;\n}\n";
}

// Runs an 8051 program in the s51 simulator long enough to send `count`
// bytes and returns what reached the serial port.
inline std::string Simulate(const std::filesystem::path& dir, const std::string& ihx, std::size_t count,
                            std::string* log)
{
    const std::filesystem::path out = dir / "serial.bin";
    std::filesystem::remove(out);
    const ToolRun r = RunIn(dir, "s51 -t 8051 -s serial.bin " + Quote(ihx),
                            "step " + std::to_string(400 * count + 20000) + "\nquit\n");
    if (log)
        *log = r.output;
    return ReadFile(out);
}

}  // namespace zorvane::test
