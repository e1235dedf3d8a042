// The step-timed documents and the images their skin uses.
#include "bench/step_documents.h"

#include <stb_image_write.h>

#include <cstdint>
#include <cstdlib>

#include "base/strings/stringprintf.h"

namespace bench {
namespace {

// A PNG of a diagonal colour ramp, with alpha falling off towards the corners when `fade`.
void WriteRampPng(const std::string& path, int side, bool fade) {
  std::vector<uint8_t> pixels;
  // Four bytes a pixel; the cast comes first so that the product is computed in size_t.
  pixels.reserve(static_cast<size_t>(side) * side * 4);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      // The distance from the middle is counted along both axes and scaled by the side, so alpha
      // stays within 0 to 255. With a side of 64, the middle (32,32) gives 255, the edge point
      // (0,32) gives 255 - 127 = 128 and the corner (0,0) gives 0.
      const int alpha =
          fade ? 255 - (std::abs(x - side / 2) + std::abs(y - side / 2)) * 255 / side : 255;
      pixels.insert(pixels.end(),
                    {static_cast<uint8_t>(x * 255 / side), static_cast<uint8_t>(y * 255 / side),
                     static_cast<uint8_t>((x + y) * 127 / side), static_cast<uint8_t>(alpha)});
    }
  }
  stbi_write_png(path.c_str(), side, side, 4, pixels.data(), side * 4);
}

std::string SmallDialog() {
  return "<Window size=\"400,240\"><VerticalLayoutEx bkcolor=\"#FFF4F6FA\" roundcorner=\"8\" "
         "inset=\"16,12,16,12\" childpadding=\"8\">"
         "<LabelEx text=\"Settings saved\" height=\"28\" textcolor=\"#FF202020\"/>"
         "<TextEx text=\"Your changes take effect the next time the program starts.\" "
         "height=\"60\" textcolor=\"#FF505050\"/>"
         "<HorizontalLayoutEx height=\"36\" childpadding=\"12\"><Control/>"
         "<RoundButton width=\"96\" text=\"Cancel\" roundcorner=\"6\" bordersize=\"1\" "
         "bordercolor=\"#FFB0B0B0\" bkcolor=\"#FFFFFFFF\"/>"
         "<RoundButton width=\"96\" text=\"OK\" roundcorner=\"6\" bkcolor=\"#FF2D7FF9\" "
         "textcolor=\"#FFFFFFFF\"/></HorizontalLayoutEx></VerticalLayoutEx></Window>";
}

// The "Contain" template with 30 rows of 10 controls.
std::string ManyControls() {
  std::string markup = "<Contain>";
  for (int row = 0; row < 30; ++row) {
    // Each row gets a colour of its own: row 0 has C8 and DC, row 29 has E5 and BF. Both values
    // must stay between 0 and 255, or the colour would no longer have eight digits.
    markup += cr_base::StringPrintf(
        "<HorizontalLayoutEx height=\"26\" bkcolor=\"#FF%02X%02XF0\" childpadding=\"2\">",
        200 + row, 220 - row);
    for (int column = 0; column < 10; ++column) {
      // Columns 0, 3, 6 and 9 are labels, 1, 4 and 7 buttons, 2, 5 and 8 options: 120 labels, 90
      // buttons and 90 options over the 30 rows.
      if (column % 3 == 0) {
        markup +=
            cr_base::StringPrintf("<LabelEx width=\"110\" text=\"Item %d.%d\"/>", row, column);
      } else if (column % 3 == 1) {
        markup +=
            "<RoundButton width=\"110\" text=\"Open\" roundcorner=\"4\" "
            "bkcolor=\"#FFDDE6F5\" hotbkcolor=\"#FFC5D5F0\"/>";
      } else {
        markup += "<OptionEx width=\"110\" text=\"Pick\" group=\"g\" bkcolor=\"#FFEFEFEF\"/>";
      }
    }
    markup += "</HorizontalLayoutEx>";
  }
  return markup + "</Contain>";
}

// A skin with images, gradients, rounded corners, shadows and blur.
std::string Skin() {
  // The image names here and in the cards below must match the files StepDocuments writes into the
  // skin folder.
  std::string markup =
      "<Window size=\"1200,800\"><VerticalLayoutEx bkimage=\"ramp.png\" inset=\"40,40,40,40\" "
      "childpadding=\"24\">";
  for (int row = 0; row < 3; ++row) {
    markup += "<HorizontalLayoutEx height=\"200\" childpadding=\"24\">";
    for (int card = 0; card < 4; ++card) {
      // The card's number varies the effects within a row: card 3 gets a background blur of 7,7, a
      // gradient of 135deg and an image blur of 1,1, while even cards get an image blur of 0,0.
      // The three rows repeat the same four cards.
      markup += cr_base::StringPrintf(
          "<RoundButton width=\"254\" roundcorner=\"16\" shadowblursize=\"12\" "
          "shadowoffset=\"0,4\" shadowbkcolor=\"#60000000\" bkblur=\"%d,%d\" "
          "bkgradientcolors=\"#C0FFFFFF,#80E0E8FF\" gradient=\"%ddeg\" bordersize=\"1\" "
          "bordercolor=\"#FFFFFFFF\" normalimage=\"file='icon.png' dest='20,20,84,84'\" "
          "imgblur=\"%d,%d\" text=\"Card\"/>",
          4 + card, 4 + card, 45 * card, card % 2, card % 2);
    }
    markup += "</HorizontalLayoutEx>";
  }
  return markup + "</VerticalLayoutEx></Window>";
}

}  // namespace

std::vector<BenchDocument> StepDocuments(const std::string& skin_folder) {
  WriteRampPng(skin_folder + "/ramp.png", 512, false);
  WriteRampPng(skin_folder + "/icon.png", 64, true);
  // The sizes go to the reference program, so they must equal the size each document renders at,
  // or the two would encode different pictures. The second string names the document's file when
  // the documents are written out, so it must be unique across both document sets.
  return {
      {"small dialog", "dialog", SmallDialog(), 400, 240},
      {"Contain, 300 controls", "contain", ManyControls(), 1200, 800},
      {"skin: images, gradients, shadows, blur", "skin", Skin(), 1200, 800},
  };
}

}  // namespace bench
