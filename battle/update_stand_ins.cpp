// Object kinds whose behaviour has not joined the game yet: each stands
// still and draws nothing. A kind's own module replaces its entry here.
#include "battle/object_dispatch.h"
