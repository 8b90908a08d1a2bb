-- The test-save browser, up over the loading screen from the start: pictured, its "ruins_boss" filter
-- (the third, after "#nofilter" and "hills", the biomes of the shipped saves) clicked, pictured again, the first listed file (then the ruins save) clicked; the game starts with that
-- player, who is pictured when it appears and once it has come to rest on the hall's floor.
dofile( "data/scripts/scenario/steer.lua" )

-- Window pixels of the 1280 x 720 window over the 1024 x 576 picture.
local kBossFilter = { 39, 72 }
local kFirstFile = { 360, 169 }

function steer.run()
	steer.wait_until( "the browser over the loading screen", 10, function()
		return steer.state() == "loading"
	end )
	steer.wait( 15 )
	steer.tap( "F2" )
	steer.click( kBossFilter[1], kBossFilter[2] )
	steer.wait( 15 )
	steer.tap( "F2" )
	steer.click( kFirstFile[1], kFirstFile[2] )
	local player = steer.wait_for_player( 600 )
	steer.tap( "F2" )
	steer.wait_until_settled( player, 30, 600 )
	local x, y = steer.player_pos()
	steer.log( string.format( "the prepared player rests at %.1f %.1f", x, y ) )
	steer.tap( "F2" )
	steer.wait( 5 )
end
