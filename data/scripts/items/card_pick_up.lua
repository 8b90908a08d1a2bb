-- A spell card picked up by a player: its action is identified for good, so that its cards show their
-- name in this run and in every later one, and the card in hand is known from now on. Run by the card's
-- script component when it is picked up.

function item_pickup( entity_item, entity_who_picked, item_name )
	if not IsPlayer( entity_who_picked ) then
		return
	end
	local action = EntityGetFirstComponent( entity_item, "ItemActionComponent" )
	if action ~= nil then
		UnlockItem( ComponentGetValue( action, "action_id" ) )
	end
	local item = EntityGetFirstComponent( entity_item, "ItemComponent" )
	if item ~= nil then
		ComponentSetValue( item, "is_identified", "1" )
	end
end
