#include "grid/cells/serialize_material.h"

#include "grid/cells/cell_factory.h"
#include "grid/cells/material_xml.h"
#include "utils/logger/logger.h"

#include <memory>

namespace grid {

namespace {

CellFactory* gMaterialRegistry = nullptr;

} // namespace

void SetMaterialRegistry(CellFactory* factory)
{
    gMaterialRegistry = factory;
}

CellFactory* GetMaterialRegistry()
{
    if (!gMaterialRegistry) {
        static std::unique_ptr<CellFactory> fallback = std::make_unique<CellFactory>();
        gMaterialRegistry = fallback.get();
    }
    return gMaterialRegistry;
}

void SerializeMaterial(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name)
{
    CellFactory* factory = GetMaterialRegistry();
    int& id = *static_cast<int*>(member.mPtr);
    std::string material = factory->GetName(id);
    if (archive->IsWriting()) {
        // Saving never changes what it saves: an id without a name is written as "unknown" and kept. Nor
        // does it report it: a member may hold -1 for "none" (an area checker's second material), and every
        // save and copy of such an entity would report an error where nothing is wrong.
        archive->WriteAttribute(name, kuvo::CAnyValue(material));
        return;
    }
    ReadAttributeText(archive, name, material);
    id = factory->GetType(material);
    if (id == -1) {
        logger_error << "XML error in " << archive->GetFileName()
                     << " - SerializeMaterial, couldn't find material: " << material << " for " << name
                     << "\n";
    }
}

} // namespace grid
