#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class Engine;
class Ini;
class Prompter;

// Where a workstation finds the office's shared register: the [数据库] section of cyfw.ini. Without it the program
// works on its own database file. The password is never kept there: libpq finds it in ~/.pgpass or the service
// file, or the user is asked at start.
namespace serverKeys {
inline const QString section = QStringLiteral("数据库");
inline const QString host = QStringLiteral("服务器");
inline const QString port = QStringLiteral("端口");
inline const QString database = QStringLiteral("数据库名");
inline const QString user = QStringLiteral("用户名");
inline const QString service = QStringLiteral("服务名");
inline const QString sslMode = QStringLiteral("加密方式");
} // namespace serverKeys

struct ServerSettings
{
    QString host;
    QString port;
    QString database;
    QString user;
    QString service; // a libpq service name (pg_service.conf)
    QString sslMode; // libpq's sslmode: verify-full for a server on another machine
    // Whether the settings name a server at all.
    bool named() const { return !host.isEmpty() || !service.isEmpty() || !database.isEmpty(); }
    // The libpq connection string, each value quoted, so that no value can add a key of its own.
    QByteArray conninfo() const;
};

ServerSettings serverSettingsFrom(const Ini &settings);

struct ServerConnection
{
    std::unique_ptr<Engine> engine; // null when the connection failed
    QString error;                  // the message for the user
};

// Connects to the server and checks that it holds this program's register of a version it knows. When the server
// wants a password that libpq did not find, the prompter asks for it (up to three tries).
ServerConnection connectToServer(const QByteArray &conninfo, Prompter *prompter);

// Connects without checking what the database holds (to create the register or copy one into it).
ServerConnection connectToEmptyServer(const QByteArray &conninfo, Prompter *prompter);
