/*
 * Declares enumerations from X-macro lists and lists most of them as value types. Each VALUES
 * macro takes the name of another macro, and KUVO_ENUM_TABLE expands the list twice, once into
 * enumerators and once into rows of number and text, so a name and its string come from one entry.
 * Both conversions then search those rows. Renaming an entry makes text written with the old name
 * fail its look-up, and renumbering one changes what a stored integer means. The rows at the end
 * name the Enum types, so they have to follow the tables.
 */
#pragma once
// The enumerations that reflected members and data files hold by name.

#include "reflection/enum_table.h"

#define ARC_TYPE_VALUES(X) X(MATERIAL, 0) X(LIGHTNING, 1)
// The list macro is passed by its bare name and expands only where KUVO_ENUM_TABLE puts
// parentheses after it. Here that gives the enumerators MATERIAL = 0 and LIGHTNING = 1, and the
// rows {0, "MATERIAL"} and {1, "LIGHTNING"}.
KUVO_ENUM_TABLE(ARC_TYPE, ARC_TYPE_VALUES);

// INSERT_ENTITY is also the start of INSERT_ENTITY_SPRITE. The look-up compares whole strings, so
// the two cannot be mistaken for each other, whatever their row order.
#define BUILDINGUI_TYPE_VALUES(X) X(PIXEL_STAMP, 0) X(INSERT_ENTITY, 1) X(INSERT_ENTITY_SPRITE, 2)
KUVO_ENUM_TABLE(BUILDINGUI_TYPE, BUILDINGUI_TYPE_VALUES);

// Names are compared with their case: "MIDDAY" gives 1, while "midday" matches no row, is logged
// and comes back as 0, which is MIDNIGHT.
#define ENDGAME_TIME_VALUES(X) X(MIDNIGHT, 0) X(MIDDAY, 1)
KUVO_ENUM_TABLE(ENDGAME_TIME, ENDGAME_TIME_VALUES);

// The numbers are written out, so a new entry with an unused number, 3 for example, can stand
// anywhere in the list without shifting the others.
#define EXPLOSION_TRIGGER_TYPE_VALUES(X) X(ON_CREATE, 0) X(ON_DEATH, 1) X(ON_TIMER, 2)
KUVO_ENUM_TABLE(EXPLOSION_TRIGGER_TYPE, EXPLOSION_TRIGGER_TYPE_VALUES);

// clang-format off
#define GAME_EFFECT_VALUES(X)                                                                                \
    X(NONE, 0)                                                                                               \
    X(ELECTROCUTION, 1)                                                                                      \
    X(FROZEN, 2)                                                                                             \
    X(ON_FIRE, 3)                                                                                            \
    X(POISON, 4)                                                                                             \
    X(BERSERK, 5)                                                                                            \
    X(CHARM, 6)                                                                                              \
    X(POLYMORPH, 7)                                                                                          \
    X(POLYMORPH_RANDOM, 8)                                                                                   \
    X(BLINDNESS, 9)                                                                                          \
    X(TELEPATHY, 10)                                                                                         \
    X(TELEPORTATION, 11)                                                                                     \
    X(REGENERATION, 12)                                                                                      \
    X(               LEVITATION, 13)                                                                         \
    X(MOVEMENT_SLOWER, 14)                                                                                   \
    X(FARTS, 15)                                                                                             \
    X(DRUNK, 16)                                                                                             \
    X(BREATH_UNDERWATER, 19)                                                                                 \
    X(RADIOACTIVE, 20)                                                                                       \
    X(WET, 21)                                                                                               \
    X(OILED, 22)                                                                                             \
    X(BLOODY, 23)                                                                                            \
    X(SLIMY, 24)                                                                                             \
    X(CRITICAL_HIT_BOOST, 25)                                                                                \
    X(CONFUSION, 26)                                                                                         \
    X(MELEE_COUNTER, 27)                                                                                     \
    X(MOVEMENT_FASTER, 30)                                                                                   \
    X(STAINS_DROP_FASTER, 31)                                                                                \
    X(SAVING_GRACE, 32)                                                                                      \
    X(DAMAGE_MULTIPLIER, 33)                                                                                 \
    X(HEALING_BLOOD, 34)                                                                                     \
    X(RESPAWN, 35)                                                                                           \
    X(PROTECTION_FIRE, 36)                                                                                   \
    X(PROTECTION_RADIOACTIVITY, 37)                                                                          \
    X(PROTECTION_EXPLOSION, 38)                                                                              \
    X(PROTECTION_MELEE, 39)                                                                                  \
    X(PROTECTION_ELECTRICITY, 40)                                                                            \
    X(TELEPORTITIS, 41)                                                                                      \
    X(STAINLESS_ARMOUR, 42)                                                                                  \
    X(GLOBAL_GORE, 43)                                                                                       \
    X(EDIT_WANDS_EVERYWHERE, 44)                                                                             \
    X(EXPLODING_CORPSE_SHOTS, 45)                                                                            \
    X(EXPLODING_CORPSE, 46)                                                                                  \
    X(EXTRA_MONEY, 47)                                                                                       \
    X(EXTRA_MONEY_TRICK_KILL, 48)                                                                            \
    X(HOVER_BOOST, 50)                                                                                       \
    X(PROJECTILE_HOMING, 51)                                                                                 \
    X(ABILITY_ACTIONS_MATERIALIZED, 52)                                                                      \
    X(NO_DAMAGE_FLASH, 60)                                                                                   \
    X(PROTECTION_ALL, 70)                                                                                    \
    X(INVISIBILITY, 71)                                                                                      \
    X(REMOVE_FOG_OF_WAR, 72)                                                                                 \
    X(CUSTOM, 80)
