-- A full quick inventory: the player, once it stands, walks east among the homing wands laid out by the
-- start and presses E, waiting after each press for what it takes, until a press takes nothing while a
-- homing wand still lies in its reach. E on a wand opens the wand choice screen, which pauses the game;
-- with room, E there takes the wand; with four wands carried the screen offers to swap one for it and E
-- takes nothing (the run quits from there).
dofile( "data/scripts/scenario/steer.lua" )

-- The homing wands lying loose within `reach` pixels of the player.
local function loose_wands( player, reach )
	local px, py = EntityGetTransform( player )
	local found = {}
	for _, id in ipairs( steer.all_looking( "item", "wand_homing.png", px, py ) ) do
		local x, y = EntityGetTransform( id )
		if EntityGetParent( id ) == 0 and ( x - px ) ^ 2 + ( y - py ) ^ 2 <= reach * reach then
			table.insert( found, id )
		end
	end
	return found
end

-- How many things the player's inventories hold, and the wands among them.
local function carried_count( player )
	local count, wands = 0, 0
	for _, inventory in ipairs( EntityGetAllChildren( player ) or {} ) do
		local name = EntityGetName( inventory )
		if name == "inventory_quick" or name == "inventory_full" then
			for _, id in ipairs( EntityGetAllChildren( inventory ) or {} ) do
				count = count + 1
				if EntityHasTag( id, "wand" ) then
					wands = wands + 1
				end
			end
		end
	end
	return count, wands
end

function steer.run()
	local player = steer.wait_for_standing_player()
	local px, py = steer.player_pos()
	local wands = steer.all_looking( "item", "wand_homing.png", px, py )
	if #wands < 3 then
		error( "fewer than three homing wands lie by the start", 0 )
	end
	-- The middle of the three nearest: all of them within the reach of E (14 pixels) from there.
	local x0 = EntityGetTransform( wands[1] )
	local x1 = EntityGetTransform( wands[2] )
	local x2 = EntityGetTransform( wands[3] )
	steer.walk_to( ( math.min( x0, x1, x2 ) + math.max( x0, x1, x2 ) ) * 0.5 )
	steer.wait_until_settled( player )
	-- E, then up to 20 frames for something to be taken.
	local function press_and_wait( before )
		steer.tap( "E" )
		for wait = 1, 20 do
			if carried_count( player ) > before then
				return true
			end
			steer.frame()
		end
		return false
	end
	for press = 1, 10 do
		local before = carried_count( player )
		local taken = press_and_wait( before )
		if not taken and steer.state() == "paused" then
			-- The wand choice screen: E again takes the wand where there is room.
			taken = press_and_wait( before )
		end
		local count, wands = carried_count( player )
		if not taken then
			local left = #loose_wands( player, 14 )
			if left == 0 then
				error( "E took nothing, and no homing wand is left in reach", 0 )
			end
			steer.log( string.format( "press %d took nothing: %d things carried, %d of them wands, %d homing wands left in reach, the game %s",
				press, count, wands, left, steer.state() ) )
			steer.wait( 10 )
			return
		end
		steer.log( string.format( "press %d: %d things carried, %d of them wands", press, count, wands ) )
	end
	error( "E kept taking things after ten presses", 0 )
end
