-- The continue of a game saved while the player was a sheep: the sheep comes back as the player's form,
-- and when the change wears off the player itself stands again, carrying what it carried before the
-- change (it stands in the polymorphine still, so the game quits at once, before the next change).
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	steer.wait_until( "the sheep in the player's role", 600, function()
		return steer.state() == "playing" and steer.player() == nil and steer.player_in_form( "sheep" )
	end )
	steer.log( "the continue's player is the sheep" )
	local player = steer.wait_until( "the player itself again", 900, function() return steer.player() end )
	steer.log( "the player stands again carrying " .. steer.kit( player ) )
end
