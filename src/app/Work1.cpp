#include "app/Work1.h"

TForm1::TForm1(QWidget* parent) : QMainWindow(parent)
{
    setObjectName("TForm1");
    BuildUi();
}

void TForm1::BuildUi()
{
    resize(728, 525);
}
