#pragma once

#include <QDialog>

#include <optional>

#include "context/RegisterRefresh.h"
#include "register/BatchCancelQuery.h"

class AppContext;
class LazyGrid;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;

// "批量注销": finds licences by unit name, licence number and a validity date, or lists those whose validity has
// ended, and cancels the rows the user selects, all of them or none.
class BatchCancelWindow : public QDialog
{
    Q_OBJECT
public:
    BatchCancelWindow(AppContext &context, RegisterRefresh refresh, QWidget *parent = nullptr);

    LazyGrid *grid() const { return m_grid; }

    // The buttons.
    void startQuery();
    void clearConditions();
    void showOverdue();
    void cancelSelected();

    // The conditions as the controls hold them.
    BatchCancelCriteria criteria() const;

private:
    // Shows the rows of the query in the grid and the count in 标签3.
    void list(const RowQuery &query);

    AppContext &m_context;
    RegisterRefresh m_refresh;
    QLineEdit *m_unitName = nullptr;
    QLineEdit *m_licenceNumber = nullptr;
    QRadioButton *m_startDate = nullptr;
    QRadioButton *m_endDate = nullptr;
    QComboBox *m_comparison = nullptr;
    QDateEdit *m_firstDate = nullptr;
    QDateEdit *m_secondDate = nullptr;
    QDateEdit *m_cancellationDate = nullptr;
    QLabel *m_count = nullptr;
    LazyGrid *m_grid = nullptr;
    // The statement of the last "开始查询" that could build one; used again when the conditions give none.
    std::optional<RowQuery> m_keptQuery;
};

// Opens BatchCancelWindow modally from the main window.
void openBatchCancel(AppContext &context, RegisterRefresh refresh, QWidget *mainWindow);
