function init(x, y, w, h)
  print("init", x, y)
end
RegisterSpawnFunction(0xff00c8ff, "spawn_small_enemies")
