-- The whip's run: the player walks to the whip, picks it up with E, takes it in hand with the wheel,
-- then runs east past the dummy and back, hopping where it blocks the way, until the lash has hurt the
-- dummy; a picture (F2) is kept as it does.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	steer.wait_for_player()
	local x, y = steer.player_pos()
	-- The yard and the start's items come into the world a few frames after the player.
	local whip, dummy = nil, nil
	steer.wait_until( "the whip and the dummy", 120, function()
		whip = steer.nearest_looking( "item", "items/whip.png", x, y )
		dummy = steer.nearest_looking( "prop", "target_dummy.png", x, y )
		return whip and dummy
	end )
	local wx = EntityGetTransform( whip )
	local dx = EntityGetTransform( dummy )
	steer.walk_to( wx, 3 )
	steer.log( "E pressed " .. steer.pick_up( whip ) .. " times for the whip" )
	steer.log( "the whip in hand after " .. steer.take_in_hand( whip, "up", 1 ) .. " notches" )
	local full = steer.health( dummy )
	local function hurt()
		local hp = steer.health( dummy )
		return hp == nil or hp < full
	end
	for pass = 1, 8 do
		steer.walk_to( dx + 16, 3, 240 )
		if hurt() then
			break
		end
		steer.walk_to( dx - 24, 3, 240 )
		if hurt() then
			break
		end
	end
	if not hurt() then
		error( "eight passes and the lash has not hurt the dummy", 0 )
	end
	steer.log( "the lash hurt the dummy" )
	steer.tap( "F2" )
	steer.walk_to( wx, 3 )
	steer.wait( 30 )
end
