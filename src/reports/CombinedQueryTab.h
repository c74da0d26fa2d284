#pragma once

#include <QWidget>

#include <array>
#include <optional>

#include "reports/CombinedQuery.h"

class AppContext;
class LazyGrid;
class QCheckBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

// The tab "综合查询" of StatisticsWindow: the licences in force that meet the ticked criteria, in a lazy list (an
// empty query lists every licence in force). Each value criterion has a check box and an edit box; ticking the box
// opens the shared choice list 列表框项目 beside it, whose double click fills that edit box.
class CombinedQueryTab : public QWidget
{
    Q_OBJECT
public:
    explicit CombinedQueryTab(AppContext &context, QWidget *parent = nullptr);

    LazyGrid *grid() const { return m_grid; }
    QListWidget *choiceList() const { return m_list; }
    QCheckBox *checkBox(Criterion criterion) const { return m_checks[static_cast<size_t>(criterion)]; }
    QLineEdit *editBox(Criterion criterion) const { return m_edits[static_cast<size_t>(criterion)]; }

    // The criteria as the boxes hold them now.
    CombinedCriteria criteria() const;

    // "查询" while this tab is shown. Logs the query once it has run; a statement the engine refuses shows its
    // message and leaves only the header row.
    void runQuery();
    // A click on a value criterion's check box.
    void criterionClicked(Criterion criterion, bool checked);
    // A double click in the choice list.
    void pickChoice(QListWidgetItem *item);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    AppContext &m_context;
    std::array<QCheckBox *, kCriteria> m_checks{};
    std::array<QLineEdit *, kCriteria> m_edits{};
    QCheckBox *m_issuePeriod = nullptr;
    QDateEdit *m_issueFirst = nullptr;
    QDateEdit *m_issueLast = nullptr;
    QCheckBox *m_validity = nullptr;
    QDateEdit *m_validFirst = nullptr;
    QDateEdit *m_validLast = nullptr;
    QListWidget *m_list = nullptr;
    LazyGrid *m_grid = nullptr;
    // The criterion whose box was ticked last: the one a pick fills.
    std::optional<Criterion> m_remembered;
};
