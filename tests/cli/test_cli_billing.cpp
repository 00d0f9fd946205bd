// Billing rules and the fixed part of an installation through the command-line program: the
// billing command, the billing and Qfix keys of import and export, analyse --qfix, and refused
// input that leaves the store as it was.
#include "CliRun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using korvan::test::CliRun;
using korvan::test::runCli;

class TestCliBilling : public QObject {
    Q_OBJECT

    using Run = CliRun;

    QTemporaryDir m_dir;

    Run cli(const QStringList &args, const QByteArray &input = {}) { return runCli(m_dir.path(), args, input); }

    // 0-6 h: 10 kW, 4 kVAr; 6-18 h: 20 kW, 10 kVAr; 18-24 h: 10 kW, 6 kVAr; the reactive price 0,2.
    static QByteArray dayProject(const QString &extra = {})
    {
        return QString(R"({"Name": "Зоны", "Tarif_a": 1, "Tarif_q": 0.2, "MonthDay": 21, "YearDay": 250,
            "periods": [{"T1": 0, "T2": 6, "P": 10, "Q": 4}, {"T1": 6, "T2": 18, "P": 20, "Q": 10},
                        {"T1": 18, "T2": 24, "P": 10, "Q": 6}]%1})")
            .arg(extra)
            .toUtf8();
    }

    // 0-8 h: 100 kW, 80 kVAr; 8-24 h: 50 kW, 30 kVAr, with the 25+25+10+5+5 kVAr installation.
    static QByteArray shopProject(const QString &variant)
    {
        return QString(
                   R"({"Name": "Цех", "periods": [{"T1": 0, "T2": 8, "P": 100, "Q": 80}, {"T1": 8, "T2": 24, "P": 50, "Q": 30}],
            "variants": [{"Company": "Зоны", "TipKU": "КУ-70"%1}]})")
            .arg(variant)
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
        const Run r = cli({"catalogue-import", "-"}, R"([{"Company": "Зоны", "types": [
            {"Name": "КУ-70", "Q": 70, "Pp": 0.005, "Unom": 400, "Cena": 10000, "modules": [{"Qstup": 25, "Kol_vo": 2}, {"Qstup": 10, "Kol_vo": 1}, {"Qstup": 5, "Kol_vo": 2}]}]}])");
        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);
    }

    // The night wraps past midnight as two rows; periods cross the borders at 7 and 23 h. Night:
    // 90 kWh at 0,5, 40 kVArh drawn less 0,3 * 90 free = 13 billed at the project's 0,2. Day:
    // 270 kWh at 1,2, 140 kVArh less 81 free = 59 at 0,4. The day 369 + 26,2 = 395,2.
    void billingCommandBillsTheDay()
    {
        const int kod = import(dayProject());
        QVERIFY(kod > 0);
        const QJsonObject flat = cli({"export", QString::number(kod)}).json()["project0.db"].toObject();
        QCOMPARE(flat["$Ws"].toDouble(), R(360 * 1.0 + 180 * 0.2));

        Run r =
            cli({"billing", QString::number(kod), "--zones", "0-7:0,5;7-23:1.2:0,4;23-24:0,5", "--tg-limit", "0.3"});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);
        const QJsonObject rules = r.json()["billing"].toObject();
        QCOMPARE(rules.keys(), (QStringList{"Tg_limit", "zones"}));
        QCOMPARE(rules["Tg_limit"].toDouble(), 0.3);
        const QJsonArray zones = rules["zones"].toArray();
        QCOMPARE(zones.size(), 3);
        QCOMPARE(zones[1].toObject(), (QJsonObject{{"T1", 7}, {"T2", 23}, {"Tarif_a", 1.2}, {"Tarif_q", 0.4}}));
        QVERIFY(!zones[0].toObject().contains("Tarif_q"));

        const QJsonObject export0 = cli({"export", QString::number(kod)}).json();
        const QJsonObject p = export0["project0.db"].toObject();
        QCOMPARE(p["$Wa"].toDouble(), 369.0);
        QCOMPARE(p["$Wq"].toDouble(), 26.2);
        QCOMPARE(p["$Ws"].toDouble(), 395.2);
        QCOMPARE(p["$Ws_m"].toDouble(), 8299.2);
        QCOMPARE(p["$Ws_g"].toDouble(), 98800.0);
        // The energies stay as they were: gross reactive energy, not the billed.
        QCOMPARE(p["Wq"].toDouble(), 180.0);
        QCOMPARE(export0["billing"].toObject(), rules);
        // Each period's share: the second is 1 h of night and 11 h of day.
        const QJsonArray periods = export0["project1.db"].toArray();
        QCOMPARE(periods[1].toObject()["$Wa"].toDouble(), 274.0);
        QCOMPARE(periods[1].toObject()["$Wq"].toDouble(), 19.19);

        // One option changed, the others stay; an empty value removes its rule.
        r = cli({"billing", QString::number(kod), "--tg-hours", "7-23", "--tg-limit", ""});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.json()["billing"].toObject().keys(), (QStringList{"Tg_hours", "zones"}));
        QCOMPARE(r.json()["billing"]["Tg_hours"].toArray(), (QJsonArray{7, 23}));

        r = cli({"billing", QString::number(kod), "--clear"});
        QCOMPARE(r.code, 0);
        QVERIFY(r.json()["billing"].isNull());
        const QJsonObject back = cli({"export", QString::number(kod)}).json()["project0.db"].toObject();
        QCOMPARE(back["$Ws"], flat["$Ws"]);
    }

    // Refused naming the field, and nothing written: the export is the same to the byte.
    void badRulesWriteNothing_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("message");
        QTest::newRow("gap") << QStringList{"--zones", "0-7:0,5;8-24:1"} << "с 7 до 8 ч не входит ни в одну зону";
        QTest::newRow("overlap") << QStringList{"--zones", "0-8:0,5;7-24:1"} << "зоны 1 и 2 обе включают";
        QTest::newRow("five zones") << QStringList{"--zones", "0-5:1;5-10:2;10-15:3;15-20:4;20-24:5"}
                                    << "Зон тарифа может быть не более 4, а задано 5";
        QTest::newRow("thirteen intervals")
            << QStringList{"--zones", "0-2,2-4,4-6,6-8,8-10,10-12,12-14:1;14-16,16-18,18-20,20-22,22-23,23-24:2"}
            << "не более 12, а задано 13";
        QTest::newRow("empty interval") << QStringList{"--zones", "0-7:0,5;7-7,7-24:1"} << "Интервал 7-7 зоны 2";
        QTest::newRow("repeated name") << QStringList{"--zones", "Пик=7-10,17-21:1,5;Пик=21-7:0,5;Полупик=10-17:1"}
                                       << "Название зоны «Пик» повторяется (зоны 1 и 2)";
        QTest::newRow("overlap across midnight")
            << QStringList{"--zones", "Ночь=22-7:0,5;День=7-23:1"} << "обе включают время с 22 до 23 ч";
        QTest::newRow("gap in a published tariff")
            << QStringList{"--zones", "Ночь=23-7:0,5;Пик=7-10,17-21:1,5;Полупик=10-16,21-23:1,1"}
            << "время с 16 до 17 ч не входит";
        QTest::newRow("month 13") << QStringList{"--tg-months", "11-13"} << "--tg-months";
        QTest::newRow("month repeated") << QStringList{"--tg-months", "11-3,1"}
                                        << "Месяц 1 указан в поле \"Tg_months\"";
        QTest::newRow("months text") << QStringList{"--tg-months", "зима"} << "--tg-months";
        QTest::newRow("zone price over the limit")
            << QStringList{"--zones", "0-7:0,5;7-24:2000000"} << "\"Tarif_a\" зоны 2";
        QTest::newRow("zone text") << QStringList{"--zones", "0-7;7-24:1"} << "Параметр --zones: Зона 1";
        QTest::newRow("Tg_limit") << QStringList{"--tg-limit", "11"} << "\"Tg_limit\"";
        QTest::newRow("Tg_hours reversed") << QStringList{"--tg-hours", "23-7"} << "\"Tg_hours\" (23)";
        QTest::newRow("Tg_hours text") << QStringList{"--tg-hours", "7"} << "--tg-hours";
        QTest::newRow("leading price") << QStringList{"--tarif-q-lead", "-1"} << "\"Tarif_q_lead\"";
    }
    void badRulesWriteNothing()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, message);
        static int kod = 0;
        if (kod == 0) {
            kod = import(dayProject(R"(, "billing": {"Tg_limit": 0.25})"));
            QVERIFY(kod > 0);
        }
        const QByteArray before = cli({"export", QString::number(kod)}).out;
        const Run r = cli(QStringList{"billing", QString::number(kod)} + options);
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QCOMPARE(cli({"export", QString::number(kod)}).out, before);
    }

    // A published three-zone tariff by the option's text, its night across midnight, the allowance
    // in winter only: printed and exported in the shape with names and intervals, imported back
    // the same; rules the first shape can say keep that shape.
    void publishedTariffAndSeason()
    {
        const int kod = import(dayProject({}));
        QVERIFY(kod > 0);
        Run r = cli({"billing", QString::number(kod), "--zones",
                     "Ночь=23-7:0,5;Пик=7-10,17-21:1,5:0,02;Полупик=10-17,21-23:1,1", "--tg-limit", "0,25",
                     "--tg-months", "11-3"});
        QCOMPARE(r.err, QString());
        const QJsonObject rules = r.json()["billing"].toObject();
        QCOMPARE(rules.keys(), (QStringList{"Tg_limit", "Tg_months", "zones"}));
        QCOMPARE(rules["Tg_months"].toArray(), (QJsonArray{11, 12, 1, 2, 3}));
        const QJsonArray zones = rules["zones"].toArray();
        QCOMPARE(zones.size(), 3);
        QCOMPARE(zones[1].toObject(), (QJsonObject{{"Name", "Пик"},
                                                   {"Tarif_a", 1.5},
                                                   {"Tarif_q", 0.02},
                                                   {"intervals", QJsonArray{QJsonArray{7, 10}, QJsonArray{17, 21}}}}));
        QCOMPARE(zones[0].toObject()["intervals"].toArray(), (QJsonArray{QJsonArray{23, 7}}));
        // The text of the rules goes into the JSON and back: the export's rules import as they were.
        const QJsonObject exported = cli({"export", QString::number(kod)}).json();
        QCOMPARE(exported["billing"].toObject(), rules);
        const int again = import(dayProject(
            QStringLiteral(", \"billing\": %1")
                .arg(QString::fromUtf8(QJsonDocument(exported["billing"].toObject()).toJson(QJsonDocument::Compact)))));
        QVERIFY(again > 0);
        const QJsonObject copy = cli({"export", QString::number(again)}).json();
        QCOMPARE(copy["billing"].toObject(), rules);
        QCOMPARE(copy["project0.db"]["$Ws_g"], exported["project0.db"]["$Ws_g"]);

        // Months of the rule apart from the zones; an empty value removes them.
        r = cli({"billing", QString::number(kod), "--tg-months", "1,2,11-12"});
        QCOMPARE(r.json()["billing"]["Tg_months"].toArray(), (QJsonArray{1, 2, 11, 12}));
        r = cli({"billing", QString::number(kod), "--tg-months", ""});
        QVERIFY(!r.json()["billing"].toObject().contains("Tg_months"));

        // Zones of one interval each without names are written as rows, as they always were.
        r = cli({"billing", QString::number(kod), "--zones", "0-7:0,5;7-23:1,2;23-24:0,5"});
        QCOMPARE(r.json()["billing"]["zones"][0].toObject(), (QJsonObject{{"T1", 0}, {"T2", 7}, {"Tarif_a", 0.5}}));

        // Both shapes in one zone, or neither, are refused; nothing is imported.
        const int count = projectCount();
        for (
            const char *bad :
            {R"(, "billing": {"zones": [{"Tarif_a": 1, "T1": 0, "T2": 24, "intervals": [[0, 24]]}]})",
             R"(, "billing": {"zones": [{"Tarif_a": 1, "intervals": [[0, 24]], "T2": 24}]})",
             R"(, "billing": {"zones": [{"Tarif_a": 1}]})",
             R"(, "billing": {"zones": [{"Tarif_a": 1, "intervals": []}]})",
             R"(, "billing": {"zones": [{"Tarif_a": 1, "intervals": [[0, 24, 3]]}]})",
             R"(, "billing": {"zones": [{"Tarif_a": 1, "intervals": [[0, 25]]}]})",
             R"(, "billing": {"zones": [{"Name": "А", "Tarif_a": 1, "intervals": [[0, 12]]}, {"Name": "А", "Tarif_a": 2, "intervals": [[12, 24]]}]})",
             R"(, "billing": {"Tg_months": [11, 12, 13]})", R"(, "billing": {"Tg_months": [1, 1]})",
             R"(, "billing": {"Tg_months": [2.5]})"}) {
            const Run run = cli({"import", "-"}, dayProject(QString::fromUtf8(bad)));
            QCOMPARE(run.code, 2);
            QVERIFY2(run.err.contains("billing") &&
                         run.err.contains(QRegularExpression("zones|Tg_months|intervals|зон")),
                     qPrintable(run.err));
        }
        QCOMPARE(projectCount(), count);
    }

    // A project that never had rules, and one whose rules were set and cleared, export exactly as a
    // project always did: no billing member, no Qfix member.
    void exportWithoutRulesIsUnchanged()
    {
        const int kod = import(shopProject({}));
        QVERIFY(kod > 0);
        const QByteArray plain = cli({"export", QString::number(kod)}).out;
        const QJsonObject object = QJsonDocument::fromJson(plain).object();
        QCOMPARE(object.keys(), (QStringList{"economics", "project0.db", "project1.db", "project2.db", "supply"}));
        QVERIFY(!object["project2.db"][0].toObject().contains("Qfix"));
        QCOMPARE(cli({"billing", QString::number(kod), "--zones", "0-7:0,5;7-24:1", "--tarif-q-lead", "0,3"}).code, 0);
        QVERIFY(cli({"export", QString::number(kod)}).out != plain);
        QCOMPARE(cli({"billing", QString::number(kod), "--clear"}).code, 0);
        QCOMPARE(cli({"export", QString::number(kod)}).out, plain);
    }

    void importCarriesRules()
    {
        const int kod = import(dayProject(
            R"(, "billing": {"zones": [{"T1": 0, "T2": 12, "Tarif_a": "0,5"}, {"T1": 12, "T2": 24, "Tarif_a": 1.5, "Tarif_q": 0.1}],
                "Tg_hours": [8, 20], "Tarif_q_lead": 0.05})"));
        QVERIFY(kod > 0);
        const QJsonObject exported = cli({"export", QString::number(kod)}).json();
        QCOMPARE(
            exported["billing"].toObject(),
            (QJsonObject{{"zones", QJsonArray{QJsonObject{{"T1", 0}, {"T2", 12}, {"Tarif_a", 0.5}},
                                              QJsonObject{{"T1", 12}, {"T2", 24}, {"Tarif_a", 1.5}, {"Tarif_q", 0.1}}}},
                         {"Tg_hours", QJsonArray{8, 20}},
                         {"Tarif_q_lead", 0.05}}));
        // Without an allowance every kVArh inside 8-20 h is billed and the rest is free: 8-12 h of
        // the second period at the project's 0,2 (40 kVArh), its 12-18 h (60) and 18-20 h of the
        // third (12) at the zone's 0,1.
        const QJsonObject p = exported["project0.db"].toObject();
        QCOMPARE(p["$Wq"].toDouble(), 15.2);
        QCOMPARE(p["$Wa"].toDouble(), 60 * 0.5 + 120 * 0.5 + 120 * 1.5 + 60 * 1.5);

        const int count = projectCount();
        for (const char *bad :
             {R"(, "billing": {"zones": [{"T1": 0, "T2": 12, "Tarif_a": 1}]})", R"(, "billing": {"Tg_hours": [8]})",
              R"(, "billing": {"Tg_limit": 12})", R"(, "billing": {"zonez": []})"}) {
            const Run r = cli({"import", "-"}, dayProject(QString::fromUtf8(bad)));
            QCOMPARE(r.code, 2);
            QVERIFY2(r.err.contains("zones") || r.err.contains("Tg_") || r.err.contains("зон"), qPrintable(r.err));
        }
        QCOMPARE(projectCount(), count);
    }

    // The two 5s, the 10 and a 25 (45 kVAr) are on at every hour: in 8-24 h the load needs only
    // 30, so 15 kVAr flow back for 16 h; in 0-8 h the mode adds the other 25 against 80 - 45.
    void fixedPartOfAVariant()
    {
        const int kod = import(shopProject(R"(, "Qfix": 45)"));
        QVERIFY(kod > 0);
        const QJsonObject variant = cli({"export", QString::number(kod)}).json()["project2.db"][0].toObject();
        QCOMPARE(variant["Qfix"].toDouble(), 45.0);
        const QJsonArray periods = variant["project3.DB"].toArray();
        QCOMPARE(periods[0].toObject()["Qku"].toDouble(), 70.0);
        QCOMPARE(periods[1].toObject()["Qku"].toDouble(), 45.0);
        QCOMPARE(periods[1].toObject()["Q1"].toDouble(), -15.0);
        QCOMPARE(variant["harmonics"]["Hours_lead"].toDouble(), 16.0);

        // Leading energy now has a price: 15 kVAr for 16 h at 0,1.
        const Run r = cli({"billing", QString::number(kod), "--tarif-q-lead", "0,1"});
        QCOMPARE(r.code, 0);
        const QJsonObject billed = cli({"export", QString::number(kod)}).json()["project2.db"][0].toObject();
        QCOMPARE(billed["project3.DB"][1].toObject()["$Wqk"].toDouble(), 24.0);

        const int count = projectCount();
        const Run bad = cli({"import", "-"}, shopProject(R"(, "Qfix": 30)"));
        QCOMPARE(bad.code, 2);
        QVERIFY2(bad.err.contains("\"Qfix\"") && bad.err.contains("20 и 45"), qPrintable(bad.err));
        QCOMPARE(projectCount(), count);
    }

    // --qfix X keeps on the largest sum of the smallest modules not above X: 20 of 30.
    void analyseWithAFixedPart()
    {
        const int kod = import(shopProject({}));
        QVERIFY(kod > 0);
        Run r = cli({"analyse", QString::number(kod), "--company", "Зоны", "--clear"});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.json()["rows"][0]["Qku_min"].toDouble(), 30.0);
        r = cli({"analyse", QString::number(kod), "--company", "Зоны", "--clear", "--qfix", "30"});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.json()["rows"][0]["Qku_min"].toDouble(), 20.0);
        QCOMPARE(r.json()["rows"][0]["Qku_max"].toDouble(), 70.0);
        // The row keeps its fixed part when its project is recalculated.
        QCOMPARE(cli({"recalc", QString::number(kod)}).code, 0);
        r = cli({"analyse", QString::number(kod)});
        QCOMPARE(r.json()["rows"][0]["Qku_min"].toDouble(), 20.0);
        QCOMPARE(cli({"analyse", QString::number(kod), "--qfix", "-5"}).code, 2);
    }

private:
    static double R(double x) { return std::nearbyint(x / 0.01) * 0.01; }
};

QTEST_GUILESS_MAIN(TestCliBilling)
#include "test_cli_billing.moc"
