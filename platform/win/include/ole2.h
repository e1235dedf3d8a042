// OLE: data transfer and drag and drop.
#pragma once

#include "win/ole.h"
