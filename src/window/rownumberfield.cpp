#include "window/rownumberfield.h"

#include <QLineEdit>

RowNumberField::RowNumberField(QWidget* parent) : QSpinBox(parent) {
  // Only the user's own edits: a value set or stepped shows its own text.
  connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) { typed_ = text; });
}

QString RowNumberField::TypedText() const { return typed_ ? *typed_ : lineEdit()->text(); }

void RowNumberField::ShowTyped(const QString& text) {
  lineEdit()->setText(text);
  typed_ = text;
  selectAll();
}

void RowNumberField::SetRow(int row) {
  typed_.reset();
  setValue(row);
  selectAll();
}

QValidator::State RowNumberField::validate(QString& text, int& pos) const {
  const QValidator::State state = QSpinBox::validate(text, pos);
  // Not refused: a text that is no row, or past the last row, stays for the
  // box to answer.
  return state == QValidator::Invalid ? QValidator::Intermediate : state;
}

void RowNumberField::stepBy(int steps) {
  typed_.reset();
  QSpinBox::stepBy(steps);
}
