-- The firing run: once the player stands and the biome's banner has gone, three shots of the bolt wand up to the west, each as soon as the
-- wand is ready again. A picture the frame after the first shot leaves (the wand in its two frames of
-- flash) and one of the wand after it; the third shot, the digger, spends its card's one use, and a picture
-- is kept when its icon has risen half of its 1.2 seconds.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	-- The banner of the hills would hide the wand in the pictures.
	steer.wait_for_biome_banner_gone()
	local player = steer.wait_for_standing_player()
	steer.wait_until_settled( player )
	local x, y = steer.player_pos()
	-- Up to the west, with the pointer short of the quick bar in the screen's corner, which takes the
	-- presses over it for its always-clickable icons.
	steer.aim_at( x - 76, y - 75 )
	steer.wait_for_aim()
	steer.shoot()
	steer.log( "the first shot left" )
	steer.tap( "F2" )
	steer.wait( 6 )
	steer.tap( "F2" )
	for i = 2, 3 do
		local shot = steer.shoot()
		local name = shot ~= true and EntityGetName( shot ) or "a shot already gone"
		steer.log( "shot " .. i .. ": " .. name )
		if i == 3 and name ~= "digger" then
			error( "the third shot is no digger but " .. name, 0 )
		end
	end
	steer.wait( 36 )
	steer.tap( "F2" )
	steer.wait_for_no_shots()
end
