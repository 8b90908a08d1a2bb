-- The props' walk: the sacrifice stone picked up and taken in hand, thrown level into the altar from a
-- few steps before it; then east onto the pressure plate until the gate is open, and on through the
-- tripwire until it has dropped its rocks.
dofile( "data/scripts/scenario/steer.lua" )

local function active_item( player )
	local inventory = EntityGetFirstComponent( player, "Inventory2Component" )
	return inventory and ComponentGetValueInt( inventory, "mActiveItem" )
end

local function altar_uses( altar )
	return ComponentGetValueInt( EntityGetFirstComponent( altar, "AltarComponent" ), "uses_remaining" )
end

function steer.run()
	local player = steer.wait_for_standing_player()
	local x, y = steer.player_pos()
	local stone = steer.nearest_named( "sacrifice_stone", "sacrifice_stone", x, y )
	local altar = steer.nearest_named( "prop", "altar", x, y )
	local wire = steer.nearest_named( "prop", "tripwire", x, y )
	if stone == nil or altar == nil or wire == nil then
		error( "the stone, the altar or the tripwire is missing", 0 )
	end
	local sx = EntityGetTransform( stone )
	steer.walk_to( sx, 4, 300 )
	steer.tap( "E" )
	steer.wait_until( "the stone picked up", 60, function() return EntityGetParent( stone ) ~= 0 end )
	steer.wheel( "up" )
	steer.wait_until( "the stone in hand", 60, function() return active_item( player ) == stone end )
	local ax, ay = EntityGetTransform( altar )
	local uses = altar_uses( altar )
	steer.walk_to( ax - 12, 3, 300 )
	steer.wait_until_settled( player )
	local px, py = steer.player_pos()
	steer.log( string.format( "throwing from %.1f %.1f at the altar at %.1f %.1f", px, py, ax, ay ) )
	steer.aim_at( px + 60, py - 6 )
	steer.wait( 10 )
	steer.click( SteerScreenOf( px + 60, py - 6 ) )
	steer.wait_until( "the altar's thanks", 120, function() return altar_uses( altar ) < uses end )
	steer.log( "the altar took the stone" )
	local plate = steer.nearest_named( "prop", "pressure_plate", px, py )
	steer.walk_to( EntityGetTransform( plate ), 3, 300 )
	steer.wait_until( "the gate open", 120, function()
		return GlobalsGetValue( "plate_gate_open", "0" ) == "1"
	end )
	steer.log( "the gate is open" )
	steer.walk_until( "D", "the tripwire's rocks", 600, function() return not steer.alive( wire ) end )
	steer.log( string.format( "the tripwire is spent with the player at x %.1f", steer.player_pos() ) )
	steer.wait( 30 )
end
