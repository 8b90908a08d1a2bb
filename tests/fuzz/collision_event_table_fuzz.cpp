// libFuzzer target for the collision sound table's reader (scripts/fuzz-collision-events.sh builds and
// runs it; the normal build replays its corpus). Besides the sanitizers' checks, every lookup the game
// can make on the table read answers null or a cell of the table, never past it.

#include "grid/cells/collision_event_table.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CollisionEventTable table;
    table.LoadText(std::string(reinterpret_cast<const char*>(data), size));
    const int n = table.GetGroupCount();
    for (int a = -1; a <= n; ++a) {
        for (int b = -1; b <= n; ++b) {
            if (const std::string* event = table.GetCollisionEvent(a, b)) {
                if (event->empty() || a <= 0 || a >= n) {
                    __builtin_trap();
                }
            }
        }
    }
    return 0;
}
