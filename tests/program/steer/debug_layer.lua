-- Debug mode's inspector and material painting: F5, F8's material panel and a click on water's icon,
-- F8 again; then Ctrl with the left button held paints a stroke through the air beside the player, and
-- I with a click on the player opens the inspector on it (I opens the inventory too: a second I closes
-- it). With PAINT false the same stroke is drawn without debug mode, where it paints nothing.
dofile( "data/scripts/scenario/steer.lua" )

PAINT = PAINT == nil and true or PAINT

-- Internal pixels (1280 x 720): water's icon in the material panel (material 7, the seventh icon:
-- second row, second column).
local kWaterIcon = { 1095, 239 }

function steer.run()
	steer.wait_for_player()
	steer.wait( 20 )
	if PAINT then
		steer.tap( "F5" )
		steer.wait( 10 )
		steer.tap( "F8" )
		steer.wait( 10 )
		steer.click( kWaterIcon[1], kWaterIcon[2] )
		steer.wait( 5 )
		steer.tap( "F8" )
		steer.wait( 10 )
	end
	-- The stroke: from 25 to 52 pixels east of the player at its height, held on each world place while
	-- the camera leans toward the mouse.
	local px, py = steer.player_pos()
	steer.log( string.format( "painting beside the player at %.1f %.1f", px, py ) )
	steer.aim_at( px + 25, py - 2 )
	steer.wait( 10 )
	steer.key_down( "Left_Ctrl" )
	steer.wait( 2 )
	steer.mouse_down( "left" )
	for x = px + 25, px + 52, 3 do
		steer.aim_at( x, py - 2 )
		steer.wait( 2 )
	end
	steer.mouse_up( "left" )
	steer.wait( 2 )
	steer.key_up( "Left_Ctrl" )
	steer.wait( 40 )
	if PAINT then
		steer.open_inspector_on( steer.player() )
	end
	steer.wait( 30 )
end
