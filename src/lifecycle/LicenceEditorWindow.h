#pragma once

#include <QDialog>

#include "context/Modes.h"
#include "context/RegisterRefresh.h"
#include "store/LicenceRecord.h"

class AppContext;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// The one window in which a licence is issued, modified, renewed, changed, cancelled, reissued or printed
// again. It reads EditorMode once, while it is created, and arranges itself for it; every mode but "新发" shows
// the licence selected in the register. refresh brings the register up to date after a save or a reissue.
class LicenceEditorWindow : public QDialog
{
    Q_OBJECT
public:
    LicenceEditorWindow(AppContext &context, const LicenceRecord &selected, RegisterRefresh refresh,
                        QWidget *parent = nullptr);

    // The licence as the fields show it; its area only when the box holds a number.
    LicenceRecord licence() const;
    // The area as typed.
    QString areaText() const;

    void save();
    void continueEntry();
    void printOriginal();
    void printCopy();
    void lookUpAcceptance();
    void openPicker(const QString &buttonName);

    // The fields of the selected licence, as every mode but "新发" loads them.
    void loadSelectedLicence();

    // Esc and the close box: a form that holds changes not yet saved asks before it is thrown away.
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildFields();
    // Everything the form holds, to tell whether it changed since it was filled or saved.
    QStringList formTexts() const;
    void keepFormAsSaved() { m_savedForm = formTexts(); }
    void arrangeForMode(EditorMode mode);
    void readOnlyView();
    void applyStartRule();
    void applyIssueRule();
    void setDate(QDateEdit *box, const QDate &date);
    void showAcceptanceList();
    void reloadAcceptanceNumbers();
    QLineEdit *addEdit(const QString &name, const QString &label, int x, int y, int width);
    QPushButton *addPickerButton(const QString &name, QWidget *beside);
    QDateEdit *addDate(const QString &name, const QString &label, int x, int y);
    QPushButton *addButton(const QString &text, int x, int y);

    AppContext &m_context;
    LicenceRecord m_selected;
    RegisterRefresh m_refresh;
    bool m_settingDates = false;
    QStringList m_savedForm;

    QLabel *m_background = nullptr;
    QLineEdit *m_unitName = nullptr;
    QLineEdit *m_number = nullptr;
    QLineEdit *m_legalPerson = nullptr;
    QLineEdit *m_address = nullptr;
    QLineEdit *m_category = nullptr;
    QPlainTextEdit *m_scopeNote = nullptr;
    QLineEdit *m_authority = nullptr;
    QLineEdit *m_telephone = nullptr;
    QLineEdit *m_nature = nullptr;
    QLineEdit *m_region = nullptr;
    QLineEdit *m_area = nullptr;
    QDateEdit *m_issueDate = nullptr;
    QComboBox *m_issueKind = nullptr;
    QDateEdit *m_startDate = nullptr;
    QDateEdit *m_endDate = nullptr;
    QLabel *m_acceptanceLabel = nullptr;
    QLineEdit *m_acceptance = nullptr;
    QListWidget *m_acceptanceList = nullptr;
    QDateEdit *m_cancellationDate = nullptr;

    QPushButton *m_legalPersonPicker = nullptr;
    QPushButton *m_categoryPicker = nullptr;
    QPushButton *m_scopeNotePicker = nullptr;
    QPushButton *m_naturePicker = nullptr;
    QPushButton *m_regionPicker = nullptr;

    QPushButton *m_lookUp = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_printCopy = nullptr;
    QPushButton *m_continue = nullptr;
    QPushButton *m_back = nullptr;
};
