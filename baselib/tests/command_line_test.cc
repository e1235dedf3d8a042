// Tests of command-line parsing, switch look-up, building and quoting.
#include "base/command_line.h"

#include <gtest/gtest.h>

#include <iterator>

namespace cr_base {
namespace {

// Checks CommandLine from raw text or an argument vector, through switch look-up and editing, back
// to quoted text. Parsing puts the program first, then the switches with their names in lower
// case, then the plain arguments, and later appends keep that order. The process-wide instance is
// tested last, with its own set-up and clean-up.
typedef CommandLine::StringVector StringVector;

TEST(CommandLineTest, RendererSwitches) {
  const CommandLine cl = CommandLine::FromString(
      L"renderer.exe --skin_path=C:\\skins\\a --Button_State=Push --language=\x4e2d\x6587");
  EXPECT_EQ(L"renderer.exe", cl.GetProgram().value());
  EXPECT_EQ(L"C:\\skins\\a", cl.GetSwitchValueNative("skin_path"));
  EXPECT_EQ("Push", cl.GetSwitchValueASCII("button_state"));
  EXPECT_EQ("Push", cl.GetSwitchValueASCII("BUTTON_STATE"));
  EXPECT_EQ(L"\x4e2d\x6587", cl.GetSwitchValueNative("language"));
  // The value has characters outside ASCII, so this getter gives an empty string although the
  // switch is present.
  EXPECT_EQ("", cl.GetSwitchValueASCII("language"));
  EXPECT_FALSE(cl.HasSwitch("missing"));
  EXPECT_EQ(L"", cl.GetSwitchValueNative("missing"));
  EXPECT_FALSE(cl.HasSwitch("--skin_path"));  // names are looked up without prefix
  EXPECT_EQ(L"C:\\skins\\a", cl.GetSwitchValuePath("skin_path").value());
}

TEST(CommandLineTest, SwitchSyntax) {
  // A later switch overrides an earlier one of the same name, and only the first = splits name
  // from value. The argument is trimmed as a whole before the split, so "--x= spaced " loses its
  // last space but keeps the one after the =. A lone "-" counts as a switch with an empty name.
  struct Case {
    StringVector argv;
    std::string name;
    bool present;
    std::wstring value;
  } cases[] = {
      {{L"p", L"-x=1"}, "x", true, L"1"},
      {{L"p", L"--x=1"}, "x", true, L"1"},
      {{L"p", L"/x=1"}, "x", false, L""},  // "/" starts a path here
      {{L"p", L"--x=1", L"-x=2"}, "x", true, L"2"},
      {{L"p", L"--a=b=c"}, "a", true, L"b=c"},
      {{L"p", L"--flag"}, "flag", true, L""},
      {{L"p", L"-"}, "", true, L""},
      {{L"p", L"--", L"--x"}, "x", false, L""},
      {{L"p", L"  --x=Value  "}, "x", true, L"Value"},
      {{L"p", L"--x= spaced "}, "x", true, L" spaced"},
  };
  for (const Case& c : cases) {
    const CommandLine cl(c.argv);
    EXPECT_EQ(c.present, cl.HasSwitch(c.name)) << c.argv[1];
    EXPECT_EQ(c.value, cl.GetSwitchValueNative(c.name)) << c.argv[1];
  }
}

TEST(CommandLineTest, SwitchesStandBeforeArguments) {
  const CommandLine cl(StringVector{L"prog", L"a", L"--X", L"b", L"--x=2"});
  // Both spellings of x stay in argv, while look-up sees the last value, 2. The argument a does
  // not stop later switches from being recognized.
  EXPECT_EQ((StringVector{L"prog", L"--x", L"--x=2", L"a", L"b"}), cl.argv());
  EXPECT_EQ((StringVector{L"a", L"b"}), cl.GetArgs());
  EXPECT_EQ(L"2", cl.GetSwitchValueNative("x"));
}

TEST(CommandLineTest, TerminatorEndsSwitches) {
  const CommandLine cl(StringVector{L"prog", L"--", L"--x", L"y", L"-"});
  EXPECT_FALSE(cl.HasSwitch("x"));
  // The terminator stays in argv but is not an argument itself, and after it even --x and - are
  // plain arguments.
  EXPECT_EQ((StringVector{L"--x", L"y", L"-"}), cl.GetArgs());
  EXPECT_EQ((StringVector{L"prog", L"--", L"--x", L"y", L"-"}), cl.argv());
}

TEST(CommandLineTest, EmptyOrBlankTextLeavesAnEmptyProgram) {
  for (const wchar_t* text : {L"", L"   \t "}) {
    const CommandLine cl = CommandLine::FromString(text);
    // The first slot belongs to the program, so argv has one empty element rather than none.
    EXPECT_EQ((StringVector{L""}), cl.argv());
  }
  EXPECT_EQ((StringVector{L""}), CommandLine(StringVector()).argv());
}

TEST(CommandLineTest, ParsesTheWindowsQuotingRules) {
  const CommandLine cl = CommandLine::FromString(
      L"\"C:\\Program Files\\x.exe\" \"a b\" c\\\\\"d e\" \\\"q\\\" back\\slash \"in\"\"side\"");
  EXPECT_EQ(L"C:\\Program Files\\x.exe", cl.GetProgram().value());
  // Two backslashes before a quote become one and the quote still groups, giving c\d e. One
  // backslash before a quote makes it literal, one before another character stays, and a doubled
  // quote inside quotes yields a single one.
  EXPECT_EQ((StringVector{L"a b", L"c\\d e", L"\"q\"", L"back\\slash", L"in\"side"}), cl.GetArgs());
}

TEST(CommandLineTest, QuotesForOutput) {
  // Backslashes are doubled only before a quote, the closing one included: a single trailing
  // backslash would escape the closing quote and swallow the next argument. The two in a\\b cause
  // quoting but stay two.
  struct Case {
    std::wstring arg;
    std::wstring quoted;
  } cases[] = {
      {L"abc", L"abc"},
      {L"a b", L"\"a b\""},
      {L"C:\\dir with space\\", L"\"C:\\dir with space\\\\\""},
      {L"say \"hi\"", L"\"say \\\"hi\\\"\""},
      {L"a\\\\b", L"\"a\\\\b\""},
      {L"a\tb", L"a\tb"},
  };
  for (const Case& c : cases) {
    CommandLine cl(FilePath(L"p"));
    cl.AppendArgNative(c.arg);
    EXPECT_EQ(L"p " + c.quoted, cl.GetCommandLineString()) << c.arg;
  }
}

TEST(CommandLineTest, CommandLineStringSplitsBackIntoTheSameArguments) {
  CommandLine cl(FilePath(L"C:\\Program Files\\x.exe"));
  cl.AppendSwitchASCII("Mode", "a b");
  cl.AppendSwitch("quiet");
  cl.AppendArgNative(L"C:\\dir with space\\");
  cl.AppendArgNative(L"say \"hi\"");
  cl.AppendArgNative(L"plain");
  // Only the value of mode is quoted, not its name. On reading, the inner quotes vanish and
  // --mode=a b is one element again.
  EXPECT_EQ(
      L"\"C:\\Program Files\\x.exe\" --mode=\"a b\" --quiet \"C:\\dir with space\\\\\" "
      L"\"say \\\"hi\\\"\" plain",
      cl.GetCommandLineString());
  const CommandLine parsed = CommandLine::FromString(cl.GetCommandLineString());
  EXPECT_EQ(cl.argv(), parsed.argv());
  EXPECT_EQ(L"a b", parsed.GetSwitchValueNative("mode"));
}

TEST(CommandLineTest, Building) {
  CommandLine cl(CommandLine::NO_PROGRAM);
  cl.SetProgram(FilePath(L"  prog  "));
  cl.AppendArg("\xe4\xb8\xad");
  cl.AppendArgPath(FilePath(L"f.txt"));
  cl.AppendSwitchPath("out", FilePath(L"o.png"));
  cl.AppendSwitchNative("-Short", L"V");
  // Switches appended after arguments are still placed before them. -Short keeps its single dash
  // but is stored in lower case.
  EXPECT_EQ((StringVector{L"prog", L"--out=o.png", L"-short=V", L"\x4e2d", L"f.txt"}), cl.argv());
  EXPECT_EQ(L"V", cl.GetSwitchValueNative("short"));

  CommandLine other(StringVector{L"other", L"--k=v", L"arg"});
  // With true the program is taken over as well; the new switch and argument join those already
  // there.
  cl.AppendArguments(other, true);
  EXPECT_EQ(L"other", cl.GetProgram().value());
  EXPECT_EQ(L"v", cl.GetSwitchValueNative("k"));
  EXPECT_EQ((StringVector{L"\x4e2d", L"f.txt", L"arg"}), cl.GetArgs());

  CommandLine copy(FilePath(L"c"));
  const char* const names[] = {"k", "absent", "OUT"};
  copy.CopySwitchesFrom(cl, names, std::size(names));
  // The order follows names, not cl. An absent name is skipped, and OUT finds the switch out.
  EXPECT_EQ((StringVector{L"c", L"--k=v", L"--out=o.png"}), copy.argv());
}

TEST(CommandLineTest, PrependWrapper) {
  CommandLine cl(StringVector{L"prog", L"--x", L"arg"});
  cl.PrependWrapper(L"");
  cl.PrependWrapper(L"gdb  --args");
  EXPECT_EQ(L"gdb", cl.GetProgram().value());
  // The empty wrapper changed nothing; the empty element comes from the two spaces in the second
  // one. The wrapper's pieces stand before the arguments, so GetArgs still gives arg alone.
  EXPECT_EQ((StringVector{L"gdb", L"", L"--args", L"prog", L"--x", L"arg"}), cl.argv());
  EXPECT_EQ((StringVector{L"arg"}), cl.GetArgs());
}

TEST(CommandLineTest, ProcessInstanceIsMadeOnce) {
  // The instance is shared by the whole process, so the test clears it both before and after its
  // own use.
  CommandLine::Reset();
  EXPECT_EQ(nullptr, CommandLine::ForCurrentProcess());
  const char* const first[] = {"skinshot", "--button_state=hover", "--skin_path=/tmp/\xc3\xa9"};
  EXPECT_TRUE(CommandLine::Init(3, first));
  const char* const second[] = {"other", "--button_state=push"};
  // The second call is refused and its arguments are ignored, so hover remains.
  EXPECT_FALSE(CommandLine::Init(2, second));
  const CommandLine* cl = CommandLine::ForCurrentProcess();
  ASSERT_NE(nullptr, cl);
  EXPECT_EQ("hover", cl->GetSwitchValueASCII("button_state"));
  EXPECT_EQ(L"/tmp/\x00e9", cl->GetSwitchValueNative("skin_path"));
  CommandLine::Reset();
  EXPECT_EQ(nullptr, CommandLine::ForCurrentProcess());
}

}  // namespace
}  // namespace cr_base
