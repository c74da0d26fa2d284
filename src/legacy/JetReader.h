#pragma once

#include <functional>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// One value of an old Access (Jet 3/4) table as the file holds it. NULL and an empty text stay apart.
struct JetValue
{
    enum class Kind { Null, Text, Integer, Real, Boolean, DateTime, Binary };
    Kind kind = Kind::Null;
    QByteArray text;    // Text, as UTF-8 (kept so, as the new database takes it); Binary as hexadecimal digits
    qint64 integer = 0; // Integer; Boolean as 0 or 1
    double real = 0;    // Real; DateTime as Jet keeps it: days since 1899-12-30, the time as the fraction

    QString string() const { return QString::fromUtf8(text); }
};

struct JetColumn
{
    QString name;
    int type = 0; // libmdb's MDB_* column type
};

// Reads an old Access file with libmdb. Texts are decoded from the column's own bytes (UCS-2 with Jet 4's
// compressed form, or the GBK code page of a Jet 3 file), because libmdb's own conversion cannot tell an
// empty text from NULL and turns characters outside the BMP into "??". Password-protected and RC4-encoded
// Jet 4 files read like any other.
class JetReader
{
public:
    JetReader();
    ~JetReader();
    JetReader(const JetReader &) = delete;
    JetReader &operator=(const JetReader &) = delete;

    bool open(const QString &path);
    void close();
    const QString &errorString() const { return m_error; }
    bool isJet3() const;

    // The user tables, in catalogue order.
    const QStringList &tableNames() const { return m_tables; }

    // Reads every row of the table in file order. columns is filled before the first row; declaredRows is the
    // row count the table's definition gives, to check the rows read against. row may stop the reading by
    // returning false. False when the table cannot be read; errorString says why.
    bool readTable(const QString &table, QList<JetColumn> &columns, qint64 &declaredRows,
                   const std::function<bool(const QList<JetValue> &)> &row);

    // Texts of a Jet 4 file, UCS-2 little-endian or the compressed form that starts with FF FE, as UTF-8.
    static QByteArray decodeJet4Text(const char *bytes, qsizetype size);

private:
    QByteArray decodeText(const char *bytes, qsizetype size) const;
    bool readMemo(int start, int size, QByteArray &out);
    bool longValueRow(qint32 pageRow, const unsigned char **row, qsizetype *length);

    void *m_mdb = nullptr; // MdbHandle, an anonymous struct that cannot be declared here
    QStringList m_tables;
    quint32 m_longValuePage = 0; // the long-value page last read, kept in m_longValueBuffer
    QByteArray m_longValueBuffer;
    QString m_error;
};
