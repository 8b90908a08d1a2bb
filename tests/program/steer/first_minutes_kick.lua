-- The first minutes, the kick: to the crate by the start, 12 pixels east of its centre (a crate is 20
-- pixels wide; the kick reaches 3 pixels either side of a point 3 pixels ahead of the player), and a
-- kick (F) at it, aimed west and up, over the flasks on the camp's ledge a few pixels west of the crate.
-- A kick flings a crate off at about twenty pixels a frame along its aim: aimed at the crate's middle,
-- a little down from the player's hands, it skimmed the ledge and broke the flasks, and the
-- polymorphine they sprayed over the player turned it into a sheep. Where the crate and the player
-- stood before the kick, and where the crate lies after it, are logged for the run's check. A
-- screenshot (F2) at each step.
dofile( "data/scripts/scenario/steer.lua" )

-- Half a second passes after the kick's key: its blow lands 18 frames after it.
local AFTER_KICK = 30
-- The kick's aim from the player: west and up, about sixty degrees over the level.
local AIM_WEST, AIM_UP = 20, 36

function steer.run()
	local player = steer.wait_for_standing_player()
	local x, y = steer.player_pos()
	local crate = steer.nearest_looking( "prop", "crate.png", x, y )
	if crate == nil then
		error( "no crate near the player", 0 )
	end
	local cx, cy = EntityGetTransform( crate )
	steer.log( string.format( "player at %.1f %.1f, crate %d at %.1f %.1f", x, y, crate, cx, cy ) )
	-- The crate may slide as the player steps off it: the place is measured again once it stands.
	for attempt = 1, 3 do
		steer.walk_to( cx + 12, 2, 600 )
		steer.wait_until_settled( player, 10, 300 )
		cx, cy = EntityGetTransform( crate )
		x, y = steer.player_pos()
		if math.abs( x - cx - 12 ) <= 3 then
			break
		end
	end
	x, y = steer.player_pos()
	steer.aim_at( x - AIM_WEST, y - AIM_UP )
	steer.wait( 20 )
	steer.tap( "F2" )
	cx, cy = EntityGetTransform( crate )
	x, y = steer.player_pos()
	steer.log( string.format( "before the kick: player at %.1f %.1f, crate %d at %.1f %.1f", x, y, crate, cx, cy ) )
	steer.tap( "F", 2 )
	steer.wait( AFTER_KICK )
	steer.aim( nil )
	if steer.alive( crate ) then
		cx, cy = EntityGetTransform( crate )
		steer.log( string.format( "after the kick: crate %d at %.1f %.1f", crate, cx, cy ) )
	else
		steer.log( string.format( "after the kick: crate %d gone", crate ) )
	end
	steer.tap( "F2" )
	steer.wait( 60 )
	steer.tap( "F2" )
	-- A player turned into a creature plays on without the player's tag.
	if steer.player() == nil then
		error( "the player is gone after the kick", 0 )
	end
end
