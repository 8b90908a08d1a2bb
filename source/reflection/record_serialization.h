#pragma once
// The XML visit and the binary Serialize / SerializeField of a reflected class, written once over its
// member list; reflected_record.h forwards each class's operations to them. Members that
// ShouldSerialize turns away are skipped; the rest go, in declaration order, to the visitor that fits
// their metadata (xml_member.h) or to SerializeMember (serializer.h). A component (a class with a
// ComponentBase) runs its base part first.

#include "reflection/meta_data.h"
#include "reflection/serializer.h"
#include "reflection/xml_archive.h"
#include "reflection/xml_member.h"

#include <string>
#include <type_traits>

namespace kuvo::reflect {

template <typename R>
concept HasComponentBase = requires
{
    typename R::ComponentBase;
};

template <typename R> void XmlSerialize(R& record, CXmlArchive* archive)
{
    if (archive == nullptr) {
        return;
    }
    if constexpr (HasComponentBase<R>) {
        record.R::ComponentBase::XmlSerialize(archive);
    }
    R::VisitMemberList([&](const char* name, auto member, auto metadata) {
        auto& value = record.*member;
        const auto& built = metadata();
        if (!ShouldSerialize(value, built)) {
            return;
        }
        if constexpr (std::is_base_of_v<IMetaCustom, std::remove_cvref_t<decltype(built)>>) {
            XmlMemberCustom(archive, value, name, built);
        } else {
            XmlMember(archive, value, name, built);
        }
    });
}

// The saved members; a component writes or reads its header first (its base's Serialize).
template <typename R> void Serialize(R& record, network_utils::ISerializer* serializer)
{
    if constexpr (HasComponentBase<R>) {
        if constexpr (requires { record.R::ComponentBase::Serialize(serializer); }) {
            record.R::ComponentBase::Serialize(serializer);
        }
    }
    ComponentSerializer wrapper(serializer);
    R::VisitMemberList([&](const char* /*name*/, auto member, auto metadata) {
        auto& value = record.*member;
        if (ShouldSerialize(value, metadata())) {
            SerializeMember(wrapper, value);
        }
    });
}

// The first saved member of that name alone, without header; false (no byte touched) when none.
template <typename R>
bool SerializeField(R& record, network_utils::ISerializer* serializer, const std::string& name)
{
    ComponentSerializer wrapper(serializer);
    bool found = false;
    R::VisitMemberList([&](const char* member_name, auto member, auto metadata) {
        auto& value = record.*member;
        if (!found && name == member_name && ShouldSerialize(value, metadata())) {
            SerializeMember(wrapper, value);
            found = true;
        }
    });
    return found;
}

} // namespace kuvo::reflect
