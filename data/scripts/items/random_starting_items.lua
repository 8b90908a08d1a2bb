-- A new player's quick inventory with its starting items drawn for the world: a wand to fight with (in
-- the hand at the start), a second wand for blasting or for getting about, and one flask. The draw is
-- seeded by the world and the start, so a daily run hands everyone the same kit.
local first_wands = {
	"data/entities/items/wand_bolt.xml",
	"data/entities/items/wand_homing.xml",
	"data/entities/items/wand_level_1.xml",
}
local second_wands = {
	"data/entities/items/wand_bomb.xml",
	"data/entities/items/wand_teleport.xml",
}
local flasks = {
	"data/entities/items/potion_water.xml",
	"data/entities/items/potion_healing.xml",
	"data/entities/items/potion_oil.xml",
	"data/entities/items/potion_teleportation.xml",
}

local function pick( pool )
	return pool[ Random( 1, #pool ) ]
end

local quick = GetUpdatedEntityID()
local x, y = EntityGetTransform( quick )
SetRandomSeed( x, y )
LoadEntityToStash( pick( first_wands ), quick )
LoadEntityToStash( pick( second_wands ), quick )
LoadEntityToStash( pick( flasks ), quick )
