-- A stash's cards are made in the world and only then sealed inside it: on the stash's first frame each
-- is put away as a carried item, its picture hidden and out of reach until the stash cracks open.
local stash = GetUpdatedEntityID()
local cards = EntityGetAllChildren( stash )
if cards ~= nil then
	for i, card in ipairs( cards ) do
		EntitySetComponentsWithTagEnabled( card, "enabled_in_world", false )
		EntitySetComponentsWithTagEnabled( card, "enabled_in_inventory", true )
	end
end
