// Loading the zip layer and its entry points once per process.
#include "uiframework/core/zip_library.h"

#include "base/native_library_binding.h"

namespace uifw {

// Binds the functions of zlib and minizip on the first call and hands the same table to later
// callers. The static local is initialized once, even when several threads arrive together, and
// its result is kept: a failed load stays null for the rest of the process. The table is itself
// static, so the pointer stays valid after the initializer returns.
const ZipLibrary* ZipLibrary::Get() {
  static const ZipLibrary* const loaded = []() -> const ZipLibrary* {
    static ZipLibrary functions;
    cr_base::NativeLibraryBinding zlib("libz.so.1");
    zlib.Bind(&functions.crc_table, "get_crc_table");
    zlib.Bind(&functions.crc, "crc32");
    zlib.Bind(&functions.inflate_init, "inflateInit2_");
    zlib.Bind(&functions.inflate_data, "inflate");
    zlib.Bind(&functions.inflate_end, "inflateEnd");
    cr_base::NativeLibraryBinding unzip("libminizip.so.1");
    unzip.Bind(&functions.open, "unzOpen2_64");
    unzip.Bind(&functions.get_global_info, "unzGetGlobalInfo64");
    unzip.Bind(&functions.go_to_first_file, "unzGoToFirstFile");
    unzip.Bind(&functions.go_to_next_file, "unzGoToNextFile");
    unzip.Bind(&functions.locate_file, "unzLocateFile");
    unzip.Bind(&functions.get_file_pos, "unzGetFilePos64");
    unzip.Bind(&functions.get_current_file_info, "unzGetCurrentFileInfo64");
    unzip.Bind(&functions.open_current_file, "unzOpenCurrentFile2");
    unzip.Bind(&functions.read_current_file, "unzReadCurrentFile");
    unzip.Bind(&functions.close_current_file, "unzCloseCurrentFile");
    unzip.Bind(&functions.close, "unzClose");
    // Both bindings must be complete, so callers that get a table can use its pointers without
    // testing each one.
    return zlib.complete() && unzip.complete() ? &functions : nullptr;
  }();
  return loaded;
}

}  // namespace uifw
