-- A stash cracks open: every card sealed inside falls out as a loose card where the stash stood, a
-- little apart from the others. The sealed cards go with the stash.
function death( damage_type_bit_field, damage_message, entity_thats_responsible, drop_items )
	local stash = GetUpdatedEntityID()
	local x, y = EntityGetTransform( stash )
	local cards = EntityGetAllChildren( stash )
	if cards == nil then
		return
	end
	for i, card in ipairs( cards ) do
		local action = EntityGetFirstComponent( card, "ItemActionComponent" )
		if action ~= nil then
			CreateItemActionEntity( ComponentGetValue( action, "action_id" ), x + ( i - 1 ) * 6 - 6, y - 4 )
		end
	end
end
