/*
 * Turns one entity into bytes with the global entity manager and stores them through the
 * compressed container, with a matching reader for loading.
 */
#include "gameplay_utils/entity_files/entity_binary_files.h"

#include "component_framework/entity_manager.h"
#include "component_framework/entityserializer/entity_binary.h"
#include "component_framework/entityserializer/file_access.h"
#include "grid/files/chunk_file.h"
#include "reflection/serializer.h"

std::string EntityToBinary(ZEF::Entity* entity)
{
    network_utils::CSerialSaver saver;
    SerializeEntityFile(entity, GetGlobalEntityManager(), saver);
    return saver.mBuffer;
}

bool SaveEntityToBinary(ZEF::Entity* entity, const std::string& path)
{
    // Runs before the null check, so even a call that saves nothing leaves the reader installed.
    InstallEntityBinaryFileReader();
    if (!entity) {
        return false;
    }
    return grid::WriteCompressedFile(ZEF::impl::EntityFiles(), path, EntityToBinary(entity));
}

void InstallEntityBinaryFileReader()
{
    // The lambda captures nothing and asks for the file system at each read, so it holds no
    // reference that could go stale.
    SetEntityBinaryFileReader([](const std::string& path, std::string& bytes) {
        return grid::ReadCompressedFile(ZEF::impl::EntityFiles(), path, bytes);
    });
}
