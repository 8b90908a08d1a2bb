#pragma once
// One attribute of a persisted setting: written always; read only when present, and a value that does
// not read as the member's type leaves the member as it was.

#include "reflection/xml_member.h"

#include <string>

template <typename T> void PersistMember(kuvo::CXmlArchive* archive, T& member, const std::string& name)
{
    XmlMember(archive, member, name, IMetaData());
}
