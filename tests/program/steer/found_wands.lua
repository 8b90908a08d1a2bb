-- The found wands run: the player stands where it lands among the wands laid out by the start; a picture
-- of them once the biome's banner has gone (the wands have reported what they became long before).
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	steer.wait_for_biome_banner_gone()
	steer.tap( "F2" )
	steer.wait( 10 )
end
