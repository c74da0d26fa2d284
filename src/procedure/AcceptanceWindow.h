#pragma once

#include <optional>

#include <QDialog>
#include <QList>

#include "procedure/AcceptanceForm.h"
#include "store/Acceptance.h"

class AppContext;
class CounterBox;
class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

// "许可受理": registers an application (one record of 受理信息), finds an earlier one again by its acceptance
// number or through the applicant list, keeps the two document-number counters of the acceptance stage, and
// produces the materials receipt and the acceptance decision from what it shows, saved or not.
class AcceptanceWindow : public QDialog
{
    Q_OBJECT
public:
    AcceptanceWindow(AppContext &context, QWidget *parent = nullptr);

    // What the window shows, and filling it. Filling does not recompute the time limit.
    AcceptanceForm form() const;
    void showForm(const AcceptanceForm &form);

    // The buttons' work.
    void saveCounters();
    void loadAcceptanceByNumber(const QString &number);
    void queryApplicants();
    void saveAcceptance();
    void produceMaterialsReceipt();
    void produceAcceptanceDecision();

private:
    void buildFields();
    QWidget *buildApplicantGroup();
    QWidget *buildMaterialsGroup();
    QWidget *buildNumbersGroup();
    QLineEdit *addEdit(const QString &name);
    QDateEdit *addDate(const QString &name);
    void readCounters();
    void rebuildNumberBox();
    // The time limit of the acceptance date, counted in the office's calendar.
    void updateTimeLimit();
    // Asks about an identity number whose check fails; true to go on. A number confirmed once is not asked about
    // again while it stands in the box.
    bool identityNumberAccepted();
    void setReceptionMode(ReceptionMode mode);
    ReceptionMode receptionMode() const;

    AppContext &m_context;
    bool m_filling = false;

    QLineEdit *m_number = nullptr;
    QLineEdit *m_item = nullptr;
    QLineEdit *m_applicant = nullptr;
    QLineEdit *m_address = nullptr;
    QLineEdit *m_unitPostcode = nullptr;
    QLineEdit *m_legalPerson = nullptr;
    QLineEdit *m_position = nullptr;
    QLineEdit *m_legalContact = nullptr;
    QLineEdit *m_personalPostcode = nullptr;
    QLineEdit *m_legalId = nullptr;
    QLineEdit *m_home = nullptr;
    QLineEdit *m_agent = nullptr;
    QLineEdit *m_agentContact = nullptr;
    QButtonGroup *m_reception = nullptr;
    QLineEdit *m_otherReception = nullptr;
    QDateEdit *m_applicationDate = nullptr;
    QDateEdit *m_timeLimit = nullptr;
    QDateEdit *m_acceptanceDate = nullptr;
    QList<QCheckBox *> m_materials;
    QPlainTextEdit *m_otherMaterials = nullptr;
    QLineEdit *m_materialsPrefix = nullptr;
    CounterBox *m_materialsSequence = nullptr;
    QLineEdit *m_decisionPrefix = nullptr;
    CounterBox *m_decisionSequence = nullptr;
    // The record as it was loaded into the window: a save that updates it checks that no other workstation changed
    // it since.
    std::optional<AcceptanceRecord> m_loaded;
    QString m_confirmedId; // the identity number the clerk chose to keep although its check failed
};

// Opens the window modally, as "受理登记" does.
void openAcceptance(AppContext &context, QWidget *parent);
