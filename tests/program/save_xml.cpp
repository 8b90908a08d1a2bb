// Prints a file the game saved as plain XML, read the way the game reads it: deciphered with the
// pass phrases of its kind and parsed by the game's XML parser. Scenario runs use it to look into
// saves.
//
//   scenario_save_xml <player|world_state|stats|magic_numbers|plain> <file>
//
// Exits 0 with the XML on standard output; 1 (with the reason on standard error) when the kind is
// unknown or the file does not read as XML.

#include "persistence/persistence_settings.h"
#include "utils/xml/xml_parser.h"
#include "utils/xml/xml_writer.h"

#include <cstdio>
#include <map>
#include <optional>
#include <string>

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

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr,
                     "usage: scenario_save_xml <player|world_state|stats|magic_numbers|plain> <file>\n");
        return 1;
    }
    const std::optional<PassPhrasePair> phrases = PhrasesOf(argv[1]);
    if (!phrases) {
        std::fprintf(stderr, "unknown kind of file: %s\n", argv[1]);
        return 1;
    }
    const kuvo::XmlPassPhrases pass_phrases(phrases->first, phrases->second);
    kuvo::CXmlParser parser;
    parser.pass_phrases = phrases->first.empty() ? nullptr : &pass_phrases;
    parser.Parse(argv[2]);
    if (parser.root == nullptr) {
        std::fprintf(stderr, "%s does not read as XML\n", argv[2]);
        return 1;
    }
    std::string text;
    kuvo::CXmlWriter().WriteNode(parser.root, text);
    kuvo::CXmlNode::FreeNode(parser.root);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}
