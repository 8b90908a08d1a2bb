-- The statistics run's kill: the starting wand held down on the target dummy beside the start until it
-- falls, then a wait until the run counts the kill and the player's report has read it.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	steer.wait_for_standing_player()
	local x, y = steer.player_pos()
	local dummy = steer.nearest_looking( "prop", "target_dummy.png", x, y )
	if dummy == nil then
		error( "no dummy by the start", 0 )
	end
	local dx, dy = EntityGetTransform( dummy )
	steer.log( string.format( "dummy at %.1f %.1f, player at %.1f %.1f", dx, dy, x, y ) )
	-- At its upper body, level with the wand: aimed lower, down the slope, the bolts met the ground.
	steer.aim_at_entity( dummy, 0, -16 )
	steer.wait( 10 )
	-- The wand's shots are counted as they come into the world, for the run's count to be held to; the
	-- run leaves its diggers out (the starting wand casts one after each two bolts).
	local shots = {}
	local shot_count = 0
	local function count_shots()
		for _, id in ipairs( EntityGetWithTag( "player_projectile" ) or {} ) do
			if not shots[id] then
				shots[id] = true
				if EntityGetName( id ) ~= "digger" then
					shot_count = shot_count + 1
				end
			end
		end
	end
	steer.mouse_down( "left" )
	steer.wait_until( "the dummy's fall", 900, function()
		count_shots()
		local hp = steer.health( dummy )
		return hp == nil or hp <= 0
	end )
	steer.mouse_up( "left" )
	steer.aim( nil )
	steer.log( "the dummy fell" )
	-- A shot may still leave the wand as the button comes up.
	for i = 1, 30 do
		count_shots()
		steer.frame()
	end
	steer.log( "shots seen " .. shot_count )
	steer.wait_until( "the kill counted", 120, function()
		return tonumber( StatsGetValue( "enemies_killed" ) ) == 1
	end )
	-- The player's report reads the count once a second.
	steer.wait( 61 )
end
