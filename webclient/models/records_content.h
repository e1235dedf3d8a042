// RecordsContent: the banner list's answer, whose "records" become GameBannerInfo records.
#pragma once

#include <memory>

#include "base/json/json_serializable.h"

class RecordsContent : public JsonSerializable {
 public:
  RecordsContent();

  std::unique_ptr<cr_base::Value> records;
};
