#include "window/nulnote.h"

#include <QEvent>
#include <QLineEdit>

#include "grid/editortext.h"
#include "griddata/editing/field_note.h"

QString NulEndNoteOf(const QString& fieldText) {
  // Most texts hold no NUL: the note is made only for one that does.
  if (!fieldText.contains(QChar(u'\0'))) return {};
  return QString::fromStdString(griddata::NulEndNote(CellBytesOf(fieldText)));
}

NulNote::NulNote(QLineEdit* field, QWidget* parent) : QLabel(parent), field_(field) {
  setTextFormat(Qt::PlainText);
  setWordWrap(true);
  if (!field->objectName().isEmpty()) setObjectName(field->objectName() + QStringLiteral("NulNote"));
  connect(field, &QLineEdit::textChanged, this, &NulNote::Update);
  field->installEventFilter(this);
  Update();
}

bool NulNote::eventFilter(QObject* watched, QEvent* event) {
  if (watched == field_ && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)) {
    Update();
  }
  return QLabel::eventFilter(watched, event);
}

void NulNote::Update() {
  const QString note = NulEndNoteOf(field_->text());
  if (note != text()) setText(note);
  setVisible(!note.isEmpty() && !field_->isHidden());
}
