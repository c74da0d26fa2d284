/*
 * Checks the two lookups the approval step uses against applications and licences that
 * ApprovalTestSupport stores before each test: the number lists split by issue state, the values
 * read for one number, and that a typed number is only ever bound as a value. ApprovalFixtureData
 * names the stored numbers, so the expectations follow whatever that fixture stores.
 */
#include "ApprovalTestSupport.h"
#include "procedure/ApprovalLookup.h"
#include "support/DataTest.h"

namespace {

using D = ApprovalFixtureData;

class ApprovalLookupTest : public DataTest
{
protected:
    // The base SetUp must run first because it creates the context whose database the fixture
    // fills; each licence goes through this test's insertLicence.
    void SetUp() override
    {
        DataTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(
                storeApplications(context->database, [this](const LicenceRecord &l) { insertLicence(l); }));
    }
};

TEST_F(ApprovalLookupTest, NumberListsHoldTheOpenOrTheFinishedApplications)
{
    // Only the open application counts as not issued; both issued ones are listed, in this order.
    EXPECT_EQ(QStringList{D::openNumber()}, approvalNumbers(context->database, IssueState::NotIssued));
    EXPECT_EQ((QStringList{D::issuedNumber(), D::twiceIssuedNumber()}),
              approvalNumbers(context->database, IssueState::Issued));
}

// "未发证" reads the record alone, whatever its state; "已发证" one row per licence issued on it, and nothing for an
// application without a licence.
TEST_F(ApprovalLookupTest, IssuedLookUpsCarryTheLicence)
{
    // The last two fields, category and licence number, stay empty for a NotIssued read.
    ApprovalValues issued{D::issuedNumber(),
                          QStringLiteral("餐饮服务许可（新办）"),
                          QStringLiteral("西街面馆"),
                          QStringLiteral("西街面馆的法人"),
                          QStringLiteral("西街面馆的地址"),
                          QStringLiteral("13905921203"),
                          QStringLiteral("361003"),
                          QDate(2026, 3, 3),
                          QDate(2026, 3, 4),
                          QString(),
                          QString()};
    EXPECT_EQ(QList<ApprovalValues>{issued},
              lookUpForApproval(context->database, D::issuedNumber(), IssueState::NotIssued));

    // Read as Issued, the same record also carries its licence's category and number.
    issued.category = QStringLiteral("小型餐馆");
    issued.licenceNumber = QStringLiteral("某餐证字（2026）123456000057号");
    EXPECT_EQ(QList<ApprovalValues>{issued},
              lookUpForApproval(context->database, D::issuedNumber(), IssueState::Issued));

    // An application with no licence yields no Issued row but still one NotIssued row.
    EXPECT_TRUE(lookUpForApproval(context->database, D::openNumber(), IssueState::Issued).isEmpty());
    EXPECT_EQ(1, lookUpForApproval(context->database, D::openNumber(), IssueState::NotIssued).size());

    const QList<ApprovalValues> twice
            = lookUpForApproval(context->database, D::twiceIssuedNumber(), IssueState::Issued);
    ASSERT_EQ(2, twice.size());
    // One row per licence, in ascending licence number.
    EXPECT_EQ(QStringLiteral("某餐证字（2026）123456000058号"), twice.at(0).licenceNumber);
    EXPECT_EQ(QStringLiteral("某餐证字（2026）123456000059号"), twice.at(1).licenceNumber);
}

// The number typed is a value, never part of the statement.
TEST_F(ApprovalLookupTest, ATypedNumberIsOnlyEverAValue)
{
    for (const IssueState state : {IssueState::NotIssued, IssueState::Issued}) {
        for (const char *typed : {"' or '1'='1", "（2026）第19号' --", "%"})
            EXPECT_TRUE(lookUpForApproval(context->database, QString::fromUtf8(typed), state).isEmpty()) << typed;
    }
    AcceptanceRecord quoted = D::application(QStringLiteral("（2026）'第1号"), QStringLiteral("O'Neil's"), 5);
    ASSERT_TRUE(saveAcceptance(context->database, quoted, AcceptanceWrite::Insert, changeAuthor(*context)));
    // A number and an applicant containing quotes are found and read back unchanged.
    const QList<ApprovalValues> found = lookUpForApproval(context->database, quoted.number, IssueState::NotIssued);
    ASSERT_EQ(1, found.size());
    EXPECT_EQ(QStringLiteral("O'Neil's"), found.first().applicant);
}

} // namespace
