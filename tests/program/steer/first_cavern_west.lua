-- The walk of first_cavern_walk.lua, west from the shaft's foot: down the hall's west steps, through its
-- pool and up its beach, to the hall's west side.
dofile( "data/scripts/scenario/first_cavern_walk.lua" )

function steer.run()
	first_cavern_walk( first_cavern_ways.west )
end
