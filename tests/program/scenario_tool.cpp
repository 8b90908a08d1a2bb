// What scenario runs need of the game's own readers, outside the game:
//
//   scenario_tool xml <player|world_state|stats|magic_numbers|plain> <file>
//       prints a file the game saved as plain XML, read the way the game reads it: deciphered with
//       the pass phrases of its kind and parsed by the game's XML parser;
//   scenario_tool check-playback <file>
//       reads a playback file as the game will, so that a scenario whose input the game would refuse
//       (and then wait for real input) fails at once;
//   scenario_tool png <file> <width> <height> <rrggbb>
//       writes an opaque picture of one colour (a scenario's own pixel scene of one material);
//   scenario_tool pixel <file> <x> <y>
//       prints a PNG's size and the pixel's red, green, blue and alpha as "<w>x<h> rrggbbaa";
//   scenario_tool compare <file> <other> <tolerance>
//       prints how many pixels of two PNGs of one size differ in a channel by more than the tolerance,
//       as "<count> of <total>";
//   scenario_tool find-cue <mix> <cue> <from> <to> <threshold>
//       finds a sound in a recorded mix, both raw mono 32-bit floats at 48 kHz (sox writes them from a
//       WAVE file): prints, one a line, each time in seconds between <from> and <to> where the mix
//       matches the cue's first 50 ms (normalised cross-correlation) above <threshold>, at the best
//       match of each run of matches, as "<seconds> <correlation>".
//
// Exits 0 on success; 1, with the reason on standard error, otherwise.

#include "persistence/persistence_settings.h"
#include "utils/xml/xml_parser.h"
#include "utils/xml/xml_writer.h"
#include "zoru/desktop/playback_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#include <string>
#include <vector>

namespace {

std::optional<PassPhrasePair> PhrasesOf(const std::string& kind)
{
    const PersistenceSettings& settings = GetPersistenceSettings();
    const std::map<std::string, PassPhrasePair> kinds = {{"player", settings.player},
                                                         {"world_state", settings.world_state},
                                                         {"stats", settings.stats},
                                                         {"magic_numbers", settings.magic_numbers},
                                                         {"plain", PassPhrasePair()}};
    auto found = kinds.find(kind);
    return found == kinds.end() ? std::nullopt : std::optional<PassPhrasePair>(found->second);
}

int PrintXml(const std::string& kind, const std::string& file)
{
    const std::optional<PassPhrasePair> phrases = PhrasesOf(kind);
    if (!phrases) {
        std::fprintf(stderr, "unknown kind of file: %s\n", kind.c_str());
        return 1;
    }
    const kuvo::XmlPassPhrases pass_phrases(phrases->first, phrases->second);
    kuvo::CXmlParser parser;
    parser.pass_phrases = phrases->first.empty() ? nullptr : &pass_phrases;
    parser.Parse(file.c_str());
    if (parser.root == nullptr) {
        std::fprintf(stderr, "%s does not read as XML\n", file.c_str());
        return 1;
    }
    std::string text;
    kuvo::CXmlWriter().WriteNode(parser.root, text);
    kuvo::CXmlNode::FreeNode(parser.root);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}

int CheckPlayback(const std::string& file)
{
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        std::fprintf(stderr, "cannot read %s\n", file.c_str());
        return 1;
    }
    std::stringstream content;
    content << stream.rdbuf();
    std::vector<zoru::PlaybackEvent> playbacks;
    std::uint32_t seed = 0;
    const std::string problem = zoru::ReadPlaybackText(content.str(), playbacks, seed);
    if (!problem.empty()) {
        std::fprintf(stderr, "%s: %s\n", file.c_str(), problem.c_str());
        return 1;
    }
    return 0;
}

} // namespace

int WritePng(const std::string& file, const std::string& width, const std::string& height,
             const std::string& rgb)
{
    const int w = std::atoi(width.c_str());
    const int h = std::atoi(height.c_str());
    const unsigned long color = std::strtoul(rgb.c_str(), nullptr, 16);
    if (w <= 0 || h <= 0 || rgb.size() != 6) {
        std::fprintf(stderr, "png: a positive size and a colour rrggbb\n");
        return 1;
    }
    const std::uint32_t pixel =
        ((color >> 16) & 0xFFu) | (color & 0xFF00u) | ((color & 0xFFu) << 16) | 0xFF000000u;
    const std::vector<std::uint32_t> image(static_cast<size_t>(w) * static_cast<size_t>(h), pixel);
    // Written straight to disk: the game's image writer would bring the game's file system with it.
    if (!stbi_write_png(file.c_str(), w, h, 4, image.data(), w * 4)) {
        std::fprintf(stderr, "png: could not write %s\n", file.c_str());
        return 1;
    }
    return 0;
}

