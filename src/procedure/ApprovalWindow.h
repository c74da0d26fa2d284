#pragma once

#include <QDialog>
#include <QList>

#include <utility>

#include "procedure/ApprovalDocuments.h"

class AppContext;
class CounterBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;

// "审批窗口": looks an application up by its acceptance number and produces the decision's documents from it and
// from what the clerk types: the approval form, the grant or the refusal decision and the delivery receipt. It
// keeps the four document-number counters and the review and litigation bodies in the settings; it writes
// nothing to the database.
class ApprovalWindow : public QDialog
{
    Q_OBJECT
public:
    ApprovalWindow(AppContext &context, QWidget *parent = nullptr);

    ApprovalForm form() const;
    // What the last look-up found, one entry per row; empty before the first and after one that found nothing.
    const QList<ApprovalValues> &loadedValues() const { return m_loaded; }
    QListWidget *numberList() const { return m_list; }

    // The controls' work.
    void fillNumberList();
    void loadForApproval();
    void saveCounters();
    void saveAuthorities();
    void produceApprovalForm();
    void produceGrantDecision();
    void produceRefusalDecision();
    void produceDeliveryReceipt();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildLookupGroup();
    QWidget *buildResultGroup();
    QWidget *buildRefusalGroup();
    QWidget *buildNumbersGroup();
    QWidget *buildAuthoritiesGroup();
    QWidget *buildDeliveryGroup();
    QLineEdit *addEdit(const QString &name);
    QPlainTextEdit *addText(const QString &name);
    QDateEdit *addDate(const QString &name);
    // The boxes kept in the settings, with their keys.
    QList<std::pair<QLineEdit *, QString>> counterKeys() const;
    QList<std::pair<QLineEdit *, QString>> authorityKeys() const;
    void readSettings();
    IssueState issueState() const;
    void issueStateClicked();
    void applyDecision();
    void showNumberList();
    // The look-up the documents rest on: the number box must still hold the number it found.
    bool holdsLoadedApplication() const;
    void produce(const QString &templateName, const QStringList &values);

    AppContext &m_context;
    QList<ApprovalValues> m_loaded;
    QString m_loadedNumber;

    QLineEdit *m_approvalPrefix = nullptr;
    CounterBox *m_approvalSequence = nullptr;
    QLineEdit *m_grantPrefix = nullptr;
    CounterBox *m_grantSequence = nullptr;
    QLineEdit *m_refusalPrefix = nullptr;
    CounterBox *m_refusalSequence = nullptr;
    QLineEdit *m_receiptPrefix = nullptr;
    CounterBox *m_receiptSequence = nullptr;
    QLineEdit *m_reviewOne = nullptr;
    QLineEdit *m_reviewTwo = nullptr;
    QLineEdit *m_court = nullptr;

    QLineEdit *m_number = nullptr;
    QRadioButton *m_notIssued = nullptr;
    QRadioButton *m_issued = nullptr;
    QListWidget *m_list = nullptr;
    QLineEdit *m_item = nullptr;
    QLineEdit *m_applicant = nullptr;
    QDateEdit *m_applicationDate = nullptr;
    QDateEdit *m_acceptanceDate = nullptr;
    QDateEdit *m_checkDate = nullptr;

    QRadioButton *m_grant = nullptr;
    QRadioButton *m_refuse = nullptr;
    QDateEdit *m_decisionDate = nullptr;
    QGroupBox *m_refusalGroup = nullptr;
    QPlainTextEdit *m_reason = nullptr;
    QPlainTextEdit *m_violation = nullptr;
    QPlainTextEdit *m_basis = nullptr;

    QLineEdit *m_deliveredDocument = nullptr;
    QLineEdit *m_documentNumber = nullptr;
    QLineEdit *m_deliveryMethod = nullptr;
    QLineEdit *m_deliveryPlace = nullptr;
    QLineEdit *m_deliveryPerson = nullptr;
    QDateEdit *m_deliveryDate = nullptr;
    QPlainTextEdit *m_deliveryNote = nullptr;
};

// Opens the window modally, as "许可审批" does.
void openApproval(AppContext &context, QWidget *parent);
