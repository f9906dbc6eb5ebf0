// Replaced as the frame windows land.
