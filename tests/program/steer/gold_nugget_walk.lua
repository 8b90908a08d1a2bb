-- A gold nugget in the player's way: once the player stands, a nugget is dropped 30 pixels west of it
-- and pictured where it lies; then the player walks west until its wallet holds more gold. What the wallet
-- gained, how many items the inventory holds before and after, and whether the nugget is still there are
-- logged.
dofile( "data/scripts/scenario/steer.lua" )

-- The items in the player's two containers.
local function carried( player )
	local count = 0
	for _, name in ipairs( { "inventory_quick", "inventory_full" } ) do
		local container = steer.child_named( player, name )
		count = count + ( container and #( EntityGetAllChildren( container ) or {} ) or 0 )
	end
	return count
end

function steer.run()
	local player = steer.wait_for_standing_player()
	local wallet = EntityGetFirstComponent( player, "WalletComponent" )
	local before = ComponentGetValueInt( wallet, "money" )
	local items = carried( player )
	local x, y = steer.player_pos()
	local nugget = EntityLoad( "data/entities/items/goldnugget.xml", x - 30, y - 8 )
	steer.wait( 40 )
	steer.tap( "F2" )
	steer.walk_until( "A", "more gold in the wallet", 300, function()
		return ComponentGetValueInt( wallet, "money" ) ~= before
	end )
	steer.wait( 5 )
	steer.log( string.format( "the nugget gave %d gold, the inventory held %d items and holds %d, the nugget is %s",
		ComponentGetValueInt( wallet, "money" ) - before, items, carried( player ),
		EntityGetIsAlive( nugget ) and "there" or "gone" ) )
end
