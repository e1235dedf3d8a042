// The GDI+ subset skinshot calls, in namespace Gdiplus, drawn with our own stand-in.
#pragma once

#include "gdiplus/base.h"
#include "gdiplus/brush.h"
#include "gdiplus/color.h"
#include "gdiplus/font.h"
#include "gdiplus/graphics.h"
#include "gdiplus/graphics_path.h"
#include "gdiplus/image.h"
#include "gdiplus/imaging.h"
#include "gdiplus/pen.h"
#include "gdiplus/startup.h"
#include "gdiplus/string_format.h"
#include "gdiplus/types.h"
#include "win/com.h"
#include "win/types.h"
