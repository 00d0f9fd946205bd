// The power-factor controller through the command-line program: the controller command on a
// one-minute graph, its settings kept with the variant, in import and export, through a copy of
// the project and of the store, and refused input that leaves the store as it was.
#include "CliRun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using korvan::test::CliRun;
using korvan::test::runCli;

class TestCliController : public QObject {
    Q_OBJECT

    using Run = CliRun;

    QTemporaryDir m_dir;

    Run cli(const QStringList &args, const QByteArray &input = {}) { return runCli(m_dir.path(), args, input); }

    // A day of minutes at 100 kW: 0 kVAr in the even minutes, 10 in the odd ones, with the
    // installation of four 10 kVAr steps.
    static QByteArray minuteProject(const QString &variantExtra = {})
    {
        QStringList periods;
        for (int m = 0; m < 1440; ++m)
            periods << QStringLiteral(R"({"T1": %1, "T2": %2, "P": 100, "Q": %3})")
                           .arg(m / 60.0, 0, 'g', 17)
                           .arg((m + 1) / 60.0, 0, 'g', 17)
                           .arg(m % 2 ? 10 : 0);
        return QStringLiteral(R"({"Name": "Минуты", "Tarif_a": 2, "Tarif_q": 0.5, "MonthDay": 21, "YearDay": 250,
            "periods": [%1], "variants": [{"Company": "Регуляторы", "TipKU": "КУ-40"%2}]})")
            .arg(periods.join(QLatin1Char(',')), variantExtra)
            .toUtf8();
    }

    int import(const QByteArray &json)
    {
        const Run r = cli({"import", "-"}, json);
        if (r.code != 0)
            qWarning() << r.err;
        return r.code == 0 ? r.json()["Kod"].toInt() : -1;
    }

    int projectCount() { return cli({"list"}).doc().array().size(); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const Run r = cli({"catalogue-import", "-"}, R"([{"Company": "Регуляторы", "types": [
            {"Name": "КУ-40", "Q": 40, "Pp": 0.005, "Unom": 400, "Cena": 8000, "modules": [{"Qstup": 10, "Kol_vo": 4}]}]}])");
        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);
    }

    // Closed 30 s into each odd minute and opened 30 s into the next: 720 closings a day, the
    // four equal steps taking turns, 180 each.
    void minuteGraph()
    {
        const int kod = import(minuteProject());
        QVERIFY(kod > 0);
        const QString k = QString::number(kod);
        const QByteArray plain = cli({"export", k}).out;
        Run r = cli({"controller", k, "--variant", "1", "--cos", "1", "--delay", "30"});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);
        // The keys in the order the command documents.
        int at = -1;
        for (const char *key : {"\"Kod\"", "\"VarNum\"", "\"settings\"", "\"steps\"", "\"Life_years\"", "\"periods\"",
                                "\"day\"", "\"Payment_mode\"", "\"Saving_diff_year\"", "\"Below_target_share\""}) {
            const int next = int(r.out.indexOf(key));
            QVERIFY2(next > at, key);
            at = next;
        }
        const QJsonObject out = r.json();
        QCOMPARE(out["Kod"].toInt(), kod);
        QCOMPARE(out["VarNum"].toInt(), 1);
        QCOMPARE(out["settings"].toObject(), (QJsonObject{{"Cos_target", 1},
                                                          {"Band", 6.5},
                                                          {"Ck", QJsonValue::Null},
                                                          {"CT", QJsonValue::Null},
                                                          {"Delay", 30},
                                                          {"Reclose", 60},
                                                          {"Life", 100000}}));
        const QJsonArray steps = out["steps"].toArray();
        QCOMPARE(steps.size(), 4);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(steps[i].toObject(),
                     (QJsonObject{{"Step", i + 1}, {"Qstup", 10}, {"Closings_day", 180}, {"Closings_year", 45000}}));
        QCOMPARE(out["Life_years"].toDouble(), 2.22);
        const QJsonArray periods = out["periods"].toArray();
        QCOMPARE(periods.size(), 1440);
        QCOMPARE(periods[1].toObject()["Qc"].toDouble(), 5.0);
        QCOMPARE(periods[1].toObject()["Q1"].toDouble(), 5.0);
        QCOMPARE(periods[2].toObject()["Q1"].toDouble(), -5.0);
        QCOMPARE(out["day"]["Wq"].toDouble(), 60.0);
        QCOMPARE(out["day"]["Wq_lead"].toDouble(), 60.0);
        QCOMPARE(out["Below_target_share"].toDouble(), 0.5);
        // Full compensation switches 10 kVAr on in the odd minutes: the controller's half-minute
        // lags cost nothing net at a signed reactive price.
        QCOMPARE(out["Payment_mode"].toDouble(), out["day"]["Payment"].toDouble());

        // Stored: a run without options gives the same, and the export carries what was set.
        QCOMPARE(cli({"controller", k, "--variant", "1"}).out, r.out);
        const QJsonObject variant = cli({"export", k}).json()["project2.db"][0].toObject();
        QCOMPARE(variant["controller"].toObject(), (QJsonObject{{"Cos_target", 1}, {"Delay", 30}}));
        QVERIFY(cli({"export", k}).out != plain);

        // A threshold by C/k replaces the one in kVAr, and the other way round: 0,1 A on 200/5 A at
        // 400 V is 2,771 kVAr.
        r = cli({"controller", k, "--variant", "1", "--ck", "0.1", "--ct", "200"});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.json()["settings"]["Band"].toDouble(), 2.771);
        QCOMPARE(r.json()["settings"]["Ck"].toDouble(), 0.1);
        r = cli({"controller", k, "--variant", "1", "--band", "8"});
        QCOMPARE(r.json()["settings"]["Band"].toDouble(), 8.0);
        // The transformer stays: C/k for it from the threshold, 8 / 0,1 · 2,771.
        QCOMPARE(r.json()["settings"]["Ck"].toDouble(), 0.289);
        QCOMPARE(cli({"export", k}).json()["project2.db"][0]["controller"].toObject(),
                 (QJsonObject{{"Cos_target", 1}, {"Band", 8}, {"CT", 200}, {"Delay", 30}}));
    }

    // Refused naming the option and the value, and nothing written: the export is the same to the byte.
    void badSettingsWriteNothing_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("message");
        QTest::newRow("cos below 0,7") << QStringList{"--cos", "0.69"} << "--cos: Значение поля \"Cos_target\" (0,69)";
        QTest::newRow("cos above 1") << QStringList{"--cos", "1,05"} << "\"Cos_target\" (1,05)";
        QTest::newRow("band 0") << QStringList{"--band", "0"} << "--band: Порог регулятора \"Band\" (0 квар)";
        QTest::newRow("band above the installation")
            << QStringList{"--band", "40.5"} << "не больше мощности установки (40 квар)";
        QTest::newRow("ck above the installation")
            << QStringList{"--ck", "2", "--ct", "1000"} << "--ck: Порог регулятора \"Band\" по C/k 2 А и CT 1000 А";
        QTest::newRow("ct 0") << QStringList{"--ck", "0.1", "--ct", "0"} << "--ct: Значение поля \"CT\" (0 А)";
        QTest::newRow("delay below 0") << QStringList{"--delay", "-1"} << "--delay: Значение поля \"Delay\" (-1 с)";
        QTest::newRow("delay above an hour") << QStringList{"--delay", "3601"} << "\"Delay\" (3601 с)";
        QTest::newRow("reclose below 0") << QStringList{"--reclose", "-0.5"} << "\"Reclose\" (-0,5 с)";
        QTest::newRow("reclose above an hour") << QStringList{"--reclose", "4000"} << "--reclose";
        QTest::newRow("life below 1000") << QStringList{"--life", "999"} << "--life: Значение поля \"Life\" (999)";
        QTest::newRow("life not whole") << QStringList{"--life", "5000.5"} << "целым";
        QTest::newRow("ck without ct") << QStringList{"--ck", "0.2"} << "--ck: для C/k (0,2 А)";
        QTest::newRow("band and ck") << QStringList{"--band", "5", "--ck", "0.2", "--ct", "100"} << "не обоими";
        QTest::newRow("not a number") << QStringList{"--delay", "сорок"} << "--delay должно быть числом";
        QTest::newRow("no variant") << QStringList{"--variant", "7", "--delay", "30"}
                                    << "Вариант компенсации 7 не найден";
    }
    void badSettingsWriteNothing()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, message);
        static int kod = 0;
        if (kod == 0) {
            kod = import(minuteProject(R"(, "controller": {"Delay": 45})"));
            QVERIFY(kod > 0);
        }
        const QString k = QString::number(kod);
        const QByteArray before = cli({"export", k}).out;
        const QByteArray result = cli({"controller", k, "--variant", "1"}).out;
        QStringList args{"controller", k};
        if (!options.contains("--variant"))
            args << "--variant"
                 << "1";
        const Run r = cli(args + options);
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QCOMPARE(cli({"export", k}).out, before);
        QCOMPARE(cli({"controller", k, "--variant", "1"}).out, result);
    }

    // A project without settings exports exactly as before, reading its controller writes nothing,
    // and a missing --variant is named.
    void withoutSettingsNothingChanges()
    {
        const int kod = import(minuteProject());
        QVERIFY(kod > 0);
        const QString k = QString::number(kod);
        const QByteArray plain = cli({"export", k}).out;
        QVERIFY(!plain.contains("\"controller\""));
        const Run r = cli({"controller", k, "--variant", "1"});
        QCOMPARE(r.code, 0);
        QCOMPARE(cli({"export", k}).out, plain);
        const Run none = cli({"controller", k});
        QCOMPARE(none.code, 2);
        QVERIFY2(none.err.contains("--variant"), qPrintable(none.err));
    }

    void importCarriesSettings()
    {
        const int kod =
            import(minuteProject(R"(, "controller": {"Ck": "0,05", "CT": 200, "Reclose": 120, "Life": 150000})"));
        QVERIFY(kod > 0);
        const QString k = QString::number(kod);
        QCOMPARE(cli({"export", k}).json()["project2.db"][0]["controller"].toObject(),
                 (QJsonObject{{"Ck", 0.05}, {"CT", 200}, {"Reclose", 120}, {"Life", 150000}}));

        // The copy of the project and a copy of the store carry them.
        const Run copy = cli({"copy", k});
        QCOMPARE(copy.code, 0);
        const QString c = QString::number(copy.json()["Kod"].toInt());
        QCOMPARE(cli({"controller", c, "--variant", "1"}).json()["settings"],
                 cli({"controller", k, "--variant", "1"}).json()["settings"]);
        QTemporaryDir other;
        const Run stored = runCli({}, {"store-copy", "--from", m_dir.path(), "--to", other.path()});
        QCOMPARE(stored.err, QString());
        // Keys are numbered anew there: the project is found by its settings.
        const QJsonObject settings = cli({"export", k}).json()["project2.db"][0]["controller"].toObject();
        int found = 0;
        for (const QJsonValue &p : runCli(other.path(), {"list"}).doc().array()) {
            const QString there = QString::number(p["Kod"].toInt());
            found += runCli(other.path(), {"export", there}).json()["project2.db"][0]["controller"] == settings;
        }
        QCOMPARE(found, 2); // the project and its copy

        const int count = projectCount();
        for (const char *bad : {R"(, "controller": {"Cos_target": 2})", R"(, "controller": {"Band": 5, "Ck": 0.1})",
                                R"(, "controller": {"Ck": 0.1})", R"(, "controller": {"Delay": 3601})",
                                R"(, "controller": {"Delay ": 30})"}) {
            const Run r = cli({"import", "-"}, minuteProject(QString::fromUtf8(bad)));
            QCOMPARE(r.code, 2);
            QVERIFY2(r.err.contains("controller") || r.err.contains("Cos_target") || r.err.contains("CT") ||
                         r.err.contains("Delay"),
                     qPrintable(r.err));
        }
        QCOMPARE(projectCount(), count);
        // The settings go with their project.
        QCOMPARE(cli({"delete", c}).code, 0);
        QCOMPARE(cli({"controller", c, "--variant", "1"}).code, 2);
    }
};

QTEST_GUILESS_MAIN(TestCliController)
#include "test_cli_controller.moc"
