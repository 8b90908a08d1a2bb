-- New ground at night: when the camera enters a block above the caverns after dark, moths gather at
-- the free standing places the director found there, one every few frames.

function can_run()
	return new_world_entered and night_darkness > 0.25 and new_world_y < cave_biome_y
end

function run()
	local places = {}
	for i = 1, 3 do
		local found, x, y = GetSpawnLocation()
		if not found then
			break
		end
		places[#places + 1] = { x, y }
	end
	if #places == 0 then
		return
	end
	print( "The night stirs near " .. new_world_x .. ", " .. new_world_y .. ": " .. #places .. " creatures" )
	async( function()
		for _, place in ipairs( places ) do
			EntityLoad( "data/entities/animals/dusk_moth.xml", place[1], place[2] - 40 )
			wait( 10 )
		end
	end )
end
