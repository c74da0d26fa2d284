/*
 * Tests of LicenceStore's free functions and of Transaction, checked by reading rows back. The
 * storedLicence helper reads a licence back through Recordset and LicenceRecord::fromRow, so tests
 * can compare whole records with ==. Another test archives a licence before updating it and then
 * cancels it. The last test shows that a Transaction left uncommitted rolls back when it goes out
 * of scope, and that a second one cannot begin while one is open.
 */
#include "store/LicenceStore.h"
#include "store/Recordset.h"
#include "store/Transaction.h"
#include "support/DataTest.h"

namespace {

using LicenceStoreTest = DataTest;

LicenceRecord storedLicence(LicenceDatabase &database, const QString &table, const QString &number)
{
    Recordset rs(database);
    rs.openQuery(QStringLiteral("select * from %1 where 许可证号=?").arg(table), {number});
    // No matching row gives a default LicenceRecord, so a missing row fails the equality checks
    // instead of reading past the end.
    return rs.atEnd() ? LicenceRecord() : LicenceRecord::fromRow(rs);
}

// Every column goes into its own column and comes back as it went in, a time of day and no area included.
TEST_F(LicenceStoreTest, AnInsertedLicenceReadsBackUnchanged)
{
    LicenceRecord withTime = testLicence();
    withTime.issueDate = QDateTime(QDate(2025, 3, 5), QTime(14, 30, 5));
    withTime.businessArea = 120.5;
    LicenceRecord noArea = testLicence(QStringLiteral("西街饭店"), QStringLiteral("某餐证字（2025）123456000002号"));
    noArea.businessArea.reset();
    for (const LicenceRecord &licence : {withTime, noArea}) {
        // The :: selects LicenceStore's insertLicence, which returns a StoreResult, rather than
        // the fixture's helper of the same name.
        ASSERT_TRUE(::insertLicence(context->database, licence));
        EXPECT_EQ(licence, storedLicence(context->database, QStringLiteral("发证数据"), licence.licenceNumber));
    }

    // Inserting noArea a second time repeats its licence number, and the engine's message names
    // the UNIQUE constraint.
    const StoreResult duplicate = ::insertLicence(context->database, noArea);
    EXPECT_FALSE(duplicate.ok);
    EXPECT_TRUE(duplicate.message.contains(QStringLiteral("UNIQUE"), Qt::CaseInsensitive))
            << duplicate.message.toStdString();
}

TEST_F(LicenceStoreTest, UpdatesWriteOnlyTheirColumnsAndArchivesCopyTheRowAsItStood)
{
    const LicenceRecord before = testLicence();
    insertLicence(before);
    LicenceRecord renewed = before;
    // The name is changed but left out of the column list, so it must not reach the stored row.
    renewed.unitName = QStringLiteral("不该写入的名称");
    renewed.issueKind = QStringLiteral("延续");
    renewed.endDate = QDateTime(QDate(2031, 3, 4), QTime(0, 0));

    // Archiving runs before the update, so 延续备份 holds the licence as it stood before renewal.
    ASSERT_TRUE(copyToArchive(context->database, ArchiveTable::Renewal, before.licenceNumber));
    ASSERT_TRUE(updateLicence(context->database, renewed, {LicenceColumn::IssueKind, LicenceColumn::EndDate}));
    LicenceRecord expected = before;
    expected.issueKind = renewed.issueKind;
    expected.endDate = renewed.endDate;
    EXPECT_EQ(expected, storedLicence(context->database, QStringLiteral("发证数据"), before.licenceNumber));
    EXPECT_EQ(before, storedLicence(context->database, QStringLiteral("延续备份"), before.licenceNumber));

    // Cancelling sets the kind to 注销 and the issue date to the given day at midnight.
    ASSERT_TRUE(markCancelled(context->database, before.licenceNumber, QDate(2026, 3, 5)));
    const LicenceRecord cancelled = storedLicence(context->database, QStringLiteral("发证数据"), before.licenceNumber);
    EXPECT_EQ(QStringLiteral("注销"), cancelled.issueKind);
    EXPECT_EQ(QDateTime(QDate(2026, 3, 5), QTime(0, 0)), cancelled.issueDate);
}

TEST_F(LicenceStoreTest, ATransactionRollsBackUnlessItIsCommitted)
{
    const auto insertRegion = [this](const QString &name) {
        return context->database.write(QStringLiteral("insert into 所属区域(所属区域) values (?)"), {name});
    };
    {
        // This transaction is never committed, so leaving the scope rolls back 东乡 and the count
        // below is 0.
        Transaction left(context->database);
        ASSERT_TRUE(left.begun());
        ASSERT_TRUE(insertRegion(QStringLiteral("东乡")));
        // Only one transaction at a time: a second one says why it could not begin.
        Transaction nested(context->database);
        EXPECT_FALSE(nested.begun());
        EXPECT_FALSE(nested.begun().message.isEmpty());
    }
    EXPECT_EQ(0, countRows(QStringLiteral("所属区域")));
    {
        Transaction kept(context->database);
        ASSERT_TRUE(insertRegion(QStringLiteral("西乡")));
        // Only an explicit commit keeps 西乡 after the scope ends.
        EXPECT_TRUE(kept.commit());
    }
    EXPECT_EQ(1, countRows(QStringLiteral("所属区域")));
}

} // namespace
