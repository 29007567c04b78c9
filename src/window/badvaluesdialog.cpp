#include "window/badvaluesdialog.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <algorithm>

#include "grid/editortext.h"
#include "grid/fieldlength.h"
#include "grid/singlelinevalidator.h"
#include "window/badvaluesmodel.h"

namespace {

QPushButton* MakeButton(QWidget* parent, const char* objectName, const QString& caption, const QString& name,
                        const QString& help) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromUtf8(objectName));
  button->setAccessibleName(name);
  button->setToolTip(help);
  button->setAccessibleDescription(help);
  button->setAutoDefault(false);  // Enter in the table or the field presses none of them
  return button;
}

}  // namespace

BadValuesDialog::BadValuesDialog(QWidget* parent, BadValuesModel* model) : QDialog(parent), model_(model) {
  setObjectName(QStringLiteral("badValuesDialog"));
  setWindowTitle(QStringLiteral("Bad values"));
  setModal(false);

  table_ = new QTableView(this);
  table_->setObjectName(QStringLiteral("badValuesTable"));
  table_->setModel(model_);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setTabKeyNavigation(false);
  table_->setWordWrap(false);
  table_->verticalHeader()->hide();
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->setAccessibleName(QStringLiteral("Bad values"));
  table_->setAccessibleDescription(
      QStringLiteral("One row for each bad text of a checked column: column, text, number of cells, reason and "
                     "suggested fix, the most frequent first. Enter goes to the next cell holding it."));
  table_->installEventFilter(this);
  table_->setColumnWidth(BadValuesModel::kColumn, 60);
  table_->setColumnWidth(BadValuesModel::kText, 140);
  table_->setColumnWidth(BadValuesModel::kCells, 80);
  table_->setColumnWidth(BadValuesModel::kReason, 320);
  table_->setMinimumSize(560, 220);

  countLine_ = new QLabel(this);
  countLine_->setObjectName(QStringLiteral("badValuesCount"));
  countLine_->setTextFormat(Qt::PlainText);

  changeTo_ = new QLineEdit(this);
  changeTo_->setObjectName(QStringLiteral("changeTo"));
  changeTo_->setValidator(new SingleLineValidator(changeTo_));
  changeTo_->setMaxLength(kCellTextFieldLength);
  changeTo_->setAccessibleName(QStringLiteral("Change to"));
  changeTo_->setAccessibleDescription(QStringLiteral("The text that Change All puts into the cells of the selected texts."));
  auto* changeLabel = new QLabel(QStringLiteral("Change &to:"), this);
  changeLabel->setBuddy(changeTo_);

  auto* changeAll = MakeButton(this, "changeAll", QStringLiteral("Change &All"), QStringLiteral("Change All"),
                               QStringLiteral("Every cell holding a selected text gets the text of Change to, as "
                                              "one step that Ctrl+Z in the grid undoes."));
  auto* changeSuggested =
      MakeButton(this, "changeAllSuggested", QStringLiteral("Change All &Suggested"),
                 QStringLiteral("Change All Suggested"),
                 QStringLiteral("Every text that has a suggestion gets it, in all its cells at once, as one step."));
  auto* showRows = MakeButton(this, "showRows", QStringLiteral("Show &Rows"), QStringLiteral("Show Rows"),
                              QStringLiteral("The grid shows only the rows holding a selected text."));
  auto* close = MakeButton(this, "close", QStringLiteral("Close"), QStringLiteral("Close"),
                           QStringLiteral("Closes this dialog (Escape)."));

  note_ = new QLabel(this);
  note_->setObjectName(QStringLiteral("badValuesNote"));
  note_->setTextFormat(Qt::PlainText);
  note_->setWordWrap(true);
  note_->hide();
  message_ = new QLabel(this);
  message_->setObjectName(QStringLiteral("badValuesMessage"));
  message_->setTextFormat(Qt::PlainText);
  message_->setWordWrap(true);
  message_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto* layout = new QGridLayout(this);
  layout->addWidget(table_, 0, 0, 1, 4);
  layout->addWidget(countLine_, 1, 0, 1, 4);
  layout->addWidget(changeLabel, 2, 0);
  layout->addWidget(changeTo_, 2, 1);
  layout->addWidget(changeAll, 2, 2);
  layout->addWidget(changeSuggested, 2, 3);
  layout->addWidget(note_, 3, 0, 1, 4);
  layout->addWidget(showRows, 4, 2);
  layout->addWidget(close, 4, 3);
  layout->addWidget(message_, 5, 0, 1, 4);
  layout->setColumnStretch(1, 1);
  layout->setRowStretch(0, 1);

  setTabOrder(table_, changeTo_);
  setTabOrder(changeTo_, changeAll);
  setTabOrder(changeAll, changeSuggested);
  setTabOrder(changeSuggested, showRows);
  setTabOrder(showRows, close);

  connect(changeAll, &QPushButton::clicked, this, &BadValuesDialog::changeAllRequested);
  connect(changeSuggested, &QPushButton::clicked, this, &BadValuesDialog::changeAllSuggestedRequested);
  connect(showRows, &QPushButton::clicked, this, &BadValuesDialog::showRowsRequested);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  connect(changeTo_, &QLineEdit::textEdited, this, &BadValuesDialog::changeToEdited);
  connect(table_, &QTableView::doubleClicked, this, &BadValuesDialog::nextCellRequested);
  connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            // Only the user's own choice moves the grid; a recount or a
            // row moved by an edit in the grid leaves it where it is.
            if (current.isValid() && table_->hasFocus()) emit currentRowChosen(current.row());
          });
}

