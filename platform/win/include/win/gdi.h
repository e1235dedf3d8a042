// GDI: device contexts, DIB sections, regions, pens, brushes, fonts and text.
#pragma once

#include "win/types.h"
