// The data files the game loads at start beside its executable (pictures,
// sound effects, music), and the word the program says when some are not
// there. (The demonstration replays are not among them: without them the
// title's attract choice just returns.)
#pragma once

// Called once the loaders have loaded every data file: looks in the current
// folder for each one whose load failed. When any cannot be read, is larger
// than its loader takes (the pictures MAX_IMAGE_FILE_BYTES, the sounds and
// music MAX_SOUND_FILE_BYTES) or is there within that size but could not be
// loaded (damaged), writes one line to standard error naming them
// (" (too large)" or " (damaged)" after such a one) and how to make the
// stand-in set (with the real path of the generator when it is beside the
// game's executable); the start goes on either way. Returns how many are
// missing, too large or damaged.
int ReportMissingDataFiles();
