#include "platform/Ini.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

// The text is handled as UTF-8 bytes here; the GBK conversion happens around SimpleIni.
#define SI_NO_CONVERSION
#include <SimpleIni.h>

#include "platform/Gbk.h"

namespace {

// SimpleIni works on UTF-8 here; the file itself is GBK (or UTF-8 when an office typed it so).
bool loadInto(const QString &path, CSimpleIniA &ini)
{
    ini.SetUnicode(true);
    ini.SetMultiKey(false);
    ini.SetSpaces(false); // key=value, as Windows writes profile files
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray utf8 = gbk::decodeFileText(file.readAll()).toUtf8();
    return ini.LoadData(utf8.constData(), static_cast<size_t>(utf8.size())) >= 0;
}

bool save(const QString &path, const CSimpleIniA &ini)
{
    std::string text;
    if (ini.Save(text, false) < 0)
        return false;
    QString content = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    content.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(gbk::encode(content));
    if (!file.commit())
        return false;
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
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
    if (!loadInto(m_path, ini))
        return {};
    const char *value = ini.GetValue(section.toUtf8().constData(), key.toUtf8().constData(), nullptr);
    return value ? QString::fromUtf8(value) : QString();
}

bool Ini::write(const QString &section, const QString &key, const QString &value)
{
    if (value.isEmpty())
        return remove(section, key);
    CSimpleIniA ini;
    loadInto(m_path, ini);
    ini.SetValue(section.toUtf8().constData(), key.toUtf8().constData(), value.toUtf8().constData());
    return save(m_path, ini);
}

bool Ini::remove(const QString &section, const QString &key)
{
    CSimpleIniA ini;
    if (!loadInto(m_path, ini))
        return true;
    if (!ini.Delete(section.toUtf8().constData(), key.toUtf8().constData(), false))
        return true;
    return save(m_path, ini);
}

QStringList Ini::sections() const
{
    CSimpleIniA ini;
    QStringList names;
    if (!loadInto(m_path, ini))
        return names;
    CSimpleIniA::TNamesDepend list;
    ini.GetAllSections(list);
    list.sort(CSimpleIniA::Entry::LoadOrder());
    for (const auto &entry : list)
        names << QString::fromUtf8(entry.pItem);
    return names;
}

QStringList Ini::keys(const QString &section) const
{
    CSimpleIniA ini;
    QStringList names;
    if (!loadInto(m_path, ini))
        return names;
    CSimpleIniA::TNamesDepend list;
    ini.GetAllKeys(section.toUtf8().constData(), list);
    list.sort(CSimpleIniA::Entry::LoadOrder());
    for (const auto &entry : list)
        names << QString::fromUtf8(entry.pItem);
    return names;
}
