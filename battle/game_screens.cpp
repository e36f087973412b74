/*
 * Holds the front-end screen table, all null until the program fills it.
 */
#include "battle/game_screens.h"

GameScreenTable GameScreens = {};
