// Tests of CXmlMarkup: structure, error messages, entities, encodings, limits and bad input.
#include "uiframework/core/markup.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace uifw {
namespace {

// An invalid node returns a null name, and a std::wstring can't be built from null, so such a node
// gets a placeholder. No element name can contain '<', so the placeholder never matches a real
// one.
std::wstring Name(const CXmlNode& node) { return node.IsValid() ? node.GetName() : L"<none>"; }

TEST(MarkupTest, ParseResultsAndMessages) {
  struct Case {
    const wchar_t* xml;
    bool ok;
    const wchar_t* root;     // name of the root, null when there is none
    const wchar_t* message;  // the recorded error ("" after success)
  };
  // The rows fix a lenient grammar. One or two elements still open at the end of the text are
  // accepted, but a third is an error. Text may follow a start tag but not a child element. A
  // stray end tag after the root stops the parse, so what follows it isn't read. End tags must
  // match the case of their start tag, and attribute values need double quotes.
  const Case cases[] = {
      {L"", true, nullptr, L""},
      {L" \r\n\t ", true, nullptr, L""},
      {L"<!-- only a comment -->", true, nullptr, L""},
      {L"<?xml version=\"1.0\"?>", true, nullptr, L""},
      {L"<?xml version=\"1.0\"?>\n<!-- c -->\n<Window/>", true, L"Window", L""},
      {L"<Window>", true, L"Window", L""},
      {L"<Window><Child>", true, L"Window", L""},
      {L"<Window><Child>text", true, L"Window", L""},
      {L"<a/></b>ignored <<<", true, L"a", L""},
      {L"<a x=\"1\"  ></a >", true, L"a", L""},
      {L"< a ></ a >", true, L"a", L""},
      {L"<a></ a></x>< /a>", true, L"a", L""},
      {L"<W><A><B>", false, nullptr, L"Expected end-tag start"},
      {L"<W><A><B/>", false, nullptr, L"Expected start tag"},
      {L"<a><b/>text</a>", false, nullptr, L"Expected start tag"},
      {L"text", false, nullptr, L"Expected start tag"},
      {L"<a", false, nullptr, L"Error parsing element name"},
      {L"<", false, nullptr, L"Error parsing element name"},
      {L"<a x=\"1\" / >", false, nullptr, L"Expected start-tag closing"},
      {L"<a></A>", false, nullptr, L"Unmatched closing tag"},
      {L"<a></a", false, nullptr, L"Unmatched closing tag"},
      {L"<a></ab>", false, nullptr, L"Unmatched closing tag"},
      {L"<a x-y=\"1\"/>", false, nullptr, L"Error while parsing attributes"},
      {L"<a-b/>", false, nullptr, L"Error while parsing attributes"},
      {L"<a x/>", false, nullptr, L"Error while parsing attributes"},
      {L"<a x='1'/>", false, nullptr, L"Expected attribute value"},
      {L"<a x=", false, nullptr, L"Expected attribute value"},
      {L"<a x=\"1/>", false, nullptr, L"Error while parsing attribute string"},
  };
  // Each row gets its own markup, so no message or tree is carried over from the row before.
  for (const Case& c : cases) {
    CXmlMarkup xml;
    EXPECT_EQ(xml.Load(c.xml), c.ok) << c.xml;
    EXPECT_STREQ(xml.GetLastErrorMessage(), c.message) << c.xml;
    EXPECT_EQ(Name(xml.GetRoot()), c.root ? c.root : L"<none>") << c.xml;
    // Only failures are asked about validity, because the successful rows include texts that have
    // no root at all.
    if (!c.ok) {
      EXPECT_FALSE(xml.IsValid());
    }
  }
}

TEST(MarkupTest, TakenTextIsParsedWhereItLiesUpToItsFirstZero) {
  std::wstring text(L"<a x=\"1\"/>\0<b");
  text.reserve(text.size() + 1);
  // The address is taken after reserve(), which may move the buffer, and before std::move gives
  // the string away. A heap buffer keeps its address when its string is moved; characters stored
  // inside the string object would not.
  const wchar_t* where = text.data();
  CXmlMarkup markup;
  ASSERT_TRUE(markup.Load(std::move(text)));
  CXmlNode root = markup.GetRoot();
  EXPECT_EQ(Name(root), L"a");
  // No copy was made: the name lies just past the '<' of the text given.
  EXPECT_EQ(root.GetName(), where + 1);
  EXPECT_FALSE(root.GetSibling().IsValid());
  EXPECT_STREQ(root.GetAttributeValue(L"x"), L"1");
}

TEST(MarkupTest, ErrorLocationIsTheTextAtTheFault) {
  CXmlMarkup xml;
  EXPECT_FALSE(xml.Load(L"<a><b/>text</a>"));
  // The location starts at the character the parser refused and runs on to the end of the text
  // when that is short enough.
  EXPECT_STREQ(xml.GetLastErrorLocation(), L"text</a>");
  std::wstring long_tail = L"<a><b/>" + std::wstring(200, L'x');
  EXPECT_FALSE(xml.Load(long_tail.c_str()));
  // The location is cut to 49 characters, here out of 200. It also replaces the location of the
  // failure before, since both loads use the same markup.
  EXPECT_EQ(std::wstring(xml.GetLastErrorLocation()), std::wstring(49, L'x'));
  // A failed load leaves the markup empty; a good one clears the message.
  EXPECT_FALSE(xml.GetRoot().IsValid());
  EXPECT_TRUE(xml.Load(L"<ok/>"));
  EXPECT_STREQ(xml.GetLastErrorMessage(), L"");
}

TEST(MarkupTest, TreeOfChildrenAndSiblings) {
  CXmlMarkup xml(
      L"<Window size=\"10,20\"><Font id=\"0\"/><VerticalLayout><Button/>"
      L"<!-- skipped --><Label/></VerticalLayout></Window><Second/>");
  CXmlNode root = xml.GetRoot();
  ASSERT_TRUE(root.IsValid());
  EXPECT_EQ(Name(root), L"Window");
  // A document may hold several top-level elements; the later ones are reached as siblings of the
  // root.
  EXPECT_EQ(Name(root.GetSibling()), L"Second");
  CXmlNode font = root.GetChild();
  EXPECT_EQ(Name(font), L"Font");
  EXPECT_FALSE(font.HasChildren());
  CXmlNode layout = font.GetSibling();
  EXPECT_EQ(Name(layout), L"VerticalLayout");
  EXPECT_TRUE(layout.HasChildren());
  EXPECT_EQ(Name(layout.GetChild()), L"Button");
  // A comment leaves no node behind, so the label directly follows the button.
  EXPECT_EQ(Name(layout.GetChild().GetSibling()), L"Label");
  // The last child has no sibling. The chain ends there and does not climb to the level of the
  // parent.
  EXPECT_FALSE(layout.GetChild().GetSibling().GetSibling().IsValid());
  EXPECT_FALSE(layout.GetSibling().IsValid());
}

TEST(MarkupTest, AttributesByIndexAndByNameWithoutCase) {
  CXmlMarkup xml(L"<Button Name=\"ok\" text=\"\" pos=\"1, 2\"/>");
  CXmlNode node = xml.GetRoot();
  ASSERT_EQ(node.GetAttributeCount(), 3);
  EXPECT_TRUE(node.HasAttributes());
  EXPECT_STREQ(node.GetAttributeName(0), L"Name");
  EXPECT_STREQ(node.GetAttributeValue(0), L"ok");
  EXPECT_STREQ(node.GetAttributeValue(L"NAME"), L"ok");
  EXPECT_STREQ(node.GetAttributeValue(L"pos"), L"1, 2");
  EXPECT_TRUE(node.HasAttribute(L"TEXT"));
  // An attribute that is present but empty and one that is missing both read as an empty string,
  // so only HasAttribute tells them apart.
  EXPECT_STREQ(node.GetAttributeValue(L"text"), L"");
  EXPECT_FALSE(node.HasAttribute(L"width"));
  EXPECT_STREQ(node.GetAttributeValue(L"width"), L"");
  // An index outside 0 to 2 gives an empty string on a valid node, not null.
  EXPECT_STREQ(node.GetAttributeName(3), L"");
  EXPECT_STREQ(node.GetAttributeValue(-1), L"");

  wchar_t buffer[6];
  // The filler makes a missing terminator visible: "1, 2" takes four characters and its zero the
  // fifth, which is exactly the size passed. Comparing five characters therefore checks the zero
  // as well.
  std::fill(std::begin(buffer), std::end(buffer), L'#');
  EXPECT_TRUE(node.GetAttributeValue(L"pos", buffer, 5));
  EXPECT_EQ(std::wstring(buffer, 5), std::wstring(L"1, 2\0", 5));
  EXPECT_FALSE(node.GetAttributeValue(L"missing", buffer, 5));

  // A node that refers to nothing answers null where a valid node would answer an empty string, so
  // callers have to tell the two cases apart. Its children are invalid nodes too, which lets calls
  // be chained.
  CXmlNode invalid;
  EXPECT_EQ(invalid.GetName(), nullptr);
  EXPECT_EQ(invalid.GetAttributeValue(L"x"), nullptr);
  EXPECT_EQ(invalid.GetAttributeName(0), nullptr);
  EXPECT_EQ(invalid.GetAttributeCount(), 0);
  EXPECT_FALSE(invalid.GetChild().IsValid());
  EXPECT_FALSE(invalid.HasAttribute(L"x"));
}

TEST(MarkupTest, OnlySixtyFourAttributesAreVisible) {
  std::wstring text = L"<a";
  // The attributes run from k0 to k69. k63 is the 64th and the last one visible; the six after it
  // are dropped without making the parse fail.
  for (int i = 0; i < 70; ++i)
    text += L" k" + std::to_wstring(i) + L"=\"" + std::to_wstring(i) + L"\"";
  text += L"/>";
  CXmlMarkup xml(text.c_str());
  CXmlNode node = xml.GetRoot();
  EXPECT_EQ(node.GetAttributeCount(), 64);
  EXPECT_STREQ(node.GetAttributeValue(L"k63"), L"63");
  EXPECT_FALSE(node.HasAttribute(L"k64"));
}

TEST(MarkupTest, Entities) {
  struct Case {
    const wchar_t* value;
    const wchar_t* decoded;
  };
  // Only the five named entities are decoded. Numeric references, a lone ampersand and an entity
  // without its semicolon stay as written, and white space is kept.
  const Case cases[] = {
      {L"&amp; &lt; &gt; &quot; &apos;", L"& < > \" '"},
      {L"&#65;&#x42;", L"&#65;&#x42;"},
      {L"a&b", L"a&b"},
      {L"&amp", L"&amp"},
      {L"&", L"&"},
      {L" spaced\tout ", L" spaced\tout "},
  };
  for (const Case& c : cases) {
    // The value stands both in an attribute and as text before a child, so decoding is exercised
    // in both places. In the first row the 29 characters of the value shrink to 9, and the parser
    // must still find "w" and the child behind them.
    std::wstring text = std::wstring(L"<a v=\"") + c.value + L"\" w=\"2\">" + c.value + L"<b/></a>";
    CXmlMarkup xml;
    ASSERT_TRUE(xml.Load(text.c_str())) << c.value;
    CXmlNode node = xml.GetRoot();
    EXPECT_STREQ(node.GetAttributeValue(L"v"), c.decoded);
    // A value shortened by decoding does not hide the attributes after it.
    EXPECT_STREQ(node.GetAttributeValue(L"w"), L"2");
    EXPECT_EQ(Name(node.GetChild()), L"b");
  }
}

TEST(MarkupTest, IdentifiersAcceptLettersOfAnyScript) {
  // Colons and underscores are accepted in names as well, unlike the hyphen, which the table of
  // errors above refuses.
  CXmlMarkup xml(L"<\u7a97\u53e3 \u540d\u5b57=\"\u503c\" font:face_1=\"x\"/>");
  CXmlNode node = xml.GetRoot();
  ASSERT_TRUE(node.IsValid()) << xml.GetLastErrorMessage();
  EXPECT_STREQ(node.GetName(), L"\u7a97\u53e3");
  EXPECT_STREQ(node.GetAttributeValue(L"\u540d\u5b57"), L"\u503c");
  EXPECT_STREQ(node.GetAttributeValue(L"FONT:FACE_1"), L"x");
}

TEST(MarkupTest, Encodings) {
  struct Case {
    std::vector<BYTE> bytes;
    int encoding;
  };
  // <a v="é😀"/> in each encoding.
  const std::vector<BYTE> utf8 = {'<',  'a',  ' ',  'v',  '=', '"', 0xC3, 0xA9,
                                  0xF0, 0x9F, 0x98, 0x80, '"', '/', '>'};
  std::vector<BYTE> utf8_bom = {0xEF, 0xBB, 0xBF};
  utf8_bom.insert(utf8_bom.end(), utf8.begin(), utf8.end());
  // The emoji lies beyond 16 bits and needs two units: 0x1F600 - 0x10000 = 0xF600, whose upper ten
  // bits give 0xD83D and lower ten bits 0xDE00.
  const std::vector<uint16_t> units = {'<',  'a',    ' ',    'v', '=', '"',
                                       0xE9, 0xD83D, 0xDE00, '"', '/', '>'};
  std::vector<BYTE> le = {0xFF, 0xFE}, be = {0xFE, 0xFF}, bare;
  // The unit 0xD83D becomes 3D D8 in `le` and `bare`, and D8 3D in `be`. `bare` has no byte order
  // mark.
  for (uint16_t u : units) {
    le.insert(le.end(), {BYTE(u & 0xFF), BYTE(u >> 8)});
    be.insert(be.end(), {BYTE(u >> 8), BYTE(u & 0xFF)});
    bare.insert(bare.end(), {BYTE(u & 0xFF), BYTE(u >> 8)});
  }
  // The byte order of 16-bit text comes from its mark, and without one it is read as
  // little-endian. The last row passes UTF-8 bytes as ANSI and expects the same text, so ANSI
  // input is decoded as UTF-8 here.
  const Case cases[] = {
      {utf8, CXmlMarkup::XMLFILE_ENCODING_UTF8},    {utf8_bom, CXmlMarkup::XMLFILE_ENCODING_UTF8},
      {le, CXmlMarkup::XMLFILE_ENCODING_UNICODE},   {be, CXmlMarkup::XMLFILE_ENCODING_UNICODE},
      {bare, CXmlMarkup::XMLFILE_ENCODING_UNICODE}, {utf8, CXmlMarkup::XMLFILE_ENCODING_ANSI},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    CXmlMarkup xml;
    const Case& c = cases[i];
    // The size is in bytes, and none of the arrays ends in a zero, so the loader must stop at the
    // size given.
    ASSERT_TRUE(xml.LoadFromMem(c.bytes.data(), static_cast<DWORD>(c.bytes.size()), c.encoding))
        << i << ": " << xml.GetLastErrorMessage();
    EXPECT_STREQ(xml.GetRoot().GetAttributeValue(L"v"), L"\u00e9\U0001F600") << i;
  }
  CXmlMarkup empty;
  // No bytes at all count as an empty document: the load succeeds and there is no root.
  EXPECT_TRUE(empty.LoadFromMem(nullptr, 0));
  EXPECT_FALSE(empty.GetRoot().IsValid());
}

TEST(MarkupTest, ManyElementsAndDeepNesting) {
  std::wstring wide = L"<root>";
  for (int i = 0; i < 3000; ++i) wide += L"<item/>";
  wide += L"</root>";
  CXmlMarkup xml(wide.c_str());
  int count = 0;
  for (CXmlNode n = xml.GetRoot().GetChild(); n.IsValid(); n = n.GetSibling()) ++count;
  EXPECT_EQ(count, 3000);

  // A parser or a clean-up that called itself once for each level would need 200000 nested calls
  // here and could exhaust the stack.
  constexpr int kDepth = 200000;
  std::wstring deep;
  for (int i = 0; i < kDepth; ++i) deep += L"<d>";
  std::wstring closed = deep;
  for (int i = 0; i < kDepth; ++i) closed += L"</d>";
  ASSERT_TRUE(xml.Load(closed.c_str())) << xml.GetLastErrorMessage();
  CXmlNode node = xml.GetRoot();
  int depth = 0;
  for (; node.IsValid(); node = node.GetChild()) ++depth;
  EXPECT_EQ(depth, kDepth);
  // The same nesting cut off before its end tags.
  EXPECT_FALSE(xml.Load(deep.c_str()));
  EXPECT_STREQ(xml.GetLastErrorMessage(), L"Expected end-tag start");
}

TEST(MarkupTest, TruncatedAndMalformedInputNeverCrashes) {
  const std::wstring document =
      L"<?xml version=\"1.0\"?><!-- c --><Window size=\"1,2\" a=\"&amp;&lt;\">text<Font id=\"0\"/>"
      L"<VerticalLayout><Button text=\"&quot;ok&quot;\"/></VerticalLayout></Window>";
  CXmlMarkup xml;
  // Every cut is tried, from the empty text to the whole document. Either outcome is allowed, but
  // the result and the message must agree.
  for (size_t length = 0; length <= document.size(); ++length) {
    std::wstring prefix = document.substr(0, length);
    if (xml.Load(prefix.c_str())) {
      EXPECT_STREQ(xml.GetLastErrorMessage(), L"");
    } else {
      EXPECT_STRNE(xml.GetLastErrorMessage(), L"") << length;
    }
  }
  // The fixed seed repeats the same inputs in every run, so a failure can be reproduced.
  std::mt19937 random(12345);
  const wchar_t alphabet[] = L"<>/=\"'!?-& ab\u4e2d";
  for (int round = 0; round < 3000; ++round) {
    std::wstring junk;
    // The junk is 0 to 39 characters long. Taking one off the array size keeps the literal's
    // terminating zero from being picked, which would cut the text short.
    for (int i = random() % 40; i > 0; --i) junk += alphabet[random() % (std::size(alphabet) - 1)];
    xml.Load(junk.c_str());
    // After a failed load the root is invalid and the loop does not run. Otherwise the tree is
    // read as well, including children that may be invalid.
    for (CXmlNode n = xml.GetRoot(); n.IsValid(); n = n.GetSibling()) {
      for (int i = 0; i < n.GetAttributeCount(); ++i) n.GetAttributeValue(i);
      n.GetChild().GetAttributeValue(L"x");
    }
    // Lengths run from 0 to 63, so empty buffers and 16-bit text ending in half a unit both occur.
    std::vector<BYTE> bytes(random() % 64);
    for (BYTE& b : bytes) b = static_cast<BYTE>(random());
    for (int encoding = 0; encoding < 3; ++encoding) {
      xml.LoadFromMem(bytes.data(), static_cast<DWORD>(bytes.size()), encoding);
    }
  }
}

}  // namespace
}  // namespace uifw
