// Message crackers: the point and key-state macros live with the base types.
#pragma once

#include "win/types.h"
#include "win/user.h"
