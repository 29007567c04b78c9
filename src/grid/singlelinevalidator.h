#pragma once
// Keeps a QLineEdit to one line, as a native single-line box does: text that
// is pasted or dropped into it is cut at its first CR or LF. A QLineEdit by
// itself takes line breaks in, and a cell holding one is written as two lines.
// Nor does it keep half a character that its length limit cut off.

#include <QValidator>

class SingleLineValidator : public QValidator {
  Q_OBJECT
 public:
  using QValidator::QValidator;
  // The edit box's text after an insertion, with the caret at the end of the
  // inserted text: the inserted part from its first line break on is dropped,
  // and so is the first half of a surrogate pair just before the caret.
  State validate(QString& input, int& pos) const override;
};
