// SortNoticesByPriority: a pivot-hole quicksort over the notice list.
#include "webclient/client/notice_sort.h"

void SortNoticesByPriority(std::vector<ClientNoticeInfo>* notices, int first, int last) {
  std::vector<ClientNoticeInfo>& list = *notices;
  if (list.empty() || first >= last || first < 0 || static_cast<size_t>(last) >= list.size()) {
    return;
  }
  const ClientNoticeInfo pivot = list[first];
  int i = first;
  int j = last;
  while (i < j) {
    while (i < j && list[j].prior >= pivot.prior) --j;
    if (i < j) list[i++] = list[j];
    while (i < j && list[i].prior < pivot.prior) ++i;
    if (i < j) list[j--] = list[i];
  }
  list[i] = pivot;
  SortNoticesByPriority(notices, first, i - 1);
  SortNoticesByPriority(notices, i + 1, last);
}
