/*
 * Edits one print scheme: the number, body and date positions in millimetres, the three fonts, and
 * the overlay switch. Each position box is made by positionCell and kept in m_boxes under its
 * column name, which showScheme, showOverlayMode and boxTexts look up. Font choices are written
 * into state.currentPrintScheme at once, while the position boxes are read only when saving or
 * test printing, through schemeWithPositions. Choosing a scheme button sets printSchemeName,
 * reloads the scheme and shows it again. Saving writes the row of the checked button, remembers
 * its name in the settings and reloads it.
 */
#include "printing/PrintSettingsWindow.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "context/AppContext.h"
#include "widgets/CertificatePainter.h"
#include "widgets/NamedControl.h"
#include "platform/Prompter.h"
#include "printing/CertificateLayout.h"
#include "printing/PrintSchemes.h"
#include "store/Schema.h"
#include "store/Settings.h"

namespace {

// Only these two names switch the labels between the original's and the duplicate's roles; 方案一 and
// 方案四 keep whichever labels were last shown.
const QString kDuplicateScheme = QStringLiteral("副本参数");
const QString kOriginalScheme = QStringLiteral("正本参数");
// The checkbox caption follows its state: checked shows this caption, unchecked shows
// kWholeCaption.
const QString kOverlayCaption = QStringLiteral("套打模式");
const QString kWholeCaption = QStringLiteral("整体打印模式");

} // namespace

PrintSettingsWindow::PrintSettingsWindow(AppContext &context, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
{
    setWindowTitle(QStringLiteral("许可证打印参数设置"));

    auto *left = new QVBoxLayout;
    left->addWidget(buildNumberGroup());
    left->addWidget(buildBodyGroup());
    auto *right = new QVBoxLayout;
    right->addWidget(buildDateGroup());
    right->addWidget(buildFontGroup());
    right->addWidget(buildSchemeGroup());
    right->addStretch();
    auto *columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);

    auto *hint = new QLabel(
            QStringLiteral(
                    "温馨提示：数据修改后需保存才有效！为保证正副本同时生效，请在退出前选择正本参数后保存后再退出。"),
            this);
    hint->setObjectName(QStringLiteral("提示"));
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color: #b00000;"));

    auto *calibrate = namedControl<QPushButton>(QStringLiteral("测试打印"), this);
    calibrate->setToolTip(QStringLiteral("在白纸上打印毫米网格和各项目的位置，对着光与印好的证书比对后修正边距"));
    auto *saveButton = namedControl<QPushButton>(QStringLiteral("保存"), this);
    auto *back = namedControl<QPushButton>(QStringLiteral("返回"), this);
    connect(calibrate, &QPushButton::clicked, this, &PrintSettingsWindow::printCalibration);
    connect(saveButton, &QPushButton::clicked, this, &PrintSettingsWindow::save);
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(hint, 1);
    buttons->addWidget(calibrate);
    buttons->addWidget(saveButton);
    buttons->addWidget(back);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttons);

    // Must come after the build calls, since both steps write into the labels, boxes and buttons
    // those calls create.
    labelForDuplicate(context.state.printSchemeName == kDuplicateScheme);
    showScheme();
}

// The box's object name and its m_boxes key are the column name. Building a second box for the
// same column would replace the map entry, and the first box would never be read or filled.
QWidget *PrintSettingsWindow::positionCell(const QString &column)
{
    auto *cell = new QWidget(this);
    auto *edit = new QLineEdit(cell);
    edit->setObjectName(column);
    edit->setFixedWidth(56);
    edit->setAlignment(Qt::AlignRight);
    m_boxes.insert(column, edit);
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edit);
    layout->addWidget(new QLabel(QStringLiteral("毫米"), cell));
    return cell;
}

QWidget *PrintSettingsWindow::buildNumberGroup()
{
    auto *group = new QGroupBox(QStringLiteral("许可证编号"), this);
    group->setObjectName(QStringLiteral("许可证编号"));
    m_overlay = new QCheckBox(kWholeCaption, group);
    m_overlay->setObjectName(QStringLiteral("编号是否套打"));
    // clicked is emitted only for user action, not for setChecked, so showScheme calls
    // showOverlayMode itself.
    connect(m_overlay, &QCheckBox::clicked, this, [this](bool checked) { showOverlayMode(checked); });
    m_numberLeftLabel = new QLabel(group);
    m_numberLeftLabel->setObjectName(QStringLiteral("许可证号左边标签"));

    auto *grid = new QGridLayout(group);
    grid->addWidget(m_overlay, 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("距许可证上边距"), group), 1, 0);
    grid->addWidget(positionCell(QStringLiteral("许可证号顶边")), 1, 1);
    grid->addWidget(m_numberLeftLabel, 2, 0);
    grid->addWidget(positionCell(QStringLiteral("许可证号左边")), 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("年度左边距"), group), 3, 0);
    grid->addWidget(positionCell(QStringLiteral("许可证号左边1")), 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("流水号左边距"), group), 4, 0);
    grid->addWidget(positionCell(QStringLiteral("许可证号左边2")), 4, 1);
    return group;
}

