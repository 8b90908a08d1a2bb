#pragma once
// The herd list: every herd name met in this process, numbered by its place in the list. A herd is a
// name in entity files and scripts and that number at run time. Names are only ever appended, so a
// herd id stays valid for the life of the process (saves hold ids). The list and the flag saying the
// relation file has been loaded are process-wide and take no lock: they grow while entities load, on
// the thread that loads them.

#include "reflection/meta_data.h"

#include <cstdint>
#include <string>

namespace kuvo {
class CXmlArchive;
}

// The id of the herd name, compared whole and case-sensitive. An unknown name is appended and gets the
// next id; once the relation file has been loaded this is logged, since such a herd has no relations.
int32_t Genome_GetHerdId(const std::string& name);
// The name of the herd id; empty outside the list.
std::string Genome_GetHerdName(int32_t id);
int32_t Genome_GetHerdCount();

// Set by every load of the relation file that passes its name check; never cleared.
bool Genome_IsRelationFileLoaded();
void Genome_SetRelationFileLoaded();

// The XML handler of GenomeDataComponent.herd_id: the document holds the herd's name, memory its id
// (the LensValue's value only). Writing writes the name of the id; reading takes the attribute when it
// is present; either way the id becomes that of the name, so it always lies inside the list.
void SerializeHerdId(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name);
