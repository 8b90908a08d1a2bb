-- The water flask thrown level to the west with the throw key: the player takes the flask as the other
-- flask runs do, aims a long way west at the height of its hand and clicks once (again while the flask stays in the hand). The flask's ability
-- throws it: its last use sends the flask itself, 160 pixels a second along the aim (a hand's own throw
-- would send it at 180), and it stays a one-use throwable. The run logs the flask's speed over its
-- first frames of flight and waits until it has burst.
dofile( "data/scripts/scenario/steer.lua" )
dofile( "data/scripts/scenario/potions_flask.lua" )

function steer.run()
	local player = steer.wait_for_standing_player()
	local flask = take_the_water_flask( player )
	local fx, fy = EntityGetTransform( flask )
	steer.aim_at( fx - 400, fy )
	steer.wait( 10 )
	-- A flask just taken into the hand may not be ready to throw yet: a click it ignores is given again
	-- after 20 frames, until it leaves the hand.
	local function out_of_hand()
		return steer.alive( flask ) and EntityGetParent( flask ) == 0
	end
	for click = 1, 3 do
		steer.mouse_down( "left" )
		steer.wait( 2 )
		steer.mouse_up( "left" )
		for frame = 1, 20 do
			if out_of_hand() then
				break
			end
			steer.frame()
		end
		if out_of_hand() then
			break
		end
		steer.log( "the flask is still in the hand after click " .. click )
	end
	steer.wait_until( "the flask out of the hand", 1, out_of_hand )
	-- The first frame out of the hand places it; its flight shows from the next one on.
	steer.wait( 2 )
	local x0, y0 = EntityGetTransform( flask )
	steer.wait( 6 )
	local x1, y1 = EntityGetTransform( flask )
	steer.log( string.format( "the flask flew %.1f pixels a second west", ( x0 - x1 ) * 10 ) )
	steer.tap( "F2" )
	steer.wait_until( "the flask burst", 300, function()
		return not steer.alive( flask )
	end )
	steer.log( "the flask burst" )
	steer.wait( 30 )
end
