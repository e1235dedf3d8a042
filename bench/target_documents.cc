// The target documents: what a dashboard, a settings page and a dense grid ask of the renderer.
#include "bench/target_documents.h"

#include "base/strings/stringprintf.h"

namespace bench {
namespace {

// Coloured panels and a single label.
std::string ColouredLayout() {
  return "<Window size=\"1200,800\"><VerticalLayout bkcolor=\"#FFF2F4F8\">"
         "<HorizontalLayout height=\"64\" bkcolor=\"#FF2D7FF9\">"
         "<Label text=\"Overview\" textcolor=\"#FFFFFFFF\" padding=\"24,0,0,0\" width=\"300\"/>"
         "</HorizontalLayout><HorizontalLayout>"
         "<VerticalLayout width=\"220\" bkcolor=\"#FF1E2A3A\"/>"
         "<VerticalLayout inset=\"24,24,24,24\" childpadding=\"24\">"
         "<HorizontalLayout height=\"160\" childpadding=\"24\"><Control bkcolor=\"#FFE8F0FE\"/>"
         "<Control bkcolor=\"#FFFDEBD0\"/><Control bkcolor=\"#FFE3F6E8\"/></HorizontalLayout>"
         "<Control bkcolor=\"#FFFFFFFF\"/></VerticalLayout></HorizontalLayout>"
         "</VerticalLayout></Window>";
}

// About 65 controls: a gradient header, a navigation column, three shadowed cards, a row of
// inputs, a list of 20 rows and the buttons below it.
std::string SettingsPage() {
  std::string markup =
      "<Window size=\"1200,800\"><VerticalLayoutEx bkcolor=\"#FFF5F6F8\">"
      "<HorizontalLayoutEx height=\"56\" bkgradientcolors=\"#FF2D7FF9,#FF7B4DFF\" "
      "gradient=\"90deg\" inset=\"24,0,24,0\" childpadding=\"12\">"
      "<LabelEx text=\"Settings\" textcolor=\"#FFFFFFFF\" width=\"200\" font=\"1\"/><Control/>"
      "<RoundButton width=\"96\" height=\"32\" padding=\"0,12,0,0\" text=\"Sign out\" "
      "roundcorner=\"6\" bkcolor=\"#40FFFFFF\" textcolor=\"#FFFFFFFF\"/></HorizontalLayoutEx>"
      "<HorizontalLayout><VerticalLayoutEx width=\"200\" bkcolor=\"#FF1E2A3A\" "
      "inset=\"12,16,12,16\" childpadding=\"4\">";
  const char* const sections[] = {"General", "Appearance", "Notifications", "Privacy",
                                  "Network", "Storage",    "Updates",       "About"};
  for (const char* section : sections) {
    markup += cr_base::StringPrintf(
        "<OptionEx height=\"32\" text=\"%s\" group=\"nav\" textcolor=\"#FFDDE3EA\" "
        "selectedbkcolor=\"#FF2D7FF9\" roundcorner=\"6\"%s/>",
        section, section == sections[0] ? " selected=\"true\"" : "");
  }
  markup +=
      "</VerticalLayoutEx><VerticalLayout inset=\"24,20,24,20\" childpadding=\"16\">"
      "<HorizontalLayout height=\"140\" childpadding=\"16\">";
  const char* const cards[] = {"Start with the system", "Send usage statistics",
                               "Check for updates"};
  for (const char* card : cards) {
    markup += cr_base::StringPrintf(
        "<VerticalLayoutEx bkcolor=\"#FFFFFFFF\" roundcorner=\"10\" shadowblursize=\"10\" "
        "shadowoffset=\"0,3\" shadowbkcolor=\"#40000000\" inset=\"16,14,16,14\" "
        "childpadding=\"6\"><LabelEx text=\"%s\" height=\"24\" textcolor=\"#FF202020\"/>"
        "<TextEx text=\"Takes effect the next time the program starts; you can change it at any "
        "time.\" multiline=\"true\" height=\"44\" textcolor=\"#FF606060\"/>"
        "<CheckBoxEx text=\"Enabled\" height=\"24\" selected=\"true\"/></VerticalLayoutEx>",
        card);
  }
  markup +=
      "</HorizontalLayout><HorizontalLayoutEx height=\"32\" childpadding=\"12\">"
      "<LabelEx text=\"Name\" width=\"60\"/><EditEx text=\"Workstation 7\" width=\"220\" "
      "bordersize=\"1\" bordercolor=\"#FFC0C4CC\" bkcolor=\"#FFFFFFFF\"/>"
      "<LabelEx text=\"Theme\" width=\"60\"/><ComboEx width=\"160\" text=\"Light\" "
      "bordersize=\"1\" bordercolor=\"#FFC0C4CC\" bkcolor=\"#FFFFFFFF\"/>"
      "<ProgressEx width=\"160\" height=\"8\" padding=\"0,12,0,0\" value=\"60\" "
      "bkcolor=\"#FFE0E4EA\" forecolor=\"#FF2D7FF9\"/><Control/>"
      "<RoundButton width=\"110\" text=\"Apply\" roundcorner=\"6\" "
      "bkgradientcolors=\"#FF3A8BFF,#FF2266DD\" gradient=\"90deg\" textcolor=\"#FFFFFFFF\"/>"
      "</HorizontalLayoutEx><List bkcolor=\"#FFFFFFFF\" itemaltbk=\"true\" "
      "itembkcolor=\"#FFFFFFFF\" itemaltbkcolor=\"#FFF3F5F8\" itemtextcolor=\"#FF303030\">"
      "<ListHeader height=\"28\" bkcolor=\"#FFE8ECF2\"><ListHeaderItem text=\"Name\" "
      "width=\"300\"/><ListHeaderItem text=\"Kind\" width=\"200\"/><ListHeaderItem "
      "text=\"Changed\" width=\"200\"/></ListHeader>";
  for (int row = 0; row < 20; ++row) {
    markup += cr_base::StringPrintf(
        "<ListLabelElement height=\"22\" text=\"Profile %d, kept on this computer\"/>", row + 1);
  }
  markup +=
      "</List><HorizontalLayout height=\"36\" childpadding=\"12\"><Control/>"
      "<RoundButton width=\"110\" text=\"Cancel\" roundcorner=\"6\" bordersize=\"1\" "
      "bordercolor=\"#FFB0B0B0\" bkcolor=\"#FFFFFFFF\"/><RoundButton width=\"110\" "
      "text=\"Save\" roundcorner=\"6\" bkcolor=\"#FF2D7FF9\" textcolor=\"#FFFFFFFF\" "
      "shadowblursize=\"8\" shadowoffset=\"0,2\" shadowbkcolor=\"#602D7FF9\"/>"
      "</HorizontalLayout></VerticalLayout></HorizontalLayout></VerticalLayoutEx></Window>";
  return markup;
}

// 40 columns by 50 rows of numbered labels filling a 1920 x 1080 screen.
std::string LabelGrid() {
  std::string markup = "<Window size=\"1920,1080\"><VerticalLayout bkcolor=\"#FFFFFFFF\">";
  for (int row = 0; row < 50; ++row) {
    markup += "<HorizontalLayout height=\"21\">";
    for (int column = 0; column < 40; ++column) {
      markup += cr_base::StringPrintf("<Label width=\"48\" text=\"%d\"/>", row * 40 + column);
    }
    markup += "</HorizontalLayout>";
  }
  return markup + "</VerticalLayout></Window>";
}

}  // namespace

std::vector<BenchDocument> TargetDocuments(const std::string&) {
  return {
      {"coloured layout, one label", ColouredLayout(), 1200, 800, 0.8},
      {"settings page, 65 controls", SettingsPage(), 1200, 800, 1.0},
      {"2000 labels, 1920x1080", LabelGrid(), 1920, 1080, 1.0},
  };
}

}  // namespace bench