// clang-format on
KUVO_ENUM_TABLE(GAME_EFFECT, GAME_EFFECT_VALUES);

// clang-format off
#define HIT_EFFECT_VALUES(X)                                                                                 \
    X(NONE, 0)                                                                                               \
    X(LOAD_ENTITY, 1)                                                                                        \
    X(LOAD_CHILD_ENTITY, 2)                                                                                  \
    X(LOAD_GAME_EFFECT, 3)                                                                                   \
    X(CONVERT_RAGDOLL_TO_MATERIAL, 4)                                                                        \
    X(CRITICAL_HIT_BOOST, 5)                                                                                 \
    X(DAMAGE_BOOST, 6)
// clang-format on
KUVO_ENUM_TABLE(HIT_EFFECT, HIT_EFFECT_VALUES);

#define INVENTORY_KIND_VALUES(X) X(QUICK, 0) X(FULL, 1)
// The number of rows comes from std::size of the generated array, 2 here, so an added entry
// reaches both conversions without a second edit.
KUVO_ENUM_TABLE(INVENTORY_KIND, INVENTORY_KIND_VALUES);

// The rigid-body library's joint numbers; 0 has no name.
#define JOINT_TYPE_VALUES(X) X(REVOLUTE_JOINT, 1) X(MOUSE_JOINT, 5) X(WELD_JOINT, 8)
// A failed FromString gives 0, which is none of the three joints, so here the result itself shows
// the failure. In a table that names 0, the result looks like a real entry.
KUVO_ENUM_TABLE(JOINT_TYPE, JOINT_TYPE_VALUES);

// clang-format off
#define LUA_VM_TYPE_VALUES(X)                                                                                \
    X(SHARED_BY_MANY_COMPONENTS, 0)                                                                          \
    X(CREATE_NEW_EVERY_EXECUTION, 1)                                                                         \
    X(ONE_PER_COMPONENT_INSTANCE, 2)
// clang-format on
KUVO_ENUM_TABLE(LUA_VM_TYPE, LUA_VM_TYPE_VALUES);

// Both rope entries differ only near the end, and the plural S belongs to the second name alone;
// "VERLET_ROPE_TWO_JOINT" would match neither and give ENTITY.
#define MOVETOSURFACE_TYPE_VALUES(X) X(ENTITY, 0) X(VERLET_ROPE_ONE_JOINT, 1) X(VERLET_ROPE_TWO_JOINTS, 2)
KUVO_ENUM_TABLE(MOVETOSURFACE_TYPE, MOVETOSURFACE_TYPE_VALUES);

