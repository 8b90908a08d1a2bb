-- The shower's run: the new player stands where it started until the shower over the start has ended,
-- and twenty seconds more for its water to soak in; then D is held, with a hop wherever the walker is
-- held up (the dummies, the rise to the gantry), until it is 220 pixels east of the start, which must
-- take no more than ten seconds. A screenshot (F2) before and after the walk.
dofile( "data/scripts/scenario/steer.lua" )

local SOAK_FRAMES = 1200

function steer.run()
	local player = steer.wait_for_standing_player()
	local cloud = steer.wait_until( "the shower over the start", 600, function()
		return steer.find_named( "rain_cloud" )
	end )
	steer.log( "the shower is on" )
	steer.wait_until( "the shower to end", 9000, function()
		return not steer.alive( cloud )
	end )
	steer.log( "the shower is over" )
	steer.wait( SOAK_FRAMES )
	steer.tap( "F2" )
	local x, y = steer.player_pos()
	steer.log( string.format( "walking east from %.1f %.1f", x, y ) )
	local start = GameGetFrameNum()
	local reached = steer.walk_to( x + 220, 4, 600 )
	steer.log( string.format( "walker at %.1f after %d frames", reached, GameGetFrameNum() - start ) )
	steer.wait_until_settled( player, 10, 240 )
	x, y = steer.player_pos()
	steer.log( string.format( "walker stands at %.1f %.1f", x, y ) )
	steer.tap( "F2" )
end
