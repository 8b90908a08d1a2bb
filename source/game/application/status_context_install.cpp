#include "game/application/status_context_install.h"

#include "audio/material_sounds.h"
#include "component_updators/status/status_context.h"
#include "components/status/config_drug_fx.h"
#include "game/application/game_audio.h"
#include "game/application/game_world.h"
#include "persistence/magic_numbers.h"
#include "render/post_fx.h"

namespace {

GameWorld* gStatusWorld = nullptr;

StatusTunables CurrentTunables()
{
    StatusTunables t;
    t.items_can_be_eaten = DESIGN_ITEMS_CAN_BE_EATEN;
    t.material_ingestion_status_fx = DESIGN_MATERIAL_INGESTION_STATUS_FX;
    t.debug_teleport = DEBUG_TELEPORT;
    return t;
}

} // namespace

void InstallStatusContext(GameWorld& world)
{
    gStatusWorld = &world;
    StatusContext& context = GetStatusContext();
    context = StatusContext();
    context.tunables = CurrentTunables();
    context.show_drugs = [](const ConfigDrugFx& fx) {
        render::PostFx* post_fx = gStatusWorld ? gStatusWorld->GetPostFx() : nullptr;
        if (post_fx) {
            post_fx->GetParams().drug_fx = fx;
        }
    };
    context.drugged_sound = [](float intensity) {
        if (MaterialSounds* sounds = GetMaterialSounds()) {
            sounds->mDrugAmount = intensity;
        }
    };
}

void ClearStatusContext()
{
    GetStatusContext() = StatusContext();
    gStatusWorld = nullptr;
}
