// The names of the client's encrypted cache files in its data folder.
#pragma once

inline constexpr wchar_t gameList[] = L"gameList";
inline constexpr wchar_t smartRoute[] = L"smartRoute";
