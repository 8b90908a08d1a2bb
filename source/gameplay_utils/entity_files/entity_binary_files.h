#pragma once
// Single binary entity files in the compressed file container: the world-state autosave and other
// whole-entity snapshots. The entity framework reads them through the reader installed here.

#include <string>

namespace ZEF {
class Entity;
}

// The file's uncompressed bytes: format version 1, the current component schema hash, the entity.
std::string EntityToBinary(ZEF::Entity* entity);
// Writes EntityToBinary through the compressed container (temporary file, then rename); false (logged)
// when the write failed. Installs the matching reader.
bool SaveEntityToBinary(ZEF::Entity* entity, const std::string& path);
// Makes LoadEntityFromBinary read the compressed container; a damaged file reads as no entity.
void InstallEntityBinaryFileReader();
