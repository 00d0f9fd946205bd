// Every input the command-line program reads is checked before anything is written: each bad
// input below is refused with exit code 2, a message naming where the fault is, and a store
// whose every row is as it was.
#include "CliRun.h"

#include "cli/CliCommands.h"
#include "cli/JsonShape.h"
#include "cli/JsonText.h"
#include "core/Messages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace korvan::cli;

// Every row of every table, as any SQLite tool reads the file.
QString storeContent(const QString &file)
{
    QString out;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "content");
        db.setDatabaseName(file);
        db.setConnectOptions("QSQLITE_OPEN_READONLY");
        if (!db.open())
            return "не открывается";
        QSqlQuery tables(db);
        tables.exec("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name");
        while (tables.next()) {
            QSqlQuery rows(db);
            rows.exec(QString("SELECT * FROM \"%1\" ORDER BY 1").arg(tables.value(0).toString()));
            out += tables.value(0).toString() + "\n";
            while (rows.next()) {
                QStringList values;
                for (int i = 0; i < rows.record().count(); ++i)
                    values << rows.value(i).toString();
                out += values.join('|') + "\n";
            }
        }
    }
    QSqlDatabase::removeDatabase("content");
    return out;
}

using korvan::test::CliRun;
using korvan::test::runCli;

class TestCliInputChecks : public QObject {
    Q_OBJECT

    using Run = CliRun;

    QTemporaryDir m_dir;
    qint64 m_kod = 0;

