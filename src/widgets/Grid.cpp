#include "widgets/Grid.h"

#include <QFont>
#include <QHelpEvent>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QToolTip>

namespace {

// Shows the whole text of a cut cell as the cell's tip; a cell shown whole has none.
class CutCellTips : public QObject
{
public:
    explicit CutCellTips(QTableView *view)
        : QObject(view)
        , m_view(view)
    {
        view->viewport()->installEventFilter(this);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::ToolTip)
            return false;
        const auto *help = static_cast<QHelpEvent *>(event);
        const QString text = Grid::cutCellText(m_view, help->pos());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, m_view->viewport(),
                               m_view->visualRect(m_view->indexAt(help->pos())));
        return true;
    }

private:
    QTableView *m_view;
};

} // namespace

QString Grid::cutCellText(const QTableView *view, const QPoint &at)
{
    const QModelIndex index = view->indexAt(at);
    if (!index.isValid())
        return {};
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty())
        return {};
    const QVariant font = index.data(Qt::FontRole);
    const QFontMetrics metrics(font.canConvert<QFont>() ? font.value<QFont>() : view->font());
    // The delegate keeps this margin on either side of the text.
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const bool cut = text.contains(QLatin1Char('\n'))
                     || metrics.horizontalAdvance(text) + 2 * margin > view->visualRect(index).width();
    return cut ? text : QString();
}

void Grid::setListBehaviour(QTableView *view)
{
    new CutCellTips(view);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->verticalHeader()->setVisible(false);
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setMinimumSectionSize(8);
    // The columns take the widths they are given: Qt's minimum follows the widest character of the font, which a
    // CJK font makes wider than a narrow column such as 序号.
    view->horizontalHeader()->setMinimumSectionSize(8);
    view->horizontalHeader()->setHighlightSections(false);
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    view->setWordWrap(false);
    // The lists hold Chinese, digits and Latin letters, none of which needs shaping; shaped, every cell's text went
    // through HarfBuzz at every repaint, a third of a register page turn. Only this property is set, so the list
    // keeps following its window's font; a script that needs shaping is still shaped.
    QFont unshaped;
    unshaped.setStyleStrategy(QFont::PreferNoShaping);
    view->setFont(unshaped);
}

Grid::Grid(QWidget *parent)
    : QTableWidget(parent)
{
    setListBehaviour(this);
    connect(this, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { emit dataRowDoubleClicked(row + 1); });
}

void Grid::setColumns(const QStringList &headers, const QList<int> &widths)
{
    setColumnCount(static_cast<int>(headers.size()));
    setHorizontalHeaderLabels(headers);
    for (int c = 0; c < headers.size() && c < widths.size(); ++c)
        setColumnWidth(c, widths.at(c));
}

void Grid::setRows(int rows)
{
    const int before = rowCount();
    setRowCount(qMax(0, rows - 1));
    for (int r = before; r < rowCount(); ++r)
        styleRow(r);
}

void Grid::setDataRowHeight(int pixels)
{
    m_rowHeight = pixels;
    verticalHeader()->setDefaultSectionSize(pixels);
}

