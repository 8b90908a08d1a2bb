#pragma once
// The gun action table: one action record per card id, collected by the action-collection script the
// first time it is asked for and kept for the run. A collection that registered nothing leaves the table
// unbuilt, so the next lookup collects again. The script host installs the collector. Main thread only.

#include "components/common/config_gun_action_info.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

// Runs the collection script: fills the records in registration order and the map by id.
using GunActionCollector = std::function<void(std::vector<ConfigGunActionInfo>& list,
                                              std::map<std::string, ConfigGunActionInfo>& by_id)>;
void SetGunActionCollector(GunActionCollector collector);

// The record of the id; a default record for an unknown id.
ConfigGunActionInfo GetGunActionInfo(const std::string& action_id);
bool HasGunActionInfo(const std::string& action_id);
// Every registered record, in registration order (repeated ids included).
const std::vector<ConfigGunActionInfo>& GetCachedGunActionInfos();
// Collects the table anew and returns the list.
std::vector<ConfigGunActionInfo> GetGunActionInfos();
// The text key of an action type; empty outside 0 to 7.
std::string GetGunActionTypeName(int32_t action_type);
// Forgets the table (tests and a new collector).
void ResetGunActionTable();
