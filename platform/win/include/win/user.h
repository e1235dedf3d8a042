// USER: window classes, windows, messages, timers, focus, capture, monitors and DPI.
#pragma once

#include "win/types.h"
