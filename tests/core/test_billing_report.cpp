// The report under billing rules: «Оплата по зонам суток» after the installation characteristic
// with the rules, the zone table both ways and each zone's calculation with its numbers; the
// period money lines name their share instead of a flat price. Nothing of it without rules.
#include "MessageRecorder.h"
#include "ReportFixture.h"
#include "SavedReport.h"

#include "core/data/TDataModule1.h"
#include "core/project/BillingCommands.h"
#include "core/reports/WordApplication.h"

#include <QtTest>

using namespace korvan;
using namespace korvan::test;
using F = ReportFlag;

class TestBillingReport : public QObject {
    Q_OBJECT

    QTemporaryDir m_out;

    SavedReport run(TDataModule1 &data)
    {
        WordApplication word;
        return SavedReport(exportReport(data, word, m_out.path(), false));
    }

private slots:
    // The example graph (0-8 h: 100 kW, 80 kVAr; 8-24 h: 50 kW, 30 kVAr) under a night at 0,5 and
    // a day at 1 with 0,03 for reactive energy, 0,5 kVArh free per kWh. Night: 640 - 400 = 240
    // billed at the project's 0,02: 400 + 4,8 = 404,8. Day: 480 - 400 = 80 at 0,03: 800 + 2,4.
    void zoneSectionWithItsNumbers()
    {
        TestData t;
        MessageRecorder rec;
        createThreeVariantProject(*t.data);
        setReportFlags(*t.data, {F::KUHar, F::SutGr, F::SutGrScore});
        SavedReport flat = run(*t.data);
        QVERIFY(flat.ok);
        QCOMPARE(flat.find("Оплата по зонам суток."), -1);

        setBillingRules(*t.store, t.data->tblProj0->currentKod(),
                        {{{0, 8, 0.5, {}}, {8, 24, 1.0, 0.03}}, 0.5, std::nullopt, std::nullopt});
        const SavedReport doc = run(*t.data);
        QVERIFY(doc.ok);
        const int at = doc.find("Оплата по зонам суток.");
        QVERIFY(at > doc.find("Характеристика конденсаторной установки."));
        QVERIFY(doc.find("Зона 0-8 ч: тариф на активную электроэнергию - 0,5 грн/кВтч, на реактивную - 0,02", at) > at);
        const SavedReport::Block *table = doc.tableAfter(at);
        QVERIFY(table);
        QCOMPARE(table->rows.first().mid(0, 3), (QStringList{"Зона, ч", "Расчет", "Wp, кВтч"}));
        QCOMPARE(table->rows[1],
                 (QStringList{"0-8", "без компенсации", "800", "640", "240", "0", "400", "4,8", "404,8"}));
        QCOMPARE(table->rows[2][1], QStringLiteral("с компенсацией"));
        QVERIFY(doc.find("Зона 0-8 ч: Wqb = max(0; 640 - 0,5 · 800) = 240 кВАрч;", at) > at);
        QVERIFY(doc.find("$W = 800 · 0,5 + 240 · 0,02 + 0 · 0 = 404,8 грн.", at) > at);
        QVERIFY(doc.find("Оплата за сутки $Ws = 1207,2 грн.", at) > at);
        // A period's money is its share, not a flat price times its energy.
        QVERIFY(doc.find("$Wp = 400 грн (доля оплаты за сутки по зонам суток).") > 0);
        QCOMPARE(doc.find("$Wp = 800 * 0,715"), -1);
    }

    // Every money line of a billing project's report that computes from numbers recomputes from
    // what it prints to the kopeck: days times a day's bill, differences, sums.
    void everyMoneyLineRecomputes()
    {
        TestData t;
        MessageRecorder rec;
        createThreeVariantProject(*t.data);
        setReportFlags(*t.data, {F::KUHar, F::SutGrKomp, F::SutGrKompScore, F::SutHar, F::SutScore, F::MonthHar,
                                 F::MonthScore, F::YearHar, F::YearScore, F::SutHarKomp, F::SutKompScore,
                                 F::MonthHarKomp, F::MonthKompScore, F::YearHarKomp, F::YearKompScore});
        // Prices with three decimals and a tg(f) allowance leave the day's bill with fractions of
        // a kopeck, which the months and the year multiply.
        setBillingRules(*t.store, t.data->tblProj0->currentKod(),
                        {{{0, 7, 0.537, {}}, {7, 23, 1.313, 0.0371}, {23, 24, 0.537, {}}}, 0.33, std::nullopt, 0.011});
        const QRegularExpression line(QStringLiteral("= (-?\\d+(?:,\\d+)?(?: ?[-+*] ?-?\\d+(?:,\\d+)?)+) = "
                                                     "(-?\\d+(?:,\\d+)?) грн\\.$"));
        const auto number = [](const QString &text) { return QString(text).replace(u',', u'.').toDouble(); };
        int checked = 0;
        for (const bool allVariants : {true, false}) {
            WordApplication word;
            const SavedReport doc(exportReport(*t.data, word, m_out.path(), allVariants));
            QVERIFY(doc.ok);
            for (const QString &text : doc.paragraphTexts()) {
                const QRegularExpressionMatch m = line.match(text);
                if (!m.hasMatch())
                    continue;
                // Products first, then sums and differences from the left.
                const QRegularExpression term(QStringLiteral("(\\d+(?:,\\d+)?)|([-+*])"));
                QList<double> values;
                QList<QChar> operators;
                bool expectNumber = true;
                bool negative = false;
                for (auto it = term.globalMatch(QString(m.captured(1)).remove(u' ')); it.hasNext();) {
                    const QString piece = it.next().captured(0);
                    if (expectNumber && piece == QLatin1String("-")) {
                        negative = true;
                        continue;
                    }
                    if (expectNumber)
                        values << (negative ? -number(piece) : number(piece));
                    else
                        operators << piece.at(0);
                    negative = false;
                    expectNumber = !expectNumber;
                }
                for (qsizetype i = 0; i < operators.size();) {
                    if (operators[i] == u'*') {
                        values[i] *= values[i + 1];
                        values.removeAt(i + 1);
                        operators.removeAt(i);
                    } else {
                        ++i;
                    }
                }
                double result = values.first();
                for (qsizetype i = 0; i < operators.size(); ++i)
                    result += operators[i] == u'+' ? values[i + 1] : -values[i + 1];
                QVERIFY2(std::fabs(result - number(m.captured(2))) < 0.005 + 1e-9, qPrintable(text));
                ++checked;
            }
        }
        // The day's, month's and year's money of the project and of three variants, both reports.
        QVERIFY2(checked >= 60, qPrintable(QString::number(checked)));
    }
};

QTEST_MAIN(TestBillingReport)
#include "test_billing_report.moc"
