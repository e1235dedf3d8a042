// COM and OLE: initialisation, class creation and the interfaces the framework calls.
#pragma once

#include "win/types.h"
