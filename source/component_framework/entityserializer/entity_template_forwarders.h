#pragma once
// Entry points that hand an entity file, or an element already parsed, to the template reader in the
// form other callers expect.

#include <string>

class EntityTemplate;

namespace kuvo {
class CXmlNode;
} // namespace kuvo

// Reads the element into the template through a reading archive on it; nothing for a null element or
// template.
void ParseEntityXmlNode(kuvo::CXmlNode* node, EntityTemplate* entity_template);
// LoadEntityTemplate(file_name); the second argument is not used.
EntityTemplate* LoadEntityTemplateForwarder(const std::string& file_name, void* unused);
