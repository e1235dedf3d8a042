// The C runtime extensions of the Windows compilers that the UI code calls (ASCII case rules).
#pragma once

#include <cstddef>

int _wcsicmp(const wchar_t* a, const wchar_t* b);
int _wcsnicmp(const wchar_t* a, const wchar_t* b, size_t count);
int _stricmp(const char* a, const char* b);
int _strnicmp(const char* a, const char* b, size_t count);
wchar_t* _wcslwr(wchar_t* text);
wchar_t* _wcsupr(wchar_t* text);
int _wtoi(const wchar_t* text);
double _wtof(const wchar_t* text);
