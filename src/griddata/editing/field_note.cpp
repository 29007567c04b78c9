#include "griddata/editing/field_note.h"

#include "griddata/checks/visible_text.h"
#include "griddata/storage/string_grid.h"

namespace griddata {

std::string NoteText(std::string_view text) {
  if (text.size() <= kNoteTextBytes) return VisibleText(text);
  size_t end = kNoteTextBytes;
  // Back to the first byte of a UTF-8 sequence, so no character is halved.
  for (size_t back = 0; back < 3 && end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80; ++back) {
    --end;
  }
  return VisibleText(text.substr(0, end)) + "\u2026";
}

std::string NulEndNote(std::string_view text) {
  const std::string_view kept = CutAtNul(text);
  if (kept.size() == text.size()) return {};
  return "The text ends at its NUL byte: " + NoteText(kept) + ".";
}

}  // namespace griddata
