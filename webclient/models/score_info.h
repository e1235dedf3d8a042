// ScoreInfo: the member's score and comment for an acceleration.
#pragma once

#include <stdint.h>

#include <string>

struct ScoreInfo {
  int32_t score = 0;
  int32_t game = 0;
  std::string evaluation_mark;
  int32_t mode_code = 0;
  char mode_name[1024] = {};
  int32_t way_code = 0;
  std::string way_name;
  char content[1024] = {};
  char selected_server[1024] = {};
  std::string group_id;
  std::string networking_way;
  std::string log_file_path;
};
