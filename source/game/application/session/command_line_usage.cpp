/*
 * Keeps one table of options and derives from it both the usage text and two checks of the given
 * arguments. The checks walk the arguments from left to right, look each one up after trimming,
 * and step over values so that a value is not taken for an option. They treat the word after a
 * required-value option differently: the unknown-option check skips it unseen, while the
 * missing-value check first tests whether it is an option itself. PrintableArgument works without
 * the table.
 */
#include "game/application/session/command_line_usage.h"

#include <algorithm>
#include <iomanip>

namespace {

struct OptionHelp
{
    const char* name;
    // The first character also steers the checks: '<' marks a required value and '[' an optional
    // one. Other text, such as "...", is only printed and makes no argument be skipped.
    const char* value; // empty for an option without a value
    const char* effect;
};

// clang-format off
constexpr OptionHelp kOptions[] = {
    {"--help", "", "prints this usage, then exits"},
    {"/?", "", "prints a greeting, then exits"},
    {"-always_store_userdata_in_appdata", "", "saves and settings in the per-user data folder (the default)"},
    {"-always_store_userdata_in_workdir", "", "saves and settings in the working folder"},
    {"-config", "<file>", "the main settings file (default config.xml)"},
    {"-no_extra_config", "", "the user's settings file is neither read nor written"},
    {"-magic_numbers", "<file>", "the first tunables file"},
    {"-fullscreen", "", "full screen"},
    {"-windowed", "", "in a window (wins over -fullscreen)"},
    {"-no_logo_splashes", "", "no logos at the start"},
    {"-single_threaded_loading", "", "loads the world on the main thread"},
    {"-play", "<file>", "plays back recorded input"},
    {"-steer", "<script>", "with -play: a script under data/ decides the input as the game plays (test runs)"},
    {"-daily_run", "[name]", "plays the daily run: the world of the day (a saved game of another world "
                             "continues instead; the pause menu's daily run replaces it)"},
    {"-daily_path", "<folder>", "the daily run's folder"},
    {"-load_test_save", "", "opens the test-save chooser instead of a new game"},
    {"-recording_load_saved_scene", "", "recording mode with the saved debug settings"},
    {"-biome-map", "[file]", "a custom biome map (default data/biome_impl/biome_map.png)"},
    {"-t", "<application>", "DeathmatchTest (the game, the default), LoadingScreen (the logos, then stays) or "
                            "TestJoystick (pixel crates the pointer erases; Escape exits)"},
    {"-profiler_file", "<file>", "writes the profiler's reports of the run"},
    {"-gun_actions", "...", "mode: the wand-action tool (its own options follow), then exits"},
    {"-selkor_pak", "", "mode: packs data/ into the data archive, then exits"},
    {"-splice_pixel_scene", "<file>", "mode: splices a pixel scene at -x <x> -y <y> [-debug 1], then exits"},
    {"-x", "<x>", "the splice's x"},
    {"-y", "<y>", "the splice's y"},
    {"-debug", "<0|1>", "the splice's debug pictures"},
    {"-build_schemas_n_exit", "", "mode: writes the component schemas, then exits"},
    {"-write_documentation_n_exit", "", "mode: writes the component documentation, then exits"},
    {"-stats_report", "<folder>",
     "mode: prints a report of the session files under the folder ('??STA/' for the statistics this game "
     "saved), then exits"},
    {"-bench", "<name>", "mode: checks what comparing with another build needs (that build copied into the "
                         "working folder as tolvek_b, R's Rscript under profiling/r); this build collects no "
                         "samples, so it says what is missing, or that, and exits with 1 (the speed "
                         "benchmarks: build/bench/tolvek_bench)"},
    {"-bench_num_samples", "<n>", "the samples -bench would take (default 50)"},
    {"-bench_sample", "<name>", "mode: after the game, says that this build collects no samples; exits with 1"},
};
// clang-format on

const OptionHelp* FindOption(const std::string& name)
{
    // The match is exact and case-sensitive. The result points into the constant table, so callers
    // may keep it.
    for (const OptionHelp& option : kOptions) {
        if (name == option.name) {
            return &option;
        }
    }
    return nullptr;
}

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    // Blank text returns here, before npos could enter the length sum below. For " -x\n" the first
    // kept index is 1 and the last is 2, so the length is 2 - 1 + 1 = 2.
    if (first == std::string::npos) {
        return "";
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace

void WriteCommandLineUsage(std::ostream& out)
{
    out << "usage: tolvek [option [value]]...\n";
    for (const OptionHelp& option : kOptions) {
        const std::string head = std::string(option.name) + (*option.value ? " " : "") + option.value;
        // The width applies to the head alone and pads without cutting: a head longer than 38
        // characters pushes its effect to the right.
        out << "  " << std::left << std::setw(38) << head << " " << option.effect << "\n";
    }
}

std::vector<std::string> UnknownCommandLineOptions(const std::vector<std::string>& args)
{
    std::vector<std::string> unknown;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string arg = Trimmed(args[i]);
        // The empty test must come first, as arg[0] is read next. Words without a leading '-' or
        // '/' are passed over, so a stray file name is not reported.
        if (arg.empty() || (arg[0] != '-' && arg[0] != '/')) {
            continue;
        }
        const OptionHelp* option = FindOption(arg);
        if (!option) {
            unknown.push_back(arg);
            continue;
        }
        // A value that must be there is skipped whatever it looks like; an optional one only when it
        // is no option itself.
        const bool required = option->value[0] == '<';
        const bool optional = option->value[0] == '[';
        // The bounds test guards args[i + 1]. After "-daily_run", "-windowed" is left for its own
        // turn because the table knows it, while "monday" is skipped as the name.
        if (i + 1 < args.size() && (required || (optional && !FindOption(Trimmed(args[i + 1]))))) {
            i += 1;
        }
    }
    return unknown;
}

std::vector<std::string> OptionsMissingTheirValue(const std::vector<std::string>& args)
{
    std::vector<std::string> missing;
    for (size_t i = 0; i < args.size(); ++i) {
        const OptionHelp* option = FindOption(Trimmed(args[i]));
        if (!option || option->value[0] != '<') {
            continue;
        }
        // Only a known option counts as a missing value: "-x -30" is complete, but "-config
        // -windowed" reports -config. In that case the index stays put, so -windowed is still
        // examined in the next round.
        if (i + 1 >= args.size() || Trimmed(args[i + 1]).empty() || FindOption(Trimmed(args[i + 1]))) {
            missing.push_back(option->name);
            continue;
        }
        // Steps over the accepted value; the loop's own increment then reaches the argument after
        // it.
        i += 1;
    }
    return missing;
}

std::string PrintableArgument(const std::string& arg)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string shown;
    for (const char c : arg) {
        // Plain char may be signed, and a negative value shifted right would index outside
        // kDigits. As unsigned, 0xE9 splits into 14 and 9 and is written as \xe9.
        const auto byte = static_cast<unsigned char>(c);
        // The upper bound leaves out 0x7F, the delete control. A backslash passes unchanged, so
        // the output cannot be turned back into the original without ambiguity.
        if (byte >= 0x20 && byte < 0x7F) {
            shown.push_back(c);
        } else {
            shown += "\\x";
            shown.push_back(kDigits[byte >> 4]);
            shown.push_back(kDigits[byte & 0xF]);
        }
    }
    return shown;
}
