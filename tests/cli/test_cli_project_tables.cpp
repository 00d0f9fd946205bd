// Everything that belongs to a project follows it: `copy` and `store-copy` keep every analysis
// row's inputs and results (its loss coefficient, Qfix and resonance check, its savings), and
// `delete` leaves no row of the project in any table. Run as a user runs the program.
#include "CliRun.h"

#include "core/data/TableRegistry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using korvan::test::CliRun;
using korvan::test::runCli;

namespace {

// A row of `analyse` without the keys a copy renumbers (its own, its project's, its catalogue type's).
QJsonArray withoutKeys(const QJsonArray &rows)
{
    QJsonArray out;
    for (const QJsonValue &row : rows) {
        QJsonObject o = row.toObject();
        for (const char *key : {"Kod", "Kod0", "KodKU0", "KodKU1"})
            o.remove(QLatin1String(key));
        out << o;
    }
    return out;
}

int rowsIn(const QString &file, const QString &table)
{
    int n = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "count");
        db.setDatabaseName(file);
        db.setConnectOptions("QSQLITE_OPEN_READONLY");
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table)) && q.next())
                n = q.value(0).toInt();
        }
    }
    QSqlDatabase::removeDatabase("count");
    return n;
}

} // namespace

class TestCliProjectTables : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString store() const { return m_dir.filePath("source"); }
    CliRun cli(const QStringList &args, const QByteArray &input = {}) { return runCli(store(), args, input); }

    // A project with every kind of input: a supply, economics, billing rules with zones, a
    // variant with Qfix, and analysis rows evaluated with a loss coefficient other than the
    // default and a Qfix.
    QString richProject()
    {
        CliRun r =
            cli({"import", "-"}, R"({"Name": "Цех", "Tarif_a": 2.5, "Tarif_q": 0.4, "MonthDay": 21, "YearDay": 250,
            "periods": [{"T1": 0, "T2": 7, "P": 60, "Q": 55}, {"T1": 7, "T2": 16, "P": 180, "Q": 150},
                        {"T1": 16, "T2": 24, "P": 120, "Q": 90}],
            "supply": {"Str": 400, "Uk": 4.5, "Harmonics": [5, 7, 11, 13]},
            "economics": {"Rate": 11, "Life": 12, "Maint": 3, "Mont": 20},
            "billing": {"zones": [{"T1": 0, "T2": 7, "Tarif_a": 1.5, "Tarif_q": 0.2},
                                  {"T1": 7, "T2": 24, "Tarif_a": 3, "Tarif_q": 0.5}], "Tg_limit": 0.4},
            "variants": [{"Company": "Копии", "TipKU": "КУ-150", "Qfix": 20}]})");
        if (r.code != 0)
            qWarning() << r.err;
        const QString kod = QString::number(r.json()["Kod"].toInt());
        r = cli({"analyse", kod, "--company", "Копии", "--kp", "0.35", "--qfix", "20"});
        if (r.code != 0)
            qWarning() << r.err;
        return kod;
    }

    QJsonArray analysisRows(const QString &dataDir, const QString &kod)
    {
        const CliRun r = runCli(dataDir, {"analyse", kod});
        if (r.code != 0)
            qWarning() << r.err;
        return withoutKeys(r.json()["rows"].toArray());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const CliRun r = cli({"catalogue-import", "-"}, R"([{"Company": "Копии", "types": [
            {"Name": "КУ-150", "Q": 150, "Pp": 0.0045, "Unom": 400, "Cena": 60000, "modules": [{"Qstup": 10, "Kol_vo": 2}, {"Qstup": 30, "Kol_vo": 1}, {"Qstup": 50, "Kol_vo": 2}]},
            {"Name": "КУФ-100-7%", "Q": 100, "Pp": 0.006, "Unom": 400, "Cena": 90000, "Detuning": 7, "modules": [{"Qstup": 20, "Kol_vo": 5}]}]}])");
        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);
    }

    // The copy has the source's analysis rows, and a recalculation of the copy changes none of
    // them: their loss coefficient and Qfix came along.
    void copyKeepsTheAnalysisRows()
    {
        const QString kod = richProject();
        const QJsonArray rows = analysisRows(store(), kod);
        QCOMPARE(rows.size(), 2);
        for (const QJsonValue &row : rows)
            QVERIFY(row["harmonics"]["Resonance"].isArray());
        const CliRun r = cli({"copy", kod});
        QCOMPARE(r.err, QString());
        const QString copy = QString::number(r.json()["Kod"].toInt());
        QCOMPARE(analysisRows(store(), copy), rows);
        QCOMPARE(cli({"recalc", copy}).code, 0);
        QCOMPARE(analysisRows(store(), copy), rows);
        // The source keeps its own.
        QCOMPARE(analysisRows(store(), kod), rows);
    }

    void storeCopyKeepsTheAnalysisRows()
    {
        const QString kod = richProject();
        const QJsonArray rows = analysisRows(store(), kod);
        const QString target = m_dir.filePath("target");
        const CliRun r = runCli({}, {"store-copy", "--from", store(), "--to", target});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);
        // The same project in the target: the keys are given in the source's order.
        const QJsonArray projects = runCli(target, {"list"}).doc().array();
        QString copied;
        for (const QJsonValue &p : projects)
            if (p["Kod"].toInt() == kod.toInt())
                copied = kod;
        QCOMPARE(copied, kod);
        QCOMPARE(analysisRows(target, kod), rows);
        QCOMPARE(runCli(target, {"recalc", kod}).code, 0);
        QCOMPARE(analysisRows(target, kod), rows);
    }

    // Deleting the projects leaves no row of any table that follows a project.
    void deleteLeavesNothingBehind()
    {
        QTemporaryDir dir;
        const CliRun r = runCli({}, {"store-copy", "--from", store(), "--to", dir.path()});
        QCOMPARE(r.code, 0);
        const QJsonArray projects = runCli(dir.path(), {"list"}).doc().array();
        QVERIFY(projects.size() >= 2);
        // The projects fill every table that follows a project but those of bills.
        const QString file = dir.filePath("KorvanVkp1.sqlite");
        for (const korvan::RegisteredTable &t : korvan::tableRegistry())
            if (t.followsProject() && !QStringList{"bills.db", "billset.db", "billgraph.db"}.contains(t.name))
                QVERIFY2(rowsIn(file, QLatin1String(t.name)) > 0, t.name);
        for (const QJsonValue &p : projects)
            QCOMPARE(runCli(dir.path(), {"delete", QString::number(p["Kod"].toInt())}).code, 0);
        for (const korvan::RegisteredTable &t : korvan::tableRegistry())
            if (t.followsProject())
                QVERIFY2(rowsIn(file, QLatin1String(t.name)) == 0, t.name);
    }
};

QTEST_GUILESS_MAIN(TestCliProjectTables)
#include "test_cli_project_tables.moc"
