-- The shots scenario's player: one line for every projectile it launches.
function shot(projectile_entity_id)
    print("scenario launch")
end
