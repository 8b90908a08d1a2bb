/*
 * Fills the template, sprite and texture caches ahead of play by walking fixed lists of folders.
 * Each folder name goes through FilesOf to the platform's file system, and each file found is then
 * sorted by its ending into the loader that fits it. The last two functions bracket that work: the
 * device lock goes on before pictures are read, and comes off before the kept ones are uploaded.
 */
#include "game/application/session/world_preload.h"

#include "component_framework/entityserializer/entity_template.h"
#include "game_utils/actionscript/sprite_loader.h"
#include "utils/string/path_string.h"
#include "zoru/fileio/file_system.h"
#include "zoru/igraphics.h"
#include "zoru/iplatform.h"
#include "zoru/texture_cache.h"

#include <vector>

namespace {

constexpr const char* kEntityFolders[] = {"data/entities/animals/", "data/entities/items/",
                                          "data/entities/projectiles/", "data/entities/buildings/",
                                          "data/entities/props/"};
constexpr const char* kGraphicsFolders[] = {"data/enemies_gfx/",
                                            "data/items_gfx/",
                                            "data/projectiles_gfx/",
                                            "data/vegetation/",
                                            "data/particles/",
                                            "data/particles/bloodsplatters/",
                                            "data/particles/muzzle_flashes/",
                                            "data/ui_gfx/game_over_menu/"};

// Without a file system the list is empty, so the folder loops simply do nothing.
std::vector<std::string> FilesOf(const std::string& folder)
{
    zoru::FileSystem* files = zoru::IPlatform::Instance()->GetFileSystem();
    return files ? files->GetFiles(zoru::LOCATION_WORKING_DIR, folder) : std::vector<std::string>{};
}

} // namespace

void PreloadEntityFolder(const std::string& folder)
{
    // The extension is tested first, so IsEntityFile is asked about ".xml" files only.
    for (const std::string& file : FilesOf(folder)) {
        // Sprite files lie beside the entity files of a kind; only entity files are entities.
        if (GetFileExtension(file) == "xml" && IsEntityFile(file)) {
            LoadEntityTemplate(file);
        }
    }
}

void PreloadGraphicsFolder(const std::string& folder)
{
    // Results are dropped here: a picture or sprite file that gives nothing does not stop the rest
    // of the folder.
    for (const std::string& file : FilesOf(folder)) {
        if (GetFileExtension(file) != "txt") {
            PreloadGraphicsFile(file);
        }
    }
}

bool PreloadGraphicsFile(const std::string& path)
{
    // The length test must come first: size() is unsigned, so for a two-letter path size() - 3
    // would wrap round to a huge position and compare would throw.
    if (path.size() >= 3 && path.compare(path.size() - 3, 3, "xml") == 0) {
        return as::GetSpriteData(path) != nullptr;
    }
    return zoru::ReloadTexture(path) != nullptr;
}

void PreloadWorldEntities()
{
    for (const char* folder : kEntityFolders) {
        PreloadEntityFolder(folder);
    }
}

void PreloadWorldGraphics()
{
    for (const char* folder : kGraphicsFolders) {
        PreloadGraphicsFolder(folder);
    }
}

void LockGraphicsForLoad()
{
    if (zoru::IGraphics* graphics = zoru::IPlatform::Instance()->GetGraphics()) {
        graphics->SetMultithreadLock(true);
    }
}

void UploadGraphicsOfLoad()
{
    if (zoru::IGraphics* graphics = zoru::IPlatform::Instance()->GetGraphics()) {
        // The lock goes off before the upload, because pictures read under it are only kept as
        // pixels.
        graphics->SetMultithreadLock(false);
        graphics->UploadPendingTextures();
    }
}
