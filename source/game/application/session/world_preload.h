#pragma once
// The preloads of a world load (with the tunable DEBUG_USE_PRELOAD): the entity files of the spawned
// kinds parsed into the entity-template cache, and the pictures and sprite files they show read into
// the texture and sprite-file caches, so the first spawns of a game read no file.
//
// Both run on the loading thread. Only the main thread holds the OpenGL context, so a load runs under
// the graphics device's multithread lock: the pictures read meanwhile are kept as pixels, and the
// hand-over frame uploads them on the main thread.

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
// The graphics folders, in order.
void PreloadWorldGraphics();

// Switches the device's multithread lock on, before the load starts (main thread).
void LockGraphicsForLoad();
// Switches the lock off and uploads the textures made while it was on (main thread, load finished).
void UploadGraphicsOfLoad();