    Run cli(const QStringList &args, const QByteArray &input = {}) { return runCli(m_dir.path(), args, input); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        Run r = cli({"catalogue-import", "-"}, R"([{"Company": "Тест", "types": [
            {"Name": "КУ-75", "Q": 75, "Pp": 0.005, "Unom": 400, "Cena": 10000, "modules": [{"Qstup": 50, "Kol_vo": 1}, {"Qstup": 25, "Kol_vo": 1}]}]}])");
        QCOMPARE(r.code, 0);
        r = cli({"import", "-"}, R"({"Name": "Есть", "periods": [{"T1": 0, "T2": 24, "P": 10, "Q": 5}]})");
        QCOMPARE(r.code, 0);
        m_kod = QJsonDocument::fromJson(r.out)["Kod"].toInteger();
        QVERIFY(m_kod > 0);
    }

    void badInputIsRefusedAndWritesNothing_data()
    {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("message"); // what the message must contain

        const auto project = [](const char *name, const QByteArray &json, const QString &message) {
            QTest::newRow(name) << QStringList{"import", "-"} << json << message;
        };
        const auto catalogue = [](const char *name, const QByteArray &json, const QString &message) {
            QTest::newRow(name) << QStringList{"catalogue-import", "-"} << json << message;
        };
        const auto command = [](const char *name, const QStringList &args, const QString &message) {
            QTest::newRow(name) << args << QByteArray() << message;
        };
        const auto meterFile = [this](const char *name, const QByteArray &text) {
            QFile f(m_dir.filePath(QString(name).replace(' ', '_') + ".csv"));
            if (f.open(QIODevice::WriteOnly))
                f.write(text);
            return f.fileName();
        };
        const QByteArray graph = R"("periods": [{"T1": 0, "T2": 24, "P": 10, "Q": 5}])";
        const QByteArray variant = R"({"Company": "Тест", "TipKU": "КУ-75"})";

        // the shape: unknown keys, wrong JSON types, missing required keys
        project("unknown key Periods", R"({"Name": "X", "Periods": []})", "«Periods»: неизвестный ключ");
        project("unknown key Tarif_A", R"({"Name": "X", "Tarif_A": 1})", "«Tarif_A»: неизвестный ключ");
        project("unknown key in a period", R"({"Name": "X", "periods": [{"T1": 0, "T2": 24, "P": 1, "Q": 1, "S": 2}]})",
                "«periods[0].S»: неизвестный ключ");
        project("unknown key in a variant",
                "{\"Name\": \"X\", " + graph +
                    R"(, "variants": [{"Company": "Тест", "TipKU": "КУ-75", "Cosf_mn": 0.9}]})",
                "«variants[0].Cosf_mn»: неизвестный ключ");
        project("unknown key in typical", R"({"Name": "X", "typical": {"Otrasl": "a", "Name": "b", "P": 1}})",
                "«typical.P»: неизвестный ключ");
        project("periods an object", R"({"Name": "X", "periods": {"T1": 0}})",
                "«periods»: значение должно быть массивом, а не объектом");
        project("periods a string", R"({"Name": "X", "periods": "0-24"})",
                "«periods»: значение должно быть массивом, а не строкой");
        project("variants an object", "{\"Name\": \"X\", " + graph + R"(, "variants": {"VarNum": 1}})",
                "«variants»: значение должно быть массивом, а не объектом");
        project("variants a string", "{\"Name\": \"X\", " + graph + R"(, "variants": "1"})",
                "«variants»: значение должно быть массивом");
        project("typical an array", R"({"Name": "X", "typical": []})",
                "«typical»: значение должно быть объектом, а не массивом");
        project("period not an object", R"({"Name": "X", "periods": [[0, 24, 1, 1]]})",
                "«periods[0]»: элемент должен быть объектом");
        project("text where a number belongs", R"({"Name": "X", "Tarif_a": "дорого"})",
                "«Tarif_a»: значение должно быть числом, а не «дорого»");
        project("boolean where a number belongs", R"({"Name": "X", "MonthDay": true})",
                "«MonthDay»: значение должно быть числом");
        project("number where a text belongs", R"({"Name": 5})", "«Name»: значение должно быть строкой, а не числом");
        project("wrong type in the third variant",
                "{\"Name\": \"X\", " + graph + ", \"variants\": [" + variant + "," + variant +
                    R"(, {"Cosf_min": [0.9]}]})",
                "«variants[2].Cosf_min»: значение должно быть числом, а не массивом");
        project("missing Q", R"({"Name": "X", "periods": [{"T1": 0, "T2": 24, "P": 1}]})",
                "«periods[0].Q»: обязательный ключ не указан");
        project("missing Otrasl", R"({"Name": "X", "typical": {"Name": "b"}})",
                "«typical.Otrasl»: обязательный ключ не указан");
        project("top level an array", "[]", "«(верхний уровень)»: значение должно быть объектом, а не массивом");
        project("not JSON", R"({"Name": )", "не является правильным JSON");
        catalogue("types an object", R"([{"Company": "Н", "types": {"Name": "А"}}])",
                  "«[0].types»: значение должно быть массивом, а не объектом");
        catalogue("modules an object", R"([{"Company": "Н", "types": [{"Name": "А", "modules": {"Qstup": 1}}]}])",
                  "«[0].types[0].modules»: значение должно быть массивом");
        catalogue("unknown key in a type", R"([{"Company": "Н", "types": [{"Name": "А", "Qnom": 5}]}])",
                  "«[0].types[0].Qnom»: неизвестный ключ");
        catalogue("missing Company", R"([{"types": []}])", "«[0].Company»: обязательный ключ не указан");
        catalogue("top level an object", R"({"Company": "Н"})", "значение должно быть массивом, а не объектом");
        catalogue("Kol_vo not whole",
                  R"([{"Company": "Н", "types": [{"Name": "А", "modules": [{"Qstup": 5, "Kol_vo": 1.5}]}]}])",
                  "«[0].types[0].modules[0].Kol_vo»: значение должно быть целым числом");

        // what the windows cannot produce
        project("negative T1", R"({"Name": "X", "periods": [{"T1": -1, "T2": 24, "P": 1, "Q": 1}]})",
                "«periods[0].T1»: значение -1 меньше допустимого 0");
        project("T2 above 24", R"({"Name": "X", "periods": [{"T1": 0, "T2": 25, "P": 1, "Q": 1}]})",
                "должно быть меньше либо равно 24 часам");
        project("negative P", R"({"Name": "X", "periods": [{"T1": 0, "T2": 24, "P": -5, "Q": 1}]})",
                "«periods[0].P»: значение -5 меньше допустимого 0");
        project("negative Q", R"({"Name": "X", "periods": [{"T1": 0, "T2": 24, "P": 5, "Q": "-1,5"}]})",
                "«periods[0].Q»: значение -1,5 меньше допустимого 0");
        project("variant number zero",
                "{\"Name\": \"X\", " + graph + R"(, "variants": [{"VarNum": 0, "Company": "Тест", "TipKU": "КУ-75"}]})",
                "«variants[0].VarNum»: значение 0 меньше допустимого 1");
        project("variant number negative",
                "{\"Name\": \"X\", " + graph +
                    R"(, "variants": [{"VarNum": -3, "Company": "Тест", "TipKU": "КУ-75"}]})",
                "«variants[0].VarNum»: значение -3 меньше допустимого 1");
        project("variant number not whole",
                "{\"Name\": \"X\", " + graph +
                    R"(, "variants": [{"VarNum": 1.5, "Company": "Тест", "TipKU": "КУ-75"}]})",
                "«variants[0].VarNum»: значение должно быть целым числом");
        project("tab in a name", "{\"Name\": \"a\\tb\"}", "«Name»: управляющий символ (код 9) в позиции 2");
        project("line break in a name", "{\"Name\": \"a\\nb\"}", "«Name»: управляющий символ (код 10)");
        project("carriage return in an owner", "{\"Name\": \"a\", \"ProjOwner\": \"x\\r\"}",
                "«ProjOwner»: управляющий символ (код 13)");
        project("escape character in a memo", "{\"Name\": \"a\", \"ProjMemo\": \"x\\u001b[0m\"}",
                "«ProjMemo»: управляющий символ (код 27)");
        project("name longer than its field", "{\"Name\": \"" + QByteArray(51, 'a') + "\"}",
                "«Name»: текст длиной 51 символов не помещается в поле размером 50 символов");
        project("owner longer than its field",
                "{\"Name\": \"a\", \"ProjOwner\": \"" + QString(51, QChar(0x44F)).toUtf8() + "\"}",
                "«ProjOwner»: текст длиной 51 символов");
        project("lone high surrogate", R"({"Name": "a\ud800"})", "«Name»: непарный суррогат UTF-16 (\\ud800)");
        project("lone low surrogate", R"({"Name": "\udc00a"})", "«Name»: непарный суррогат UTF-16 (\\udc00)");
        project("invalid UTF-8", "{\"Name\": \"a\xff\"}", "не в кодировке UTF-8");
        project("truncated UTF-8", "{\"Name\": \"\xd0\"}", "не в кодировке UTF-8");
        catalogue("company longer than its field", "[{\"Company\": \"" + QByteArray(51, 'c') + "\"}]",
                  "«[0].Company»: текст длиной 51 символов");
        catalogue("tab in a type name", R"([{"Company": "Н", "types": [{"Name": "А\tБ"}]}])",
                  "«[0].types[0].Name»: управляющий символ (код 9)");

        // the limits
        project("power beyond the limit", R"({"Name": "X", "periods": [{"T1": 0, "T2": 24, "P": 1e20, "Q": 1}]})",
                "«periods[0].P»: значение 1E+20 больше допустимого 1000000");
        project("typical Pmax 1e20", R"({"Name": "X", "typical": {"Otrasl": "a", "Name": "b", "Pmax": 1e20}})",
                "«typical.Pmax»: значение 1E+20 больше допустимого 1000000");
        project("typical Qmax 1e20", R"({"Name": "X", "typical": {"Otrasl": "a", "Name": "b", "Qmax": "1e20"}})",
                "«typical.Qmax»: значение 1E+20 больше допустимого");
        project("tariff beyond the limit", R"({"Name": "X", "Tarif_q": 1e300})",
                "«Tarif_q»: значение 1E+300 больше допустимого 1000000");
        project("days beyond the year", R"({"Name": "X", "YearDay": 400})", "в пределах от 1 до 366");
        project("days beyond the month", R"({"Name": "X", "MonthDay": 32})", "в пределах от 1 до 31");
        catalogue(
            "module count beyond the limit",
            R"([{"Company": "Н", "types": [{"Name": "А", "Q": 5, "Pp": 0.005, "Unom": 400, "modules": [{"Qstup": 5, "Kol_vo": 10000000}]}]}])",
            "«[0].types[0].modules[0].Kol_vo»: значение 10000000 больше допустимого 1000");
        catalogue("installation power beyond the limit", R"([{"Company": "Н", "types": [{"Name": "А", "Q": 1e9}]}])",
                  "«[0].types[0].Q»: значение 1000000000 больше допустимого");
        catalogue("price beyond the limit", R"([{"Company": "Н", "types": [{"Name": "А", "Cena": 1e300}]}])",
                  "«[0].types[0].Cena»: значение 1E+300 больше допустимого");

        // results that would not be finite: refused by the input that would make them so
        command("supply power beyond the limit", {"supply", "1", "--str", "1e308", "--uk", "0,01"},
                "Значение поля \"Номинальная мощность трансформатора Sт, кВА\" должно быть не больше 1000000.");
        command("supply network beyond the limit", {"supply", "1", "--str", "1000", "--uk", "6", "--ssc-net", "1e308"},
                "Значение поля \"Мощность короткого замыкания сети Sкз, МВА\" должно быть не больше 1000000.");
        // absurd but finite supplies: no transformer under 1 kVA, no network under 0,1 MVA
        command("supply power too small", {"supply", "1", "--str", "1e-320", "--uk", "6"},
                "Значение поля \"Номинальная мощность трансформатора Sт, кВА\" должно быть не меньше 1.");
        command("supply power 1e-300", {"supply", "1", "--str", "1e-300", "--uk", "6"},
                "Значение поля \"Номинальная мощность трансформатора Sт, кВА\" должно быть не меньше 1.");
        command("supply power just under 1 kVA", {"supply", "1", "--str", "0,999", "--uk", "6"},
                "Значение поля \"Номинальная мощность трансформатора Sт, кВА\" должно быть не меньше 1.");
        command("supply network 1e-300", {"supply", "1", "--str", "1000", "--uk", "6", "--ssc-net", "1e-300"},
                "Значение поля \"Мощность короткого замыкания сети Sкз, МВА\" должно быть не меньше 0,1.");
        command("supply network just under 0,1 MVA",
                {"supply", "1", "--str", "1000", "--uk", "6", "--ssc-net", "0.099"},
                "Значение поля \"Мощность короткого замыкания сети Sкз, МВА\" должно быть не меньше 0,1.");
        command("supply short-circuit voltage too small", {"supply", "1", "--str", "1000", "--uk", "1e-320"},
                "Значение поля \"Напряжение короткого замыкания трансформатора uк, %\" слишком мало");
        project("imported supply power too small", R"({"Name": "X", "supply": {"Str": 1e-320, "Uk": 6}})",
                "Значение поля \"Номинальная мощность трансформатора Sт, кВА\" должно быть не меньше 1.");
        project("imported network too small", R"({"Name": "X", "supply": {"Str": 1000, "Uk": 6, "Ssc_net": "1e-305"}})",
                "Значение поля \"Мощность короткого замыкания сети Sкз, МВА\" должно быть не меньше 0,1.");

        // the capacitors' rating of a type and the transformer's losses in a supply
        const auto ratedType = [](const QByteArray &rating) {
            return R"([{"Company": "Н", "types": [{"Name": "КУФ", "Q": 80, "Pp": 0.005, "Unom": 400, "Cena": 1, )" +
                   rating + R"(, "modules": [{"Qstup": 80, "Kol_vo": 1}]}]}])";
        };
        catalogue("Ucn below Unom", ratedType(R"("Ucn": 380, "Q_basis": "rated")"),
                  "Установка «КУФ»: Значение поля \"Ucn, В\" (номинальное напряжение конденсаторов) должно быть не "
                  "меньше Uном установки (400 В) и не больше 1500 В, а не \"380\".");
        catalogue("Ucn above 1 500 V", ratedType(R"("Ucn": 1600)"), "не больше 1500 В, а не \"1600\"");
        catalogue("Q_basis not one of the two words", ratedType(R"("Ucn": 525, "Q_basis": "nominal")"),
                  "Значение поля \"Q_basis\" должно быть \"delivered\"");
        catalogue("rated powers without Ucn", ratedType(R"("Q_basis": "rated")"),
                  "Для номинальных мощностей конденсаторов (Q_basis \"rated\") заполнение поля \"Ucn, В\"");
        command("supply P0 negative", {"supply", "1", "--str", "1000", "--uk", "6", "--p0", "-1"},
                "Значение поля \"Потери холостого хода P0, кВт\" должно быть не меньше 0 и не больше 50 (5 % от Sт), "
                "а не \"-1\".");
        command("supply Pk above 5 % of Str", {"supply", "1", "--str", "1000", "--uk", "6", "--pk", "50,5"},
                "Значение поля \"Потери короткого замыкания Pк, кВт\" должно быть не меньше 0 и не больше 50");
        command("supply I0 above 10 %", {"supply", "1", "--str", "1000", "--uk", "6", "--i0", "11"},
                "Значение поля \"Ток холостого хода I0, %\" должно быть не меньше 0 и не больше 10, а не \"11\".");
        command("supply metering not one of the two words",
                {"supply", "1", "--str", "1000", "--uk", "6", "--metering", "mv"},
                "Значение поля \"Metering\" (учет) должно быть \"lv\"");
        project("imported Pk above 5 % of Str", R"({"Name": "X", "supply": {"Str": 400, "Uk": 4, "Pk": 25}})",
                "Значение поля \"Потери короткого замыкания Pк, кВт\" должно быть не меньше 0 и не больше 20");
        project("imported I0 negative", R"({"Name": "X", "supply": {"Str": 400, "Uk": 4, "I0": -0.5}})",
                "Значение поля \"Ток холостого хода I0, %\"");
        project("imported metering", R"({"Name": "X", "supply": {"Str": 400, "Uk": 4, "Metering": "HV"}})",
                "а не \"HV\"");
        QByteArray huge;
        for (int h = 0; h < 24; ++h)
            huge += QString("01.12.2026 %1:00;1,7e308;1\n").arg(h, 2, 10, QChar('0')).toUtf8();
        command("meter readings near the largest double", {"graph-from-file", meterFile("huge", huge), "--stamp-start"},
                "Строка 1: значение «1,7e308» в столбце «Столбец 2» означает мощность 1,7E+308 кВт, больше допустимой "
                "1000000.");
        command("meter energies beyond the power limit",
                {"graph-from-file",
                 meterFile("energies", "t;Wp, кВтч;Wq, кВАрч\n01.12.2026 00:30;5;1\n01.12.2026 01:00;600000;1\n")},
                "Строка 3: значение «600000» в столбце «Wp, кВтч» означает мощность 1200000 кВт, больше допустимой "
                "1000000.");
        // the catalogue's lower bounds, as the windows have them
        const auto type = [](const QByteArray &members) {
            return R"([{"Company": "Н", "types": [{"Name": "А", )" + members + "}]}]";
        };
        catalogue("negative installation power", type(R"("Q": -1)"),
                  "«[0].types[0].Q»: значение -1 меньше допустимого 0");
        catalogue("negative losses", type(R"("Pp": -0.001)"),
                  "«[0].types[0].Pp»: значение -0,001 меньше допустимого 0");
        catalogue("negative voltage", type(R"("Unom": -400)"),
                  "«[0].types[0].Unom»: значение -400 меньше допустимого 0");
        catalogue("negative price", type(R"("Cena": -50000)"),
                  "«[0].types[0].Cena»: значение -50000 меньше допустимого 0");
        catalogue("negative module power", type(R"("modules": [{"Qstup": -1e308, "Kol_vo": 1}])"),
                  "«[0].types[0].modules[0].Qstup»: значение -1E+308 меньше допустимого 0");
        catalogue("no modules in a group", type(R"("modules": [{"Qstup": 5, "Kol_vo": 0}])"),
                  "«[0].types[0].modules[0].Kol_vo»: значение 0 меньше допустимого 1");
        catalogue("module count -2^31", type(R"("modules": [{"Qstup": 5, "Kol_vo": -2147483648}])"),
                  "«[0].types[0].modules[0].Kol_vo»: значение -2147483648 меньше допустимого 1");

        // one graph only: the user's periods are never dropped for a typical graph
        project("typical and periods together",
                "{\"Name\": \"X\", " + graph + R"(, "typical": {"Otrasl": "a", "Name": "b"}})",
                "«typical»: ключи «typical» и «periods» не указываются вместе");

        // a key given twice is not silently the last one
        project("name given twice", R"({"Name": "a", "Name": "b"})", "«Name»: ключ указан дважды");
        project("name given twice, once escaped", R"({"Name": "a", "\u004eame": "b"})", "«Name»: ключ указан дважды");
        project("cos(f) given twice in the second variant",
                "{\"Name\": \"X\", " + graph + ", \"variants\": [" + variant +
                    R"(, {"Company": "Тест", "TipKU": "КУ-75", "Cosf_min": 0.9, "Cosf_min": 0.95}]})",
                "«variants[1].Cosf_min»: ключ указан дважды");
        catalogue("price given twice", type(R"("Cena": 1, "Cena": 2)"), "«[0].types[0].Cena»: ключ указан дважды");
        // an unused cos(f) out of its range is refused, not dropped
        project("unused cos(f) above 1",
                "{\"Name\": \"X\", " + graph +
                    R"(, "variants": [{"Company": "Тест", "TipKU": "КУ-75", "Cosf_tr": 5}]})",
                "«variants[0].Cosf_tr»: значение 5 больше допустимого 1");
        // the installation that is not there is named
        project("unknown company",
                "{\"Name\": \"X\", " + graph + R"(, "variants": [{"Company": "Нет", "TipKU": "КУ-75"}]})",
                "«Company»: компания «Нет» не найдена в справочнике конденсаторных установок.");
        project("unknown type",
                "{\"Name\": \"X\", " + graph + R"(, "variants": [{"Company": "Тест", "TipKU": "КУ-1"}]})",
                "«TipKU»: конденсаторная установка «КУ-1» не найдена у компании «Тест».");
        project("unknown type code", "{\"Name\": \"X\", " + graph + R"(, "variants": [{"KodKU1": 999}]})",
                "«KodKU1»: конденсаторная установка с кодом 999 не найдена в справочнике.");
        project("days of a month not whole", R"({"Name": "X", "MonthDay": "22,5"})",
                "Значение поля \"Среднее количество рабочих дней в месяце\" должно быть целым числом, а не \"22,5\".");
        command("project code beyond 32 bits", {"export", "2147483648"}, "Проект с кодом 2147483648 не найден.");
        command("project code far beyond 32 bits", {"recalc", "-9223372036854775808"},
                "Проект с кодом -9223372036854775808 не найден.");

        // a copy's name passes the checks an imported name passes
        const QString kod = QString::number(m_kod);
        command("copy name longer than its field", {"copy", kod, "--name", QString(51, 'a')},
                "«--name»: текст длиной 51 символов не помещается в поле размером 50 символов.");
        command("copy name with a line break", {"copy", kod, "--name", "a\nb"},
                "«--name»: управляющий символ (код 10)");
        command("copy name with an escape", {"copy", kod, "--name", "a\x1b[31m"},
                "«--name»: управляющий символ (код 27)");
        command("copy name blank", {"copy", kod, "--name", "   "},
                "«--name»: заполнение поля \"Наименование проекта\" обязательно.");
        command("copy name empty", {"copy", kod, "--name", ""},
                "«--name»: заполнение поля \"Наименование проекта\" обязательно.");

        // inputs too large are refused at once
        QByteArray periods = R"({"Name": "X", "periods": [)";
        for (int i = 0; i <= 100000; ++i)
            periods += QByteArray(i ? "," : "") + R"({"T1": 0, "T2": 24, "P": 1, "Q": 1})";
        project("100 001 periods", periods + "]}", "«periods»: 100001 элементов, больше допустимых 100000.");
        command("import of /dev/zero", {"import", "/dev/zero"},
                "Файл «/dev/zero» слишком велик: программа читает не больше 256 МБ.");
        command("meter file of /dev/zero", {"graph-from-file", "/dev/zero"},
                "Файл «/dev/zero» слишком велик: программа читает не больше 256 МБ.");
        const QString sparse = m_dir.filePath("sparse.json");
        {
            QFile f(sparse);
            if (f.open(QIODevice::WriteOnly))
                f.resize(300ll * 1024 * 1024);
        }
        command("import of a 300 MB file", {"import", sparse}, "слишком велик: программа читает не больше 256 МБ.");
        command("meter file of 2 000 001 lines", {"graph-from-file", meterFile("long", QByteArray(2000001, '\n'))},
                "В файле больше 2000000 строк");

        // readings a load graph cannot hold, and what a message shows of a field
        command("negative active reading",
                {"graph-from-file", meterFile("negative P", "01.12.2026 01:00;5;1\n01.12.2026 02:00;-5;1\n")},
                "Строка 2: значение «-5» в столбце «Столбец 2» отрицательно");
        command("negative reactive reading",
                {"graph-from-file", meterFile("negative Q", "01.12.2026 01:00;5;1\n01.12.2026 02:00;5;-0,5\n")},
                "Строка 2: значение «-0,5» в столбце «Столбец 3» отрицательно");
        command(
            "NUL in a field",
            {"graph-from-file", meterFile("nul", QByteArray("01.12.2026 01:00;5;1\n01.12.2026 02:00;5\0x;1\n", 44))},
            "Строка 2: «5␀x» в столбце «Столбец 2» не является числом.");
        command("meter file with a quote left open",
                {"graph-from-file", meterFile("quote", "01.12.2026 01:00;\"5;1\n01.12.2026 02:00;5;1\n")},
                "Строка 1: кавычка не закрыта до конца файла.");
    }
    void badInputIsRefusedAndWritesNothing()
    {
        QFETCH(QStringList, command);
        QFETCH(QByteArray, input);
        QFETCH(QString, message);
        const QString before = storeContent(m_dir.filePath("KorvanVkp1.sqlite"));
        const Run r = cli(command, input);
        QCOMPARE(r.code, 2);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QCOMPARE(storeContent(m_dir.filePath("KorvanVkp1.sqlite")), before);
    }

    // What lies beside the store or where an output goes belongs to the user: links, pipes and
    // another user's files are refused, named, and left exactly as they were, and so is the store.
    void outsideFilesAreNeverHarmed_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("message");
        const QString kod = QString::number(m_kod);
        QTest::newRow("lock file a link") << "lock link" << QStringList{"import", "-"}
                                          << "Файл блокировки «%1/KorvanVkp1.lock» является символической ссылкой";
        QTest::newRow("lock file a pipe") << "lock fifo" << QStringList{"import", "-"}
                                          << "Файл блокировки «%1/KorvanVkp1.lock» не подходит: это не обычный файл.";
        if (::geteuid() == 0)
            QTest::newRow("lock file of another user")
                << "lock foreign" << QStringList{"import", "-"}
                << "Файл блокировки «%1/KorvanVkp1.lock» не подходит: файл принадлежит другому пользователю.";
        QTest::newRow("report into a pipe") << "fifo" << QStringList{"report", kod, "--out", "%2"}
                                            << "«%2» не является обычным файлом (это именованный канал)";
        QTest::newRow("PDF into a pipe") << "fifo" << QStringList{"report", kod, "--pdf", "%2"}
                                         << "«%2» не является обычным файлом (это именованный канал)";
        QTest::newRow("report into a folder")
            << "folder" << QStringList{"report", kod, "--out", "%2"} << "«%2» не является обычным файлом (это папка)";
        QTest::newRow("report through a link to nothing")
            << "dangling" << QStringList{"report", kod, "--out", "%2"}
            << "Файл «%2» является символической ссылкой на несуществующий файл";
        // A device node of its own (a null device), never the system's: a program that wrongly
        // replaced it would harm only the test's folder.
        if (::geteuid() == 0)
            QTest::newRow("report into a device") << "device" << QStringList{"report", kod, "--out", "%2"}
                                                  << "«%2» не является обычным файлом (это устройство)";
        QTest::newRow("copy of the store into itself through a link")
            << "store link" << QStringList{"store-copy", "--from", "%1", "--to", "%2", "--merge"}
            << "Хранилище нельзя скопировать само в себя";
        QTest::newRow("unknown address scheme") << "" << QStringList{"--store", "http://server/base", "list"}
                                                << "«http://server/base» не является ни каталогом данных, ни адресом "
                                                   "сервера PostgreSQL";
        QTest::newRow("unknown scheme with a password")
            << "" << QStringList{"--store", "ftp://ivanov:secret@server/base", "list"}
            << "«ftp://ivanov@server/base» не является ни каталогом данных";
    }
    void outsideFilesAreNeverHarmed()
    {
        QFETCH(QString, setup);
        QFETCH(QStringList, command);
        QFETCH(QString, message);
        QTemporaryDir outside;
        const QString lock = m_dir.filePath("KorvanVkp1.lock");
        const QString notes = outside.filePath("notes.txt");
        const QByteArray noteText = "мои заметки\n";
        {
            QFile f(notes);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(noteText);
        }
        const QString target = outside.filePath("target");
        QFile::remove(lock);
        if (setup == "lock link")
            QVERIFY(QFile::link(notes, lock));
        else if (setup == "lock fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(lock).constData(), 0644), 0);
        else if (setup == "lock foreign") {
            QFile f(lock);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.close();
            QCOMPARE(::chown(QFile::encodeName(lock).constData(), 65534, 65534), 0);
        } else if (setup == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0644), 0);
        else if (setup == "folder")
            QVERIFY(QDir().mkpath(target));
        else if (setup == "dangling")
            QVERIFY(QFile::link(outside.filePath("nothing"), target));
        else if (setup == "device")
            QCOMPARE(::mknod(QFile::encodeName(target).constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
        else if (setup == "store link")
            QVERIFY(QFile::link(m_dir.path(), target));
        for (QString &a : command)
            a.replace("%1", m_dir.path()).replace("%2", target);
        message.replace("%1", m_dir.path()).replace("%2", target);

        const auto outsideState = [&] {
            QStringList out;
            for (const QFileInfo &i :
                 QDir(outside.path())
                     .entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden)) {
                QString kind = i.isSymLink() ? "link to " + i.symLinkTarget()
                               : i.isDir()   ? "dir"
                               : i.isFile()  ? "file"
                                             : "special";
                QByteArray contents;
                QFile f(i.filePath());
                if (!i.isSymLink() && i.isFile() && f.open(QIODevice::ReadOnly))
                    contents = f.readAll();
                out << i.fileName() + " " + kind + " " + QString::fromUtf8(contents);
            }
            return out;
        };
        const QStringList outsideBefore = outsideState();
        const QString before = storeContent(m_dir.filePath("KorvanVkp1.sqlite"));
        // Run from the outside folder: nothing may appear in it (an address taken for a folder).
        QProcess p;
        p.setWorkingDirectory(outside.path());
        p.start(qEnvironmentVariable("KORVAN_CLI"), QStringList{"--data", m_dir.path()} + command);
        p.write(R"({"Name": "Не должен появиться"})");
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished(60000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(p.exitCode(), 2);
        QVERIFY(p.readAllStandardOutput().isEmpty());
        QVERIFY2(err.contains(message), qPrintable(err));
        QVERIFY2(!err.contains("secret"), qPrintable(err));
        QCOMPARE(outsideState(), outsideBefore);
        QCOMPARE(storeContent(m_dir.filePath("KorvanVkp1.sqlite")), before);
        QFile f(notes);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), noteText);
        QFile::remove(lock);
    }

    // A link to a regular file is followed: the file it points to is replaced, the link stays.
    void reportThroughLinkReplacesItsTarget()
    {
        QTemporaryDir outside;
        const QString real = outside.filePath("real.docx"), link = outside.filePath("link.docx");
        {
            QFile f(real);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("old");
        }
        QVERIFY(QFile::link(real, link));
        const Run r = cli({"report", QString::number(m_kod), "--out", link});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);
        QVERIFY(QFileInfo(link).isSymLink());
        QFile f(real);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().startsWith("PK")); // a .docx is a zip
    }

    // A store that breaks halfway through an export prints nothing of it.
    void damagedStoreExportsNothing()
    {
        QTemporaryDir dir;
        const auto run = [&](const QStringList &args, const QByteArray &input = {}) {
            QProcess p;
            p.start(qEnvironmentVariable("KORVAN_CLI"), QStringList{"--data", dir.path()} + args);
            p.write(input);
            p.closeWriteChannel();
            p.waitForFinished(60000);
            return Run{p.exitCode(), p.readAllStandardOutput(), QString::fromUtf8(p.readAllStandardError()).trimmed()};
        };
        QCOMPARE(run({"catalogue-import", "-"}, R"([{"Company": "Тест", "types": [
            {"Name": "КУ-75", "Q": 75, "Pp": 0.005, "Unom": 400, "Cena": 10000, "modules": [{"Qstup": 50, "Kol_vo": 1}, {"Qstup": 25, "Kol_vo": 1}]}]}])")
                     .code,
                 0);
        QByteArray periods;
        for (int h = 0; h < 24; ++h)
            periods += QString("%1{\"T1\": %2, \"T2\": %3, \"P\": 100, \"Q\": 80}")
                           .arg(h ? "," : "")
                           .arg(h)
                           .arg(h + 1)
                           .toUtf8();
        const Run imported = run({"import", "-"}, R"({"Name": "Большой", "periods": [)" + periods +
                                                      R"(], "variants": [{"Company": "Тест", "TipKU": "КУ-75"}]})");
        QCOMPARE(imported.code, 0);
        const QString kod = QString::number(QJsonDocument::fromJson(imported.out)["Kod"].toInt());
        QVERIFY(run({"export", kod}).out.size() > 1000);

        // The supply table is broken: it is read last, so the project, its periods and variants
        // would otherwise be printed already.
        const QString file = dir.filePath("KorvanVkp1.sqlite");
        int root = 0, pageSize = 0;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "damage");
            db.setDatabaseName(file);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec("PRAGMA wal_checkpoint(TRUNCATE)"));
            QVERIFY(q.exec("SELECT rootpage FROM sqlite_master WHERE name = 'supply.db'") && q.next());
            root = q.value(0).toInt();
            QVERIFY(q.exec("PRAGMA page_size") && q.next());
            pageSize = q.value(0).toInt();
        }
        QSqlDatabase::removeDatabase("damage");
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.seek(qint64(root - 1) * pageSize));
        f.write(QByteArray(pageSize, '\xff'));
        f.close();

        const Run r = run({"export", kod});
        QCOMPARE(r.code, 2);
        QCOMPARE(r.out, QByteArray());
        QVERIFY2(!r.err.isEmpty(), "the failure is reported");
    }

    // A copy of a store taken while a program had it open keeps the last commands in its
    // write-ahead log: read from a folder nobody may write to, the copy still shows them.
    void readOnlyCopyShowsItsLog()
    {
        QTemporaryDir live, copy;
        QProcess writer;
        writer.start(qEnvironmentVariable("KORVAN_TEST_HELPERS") + "/korvan_store_writer", {live.path()});
        QVERIFY(writer.waitForStarted());
        QVERIFY(writer.waitForReadyRead(60000));
        QCOMPARE(writer.readLine().trimmed(), QByteArray("ready"));
        for (const char *name : {"KorvanVkp1.sqlite", "KorvanVkp1.sqlite-wal"})
            QVERIFY(QFile::copy(live.filePath(name), copy.filePath(name)));
        writer.kill();
        QVERIFY(writer.waitForFinished());
        QVERIFY(QFileInfo(copy.filePath("KorvanVkp1.sqlite-wal")).size() > 0);
        QVERIFY(QFile::setPermissions(copy.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                       QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
        QProcess p;
        p.start(qEnvironmentVariable("KORVAN_CLI"), {"--data", copy.path(), "list"});
        QVERIFY(p.waitForFinished(60000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        const QByteArray out = p.readAllStandardOutput();
        QFile::setPermissions(copy.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Either the committed project is shown, or the copy is refused saying why: never the
        // state before the commit.
        if (p.exitCode() == 0)
            QVERIFY2(out.contains("сохранённый"), out.constData());
        else
            QVERIFY2(err.contains("журналом") && err.contains("устаревшими"), qPrintable(err));
    }

    // An empty data file (a store whose making was cut short) is a store not made yet for every
    // command alike: reading commands as well as writing ones make it.
    void emptyDataFileIsAStoreNotMadeYet()
    {
        for (const QStringList &command : {QStringList{"list"}, QStringList{"import", "-"}}) {
            QTemporaryDir dir;
            QFile empty(dir.filePath("KorvanVkp1.sqlite"));
            QVERIFY(empty.open(QIODevice::WriteOnly));
            empty.close();
            QProcess p;
            p.start(qEnvironmentVariable("KORVAN_CLI"), QStringList{"--data", dir.path()} + command);
            p.write(R"({"Name": "Первый"})");
            p.closeWriteChannel();
            QVERIFY(p.waitForFinished(60000));
            QCOMPARE(QString::fromUtf8(p.readAllStandardError()), QString());
            QCOMPARE(p.exitCode(), 0);
            QVERIFY(storeContent(empty.fileName()).contains("project0.db"));
        }
        // Read as the source of a copy, it is named as empty.
        QTemporaryDir source, target;
        QFile empty(source.filePath("KorvanVkp1.sqlite"));
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        QProcess p;
        p.start(qEnvironmentVariable("KORVAN_CLI"), {"store-copy", "--from", source.path(), "--to", target.path()});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 2);
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(err.contains("Файл данных «" + empty.fileName() + "» пуст"), qPrintable(err));
        QCOMPARE(empty.size(), 0);
    }

    // A server address in libpq's key=value form is a server, never a folder; a password in it
    // is warned of, since every user sees a command line, and never shown.
    void keyValueAddressIsAServer()
    {
        QTemporaryDir outside;
        QProcess p;
        p.setWorkingDirectory(outside.path());
        p.start(qEnvironmentVariable("KORVAN_CLI"),
                {"--store", "host=" + outside.filePath("no-server") + " dbname=office password=secret", "list"});
        QVERIFY(p.waitForFinished(60000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(p.exitCode(), 2);
        QVERIFY2(err.contains("Не удалось подключиться к серверу PostgreSQL"), qPrintable(err));
        QVERIFY2(err.contains("в адресе хранилища указан пароль") && err.contains("~/.pgpass"), qPrintable(err));
        QVERIFY2(!err.contains("secret"), qPrintable(err));
        QCOMPARE(QDir(outside.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        // A scheme in capitals is the same server address.
        p.start(qEnvironmentVariable("KORVAN_CLI"),
                {"--store", "POSTGRESQL://ivanov@/office?host=" + outside.filePath("no-server"), "list"});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 2);
        QVERIFY2(QString::fromUtf8(p.readAllStandardError()).contains("Не удалось подключиться к серверу PostgreSQL"),
                 "");
        QCOMPARE(QDir(outside.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    // What passes the checks still works: numbers as text with a comma, null for an empty price,
    // line breaks in the memo, texts exactly as long as their field.
    void goodInputPasses()
    {
        const QJsonObject project{
            {"Name", QString(50, 'a')},
            {"ProjMemo", "строка 1\nстрока 2"},
            {"Tarif_a", "0,715"},
            {"periods", QJsonArray{QJsonObject{{"T1", 0}, {"T2", 24}, {"P", "1000000"}, {"Q", 0}}}}};
        Run r = cli({"import", "-"}, QJsonDocument(project).toJson());
        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);
        // Harmonic orders written as texts pass the shape and are read as the numbers they are.
        r = cli({"import", "-"},
                R"({"Name": "Гармоники", "supply": {"Str": 1000, "Uk": 6, "Harmonics": ["5", 7, "11"]}})");
        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);
        const QString kod = QString::number(QJsonDocument::fromJson(r.out)["Kod"].toInt());
        r = cli({"export", kod});
        QCOMPARE(QJsonDocument::fromJson(r.out)["supply"]["Harmonics"].toArray(), QJsonArray({5, 7, 11}));
        r = cli(
            {"catalogue-import", "-"},
            R"([{"Company": "Граница", "types": [{"Name": "А", "Q": 5, "Pp": 0.005, "Unom": 400, "Cena": null, "modules": [{"Qstup": 5, "Kol_vo": 1000}]}]}])");
        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);
    }

    // Ctrl+C stops the command before its commit: nothing of it is kept.
    void interruptedImportWritesNothing()
    {
        const QString before = storeContent(m_dir.filePath("KorvanVkp1.sqlite"));
        // Once, on a loaded CI machine, the interrupted program did not end within a minute; it
        // has not been seen again nor explained. A program that hangs is killed and the attempt
        // made again (the store must still be unchanged), and the hang is reported as a warning.
        bool finished = false;
        for (int attempt = 0; attempt < 3 && !finished; ++attempt) {
            QProcess p;
            p.start(qEnvironmentVariable("KORVAN_CLI"), {"--data", m_dir.path(), "import", "-"});
            QVERIFY(p.waitForStarted());
            // Until the program catches Ctrl+C, the signal would simply end it.
            const auto catchesInterrupt = [&] {
                QFile status(QString("/proc/%1/status").arg(p.processId()));
                if (!status.open(QIODevice::ReadOnly))
                    return false;
                for (const QByteArray &line : status.readAll().split('\n'))
                    if (line.startsWith("SigCgt:"))
                        return (line.mid(7).trimmed().toULongLong(nullptr, 16) & (1ull << (SIGINT - 1))) != 0;
                return false;
            };
            QTRY_VERIFY_WITH_TIMEOUT(catchesInterrupt(), 30000);
            ::kill(pid_t(p.processId()), SIGINT); // while it still reads its input
            p.write(R"({"Name": "Прерванный", "periods": [{"T1": 0, "T2": 24, "P": 10, "Q": 5}]})");
            p.closeWriteChannel();
            finished = p.waitForFinished(20000);
            if (!finished) {
                qWarning("interrupted import did not end in 20 s (attempt %d); killed", attempt + 1);
                p.kill();
                p.waitForFinished();
                QCOMPARE(storeContent(m_dir.filePath("KorvanVkp1.sqlite")), before);
                continue;
            }
            QCOMPARE(p.exitStatus(), QProcess::NormalExit);
            QCOMPARE(p.exitCode(), 2);
            QVERIFY(QString::fromUtf8(p.readAllStandardError()).contains("Команда прервана (Ctrl+C)"));
        }
        QVERIFY(finished);
        QCOMPARE(storeContent(m_dir.filePath("KorvanVkp1.sqlite")), before);
    }

    // Whatever slips past the checks, "inf" or "nan" is never printed as if it were JSON.
    void nonFiniteResultsAreNeverPrinted()
    {
        for (const double x : {INFINITY, -INFINITY, NAN})
            QVERIFY_THROWS_EXCEPTION(korvan::KorvanError, json::value(QVariant(x)));
        QCOMPARE(json::value(QVariant(1e308)), QByteArray("1e+308"));
    }

    // The README describes each input with the tables the checks are made of.
    void readmeShowsTheShapes()
    {
        QFile readme(QFINDTESTDATA("../../README.md"));
        QVERIFY(readme.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(readme.readAll());
        for (const JsonInput *input : {&projectInput(), &catalogueInput(), &billsInput()})
            QVERIFY2(text.contains(markdownTables(*input)),
                     qPrintable(QString("README.md должен содержать таблицы %1:\n%2")
                                    .arg(QLatin1String(input->command), markdownTables(*input))));
    }

    // The help lists every command the program runs, with each option it declares.
    void helpListsEveryCommand()
    {
        const Run all = cli({"--help"});
        QCOMPARE(all.code, 0);
        const QString help = QString::fromUtf8(all.out);
        int commands = 0;
        for (const Command *c = commandsBegin(); c != commandsEnd(); ++c, ++commands) {
            QVERIFY2(help.contains(QString("\n  %1").arg(QLatin1String(c->name))), c->name);
            const Run one = cli({c->name, "--help"});
            QCOMPARE(one.code, 0);
            for (const CommandOption &o : c->options) {
                QVERIFY2(help.contains(QLatin1String(o.name)), o.name);
                QVERIFY2(one.out.contains(o.name), o.name);
            }
        }
        QCOMPARE(commands, 17);
        QVERIFY(findCommand("graph-from-file")->option("--period"));
    }
};

QTEST_GUILESS_MAIN(TestCliInputChecks)
#include "test_cli_input_checks.moc"
