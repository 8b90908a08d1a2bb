-- The perks the progress screen can show: each is registered with its id, title, description, a text
-- nothing reads, and its icon. A perk counts as picked once the persistent flag "PERK_PICKED_" + its id
-- in lower case is set. Titles and descriptions are translation keys.

RegisterPerk( "PROTECTION_FIRE", "$perk_protection_fire", "$perkdesc_protection_fire", "", "" )
RegisterPerk( "SURE_FOOTED", "$perk_sure_footed", "$perkdesc_sure_footed", "", "" )
