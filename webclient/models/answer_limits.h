// Bounds on what the client takes from a service answer.
#pragma once

#include <stddef.h>

// Arrays in answers, and the process black list's lines, longer than this are refused whole, so
// a hostile answer cannot make the client sort or keep an unbounded list.
constexpr size_t kMaxAnswerItems = 10000;
