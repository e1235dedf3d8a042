// Declared with the rest of the process calls.
#pragma once

#include <windows.h>
