-- The golden frame: F2 so that the shot pictures the world 120 frames after the player appeared in it
-- (a key's shot pictures the frame before the one it goes down on).
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	steer.wait_for_player()
	local seen = GameGetFrameNum()
	steer.wait_until( "120 frames of the player", 200, function() return GameGetFrameNum() >= seen + 120 end )
	steer.log( "the player appeared at frame " .. seen .. "; F2 goes down next" )
	steer.tap( "F2" )
	steer.wait( 5 )
end
