/*
 * Both entry points delegate to the template reader: one wraps a parsed element in a read-mode
 * archive for XmlSerialize, the other goes through the cache behind LoadEntityTemplate.
 */
#include "component_framework/entityserializer/entity_template_forwarders.h"

#include "component_framework/entityserializer/entity_template.h"
#include "reflection/xml_archive.h"

void ParseEntityXmlNode(kuvo::CXmlNode* node, EntityTemplate* entity_template)
{
    if (!node || !entity_template) {
        return;
    }
    kuvo::CXmlArchive archive(node, kuvo::CXmlArchive::kRead);
    entity_template->XmlSerialize(&archive);
}

EntityTemplate* LoadEntityTemplateForwarder(const std::string& file_name, void* /*unused*/)
{
    return LoadEntityTemplate(file_name);
}
