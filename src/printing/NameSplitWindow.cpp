/*
 * Builds a modal dialog in which the unit name stored in nameSplitUnitName is shown read-only
 * above two editable lines: the first starts with the whole name and the second starts empty. The
 * dialog talks to its caller only through state.nameSplitLines. The constructor clears it, accept
 * fills it with the two line texts, and reject clears it again, so an empty list afterwards means
 * the user did not confirm.
 */
#include "printing/NameSplitWindow.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "context/AppContext.h"

NameSplitWindow::NameSplitWindow(AppContext &context, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
{
    setWindowTitle(QStringLiteral("单位名称打印分行设计"));
    const QString unitName = context.state.nameSplitUnitName;
    // Cleared as soon as the window is built, so any way of leaving other than 确定 finds the list
    // empty, even a leftover from an earlier split.
    context.state.nameSplitLines.clear();

    auto *before = new QGroupBox(QStringLiteral("分行前单位名称"), this);
    before->setObjectName(QStringLiteral("分行前单位名称"));
    m_reference = new QPlainTextEdit(unitName, before);
    m_reference->setObjectName(QStringLiteral("编辑框单位名称"));
    m_reference->setReadOnly(true);
    m_reference->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With the horizontal scroll bar off, a long name wraps. The box is two text lines high plus
    // 12 pixels for frame and margins, so a name that wraps once is fully visible.
    m_reference->setFixedHeight(m_reference->fontMetrics().lineSpacing() * 2 + 12);
    auto *beforeLayout = new QHBoxLayout(before);
    beforeLayout->addWidget(new QLabel(QStringLiteral("单位名称："), before), 0, Qt::AlignTop);
    beforeLayout->addWidget(m_reference, 1);

    auto *lines = new QGroupBox(this);
    // Prefilled with the whole name, so pressing 确定 at once prints it on the first line and leaves
    // the second line empty.
    m_firstLine = new QLineEdit(unitName, lines);
    m_firstLine->setObjectName(QStringLiteral("编辑框一行"));
    m_secondLine = new QLineEdit(lines);
    m_secondLine->setObjectName(QStringLiteral("编辑框二行"));
    auto *linesLayout = new QGridLayout(lines);
    linesLayout->addWidget(new QLabel(QStringLiteral("单位名称（一行）"), lines), 0, 0);
    linesLayout->addWidget(m_firstLine, 0, 1);
    linesLayout->addWidget(new QLabel(QStringLiteral("单位名称（二行）"), lines), 1, 0);
    linesLayout->addWidget(m_secondLine, 1, 1);

    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("确定"));
    ok->setDefault(true);
    auto *back = new QPushButton(QStringLiteral("返回"), this);
    back->setObjectName(QStringLiteral("返回"));
    connect(ok, &QPushButton::clicked, this, &NameSplitWindow::accept);
    connect(back, &QPushButton::clicked, this, &NameSplitWindow::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(back);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(before);
    layout->addWidget(lines);
    layout->addLayout(buttons);
    resize(460, sizeHint().height());
}

void NameSplitWindow::accept()
{
    // Both texts are stored even when empty, so the list holds two entries whenever 确定 was
    // pressed.
    m_context.state.nameSplitLines = {m_firstLine->text(), m_secondLine->text()};
    QDialog::accept();
}

void NameSplitWindow::reject()
{
    m_context.state.nameSplitLines.clear();
    QDialog::reject();
}
