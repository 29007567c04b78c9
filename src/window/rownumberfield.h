#pragma once
// The Go to row box's field: a spin box (the arrow keys and buttons step
// through the rows) that keeps whatever the user types. A plain QSpinBox
// refuses each keystroke that would take it past its range, so that
// "99999999999999999999" in a grid of 50 rows leaves "9" without a word, and
// on Enter it puts its last valid value back over a text it cannot read;
// this one keeps the text as typed for the box to read whole and answer.

#include <QSpinBox>
#include <QString>
#include <optional>

class RowNumberField : public QSpinBox {
 public:
  explicit RowNumberField(QWidget* parent);

  // What the user last typed, as typed; the shown text when the value was
  // last set or stepped instead.
  QString TypedText() const;
  // Shows `text` (what TypedText() returned) again, selected, for the user to
  // correct.
  void ShowTyped(const QString& text);
  // Sets the value and forgets what was typed.
  void SetRow(int row);

  QValidator::State validate(QString& text, int& pos) const override;
  void stepBy(int steps) override;

 private:
  std::optional<QString> typed_;
};