// NONE occurs in several tables. The enumerations are unscoped, so their names land in the
// surrounding scope; the namespace that each table opens is what keeps these names from colliding.
#define PARTICLE_EMITTER_CUSTOM_STYLE_VALUES(X) X(NONE, 0) X(FIRE, 1)
// An unscoped Enum converts to int by itself, which lets ToString hand its value straight to the
// shared search. The way back from int needs the cast in FromString.
KUVO_ENUM_TABLE(PARTICLE_EMITTER_CUSTOM_STYLE, PARTICLE_EMITTER_CUSTOM_STYLE_VALUES);

// LIGHTNING is 1 here and in ARC_TYPE, but the two are separate types, and neither converts to the
// other without a cast. The equal numbers carry no link between the tables.
#define PROJECTILE_TYPE_VALUES(X) X(PROJECTILE, 0) X(LIGHTNING, 1) X(VERLET, 2) X(MATERIAL_PARTICLE, 3)
// The scope name is passed along for the log only. With the text "ARROW", four comparisons fail,
// the message names PROJECTILE_TYPE, and the result is 0, PROJECTILE.
KUVO_ENUM_TABLE(PROJECTILE_TYPE, PROJECTILE_TYPE_VALUES);

// clang-format off
#define RAGDOLL_FX_VALUES(X)                                                                                 \
    X(NONE, 0)                                                                                               \
    X(NORMAL, 1)                                                                                             \
    X(BLOOD_EXPLOSION, 2)                                                                                    \
    X(BLOOD_SPRAY, 3)                                                                                        \
    X(FROZEN, 4)                                                                                             \
    X(CONVERT_TO_MATERIAL, 5)                                                                                \
    X(CUSTOM_RAGDOLL_ENTITY, 6)                                                                              \
    X(DISINTEGRATED, 7)                                                                                      \
    X(NO_RAGDOLL_FILE, 8)                                                                                    \
    X(PLAYER_RAGDOLL_CAMERA, 9)
// clang-format on
KUVO_ENUM_TABLE(RAGDOLL_FX, RAGDOLL_FX_VALUES);

// Single bits: a combination of bits has no name.
// clang-format off
#define STATUSEFFECT_TYPE_VALUES(X)                                                                          \
    X(NONE, 0)                                                                                               \
    X(WET, 1)                                                                                                \
    X(OILED, 2)                                                                                              \
    X(BLOODY, 4)                                                                                             \
    X(SLIMY, 8)                                                                                              \
    X(RADIOACTIVE, 16)                                                                                       \
    X(ALCOHOLIC, 32)                                                                                         \
    X(POISONED, 64)                                                                                          \
    X(TELEPORTATION, 128)                                                                                    \
    X(HP_REGENERATION, 256)                                                                                  \
    X(POLYMORPH, 512)                                                                                        \
    X(POLYMORPH_RANDOM, 1024)                                                                                \
    X(BERSERK, 2048)                                                                                         \
    X(CHARM, 4096)                                                                                           \
    X(INVISIBILITY, 8192)                                                                                    \
    X(ON_FIRE, 16384)
// clang-format on
KUVO_ENUM_TABLE(STATUSEFFECT_TYPE, STATUSEFFECT_TYPE_VALUES);

// The numbers happen to equal the row positions, but ToString compares the stored numbers and does
// not index by them, so neither the row order nor gaps matter.
#define VERLET_TYPE_VALUES(X) X(CHAIN, 0) X(CLOTH, 1) X(BLOB, 2)
// A value without a name does not survive a trip through text: 7 becomes an empty string without a
// log line, and reading that string back logs an error and gives 0, CHAIN.
KUVO_ENUM_TABLE(VERLET_TYPE, VERLET_TYPE_VALUES);

#define AUDIO_LAYER_VALUES(X) X(EFFECT_GAME, 0) X(EFFECT_UI, 1) X(AMBIENCE, 2) X(MUSIC, 3)
// The generated array and functions are inline, so many source files can include this header
// without breaking the one-definition rule.
KUVO_ENUM_TABLE(AUDIO_LAYER, AUDIO_LAYER_VALUES);

