// libFuzzer target over the JSON reader: any input must parse or fail cleanly, and whatever parses
// must be written as JSON that reads back and, once settled, to the same text.
#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <string>

#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/values.h"

namespace {

std::string WriteJson(const cr_base::Value& value, int options) {
  std::string json;
  cr_base::JSONWriter::WriteWithOptions(&value, options, &json);
  return json;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks the options, the rest is the text.
  const int options = data[0] & cr_base::JSON_ALLOW_TRAILING_COMMAS;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  int error_code = 0;
  std::string error_message;
  std::unique_ptr<cr_base::Value> value(
      cr_base::JSONReader::ReadAndReturnError(text, options, &error_code, &error_message));
  if (!value) {
    if (error_code == cr_base::JSONReader::JSON_NO_ERROR || error_message.empty()) __builtin_trap();
    return 0;
  }
  // The writer's text is ASCII JSON that reads back. Bytes that are no UTF-8 (a \x escape can
  // make them) are written as U+FFFD, which can sort a key elsewhere: from the second writing on,
  // reading and writing again gives the same text.
  for (int write_options : {0, int{cr_base::JSONWriter::OPTIONS_PRETTY_PRINT}}) {
    std::unique_ptr<cr_base::Value> reread(
        cr_base::JSONReader::Read(WriteJson(*value, write_options)));
    if (!reread) __builtin_trap();
    const std::string settled = WriteJson(*reread, write_options);
    std::unique_ptr<cr_base::Value> again(cr_base::JSONReader::Read(settled));
    if (!again || WriteJson(*again, write_options) != settled) __builtin_trap();
  }
  return 0;
}
