#pragma once
// Whole files of reflected records. A file is one element holding the record (the root element's name
// is the caller's choice and is not checked when reading). Reading goes through the XML parser and
// the XML file hook (the virtual file system once zoru::InstallXmlFileIO has run); a reader changes
// only what the file holds. Saving builds the tree, writes it to a temporary file and renames it over
// the target, so a failed save keeps the previous file and answers false.
//
// Enciphered files take the two pass phrases of their kind of file (key, then counter block; at least
// 16 bytes each).

#include "reflection/xml_member.h"
#include "utils/xml/xml_file_io.h"
#include "utils/xml/xml_node.h"

#include <string>

namespace kuvo::impl {

// The parsed root of the file (caller frees it with FreeNode), or null when it cannot be read.
CXmlNode* ParseXmlRecordFile(const std::string& file, const XmlPassPhrases* pass_phrases);
// Writes the tree to the file and frees it either way; false, logged, when it could not be written.
bool WriteXmlRecordFile(CXmlNode* root, const std::string& file, bool attributes_on_own_lines,
                        const XmlPassPhrases* pass_phrases);

template <typename T>
bool LoadXmlRecord(T& record, const std::string& file, const XmlPassPhrases* pass_phrases)
{
    CXmlNode* root = ParseXmlRecordFile(file, pass_phrases);
    if (root == nullptr) {
        return false;
    }
    {
        const kuvo::reflect::ScopedReadSource source(file);
        ReadXmlNodeInto(root, record);
    }
    CXmlNode::FreeNode(root);
    return true;
}

} // namespace kuvo::impl

// Reads the file's root element into record; false (record untouched) when the file cannot be read
// or holds no element.
template <typename T> bool LoadXmlFile(T& record, const std::string& file)
{
    return kuvo::impl::LoadXmlRecord(record, file, nullptr);
}

template <typename T>
bool LoadXmlFileEnciphered(T& record, const std::string& file, const std::string& key_text,
                           const std::string& counter_text)
{
    const kuvo::XmlPassPhrases pass_phrases(key_text, counter_text);
    return kuvo::impl::LoadXmlRecord(record, file, &pass_phrases);
}

// Writes record as the element root_name; with attributes_on_own_lines each attribute gets a line.
template <typename T>
bool SaveXmlFile(const T& record, const std::string& file, const std::string& root_name,
                 bool attributes_on_own_lines)
{
    return kuvo::impl::WriteXmlRecordFile(XmlCreateNode(record, root_name), file, attributes_on_own_lines,
                                          nullptr);
}

template <typename T>
bool SaveXmlFileEnciphered(const T& record, const std::string& file, const std::string& root_name,
                           bool attributes_on_own_lines, const std::string& key_text,
                           const std::string& counter_text)
{
    const kuvo::XmlPassPhrases pass_phrases(key_text, counter_text);
    return kuvo::impl::WriteXmlRecordFile(XmlCreateNode(record, root_name), file, attributes_on_own_lines,
                                          &pass_phrases);
}
