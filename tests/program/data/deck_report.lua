-- The deck scenarios' projectiles: one line when each comes into the world, with its name and the frame.
local entity = GetUpdatedEntityID()
print("scenario cast " .. EntityGetName(entity) .. " at frame " .. GameGetFrameNum())
