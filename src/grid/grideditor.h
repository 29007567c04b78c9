#pragma once
// The grid's in-place cell editor: a one-line editor laid over the current
// cell, whether an edit is open or closing, and the keys it acts on. It knows
// no grid. The grid widget hands it the cell's text and rectangle, and hears
// through its signals what the user typed and where the edit is to go.

#include <QObject>
#include <QRect>
#include <QString>
#include <functional>
#include <string_view>

class QFont;
class QKeyEvent;
class QLineEdit;
class QWidget;

class GridEditor : public QObject {
  Q_OBJECT

 public:
  // Where the current cell goes as the edit closes.
  enum class Move { None, Left, Right, Up, Down, PageUp, PageDown };
  Q_ENUM(Move)

  // The editor is a child of `viewport`; `grid` is the control that takes
  // the focus back as an edit closes.
  GridEditor(QWidget* grid, QWidget* viewport);
  ~GridEditor() override;

  QLineEdit* LineEdit() const { return line_; }
  bool IsOpen() const { return open_; }
  bool IsClosing() const { return closing_; }
  void SetFont(const QFont& font);

  // Whether the editor holds `text` whole: opened on a longer text it would
  // cut the cell short at the first keystroke.
  bool CanHold(const QString& text) const;
  // Opens on a cell's text over the cell's rectangle, the whole text
  // selected and the focus in the editor. Setting the text is no edit.
  void Open(const QString& text, const QRect& cellRect);
  // The editor lies on the cell's rectangle shrunk by one pixel.
  void Place(const QRect& cellRect);
  // Puts a cell's stored text back into the open editor, unless it holds
  // that text already: the check after each keystroke writes back the text
  // just typed, and setting it again would put the caret at the end and
  // clear the undo history. No edit either.
  void Reload(std::string_view cell);
  // Closes the open edit: `lastText` hears the editor's text while the edit
  // is still closing, then the editor hides. With `takeFocus` the grid takes
  // the focus first, so that hiding the focused editor does not pass it on.
  void Close(bool takeFocus, const std::function<void(const QString&)>& lastText);
  // Hides the editor without a word: the grid has gone or holds no cells.
  void Drop();

 signals:
  // Each change of the text the user makes while the edit is open.
  void textEdited(const QString& text);
  // A key closes the edit and moves the current cell.
  void closeAsked(GridEditor::Move move);
  // Alt+Enter or Ctrl+Enter: the text into every cell of the block.
  void fillAsked();
  // Tab or Shift+Tab: the edit closes and the focus goes on from the grid.
  void tabAsked(bool next);
  // The focus has gone to another control (not another window nor a popup):
  // the edit closes in place. `clickOnGrid` when a click on the grid took it.
  void focusLeft(bool clickOnGrid);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool Key(QKeyEvent* event);
  void SetTextQuietly(const QString& text);

  QWidget* grid_;
  QLineEdit* line_;
  bool open_ = false;
  bool closing_ = false;
  bool reloading_ = false;
};