QWidget *PrintSettingsWindow::buildBodyGroup()
{
    auto *group = new QGroupBox(QStringLiteral("正文部分"), this);
    group->setObjectName(QStringLiteral("正文部分"));
    auto *grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("上边距"), group), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("左边距"), group), 0, 2);
    // Each pair is a label and a column prefix, and the row's two boxes are the prefix plus 顶边 and
    // plus 左边; for example, 法定人 gives 法定人顶边 and 法定人左边.
    const std::pair<const char *, const char *> rows[]
            = {{"单位名称", "单位名称"}, {"法定代表人(负责人或业主)", "法定人"}, {"单位地址", "单位地址"},
               {"许可类别", "许可类别"}, {"许可类别备注", "范围备注"},           {"发证机关", "发证机关"}};
    int row = 1;
    for (const auto &[label, column] : rows) {
        const QString name = QString::fromUtf8(column);
        grid->addWidget(new QLabel(QString::fromUtf8(label), group), row, 0);
        grid->addWidget(positionCell(name + QStringLiteral("顶边")), row, 1);
        grid->addWidget(positionCell(name + QStringLiteral("左边")), row, 2);
        ++row;
    }
    return group;
}

QWidget *PrintSettingsWindow::buildDateGroup()
{
    auto *group = new QGroupBox(QStringLiteral("日期部分"), this);
    group->setObjectName(QStringLiteral("日期部分"));
    auto *grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("发证时间"), group), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("起始时间"), group), 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("终止时间"), group), 0, 4);

    grid->addWidget(new QLabel(QStringLiteral("全部"), group), 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("上边距"), group), 1, 1);
    grid->addWidget(positionCell(QStringLiteral("发证时间顶边")), 1, 2);
    m_validityTopLabel = new QLabel(group);
    m_validityTopLabel->setObjectName(QStringLiteral("起止时间顶边标签"));
    auto *validityTop = new QHBoxLayout;
    validityTop->addWidget(m_validityTopLabel);
    validityTop->addWidget(positionCell(QStringLiteral("起止时间顶边")));
    validityTop->addStretch();
    // One top-margin box serves both the start and the end date, so it spans their two grid
    // columns.
    grid->addLayout(validityTop, 1, 3, 1, 2);

    // Each part gives one box per date; 年, for example, gives 发证年左边, 起始年左边 and 终止年左边.
    const std::pair<const char *, const char *> parts[] = {{"年", "年左边"}, {"月", "月左边"}, {"日", "日左边"}};
    int row = 2;
    for (const auto &[label, suffix] : parts) {
        const QString column = QString::fromUtf8(suffix);
        grid->addWidget(new QLabel(QString::fromUtf8(label), group), row, 0);
        grid->addWidget(new QLabel(QStringLiteral("左边距"), group), row, 1);
        grid->addWidget(positionCell(QStringLiteral("发证") + column), row, 2);
        grid->addWidget(positionCell(QStringLiteral("起始") + column), row, 3);
        grid->addWidget(positionCell(QStringLiteral("终止") + column), row, 4);
        ++row;
    }

    m_remarkLabel = namedControl<QLabel>(QStringLiteral("备注"), group);
    m_remarkLeftLabel = new QLabel(group);
    m_remarkLeftLabel->setObjectName(QStringLiteral("发证备注左边标签"));
    grid->addWidget(m_remarkLabel, row, 0);
    grid->addWidget(m_remarkLeftLabel, row, 1);
    grid->addWidget(positionCell(QStringLiteral("发证备注左边")), row, 2);
    return group;
}

