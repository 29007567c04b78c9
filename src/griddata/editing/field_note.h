#pragma once
// What a text field of the dialogs says about the text it will store: a cell
// keeps a text only up to its first NUL byte, and a field holding one says
// so, with the part that is kept, rather than let the rest go unseen.

#include <cstddef>
#include <string>
#include <string_view>

namespace griddata {

// "The text ends at its NUL byte: x." for a text holding a NUL byte, with
// the part before it shown (NoteText); empty for a text without one.
std::string NulEndNote(std::string_view text);

// A text as a note line shows it: VisibleText of at most its first
// kNoteTextBytes bytes (cut at a character's start), with "…" after a cut.
// A note of a text of megabytes would lay out for seconds and say no more.
inline constexpr size_t kNoteTextBytes = 80;
std::string NoteText(std::string_view text);

}  // namespace griddata
