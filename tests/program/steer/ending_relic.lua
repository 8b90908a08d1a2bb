-- The relic's run: the player picks up the relic beside the start with E, takes it in hand with the
-- wheel, walks east to its pedestal and lays it down in the socket with E; then the run waits for the
-- game to mark the relic home.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	local player = steer.wait_for_standing_player()
	local x, y = steer.player_pos()
	local relic, pedestal = nil, nil
	steer.wait_until( "the relic and its pedestal", 120, function()
		relic = steer.nearest_named( "item", "relic", x, y )
		pedestal = steer.nearest_named( "ending_relic_spot_underground", "relic_pedestal", x, y )
		return relic and pedestal
	end )
	steer.walk_to( EntityGetTransform( relic ), 3 )
	steer.pick_up( relic )
	steer.log( "the relic in hand after " .. steer.take_in_hand( relic, "up" ) .. " notches" )
	steer.walk_to( EntityGetTransform( pedestal ), 3 )
	steer.wait_until_settled( player )
	steer.tap( "E" )
	steer.wait_until( "the relic laid down", 60, function()
		return not steer.carried( relic )
	end )
	steer.wait_until( "the run marked won", 120, function()
		return GameHasFlagRun( "ending_relic_home" )
	end )
	steer.log( "the relic is home" )
	steer.wait( 30 )
end
