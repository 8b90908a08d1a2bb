-- The crate's answer to its body changing: the crate counts the changes (the count stays with the crate
-- while it lives), and the run remembers that a crate has been broken apart.

function physics_body_modified( is_destroyed )
	local changes = GetValueInteger( "body_changes", 0 ) + 1
	SetValueInteger( "body_changes", changes )
	if is_destroyed then
		GameAddFlagRun( "crate_destroyed" )
	end
end
