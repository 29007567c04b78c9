#pragma once
// Change All of the Bad values dialog: bad cells holding a text get a new
// one, every cell of the rows shown at once, as one step of the edit
// history. The cells are found first, in one pass over the bad cells, and
// only then written, since each write is checked again at once and changes
// the verdicts the pass walks.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "griddata/checks/bad_texts.h"
#include "griddata/checks/checked_columns.h"
#include "griddata/checks/verdict_store.h"
#include "griddata/editing/edit_history.h"
#include "griddata/editing/row_map.h"
#include "griddata/storage/string_grid.h"

namespace griddata {

// Every bad cell of column `col` holding exactly `from` gets `to`, up to
// its first NUL byte, as a cell keeps it.
struct TextChange {
  int32_t col = 0;
  std::string from;
  std::string to;
};

// For Change All Suggested: one change for each entry of the table whose
// column's check suggests a text for it, in the table's order.
std::vector<TextChange> SuggestedChanges(const BadTextTable& table, const CheckTable& checks);

// Writes the changes into the bad cells of the rows `shown` shows, in
// reading order, telling `written` (if set) of each cell at once, e.g. to
// check it again; returns what each changed cell held and holds now, for the
// edit history. Should a write fail (out of memory, or an error from
// `written`), the cells written so far get their texts back, `written` is
// told again, and the error goes on.
std::vector<CellChange> ChangeBadTexts(StringGrid& grid, const VerdictStore& verdicts, const RowMap& shown,
                                       const std::vector<TextChange>& changes,
                                       const std::function<void(const CellChange&)>& written = {});

// What the changed cells move in a table counted before the change: each
// cell's old text one fewer, its new text one more if the cell is still bad
// (`verdicts` checked again after the change); with these, AdjustAll leaves
// the table as a fresh count would. Every changed cell was a counted bad
// cell, as ChangeBadTexts only writes those.
std::vector<BadTextTable::Delta> TableDeltas(const std::vector<CellChange>& changed, const VerdictStore& verdicts);

// Before a change to `to` in column `col`: "MX would still be bad: Not
// allowed: column 1 must be exactly MA, CA or NY.", or empty when `to`
// passes (or no check reaches the column). `to` is judged and shown as a
// cell keeps it, up to its first NUL byte; a long one is shown cut
// (NoteText, field_note.h).
std::string StillBadNote(const CheckTable& checks, int32_t col, std::string_view to);

}  // namespace griddata
