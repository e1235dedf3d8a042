// The target documents: what a dashboard, a settings page and a dense grid ask of the renderer.
#include "bench/target_documents.h"

#include "base/strings/stringprintf.h"

namespace bench {
namespace {

// Coloured panels and a single label.
std::string ColouredLayout() {
  // This is close to the picture the reference program fills at 1200 x 800, in the same colours:
  // its header is 800 * 8 / 100 = 64 high, its cards 800 / 5 = 160 and its gaps 24; only the side
  // column differs slightly, 216 there and 220 here. The comparison is therefore between two ways
  // of making nearly the same pixels.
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

// The texts of a settings page and the fonts it declares.
struct SettingsTexts {
  // Markup, not text: it is inserted as it stands directly after the opening Window tag. The other
  // strings land inside double-quoted attributes without escaping, so they must not hold a double
  // quote, "<" or "&".
  const char* fonts;
  const char* title;
  const char* sign_out;
  // The first section is the one SettingsPage marks as selected.
  const char* sections[8];
  const char* cards[3];
  // This note and the check box text below it are repeated on each of the three cards.
  const char* card_note;
  const char* enabled;
  const char* name;
  const char* name_value;
  const char* theme;
  const char* theme_value;
  const char* apply;
  const char* columns[3];
  // A format with one %d, the row's number.
  const char* row;
  const char* cancel;
  const char* save;
};

// The values are matched to the fields by position. Nearly all are plain strings, so two swapped
// lines would still compile and only put the texts in the wrong places.
const SettingsTexts kLatinTexts = {
    "",
    "Settings",
    "Sign out",
    {"General", "Appearance", "Notifications", "Privacy", "Network", "Storage", "Updates", "About"},
    {"Start with the system", "Send usage statistics", "Check for updates"},
    "Takes effect the next time the program starts; you can change it at any time.",
    "Enabled",
    "Name",
    "Workstation 7",
    "Theme",
    "Light",
    "Apply",
    {"Name", "Kind", "Changed"},
    "Profile %d, kept on this computer",
    "Cancel",
    "Save",
};

// Chinese and Latin mixed, as this system's users write them, with a Latin face asked: every
// Chinese character is drawn from a fallback face.
const SettingsTexts kChineseTexts = {
    "<Font id=\"0\" name=\"Arial\" size=\"12\" default=\"true\"/>"
    "<Font id=\"1\" name=\"Arial\" size=\"16\" bold=\"true\"/>",
    "设置 Settings",
    "退出 Sign out",
    {"常规 General", "外观 Appearance", "通知 Notifications", "隐私 Privacy", "网络 Network",
     "存储 Storage", "更新 Updates", "关于 About"},
    {"开机自动启动 (Autostart)", "发送使用统计 Usage stats", "检查更新 v2.4"},
    "下次启动程序时生效；您可以随时"
    "在 Settings 中更改。",
    "已启用 Enabled",
    "名称",
    "工作站 Workstation 7",
    "主题",
    "浅色 Light",
    "应用 Apply",
    {"名称 Name", "类型 Kind", "修改时间 Changed"},
    "配置文件 Profile %d，保存在此电脑上",
    "取消 Cancel",
    "保存 Save",
};

// About 65 controls: a gradient header, a navigation column, three shadowed cards, a row of
// inputs, a list of 20 rows and the buttons below it.
std::string SettingsPage(const SettingsTexts& texts) {
  // Both languages go through the same markup, so the two pages differ only in their texts and
  // declared fonts. The page is built in fragments that leave elements open for the next one: this
  // one ends inside the navigation column, with the window, the page layout and the row below the
  // header still open.
  std::string markup = cr_base::StringPrintf(
      "<Window size=\"1200,800\">%s<VerticalLayoutEx bkcolor=\"#FFF5F6F8\">"
      "<HorizontalLayoutEx height=\"56\" bkgradientcolors=\"#FF2D7FF9,#FF7B4DFF\" "
      "gradient=\"90deg\" inset=\"24,0,24,0\" childpadding=\"12\">"
      "<LabelEx text=\"%s\" textcolor=\"#FFFFFFFF\" width=\"200\" font=\"1\"/><Control/>"
      "<RoundButton width=\"96\" height=\"32\" padding=\"0,12,0,0\" text=\"%s\" "
      "roundcorner=\"6\" bkcolor=\"#40FFFFFF\" textcolor=\"#FFFFFFFF\"/></HorizontalLayoutEx>"
      "<HorizontalLayout><VerticalLayoutEx width=\"200\" bkcolor=\"#FF1E2A3A\" "
      "inset=\"12,16,12,16\" childpadding=\"4\">",
      texts.fonts, texts.title, texts.sign_out);
  for (const char* section : texts.sections) {
    // This compares pointers, not characters: the loop variable is a copy of the array's pointer,
    // so it equals the first entry on the first pass. The sections must stay distinct, since equal
    // literals may share one address and then two options would be selected.
    markup += cr_base::StringPrintf(
        "<OptionEx height=\"32\" text=\"%s\" group=\"nav\" textcolor=\"#FFDDE3EA\" "
        "selectedbkcolor=\"#FF2D7FF9\" roundcorner=\"6\"%s/>",
        section, section == texts.sections[0] ? " selected=\"true\"" : "");
  }
  // Closes the navigation column, then opens the content column and the row that takes the cards.
  markup +=
      "</VerticalLayoutEx><VerticalLayout inset=\"24,20,24,20\" childpadding=\"16\">"
      "<HorizontalLayout height=\"140\" childpadding=\"16\">";
  for (const char* card : texts.cards) {
    markup += cr_base::StringPrintf(
        "<VerticalLayoutEx bkcolor=\"#FFFFFFFF\" roundcorner=\"10\" shadowblursize=\"10\" "
        "shadowoffset=\"0,3\" shadowbkcolor=\"#40000000\" inset=\"16,14,16,14\" "
        "childpadding=\"6\"><LabelEx text=\"%s\" height=\"24\" textcolor=\"#FF202020\"/>"
        "<TextEx text=\"%s\" multiline=\"true\" height=\"44\" textcolor=\"#FF606060\"/>"
        "<CheckBoxEx text=\"%s\" height=\"24\" selected=\"true\"/></VerticalLayoutEx>",
        card, texts.card_note, texts.enabled);
  }
  // Closes the row of cards, adds the row of inputs and leaves the list open for its rows. The
  // eight arguments fill the placeholders in order, the three column headings last.
  markup += cr_base::StringPrintf(
      "</HorizontalLayout><HorizontalLayoutEx height=\"32\" childpadding=\"12\">"
      "<LabelEx text=\"%s\" width=\"60\"/><EditEx text=\"%s\" width=\"220\" "
      "bordersize=\"1\" bordercolor=\"#FFC0C4CC\" bkcolor=\"#FFFFFFFF\"/>"
      "<LabelEx text=\"%s\" width=\"60\"/><ComboEx width=\"160\" text=\"%s\" "
      "bordersize=\"1\" bordercolor=\"#FFC0C4CC\" bkcolor=\"#FFFFFFFF\"/>"
      "<ProgressEx width=\"160\" height=\"8\" padding=\"0,12,0,0\" value=\"60\" "
      "bkcolor=\"#FFE0E4EA\" forecolor=\"#FF2D7FF9\"/><Control/>"
      "<RoundButton width=\"110\" text=\"%s\" roundcorner=\"6\" "
      "bkgradientcolors=\"#FF3A8BFF,#FF2266DD\" gradient=\"90deg\" textcolor=\"#FFFFFFFF\"/>"
      "</HorizontalLayoutEx><List bkcolor=\"#FFFFFFFF\" itemaltbk=\"true\" "
      "itembkcolor=\"#FFFFFFFF\" itemaltbkcolor=\"#FFF3F5F8\" itemtextcolor=\"#FF303030\">"
      "<ListHeader height=\"28\" bkcolor=\"#FFE8ECF2\"><ListHeaderItem text=\"%s\" "
      "width=\"300\"/><ListHeaderItem text=\"%s\" width=\"200\"/><ListHeaderItem "
      "text=\"%s\" width=\"200\"/></ListHeader>",
      texts.name, texts.name_value, texts.theme, texts.theme_value, texts.apply, texts.columns[0],
      texts.columns[1], texts.columns[2]);
  for (int row = 0; row < 20; ++row) {
    // The row's text is itself a format, so it is filled in by a call of its own and then joined
    // to the markup. Rows are numbered from 1: the Latin page runs from "Profile 1" to "Profile
    // 20". Any other percent sign in that text would have to be doubled.
    markup += "<ListLabelElement height=\"22\" text=\"" +
              cr_base::StringPrintf(texts.row, row + 1) + "\"/>";
  }
  // Closes what the earlier fragments left open, from the list out to the window, so a container
  // added above needs its closing tag here.
  markup += cr_base::StringPrintf(
      "</List><HorizontalLayout height=\"36\" childpadding=\"12\"><Control/>"
      "<RoundButton width=\"110\" text=\"%s\" roundcorner=\"6\" bordersize=\"1\" "
      "bordercolor=\"#FFB0B0B0\" bkcolor=\"#FFFFFFFF\"/><RoundButton width=\"110\" "
      "text=\"%s\" roundcorner=\"6\" bkcolor=\"#FF2D7FF9\" textcolor=\"#FFFFFFFF\" "
      "shadowblursize=\"8\" shadowoffset=\"0,2\" shadowbkcolor=\"#602D7FF9\"/>"
      "</HorizontalLayout></VerticalLayout></HorizontalLayout></VerticalLayoutEx></Window>",
      texts.cancel, texts.save);
  return markup;
}

// 40 columns by 50 rows of numbered labels filling a 1920 x 1080 screen.
std::string LabelGrid() {
  std::string markup = "<Window size=\"1920,1080\"><VerticalLayout bkcolor=\"#FFFFFFFF\">";
  for (int row = 0; row < 50; ++row) {
    // 40 labels of 48 make the full width of 1920; 50 rows of 21 make 1050 of the 1080, and the
    // rest shows the white background.
    markup += "<HorizontalLayout height=\"21\">";
    for (int column = 0; column < 40; ++column) {
      // The factor must equal the number of columns for the numbers to run on without gaps or
      // repeats: row 2, column 5 gives 85, and the last label is 49 * 40 + 39 = 1999. No two
      // labels share a text.
      markup += cr_base::StringPrintf("<Label width=\"48\" text=\"%d\"/>", row * 40 + column);
    }
    markup += "</HorizontalLayout>";
  }
  return markup + "</VerticalLayout></Window>";
}

}  // namespace

// The folder is not used, as these documents need no images; the parameter is there because both
// document sets are called through one function type.
std::vector<BenchDocument> TargetDocuments(const std::string&) {
  // The last number is the highest CPU ratio to the reference that PrintDocument accepts, the
  // limit itself included: at 0.5, 10 ms against 20 ms still passes.
  return {
      {"coloured layout, one label", "coloured", ColouredLayout(), 1200, 800, 0.5},
      {"settings page, 65 controls", "settings", SettingsPage(kLatinTexts), 1200, 800, 1.0},
      {"settings page, Chinese and Latin", "settings_cjk", SettingsPage(kChineseTexts), 1200, 800,
       0.8},
      {"2000 labels, 1920x1080", "labels", LabelGrid(), 1920, 1080, 0.7},
  };
}

}  // namespace bench