QWidget *PrintSettingsWindow::buildFontGroup()
{
    auto *group = new QGroupBox(QStringLiteral("打印项目字体"), this);
    group->setObjectName(QStringLiteral("打印项目字体"));
    auto *grid = new QGridLayout(group);
    // The label of the n-th row is stored at m_fontLabels[n], so showFonts relies on this order: 0
    // number, 1 body, 2 date.
    const std::pair<const char *, FontRow> rows[]
            = {{"编号部分", FontRow::Number}, {"正文部分", FontRow::Body}, {"时间部分", FontRow::Date}};
    int row = 0;
    for (const auto &[label, fontRow] : rows) {
        const QString name = QString::fromUtf8(label);
        grid->addWidget(new QLabel(name, group), row, 0);
        m_fontLabels[row] = new QLabel(group);
        m_fontLabels[row]->setObjectName(name + QStringLiteral("字体"));
        m_fontLabels[row]->setMinimumWidth(140);
        grid->addWidget(m_fontLabels[row], row, 1);
        auto *button = namedControl<QPushButton>(QStringLiteral("设置..."), group);
        // The row is captured by value, because the structured binding ends with the loop
        // iteration.
        connect(button, &QPushButton::clicked, this, [this, r = fontRow] { chooseFont(r); });
        grid->addWidget(button, row, 2);
        ++row;
    }
    return group;
}

QWidget *PrintSettingsWindow::buildSchemeGroup()
{
    auto *group = new QGroupBox(QStringLiteral("保存打印设置方案"), this);
    group->setObjectName(QStringLiteral("保存打印设置方案"));
    auto *layout = new QHBoxLayout(group);
    // showScheme falls back on the last button (方案四) when no text matches printSchemeName, and
    // checkedSchemeName falls back on 方案四 as well.
    for (const char *text : {"方案一", "正本参数", "副本参数", "方案四"}) {
        const QString name = QString::fromUtf8(text);
        auto *button = new QRadioButton(name, group);
        button->setObjectName(name);
        // Connected to clicked rather than toggled, so checking a button from showScheme does not
        // reload the scheme again.
        connect(button, &QRadioButton::clicked, this, [this, name] { chooseScheme(name); });
        m_schemeButtons << button;
        layout->addWidget(button);
    }
    return group;
}

void PrintSettingsWindow::showScheme()
{
    const PrintScheme &scheme = m_context.state.currentPrintScheme;
    m_overlay->setChecked(scheme.overlay);
    showOverlayMode(scheme.overlay);
    // Every column listed by printPositionColumns needs a box built by positionCell; for a missing
    // key, value() returns a null pointer.
    for (const QString &column : printPositionColumns())
        m_boxes.value(column)->setText(QString::number(scheme.position(column)));
    showFonts();
    const QString &name = m_context.state.printSchemeName;
    // For example, a printSchemeName of "方案二" matches no button, so 方案四 is checked, and a save
    // would then write the row of 方案四.
    QRadioButton *checked = m_schemeButtons.last();
    for (QRadioButton *button : m_schemeButtons) {
        if (button->text() == name)
            checked = button;
    }
    checked->setChecked(true);
}

void PrintSettingsWindow::showFonts()
{
    const PrintScheme &scheme = m_context.state.currentPrintScheme;
    const auto text = [](const QString &font, int size) {
        // Shows, for example, a family of 宋体 with size 12 as "宋体,12".
        return font + QLatin1Char(',') + QString::number(size);
    };
    m_fontLabels[0]->setText(text(scheme.numberFont, scheme.numberSize));
    m_fontLabels[1]->setText(text(scheme.bodyFont, scheme.bodySize));
    m_fontLabels[2]->setText(text(scheme.dateFont, scheme.dateSize));
}

void PrintSettingsWindow::showOverlayMode(bool overlay)
{
    // The year and serial-number boxes are only editable in overlay mode; in whole mode they keep
    // their texts, and save still reads them.
    m_boxes.value(QStringLiteral("许可证号左边1"))->setEnabled(overlay);
    m_boxes.value(QStringLiteral("许可证号左边2"))->setEnabled(overlay);
    m_overlay->setText(overlay ? kOverlayCaption : kWholeCaption);
}

void PrintSettingsWindow::labelForDuplicate(bool duplicate)
{
    m_remarkLabel->setVisible(!duplicate);
    m_validityTopLabel->setText(duplicate ? QStringLiteral("上边距2") : QStringLiteral("上边距"));
    // The duplicate gives the same columns other roles; for example, the 发证备注左边 box is labelled
    // 上边距1 and the 起止时间顶边 box 上边距2.
    m_remarkLeftLabel->setText(duplicate ? QStringLiteral("上边距1") : QStringLiteral("左边距"));
    m_numberLeftLabel->setText(duplicate ? QStringLiteral("地区代码左边距") : QStringLiteral("地区简称左边距"));
}

void PrintSettingsWindow::chooseScheme(const QString &name)
{
    if (name == kOriginalScheme || name == kDuplicateScheme)
        labelForDuplicate(name == kDuplicateScheme);
    m_context.state.printSchemeName = name;
    // The reload replaces font edits and shows the stored positions in place of the boxes' texts.
    // When no row has this name, the previous values stay on screen under the new name.
    loadPrintScheme(m_context);
    showScheme();
}

