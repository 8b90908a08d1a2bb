// Prints a saved player file as plain XML, deciphered with the player's pass phrases and parsed by the
// game's own XML parser, so a program test can read where the player ended up.
//
//   print_saved_player <file>
//
// Exits 0 on success; 1, with the reason on standard error, otherwise.

#include "persistence/persistence_settings.h"
#include "utils/xml/xml_parser.h"
#include "utils/xml/xml_writer.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: print_saved_player <file>\n");
        return 1;
    }
    const PassPhrasePair& phrases = GetPersistenceSettings().player;
    const kuvo::XmlPassPhrases pass_phrases(phrases.first, phrases.second);
    kuvo::CXmlParser parser;
    parser.pass_phrases = &pass_phrases;
    parser.Parse(argv[1]);
    if (parser.root == nullptr) {
        std::fprintf(stderr, "%s does not read as a player file\n", argv[1]);
        return 1;
    }
    std::string text;
    kuvo::CXmlWriter().WriteNode(parser.root, text);
    kuvo::CXmlNode::FreeNode(parser.root);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}
