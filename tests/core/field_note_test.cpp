// What the dialogs' text fields say of a text they will store: where a NUL
// byte ends it, and a long text shown by its start. The "Change to" note
// judges the text a cell keeps, not what followed its NUL.

#include <gtest/gtest.h>

#include <string>

#include "griddata/editing/change_all.h"
#include "griddata/editing/field_note.h"
#include "griddata/prx448_core.h"

using namespace griddata;

TEST(FieldNote, ANulByteIsSaidWithThePartKept) {
  const struct {
    std::string text;
    std::string note;
  } cases[] = {
      {std::string("x\0y", 3), "The text ends at its NUL byte: x."},
      {std::string("\0y", 2), "The text ends at its NUL byte: (empty)."},
      {std::string("a b\0\0", 5), "The text ends at its NUL byte: a\xE2\x90\xA3" "b."},
      {"xy", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(NulEndNote(c.text), c.note) << c.text;
}

TEST(FieldNote, ALongTextIsShownByItsStartWithoutHalvingACharacter) {
  EXPECT_EQ(NoteText(std::string(kNoteTextBytes, 'a')), std::string(kNoteTextBytes, 'a'));
  EXPECT_EQ(NoteText(std::string(1 << 20, 'a')), std::string(kNoteTextBytes, 'a') + "\u2026");
  // "é" is two bytes: the one that would be cut in two is left out whole.
  std::string text = "z";
  while (text.size() < kNoteTextBytes + 10) text += "\xC3\xA9";
  EXPECT_EQ(NoteText(text), text.substr(0, kNoteTextBytes - 1) + "\u2026");
}

TEST(FieldNote, StillBadNoteJudgesTheTextUpToItsNul) {
  Tprx448Core core;
  core.InitGridData();
  EXPECT_EQ(StillBadNote(core.CheckedColumns(), 1, std::string("x\0y", 3)),
            "x would still be bad: Not allowed: column 1 must be exactly MA, CA or NY.");
  EXPECT_EQ(StillBadNote(core.CheckedColumns(), 1, std::string("MA\0y", 4)), "");
  EXPECT_EQ(StillBadNote(core.CheckedColumns(), 2, std::string("Boston\0" "0123456789", 17)), "");
  EXPECT_EQ(StillBadNote(core.CheckedColumns(), 2, std::string(100, 'q')),
            std::string(kNoteTextBytes, 'q') + "\u2026 would still be bad: Too long: 100 bytes; column 2 holds at most 10.");
}
