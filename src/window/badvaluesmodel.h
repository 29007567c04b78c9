#pragma once
// The Bad values dialog's table as a Qt model: one row per distinct bad text
// (griddata/checks/bad_texts.h) with its column, the text made visible, the
// number of cells, the reason and the suggestion. Only the rows in view are
// asked for their reason and suggestion, so a table of a million texts holds
// nothing but the texts and their counts.
//
// A recount resets the model; one cell's change moves one row, with the
// model's move signals, so that the selection stays on the texts it was on.

#include <QAbstractTableModel>
#include <cstdint>
#include <string_view>
#include <vector>

#include "griddata/checks/bad_texts.h"
#include "griddata/checks/checked_columns.h"

class BadValuesModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { kColumn, kText, kCells, kReason, kSuggestion, kColumns };

  explicit BadValuesModel(QObject* parent = nullptr);

  void Recount(const griddata::StringGrid& grid, const griddata::VerdictStore& verdicts,
               const griddata::CheckTable& checks, const griddata::RowMap& shown);
  void Clear();
  // One cell more (1) or fewer (-1) holding `text` in `col`.
  void Adjust(int32_t col, std::string_view text, int64_t delta);
  // Many counts at once, after a change of many cells: up to kRowByRowTexts
  // texts row by row, more by making the table anew.
  static constexpr size_t kRowByRowTexts = 64;
  void AdjustAll(const std::vector<griddata::BadTextTable::Delta>& deltas);

  const griddata::BadTextTable& Table() const { return table_; }
  const griddata::CheckTable& Checks() const { return checks_; }
  const griddata::BadText& Entry(int row) const { return table_.At(static_cast<size_t>(row)); }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  griddata::BadTextTable table_;
  griddata::CheckTable checks_;
};
