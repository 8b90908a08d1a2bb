// libFuzzer entry for the records the game keeps between runs: any bytes are parsed as an XML document
// and its root is read into the user configuration, the tunables, the statistics records, a language's
// font settings, the debug settings and the store's achievements. Reading must never fail in a way the
// program notices beyond keeping values; the configuration always ends at format version 5 with its
// sizes, frame rate and volumes within their limits; and a record written, read back and written again
// gives the same text.
// The same bytes are also opened as an enciphered file's content (marker, check value, text): whatever opens
// must seal and open again to the same text. Built and run by scripts/fuzz-persistence.sh, not by the
// normal build.

#include "debug/debug_settings.h"
#include "persistence/game_stats.h"
#include "persistence/magic_numbers.h"
#include "persistence/selkor_app_config.h"
#include "persistence/store_achievements.h"
#include "persistence/translations.h"
#include "reflection/xml_member.h"
#include "utils/logger/logger.h"
#include "utils/xml/xml_file_io.h"
#include "utils/xml/xml_parser.h"
#include "utils/xml/xml_writer.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

struct FreeNode
{
    void operator()(kuvo::CXmlNode* node) const { kuvo::CXmlNode::FreeNode(node); }
};

void Check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

template <typename T> std::string WrittenText(T& record)
{
    kuvo::CXmlNode* node = XmlCreateNode(record, "Root");
    std::string text;
    kuvo::CXmlWriter writer;
    writer.WriteNode(node, text);
    kuvo::CXmlNode::FreeNode(node);
    return text;
}

// Reads the root into a fresh record, then checks that its text survives one more round.
template <typename T> T ReadAndRoundTrip(kuvo::CXmlNode* root, T fresh)
{
    ReadXmlNodeInto(root, fresh);
    const std::string first = WrittenText(fresh);
    kuvo::CXmlParser parser;
    parser.ParseText(first, "written");
    Check(parser.root != nullptr);
    T again;
    ReadXmlNodeInto(parser.root, again);
    kuvo::CXmlNode::FreeNode(parser.root);
    Check(WrittenText(again) == first);
    return fresh;
}

// The bytes as an enciphered file's deciphered content (they are enciphered first, so that the fuzzer
// steers what the check sees): opening never reads past them, and what opens seals and opens back.
void OpenAsEnciphered(const std::string& bytes)
{
    const kuvo::XmlPassPhrases phrases("FuzzKeyPhrase0123", "FuzzCounterPhrase0");
    std::string opened = bytes;
    Check(kuvo::XmlCipherInPlace(opened, phrases, "fuzz"));
    if (!kuvo::XmlOpenEnciphered(opened, phrases, "fuzz")) {
        return;
    }
    std::string sealed = opened;
    Check(kuvo::XmlSealEnciphered(sealed, phrases, "fuzz"));
    Check(kuvo::XmlOpenEnciphered(sealed, phrases, "fuzz") && sealed == opened);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    Logger::SetFileName("/dev/null");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    OpenAsEnciphered(bytes);
    kuvo::CXmlParser parser;
    parser.ParseText(bytes, "fuzz");
    kuvo::CXmlNode* root = parser.root;
    if (root == nullptr) {
        return 0;
    }
    const SelkorAppConfig config = ReadAndRoundTrip(root, SelkorAppConfig());
    Check(config.config_format_version == SelkorAppConfig::kFormatVersion);
    Check(config.internal_size_w >= 1 && config.internal_size_h >= 1 && config.framerate >= 1);
    Check(config.backbuffer_width >= 1 && config.backbuffer_height >= 1);
    Check(config.audio_music_volume >= 0.0f && config.audio_music_volume <= 1.0f);
    ReadAndRoundTrip(root, GlobalStats());
    ReadAndRoundTrip(root, impl::ConfigPlayerStats());
    ReadAndRoundTrip(root, impl::ConfigStats());
    ReadAndRoundTrip(root, FontsConfig());
    ReadAndRoundTrip(root, DebugSettings());
    ReadAndRoundTrip(root, StoreAchievementsFile());

    // The tunables are globals: read, write, and put the compiled-in values back for the next input.
    static const std::unique_ptr<kuvo::CXmlNode, FreeNode> defaults(
        XmlCreateNode(GetMagicNumbersImpl(), "MagicNumbers"));
    ReadXmlNodeInto(root, GetMagicNumbersImpl());
    Check(VIRTUAL_RESOLUTION_X >= 1 && VIRTUAL_RESOLUTION_Y >= 1 && STREAMING_CHUNK_TARGET >= 1);
    const std::string tunables = WrittenText(GetMagicNumbersImpl());
    Check(!tunables.empty());
    ReadXmlNodeInto(defaults.get(), GetMagicNumbersImpl());

    kuvo::CXmlNode::FreeNode(root);
    return 0;
}
