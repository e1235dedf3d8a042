// BuildBudget: the work one markup build may do, whatever Include counts and nesting say.
#pragma once

#include <cstdint>

namespace uifw {

class BuildBudget {
 public:
  static constexpr int64_t kMaxControls = 1'000'000;
  // Documents built inside the build: Include repetitions and child layouts.
  static constexpr int64_t kMaxDocuments = 100'000;
  static constexpr int kMaxIncludeCount = 10'000;
  // Characters of the documents built inside the build, each repetition counted again.
  static constexpr int64_t kMaxMarkupCharacters = int64_t{64} << 20;

  explicit BuildBudget(int64_t max_controls = kMaxControls, int64_t max_documents = kMaxDocuments,
                       int64_t max_markup_characters = kMaxMarkupCharacters);

  // False once every control is spent; the first refusal is logged.
  bool CanBuildControl();
  void CountControl() { ++controls_; }
  // False once every nested document is spent; the first refusal is logged.
  bool CanBuildDocument();
  void CountDocument() { ++documents_; }
  // Counts a document of `characters` to be built; false once one would pass the bound, and for
  // every document after it (the first refusal is logged).
  bool TakeMarkup(int64_t characters);
  bool IsMarkupSpent() const { return markup_spent_; }
  // An Include count above the bound is treated as the bound (logged).
  static int ClampIncludeCount(int count);

  int64_t controls() const { return controls_; }
  int64_t documents() const { return documents_; }
  int64_t markup_characters() const { return markup_characters_; }

 private:
  int64_t max_controls_;
  int64_t max_documents_;
  int64_t max_markup_characters_;
  int64_t controls_ = 0;
  int64_t documents_ = 0;
  int64_t markup_characters_ = 0;
  bool controls_logged_ = false;
  bool documents_logged_ = false;
  bool markup_spent_ = false;
};

}  // namespace uifw
