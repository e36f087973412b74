#include "shell/config.h"

ConfigRecord Config;
int32_t ConfigFileImage[CONFIG_WORDS];
