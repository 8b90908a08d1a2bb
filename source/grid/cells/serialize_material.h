#pragma once
// The custom XML handler of every component member that holds a material id: the document holds the
// material's name, memory its type id.

#include "reflection/meta_data.h"
#include "reflection/xml_archive.h"

#include <string>

class CellFactory;

namespace grid {

// The registry that SerializeMaterial converts names with. The game installs its own; until then an
// empty registry (only "air") is made on first use.
void SetMaterialRegistry(CellFactory* factory);
CellFactory* GetMaterialRegistry();

// Writes the member's material name as the attribute ("unknown" for an id without one; the member is
// left as it is); reads the attribute's name when present (else
// keeps the current id's name) and stores its id. An unknown name leaves -1 and is logged.
void SerializeMaterial(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name);

} // namespace grid
