/*
 * Turns a settings file into a parsed tree or into nothing: the bytes are read, deciphered in
 * place when pass phrases are given, then parsed, and a single parse error discards the whole
 * tree.
 */
#include "persistence/settings_file.h"

#include "utils/logger/logger.h"
#include "utils/xml/xml_parser.h"

namespace persistence_impl {

kuvo::CXmlNode* ParseWholeSettingsFile(const std::string& path, const kuvo::XmlPassPhrases* pass_phrases,
                                       SettingsFileRead& out_result)
{
    std::optional<std::string> bytes = kuvo::GetXmlFileIO().ReadWholeFile(path);
    if (!bytes) {
        out_result = SettingsFileRead::kMissing;
        return nullptr;
    }
    // Set before deciphering and parsing, so that both failure returns below report damage; only a
    // parse without errors changes it to kRead.
    out_result = SettingsFileRead::kDamaged;
    if (pass_phrases != nullptr && !kuvo::XmlOpenEnciphered(*bytes, *pass_phrases, path)) {
        return nullptr;
    }
    kuvo::CXmlParser parser;
    parser.ParseText(*bytes, path.c_str());
    if (parser.root == nullptr || parser.error_count > 0) {
        logger_error << "Error! " + path + " is damaged (" + std::to_string(parser.error_count) +
                            " XML errors): none of its values is taken\n";
        kuvo::CXmlNode::FreeNode(parser.root);
        return nullptr;
    }
    out_result = SettingsFileRead::kRead;
    return parser.root;
}

} // namespace persistence_impl
