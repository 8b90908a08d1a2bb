/*
 * Picks the animal file a polymorphed entity turns into. A folder listing is split into a main and
 * a rare pool, each shuffled by the world seed; the pools are then kept in a static variable, and
 * every later request only draws from them. The shuffle repeats for the same seed and listing,
 * while the draws come from the global generator and so depend on everything else that uses it.
 * The Base64 encoder at the end shares no state with this.
 */
#include "component_updators/explosions/polymorph_candidates.h"

#include "utils/random/random.h"
#include "utils/string/path_string.h"
#include "utils/string/string_utils.h"
#include "zoru/fileio/file_system.h"

#include <array>
#include <cmath>
#include <utility>

namespace {

constexpr const char* kAnimalFolder = "data/entities/animals/";
// Matched anywhere in the name, so a short word reaches far: "ghost" already covers "wand_ghost"
// and "darkghost", and "eel" would also shut out a file named "steel".
constexpr std::array<const char*, 9> kExcluded = {"pebble",     "_test_walk",  "_physics",
                                                  "eel",        "boss_dragon", "miner_santa",
                                                  "wand_ghost", "ghost",       "darkghost"};
// Each of these words must also stand in kExcluded, because only files turned away from the main
// pool are checked for rarity.
constexpr std::array<const char*, 4> kRare = {"_physics", "boss_dragon", "miner_santa", "wand_ghost"};
// One try in this many draws the rare form numbered kRareDraw.
constexpr double kRareTries = 20001.0;
constexpr int64_t kRareDraw = 95;

// Our creatures keep their sprite sheets beside their entity files; a sheet is no form to take.
bool IsSpriteFile(const std::string& file)
{
    static constexpr char kSuffix[] = "_sprite.xml";
    constexpr size_t length = sizeof(kSuffix) - 1;
    return file.size() >= length && file.compare(file.size() - length, length, kSuffix) == 0;
}

bool IsExcluded(const std::string& file)
{
    for (const char* word : kExcluded) {
        if (kuvo::ContainsString(word, file)) {
            return true;
        }
    }
    return false;
}

void Shuffle(std::vector<std::string>& files, uint32_t seed)
{
    kuvo::RandomGenerator random;
    random.SetSeed(seed == 0 ? 1.0 : static_cast<double>(seed));
    // Fisher-Yates from the back: each place swaps with a random one at or before it. Four files
    // give k = 3, 2, 1; an empty or single-entry list ends at once.
    for (size_t k = files.size(); k-- > 1;) {
        const auto other = static_cast<size_t>(std::floor(random.Next() * static_cast<double>(k + 1)));
        std::swap(files[k], files[other]);
    }
}

// An index from 0 to count - 1. The count must not be 0, as no index would be valid then; callers
// check for that first.
size_t Draw(size_t count)
{
    return static_cast<size_t>(std::floor(GlobalRandom() * static_cast<double>(count)));
}

} // namespace

PolymorphCandidates BuildPolymorphCandidates(std::vector<std::string> listing, uint32_t world_seed)
{
    PolymorphCandidates candidates;
    for (size_t i = 0; i < listing.size();) {
        const std::string& file = listing[i];
        if (GetFileExtension(file) == "xml" && !IsExcluded(file) && !IsSpriteFile(file)) {
            ++i;
            continue;
        }
        // Runs before the entry is overwritten below, since file refers to that very slot.
        for (const char* word : kRare) {
            if (!IsSpriteFile(file) && kuvo::ContainsString(word, file)) {
                candidates.rare.push_back(file);
            }
        }
        // The last entry fills the gap and i stays put, so the moved entry is examined in the next
        // round. The order this upsets doesn't matter, because the shuffle follows.
        listing[i] = listing.back();
        listing.pop_back();
    }
    candidates.main = std::move(listing);
    Shuffle(candidates.main, world_seed);
    Shuffle(candidates.rare, world_seed);
    return candidates;
}

std::string ChoosePolymorphAnimal(const PolymorphCandidates& candidates, const std::string& current_file)
{
    // The roll is a whole number from 0 to 20000, so one given value comes up once in 20001 tries.
    // If it does while the rare pool is empty, a main form is drawn.
    const auto roll = static_cast<int64_t>(std::floor(GlobalRandom() * kRareTries));
    if (roll == kRareDraw && !candidates.rare.empty()) {
        return candidates.rare[Draw(candidates.rare.size())];
    }
    // Makes sure that some main file differs from the current one; without this check the loop
    // below would never end on an empty pool or one holding only the current file.
    bool other = false;
    for (const std::string& file : candidates.main) {
        other = other || file != current_file;
    }
    if (!other) {
        return std::string();
    }
    while (true) {
        const std::string& file = candidates.main[Draw(candidates.main.size())];
        if (file != current_file) {
            return file;
        }
    }
}

std::string GetPolymorphAnimalCandidates(const std::string& current_file, uint32_t world_seed)
{
    // The seed counts only in the call that fills the pool; later calls reuse the order made then.
    // Without a file system the pool stays empty, the result is "" and the next call tries again.
    static PolymorphCandidates candidates;
    if (candidates.main.empty()) {
        zoru::FileSystem* files = zoru::GetPlatformFileSystem();
        if (files) {
            candidates = BuildPolymorphCandidates(files->GetFiles(zoru::LOCATION_WORKING_DIR, kAnimalFolder),
                                                  world_seed);
        }
    }
    return ChoosePolymorphAnimal(candidates, current_file);
}

std::string EncodeBase64(const std::string& bytes)
{
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    // Four characters for every three bytes begun: 2 bytes need (2 + 2) / 3 * 4 = 4, and 4 bytes
    // need 8.
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t left = bytes.size() - i;
        // The cast through unsigned char keeps bytes from 0x80 up from being sign-extended over
        // the rest of the group.
        uint32_t group = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
        if (left > 1) {
            group |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        }
        if (left > 2) {
            group |= static_cast<unsigned char>(bytes[i + 2]);
        }
        text += kAlphabet[(group >> 18) & 63u];
        text += kAlphabet[(group >> 12) & 63u];
        // Missing bytes of the last group show as padding: "Hi" is 0x48 0x69, giving the group
        // 0x486900 and the text "SGk=".
        text += left > 1 ? kAlphabet[(group >> 6) & 63u] : '=';
        text += left > 2 ? kAlphabet[group & 63u] : '=';
    }
    return text;
}