// The BIOME_ prefix is part of each entry and so of its text: "BIOME_BITMAP" gives 1, but "BITMAP"
// is not found and gives 0, BIOME_PROCEDURAL.
#define BIOME_TYPE_VALUES(X) X(BIOME_PROCEDURAL, 0) X(BIOME_BITMAP, 1) X(BIOME_WANG_TILE, 2)
// The type name is built from adjacent string literals around the scope, here "enum
// BIOME_TYPE::Enum", so renaming the scope changes the readable name as well.
KUVO_ENUM_TABLE(BIOME_TYPE, BIOME_TYPE_VALUES);

// clang-format off
#define EDGE_STYLE_VALUES(X)                                                                                 \
    X(COLOR_EDGE_PIXELS, 0)                                                                                  \
    X(EVERYWHERE, 1)                                                                                         \
    X(CARDINAL_DIRECTIONS, 2)                                                                                \
    X(NORMAL_BASED, 3)
// clang-format on
KUVO_ENUM_TABLE(EDGE_STYLE, EDGE_STYLE_VALUES);

// clang-format off
#define FOG_OF_WAR_TYPE_VALUES(X)                                                                            \
    X(DEFAULT, 0)                                                                                            \
    X(HEAVY_CLEAR_AT_PLAYER, 1)                                                                              \
    X(HEAVY_CLEAR_WITH_MAGIC, 2)                                                                             \
    X(HEAVY_NO_CLEAR, 3)
// clang-format on
KUVO_ENUM_TABLE(FOG_OF_WAR_TYPE, FOG_OF_WAR_TYPE_VALUES);

// clang-format off
#define GENERAL_NOISE_VALUES(X)                                                                              \
    X(IQNoise, 0)                                                                                            \
    X(DirtyPeeNoise, 1)                                                                                      \
    X(QemNoise, 2)                                                                                           \
    X(WhiteNoise, 3)                                                                                         \
    X(MixNoise, 4)                                                                                           \
    X(SimplexNoise, 5)                                                                                       \
    X(STB_Perlin, 6)                                                                                         \
    X(FastBlockNoise, 7)                                                                                     \
    X(SimplexNoise1234, 8)
// clang-format on
KUVO_ENUM_TABLE(GENERAL_NOISE, GENERAL_NOISE_VALUES);

// The table has two rows but its numbers reach 6, which is why a number must not be used as a row
// index. ToString(6) finds LAVA in the second row, and 1 to 5 are valid values without a name.
#define MATERIALAUDIO_TYPE_VALUES(X) X(NONE, 0) X(LAVA, 6)
// Since 0 is NONE here, an unknown name ends up as NONE, and only the log line tells it from a
// name that was really given as NONE.
KUVO_ENUM_TABLE(MATERIALAUDIO_TYPE, MATERIALAUDIO_TYPE_VALUES);

#define MATERIALBREAKAUDIO_TYPE_VALUES(X) X(NONE, 0) X(WOOD, 1)
// A table without a row in the closing list still has its Enum, both conversions and its readable
// type name, which is enough for reading it by name.
KUVO_ENUM_TABLE(MATERIALBREAKAUDIO_TYPE, MATERIALBREAKAUDIO_TYPE_VALUES);

// clang-format off
#define NOISE_TYPE_VALUES(X)                                                                                 \
    X(IQ2_SIMPLEX1234, 0)                                                                                    \
    X(IQ_SIMPLEX, 1)                                                                                         \
    X(SIN_CAPPED_EVERYTHING, 2)                                                                              \
    X(SIN_CAPPED_SIMPLEX, 3)
// clang-format on
KUVO_ENUM_TABLE(NOISE_TYPE, NOISE_TYPE_VALUES);

