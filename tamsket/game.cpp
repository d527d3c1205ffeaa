// The game controller (being written).
