// Parts of the battle that have not joined the game yet. Each keeps the
// state the rest of the game resets and reads, and draws nothing; its own
// module replaces it here.
