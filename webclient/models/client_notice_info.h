// ClientNoticeInfo: one client notice.
#pragma once

#include <stdint.h>

#include <string>

// Plain record of one notice: its times and game_id are texts, while the numeric members start at
// 0.
struct ClientNoticeInfo {
  int32_t notice_type = 0;
  int32_t prior = 0;
  std::string notice_title;
  std::string notice_desc;
  std::string stop_time;
  std::string start_time;
  std::string link_to;
  std::string game_id;
  int32_t need_remind = 0;
  int32_t FID = 0;
  int32_t critical_level = 0;
  int32_t is_bubble = 0;
};
