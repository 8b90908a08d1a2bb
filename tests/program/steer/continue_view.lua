-- The first moments of a continued game: from its first frame of play, a picture every third frame
-- until the player has stood on the ground for a second, which is past the black screen's hold and
-- fade however long the chunks under it take to load. Logs the frame at which the player is first found.
dofile( "data/scripts/scenario/steer.lua" )

local kShotEvery = 3
local kAfterPlaced = 60

function steer.run()
	steer.wait_until( "the loaded game", 3000, function() return steer.state() ~= "loading" end )
	local player = nil
	local frames_standing = 0
	while frames_standing < kAfterPlaced do
		if player == nil and steer.player() ~= nil then
			player = steer.player()
			steer.log( "player found" )
		end
		steer.tap( "F2" )
		steer.wait( kShotEvery - 2 )
		if player ~= nil and steer.on_ground( player ) then
			frames_standing = frames_standing + kShotEvery
		end
	end
end
