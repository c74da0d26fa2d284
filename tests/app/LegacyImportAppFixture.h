#pragma once

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include "app/LoginWindow.h"
#include "platform/Gbk.h"
#include "support/VeskaroTest.h"

// What the login says of the old register's applications: never closed by the old program, all past their limits.
inline const QString kImportedLateApplications
        = QStringLiteral("未办结的受理申请中，有10件已超过许可时限。现在查看吗？");

class LegacyImportAppTest : public VeskaroTest
{
protected:
    // The office's old program folder: data\cy.mdb and cyfw.ini above it.
    QString oldProgramFolder()
    {
        const QString folder = m_dataDir.filePath(QStringLiteral("old"));
        EXPECT_TRUE(QDir().mkpath(folder + QStringLiteral("/data")));
        EXPECT_TRUE(QFile::copy(fixturePath(QStringLiteral("legacy-access/cy-legacy.mdb")),
                                folder + QStringLiteral("/data/cy.mdb")));
        QFile ini(folder + QStringLiteral("/cyfw.ini"));
        EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(gbk::encode(QStringLiteral("[打印方案]\r\n已保存方案=正本参数\r\n[其他管理]\r\n每页行数=15\r\n")));
        return folder;
    }

    void expectImportPrompts(const QString &database, const QString &closing)
    {
        prompter.expectOpenFile(database);
        prompter.expectMessageContaining(QStringLiteral("是否用导入的数据替换当前的数据"), Prompter::Answer::Yes);
        prompter.expectMessageContaining(closing);
    }

    // A restarted program on the same folders, logged in as an imported operator.
    std::unique_ptr<MainWindow> startAs(const QString &name, const QString &password)
    {
        context = makeContext();
        auto window = std::make_unique<MainWindow>(*context);
        prompter.expectDialog<LoginWindow>([&](LoginWindow &login) {
            login.operatorBox()->setCurrentText(name);
            login.passwordBox()->setText(password);
            login.loginButton()->click();
        });
        prompter.expectQuestion(kImportedLateApplications, false, Prompter::tipTitle());
        EXPECT_TRUE(window->start());
        return window;
    }
};
