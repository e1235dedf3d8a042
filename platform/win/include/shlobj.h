// Shell objects: the drag-image helpers.
#pragma once

#include "win/ole.h"
