// libFuzzer entry for the records the game keeps between runs: any bytes are parsed as an XML document
// and its root is read into the user configuration, the tunables, the statistics records, a language's
// font settings and the debug settings. Reading must never fail in a way the program notices beyond
// keeping values; the configuration always ends at format version 5; and a record written, read back
// and written again gives the same text. (An enciphered file deciphers to arbitrary bytes, so this
// covers its reader too.) Built and run by scripts/fuzz-persistence.sh, not by the normal build.

#include "debug/debug_settings.h"
#include "persistence/game_stats.h"
#include "persistence/magic_numbers.h"
#include "persistence/selkor_app_config.h"
#include "persistence/translations.h"
#include "reflection/xml_member.h"
#include "utils/logger/logger.h"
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

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    Logger::SetFileName("/dev/null");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kuvo::CXmlParser parser;
    parser.ParseText(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
    kuvo::CXmlNode* root = parser.root;
    if (root == nullptr) {
        return 0;
    }
    const SelkorAppConfig config = ReadAndRoundTrip(root, SelkorAppConfig());
    Check(config.config_format_version == SelkorAppConfig::kFormatVersion);
    ReadAndRoundTrip(root, GlobalStats());
    ReadAndRoundTrip(root, impl::ConfigPlayerStats());
    ReadAndRoundTrip(root, impl::ConfigStats());
    ReadAndRoundTrip(root, FontsConfig());
    ReadAndRoundTrip(root, DebugSettings());

    // The tunables are globals: read, write, and put the compiled-in values back for the next input.
    static const std::unique_ptr<kuvo::CXmlNode, FreeNode> defaults(
        XmlCreateNode(GetMagicNumbersImpl(), "MagicNumbers"));
    ReadXmlNodeInto(root, GetMagicNumbersImpl());
    const std::string tunables = WrittenText(GetMagicNumbersImpl());
    Check(!tunables.empty());
    ReadXmlNodeInto(defaults.get(), GetMagicNumbersImpl());

    kuvo::CXmlNode::FreeNode(root);
    return 0;
}
