-- New ground at night: when the camera enters a block above the caverns after dark, a pair of moths
-- gathers over the first free standing place the director found there, the second a little later.

function can_run()
	return new_world_entered and night_darkness > 0.25 and new_world_y < cave_biome_y
end

function run()
	local found, x, y = GetSpawnLocation()
	if not found then
		return
	end
	print( "The night stirs near " .. x .. ", " .. y )
	async( function()
		EntityLoad( "data/entities/animals/dusk_moth.xml", x, y - 40 )
		wait( 20 )
		EntityLoad( "data/entities/animals/dusk_moth.xml", x + 16, y - 56 )
	end )
end