int PrintPixel(const std::string& file, const std::string& x_text, const std::string& y_text)
{
    int w = 0;
    int h = 0;
    int channels = 0;
    unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4);
    const int x = std::atoi(x_text.c_str());
    const int y = std::atoi(y_text.c_str());
    if (!pixels || x < 0 || y < 0 || x >= w || y >= h) {
        std::fprintf(stderr, "pixel: cannot read (%d, %d) of %s\n", x, y, file.c_str());
        stbi_image_free(pixels);
        return 1;
    }
    const unsigned char* p =
        pixels + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
    std::printf("%dx%d %02x%02x%02x%02x\n", w, h, p[0], p[1], p[2], p[3]);
    stbi_image_free(pixels);
    return 0;
}

int ComparePngs(const std::string& file, const std::string& other, const std::string& tolerance_text)
{
    int w[2] = {0, 0};
    int h[2] = {0, 0};
    int channels = 0;
    unsigned char* a = stbi_load(file.c_str(), &w[0], &h[0], &channels, 4);
    unsigned char* b = stbi_load(other.c_str(), &w[1], &h[1], &channels, 4);
    const int tolerance = std::atoi(tolerance_text.c_str());
    int result = 1;
    if (!a || !b) {
        std::fprintf(stderr, "compare: cannot read %s or %s\n", file.c_str(), other.c_str());
    } else if (w[0] != w[1] || h[0] != h[1]) {
        std::fprintf(stderr, "compare: %dx%d against %dx%d\n", w[0], h[0], w[1], h[1]);
    } else {
        const size_t total = static_cast<size_t>(w[0]) * static_cast<size_t>(h[0]);
        size_t differing = 0;
        for (size_t i = 0; i < total; ++i) {
            for (size_t c = 0; c < 4; ++c) {
                if (std::abs(static_cast<int>(a[i * 4 + c]) - static_cast<int>(b[i * 4 + c])) > tolerance) {
                    ++differing;
                    break;
                }
            }
        }
        std::printf("%zu of %zu\n", differing, total);
        result = 0;
    }
    stbi_image_free(a);
    stbi_image_free(b);
    return result;
}

std::vector<float> ReadFloats(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(samples.size() * sizeof(float)),
              reinterpret_cast<char*>(samples.data()));
    return samples;
}

int FindCue(const std::vector<std::string>& args)
{
    constexpr double kRate = 48000.0;
    const std::vector<float> mix = ReadFloats(args[1]);
    std::vector<float> cue = ReadFloats(args[2]);
    cue.resize(std::min<size_t>(cue.size(), static_cast<size_t>(kRate * 0.05)));
    double cue_energy = 0.0;
    for (float v : cue) {
        cue_energy += static_cast<double>(v) * v;
    }
    if (mix.empty() || cue_energy <= 0.0) {
        std::fprintf(stderr, "find-cue: cannot read the mix %s or the cue %s\n", args[1].c_str(), args[2].c_str());
        return 1;
    }
    const size_t from = static_cast<size_t>(std::max(0.0, std::atof(args[3].c_str()) * kRate));
    const size_t to = std::min(static_cast<size_t>(std::atof(args[4].c_str()) * kRate),
                               mix.size() > cue.size() ? mix.size() - cue.size() : 0);
    const double threshold = std::atof(args[5].c_str());
    double best = 0.0;
    size_t best_at = 0;
    for (size_t lag = from; lag < to; ++lag) {
        double dot = 0.0;
        double energy = 0.0;
        for (size_t i = 0; i < cue.size(); ++i) {
            dot += static_cast<double>(mix[lag + i]) * cue[i];
            energy += static_cast<double>(mix[lag + i]) * mix[lag + i];
        }
        const double correlation = energy > 0.0 ? dot / std::sqrt(energy * cue_energy) : 0.0;
        if (correlation > threshold && correlation > best) {
            best = correlation;
            best_at = lag;
        }
        // A run of matches ends once the cue's length has passed without a better one.
        if (best > 0.0 && (lag - best_at > cue.size() || lag + 1 == to)) {
            std::printf("%.3f %.3f\n", static_cast<double>(best_at) / kRate, best);
            best = 0.0;
        }
    }
    return 0;
}

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "xml") {
        return PrintXml(args[1], args[2]);
    }
    if (args.size() == 2 && args[0] == "check-playback") {
        return CheckPlayback(args[1]);
    }
    if (args.size() == 5 && args[0] == "png") {
        return WritePng(args[1], args[2], args[3], args[4]);
    }
    if (args.size() == 4 && args[0] == "pixel") {
        return PrintPixel(args[1], args[2], args[3]);
    }
    if (args.size() == 4 && args[0] == "compare") {
        return ComparePngs(args[1], args[2], args[3]);
    }
    if (args.size() == 6 && args[0] == "find-cue") {
        return FindCue(args);
    }
    std::fprintf(stderr, "usage: scenario_tool xml <player|world_state|stats|magic_numbers|plain> <file>\n"
                         "       scenario_tool check-playback <file>\n"
                         "       scenario_tool png <file> <width> <height> <rrggbb>\n"
                         "       scenario_tool pixel <file> <x> <y>\n"
                         "       scenario_tool compare <file> <other> <tolerance>\n"
                         "       scenario_tool find-cue <mix> <cue> <from> <to> <threshold>\n");
    return 1;
}
