// What a bank really delivers and what it saves upstream, through the command-line program: the
// capacitors' rating of a catalogue type, the capacitor voltage check, the transformer's figures
// of a variant and the bill of a meter on the high-voltage side.
#include "CliRun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>

using korvan::test::CliRun;
using korvan::test::runCli;

class TestCliTransformer : public QObject {
    Q_OBJECT

    using Run = CliRun;

    QTemporaryDir m_dir;

    Run cli(const QStringList &args, const QByteArray &input = {}) { return runCli(m_dir.path(), args, input); }

    int importProject(const QByteArray &json)
    {
        const Run r = cli({"import", "-"}, json);
        if (r.code != 0)
            qWarning() << r.err;
        return r.code == 0 ? r.json()["Kod"].toInt() : -1;
    }

    QJsonObject exported(int kod) { return cli({"export", QString::number(kod)}).json(); }

    static QJsonObject typeNamed(const QJsonDocument &catalogue, const QString &name)
    {
        for (const QJsonValue &c : catalogue.array())
            for (const QJsonValue &t : c["types"].toArray())
                if (t["Name"].toString() == name)
                    return t.toObject();
        return {};
    }

    static double round2(double x) { return std::round(x * 100) / 100; }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const Run r = cli({"catalogue-import", "-"}, R"([{"Company": "Номинал", "types": [
            {"Name": "КУФ-160-525", "Q": 160, "Pp": 0, "Unom": 400, "Cena": 30000, "Detuning": 7, "Ucn": 525, "Q_basis": "rated", "modules": [{"Qstup": 80, "Kol_vo": 2}]},
            {"Name": "КУФ-50-440", "Q": 50, "Pp": 0, "Unom": 400, "Cena": 20000, "Detuning": 7, "Ucn": 440, "modules": [{"Qstup": 25, "Kol_vo": 2}]},
            {"Name": "КУ-450", "Q": 450, "Pp": 0, "Unom": 400, "Cena": 10000, "modules": [{"Qstup": 50, "Kol_vo": 9}]}]}])");
        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);
    }

    // The export shows the rating of a type that has one, with what each module delivers; a type
    // without keeps its keys as they were.
    void catalogueShowsBothPowers()
    {
        const QJsonDocument catalogue = cli({"catalogue-export"}).doc();
        const QJsonObject rated = typeNamed(catalogue, "КУФ-160-525");
        QCOMPARE(rated["Ucn"].toDouble(), 525.0);
        QCOMPARE(rated["Q_basis"].toString(), QStringLiteral("rated"));
        const QJsonObject module = rated["modules"][0].toObject();
        QCOMPARE(module["Qstup"].toDouble(), 80.0);
        QCOMPARE(std::round(module["Q_delivered"].toDouble() * 10) / 10, 49.9); // 80 · (400/525)² / 0,93
        const QJsonObject delivered = typeNamed(catalogue, "КУФ-50-440");
        QCOMPARE(delivered["Q_basis"].toString(), QStringLiteral("delivered"));
        QVERIFY(!delivered["modules"][0].toObject().contains("Q_delivered"));
        const QJsonObject plain = typeNamed(catalogue, "КУ-450");
        QCOMPARE(plain.keys(), (QStringList{"Cena", "Detuning", "Name", "Pp", "Q", "Unom", "modules"}));
    }

    // A variant of rated capacitors switches what they deliver: two 80 kvar modules give 99,87
    // kvar. The capacitor voltage 430 V is checked against Ucn of the type.
    void variantTakesDeliveredPowers()
    {
        const int kod = importProject(R"({"Name": "Номинал", "periods": [{"T1": 0, "T2": 24, "P": 200, "Q": 150}],
            "variants": [{"Company": "Номинал", "TipKU": "КУФ-160-525"}, {"Company": "Номинал", "TipKU": "КУФ-50-440"}]})");
        QVERIFY(kod > 0);
        QJsonObject e = exported(kod);
        const QJsonObject rated = e["project2.db"][0].toObject();
        QCOMPARE(round2(rated["project5.DB"][0]["Stup"].toDouble()), 49.94);
        QCOMPARE(round2(rated["project3.DB"][0]["Qku"].toDouble()), 99.87);
        QCOMPARE(rated["project3.DB"][0]["Q1"].toDouble(), 50.13);
        QCOMPARE(rated["Qk"].toDouble(), 160.0);
        QCOMPARE(rated["capacitor_voltage"]["Uc"].toDouble(), 430.11);
        QCOMPARE(rated["capacitor_voltage"]["Marked"].toBool(), false);
        // 440 V capacitors at 430 V: 2 % left, marked once the supply lists harmonics.
        QCOMPARE(e["project2.db"][1]["capacitor_voltage"]["Marked"].toBool(), false);
        QCOMPARE(cli({"supply", QString::number(kod), "--str", "1000", "--uk", "6"}).code, 0);
        e = exported(kod);
        const QJsonObject close = e["project2.db"][1]["capacitor_voltage"].toObject();
        QCOMPARE(close["Marked"].toBool(), true);
        QCOMPARE(close["Text"].toString(),
                 QStringLiteral("Напряжение на конденсаторах 430 В при номинальном 440 В: запас 2 %"));
        QVERIFY(!e["project2.db"][0].toObject().contains("transformer"));

        // The analysis of the company takes the delivered powers too and marks its rows alike.
        const Run a = cli({"analyse", QString::number(kod), "--company", "Номинал"});
        QCOMPARE(a.err, QString());
        for (const QJsonValue &row : a.json()["rows"].toArray()) {
            const QString type = row["TipKU"].toString();
            if (type == "КУФ-160-525")
                QCOMPARE(round2(row["Qku_max"].toDouble()), 99.87);
            QCOMPARE(row.toObject().contains("capacitor_voltage"), type != "КУ-450");
        }
    }

    // The transformer's figures of a variant are those of its exported periods: S before and after,
    // Pk · (S / Sт)² over the hours, the year at YearDay and the project's price.
    void transformerFigures()
    {
        const int kod = importProject(R"({"Name": "Трансформатор", "Tarif_a": 2, "Tarif_q": 0.5, "YearDay": 250,
            "periods": [{"T1": 0, "T2": 8, "P": 300, "Q": 250}, {"T1": 8, "T2": 24, "P": 750, "Q": 661.44}],
            "supply": {"Str": 1000, "Uk": 6, "P0": 1.5, "Pk": 10.5, "I0": 2},
            "variants": [{"Company": "Номинал", "TipKU": "КУ-450"}]})");
        QVERIFY(kod > 0);
        const QJsonObject e = exported(kod);
        QCOMPARE(e["supply"]["Metering"].toString(), QStringLiteral("lv"));
        const QJsonObject v = e["project2.db"][0].toObject();
        const QJsonObject t = v["transformer"].toObject();
        QCOMPARE(t.keys(), (QStringList{"Load_after", "Load_before", "Money_year", "Q0", "Released_kVA",
                                        "Released_share", "S_max_after", "S_max_before", "dW_day", "dW_year"}));
        double saved = 0, sBefore = 0, sAfter = 0;
        for (const QJsonValue &p : v["project3.DB"].toArray()) {
            const double P = p["P"].toDouble(), Q = p["Q"].toDouble(), qku = p["Qku"].toDouble();
            const double s0 = std::hypot(P, Q), s1 = std::hypot(P, Q - qku);
            saved += 10.5 * (s0 * s0 - s1 * s1) / 1e6 * (p["T2"].toDouble() - p["T1"].toDouble());
            sBefore = std::max(sBefore, s0);
            sAfter = std::max(sAfter, s1);
        }
        QCOMPARE(t["dW_day"].toDouble(), round2(saved));
        QCOMPARE(t["dW_year"].toDouble(), round2(saved * 250));
        QCOMPARE(t["Money_year"].toDouble(), round2(saved * 250 * 2));
        QCOMPARE(t["S_max_before"].toDouble(), round2(sBefore));
        QCOMPARE(t["S_max_after"].toDouble(), round2(sAfter));
        QCOMPARE(t["Released_kVA"].toDouble(), round2(sBefore - sAfter));
        QCOMPARE(t["Q0"].toDouble(), 20.0);
        // An analysis row of the same type and mode switches the same modules: the same figures.
        const Run a = cli({"analyse", QString::number(kod), "--company", "Номинал"});
        QCOMPARE(a.err, QString());
        bool found = false;
        for (const QJsonValue &row : a.json()["rows"].toArray())
            if (row["TipKU"].toString() == "КУ-450") {
                found = true;
                QCOMPARE(row["transformer"].toObject(), t);
            }
        QVERIFY(found);
        // On the low-voltage side the savings are the bill's alone: the transformer is beside them.
        const double lvSaving = v["D$Wsk"].toDouble(), lvProject = e["project0.db"]["$Ws"].toDouble();

        // On the high-voltage side both bills carry the transformer: the project pays more, and
        // compensation saves its losses too. Back on the low-voltage side every figure returns.
        Run r = cli({"supply", QString::number(kod), "--str", "1000", "--uk", "6", "--p0", "1.5", "--pk", "10.5",
                     "--i0", "2", "--metering", "hv"});
        QCOMPARE(r.err, QString());
        const QJsonObject hv = exported(kod);
        QVERIFY(hv["project0.db"]["$Ws"].toDouble() > lvProject);
        QVERIFY(hv["project2.db"][0]["D$Wsk"].toDouble() > lvSaving);
        // Over-compensation is that of the bus, whichever side is metered.
        QCOMPARE(hv["project2.db"][0]["harmonics"]["Hours_lead"], v["harmonics"]["Hours_lead"]);
        r = cli({"supply", QString::number(kod), "--str", "1000", "--uk", "6"});
        QCOMPARE(r.err, QString());
        const QJsonObject back = exported(kod);
        QCOMPARE(back["project0.db"]["$Ws"].toDouble(), lvProject);
        QCOMPARE(back["project2.db"][0]["D$Wsk"].toDouble(), lvSaving);
        QVERIFY(!back["supply"].toObject().contains("Pk"));
        QVERIFY(!back["project2.db"][0].toObject().contains("transformer"));
    }
};

QTEST_GUILESS_MAIN(TestCliTransformer)
#include "test_cli_transformer.moc"
