#pragma once
// The game director's spawn context: the candidate places it gathered in the newly entered area
// before it runs its event scripts, and the read cursor of "GetSpawnLocation"; or, while it handles a
// newly generated area, the search over that area that every "GetSpawnLocation" runs. The director
// points the context at its list and resets the cursor each time it runs the scripts; a script that
// asks outside the director's run reads what the last run left.
//
// Main thread only, like every script.

#include "utils/math/vector2.h"

#include <functional>
#include <vector>

// The list stays the director's; null: no candidates.
void SetDirectorSpawnLocations(const std::vector<kuvo::math::CVector2<float>>* locations);
// The next candidate, moving the cursor on; false once the list is used up.
bool TakeDirectorSpawnLocation(kuvo::math::CVector2<float>& out);

// The search over the area the director handles now; while one is set, GetSpawnLocation runs it on
// every call instead of reading the candidates. Empty: none.
using DirectorAreaSearch = std::function<bool(kuvo::math::CVector2<float>& out)>;
void SetDirectorAreaSearch(DirectorAreaSearch search);
