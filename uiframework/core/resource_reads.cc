// ResourceReads: the image files one window reads, judged by their first bytes, within one bound.
#include "uiframework/core/resource_reads.h"

#include "base/logging.h"
#include "base/strings/utf_string_conversions.h"
#include "image/image_decoder.h"
#include "uiframework/core/resource_file.h"
#include "uiframework/render/decoded_image.h"
#include "uiframework/render/image_bytes.h"

namespace uifw {

// Reads one resource file whole and charges its bytes to the window's budget. A larger image is
// read in two steps: its head goes to the header check, and the rest follows only if that check
// does not refuse the picture. Every refusal or failure returns empty bytes.
FileBytes ResourceReads::Read(LPCTSTR name, bool image) {
  ResourceFileReader file(name);
  if (file.error() != ResourceFileError::kNone || file.size() > kMaxResourceBytes) return {};
  // The subtraction cannot wrap, since a file is charged at most its own size and that size has
  // passed this test first.
  if (file.size() > max_bytes_ - bytes_read_) {
    if (!bound_logged_) {
      LOG(WARNING) << "resource file " << cr_base::WideToUTF8(name) << " is not read: a window "
                   << "reads at most " << max_bytes_
                   << " bytes of resource files, and files past them count as missing";
      bound_logged_ = true;
    }
    return {};
  }
  const size_t size = static_cast<size_t>(file.size());
  FileBytes bytes{std::make_unique_for_overwrite<BYTE[]>(size), size};
  size_t done = 0;
  if (image && size > kHeadBytes) {
    // Charged before the read, so failed and refused files count too: a refused 200 KiB image
    // costs 64 KiB.
    bytes_read_ += kHeadBytes;
    if (file.Read(bytes.data.get(), kHeadBytes) != ResourceFileError::kNone) return {};
    // The decoders would refuse these at once: the rest of the file is not worth reading.
    const platform_image::HeaderStatus status =
        platform_image::CheckImageHeader(bytes.data.get(), kHeadBytes, size, 1);
    if (status == platform_image::HeaderStatus::kOverBudget) LogImageOverBudget(name);
    if (status == platform_image::HeaderStatus::kOverBudget ||
        status == platform_image::HeaderStatus::kUndecodable) {
      return {};
    }
    done = kHeadBytes;
  }
  bytes_read_ += size - done;
  if (file.Read(bytes.data.get() + done, size - done) != ResourceFileError::kNone) return {};
  return bytes;
}

}  // namespace uifw
