-- The material panel's particle-effect editor: debug mode, F8's material panel, and Shift with a click
-- on rotten meat's icon, the one shipped material with a particle effect; a picture of the editor then.
dofile( "data/scripts/scenario/steer.lua" )

-- Internal pixels (1280 x 720): rotten meat's icon in the material panel (material 24, the 24th icon:
-- fifth row, fourth column; water's, the seventh, is at 1095, 239, and the icons are 44 apart).
local kRottenMeatIcon = { 1095 + 2 * 44, 239 + 3 * 44 }

function steer.run()
	steer.wait_for_player()
	steer.wait( 20 )
	steer.tap( "F5" )
	steer.wait( 10 )
	steer.tap( "F8" )
	steer.wait( 10 )
	steer.key_down( "Left_Shift" )
	steer.wait( 2 )
	steer.click( kRottenMeatIcon[1], kRottenMeatIcon[2] )
	steer.wait( 2 )
	steer.key_up( "Left_Shift" )
	steer.wait( 10 )
	steer.tap( "F2" )
	steer.wait( 5 )
end
