-- The first time the camera goes below the caverns' depth in a run, the log greets the player.

function can_run()
	return cam_y > cave_biome_y and GlobalsGetValue( "director_caverns_greeted", "0" ) == "0"
end

function run()
	GlobalsSetValue( "director_caverns_greeted", "1" )
	GamePrint( "The air turns cold and still: the caverns open below." )
end
