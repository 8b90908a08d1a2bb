#pragma once
// The world seed of a session, chosen once after the tunables have loaded.

// Keeps a seed already chosen. Else: the tunable WORLD_SEED when set, else one from the platform's
// start seed; a daily run plays the seed of its date; a continued persistent world keeps the seed its
// stream information was saved with, and one of another world than the day's ends the daily run (the
// saved game continues as it is). Logs "World seed: " and the seed.
void ChooseSessionSeed();
