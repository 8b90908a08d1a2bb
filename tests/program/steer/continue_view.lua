-- The first moments of a continued game: from its first frame of play, a picture every third frame
-- until the player has stood placed for a second, which is past the black screen's hold and fade.
-- Logs the frame at which the player is first found.
dofile( "data/scripts/scenario/steer.lua" )

local kShotEvery = 3
local kAfterPlaced = 60

function steer.run()
	steer.wait_until( "the loaded game", 3000, function() return steer.state() ~= "loading" end )
	local placed_at = nil
	local frames_placed = 0
	while frames_placed < kAfterPlaced do
		if placed_at == nil and steer.player() ~= nil then
			placed_at = GameGetFrameNum()
			steer.log( "player found" )
		end
		steer.tap( "F2" )
		steer.wait( kShotEvery - 2 )
		if placed_at ~= nil then
			frames_placed = frames_placed + kShotEvery
		end
	end
end
