#pragma once
#include <QWidget>

#include "griddata/prx448_core.h"

class Tprx448f1 : public QWidget, public griddata::Tprx448Core {
  Q_OBJECT
 public:
  explicit Tprx448f1(QWidget* parent = nullptr);
};

extern Tprx448f1* prx448f1;
