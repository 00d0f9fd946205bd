// The main window on a shared server follows what another user commits, without being touched.
// Needs a server: cli/server_store.py runs it with KORVAN_TEST_PG_URL set to a throwaway
// database; elsewhere it is skipped.
#include "core/data/Fields.h"
#include "core/data/Store.h"
#include "core/data/TDataModule1.h"
#include "core/data/TTable.h"
#include "gui/app/TMainForm.h"
#include "MessageRecorder.h"
#include "ProjectFixture.h"
#include "SavedReport.h"
#include "TestData.h"

#include "core/compensation/VariantCommands.h"
#include "core/reports/WordApplication.h"

#include <QAction>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace korvan;
using namespace korvan::test;

class TestMainWindowServer : public QObject {
    Q_OBJECT

    // The user's settings of this case alone: a window opens the project used last in a store, and
    // the cases share one database.
    std::unique_ptr<QTemporaryDir> m_config;

private slots:
    void init()
    {
        m_config = std::make_unique<QTemporaryDir>();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_config->path());
    }

    void followsAnotherUsersCommits()
    {
        const QString url = qEnvironmentVariable("KORVAN_TEST_PG_URL");
        if (url.isEmpty())
            QSKIP("KORVAN_TEST_PG_URL is not set: cli/server_store.py gives a server's address");
        const auto mine = Store::open(url);
        TDataModule1 data(*mine);
        TMainForm window(data);
        window.show();
        QAction *edit = window.findChild<QAction *>(QStringLiteral("mnEdit"));
        QVERIFY(edit);
        QCOMPARE(data.tblProj0->recordCount(), 0);
        QVERIFY(!edit->isEnabled());

        // Another user's program adds a project, then renames it: the window shows both within
        // a second or two, through its own timer alone.
        const auto theirs = Store::open(url);
        TTable projects(*theirs, tbl::project0);
        projects.open();
        appendRow(projects, {{QStringLiteral("Name"), QStringLiteral("Проект соседа")}});
        QTRY_VERIFY_WITH_TIMEOUT(edit->isEnabled(), 3000);
        QCOMPARE(data.tblProj0->recordCount(), 1);
        QVERIFY(window.windowTitle().contains(QStringLiteral("Проект соседа")));
        projects.edit();
        projects.setValue(QStringLiteral("Name"), QStringLiteral("Переименованный"));
        projects.post();
        QTRY_VERIFY_WITH_TIMEOUT(window.windowTitle().contains(QStringLiteral("Переименованный")), 3000);
    }

    // A report on a server is read on a connection of its own, made as the window's was: the
    // document is whole and the window's cursors stay where they were.
    void reportOnAConnectionOfItsOwn()
    {
        const QString url = qEnvironmentVariable("KORVAN_TEST_PG_URL");
        if (url.isEmpty())
            QSKIP("KORVAN_TEST_PG_URL is not set: cli/server_store.py gives a server's address");
        MessageRecorder rec;
        const auto mine = Store::open(url);
        TDataModule1 data(*mine);
        createExampleProject(data, QStringLiteral("Отчет с сервера"));
        for (int n = 1; n <= 2; ++n) {
            VariantParams v;
            v.varNum = QString::number(n);
            addVariant(data, v);
        }
        QVERIFY(data.tblProj2->locate(fld::VarNum, 1));
        const qint64 variant = data.tblProj2->currentKod();

        const auto beside = mine->openBeside();
        QVERIFY(beside && beside->onServer());
        QVERIFY(beside->scalar(QStringLiteral("SELECT pg_backend_pid()")) !=
                mine->scalar(QStringLiteral("SELECT pg_backend_pid()")));
        QCOMPARE(beside
                     ->scalar(QStringLiteral("SELECT COUNT(*) FROM \"project2.db\" WHERE \"Kod0\" = %1")
                                  .arg(data.tblProj0->currentKod()))
                     .toInt(),
                 2);

        TMainForm window(data);
        QTemporaryDir out;
        const QString path = out.filePath("отчет.docx");
        window.word().setTargetFile(path);
        window.findChild<QAction *>(QStringLiteral("mnWordRepKU"))->trigger();
        QVERIFY2(rec.errors.isEmpty(), qPrintable(rec.errors.join('\n')));
        const SavedReport doc(path);
        QVERIFY(doc.ok);
        QVERIFY(doc.paragraphTexts().join('\n').contains(QStringLiteral("Отчет с сервера")));
        QCOMPARE(data.tblProj2->currentKod(), variant);
    }
};

QTEST_MAIN(TestMainWindowServer)
#include "test_main_window_server.moc"
