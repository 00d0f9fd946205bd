// Long work beside the window: the progress dialog's «Отмена» reaches work on another thread,
// a cancelled command leaves the store as it was, and a report is read on a connection of its own
// while the window's cursors stay where they are.
#include "MessageRecorder.h"
#include "ProjectFixture.h"
#include "SavedReport.h"

#include "core/compensation/VariantCommands.h"
#include "core/data/Fields.h"
#include "core/data/Store.h"
#include "core/reports/WordApplication.h"
#include "gui/app/TMainForm.h"
#include "gui/widgets/LongWork.h"

#include <QAction>
#include <QProgressDialog>
#include <QPushButton>
#include <QtTest>

#include <atomic>
#include <thread>

using namespace korvan;
using namespace korvan::test;

class TestLongWork : public QObject {
    Q_OBJECT

private slots:
    // «Отмена» in the dialog, clicked or as Esc, stops work running on its own thread; the caller
    // gets the Abort.
    void cancelReachesTheWorker_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("«Отмена» clicked") << false;
        QTest::newRow("Esc") << true;
    }
    void cancelReachesTheWorker()
    {
        QFETCH(bool, byKey);
        LongWork work(nullptr, QStringLiteral("Проверка"));
        std::atomic<bool> started{false}, giveUp{false};
        QTimer::singleShot(0, [&] {
            // A test that fails here must not leave the work running for ever.
            struct End {
                std::atomic<bool> &flag;
                ~End() { flag = QTest::currentTestFailed(); }
            } end{giveUp};
            QTRY_VERIFY(started);
            // The dialog shows once the work has taken a moment, and is modal from then on.
            QTRY_VERIFY(LongWork::runningDialog() && LongWork::runningDialog()->isVisible());
            QProgressDialog *dialog = LongWork::runningDialog();
            QVERIFY(dialog->isModal());
            if (byKey)
                QTest::keyClick(dialog, Qt::Key_Escape);
            else
                dialog->findChild<QPushButton *>("btnCancel")->click();
        });
        bool aborted = false;
        try {
            work.beside([&] {
                work.control().setStep(QStringLiteral("Шаг"));
                started = true;
                for (int step = 0; !giveUp; ++step) {
                    work.control().report(step % 100, 100);
                    std::this_thread::yield();
                }
            });
        } catch (const Abort &) {
            aborted = true;
        }
        QVERIFY(aborted);
        QVERIFY(work.control().cancelRequested());
    }

    // A command cancelled halfway is rolled back as a whole.
    void cancelRollsTheCommandBack()
    {
        MessageRecorder rec;
        TestData td;
        TDataModule1 &dm = *td.data;
        createExampleProject(dm);
        const int before = dm.tblProj2->recordCount();
        LongWork work(nullptr, QStringLiteral("Проверка"));
        const Progress progress = work.progress();
        bool aborted = false;
        try {
            work.here([&] {
                Store::Transaction tx(dm.store());
                for (int n = 1; n <= 5; ++n) {
                    VariantParams v;
                    v.varNum = QString::number(n);
                    addVariant(dm, v);
                    if (n == 3)
                        work.control().cancel(); // as «Отмена» does between two steps
                    progress(n, 5);
                }
                tx.commit();
            });
        } catch (const Abort &) {
            aborted = true;
        }
        QVERIFY(aborted);
        dm.tblProj2->refresh();
        QCOMPARE(dm.tblProj2->recordCount(), before);
        QVERIFY(rec.errors.isEmpty());
    }

    // A command on a data folder runs on a connection of its own, starting on the window's
    // current project and type: once committed, the window's cursors show its rows and stand where
    // it ended. A cancel after its last step, or a refusal, leaves the store as it was.
    void commandOnAConnectionOfItsOwn()
    {
        MessageRecorder rec;
        TestData td;
        TDataModule1 &dm = *td.data;
        createExampleProject(dm, QStringLiteral("Первый"));
        createExampleProject(dm, QStringLiteral("Второй"));
        QVERIFY(dm.tblProj0->locate(fld::Name, QStringLiteral("Первый")));
        const qint64 project = dm.tblProj0->currentKod();
        dm.tblsKU1->last();
        const qint64 type = dm.tblsKU1->currentKod();
        const QThread *windowThread = QThread::currentThread();

        const auto add = [&](const QString &number, bool cancel) {
            LongWork work(nullptr, QStringLiteral("Проверка"));
            work.onData(dm, [&](TDataModule1 &own, const Progress &) {
                QVERIFY(QThread::currentThread() != windowThread);
                QCOMPARE(own.tblProj0->currentKod(), project);
                QCOMPARE(own.tblsKU1->currentKod(), type);
                VariantParams v;
                v.varNum = number;
                addVariant(own, v);
                if (cancel)
                    work.control().cancel(); // «Отмена» after the last step
            });
        };
        add(QStringLiteral("1"), false);
        QCOMPARE(dm.tblProj0->currentKod(), project);
        QCOMPARE(dm.tblProj2->recordCount(), 1);
        QCOMPARE(dm.tblProj2->asString(fld::VarNum), QStringLiteral("1"));
        QCOMPARE(dm.tblProj2->value(fld::KodKU1).toLongLong(), type);
        QVERIFY(!dm.tblProj3->isEmpty()); // the variant's periods, read again

        bool aborted = false;
        try {
            add(QStringLiteral("2"), true);
        } catch (const Abort &) {
            aborted = true;
        }
        QVERIFY(aborted);
        QCOMPARE(dm.tblProj2->recordCount(), 1);
        QCOMPARE(td.store->scalar(QStringLiteral("SELECT COUNT(*) FROM \"project2.db\"")).toInt(), 1);

        // A message the command meets is shown on the window's thread; its refusal undoes it all.
        bool refused = false;
        try {
            LongWork work(nullptr, QStringLiteral("Проверка"));
            work.onData(dm, [&](TDataModule1 &own, const Progress &) {
                VariantParams v;
                v.varNum = QStringLiteral("3");
                addVariant(own, v);
                Messages::warning(QStringLiteral("Предупреждение команды"));
                throw KorvanError(QStringLiteral("Отказ"));
            });
        } catch (const KorvanError &e) {
            refused = e.message() == QStringLiteral("Отказ");
        }
        QVERIFY(refused);
        QCOMPARE(rec.warnings, QStringList{QStringLiteral("Предупреждение команды")});
        QCOMPARE(dm.tblProj2->recordCount(), 1);
    }

    // The report of a data folder is read on a connection of its own: the document is whole and
    // the window's current variant and periods stay where they were.
    void reportOnAConnectionOfItsOwn()
    {
        MessageRecorder rec;
        TestData td;
        TDataModule1 &dm = *td.data;
        createExampleProject(dm, QStringLiteral("Цех 7"));
        for (int n = 1; n <= 2; ++n) {
            VariantParams v;
            v.varNum = QString::number(n);
            addVariant(dm, v);
        }
        QVERIFY(dm.tblProj2->locate(fld::VarNum, 1));
        const qint64 variant = dm.tblProj2->currentKod();
        dm.tblProj1->last();
        const int period = dm.tblProj1->recNo();
        TMainForm form(dm);
        QTemporaryDir out;
        const QString path = out.filePath("отчет.docx");
        form.word().setTargetFile(path);
        form.findChild<QAction *>("mnWordRepKU")->trigger();
        QVERIFY2(rec.errors.isEmpty(), qPrintable(rec.errors.join('\n')));
        const SavedReport doc(path);
        QVERIFY(doc.ok);
        QVERIFY(doc.paragraphTexts().join('\n').contains(QStringLiteral("Цех 7")));
        QCOMPARE(dm.tblProj2->currentKod(), variant);
        QCOMPARE(dm.tblProj1->recNo(), period);
        QVERIFY(!LongWork::runningDialog());
        // The notice says where the report went.
        auto *notice = form.findChild<QWidget *>("SavedNotice");
        QVERIFY(notice && notice->isVisible());
    }
};

QTEST_MAIN(TestLongWork)
#include "test_long_work.moc"
