#pragma once
// The preloads of a world load (with the tunable DEBUG_USE_PRELOAD): the entity files of the spawned
// kinds parsed into the entity-template cache, and the pictures and sprite files they show read into
// the texture and sprite-file caches, so the first spawns of a game read no file.
//
// The entity preload runs on the loading thread. The graphics preload runs on the main thread: the
// texture cache takes no lock and textures are made where the graphics device may.

#include <string>

// Parses every ".xml" file of the folder whose root element is "Entity" into the entity-template cache
// (the sprite files beside them are left alone); a cached file is not read again. A missing folder
// gives no files.
void PreloadEntityFolder(const std::string& folder);
// PreloadGraphicsFile for every file of the folder that is not ".txt".
void PreloadGraphicsFolder(const std::string& folder);
// A name ending in "xml" goes into the sprite-file cache, any other into the texture cache (a cached
// picture is not read again). Whether something was obtained.
bool PreloadGraphicsFile(const std::string& path);

// The five entity folders, in order.
void PreloadWorldEntities();
// The graphics folders, in order (main thread).
void PreloadWorldGraphics();
