#pragma once
// A note line under a text field whose text goes into cells: while the
// field holds a NUL byte it says what a cell keeps, "The text ends at its NUL
// byte: x." (griddata::NulEndNote); otherwise, and while the field is
// hidden, the line is hidden. A cell keeps a text only up to its first NUL,
// and what follows it would otherwise be lost without a word.

#include <QLabel>

class QLineEdit;

// The note for an edit box's text: empty for a text without a NUL.
QString NulEndNoteOf(const QString& fieldText);

class NulNote : public QLabel {
  Q_OBJECT

 public:
  // Follows `field`'s text and its showing and hiding.
  NulNote(QLineEdit* field, QWidget* parent);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Update();

  QLineEdit* field_;
};
