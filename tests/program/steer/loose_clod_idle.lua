-- The loose clod left alone (steer/loose_clod.lua): nothing moves it, and it lies in its place.
dofile( "data/scripts/scenario/steer.lua" )
dofile( "data/scripts/scenario/loose_clod.lua" )

function steer.run()
	loosen_a_clod()
	steer.wait( 324 )
	steer.tap( "F2" )
end
