#pragma once
// The random polymorph's choice of a new form: the animal entity files of the data folder, without the
// words that are no animal to become (pebbles, test walkers, ghosts, ...), shuffled once by the world
// seed; a few forms are rare and drawn about once in 20001 tries. Also the text form of a serialised
// former entity. Main thread only: the draws come from the base library's global generator.

#include <cstdint>
#include <string>
#include <vector>

struct PolymorphCandidates
{
    std::vector<std::string> main;
    std::vector<std::string> rare;
};

// The candidates from a folder listing: XML files without an excluded word (and no "_sprite.xml" sprite
// sheet); an excluded file goes to the rare list once for each rare word it holds. Both lists shuffled with
// generators seeded by the seed (0 is no valid seed for them and counts as 1).
PolymorphCandidates BuildPolymorphCandidates(std::vector<std::string> listing, uint32_t world_seed);
// A file other than current_file: now and then a rare one, else a main one; "" when there is none other,
// and the caller keeps the old form.
std::string ChoosePolymorphAnimal(const PolymorphCandidates& candidates, const std::string& current_file);
// The same over "data/entities/animals/", listed once per run (again while the list is empty).
std::string GetPolymorphAnimalCandidates(const std::string& current_file, uint32_t world_seed);

// RFC 4648 Base64, padded with "=", no line breaks.
std::string EncodeBase64(const std::string& bytes);