void BadValuesDialog::Open() {
  if (!placed_) PlaceBesideParent();
  show();
  raise();
  activateWindow();
  table_->setFocus(Qt::ShortcutFocusReason);
  if (CurrentRow() < 0 && model_->rowCount() > 0) SelectOnly(0);
}

bool BadValuesDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == table_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::Copy)) {
      emit copyRequested();
      return true;
    }
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      emit nextCellRequested();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void BadValuesDialog::PlaceBesideParent() {
  placed_ = true;
  QWidget* window = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
  if (window == nullptr) return;
  adjustSize();
  const QRect frame = window->frameGeometry();
  const QScreen* screen = window->screen();
  const QRect room = screen != nullptr ? screen->availableGeometry() : QRect();
  const int height = frameGeometry().height();
  // Right of the window, its bottom at the window's, if the screen has room;
  // else over the window's bottom right corner.
  QPoint at(frame.right() + 8, std::max(frame.top(), frame.bottom() - height));
  if (room.isValid() && at.x() + frameGeometry().width() > room.right()) {
    at.setX(std::max(room.left(), frame.right() - frameGeometry().width() - 24));
    at.setY(std::max(room.top(), frame.bottom() - height - 24));
  }
  move(at);
}

std::string BadValuesDialog::ChangeToBytes() const { return CellBytesOf(changeTo_->text()); }

std::vector<int> BadValuesDialog::SelectedRows() const {
  std::vector<int> rows;
  for (const QModelIndex& index : table_->selectionModel()->selectedRows()) rows.push_back(index.row());
  std::sort(rows.begin(), rows.end());
  if (rows.empty() && CurrentRow() >= 0) rows.push_back(CurrentRow());
  return rows;
}

int BadValuesDialog::CurrentRow() const {
  const QModelIndex current = table_->selectionModel()->currentIndex();
  return current.isValid() ? current.row() : -1;
}

void BadValuesDialog::SelectOnly(int row) {
  QItemSelectionModel* selection = table_->selectionModel();
  if (row < 0 || row >= model_->rowCount()) {
    selection->clear();
    return;
  }
  selection->setCurrentIndex(model_->index(row, 0),
                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void BadValuesDialog::SetCountLine(const QString& text) {
  countLine_->setText(text);
  countLine_->setAccessibleName(text);
}
QString BadValuesDialog::CountLine() const { return countLine_->text(); }

void BadValuesDialog::SetNote(const QString& text) {
  note_->setText(text);
  note_->setVisible(!text.isEmpty());
}
QString BadValuesDialog::Note() const { return note_->text(); }

void BadValuesDialog::SetMessage(const QString& text) { message_->setText(text); }
QString BadValuesDialog::Message() const { return message_->text(); }
