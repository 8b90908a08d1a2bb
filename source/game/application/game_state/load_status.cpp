#include "game/application/game_state/load_status.h"

#include "persistence/magic_numbers.h"
#include "persistence/selkor_app_config.h"
#include "zoru/iplatform.h"

#include <atomic>

namespace {

std::atomic<int32_t> gLoadStatus{0};

} // namespace

bool IsSingleThreadedLoading()
{
    auto* config = dynamic_cast<SelkorAppConfig*>(zoru::IPlatform::Instance()->GetApplicationConfig());
    // A playback replays its input by frame number, so its world loads within one frame whatever the
    // machine's speed: beside a loading job a varying number of frames would pass first.
    return DEBUG_SINGLE_THREADED_LOADING ||
           (config && (config->single_threaded_loading || config->do_a_playback));
}

int32_t GetLoadStatus()
{
    return gLoadStatus.load();
}

void SetLoadStatus(int32_t status)
{
    gLoadStatus.exchange(status);
}
