// SortNoticesByPriority: a pivot-hole quicksort over the notice list.
#include "webclient/client/notice_sort.h"

void SortNoticesByPriority(std::vector<ClientNoticeInfo>* notices, int first, int last) {
  std::vector<ClientNoticeInfo>& list = *notices;
  if (list.empty() || first < 0 || last < first || static_cast<size_t>(last) >= list.size()) {
    return;
  }
  // The two parts are sorted independently, so taking the smaller one by recursion and the
  // larger one in this loop gives the same order with a stack depth of log2 of the length.
  while (first < last) {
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
    if (i - first < last - i) {
      SortNoticesByPriority(notices, first, i - 1);
      first = i + 1;
    } else {
      SortNoticesByPriority(notices, i + 1, last);
      last = i - 1;
    }
  }
}
