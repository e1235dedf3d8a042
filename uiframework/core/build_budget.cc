// BuildBudget: the work one markup build may do, whatever Include counts and nesting say.
#include "uiframework/core/build_budget.h"

#include "base/logging.h"

namespace uifw {

BuildBudget::BuildBudget(int64_t max_controls, int64_t max_documents, int64_t max_markup_characters)
    : max_controls_(max_controls),
      max_documents_(max_documents),
      max_markup_characters_(max_markup_characters) {}

bool BuildBudget::CanBuildControl() {
  if (controls_ < max_controls_) return true;
  if (!controls_logged_) {
    LOG(WARNING) << "markup builds at most " << max_controls_
                 << " controls; the remaining elements are skipped";
    controls_logged_ = true;
  }
  return false;
}

bool BuildBudget::CanBuildDocument() {
  if (documents_ < max_documents_) return true;
  if (!documents_logged_) {
    LOG(WARNING) << "markup expands at most " << max_documents_
                 << " included documents; the remaining ones are skipped";
    documents_logged_ = true;
  }
  return false;
}

bool BuildBudget::TakeMarkup(int64_t characters) {
  if (markup_spent_) return false;
  if (characters <= max_markup_characters_ - markup_characters_) {
    markup_characters_ += characters;
    return true;
  }
  // Later documents are refused too, even smaller ones: what is built does not depend on which
  // of them happen to fit.
  markup_spent_ = true;
  LOG(WARNING) << "markup builds at most " << max_markup_characters_
               << " characters of included documents; the remaining ones are skipped";
  return false;
}

int BuildBudget::ClampIncludeCount(int count) {
  if (count <= kMaxIncludeCount) return count;
  LOG(WARNING) << "Include count " << count << " is treated as " << kMaxIncludeCount;
  return kMaxIncludeCount;
}

}  // namespace uifw
