-- The grazer-death scenario's yard: one shipped grazer a little east of the start, in the line of fire.
EntityLoad("data/entities/animals/grazer.xml", 235, -120)
