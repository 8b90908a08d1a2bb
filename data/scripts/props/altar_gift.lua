-- Runs once, when the altar first takes a gift and switches its "on_sacrifice" child on: the run
-- remembers that the spirits were given something.
GameAddFlagRun( "altar_gift_given" )
print( "altar: the spirits took the gift" )
