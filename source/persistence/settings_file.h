#pragma once
// Whole settings files (the user configuration, the tunables): a file is read whole or not at all. The
// record's visit runs on an archive that names the file, so that a refused value is reported with it.

#include "reflection/read_number_check.h"
#include "reflection/xml_archive.h"
#include "utils/xml/xml_file_io.h"
#include "utils/xml/xml_node.h"

#include <string>

enum class SettingsFileRead {
    kMissing, // no such file: the record is untouched
    kRead,    // read whole into the record
    kDamaged, // cannot be deciphered, fails its check value or is read with errors (logged): untouched
};

namespace persistence_impl {

// The parsed root (the caller frees it with FreeNode) when the file reads whole, else null.
kuvo::CXmlNode* ParseWholeSettingsFile(const std::string& path, const kuvo::XmlPassPhrases* pass_phrases,
                                       SettingsFileRead& out_result);

} // namespace persistence_impl

// Reads the file's root element into record through record.XmlSerialize.
template <typename T>
SettingsFileRead ReadSettingsFile(T& record, const std::string& path,
                                  const kuvo::XmlPassPhrases* pass_phrases = nullptr)
{
    SettingsFileRead result = SettingsFileRead::kMissing;
    kuvo::CXmlNode* root = persistence_impl::ParseWholeSettingsFile(path, pass_phrases, result);
    if (root == nullptr) {
        return result;
    }
    kuvo::CXmlArchive archive(root, kuvo::CXmlArchive::kRead);
    archive.SetFileName(path);
    const kuvo::reflect::ScopedReadSource source(path);
    record.XmlSerialize(&archive);
    kuvo::CXmlNode::FreeNode(root);
    return SettingsFileRead::kRead;
}
