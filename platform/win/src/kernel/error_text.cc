// The system's texts for the error codes this platform sets.
#include <cstring>
#include <cwchar>
#include <string>

#include "win/kernel.h"
#include "win/process.h"

namespace {

// Turns an error code into its English text and delivers it in the manner of FormatMessage.
// FormatMessageW and FormatMessageA both get the wide text from MessageText, which looks it up in
// SystemText and adds the line end. They then pass it to Deliver, which fills the caller's buffer
// or allocates one. A return of 0 means that one of these helpers has set the last error.
const wchar_t* SystemText(DWORD code) {
  // The results are string literals, so they stay valid for the whole run and nobody frees them.
  // Entries carry no line end, because MessageText appends it.
  switch (code) {
    // Zero is a code like the others here and has a text, so asking for it succeeds.
    case ERROR_SUCCESS:
      return L"The operation completed successfully.";
    case ERROR_INVALID_FUNCTION:
      return L"Incorrect function.";
    case ERROR_FILE_NOT_FOUND:
      return L"The system cannot find the file specified.";
    case ERROR_PATH_NOT_FOUND:
      return L"The system cannot find the path specified.";
    case ERROR_TOO_MANY_OPEN_FILES:
      return L"The system cannot open the file.";
    case ERROR_ACCESS_DENIED:
      return L"Access is denied.";
    case ERROR_INVALID_HANDLE:
      return L"The handle is invalid.";
    case ERROR_NOT_ENOUGH_MEMORY:
      return L"Not enough memory resources are available to process this command.";
    case ERROR_INVALID_BLOCK:
      return L"The storage control block address is invalid.";
    case ERROR_OUTOFMEMORY:
      return L"Not enough memory resources are available to complete this operation.";
    case ERROR_GEN_FAILURE:
      return L"A device attached to the system is not functioning.";
    case ERROR_SHARING_VIOLATION:
      return L"The process cannot access the file because it is being used by another process.";
    case ERROR_HANDLE_EOF:
      return L"Reached the end of the file.";
    case ERROR_NOT_SUPPORTED:
      return L"The request is not supported.";
    case ERROR_FILE_EXISTS:
      return L"The file exists.";
    case ERROR_INVALID_PARAMETER:
      return L"The parameter is incorrect.";
    case ERROR_BROKEN_PIPE:
      return L"The pipe has been ended.";
    case ERROR_DISK_FULL:
      return L"There is not enough space on the disk.";
    case ERROR_INSUFFICIENT_BUFFER:
      return L"The data area passed to a system call is too small.";
    case ERROR_MOD_NOT_FOUND:
      return L"The specified module could not be found.";
    case ERROR_PROC_NOT_FOUND:
      return L"The specified procedure could not be found.";
    case ERROR_NEGATIVE_SEEK:
      return L"An attempt was made to move the file pointer before the beginning of the file.";
    case ERROR_ALREADY_EXISTS:
      return L"Cannot create a file when that file already exists.";
    case ERROR_FILENAME_EXCED_RANGE:
      return L"The filename or extension is too long.";
    case ERROR_INVALID_FLAGS:
      return L"Invalid flags.";
    case ERROR_NO_UNICODE_TRANSLATION:
      return L"No mapping for the Unicode character exists in the target multi-byte code page.";
    case ERROR_INVALID_WINDOW_HANDLE:
      return L"Invalid window handle.";
    case ERROR_TLW_WITH_WSCHILD:
      return L"Cannot create a top-level child window.";
    case ERROR_CANNOT_FIND_WND_CLASS:
      return L"Cannot find window class.";
    case ERROR_WINDOW_OF_OTHER_THREAD:
      return L"Invalid window; it belongs to other thread.";
    case ERROR_CLASS_ALREADY_EXISTS:
      return L"Class already exists.";
    case ERROR_CLASS_DOES_NOT_EXIST:
      return L"Class does not exist.";
    case ERROR_INVALID_INDEX:
      return L"Invalid index.";
    case ERROR_RESOURCE_DATA_NOT_FOUND:
      return L"The specified image file did not contain a resource section.";
    case ERROR_RESOURCE_TYPE_NOT_FOUND:
      return L"The specified resource type cannot be found in the image file.";
    case ERROR_RESOURCE_NAME_NOT_FOUND:
      return L"The specified resource name cannot be found in the image file.";
    case ERROR_INVALID_OPERATION:
      return L"The operation identifier is not valid.";
    // Processes, snapshots and tokens.
    case ERROR_NO_MORE_FILES:
      return L"There are no more files.";
    case ERROR_BAD_LENGTH:
      return L"The program issued a command but the command length is incorrect.";
    case ERROR_BAD_EXE_FORMAT:
      // The %1 reaches the caller as written, since the arguments of FormatMessage are not used to
      // fill it in.
      return L"%1 is not a valid Win32 application.";
    case ERROR_NO_TOKEN:
      return L"An attempt was made to reference a token that does not exist.";
    case ERROR_INVALID_SID:
      return L"The security ID structure is invalid.";
    default:
      // Null marks a code without a text, which MessageText reports as ERROR_MR_MID_NOT_FOUND. A
      // newly supported code needs its own case above.
      return nullptr;
  }
}

// The text with its line end, or nothing after setting the error.
bool MessageText(DWORD flags, DWORD message_id, std::wstring* text) {
  // The system flag is required, and a string or module source is refused even when combined with
  // it. Other flags do not affect this test.
  if (!(flags & FORMAT_MESSAGE_FROM_SYSTEM) ||
      (flags & (FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_FROM_HMODULE))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  const wchar_t* found = SystemText(message_id);
  if (found == nullptr) {
    SetLastError(ERROR_MR_MID_NOT_FOUND);
    return false;
  }
  *text = found;
  *text += L"\r\n";
  return true;
}

// Hands out `text` (units of CharT, terminator included in the copy) as FormatMessage does.
template <typename CharT>
DWORD Deliver(DWORD flags, const std::basic_string<CharT>& text, CharT* buffer, DWORD size) {
  // Counted in characters without the terminator, which is also what success returns: "Access is
  // denied." has 17, so with its line end the result is 19.
  DWORD length = static_cast<DWORD>(text.size());
  // With this flag the buffer argument is really the address of a pointer that receives the new
  // block, and the size argument is not consulted.
  if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
    auto* out = static_cast<CharT*>(LocalAlloc(LMEM_FIXED, (length + 1) * sizeof(CharT)));
    // The allocation comes before the check for a null buffer, so it has to be released on this
    // path. LocalFree accepts null, which covers the case where the allocation itself failed.
    if (out == nullptr || buffer == nullptr) {
      LocalFree(out);
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return 0;
    }
    // The extra unit is the terminator that c_str() provides. Ownership passes to the caller, who
    // releases the block with LocalFree.
    std::memcpy(out, text.c_str(), (length + 1) * sizeof(CharT));
    *reinterpret_cast<CharT**>(buffer) = out;
    return length;
  }
  // Equality is refused because the terminator needs a place as well: a text of 19 characters
  // needs a size of at least 20. Nothing is written on failure, so the caller never sees a
  // shortened text.
  if (buffer == nullptr || size <= length) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(buffer, text.c_str(), (length + 1) * sizeof(CharT));
  return length;
}

}  // namespace

// The source, language and arguments are ignored, so the text is the same English one whatever
// language is asked for.
DWORD FormatMessageW(DWORD flags, LPCVOID /*source*/, DWORD message_id, DWORD /*language_id*/,
                     LPWSTR buffer, DWORD size, va_list* /*arguments*/) {
  std::wstring text;
  // On failure the caller's buffer has not been touched.
  if (!MessageText(flags, message_id, &text)) return 0;
  return Deliver(flags, text, buffer, size);
}

// Narrows the wide text one character at a time, which keeps its length, so both variants return
// the same count for a given code.
DWORD FormatMessageA(DWORD flags, LPCVOID /*source*/, DWORD message_id, DWORD /*language_id*/,
                     LPSTR buffer, DWORD size, va_list* /*arguments*/) {
  std::wstring text;
  if (!MessageText(flags, message_id, &text)) return 0;
  // The texts are ASCII, the same in every code page.
  return Deliver(flags, std::string(text.begin(), text.end()), buffer, size);
}
