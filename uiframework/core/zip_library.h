// The zip layer (minizip's unzip over zlib), loaded with the first archive opened rather than with
// the program: most documents read their resources from a folder, and every start would otherwise
// load and relocate both libraries.
#pragma once

#include <unzip.h>
#include <zlib.h>

namespace uifw {

class ZipLibrary {
 public:
  // The loaded libraries, or null when they cannot be loaded (archives then fail to open).
  static const ZipLibrary* Get();

  decltype(&unzOpen2_64) open = nullptr;
  decltype(&unzGetGlobalInfo64) get_global_info = nullptr;
  decltype(&unzGoToFirstFile) go_to_first_file = nullptr;
  decltype(&unzGoToNextFile) go_to_next_file = nullptr;
  decltype(&unzLocateFile) locate_file = nullptr;
  decltype(&unzGetFilePos64) get_file_pos = nullptr;
  decltype(&unzGetCurrentFileInfo64) get_current_file_info = nullptr;
  decltype(&unzOpenCurrentFile2) open_current_file = nullptr;
  decltype(&unzReadCurrentFile) read_current_file = nullptr;
  decltype(&unzCloseCurrentFile) close_current_file = nullptr;
  decltype(&unzClose) close = nullptr;

  decltype(&get_crc_table) crc_table = nullptr;
  decltype(&crc32) crc = nullptr;
  decltype(&inflateInit2_) inflate_init = nullptr;
  decltype(&inflate) inflate_data = nullptr;
  decltype(&inflateEnd) inflate_end = nullptr;

 private:
  ZipLibrary() = default;
};

}  // namespace uifw
