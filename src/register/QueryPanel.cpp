/*
 * Builds the register's side query panel. It holds a group of radio-selected search fields, area
 * and date ranges with the query and archive buttons, a paging group with its position label, and
 * two buttons below. The owner reads and connects the widgets through their members, since no
 * signal is connected here; this file only gives them object names, limits and places. relayout
 * positions the three parts absolutely from the panel height.
 */
#include "register/QueryPanel.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "widgets/NamedControl.h"
#include "store/Texts.h"

namespace {

QDateEdit *dateBox(const QString &name, QDate today, QWidget *parent)
{
    auto *box = new QDateEdit(today, parent);
    box->setObjectName(name);
    box->setCalendarPopup(true);
    // As every other date of the program reads: 2026年3月5日.
    box->setDisplayFormat(QStringLiteral("yyyy年M月d日"));
    return box;
}

} // namespace

QueryPanel::QueryPanel(QDate today, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("外形框1"));
    // relayout computes every width from this same panelWidth.
    setFixedWidth(panelWidth);
    setAutoFillBackground(true);

    queryGroup = new QGroupBox(QStringLiteral("发证数据查询"), this);
    queryGroup->setObjectName(QStringLiteral("发证数据查询"));
    auto *grid = new QGridLayout(queryGroup);
    grid->setContentsMargins(6, 8, 6, 6);
    grid->setVerticalSpacing(3);
    grid->setHorizontalSpacing(4);

    int row = 0;
    // The lambda advances row, so the call order sets the grid rows: 许可证号 is row 0 and 范围备注 row 6.
    // Each radio is named after its label, and each box spans columns 1 and 2.
    const auto textRow = [&](QRadioButton *&radio, QLineEdit *&box, const QString &label, const QString &name) {
        radio = new QRadioButton(label, queryGroup);
        radio->setObjectName(label);
        box = namedEdit(name, queryGroup);
        box->setMaxLength(kSearchBoxLength);
        grid->addWidget(radio, row, 0);
        grid->addWidget(box, row, 1, 1, 2);
        ++row;
    };
    textRow(licenceNumberRadio, licenceNumberEdit, QStringLiteral("许可证号："), QStringLiteral("编辑框2"));
    textRow(unitNameRadio, unitNameEdit, QStringLiteral("单位名称："), QStringLiteral("编辑框3"));
    textRow(addressRadio, addressEdit, QStringLiteral("经营地址："), QStringLiteral("编辑框4"));
    textRow(legalPersonRadio, legalPersonEdit, QStringLiteral("法定代表："), QStringLiteral("编辑框5"));
    textRow(categoryRadio, categoryEdit, QStringLiteral("发证类别："), QStringLiteral("编辑框6"));
    textRow(issueKindRadio, issueKindEdit, QStringLiteral("发证备注："), QStringLiteral("编辑框7"));
    textRow(scopeNoteRadio, scopeNoteEdit, QStringLiteral("范围备注："), QStringLiteral("编辑框10"));

    areaRadio = new QRadioButton(QStringLiteral("营业面积："), queryGroup);
    areaRadio->setObjectName(QStringLiteral("营业面积："));
    areaSignCombo = new QComboBox(queryGroup);
    areaSignCombo->setObjectName(QStringLiteral("组合框1"));
    areaSignCombo->addItems({QStringLiteral(" >"), QStringLiteral(" <"), QStringLiteral(" =")});
    // Index -1 leaves no sign chosen at the start.
    areaSignCombo->setCurrentIndex(-1);
    areaSignCombo->setFixedWidth(48);
    // Unlike the text rows, the area box gets no maximum length.
    areaEdit = namedEdit(QStringLiteral("编辑框11"), queryGroup);
    grid->addWidget(areaRadio, row, 0);
    grid->addWidget(areaSignCombo, row, 1);
    grid->addWidget(areaEdit, row, 2);
    ++row;

    // Each date range takes two grid rows, the second carrying a right-aligned 至 label; the issue
    // dates sit in rows 8 and 9, the validity dates in rows 10 and 11.
    const auto dateRows = [&](QRadioButton *&radio, QDateEdit *&from, QDateEdit *&to, const QString &label,
                              const QString &fromName, const QString &toName) {
        radio = new QRadioButton(label, queryGroup);
        radio->setObjectName(label);
        from = dateBox(fromName, today, queryGroup);
        to = dateBox(toName, today, queryGroup);
        grid->addWidget(radio, row, 0);
        grid->addWidget(from, row, 1, 1, 2);
        ++row;
        auto *toLabel = new QLabel(QStringLiteral("至"), queryGroup);
        toLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(toLabel, row, 0);
        grid->addWidget(to, row, 1, 1, 2);
        ++row;
    };
    dateRows(issueDateRadio, issueFromDate, issueToDate, QStringLiteral("发证时间："), QStringLiteral("日期框1"),
             QStringLiteral("日期框2"));
    dateRows(validityRadio, validFromDate, validToDate, QStringLiteral("有效期间："), QStringLiteral("日期框3"),
             QStringLiteral("日期框4"));

    queryButton = namedControl<QPushButton>(QStringLiteral("点击查询"), queryGroup);
    expiredButton = namedControl<QPushButton>(QStringLiteral("显示过期数据"), queryGroup);
    grid->addWidget(queryButton, row, 0);
    grid->addWidget(expiredButton, row, 1, 1, 2);
    ++row;
    renewalArchiveButton = namedControl<QPushButton>(QStringLiteral("延续前数据"), queryGroup);
    changeArchiveButton = namedControl<QPushButton>(QStringLiteral("变更前数据"), queryGroup);
    cancellationArchiveButton = namedControl<QPushButton>(QStringLiteral("注销前数据"), queryGroup);
    auto *archives = new QHBoxLayout;
    archives->setSpacing(3);
    archives->addWidget(renewalArchiveButton);
    archives->addWidget(changeArchiveButton);
    archives->addWidget(cancellationArchiveButton);
    grid->addLayout(archives, row, 0, 1, 3);
    ++row;

    auto *rowsLabel = new QLabel(QStringLiteral("每页显示行数"), queryGroup);
    rowsPerPageEdit = namedEdit(QStringLiteral("每页显示行数"), queryGroup);
    rowsPerPageEdit->setFixedWidth(48);
    refreshButton = namedControl<QPushButton>(QStringLiteral("刷新数据"), queryGroup);
    auto *rowsLine = new QHBoxLayout;
    rowsLine->addWidget(rowsLabel);
    rowsLine->addWidget(rowsPerPageEdit);
    rowsLine->addWidget(refreshButton);
    grid->addLayout(rowsLine, row, 0, 1, 3);
    ++row;
    // Row 15 stays empty and takes the spare height, keeping the controls at the top; column 2
    // stretches so the edit boxes widen.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(2, 1);

    pagingGroup = new QGroupBox(QStringLiteral("表格内容分页显示"), this);
    pagingGroup->setObjectName(QStringLiteral("表格内容分页显示"));
    auto *paging = new QGridLayout(pagingGroup);
    firstPageButton = namedControl<QPushButton>(QStringLiteral("首页"), pagingGroup);
    previousPageButton = namedControl<QPushButton>(QStringLiteral("上一页"), pagingGroup);
    nextPageButton = namedControl<QPushButton>(QStringLiteral("下一页"), pagingGroup);
    lastPageButton = namedControl<QPushButton>(QStringLiteral("末页"), pagingGroup);
    paging->addWidget(firstPageButton, 0, 0);
    paging->addWidget(previousPageButton, 0, 1);
    paging->addWidget(nextPageButton, 1, 0);
    paging->addWidget(lastPageButton, 1, 1);
    // Where the grid stands in the result, just above the buttons that move it.
    pagePositionLabel = new QLabel(this);
    pagePositionLabel->setObjectName(QStringLiteral("分页位置"));
    pagePositionLabel->setAlignment(Qt::AlignCenter);

    // These two buttons sit in no layout, and relayout alone places them.
    leaveQueryButton = namedControl<QPushButton>(QStringLiteral("退出查询"), this);
    hideButton = namedControl<QPushButton>(QStringLiteral("隐藏"), this);
}

// For a height of 700, the paging group spans y 500 to 584, the label sits at 481, the query group
// is 480 high and the buttons start at 590, 6 px below the paging group. Below a height of 220 the
// query group's height is held at 0.
void QueryPanel::relayout(int height)
{
    const int margin = 4;
    const int inner = panelWidth - 2 * margin;
    const int pagingTop = height - 200;
    pagingGroup->setGeometry(margin, pagingTop, inner, 84);
    pagePositionLabel->setGeometry(margin, pagingTop - 19, inner, 18);
    queryGroup->setGeometry(margin, 0, inner, qMax(0, pagingTop - 20));
    const int buttonsTop = height - 110;
    // The two buttons split the inner width with one margin between them, so the second starts at
    // margin + half + margin.
    const int half = (inner - margin) / 2;
    leaveQueryButton->setGeometry(margin, buttonsTop, half, 32);
    hideButton->setGeometry(2 * margin + half, buttonsTop, half, 32);
}
