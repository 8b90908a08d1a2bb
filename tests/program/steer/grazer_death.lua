-- The grazer's death by bolts: the fire is held on the grazer with a picture (F2) every four frames
-- while the bolts land; two frames after it has died the fire stops and the aim moves back west, out of
-- the picture (bolts fired on into the fallen parts can leave nothing of them in the saved world), and
-- the pictures go on while its parts tumble down the slope. A last picture shows them at rest.
dofile( "data/scripts/scenario/steer.lua" )

-- F2 and its release take two frames: one picture every four.
local function picture_then_wait()
	steer.tap( "F2" )
	steer.wait( 2 )
end

function steer.run()
	steer.wait_for_player()
	local x, y = steer.player_pos()
	local grazer = steer.wait_until( "the grazer", 300, function()
		return steer.nearest_named( "animal", "grazer", x, y )
	end )
	-- Its feet are at its place: aim at its body.
	steer.aim_at_entity( grazer, 0, -4 )
	-- It is set down in the air: the fire waits until it stands.
	local last_y = nil
	steer.wait_until( "the grazer on the ground", 300, function()
		local _, gy = EntityGetTransform( grazer )
		local still = last_y ~= nil and math.abs( gy - last_y ) < 0.05
		last_y = gy
		return still
	end )
	steer.wait( 20 )
	steer.mouse_down( "left" )
	steer.log( "fire" )
	local function dead()
		local hp = steer.health( grazer )
		return hp == nil or hp <= 0
	end
	-- Where it was last seen alive: where it falls apart.
	local fell_x, fell_y = EntityGetTransform( grazer )
	for i = 1, 100 do
		if dead() then
			break
		end
		fell_x, fell_y = EntityGetTransform( grazer )
		picture_then_wait()
	end
	if not dead() then
		error( "the grazer lives after 100 pictures under the fire", 0 )
	end
	steer.log( string.format( "the grazer died, fallen at %d %d", math.floor( fell_x ), math.floor( fell_y ) ) )
	steer.wait( 2 )
	local px, py = steer.player_pos()
	steer.mouse_up( "left" )
	steer.aim_at( px - 60, py - 10 )
	steer.log( "the fire stops" )
	for i = 1, 25 do
		picture_then_wait()
	end
	steer.wait( 120 )
	picture_then_wait()
	steer.wait( 30 )
end
