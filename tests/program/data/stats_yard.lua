-- The statistics scenario's yard: the dummy beside the start.
EntityLoad("data/entities/props/target_dummy.xml", 250, -100)