// The enumerations that reflected members may have. EDGE_STYLE, MATERIALAUDIO_TYPE and
// MATERIALBREAKAUDIO_TYPE are read by name from the material definitions only and are not among them.
KUVO_LISTED_AS(ARC_TYPE::Enum, ::kuvo::kListedValue);
// KUVO_ENUM_TABLE does not list its enumeration, so one that a reflected member is to use needs
// its own row here as well as its table.
KUVO_LISTED_AS(BUILDINGUI_TYPE::Enum, ::kuvo::kListedValue);
KUVO_LISTED_AS(ENDGAME_TIME::Enum, ::kuvo::kListedValue);
KUVO_LISTED_AS(EXPLOSION_TRIGGER_TYPE::Enum, ::kuvo::kListedValue);
// The numbers have gaps: 17, 18, 28, 29, 49, 53 to 59, 61 to 69 and 73 to 79 have no name, so
// ToString gives an empty string for them. CUSTOM, 80, is the last row and is found after all the
// others have been compared. Spaces in front of an entry's name in the list do not reach its text,
// because the preprocessor drops leading space when it makes a string of an argument.
KUVO_LISTED_AS(GAME_EFFECT::Enum, ::kuvo::kListedValue);
// CRITICAL_HIT_BOOST is 5 here but 25 in GAME_EFFECT. Casting a number from one enumeration to the
// other changes its meaning: 5 in GAME_EFFECT is BERSERK.
KUVO_LISTED_AS(HIT_EFFECT::Enum, ::kuvo::kListedValue);
KUVO_LISTED_AS(INVENTORY_KIND::Enum, ::kuvo::kListedValue);
// A value-initialized JOINT_TYPE::Enum holds 0, which is no joint in this table, so it has to be
// set before its name is of use.
KUVO_LISTED_AS(JOINT_TYPE::Enum, ::kuvo::kListedValue);
// The fallback for an unknown name has a meaning of its own here: 0 is SHARED_BY_MANY_COMPONENTS,
// so a misspelt entry selects sharing and leaves only a log line.
KUVO_LISTED_AS(LUA_VM_TYPE::Enum, ::kuvo::kListedValue);
KUVO_LISTED_AS(MOVETOSURFACE_TYPE::Enum, ::kuvo::kListedValue);
KUVO_LISTED_AS(PARTICLE_EMITTER_CUSTOM_STYLE::Enum, ::kuvo::kListedValue);
KUVO_LISTED_AS(PROJECTILE_TYPE::Enum, ::kuvo::kListedValue);
// FROZEN is 4 here and 2 in GAME_EFFECT, so the shared name is no sign of a shared number.
KUVO_LISTED_AS(RAGDOLL_FX::Enum, ::kuvo::kListedValue);
// The type can hold combined bits, but the result of | is an int and needs a cast back. WET |
// OILED is 1 | 2 = 3, which equals no row and so has no text. FromString takes a single name as
// well, so a joined text such as "WET|OILED" is logged and gives NONE. A new entry must be a power
// of two not yet used; the next above ON_FIRE is 32768.
KUVO_LISTED_AS(STATUSEFFECT_TYPE::Enum, ::kuvo::kListedValue);
KUVO_LISTED_AS(VERLET_TYPE::Enum, ::kuvo::kListedValue);
KUVO_LISTED_AS(AUDIO_LAYER::Enum, ::kuvo::kListedValue);
KUVO_LISTED_AS(BIOME_TYPE::Enum, ::kuvo::kListedValue);
// DEFAULT is also 0, so a value-initialized member and a failed look-up both read as DEFAULT.
KUVO_LISTED_AS(FOG_OF_WAR_TYPE::Enum, ::kuvo::kListedValue);
// These names are in mixed case and have to be written exactly so. "SimplexNoise" gives 5 and
// "SimplexNoise1234" gives 8, while "SIMPLEXNOISE" matches nothing and gives 0, IQNoise.
KUVO_LISTED_AS(GENERAL_NOISE::Enum, ::kuvo::kListedValue);
// Kept apart from GENERAL_NOISE: the two share no names, so text meant for one fails in the other
// and gives that table's entry 0.
KUVO_LISTED_AS(NOISE_TYPE::Enum, ::kuvo::kListedValue);
