#pragma once

#include <QDate>
#include <QWidget>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The query panel at the right of the register (外形框1): the query group with its criteria, the page size,
// the paging group and the two buttons at its foot.
class QueryPanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int panelWidth = 264;

    // The date boxes open on `today`, the office clock's date.
    explicit QueryPanel(QDate today, QWidget *parent = nullptr);

    // Lays the groups out for a panel of the given height.
    void relayout(int height);

    QGroupBox *queryGroup;
    QRadioButton *licenceNumberRadio;       // "许可证号："
    QRadioButton *unitNameRadio;            // "单位名称："
    QRadioButton *addressRadio;             // "经营地址："
    QRadioButton *legalPersonRadio;         // "法定代表："
    QRadioButton *categoryRadio;            // "发证类别："
    QRadioButton *issueKindRadio;           // "发证备注："
    QRadioButton *scopeNoteRadio;           // "范围备注："
    QRadioButton *areaRadio;                // "营业面积："
    QRadioButton *issueDateRadio;           // "发证时间："
    QRadioButton *validityRadio;            // "有效期间："
    QLineEdit *licenceNumberEdit;           // 编辑框2
    QLineEdit *unitNameEdit;                // 编辑框3
    QLineEdit *addressEdit;                 // 编辑框4
    QLineEdit *legalPersonEdit;             // 编辑框5
    QLineEdit *categoryEdit;                // 编辑框6
    QLineEdit *issueKindEdit;               // 编辑框7
    QLineEdit *scopeNoteEdit;               // 编辑框10
    QComboBox *areaSignCombo;               // 组合框1
    QLineEdit *areaEdit;                    // 编辑框11
    QDateEdit *issueFromDate;               // 日期框1
    QDateEdit *issueToDate;                 // 日期框2
    QDateEdit *validFromDate;               // 日期框3
    QDateEdit *validToDate;                 // 日期框4
    QPushButton *queryButton;               // "点击查询"
    QPushButton *expiredButton;             // "显示过期数据"
    QPushButton *renewalArchiveButton;      // "延续前数据"
    QPushButton *changeArchiveButton;       // "变更前数据"
    QPushButton *cancellationArchiveButton; // "注销前数据"
    QLineEdit *rowsPerPageEdit;             // "每页显示行数"
    QPushButton *refreshButton;             // "刷新数据"

    QGroupBox *pagingGroup;          // "表格内容分页显示"
    QPushButton *firstPageButton;    // "首页"
    QPushButton *previousPageButton; // "上一页"
    QPushButton *nextPageButton;     // "下一页"
    QPushButton *lastPageButton;     // "末页"
    QLabel *pagePositionLabel;       // "第 N 页／共 M 页，共 K 条"

    QPushButton *leaveQueryButton; // "退出查询"
    QPushButton *hideButton;       // "隐藏"
};
