/*
 * Builds a libpq connection string from the [数据库] settings and opens a PostgresEngine on it,
 * asking the prompter for the password when libpq found none. connectToServer then checks that the
 * server holds this program's data with a schema version it knows. Every failure comes back as a
 * ServerConnection with a null engine and a message for the user. That message names the server
 * but never a password; connectToEmptyServer skips the check.
 */
#include "store/DatabaseServer.h"

#include <QStringList>

#include <libpq-fe.h>

#include "platform/Ini.h"
#include "platform/Prompter.h"
#include "store/PostgresEngine.h"
#include "store/Schema.h"

namespace {

// A value of a libpq connection string, in single quotes with quotes and backslashes escaped.
QByteArray quoted(const QString &value)
{
    // Each quote or backslash gets a backslash before it, so O'Brien becomes 'O\'Brien' and a
    // value with spaces or '=' stays one value; the bytes of multibyte UTF-8 characters are never
    // a quote or backslash and pass unchanged.
    QByteArray out = "'";
    for (const char c : value.toUtf8()) {
        if (c == '\'' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "'";
}

QString failureText(const QByteArray &conninfo, const QString &reason)
{
    // The server's name as libpq would use it, without any password the string may carry.
    QString shown;
    // Parsing the string with libpq itself picks the values as libpq would; when parsing fails,
    // shown stays empty and the message names no server.
    if (PQconninfoOption *options = PQconninfoParse(conninfo.constData(), nullptr)) {
        QString host;
        QString port;
        QString db;
        QString service;
        for (PQconninfoOption *o = options; o->keyword; ++o) {
            if (!o->val)
                continue;
            const QString value = QString::fromUtf8(o->val);
            // hostaddr counts only when no host came before it, and a later host still replaces
            // it.
            if (qstrcmp(o->keyword, "host") == 0 || (qstrcmp(o->keyword, "hostaddr") == 0 && host.isEmpty()))
                host = value;
            else if (qstrcmp(o->keyword, "port") == 0)
                port = value;
            else if (qstrcmp(o->keyword, "dbname") == 0)
                db = value;
            else if (qstrcmp(o->keyword, "service") == 0)
                service = value;
        }
        PQconninfoFree(options);
        // With neither host nor service the name falls back to localhost; host db1, port 5432,
        // dbname reg gives "db1:5432/reg".
        shown = host.isEmpty() ? (service.isEmpty() ? QStringLiteral("localhost") : service) : host;
        if (!port.isEmpty())
            shown += QLatin1Char(':') + port;
        if (!db.isEmpty())
            shown += QLatin1Char('/') + db;
    }
    return QStringLiteral("无法连接数据库服务器 %1：%2").arg(shown, reason);
}

ServerConnection connect(const QByteArray &conninfo, Prompter *prompter)
{
    auto engine = std::make_unique<PostgresEngine>();
    // The first try carries no password, so ~/.pgpass or the service file can supply one.
    if (engine->open(conninfo))
        return {std::move(engine), {}};
    // Asks again only while the engine says it needed a password and there is a prompter; a
    // cancelled prompt stops at once.
    for (int tries = 0; tries < 3 && engine->neededPassword() && prompter; ++tries) {
        const std::optional<QString> password = prompter->askSecret(QStringLiteral("请输入数据库服务器的密码："),
                                                                    QStringLiteral("连接数据库服务器"), nullptr);
        if (!password)
            break;
        if (engine->open(conninfo, password->toUtf8()))
            return {std::move(engine), {}};
    }
    // The reason is the last attempt's error, such as the third wrong password.
    return {nullptr, failureText(conninfo, engine->lastError().message)};
}

} // namespace

QByteArray ServerSettings::conninfo() const
{
    QByteArrayList parts;
    // Empty values are left out, so libpq falls back to its defaults or to the service's entries.
    const auto add = [&parts](const char *key, const QString &value) {
        if (!value.isEmpty())
            parts << QByteArray(key) + '=' + quoted(value);
    };
    add("service", service);
    add("host", host);
    add("port", port);
    add("dbname", database);
    add("user", user);
    add("sslmode", sslMode);
    return parts.join(' ');
}

ServerSettings serverSettingsFrom(const Ini &settings)
{
    using namespace serverKeys;
    ServerSettings s;
    s.host = settings.read(section, host).trimmed();
    s.port = settings.read(section, port).trimmed();
    s.database = settings.read(section, database).trimmed();
    s.user = settings.read(section, user).trimmed();
    s.service = settings.read(section, service).trimmed();
    s.sslMode = settings.read(section, sslMode).trimmed();
    return s;
}

ServerConnection connectToEmptyServer(const QByteArray &conninfo, Prompter *prompter)
{
    return connect(conninfo, prompter);
}

ServerConnection connectToServer(const QByteArray &conninfo, Prompter *prompter)
{
    ServerConnection c = connect(conninfo, prompter);
    if (!c.engine)
        return c;
    const QString name = c.engine->displayName();
    auto info = c.engine->read({QStringLiteral("select 应用标识, 架构版本 from 程序信息"), {}});
    // A missing table, no row or another application id all drop the connection with the same
    // message.
    if (!info || !info->next() || info->integer(0) != kApplicationId) {
        c.engine.reset();
        c.error = QStringLiteral(
                          "数据库服务器 %1 上的数据库不是本程序的数据库。请先用“veskaro --create-server-database”"
                          "在服务器上建立数据库。")
                          .arg(name);
        return c;
    }
    const qint64 version = info->integer(1);
    // The rows are released here, so none outlive the engine reset below or stay open on the
    // returned connection.
    info.reset();
    // An older schema version is accepted; only a newer one is refused.
    if (version > kSchemaVersion) {
        c.engine.reset();
        c.error = QStringLiteral("数据库服务器 %1 上的数据是较新版本的程序建立的（数据版本%2，本程序的数据版本为%3），"
                                 "本程序不能使用。请使用新版本的程序。")
                          .arg(name)
                          .arg(version)
                          .arg(kSchemaVersion);
    }
    return c;
}
