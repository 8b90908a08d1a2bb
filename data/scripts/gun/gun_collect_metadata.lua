-- Registers every action of the game with the engine's action table: the projectile file first, then
-- the record.
dofile("data/scripts/gun/gun_actions.lua")

for _, action in ipairs(actions) do
    if action.projectile_file ~= nil then
        Reflection_RegisterProjectile(action.projectile_file)
    end
    RegisterGunAction(unpack(action_arguments(action), 1, #ACTION_MEMBERS))
end
