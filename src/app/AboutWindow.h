#pragma once

#include <QDialog>

class AppContext;

// "关于本系统": the program's picture, title, credit and version.
class AboutWindow : public QDialog
{
    Q_OBJECT
public:
    AboutWindow(AppContext &context, QWidget *parent = nullptr);
};
