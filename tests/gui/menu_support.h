#pragma once
// Helpers of the tests that open a popup menu: catching the menu while it is
// open, its items by their words, and choosing one with a real click.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QString>
#include <QTest>
#include <QTimer>
#include <functional>

// An item's words without its underlined-letter mark: "Cu&t" reads "Cut".
inline QString MenuWords(const QAction* action) {
  QString words;
  const QString text = action->text();
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'&' && i + 1 < text.size()) ++i;
    words += text[i];
  }
  return words;
}

// Runs `open`, which opens a popup menu, and hands the menu to `inMenu` while
// it is open; `inMenu` closes it. False if no menu opened.
inline bool WithMenu(const std::function<void()>& open, const std::function<void(QMenu*)>& inMenu) {
  bool seen = false;
  QTimer poll;
  poll.setInterval(5);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr || seen) return;
    seen = true;
    inMenu(menu);
  });
  poll.start();
  open();
  poll.stop();
  return seen;
}

inline QAction* MenuItem(QMenu* menu, const QString& words) {
  for (QAction* a : menu->actions())
    if (!a->isSeparator() && MenuWords(a) == words) return a;
  ADD_FAILURE() << "no item " << words.toStdString();
  return nullptr;
}

inline void ChooseItem(QMenu* menu, const QString& words) {
  QAction* a = MenuItem(menu, words);
  if (a == nullptr) {
    menu->close();
    return;
  }
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
}
