/* stb's image reader (PNG, JPEG, BMP, GIF, TGA and the other formats it knows), built here. */
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
