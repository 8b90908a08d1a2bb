/*
 * Caches gun action records gathered by a replaceable collector. Lookups build the table when its
 * id map is empty and then read it, while GetGunActionInfos collects again on every call. List and
 * map are filled together by the collector and share one static table.
 */
#include "gameplay_utils/tables/gun_action_table.h"

namespace {

struct GunActionTable
{
    GunActionCollector collector;
    std::vector<ConfigGunActionInfo> list;
    std::map<std::string, ConfigGunActionInfo> by_id;
};

GunActionTable& Table()
{
    static GunActionTable table;
    return table;
}

void Build()
{
    GunActionTable& table = Table();
    // Cleared before collecting so that a rebuild does not append to old records; without a
    // collector both stay empty and lookups give defaults.
    table.list.clear();
    table.by_id.clear();
    if (table.collector) {
        table.collector(table.list, table.by_id);
    }
}

// An empty id map is an unbuilt table: a collection that registered nothing is tried again.
void EnsureBuilt()
{
    if (Table().by_id.empty()) {
        Build();
    }
}

} // namespace

void SetGunActionCollector(GunActionCollector collector)
{
    Table().collector = std::move(collector);
    // Emptying the map alone is enough to force a rebuild, which clears the old list itself.
    Table().by_id.clear();
}

ConfigGunActionInfo GetGunActionInfo(const std::string& action_id)
{
    EnsureBuilt();
    const auto found = Table().by_id.find(action_id);
    return found == Table().by_id.end() ? ConfigGunActionInfo() : found->second;
}

bool HasGunActionInfo(const std::string& action_id)
{
    EnsureBuilt();
    return Table().by_id.count(action_id) > 0;
}

const std::vector<ConfigGunActionInfo>& GetCachedGunActionInfos()
{
    EnsureBuilt();
    // The reference stays bound to the same vector, but a rebuild or reset replaces its elements,
    // so pointers into it must not be kept.
    return Table().list;
}

std::vector<ConfigGunActionInfo> GetGunActionInfos()
{
    Build();
    return Table().list;
}

std::string GetGunActionTypeName(int32_t action_type)
{
    static const char* const kKeys[] = {
        "$inventory_actiontype_projectile", "$inventory_actiontype_staticprojectile",
        "$inventory_actiontype_modifier",   "$inventory_actiontype_drawmany",
        "$inventory_actiontype_material",   "$inventory_actiontype_other",
        "$inventory_actiontype_utility",    "$inventory_actiontype_passive",
    };
    return action_type >= 0 && action_type < 8 ? kKeys[action_type] : "";
}

void ResetGunActionTable()
{
    Table().list.clear();
    Table().by_id.clear();
}
