#pragma once
// kuvo::IConfigBase: the interface through which a component, a config record or another reflected
// record names its members and hands each one out and takes it back by name. The bodies are never
// written by hand: a class declares its member list once and reflected_record.h generates them.

#include "reflection/meta_data.h"
#include "utils/any/any_value.h"

#include <string>
#include <vector>

class ConfigSliders;
class IConfigSlidersListener;

namespace kuvo {

class CXmlArchive;

class IConfigBase
{
public:
    IConfigBase() = default;
    IConfigBase(const IConfigBase&) = default;
    IConfigBase& operator=(const IConfigBase&) = default;
    virtual ~IConfigBase() = default;

    // Reads or writes the record through the archive; the XML archive generates the body.
    virtual void XmlSerialize(CXmlArchive* /*archive*/) {}
    // Fills the debug slider panel (a new one when panel is null) with the members' editors; the generator
    // writes the body (config_sliders.h). The base adds nothing.
    virtual ConfigSliders* GetConfigSliders(ConfigSliders* panel, IConfigSlidersListener* /*listener*/)
    {
        return panel;
    }
    // The class's lists of all and of saved member names, in declaration order.
    virtual const std::vector<std::string>& GetMemberNames() = 0;
    virtual const std::vector<std::string>& GetSerializedMemberNames() = 0;
    // The named member set to AnyCast<T> of value; an unknown name changes nothing.
    virtual void SetValue(const std::string& name, const CAnyValue& value) = 0;
    // A copy of the named member; empty for an unknown name.
    virtual CAnyValue GetValue(const std::string& name) = 0;
    // A copy of the named member's metadata; the default metadata for an unknown name.
    virtual IMetaData GetMetaData(const std::string& name) = 0;
    // The named member's address and size; a shared 12-byte scratch area for an unknown name.
    virtual VoidPtr GetVoidPtr(const std::string& name) = 0;
    // The named member when it is a nested record declared as an object, else null.
    virtual IConfigBase* GetMetaObject(const std::string& name) = 0;

    // The named member as a T (AnyCast<T> of GetValue).
    template <typename T> T GetValueAs(const std::string& name) { return AnyCast<T>(GetValue(name)); }
};

} // namespace kuvo
