#pragma once
// The shipped data set as the game reads it, from a fresh working folder: the folder's files for XML with
// the save root in it, the entity system, data/ linked into the folder, the image devices over it, the
// biome materials' reader and the data set's materials as the registry. Everything is put back when it
// goes; a test's world and entities go first.
#include "component_framework/entity_manager.h"
#include "component_updators/world_props/entity_biome_materials.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/serialize_material.h"
#include "procedural_utils/biome/biome_list.h"
#include "support/scratch_working_folder.h"
#include "zoru/fileio/disk_file_device.h"
#include "zoru/fileio/xml_file_io_vfs.h"
#include "zoru/image_file.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class ShippedDataFiles
{
public:
    explicit ShippedDataFiles(const std::string& name) : mFolder(name)
    {
        mFolder.Files().SetPathProxy("??SAV", zoru::LOCATION_WORKING_DIR, "");
        zoru::InstallXmlFileIO(mFolder.Files());
        InitEntitySystem(false);
        std::filesystem::create_directory_symlink(TOLVEK_DATA_DIR, mFolder.Root() / "data");
        mDevice = std::make_unique<zoru::DiskFileDevice>(mFolder.Root().string());
        mOldDevices = zoru::GetImageFileSystem()->GetDevices();
        std::vector<zoru::IFileDevice*> devices{mDevice.get()};
        devices.insert(devices.end(), mOldDevices.begin(), mOldDevices.end());
        zoru::GetImageFileSystem()->SetDevices(devices);
        InstallBiomeMaterialsReader();
        mCells.LoadMaterials("data/materials.xml");
        grid::SetMaterialRegistry(&mCells);
    }
    ~ShippedDataFiles()
    {
        grid::SetMaterialRegistry(nullptr);
        worldgen::SetBiomeMaterialsReader(nullptr);
        zoru::GetImageFileSystem()->SetDevices(mOldDevices);
        zoru::UninstallXmlFileIO();
    }
    ShippedDataFiles(const ShippedDataFiles&) = delete;
    ShippedDataFiles& operator=(const ShippedDataFiles&) = delete;

    ScratchWorkingFolder& Folder() { return mFolder; }
    CellFactory& Cells() { return mCells; }

private:
    ScratchWorkingFolder mFolder;
    std::unique_ptr<zoru::DiskFileDevice> mDevice;
    std::vector<zoru::IFileDevice*> mOldDevices;
    CellFactory mCells;
};
