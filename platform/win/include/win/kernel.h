// Kernel: modules, files and standard handles, events, text code pages, ticks.
#pragma once

#include "win/types.h"
