-- The crate's answer to its body changing: the crate counts the changes (the count stays with the crate
-- while it lives). A crate broken apart says so in the game log; the first one of a run also says it in
-- the middle of the screen, and the run remembers it.

function physics_body_modified( is_destroyed )
	local changes = GetValueInteger( "body_changes", 0 ) + 1
	SetValueInteger( "body_changes", changes )
	if is_destroyed then
		GamePrint( "$log_crate_broken" )
		if not GameHasFlagRun( "crate_destroyed" ) then
			GamePrintImportant( "$log_crate_broken_first", "$logdesc_crate_broken_first" )
		end
		GameAddFlagRun( "crate_destroyed" )
	end
end