void Grid::styleRow(int tableRow)
{
    for (int c = 0; c < columnCount(); ++c) {
        QTableWidgetItem *it = item(tableRow, c);
        if (!it) {
            it = new QTableWidgetItem;
            setItem(tableRow, c, it);
        }
        // Data rows alternate white and pale green, starting with white on the first data row.
        it->setBackground(tableRow % 2 == 0 ? evenRowColour() : oddRowColour());
        it->setTextAlignment(c == 0 ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
    }
}

void Grid::setCell(int row, int column, const QString &text)
{
    if (row < 1 || row > rowCount() || column < 0 || column >= columnCount())
        return;
    QTableWidgetItem *it = item(row - 1, column);
    if (!it) {
        styleRow(row - 1);
        it = item(row - 1, column);
    }
    it->setText(text);
}

void Grid::setRowTextColour(int row, const QColor &colour)
{
    if (row < 1 || row > rowCount())
        return;
    for (int c = 0; c < columnCount(); ++c) {
        QTableWidgetItem *it = item(row - 1, c);
        if (!it) {
            styleRow(row - 1);
            it = item(row - 1, c);
        }
        it->setForeground(colour);
    }
}

QColor Grid::rowTextColour(int row) const
{
    const QTableWidgetItem *it = row >= 1 ? item(row - 1, 0) : nullptr;
    return it && it->foreground().style() != Qt::NoBrush ? it->foreground().color() : palette().color(QPalette::Text);
}

QString Grid::cell(int row, int column) const
{
    if (row == 0)
        return header(column);
    const QTableWidgetItem *it = item(row - 1, column);
    return it ? it->text() : QString();
}

QString Grid::header(int column) const
{
    const QTableWidgetItem *it = horizontalHeaderItem(column);
    return it ? it->text() : QString();
}

void Grid::clearCells()
{
    for (int r = 0; r < rowCount(); ++r) {
        for (int c = 0; c < columnCount(); ++c) {
            if (QTableWidgetItem *it = item(r, c))
                it->setText(QString());
        }
    }
}

void Grid::fitColumn(int column, int givenWidth)
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // The grid line takes a pixel of the column; without it the widest text is drawn cut short ("9800…").
    const int gridLine = showGrid() ? 1 : 0;
    int needed = givenWidth;
    for (int r = 0; r < rowCount(); ++r) {
        const QTableWidgetItem *it = item(r, column);
        if (it && !it->text().isEmpty())
            needed = std::max(needed, itemDelegate()->sizeHint(option, indexFromItem(it)).width() + gridLine);
    }
    setColumnWidth(column, needed);
}

int Grid::currentDataRow() const
{
    return currentRow() < 0 ? 0 : currentRow() + 1;
}

void Grid::setCurrentDataRow(int row)
{
    if (row < 1 || row > rowCount()) {
        setCurrentCell(-1, -1);
        return;
    }
    setCurrentCell(row - 1, 0);
}

QList<int> Grid::selectedDataRows() const
{
    QList<int> rows;
    const QModelIndexList selected = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    for (const QModelIndex &index : selected)
        rows << index.row() + 1;
    std::sort(rows.begin(), rows.end());
    return rows;
}

void Grid::setPrintTitle(const QString &title, const QString &fontName, int fontSize, int bold, int alignment)
{
    m_printTitle = PrintTitle::given(title, fontName, fontSize, bold, alignment);
}

PrintedTable Grid::printedTable() const
{
    PrintedTable table;
    for (int c = 0; c < columnCount(); ++c) {
        table.headers << header(c);
        table.widths << columnWidth(c);
    }
    table.rowHeight = m_rowHeight;
    table.dataRows = rowCount();
    table.rowTexts = [this](int row) {
        QStringList texts;
        for (int c = 0; c < columnCount(); ++c)
            texts << cell(row, c);
        return texts;
    };
    // Every cell may carry its own alignment; the first data row stands for its column.
    table.alignment = [this](int column) {
        const QTableWidgetItem *it = item(0, column);
        return it ? Qt::Alignment(it->textAlignment()) : (Qt::AlignLeft | Qt::AlignVCenter);
    };
    table.background = [this](int row) {
        const QTableWidgetItem *it = item(row - 1, 0);
        return it && it->background().style() != Qt::NoBrush ? it->background().color() : QColor(Qt::white);
    };
    return table;
}

bool Grid::printPreview(Prompter &prompter)
{
    return GridPrinter(m_printTitle, printedTable()).preview(prompter, this);
}

int Grid::selectedDataRow() const
{
    const QList<int> selected = selectedDataRows();
    if (selected.isEmpty())
        return 0;
    return selected.contains(currentDataRow()) ? currentDataRow() : selected.first();
}
