#pragma once

#include <QDialog>
#include <QMap>

#include "store/PrintScheme.h"

class AppContext;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// "许可证打印参数设置": shows the current print scheme, switches between the four schemes, edits fonts and
// positions, saves them, and prints a calibration sheet to lay against the pre-printed form.
class PrintSettingsWindow : public QDialog
{
    Q_OBJECT
public:
    PrintSettingsWindow(AppContext &context, QWidget *parent = nullptr);

    // The position box of a column of 打印设置 (许可证号顶边 …).
    QLineEdit *box(const QString &column) const { return m_boxes.value(column); }

private:
    enum class FontRow { Number, Body, Date };

    QWidget *buildNumberGroup();
    QWidget *buildBodyGroup();
    QWidget *buildDateGroup();
    QWidget *buildFontGroup();
    QWidget *buildSchemeGroup();
    QWidget *positionCell(const QString &column);

    void showScheme();
    void showFonts();
    void showOverlayMode(bool overlay);
    void labelForDuplicate(bool duplicate);
    void chooseScheme(const QString &name);
    void chooseFont(FontRow row);
    QString checkedSchemeName() const;
    QMap<QString, QString> boxTexts() const;
    void save();
    void printCalibration();

    AppContext &m_context;
    QMap<QString, QLineEdit *> m_boxes;
    QList<QRadioButton *> m_schemeButtons;
    QCheckBox *m_overlay = nullptr;
    QLabel *m_fontLabels[3] = {};
    QLabel *m_remarkLabel = nullptr;      // "备注"
    QLabel *m_remarkLeftLabel = nullptr;  // the label of 发证备注左边
    QLabel *m_validityTopLabel = nullptr; // the label of 起止时间顶边
    QLabel *m_numberLeftLabel = nullptr;  // the label of 许可证号左边
};
