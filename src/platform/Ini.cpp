#include "platform/Ini.h"

#include <QFile>
#include <QFileInfo>

// The text is handled as UTF-8 bytes here; the GBK conversion happens around SimpleIni.
#define SI_NO_CONVERSION
#include <SimpleIni.h>

#include "platform/Gbk.h"
#include "platform/WholeFile.h"

namespace {

enum class Loaded { Missing, Whole, InPart };

// SimpleIni works on UTF-8 here; the file itself is GBK (or UTF-8 when an office typed it so).
Loaded loadInto(const QString &path, CSimpleIniA &ini, QString *problem = nullptr)
{
    ini.SetUnicode(true);
    ini.SetMultiKey(false);
    ini.SetSpaces(false); // key=value, as Windows writes profile files
    const auto inPart = [problem](const QString &why) {
        if (problem)
            *problem = why;
        return Loaded::InPart;
    };
    if (!QFileInfo::exists(path))
        return Loaded::Missing;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return inPart(QStringLiteral("无法读取：") + file.errorString());
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return inPart(QStringLiteral("读取出错：") + file.errorString());
    // A NUL byte would end the text for the parser and hide every key behind it. Read as a line end, the keys on
    // both sides still read; the file as a whole was not understood, so it is not written back.
    const bool nul = bytes.contains('\0');
    bytes.replace('\0', '\n');
    const QByteArray utf8 = gbk::decodeFileText(bytes).toUtf8();
    if (ini.LoadData(utf8.constData(), static_cast<size_t>(utf8.size())) < 0)
        return inPart(QStringLiteral("无法识别文件的内容"));
    if (nul)
        return inPart(QStringLiteral("文件中有无法识别的空字符"));
    return Loaded::Whole;
}

bool save(const QString &path, const CSimpleIniA &ini, QString *error)
{
    std::string text;
    if (ini.Save(text, false) < 0) {
        *error = QStringLiteral("无法生成设置文件的内容");
        return false;
    }
    QString content = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    content.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return writeWholeFile(path, gbk::encode(content), error);
}

// The section or key names the file holds, in the order the file gives them; none for a missing file.
template<class Fill>
QStringList namesIn(const QString &path, Fill fill)
{
    CSimpleIniA ini;
    QStringList names;
    if (loadInto(path, ini) == Loaded::Missing)
        return names;
    CSimpleIniA::TNamesDepend list;
    fill(ini, list);
    list.sort(CSimpleIniA::Entry::LoadOrder());
    for (const auto &entry : list)
        names << QString::fromUtf8(entry.pItem);
    return names;
}

} // namespace

Ini::Ini(QString path)
    : m_path(std::move(path))
{}

bool Ini::exists() const
{
    return QFileInfo::exists(m_path);
}

QString Ini::read(const QString &section, const QString &key) const
{
    CSimpleIniA ini;
    if (loadInto(m_path, ini) == Loaded::Missing)
        return {};
    const char *value = ini.GetValue(section.toUtf8().constData(), key.toUtf8().constData(), nullptr);
    return value ? QString::fromUtf8(value) : QString();
}

QString Ini::readProblem() const
{
    CSimpleIniA ini;
    QString problem;
    return loadInto(m_path, ini, &problem) == Loaded::InPart ? problem : QString();
}

bool Ini::write(const QString &section, const QString &key, const QString &value)
{
    if (value.isEmpty())
        return remove(section, key);
    CSimpleIniA ini;
    if (loadInto(m_path, ini, &m_lastError) == Loaded::InPart)
        return false;
    ini.SetValue(section.toUtf8().constData(), key.toUtf8().constData(), value.toUtf8().constData());
    return save(m_path, ini, &m_lastError);
}

bool Ini::remove(const QString &section, const QString &key)
{
    CSimpleIniA ini;
    switch (loadInto(m_path, ini, &m_lastError)) {
    case Loaded::Missing:
        return true;
    case Loaded::InPart:
        return false;
    case Loaded::Whole:
        break;
    }
    if (!ini.Delete(section.toUtf8().constData(), key.toUtf8().constData(), false))
        return true;
    return save(m_path, ini, &m_lastError);
}

QStringList Ini::sections() const
{
    return namesIn(m_path, [](const CSimpleIniA &ini, CSimpleIniA::TNamesDepend &list) { ini.GetAllSections(list); });
}

QStringList Ini::keys(const QString &section) const
{
    const QByteArray name = section.toUtf8();
    return namesIn(m_path, [&name](const CSimpleIniA &ini, CSimpleIniA::TNamesDepend &list) {
        ini.GetAllKeys(name.constData(), list);
    });
}
