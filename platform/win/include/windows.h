// The Windows API subset skinshot calls, provided by our own stand-in (nothing is displayed).
#pragma once

#include "win/types.h"
#include "win/math.h"
#include "win/crt.h"
#include "win/kernel.h"
#include "win/user.h"
#include "win/gdi.h"
#include "win/com.h"
#include "win/synch.h"
#include "win/environment.h"
#include "win/registry.h"
#include "win/file_mapping.h"
#include "win/image_format.h"
