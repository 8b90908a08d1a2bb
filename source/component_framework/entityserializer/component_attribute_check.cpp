#include "component_framework/entityserializer/component_attribute_check.h"

#include "component_framework/component.h"
#include "reflection/xml_archive.h"
#include "reflection/xml_member.h"
#include "utils/logger/logger.h"
#include "utils/xml/xml_node.h"

#include <algorithm>
#include <memory>
#include <sstream>
#include <typeinfo>
#include <utility>
#include <vector>

namespace {

struct NodeDeleter
{
    void operator()(kuvo::CXmlNode* node) const { kuvo::CXmlNode::FreeNode(node); }
};

// Whether the text, blanks around it allowed, reads whole as a T. A bool reads only as "0" or "1";
// a number out of the type's range does not read.
template <typename T> bool ReadsWholeAs(const std::string& text)
{
    std::istringstream in(text);
    T value{};
    in >> value;
    if (in.fail()) {
        return false;
    }
    in >> std::ws;
    return in.eof();
}

// Whether the text is a value of the type the member's written value holds. Members written as text
// (strings, enumerator names, colours, vectors) take any text here; their own readers judge it.
bool IsValueOfType(const kuvo::CAnyValue& written, const std::string& text)
{
    const std::type_info& type = written.GetType();
    if (type == typeid(int)) {
        return ReadsWholeAs<int>(text);
    }
    if (type == typeid(unsigned int)) {
        return ReadsWholeAs<unsigned int>(text);
    }
    if (type == typeid(short)) {
        return ReadsWholeAs<short>(text);
    }
    if (type == typeid(float)) {
        return ReadsWholeAs<float>(text);
    }
    if (type == typeid(double)) {
        return ReadsWholeAs<double>(text);
    }
    if (type == typeid(bool)) {
        return ReadsWholeAs<bool>(text);
    }
    return true;
}

void WarnAttribute(const std::string& file_name, const ZEF::Component* component,
                   const std::string& attribute, const std::string& text, const char* problem)
{
    logger_warning << "Warning! Entity file " << file_name << " - component " << component->GetTypeName()
                   << ", attribute '" << attribute << "' = '" << text << "': " << problem << "\n";
}

// The members, by name ("" for the component's enabled flag), whose attributes hold refused text;
// every refused or unknown attribute is logged on the way.
std::vector<std::string> CheckAttributes(ZEF::Component* component, const kuvo::CXmlNode& element,
                                         const kuvo::CXmlNode& written, const std::string& file_name)
{
    std::vector<std::string> refused;
    for (int i = 0; i < element.GetAttributeCount(); ++i) {
        const std::string name = element.GetAttributeName(i);
        const kuvo::CAnyValue& value = element.GetAttributeValue(i);
        if (name == "_tags") {
            continue; // written only when some tag is set; any text is a list of names
        }
        if (!written.HasAttribute(name)) {
            WarnAttribute(file_name, component, name, value.ToString(),
                          "no member of the component takes it");
            continue;
        }
        // The enabled flag is written as the text "1" or "0" and read as a number.
        const kuvo::CAnyValue typed = name == "_enabled" ? kuvo::CAnyValue(0) : written.GetAttribute(name);
        if (value.GetType() == typed.GetType() || IsValueOfType(typed, value.ToString())) {
            continue;
        }
        WarnAttribute(file_name, component, name, value.ToString(),
                      "not a value of the member's type, the member keeps its value");
        const std::string member = MemberNameOfAttribute(name);
        if (std::find(refused.begin(), refused.end(), member) == refused.end()) {
            refused.push_back(member);
        }
    }
    return refused;
}

} // namespace

void ReadCheckedComponentElement(ZEF::Component* component, kuvo::CXmlNode* element,
                                 const std::string& file_name)
{
    // The component's own written form names every attribute it reads and holds each value typed.
    std::unique_ptr<kuvo::CXmlNode, NodeDeleter> written(kuvo::CXmlNode::CreateNewNode());
    std::vector<std::string> refused;
    if (written != nullptr) {
        kuvo::CXmlArchive writer(written.get(), kuvo::CXmlArchive::kWrite);
        component->XmlSerialize(&writer);
        refused = CheckAttributes(component, *element, *written, file_name);
    }

    // The visit reads every attribute; refused members are put back as they were before it.
    const bool enabled = component->IsEnabled();
    const std::vector<std::string>& members = component->GetMemberNames();
    std::vector<std::pair<std::string, kuvo::CAnyValue>> kept;
    for (const std::string& member : refused) {
        if (std::find(members.begin(), members.end(), member) != members.end()) {
            kept.emplace_back(member, component->GetValue(member));
        }
    }
    kuvo::CXmlArchive archive(element, kuvo::CXmlArchive::kRead);
    component->XmlSerialize(&archive);
    for (const auto& [member, value] : kept) {
        component->SetValue(member, value);
    }
    if (std::find(refused.begin(), refused.end(), std::string()) != refused.end()) {
        component->SetEnabledRaw(enabled);
    }
}
