#pragma once
// Word instructions: the words a shot carries, run when the wand fires. "<material> is <material>" sets a
// material converter down at the shooter that turns the first material into the second around it; "all"
// stands for any material as the source, "empty" for none.

#include <string>
#include <vector>

namespace ZEF {
class Entity;
class EntityManager;
} // namespace ZEF

inline constexpr const char* kMaterialConverterFile = "data/entities/misc/material_converter_generic.xml";

// "all", "empty" and every material's name.
bool IsBaabMaterialWord(const std::string& word);
// A converter from one material word to another at the point; null when its file does not load or it has
// no enabled converter.
ZEF::Entity* SpawnMaterialConverter(ZEF::EntityManager& manager, const std::string& from,
                                    const std::string& to, float x, float y);
// Runs the words at the point and empties them; a sequence that breaks the pattern ends the run.
void RunBaabInstructions(ZEF::EntityManager& manager, std::vector<std::string>& words, float x, float y);
