-- A start in a pool of lava: the player falls in and burns to death there (steer.die_in_the_lava: how
-- long the burning takes is the world's chance). The run lasts until the player has died, and a second
-- more.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	steer.wait_for_player()
	steer.die_in_the_lava()
	steer.wait( 60 )
end
