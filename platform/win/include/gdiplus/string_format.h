// StringFormat: alignment, line alignment, trimming and layout flags of drawn and measured text.
#pragma once

#include "gdiplus/base.h"
#include "gdiplus/types.h"

namespace Gdiplus {

class StringFormat : public GdiplusBase {
 public:
  explicit StringFormat(INT formatFlags = 0);
  // A copy of `format` (the default format when null).
  explicit StringFormat(const StringFormat* format);
  StringFormat(const StringFormat&) = delete;
  StringFormat& operator=(const StringFormat&) = delete;

  // The process-wide typographic format: no padding, near alignment, no trimming, whole lines
  // only, no clipping.
  static const StringFormat* GenericTypographic();
  StringFormat* Clone() const;

  Status SetFormatFlags(INT flags);
  Status SetAlignment(StringAlignment align);
  Status SetLineAlignment(StringAlignment align);
  Status SetTrimming(StringTrimming trimming);
  Status GetLastStatus() const;

 private:
  friend class StringLayout;

  INT flags_;
  StringAlignment alignment_ = StringAlignmentNear;
  StringAlignment line_alignment_ = StringAlignmentNear;
  StringTrimming trimming_ = StringTrimmingCharacter;
  mutable Status last_status_ = Ok;
};

}  // namespace Gdiplus
