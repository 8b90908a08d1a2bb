#pragma once
// Running the Debian tools (ffmpeg, sox, xmllint, giflib's and ImageMagick's) that tests hold our readers
// and writers of standard formats against. `scripts/install-deps.sh` installs them; a test whose tool is
// missing skips, naming the tool. Commands run through the shell in the working folder.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace real_tools {

// True when the program is on the search path.
inline bool Has(const std::string& program)
{
    return std::system(("command -v '" + program + "' >/dev/null 2>&1").c_str()) == 0;
}

// The command's exit status (its output to the terminal is dropped).
inline int Run(const std::string& command)
{
    const int status = std::system((command + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What the command writes to its standard output.
inline std::string Output(const std::string& command)
{
    std::string text;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        return text;
    }
    char chunk[4096];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof(chunk), pipe)) > 0;) {
        text.append(chunk, got);
    }
    ::pclose(pipe);
    return text;
}

inline std::vector<std::uint8_t> FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// ImageMagick 6's converter by its own name: a `convert` earlier on the path may be another program.
inline std::string ImageMagick()
{
    return Has("convert-im6.q16") ? "convert-im6.q16" : "magick";
}

} // namespace real_tools

// Skips the test when a tool it needs is missing.
#define REAL_TOOL_OR_SKIP(program)                                                                           \
    if (!real_tools::Has(program)) {                                                                         \
        GTEST_SKIP() << (program) << " is not installed (scripts/install-deps.sh installs it)";              \
    }
