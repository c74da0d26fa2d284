/*
 * Checks produceTemplateDocument and produceTemplateWorkbook, which fill a Word or Excel template
 * with values, write the result into the output folder and hand it to the office program. Each
 * test builds a DocumentContext from a temporary program folder, data folder and output folder,
 * together with a scripted prompter, a recording office, a fixed clock and a fake converter. An
 * office's own template in the data folder wins over the program's. An old .doc or .xlt is
 * converted once and the result is kept beside it. Every failure is told through the prompter,
 * returns an empty path and leaves nothing in the output folder, except a document that was
 * written but could not be opened. Helpers build packages by hand, some declaring false sizes or
 * document types, to show damaged templates are refused.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/DocumentConverter.h"
#include "platform/DocxFiller.h"
#include "platform/TemplateDocument.h"
#include "platform/WorkbookTemplate.h"
#include "platform/ZipPackage.h"
#include "support/FullDisk.h"
#include "support/OfficeReading.h"
#include "support/QtPrinters.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDoubles.h"

namespace {

// The messages are matched word for word against what the prompter is shown.
const QString kName = QStringLiteral("餐饮服务许可申请受理决定书");
const QString kNoTemplate = QStringLiteral("模板文件不存在，请检查后再试！！");
const QString kNoWord = QStringLiteral("不能创建word对象，可能你系统没有装word");

const char *const kXmlDeclaration = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";

// The main part of a .docx whose one paragraph reads text, with prolog between the XML declaration and the root.
QByteArray documentXml(const QString &text, const QByteArray &prolog = {})
{
    // The prolog goes between the XML declaration and the root element, where a document type
    // declaration must sit.
    return kXmlDeclaration + prolog
           + R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body><w:p><w:r>)"
             R"(<w:t>)"
           + text.toUtf8() + "</w:t></w:r></w:p></w:body></w:document>";
}

// A package of the given parts, in this order.
QByteArray zipOf(const QList<std::pair<QString, QByteArray>> &parts)
{
    // Starts from an empty zip package, so parts are added in the order given. value() throws if
    // the package cannot be written, which fails the test.
    std::optional<ZipPackage> zip = ZipPackage::fromBytes(QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'));
    for (const auto &[name, content] : parts)
        zip->write(name, content);
    return zip->toBytes().value();
}

// A .docx whose one paragraph reads text.
QByteArray docxOf(const QString &text)
{
    return zipOf({{"word/document.xml", documentXml(text)}});
}

QString textOf(const QString &docxPath)
{
    QFile file(docxPath);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray xml = officeReading::part(file.readAll(), "word/document.xml");
    // Only the first run is read, from the first "<w:t" to the first "</w:t>". For a docxOf
    // document that is its whole text. An unreadable file gives an empty string.
    const qsizetype start = xml.indexOf("<w:t");
    return QString::fromUtf8(xml.mid(xml.indexOf('>', start) + 1, xml.indexOf("</w:t>") - xml.indexOf('>', start) - 1));
}

void putLittleEndian(QByteArray &out, quint64 value, int bytes)
{
    // Writes the low byte first, so value 0x1234 with 2 bytes appends 0x34, then 0x12.
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A package of one part built by hand, so that it may declare any size for the part (in its zip64 fields): the
// content as one stored deflate block, its checksum left 0.
QByteArray zipDeclaring(const QByteArray &name, const QByteArray &content, quint64 declaredSize)
{
    // The block is a one-byte header, then the content length and its complement in two bytes
    // each. 100 bytes of content give a 105-byte block.
    QByteArray data(1, '\1');
    putLittleEndian(data, static_cast<quint64>(content.size()), 2);
    putLittleEndian(data, ~static_cast<quint64>(content.size()), 2);
    data += content;
    QByteArray extra;
    // The extra field is a tag, its data length of 16, then the declared unpacked size and the
    // real packed size, 20 bytes in all.
    for (const auto &[value, bytes] :
         {std::pair<quint64, int>{1, 2}, {16, 2}, {declaredSize, 8}, {static_cast<quint64>(data.size()), 8}})
        putLittleEndian(extra, value, bytes);
    // Both headers share their fields. The central one adds a version before them and 14 bytes
    // after. A local header therefore takes 30 bytes before its name and a central one 46, the
    // offsets declaringSize relies on.
    const auto header = [&](quint64 signature, bool central) {
        QByteArray h;
        putLittleEndian(h, signature, 4);
        if (central)
            putLittleEndian(h, 45, 2);
        // needed version, flags, deflated, time, date, checksum, both sizes in the extra field, name, extra
        for (const auto &[value, bytes] : {std::pair<quint64, int>{45, 2},
                                           {0, 2},
                                           {8, 2},
                                           {0, 2},
                                           {0x21, 2},
                                           {0, 4},
                                           {0xFFFFFFFF, 4},
                                           {0xFFFFFFFF, 4},
                                           {static_cast<quint64>(name.size()), 2},
                                           {static_cast<quint64>(extra.size()), 2}})
            putLittleEndian(h, value, bytes);
        if (central)
            h += QByteArray(14, '\0'); // comment, disk, attributes, the local header at 0
        return h + name + extra;
    };
    // The local header and the block come first, and the central directory starts right after them
    // at directory.
    QByteArray zip = header(0x04034b50, false) + data;
    const qsizetype directory = zip.size();
    zip += header(0x02014b50, true);
    // The end record counts one entry on this disk and one in all, and gives the directory's size
    // and offset.
    for (const auto &[value, bytes] : {std::pair<quint64, int>{0x06054b50, 4},
                                       {0, 2},
                                       {0, 2},
                                       {1, 2},
                                       {1, 2},
                                       {static_cast<quint64>(zip.size() - directory), 4},
                                       {static_cast<quint64>(directory), 4},
                                       {0, 2}})
        putLittleEndian(zip, value, bytes);
    return zip;
}

// The package with the size one part declares changed in its local and its central header.
QByteArray declaringSize(QByteArray zip, const QByteArray &name, quint32 size)
{
    QByteArray value;
    putLittleEndian(value, size, 4);
    // A local header holds its name at 30 and its unpacked size at 22; a central header holds them
    // at 46 and 24. Every header whose name matches gets the new size, so both copies agree, for
    // example 100 for a part of 4096 bytes.
    for (const auto &[signature, nameAt, sizeAt] :
         {std::tuple<QByteArray, int, int>{QByteArray("PK\x03\x04"), 30, 22}, {QByteArray("PK\x01\x02"), 46, 24}}) {
        for (qsizetype at = zip.indexOf(signature); at >= 0; at = zip.indexOf(signature, at + 1)) {
            if (zip.mid(at + nameAt, name.size()) == name)
                zip.replace(at + sizeAt, 4, value);
        }
    }
    return zip;
}

QByteArray shippedWorkbookTemplate()
{
    // Reads from the same compile-time program folder as the shipped-template tests. Returns an
    // empty array if the file is unreadable.
    QFile file(QStringLiteral(VESKARO_PROGRAM_DIR "/normal/受理登记表.xltx"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The shipped workbook template with a document type declared in one of its parts.
QByteArray workbookWithDoctypeIn(const QString &part)
{
    const QByteArray shipped = shippedWorkbookTemplate();
    QByteArray xml = officeReading::part(shipped, part);
    // The declaration goes right after the XML declaration. The entity is used before every
    // "</t>", so each text element in the part refers to it.
    xml.insert(xml.indexOf("?>") + 2, R"(<!DOCTYPE x [<!ENTITY e9 "&#233;">]>)");
    xml.replace("</t>", "&e9;</t>");
    std::optional<ZipPackage> zip = ZipPackage::fromBytes(shipped);
    zip->write(part, xml);
    return zip->toBytes().value();
}

// Records each conversion as "file → format". When works is false it fails with an error;
// otherwise it writes result under the source's base name with the new extension. available()
// reports present, so a test can make the converter absent, or present but failing.
class FakeConverter : public DocumentConverter
{
public:
    bool available() const override { return present; }
    bool convert(const QString &source, const QString &format, const QString &outputDir, QString *error) override
    {
        calls << QFileInfo(source).fileName() + QStringLiteral(" → ") + format;
        if (!works) {
            *error = QStringLiteral("no filter");
            return false;
        }
        QFile out(outputDir + QLatin1Char('/') + QFileInfo(source).completeBaseName() + QLatin1Char('.') + format);
        return out.open(QIODevice::WriteOnly) && out.write(result) == result.size();
    }

    bool present = true;
    bool works = true;
    QByteArray result;
    QStringList calls;
};

// Records the document as RecordingOffice does, but reports that it could not be shown.
class RefusingOffice : public RecordingOffice
{
public:
    bool showDocument(const QString &path) override
    {
        RecordingOffice::showDocument(path);
        return false;
    }
};

class TemplateDocumentTest : public ::testing::Test
{
protected:
    // Only the two template folders are made. The output folder must be created by the code under
    // test, which is why its permissions can be checked.
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        ASSERT_TRUE(QDir().mkpath(programDir() + "/normal"));
        ASSERT_TRUE(QDir().mkpath(dataDir() + "/normal"));
    }
    // verify() fails the test if an expected message was never shown.
    void TearDown() override { prompter.verify(); }

    QString programDir() const { return m_root.path() + "/program"; }
    QString dataDir() const { return m_root.path() + "/data"; }
    QString outputDir() const { return m_root.path() + "/cache/veskaro/output"; }
    // Each call builds a new context over the fixture's members, so a test can pass a different
    // Office.
    DocumentContext context(Office &office)
    {
        return {programDir(), dataDir(), outputDir(), prompter, office, clock, converter};
    }

    // An ASSERT inside a void helper only returns from the helper, so the test goes on with the
    // file missing or short.
    static void put(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(bytes.size(), file.write(bytes));
    }
    QStringList produced() const { return QDir(outputDir()).entryList(QDir::Files); }

    QTemporaryDir m_root;
    ScriptedPrompter prompter;
    FixedClock clock;
    RecordingOffice office;
    FakeConverter converter;
};

// ours puts a .docx in the program folder and legacy an old .doc in the data folder. wordProcessor
// says whether the office has one. message and icon are what must be shown.
struct CheckCase
{
    const char *name;
    bool ours;
    bool legacy;
    bool wordProcessor;
    QString message;
    Prompter::Icon icon;
};

void PrintTo(const CheckCase &c, std::ostream *os)
{
    *os << c.name;
}

class TemplateChecksTest : public TemplateDocumentTest, public ::testing::WithParamInterface<CheckCase>
{
};

// The template is looked for first, the word processor second; either failure leaves nothing behind.
TEST_P(TemplateChecksTest, TellsAndWritesNothing)
{
    const CheckCase &c = GetParam();
    if (c.ours)
        put(programDir() + "/normal/" + kName + ".docx", docxOf("[p1]"));
    if (c.legacy)
        put(dataDir() + "/normal/" + kName + ".doc", "\xD0\xCF\x11\xE0");
    office.wordProcessor = c.wordProcessor;
    prompter.expectMessage(c.message, Prompter::Answer::Ok, Prompter::defaultTitle());

    // The name is given with ".doc", and the .docx of the same name still counts as the template.
    EXPECT_EQ(QString(), produceTemplateDocument(context(office), kName + ".doc", {"甲"}));

    ASSERT_EQ(1, prompter.shown().size());
    EXPECT_EQ(c.icon, prompter.shown().first().message.icon);
    EXPECT_TRUE(produced().isEmpty());
    EXPECT_TRUE(office.shown.isEmpty());
    EXPECT_TRUE(converter.calls.isEmpty());
    // No conversion may happen before the word-processor check passes, so no .docx appears in the
    // data folder.
    EXPECT_FALSE(QFileInfo::exists(dataDir() + "/normal/" + kName + ".docx"));
}

// The first two cases show the template check comes first: without a template, a missing word
// processor is never reported. The last case shows an office's legacy .doc counts as a template.
INSTANTIATE_TEST_SUITE_P(
        Cases, TemplateChecksTest,
        ::testing::Values(
                CheckCase{"NoTemplate", false, false, true, kNoTemplate, Prompter::Icon::None},
                CheckCase{"NeitherTemplateNorWordProcessor", false, false, false, kNoTemplate, Prompter::Icon::None},
                CheckCase{"NoWordProcessor", true, false, false, kNoWord, Prompter::Icon::Critical},
                CheckCase{"LegacyTemplateButNoWordProcessor", false, true, false, kNoWord, Prompter::Icon::Critical}),
        [](const auto &info) { return std::string(info.param.name); });

TEST_F(TemplateDocumentTest, OfficeTemplateWinsAndEachDocumentIsAPrivateFileOfItsOwn)
{
    const QByteArray office_ = docxOf("本单位：[p1]");
    put(dataDir() + "/normal/" + kName + ".docx", office_);
    put(programDir() + "/normal/" + kName + ".docx", docxOf("程序自带：[p1]"));

    const QString first = produceTemplateDocument(context(office), kName + ".doc", {"甲"});
    // The second document is made a second later under a name without extension. Both files must
    // remain in the output folder.
    clock.advanceSeconds(1);
    const QString second = produceTemplateDocument(context(office), kName, {"乙"});

    EXPECT_EQ(QStringList({first, second}), office.shown);
    EXPECT_EQ(2, produced().size());
    // The name is made of the template name, the clock's date and time, six word characters, then
    // .docx.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^%1-20260305-093000-\\w{6}\\.docx$").arg(kName))
                        .match(QFileInfo(first).fileName())
                        .hasMatch())
            << first.toStdString();
    EXPECT_EQ(QStringLiteral("本单位：甲"), textOf(first));
    EXPECT_EQ(QStringLiteral("本单位：乙"), textOf(second));
    // The document must be owner read and write only, and the output folder owner read, write and
    // execute only.
    EXPECT_EQ(QFileDevice::ReadOwner | QFileDevice::WriteOwner,
              QFile::permissions(first) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser));
    EXPECT_EQ(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner,
              QFile::permissions(outputDir())
                      & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser));
    QFile templateFile(dataDir() + "/normal/" + kName + ".docx");
    ASSERT_TRUE(templateFile.open(QIODevice::ReadOnly));
    // Filling works on a copy, so the office's template keeps its bytes.
    EXPECT_EQ(office_, templateFile.readAll());
}

TEST_F(TemplateDocumentTest, OfficeLegacyTemplateIsConvertedOnce)
{
    put(dataDir() + "/normal/" + kName + ".doc", "\xD0\xCF\x11\xE0");
    put(programDir() + "/normal/" + kName + ".docx", docxOf("程序自带：[p1]"));
    // result is what the fake conversion writes as the new .docx.
    converter.result = docxOf("转换后：[p1]");

    const QString first = produceTemplateDocument(context(office), kName, {"甲"});
    const QString second = produceTemplateDocument(context(office), kName, {"乙"});

    // There is one call only: the second document is filled from the .docx kept in the data
    // folder.
    EXPECT_EQ(QStringList({kName + ".doc → docx"}), converter.calls);
    EXPECT_EQ(QStringLiteral("转换后：甲"), textOf(first));
    EXPECT_EQ(QStringLiteral("转换后：乙"), textOf(second));
    // The .doc stays beside the .docx made from it.
    EXPECT_TRUE(QFileInfo::exists(dataDir() + "/normal/" + kName + ".doc"));
    EXPECT_EQ(QStringLiteral("转换后：[p1]"), textOf(dataDir() + "/normal/" + kName + ".docx"));
}

TEST_F(TemplateDocumentTest, LegacyTemplateThatCannotBeConverted)
{
    put(dataDir() + "/normal/" + kName + ".doc", "\xD0\xCF\x11\xE0");
    // With no converter and no program template, nothing can be made.
    converter.present = false;
    prompter.expectMessage(QStringLiteral("本单位的模板文件“%1.doc”不能转换，请另存为“%1.docx”后再试！").arg(kName));
    EXPECT_EQ(QString(), produceTemplateDocument(context(office), kName, {"甲"}));
    EXPECT_TRUE(produced().isEmpty());

    // With our own template there, the document is still produced, from ours.
    put(programDir() + "/normal/" + kName + ".docx", docxOf("程序自带：[p1]"));
    // A converter that is present but fails gives a different message and falls back to the
    // program's template. No .docx is kept from the failed conversion.
    converter.present = true;
    converter.works = false;
    prompter.expectMessage(QStringLiteral("本单位的模板文件“%1.doc”不能转换，本次使用程序自带的模板！").arg(kName));
    const QString path = produceTemplateDocument(context(office), kName, {"甲"});
    EXPECT_EQ(QStringLiteral("程序自带：甲"), textOf(path));
    EXPECT_FALSE(QFileInfo::exists(dataDir() + "/normal/" + kName + ".docx"));
}

// Failures after the checks are told, and leave no file behind unless the file is the result.
TEST_F(TemplateDocumentTest, LaterFailuresAreTold)
{
    // An RTF text under a .docx name is no package and gets the format message.
    put(programDir() + "/normal/" + kName + ".docx", "{\\rtf1 [p1]}");
    prompter.expectMessage(QStringLiteral("模板文件“%1.docx”格式有误，不能生成文书，请检查后再试！！").arg(kName));
    EXPECT_EQ(QString(), produceTemplateDocument(context(office), kName, {"甲"}));
    EXPECT_TRUE(produced().isEmpty());

    put(programDir() + "/normal/" + kName + ".docx", docxOf("[p1]"));
    // A file named cache blocks making the output folder, so writing fails before anything is
    // shown.
    put(m_root.path() + "/cache", "a file where the folder should be");
    prompter.expectMessage(QStringLiteral("文书文件写入失败，请检查磁盘空间后再试！！"));
    EXPECT_EQ(QString(), produceTemplateDocument(context(office), kName, {"甲"}));
    EXPECT_TRUE(office.shown.isEmpty());

    ASSERT_TRUE(QFile::remove(m_root.path() + "/cache"));
    RefusingOffice refusing;
    // The document is written but the office refuses it. The message gives the folder, the path
    // returned is empty, and the file stays as the one result.
    prompter.expectMessageContaining(QStringLiteral("文书已生成，但不能打开，文件在：\n") + outputDir());
    EXPECT_EQ(QString(), produceTemplateDocument(context(refusing), kName, {"甲"}));
    EXPECT_EQ(1, produced().size());
}

TEST_F(TemplateDocumentTest, WorkbookFromTheShippedTemplate)
{
    const QString shipped = QStringLiteral(VESKARO_PROGRAM_DIR "/normal/受理登记表.xltx");
    ASSERT_TRUE(QFile::copy(shipped, programDir() + "/normal/受理登记表.xltx"));
    // Without a spreadsheet program the workbook is refused before anything is written. The name
    // with ".xlt" is accepted like the .doc names.
    office.spreadsheet = false;
    prompter.expectMessage(QStringLiteral("不能创建Excel对象，可能你系统没有装Excel"));
    EXPECT_EQ(QString(), produceTemplateWorkbook(context(office), QStringLiteral("受理登记表.xlt"), {{"1"}}, 4, {0}));
    EXPECT_TRUE(produced().isEmpty());

    office.spreadsheet = true;
    // Data starts at sheet row 4 with column 0 as numbers, so the third value of the one row lands
    // in C4.
    const QString path = produceTemplateWorkbook(context(office), QStringLiteral("受理登记表"),
                                                 {{"1", "2026年3月5日", "某饭店"}}, 4, {0});
    ASSERT_TRUE(path.endsWith(".xlsx")) << path.toStdString();
    EXPECT_EQ(QStringList({path}), office.shown);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto cells = officeReading::worksheetCells(officeReading::part(file.readAll(), "xl/worksheets/sheet1.xml"));
    EXPECT_EQ(QStringLiteral("某饭店"), cells.at("C4").text);
}

// LibreOffice makes an .xlsx of an old .xlt; it is kept as a template beside it and filled from then on.
TEST_F(TemplateDocumentTest, OfficeLegacyWorkbookTemplateIsKeptAsATemplate)
{
    put(dataDir() + "/normal/受理登记表.xlt", "\xD0\xCF\x11\xE0");
    QFile shipped(QStringLiteral(VESKARO_PROGRAM_DIR "/normal/受理登记表.xltx"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QByteArray templateBytes = shipped.readAll();
    // Filling the shipped template with no rows gives a plain workbook, which the fake converter
    // then writes as its result.
    const std::optional<QByteArray> asWorkbook = xlsx::fillTemplate(templateBytes, {});
    ASSERT_TRUE(asWorkbook);
    converter.result = *asWorkbook;

    const QString path = produceTemplateWorkbook(context(office), QStringLiteral("受理登记表"), {{"1"}}, 4, {0});

    EXPECT_EQ(QStringList({"受理登记表.xlt → xlsx"}), converter.calls);
    ASSERT_FALSE(path.isEmpty());
    QFile kept(dataDir() + "/normal/受理登记表.xltx");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The kept file is marked as a template again, though the conversion gave a workbook.
    EXPECT_TRUE(officeReading::part(kept.readAll(), "[Content_Types].xml").contains("template.main+xml"));
}

// An office's old .doc goes through the real LibreOffice once; the placeholders survive the conversion.
TEST_F(TemplateDocumentTest, RealConversionOfALegacyTemplate)
{
    QString log;
    // The real LibreOffice saves the shipped .docx as a .doc in the data folder, giving an office
    // template in the old format. log holds its output for the failure message.
    ASSERT_TRUE(officeReading::convert({QStringLiteral(VESKARO_PROGRAM_DIR "/normal/") + kName + ".docx"},
                                       QStringLiteral("doc"), dataDir() + "/normal", &log))
            << log.toStdString();
    ASSERT_TRUE(QFileInfo::exists(dataDir() + "/normal/" + kName + ".doc")) << log.toStdString();
    OfficeConverter realConverter;
    // Only the converter is real here; the prompter, office and clock stay the fixture's.
    const DocumentContext real{programDir(), dataDir(), outputDir(), prompter, office, clock, realConverter};
    // Seven values, one for each of this template's seven placeholders.
    const QStringList values
            = {"（2026）第18号", "县城关镇某饭店", "餐饮服务许可（新办）", "2026", "4", "2", "2026年3月5日"};

    const QString path = produceTemplateDocument(real, kName, values);

    ASSERT_FALSE(path.isEmpty());
    const std::optional<QString> text = officeReading::documentText(path);
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->contains(QStringLiteral("县城关镇某饭店："))) << text->toStdString();
    // The fourth to sixth values must read as one date, so the placeholders came through the round
    // trip in place.
    EXPECT_TRUE(text->contains(QStringLiteral("于2026年4月2日前"))) << text->toStdString();
    EXPECT_FALSE(text->contains(QStringLiteral("[p"))) << text->toStdString();
}

// workbook chooses between the .xltx and the .docx path. bytes builds the damaged template; the
// captureless lambdas below convert to this plain function pointer.
struct DamageCase
{
    const char *name;
    bool workbook;
    QByteArray (*bytes)();
};

void PrintTo(const DamageCase &c, std::ostream *os)
{
    *os << c.name;
}

class DamagedTemplateTest : public TemplateDocumentTest, public ::testing::WithParamInterface<DamageCase>
{
};

// An office's template that lies about its parts, would unpack to more than a template may hold, or declares a
// document type is refused with the format message: the program neither falls over nor hands anything on.
TEST_P(DamagedTemplateTest, IsRefusedAsMalformed)
{
    const DamageCase &c = GetParam();
    // The damaged file goes into the data folder, where an office's template wins over the
    // program's.
    const QString file = c.workbook ? QStringLiteral("受理登记表.xltx") : kName + ".docx";
    put(dataDir() + "/normal/" + file, c.bytes());
    // %2 names a table for a workbook and a document otherwise.
    prompter.expectMessage(QStringLiteral("模板文件“%1”格式有误，不能生成%2，请检查后再试！！")
                                   .arg(file, c.workbook ? QStringLiteral("表格") : QStringLiteral("文书")));

    const QString path
            = c.workbook ? produceTemplateWorkbook(context(office), QStringLiteral("受理登记表"), {{"1"}}, 4, {0})
                         : produceTemplateDocument(context(office), kName, {"甲"});

    EXPECT_EQ(QString(), path);
    EXPECT_TRUE(office.shown.isEmpty());
    EXPECT_TRUE(produced().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
        Cases, DamagedTemplateTest,
        ::testing::Values(
                DamageCase{"MainPartDeclares64GiB", false,
                           [] {
                               // The stored part is small but declares 64 << 30 = 68,719,476,736
                               // bytes as its unpacked size.
                               return zipDeclaring("word/document.xml", documentXml("[p1]"), quint64(64) << 30);
                           }},
                DamageCase{"PartUnpacksPastTheLimit", false,
                           [] {
                               // The image is one byte past ZipPackage::kMaxPartSize.
                               return zipOf({{"word/document.xml", documentXml("[p1]")},
                                             {"word/media/image1.png", QByteArray(ZipPackage::kMaxPartSize + 1, 0)}});
                           }},
                DamageCase{"PartHoldsMoreThanItDeclares", false,
                           [] {
                               // The image holds 4096 bytes, but both of its headers declare 100.
                               return declaringSize(zipOf({{"word/document.xml", documentXml("[p1]")},
                                                           {"word/media/image1.png", QByteArray(4096, 'a')}}),
                                                    "word/media/image1.png", 100);
                           }},
                DamageCase{"DocumentDeclaresEntities", false,
                           [] {
                               // An internal entity that the text then uses.
                               return zipOf({{"word/document.xml",
                                              documentXml("[p1]&e9;", R"(<!DOCTYPE w:document [<!ENTITY e9 "é">]>)")}});
                           }},
                DamageCase{"DocumentNamesAnExternalDocumentType", false,
                           [] {
                               // The document type is named by a system path rather than declared
                               // inline.
                               return zipOf(
                                       {{"word/document.xml",
                                         documentXml("[p1]", R"(<!DOCTYPE w:document SYSTEM "file:///etc/passwd">)")}});
                           }},
                DamageCase{"WorkbookSheetDeclaresEntities", true,
                           [] {
                               // The worksheet carries the entity in each of its text elements.
                               return workbookWithDoctypeIn(QStringLiteral("xl/worksheets/sheet1.xml"));
                           }},
                DamageCase{"WorkbookTextsDeclareEntities", true,
                           [] {
                               return workbookWithDoctypeIn(QStringLiteral("xl/sharedStrings.xml"));
                           }}),
        [](const auto &info) { return std::string(info.param.name); });

struct FullDiskCase
{
    const char *name;
    bool workbook;
    rlim_t limit;
};

void PrintTo(const FullDiskCase &c, std::ostream *os)
{
    *os << c.name;
}

class OutputOnAFullDiskTest : public TemplateDocumentTest, public ::testing::WithParamInterface<FullDiskCase>
{
};

// A document or workbook the disk could not take whole is told as not written and never handed on.
TEST_P(OutputOnAFullDiskTest, IsToldAndNotShown)
{
    const FullDiskCase &c = GetParam();
    // There are 60 rows so that the workbook has enough to write past 2048 bytes. The document
    // case does not use them.
    QList<QStringList> rows;
    for (int i = 1; i <= 60; ++i)
        rows << QStringList{QString::number(i), QStringLiteral("2026年3月5日"),
                            QStringLiteral("城关镇某饭店%1").arg(i)};
    if (c.workbook)
        put(programDir() + "/normal/受理登记表.xltx", shippedWorkbookTemplate());
    else
        put(programDir() + "/normal/" + kName + ".docx", docxOf("[p1]"));
    prompter.expectMessage(QStringLiteral("%1文件写入失败，请检查磁盘空间后再试！！")
                                   .arg(c.workbook ? QStringLiteral("表格") : QStringLiteral("文书")));
    QString path;
    {
        // The limit holds only while the file is produced; the checks run after it is lifted.
        FullDisk full(c.limit);
        path = c.workbook ? produceTemplateWorkbook(context(office), QStringLiteral("受理登记表"), rows, 4, {0})
                          : produceTemplateDocument(context(office), kName, {"甲"});
    }
    EXPECT_EQ(QString(), path);
    EXPECT_TRUE(office.shown.isEmpty());
    // Hidden files count too, so no temporary file may remain.
    EXPECT_TRUE(QDir(outputDir()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// A limit of 0 lets the document write nothing, while 2048 bytes cut the workbook off partway.
INSTANTIATE_TEST_SUITE_P(Cases, OutputOnAFullDiskTest,
                         ::testing::Values(FullDiskCase{"DocumentOnAFullDisk", false, 0},
                                           FullDiskCase{"WorkbookCutShortHalfWay", true, 2048}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
