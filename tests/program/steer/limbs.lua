-- The stilt walker's jab: the player stands still by the dummy while the walker comes over on its legs;
-- a picture (F2) is kept as soon as the dummy's hit points fall to the walker's first jab.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	steer.wait_for_player()
	local x, y = steer.player_pos()
	local dummy = steer.wait_until( "the dummy", 120, function()
		return steer.nearest_looking( "prop", "target_dummy.png", x, y )
	end )
	local full = steer.health( dummy )
	steer.wait_until( "the walker's jab at the dummy", 1200, function()
		local hp = steer.health( dummy )
		return hp == nil or hp < full
	end )
	steer.log( "the dummy is hurt" )
	steer.tap( "F2" )
	steer.wait( 60 )
end
