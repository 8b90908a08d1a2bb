// libFuzzer target for the sound bank reader (scripts/fuzz-audio-banks.sh builds and runs it; the normal
// build replays its corpus). A bank the reader accepts stays within its limits and names only bus paths.

#include "audio/bank_manifest.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    BankManifest bank;
    std::string error;
    const bool ok = ParseBankManifest(std::string(reinterpret_cast<const char*>(data), size), bank, error);
    if (!ok && (!bank.events.empty() || error.empty())) {
        __builtin_trap();
    }
    if (bank.events.size() > kMaxBankEvents || bank.buses.size() > kMaxBankBuses) {
        __builtin_trap();
    }
    for (const BankEventDef& event : bank.events) {
        if (event.bus.rfind("bus:/", 0) != 0 || event.max_distance <= event.min_distance) {
            __builtin_trap();
        }
    }
    return 0;
}
