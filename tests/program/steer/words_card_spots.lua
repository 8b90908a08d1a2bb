-- The card spots run: the player stands where it lands; a picture once the biome's banner has gone.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	steer.wait_for_biome_banner_gone()
	steer.tap( "F2" )
	steer.wait( 10 )
end
