// StringFormat: the generic typographic format and the settings callers change on copies of it.
#include "gdiplus/string_format.h"

#include "last_status.h"

namespace Gdiplus {

// Holds the flags, alignments and trimming of a text format. The shared typographic format is
// const, so its settings are changed on a Clone. The setters with a range keep the old value when
// given a bad one and record InvalidParameter, which GetLastStatus returns and resets to Ok.
StringFormat::StringFormat(INT formatFlags) : flags_(formatFlags) {}

// A null format gives flags of 0 and leaves the other settings at their defaults. The source's
// last status is not taken over.
StringFormat::StringFormat(const StringFormat* format) : flags_(format ? format->flags_ : 0) {
  if (!format) return;
  alignment_ = format->alignment_;
  line_alignment_ = format->line_alignment_;
  trimming_ = format->trimming_;
}

const StringFormat* StringFormat::GenericTypographic() {
  // Built once on first use, even with several threads calling, and never deleted, so the pointer
  // stays valid until the process ends.
  static const StringFormat* const typographic = [] {
    auto* format = new StringFormat(StringFormatFlagsNoFitBlackBox | StringFormatFlagsLineLimit |
                                    StringFormatFlagsNoClip);
    format->trimming_ = StringTrimmingNone;
    return format;
  }();
  return typographic;
}

StringFormat* StringFormat::Clone() const { return new StringFormat(this); }

Status StringFormat::SetFormatFlags(INT flags) {
  flags_ = flags;
  return Ok;
}

Status StringFormat::SetAlignment(StringAlignment align) {
  return SetWithinRange(align, StringAlignmentNear, StringAlignmentFar, &alignment_, &last_status_);
}

Status StringFormat::SetLineAlignment(StringAlignment align) {
  return SetWithinRange(align, StringAlignmentNear, StringAlignmentFar, &line_alignment_,
                        &last_status_);
}

Status StringFormat::SetTrimming(StringTrimming trimming) {
  return SetWithinRange(trimming, StringTrimmingNone, StringTrimmingEllipsisPath, &trimming_,
                        &last_status_);
}

Status StringFormat::GetLastStatus() const { return TakeLastStatus(&last_status_); }

}  // namespace Gdiplus
