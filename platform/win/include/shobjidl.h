// Shell object interfaces: the drag-image helpers.
#pragma once

#include "win/ole.h"
