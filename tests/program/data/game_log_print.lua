-- Run once by the player's script component in the game-log scenario: a line and an important message.
print( "game log script ran" )
GamePrint( "$log_crate_broken" )
GamePrintImportant( "$log_crate_broken_first", "$logdesc_crate_broken_first" )
