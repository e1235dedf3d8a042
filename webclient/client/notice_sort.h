// The order in which client notices are shown.
#pragma once

#include <stddef.h>

#include <vector>

#include "webclient/models/client_notice_info.h"

// Sorts the records from `first` to `last` (inclusive) by ascending `prior` with the client's
// quicksort, which fixes the order of equal priorities.
void SortNoticesByPriority(std::vector<ClientNoticeInfo>* notices, int first, int last);
