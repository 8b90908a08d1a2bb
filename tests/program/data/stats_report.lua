-- The statistics scenario's player: the run's enemy count as scripts read it, once a second.
print("scenario enemies_killed " .. tostring(StatsGetValue("enemies_killed")))
