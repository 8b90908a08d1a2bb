-- The minnow for the test pool, in the middle of its water.
EntityLoad( "data/entities/animals/pool_minnow.xml", 170, -410 )
print( "pool minnow placed" )
