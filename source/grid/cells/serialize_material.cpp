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

namespace {

// The name's id, reported (after the registry's own line) when no material has that name.
int LookUpReported(CellFactory* factory, kuvo::CXmlArchive* archive, const std::string& material,
                   const std::string& name)
{
    const int id = factory->GetType(material);
    if (id == -1) {
        logger_error << "XML error in " << archive->GetFileName()
                     << " - SerializeMaterial, couldn't find material: " << material << " for " << name
                     << "\n";
    }
    return id;
}

} // namespace

void SerializeMaterial(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name)
{
    CellFactory* factory = GetMaterialRegistry();
    int& id = *static_cast<int*>(member.mPtr);
    std::string material = factory->GetName(id);
    if (archive->IsWriting()) {
        // Saving never changes what it saves: an id without a name is written as "unknown" and kept. An id
        // that will not read back is reported; -1 is a member's "none" (an area checker's second material),
        // written before every entity is read, and is no error.
        archive->WriteAttribute(name, kuvo::CAnyValue(material));
        if (id != -1) {
            LookUpReported(factory, archive, material, name);
        }
        return;
    }
    ReadAttributeText(archive, name, material);
    id = LookUpReported(factory, archive, material, name);
}

} // namespace grid