void PrintSettingsWindow::chooseFont(FontRow row)
{
    PrintScheme &scheme = m_context.state.currentPrintScheme;
    // These are references into state.currentPrintScheme, so a chosen font changes the scheme in
    // state at once, before any save.
    QString &family = row == FontRow::Number ? scheme.numberFont
                      : row == FontRow::Body ? scheme.bodyFont
                                             : scheme.dateFont;
    int &size = row == FontRow::Number ? scheme.numberSize : row == FontRow::Body ? scheme.bodySize : scheme.dateSize;
    QFont initial(family);
    // A size of zero or less leaves QFont's default size as the dialog's starting choice.
    if (size > 0)
        initial.setPointSize(size);
    const std::optional<QFont> chosen = m_context.prompter.chooseFont(initial, this);
    if (!chosen)
        return;
    family = chosen->family();
    // QFont::pointSize() returns -1 for a font sized in pixels, and the stored size is then kept.
    if (chosen->pointSize() > 0)
        size = chosen->pointSize();
    showFonts();
}

QString PrintSettingsWindow::checkedSchemeName() const
{
    for (QRadioButton *button : m_schemeButtons) {
        if (button->isChecked())
            return button->text();
    }
    return QStringLiteral("方案四");
}

QMap<QString, QString> PrintSettingsWindow::boxTexts() const
{
    QMap<QString, QString> texts;
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        texts.insert(it.key(), it.value()->text());
    return texts;
}

void PrintSettingsWindow::save()
{
    const QString name = checkedSchemeName();
    // Set before the boxes are checked, so even a failed save leaves printSchemeName at the
    // checked button.
    m_context.state.printSchemeName = name;
    // The store would refuse a box that is not a whole number anyway; checking first keeps the row untouched.
    std::optional<PrintScheme> scheme = schemeWithPositions(m_context.state.currentPrintScheme, boxTexts());
    if (scheme) {
        scheme->name = name;
        // The overlay comes from the checkbox, while the fonts are the ones chooseFont left in
        // currentPrintScheme.
        scheme->overlay = m_overlay->isChecked();
    }
    // When the boxes fail the check, || stops before writeWithLog runs, so the empty optional is
    // never dereferenced.
    if (!scheme || !writeWithLog(m_context, QStringLiteral("将打印参加保存并更新为") + name, [&] {
            // Exactly one updated row counts as success; zero rows, as when no row has this name,
            // becomes a failure carrying the database's last error.
            return updatePrintScheme(m_context.database, *scheme) == 1
                           ? StoreResult::success()
                           : StoreResult::failure(m_context.database.lastError());
        })) {
        m_context.prompter.inform(QStringLiteral("参数保存失败"), Prompter::tipTitle(), this, Prompter::Icon::Warning);
        return;
    }
    m_context.prompter.inform(QStringLiteral("参数保存成功"), Prompter::tipTitle(), this);
    // The name is remembered only after a successful write; the reload then makes
    // currentPrintScheme match the stored row.
    writeSetting(m_context, settingsKeys::printSection, settingsKeys::savedScheme, name, this);
    loadPrintScheme(m_context);
}

void PrintSettingsWindow::printCalibration()
{
    // Uses the boxes' current texts without saving, so margins can be tried on paper before they
    // are kept.
    std::optional<PrintScheme> scheme = schemeWithPositions(m_context.state.currentPrintScheme, boxTexts());
    if (!scheme) {
        m_context.prompter.inform(QStringLiteral("边距必须填写整数（毫米），请修改后再测试打印。"),
                                  Prompter::tipTitle(), this, Prompter::Icon::Warning);
        return;
    }
    scheme->overlay = m_overlay->isChecked();
    // The duplicate's marks are printed on A4 and every other scheme's on A3, the same papers
    // printDuplicate and printCertificate use.
    const bool duplicate = checkedSchemeName() == kDuplicateScheme;
    QPrinter printer(QPrinter::HighResolution);
    CertificatePainter::preparePrinter(printer, duplicate ? QPageSize::A4 : QPageSize::A3, QPageLayout::Landscape);
    if (!m_context.prompter.choosePrinter(printer, this))
        return;
    if (!CertificatePainter::printCalibration(printer, calibrationMarks(*scheme, duplicate)))
        m_context.prompter.inform(QStringLiteral("打印机未能开始打印，请检查打印机后重新打印。"), Prompter::tipTitle(),
                                  this, Prompter::Icon::Warning);
}
