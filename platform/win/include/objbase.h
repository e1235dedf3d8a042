// COM: initialisation and class creation.
#pragma once

#include "win/com.h"
