/*
 * Translates herd names to ids and back through a single list shared by the whole process. Looking
 * up an id also registers an unknown name, so Genome_GetHerdId is not a pure query.
 * SerializeHerdId uses both directions: it starts from the name of the current id, writes or reads
 * that text, and stores the id of the result.
 */
#include "components/creatures/herd_list.h"

#include "grid/cells/material_xml.h"
#include "reflection/lens_value.h"
#include "reflection/xml_archive.h"
#include "utils/logger/logger.h"

#include <vector>

namespace {

struct HerdNameListData
{
    std::vector<std::string> names;
    bool relations_loaded = false;
};

HerdNameListData& HerdNameList()
{
    // Built on the first call, so it exists even for callers that run during static
    // initialisation.
    static HerdNameListData list;
    return list;
}

} // namespace

int32_t Genome_GetHerdId(const std::string& name)
{
    HerdNameListData& herds = HerdNameList();
    for (size_t i = 0; i < herds.names.size(); ++i) {
        if (herds.names[i] == name) {
            return static_cast<int32_t>(i);
        }
    }
    // Only the message depends on the flag; the name is appended in both cases.
    if (herds.relations_loaded) {
        logger_error << "Error! Genome herd_id( " << name << ") didn't appear in genome_relations.csv"
                     << "\n";
    }
    herds.names.push_back(name);
    return static_cast<int32_t>(herds.names.size() - 1);
}

std::string Genome_GetHerdName(int32_t id)
{
    const HerdNameListData& herds = HerdNameList();
    // With three names the ids 0 to 2 pass; -1 and 3 are turned away here.
    if (id < 0 || static_cast<size_t>(id) >= herds.names.size()) {
        return "";
    }
    return herds.names[static_cast<size_t>(id)];
}

int32_t Genome_GetHerdCount()
{
    return static_cast<int32_t>(HerdNameList().names.size());
}

bool Genome_IsRelationFileLoaded()
{
    return HerdNameList().relations_loaded;
}

void Genome_SetRelationFileLoaded()
{
    HerdNameList().relations_loaded = true;
}

void SerializeHerdId(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name)
{
    LensValue<int>& herd = *static_cast<LensValue<int>*>(member.mPtr);
    // Fetched before reading as well, so a missing attribute leaves the current herd's name in
    // place.
    std::string herd_name = Genome_GetHerdName(herd.value);
    if (archive->IsWriting()) {
        archive->WriteAttribute(name, kuvo::CAnyValue(herd_name));
    } else {
        grid::ReadAttributeText(archive, name, herd_name);
    }
    // Runs after writing too: an id outside the list, such as the default -1, is replaced by a
    // listed one, which can make the list grow.
    herd.value = Genome_GetHerdId(herd_name);
}
