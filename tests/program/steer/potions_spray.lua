-- The water flask sprayed: the player, once it stands, walks west to the flask nearest it by the start
-- (hopping where the crate stops it), presses E until it carries the flask, turns the wheel up once to
-- take it in the hand, and holds the right button for 60 frames, aiming to the west (a picture of the
-- jet while it flies).
dofile( "data/scripts/scenario/steer.lua" )
dofile( "data/scripts/scenario/potions_flask.lua" )

function steer.run()
	local player = steer.wait_for_standing_player()
	take_the_water_flask( player )
	steer.mouse_to( 100, 300 )
	steer.wait( 10 )
	-- A cell of water a frame while the button is held.
	steer.mouse_down( "right" )
	steer.wait( 40 )
	-- A picture of the jet on its way.
	steer.tap( "F2" )
	-- The tap takes two frames of the sixty.
	steer.wait( 18 )
	steer.mouse_up( "right" )
	steer.wait( 30 )
end
