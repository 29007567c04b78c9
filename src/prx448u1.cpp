#include "prx448u1.h"

Tprx448f1* prx448f1 = nullptr;

Tprx448f1::Tprx448f1(QWidget* parent) : QWidget(parent) { InitGridData(); }
