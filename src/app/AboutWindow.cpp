/*
 * Builds the "关于本系统" dialog: a picture read from the image folder, a bold title, a centred credit
 * and a row of centred buttons. Only "确定" is connected, and it closes the dialog with accept.
 */
#include "app/AboutWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "context/AppContext.h"

AboutWindow::AboutWindow(AppContext &context, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("关于本系统"));
    auto *layout = new QVBoxLayout(this);

    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("图片框1"));
    picture->setFixedSize(480, 160);
    // A missing or unreadable bt.jpg gives a null pixmap, and the label then stays empty at its
    // fixed size.
    QPixmap pixmap(context.paths.imageFile(QStringLiteral("bt.jpg")));
    if (!pixmap.isNull())
        picture->setPixmap(pixmap.scaled(picture->size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
    layout->addWidget(picture, 0, Qt::AlignHCenter);

    auto *title = new QLabel(QStringLiteral("Veskaro2014"), this);
    QFont titleFont(QStringLiteral("黑体"), 22);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);

    auto *credit = new QLabel(QStringLiteral("餐饮服务许可证管理系统\n版本 1.0\n"
                                             "为县级食品药品监督管理局许可科室编写"),
                              this);
    credit->setAlignment(Qt::AlignCenter);
    layout->addWidget(credit);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *thanks = new QPushButton(QStringLiteral("谢谢使用"), this);
    thanks->setObjectName(QStringLiteral("谢谢使用"));
    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("确定"));
    // As the default button, "确定" takes the Enter key.
    ok->setDefault(true);
    buttons->addWidget(thanks);
    buttons->addWidget(ok);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}
