// The load graph from monthly bills through the command-line program.
#include "CliRun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const char *const Typical =
    R"("typical": {"Otrasl": "Машиностроение", "Name": "Механический завод, двухсменный режим"})";

// Twelve bills, the winter months (12, 1, 2) half as large again.
QByteArray yearOfBills(const QByteArray &tail = {})
{
    QByteArray months;
    for (int m = 1; m <= 12; ++m) {
        const bool winter = m <= 2 || m == 12;
        months += QStringLiteral(R"(%1{"Month": %2, "Wp": %3, "Wq": %4, "Days": %5})")
                      .arg(m > 1 ? "," : "")
                      .arg(m)
                      .arg(winter ? 60000 : 40000)
                      .arg(winter ? 45000 : 30000)
                      .arg(m % 2 ? 21 : 22)
                      .toUtf8();
    }
    return R"({"months": [)" + months + "], " + Typical + tail + "}";
}

} // namespace

using korvan::test::CliRun;
using korvan::test::runCli;

class TestCliBills : public QObject {
    Q_OBJECT

    using Run = CliRun;

    QTemporaryDir m_dir;

    Run cli(const QStringList &args, const QByteArray &input = {}) { return runCli(m_dir.path(), args, input); }

    QString importProject(const QByteArray &extra = {})
    {
        const Run r = cli({"import", "-"}, R"({"Name": "Счета", "Tarif_a": 0.715, "Tarif_q": 0.02, "YearDay": 258,
            "periods": [{"T1": 0, "T2": 24, "P": 100, "Q": 80}],
            "variants": [{"Company": "Тест", "TipKU": "КУ-75", "VarNum": 1}])" +
                                               extra + "}");
        if (r.code != 0)
            qWarning() << r.err;
        return QString::number(r.json()["Kod"].toInt());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const Run r = cli({"catalogue-import", "-"}, R"([{"Company": "Тест", "types": [
            {"Name": "КУ-75", "Q": 75, "Pp": 0.005, "Unom": 400, "Cena": 10000,
             "modules": [{"Qstup": 50, "Kol_vo": 1}, {"Qstup": 25, "Kol_vo": 1}]}]}])");
        QCOMPARE(r.code, 0);
    }

    // The graph reproduces the basis bill's energies to the rounding of its powers, the year is
    // the sum of the months, and the file and the standard input are read alike.
    void billsMakeTheGraphAndTheYear()
    {
        const QString kod = importProject();
        const QByteArray bills = yearOfBills(R"(, "Basis": "max", "Yearly": true)");
        const Run r = cli({"bills", kod}, bills);
        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);
        const QJsonObject out = r.json();
        QCOMPARE(out["basis"]["Month"].toInt(), 1); // the first of the largest
        QVERIFY(out["Pmax"].toDouble() > 0);

        const QJsonObject project = cli({"export", kod}).json();
        double wp = 0, wq = 0, hours = 0;
        for (const QJsonValue &p : project["project1.db"].toArray()) {
            const double t = p["T2"].toDouble() - p["T1"].toDouble();
            wp += p["P"].toDouble() * t;
            wq += p["Q"].toDouble() * t;
            hours += t;
        }
        QCOMPARE(hours, 24.0);
        QVERIFY(std::abs(wp * 21 - 60000) <= 0.5 * 24 * 21);
        QVERIFY(std::abs(wq * 21 - 45000) <= 0.5 * 24 * 21);

        const QJsonArray months = out["months"].toArray();
        QCOMPARE(months.size(), 12);
        double pay = 0, saving = 0;
        for (const QJsonValue &m : months) {
            pay += m["$Ws_m"].toDouble();
            saving += m["savings"][0].toDouble();
        }
        QCOMPARE(out["year"]["$Ws_g"].toDouble(), std::round(pay * 100) / 100);
        QCOMPARE(out["variants"][0]["D$Ws_g"].toDouble(), std::round(saving * 100) / 100);
        QCOMPARE(project["project2.db"][0]["D$Ws_g"].toDouble(), out["variants"][0]["D$Ws_g"].toDouble());
        // The winter months save more than the others.
        QVERIFY(months[0]["savings"][0].toDouble() > months[5]["savings"][0].toDouble());

        QCOMPARE(project["bills"]["Basis"].toString(), QString("max"));
        QCOMPARE(project["bills"]["Yearly"].toBool(), true);
        QCOMPARE(project["bills"]["months"].toArray().size(), 12);

        // The same from a file gives the same.
        const QString path = m_dir.filePath("bills.json");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bills);
        f.close();
        QCOMPARE(cli({"bills", kod, "--file", path}).out, r.out);
    }

    // An export with bills imports again to the same project: the same bills, graph and results.
    void exportImportsAgain()
    {
        const QString kod = importProject();
        QCOMPARE(cli({"bills", kod}, yearOfBills(R"(, "Basis": 7, "Yearly": true)")).code, 0);
        const QJsonObject first = cli({"export", kod}).json();
        const Run r =
            cli({"import", "-"},
                QJsonDocument(QJsonObject{{"Name", "Снова"},
                                          {"YearDay", 258},
                                          {"Tarif_a", 0.715},
                                          {"Tarif_q", 0.02},
                                          {"bills", first["bills"]},
                                          {"variants", QJsonArray{QJsonObject{
                                                           {"Company", "Тест"}, {"TipKU", "КУ-75"}, {"VarNum", 1}}}}})
                    .toJson());
        QCOMPARE(r.err, QString());
        const QJsonObject again = cli({"export", QString::number(r.json()["Kod"].toInt())}).json();
        QCOMPARE(again["bills"], first["bills"]);
        QCOMPARE(again["project1.db"].toArray().size(), first["project1.db"].toArray().size());
        for (const char *field : {"$Ws_g", "Wa_g", "$Ws_m"})
            QCOMPARE(again["project0.db"][field], first["project0.db"][field]);
        QCOMPARE(again["project2.db"][0]["D$Ws_g"], first["project2.db"][0]["D$Ws_g"]);
    }

    // A project without bills exports as it always has: no member of its own, the supply last.
    void noBillsNoMember()
    {
        const QString kod = importProject();
        const Run r = cli({"export", kod});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.json().keys(), (QStringList{"economics", "project0.db", "project1.db", "project2.db", "supply"}));
        QVERIFY(r.out.trimmed().endsWith(R"("supply":null})"));
    }

    // Refused input names the field and writes nothing.
    void refused_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("message");
        const QByteArray typical = QByteArray(", ") + Typical;
        QTest::newRow("month twice")
            << R"({"months": [{"Month": 1, "Wp": 1, "Wq": 1}, {"Month": 1, "Wp": 2, "Wq": 1}])" + typical + "}"
            << "Счёт 2, поле «Month»: месяц 1 уже указан в счёте 1.";
        QTest::newRow("month 13") << R"({"months": [{"Month": 13, "Wp": 1, "Wq": 1}])" + typical + "}"
                                  << "Счёт 1, поле «Month»: месяц должен быть целым числом от 1 до 12.";
        QTest::newRow("negative Wq") << R"({"months": [{"Month": 2, "Wp": 1, "Wq": -5}])" + typical + "}"
                                     << "Счёт 1, поле «Wq»: реактивная энергия должна быть числом не меньше 0.";
        QTest::newRow("Wp as a word") << R"({"months": [{"Month": 2, "Wp": "много", "Wq": 5}])" + typical + "}"
                                      << "Ошибка в «months[0].Wp»: значение должно быть числом, а не «много».";
        QTest::newRow("days 32") << R"({"months": [{"Month": 2, "Wp": 1, "Wq": 5, "Days": 32}])" + typical + "}"
                                 << "Счёт 1, поле «Days»: число рабочих дней должно быть целым от 1 до 31.";
        QTest::newRow("yearly with one bill")
            << R"({"months": [{"Month": 2, "Wp": 1, "Wq": 5}], "Yearly": true)" + typical + "}"
            << "Поле «Yearly»: годовые итоги по счетам требуют счетов за все 12 "
               "месяцев (указано 1).";
        QTest::newRow("basis without a bill")
            << R"({"months": [{"Month": 2, "Wp": 1, "Wq": 5}], "Basis": 3)" + typical + "}"
            << "Поле «Basis»: за месяц 3 нет счёта.";
        QTest::newRow("unknown typical")
            << QByteArray(
                   R"({"months": [{"Month": 2, "Wp": 1, "Wq": 5}], "typical": {"Otrasl": "Нет", "Name": "Нет"}})")
            << "Поле «typical»: предприятие «Нет» отрасли «Нет» не найдено в справочнике суточных графиков.";
        QTest::newRow("no typical") << QByteArray(R"({"months": [{"Month": 2, "Wp": 1, "Wq": 5}]})")
                                    << "Ошибка в «typical»: обязательный ключ не указан.";
        QTest::newRow("thirteen bills") << yearOfBills().replace(R"({"Month": 1,)",
                                                                 R"({"Month": 1, "Wp": 1, "Wq": 1}, {"Month": 1,)")
                                        << "Ошибка в «months»: 13 элементов, больше допустимых 12.";
    }
    void refused()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, message);
        static QString kod = importProject();
        const QByteArray before = cli({"export", kod}).out;
        const Run r = cli({"bills", kod}, input);
        QVERIFY(r.code != 0);
        QCOMPARE(r.err, message);
        QCOMPARE(cli({"export", kod}).out, before);
    }
};

QTEST_GUILESS_MAIN(TestCliBills)
#include "test_cli_bills.moc"
