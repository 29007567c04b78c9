#include "window/fixpreviewmodel.h"

#include "grid/editortext.h"
#include "grid/groupedcount.h"
#include "griddata/checks/visible_text.h"

FixPreviewModel::FixPreviewModel(QObject* parent) : QAbstractTableModel(parent) {}

void FixPreviewModel::SetPlan(std::vector<griddata::FixLine> plan) {
  beginResetModel();
  lines_.clear();
  lines_.reserve(plan.size());
  for (griddata::FixLine& fix : plan) {
    const bool ticked = fix.suggested && !fix.to.empty();
    lines_.push_back({std::move(fix), std::nullopt, ticked});
  }
  endResetModel();
  emit ticksChanged();
}

bool FixPreviewModel::IsTicked(int row) const {
  return row >= 0 && row < rowCount() && lines_[static_cast<size_t>(row)].ticked;
}

const std::string& FixPreviewModel::To(int row) const {
  const Line& line = lines_.at(static_cast<size_t>(row));
  return line.typed ? *line.typed : line.fix.to;
}

bool FixPreviewModel::SetTicked(int row, bool ticked) {
  if (row < 0 || row >= rowCount()) return false;
  if (ticked && To(row).empty()) return false;  // nothing to change to
  Line& line = lines_[static_cast<size_t>(row)];
  if (line.ticked != ticked) {
    line.ticked = ticked;
    LineChanged(row);
  }
  return true;
}

void FixPreviewModel::SetTypedTo(int row, std::string to) {
  if (row < 0 || row >= rowCount()) return;
  Line& line = lines_[static_cast<size_t>(row)];
  line.ticked = !to.empty();
  line.typed = std::move(to);
  LineChanged(row);
}

void FixPreviewModel::LineChanged(int row) {
  emit dataChanged(index(row, kColumn), index(row, kTo));
  emit ticksChanged();
}

std::vector<std::pair<griddata::FixLine, std::string>> FixPreviewModel::Chosen() const {
  std::vector<std::pair<griddata::FixLine, std::string>> chosen;
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].ticked) chosen.emplace_back(lines_[i].fix, To(static_cast<int>(i)));
  }
  return chosen;
}

int64_t FixPreviewModel::TickedLines() const {
  int64_t n = 0;
  for (const Line& line : lines_) n += line.ticked ? 1 : 0;
  return n;
}

int64_t FixPreviewModel::TickedCells() const {
  int64_t n = 0;
  for (const Line& line : lines_) n += line.ticked ? line.fix.cells : 0;
  return n;
}

std::vector<griddata::FixLine> FixPreviewModel::LinesAt(const std::vector<int>& rows) const {
  std::vector<griddata::FixLine> out;
  for (int row : rows) {
    if (row < 0 || row >= rowCount()) continue;
    out.push_back(lines_[static_cast<size_t>(row)].fix);
    out.back().to = To(row);
  }
  return out;
}

int FixPreviewModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

int FixPreviewModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant FixPreviewModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const Line& line = lines_[static_cast<size_t>(index.row())];
  if (role == Qt::CheckStateRole && index.column() == kColumn) return line.ticked ? Qt::Checked : Qt::Unchecked;
  if (role == Qt::TextAlignmentRole) {
    return index.column() == kColumn || index.column() == kCells ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                                                 : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
  }
  const std::string& to = To(index.row());
  if (role == Qt::EditRole && index.column() == kTo) return EditorTextOf(to);
  if (role != Qt::DisplayRole && role != Qt::ToolTipRole && role != Qt::AccessibleTextRole) return {};
  switch (index.column()) {
    case kColumn: return QString::number(line.fix.col);
    case kFrom: return QString::fromStdString(griddata::VisibleText(line.fix.from));
    case kTo: return to.empty() ? QString() : QString::fromStdString(griddata::VisibleText(to));
    case kCells: return GroupedCount(line.fix.cells);
    case kWhy: return QString::fromStdString(line.fix.why);
    default: return {};
  }
}

bool FixPreviewModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || index.row() >= rowCount()) return false;
  if (index.column() == kColumn && role == Qt::CheckStateRole) {
    return SetTicked(index.row(), value.toInt() == Qt::Checked);
  }
  if (index.column() == kTo && role == Qt::EditRole) {
    SetTypedTo(index.row(), CellBytesOf(value.toString()));
    return true;
  }
  return false;
}

Qt::ItemFlags FixPreviewModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  if (index.column() == kColumn) f |= Qt::ItemIsUserCheckable;
  if (index.column() == kTo) f |= Qt::ItemIsEditable;
  return f;
}

QVariant FixPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  switch (section) {
    case kColumn: return QStringLiteral("Column");
    case kFrom: return QStringLiteral("From");
    case kTo: return QStringLiteral("To");
    case kCells: return QStringLiteral("Cells");
    case kWhy: return QStringLiteral("Why");
    default: return {};
  }
}
