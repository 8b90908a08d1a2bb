-- The swap run: once the player stands by the fifth wand and the wand may be picked up, E opens the
-- choice screen (the game pauses); a click on the first wand's panel, whose place on the screen is fixed,
-- and the run waits for the game to play on with the screen closed.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	local player = steer.wait_for_standing_player()
	steer.wait_until_settled( player )
	local x, y = steer.player_pos()
	local fifth = nil
	for _, id in ipairs( steer.with_tag( "wand", x, y ) ) do
		if EntityGetParent( id ) == 0 then
			fifth = id
			break
		end
	end
	if fifth == nil then
		error( "no fifth wand by the start", 0 )
	end
	steer.wait_until_pickable( fifth )
	steer.tap( "E" )
	steer.wait_until( "the choice screen", 60, function() return steer.state() == "paused" end )
	steer.log( "the choice screen is open" )
	-- The first panel of the row stands from 1 % of the width at 59 % of the height (GUI units, 1.25
	-- internal pixels each here): (75, 475) is inside it.
	steer.click( 75, 475 )
	steer.wait_until( "the choice screen to close", 60, function() return steer.state() == "playing" end )
	steer.log( "the choice screen closed" )
	steer.wait( 10 )
end
