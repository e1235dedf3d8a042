// UploadFileAnswer: what a file upload's answer model tells of the upload. The model that a
// caller gives to UpLoadFile implements it; any other model never counts as an upload done.
#pragma once

#include <string>

#include "base/json/json_serializable.h"

class UploadFileAnswer : public JsonSerializable {
 public:
  // The texts that say the file was taken: the upload is done when either is not empty.
  virtual const std::string& FirstText() const = 0;
  virtual const std::string& ThirdText() const = 0;
};
