#include "grid/generation/biome.h"

#include "grid/cells/material_xml.h"
#include "reflection/xml_archive.h"

// The records' reflected operations, compiled here once.
KUVO_DEFINE_REFLECTED_RECORD(Biome);

namespace {

// The enumerator name of the value, the attribute's text when reading and present, then that text back
// to the value: an unknown name reads as 0 (logged by the table).
template <typename E, typename ToText, typename FromText>
void XmlEnumByName(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name, ToText to_text,
                   FromText from_text)
{
    E& value = *static_cast<E*>(member.mPtr);
    std::string text = to_text(value);
    if (archive->IsWriting()) {
        archive->WriteAttribute(name, kuvo::CAnyValue(text));
    } else {
        grid::ReadAttributeText(archive, name, text);
    }
    value = from_text(text);
}

} // namespace

void XmlBiomeType(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name)
{
    XmlEnumByName<BIOME_TYPE::Enum>(archive, member, name, BIOME_TYPE::ToString, BIOME_TYPE::FromString);
}

void XmlFogOfWarType(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name)
{
    XmlEnumByName<FOG_OF_WAR_TYPE::Enum>(archive, member, name, FOG_OF_WAR_TYPE::ToString,
                                         FOG_OF_WAR_TYPE::FromString);
}

void XmlNoiseType(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name)
{
    XmlEnumByName<NOISE_TYPE::Enum>(archive, member, name, NOISE_TYPE::ToString, NOISE_TYPE::FromString);
}

void XmlGeneralNoise(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name)
{
    XmlEnumByName<GENERAL_NOISE::Enum>(archive, member, name, GENERAL_NOISE::ToString,
                                       GENERAL_NOISE::FromString);
}
