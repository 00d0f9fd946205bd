// The first page of the reports: title block, the project's note, the summary of the variants with
// the recommended one, the contents list; the engineer as the document's author; a report on one
// variant about that variant alone.
#include "core/data/ReportFrontTables.h"
#include "core/data/ResonanceTables.h"
#include "core/data/Store.h"
#include "core/data/TDataModule1.h"
#include "core/reports/EconomicsReport.h"
#include "core/reports/ReportFrontPage.h"
#include "core/reports/WordApplication.h"
#include "ReportFixture.h"
#include "SavedReport.h"
#include "XmlElement.h"
#include "ZipReader.h"

#include <QtTest>

using namespace korvan;
using namespace korvan::test;
using F = ReportFlag;

Q_DECLARE_METATYPE(VariantSummary)
Q_DECLARE_METATYPE(QList<VariantSummary>)

class TestReportFrontPage : public QObject {
    Q_OBJECT

    QTemporaryDir m_out;

    QString exportWithFront(TDataModule1 &data, bool allVariants, const ReportEngineer &engineer = {})
    {
        setReportFlags(data, {F::ProjName, F::KUHar, F::SutGrKomp, F::SutGrKompScore, F::SutHarKomp, F::SutKompScore,
                              F::MonthHarKomp, F::MonthKompScore, F::YearHarKomp, F::YearKompScore});
        const qint64 kod = data.TableReport->currentKod();
        setReportFront(data.store(), kod, {true, true});
        setReportEngineer(data.store(), kod, engineer);
        WordApplication word;
        word.setClock([] { return QDateTime(QDate(2026, 12, 11), QTime(10, 0)); });
        return exportReport(data, word, m_out.path(), allVariants);
    }

    static QString allText(const SavedReport &doc)
    {
        QStringList parts;
        for (const SavedReport::Block &b : doc.body) {
            if (!b.isTable) {
                parts << b.text;
                continue;
            }
            for (const QStringList &row : b.rows)
                parts << row.join(u'|');
        }
        return parts.join(u'\n');
    }

    static VariantSummary row(int number, std::optional<double> npv, bool cosf = true,
                              std::optional<std::vector<int>> resonance = std::vector<int>{})
    {
        VariantSummary r;
        r.number = number;
        r.type = QStringLiteral("КУ-%1").arg(number);
        r.NPV = npv;
        r.meetsDailyCosf = cosf;
        r.resonance = resonance;
        return r;
    }

private slots:
    // The choice among the variants: the largest NPV among those that pay back (NPV > 0), have no
    // known resonance risk and meet their cos(f); otherwise the page says why there is none.
    void recommendation_data()
    {
        QTest::addColumn<QList<VariantSummary>>("rows");
        QTest::addColumn<int>("recommended"); // index, -1 for none
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("never");
        const auto risk = std::optional<std::vector<int>>(std::vector<int>{11, 13});
        QTest::newRow("largest NPV") << QList<VariantSummary>{row(1, 100), row(2, 300), row(3, 200)} << 1
                                     << QStringList{"Рекомендуемый вариант - 2 (КУ-2): ЧДД 300,00 грн.",
                                                    "Правило выбора: наибольший ЧДД среди вариантов, которые "
                                                    "окупаются за срок службы (ЧДД > 0)"}
                                     << "Ни один вариант";
        QTest::newRow("all NPV negative")
            << QList<VariantSummary>{row(1, -61378.97), row(2, -100), row(3, std::nullopt)} << -1
            << QStringList{"Ни один вариант не окупается за срок службы: наибольший ЧДД -100,00 грн (вариант 2, "
                           "КУ-2). Рекомендуемого варианта нет."}
            << "Рекомендуемый вариант -";
        QTest::newRow("an NPV of zero does not pay back")
            << QList<VariantSummary>{row(1, 0)} << -1
            << QStringList{"Ни один вариант не окупается за срок службы: наибольший ЧДД 0,00 грн"}
            << "Рекомендуемый вариант -";
        QTest::newRow("best NPV at resonance risk")
            << QList<VariantSummary>{row(1, 100), row(2, 300, true, risk)} << 0
            << QStringList{"Рекомендуемый вариант - 1 (КУ-1): ЧДД 100,00 грн.", "Риск резонанса: вариант 2."}
            << "Ни один вариант";
        QTest::newRow("unchecked resonance is said, not taken for safe")
            << QList<VariantSummary>{row(1, 100), row(2, 300, true, std::nullopt)} << 1
            << QStringList{"Рекомендуемый вариант - 2 (КУ-2)",
                           "Резонанс не проверялся: не заданы данные питания проекта."}
            << "риска резонанса нет";
        QTest::newRow("a variant failing its cos(f)")
            << QList<VariantSummary>{row(1, 100), row(2, 500, false), row(3, 600, false)} << 0
            << QStringList{"Рекомендуемый вариант - 1 (КУ-1)",
                           "Суточный cos(fк) не удовлетворяет режиму подбора: варианты 2, 3."}
            << "Ни один вариант";
        QTest::newRow("every paying variant left out")
            << QList<VariantSummary>{row(1, -5), row(2, 300, true, risk), row(3, 400, false)} << -1
            << QStringList{"Рекомендуемого варианта нет: ни один окупающийся вариант не отвечает правилу выбора",
                           "Не окупаются за срок службы (ЧДД не больше 0): вариант 1.", "Риск резонанса: вариант 2.",
                           "Суточный cos(fк) не удовлетворяет режиму подбора: вариант 3."}
            << "Ни один вариант";
        QTest::newRow("a tie goes to the first")
            << QList<VariantSummary>{row(4, 300), row(5, 300)} << 0 << QStringList{"Рекомендуемый вариант - 4 (КУ-4)"}
            << "Рекомендуемого варианта нет";
        QTest::newRow("no NPV known")
            << QList<VariantSummary>{row(1, std::nullopt), row(2, std::nullopt)} << -1
            << QStringList{"Рекомендуемого варианта нет: ЧДД не определен ни для одного варианта."}
            << "Рекомендуемый вариант -";
    }

    void recommendation()
    {
        QFETCH(QList<VariantSummary>, rows);
        QFETCH(int, recommended);
        QFETCH(QStringList, lines);
        QFETCH(QString, never);
        const std::vector<VariantSummary> list(rows.cbegin(), rows.cend());
        QCOMPARE(recommend(list).recommended.value_or(-1), recommended);
        const QStringList written = recommendationLines(list, true);
        const QString text = written.join(u'\n').replace(QChar::Nbsp, u' ');
        for (const QString &line : lines)
            QVERIFY2(text.contains(line), qPrintable(text));
        QVERIFY2(!text.contains(never), qPrintable(text));
    }

    // A report on one variant judges that variant alone: it says it meets the conditions only
    // when it pays back, has no known resonance risk and meets its cos(f), and names no other.
    void variantVerdict_data()
    {
        QTest::addColumn<VariantSummary>("variant");
        QTest::addColumn<QString>("text");
        const auto risk = std::optional<std::vector<int>>(std::vector<int>{5, 7, 11});
        QTest::newRow("meets") << row(2, 300)
                               << "Вариант удовлетворяет условиям выбора: окупается за срок службы (ЧДД 300,00 "
                                  "грн), суточный cos(fк) удовлетворяет режиму подбора модулей, риска резонанса на "
                                  "высших гармониках нет.";
        QTest::newRow("meets, resonance unchecked")
            << row(2, 300, true, std::nullopt)
            << "Вариант удовлетворяет условиям выбора: окупается за срок службы (ЧДД 300,00 грн), суточный cos(fк) "
               "удовлетворяет режиму подбора модулей, резонанс не проверялся.\nРезонанс не проверялся: не заданы "
               "данные питания проекта.";
        QTest::newRow("loss-making") << row(2, -61378.97)
                                     << "Вариант не удовлетворяет условиям выбора.\nВариант не окупается за срок "
                                        "службы: ЧДД -61 378,97 грн.";
        QTest::newRow("at risk") << row(3, 30, true, risk)
                                 << "Вариант не удовлетворяет условиям выбора.\nРиск резонанса на 5-й, 7-й и 11-й "
                                    "гармониках: выберите установку с защитными "
                                    "реакторами (с расстройкой).";
        QTest::newRow("fails cos(f) and loses")
            << row(1, -10, false)
            << "Вариант не удовлетворяет условиям выбора.\nВариант не окупается за срок службы: ЧДД -10,00 "
               "грн.\nСуточный cos(fк) варианта не удовлетворяет "
               "режиму подбора модулей.";
    }

    void variantVerdict()
    {
        QFETCH(VariantSummary, variant);
        QFETCH(QString, text);
        QCOMPARE(recommendationLines({variant}, false).join(u'\n').replace(QChar::Nbsp, u' '), text);
    }

    void summaryCellsAreShortAndGrouped()
    {
        VariantSummary r = row(7, 3.52165591005859e15);
        r.Qk = 37.5;
        r.price = 12000;
        r.saving = 1234567.891;
        r.payback = 0.004;
        r.IRR = 208.48;
        r.DPP = 0.52;
        r.resonance = std::vector<int>{11, 13};
        // Blanks inside a cell are non-breaking.
        const auto nb = [](QString text) { return text.replace(u' ', QChar::Nbsp); };
        QCOMPARE(summaryCells(r), (QStringList{"7", "КУ-7", "37,5", nb("12 000,00"), nb("1 234 567,89"), "0,00",
                                               nb("3 521 655 910 058 590,00"), "208,48", "0,52", nb("риск\v11, 13")}));
        QCOMPARE(summaryCells(r).size(), summaryHeader().size());
        r.resonance = std::nullopt;
        r.NPV = -61378.97;
        QCOMPARE(summaryCells(r).last(), nb("нет данных"));
        QCOMPARE(summaryCells(r)[6], nb("-61 378,97"));
        r.resonance = std::vector<int>{};
        QCOMPARE(summaryCells(r).last(), nb("риска нет"));
        // The columns say what their payback includes.
        QVERIFY(summaryHeader().contains("Срок окупаемости по цене, лет"));
        QVERIFY(summaryHeader().contains("Дисконтированный срок окупаемости, лет"));
    }

    void projectReportOpensWithTitleSummaryAndContents()
    {
        TestData t;
        createThreeVariantProject(*t.data);
        TTable &project = *t.data->tblProj0;
        project.edit();
        project.setValue("ProjOwner", "ООО «Завод»");
        project.setValue("ProjMemo", "Замеры 12.11.2026.");
        project.post();
        t.data->tblProj2->locate("VarNum", 2);
        const QString path = exportWithFront(*t.data, true, {"Петренко И. В.", "инженер", "ООО «Энергоаудит»"});
        const SavedReport doc(path);
        QVERIFY(doc.ok);
        const QStringList texts = doc.paragraphTexts();
        QCOMPARE(texts.mid(0, 8), (QStringList{"Полный отчет", "Цех №1.", "", "Заказчик - ООО «Завод».",
                                               "Исполнитель - Петренко И. В., инженер, ООО «Энергоаудит».",
                                               "Дата отчета - 11.12.2026.", "", "Сводка по вариантам."}));
        const int summary = doc.find("Сводка по вариантам.");
        QVERIFY(summary > 0);
        // The answer comes first, the table below it, the project's note after them.
        const int answer = doc.find("Рекомендуемый вариант - ", summary);
        QCOMPARE(answer, summary + 1);
        QVERIFY(doc.find("Примечание: Замеры 12.11.2026.") > answer);
        const SavedReport::Block *table = doc.tableAfter(summary);
        QVERIFY(table);
        QCOMPARE(table->rows.size(), 4);
        QCOMPARE(table->rows[0], summaryHeader());
        for (int v = 0; v < 3; ++v)
            QCOMPARE(table->rows[v + 1].mid(0, 2),
                     (QStringList{QString::number(v + 1), QStringList{"КУ-75", "КУ-60", "КУ-100"}[v]}));
        const int contents = doc.find("Содержание.");
        QVERIFY(contents > summary);
        // The list, from the headings of levels 1 and 2, each followed by a tab and the page number
        // it is saved with; the summary is on the first page.
        QStringList entries;
        QList<int> pages;
        for (int i = contents + 2; i < contents + 6; ++i) {
            const QStringList parts = doc.body.value(i).text.split(u'\t');
            QCOMPARE(parts.size(), 2);
            entries << parts[0];
            pages << parts[1].toInt();
        }
        QCOMPARE(entries, (QStringList{"Сводка по вариантам.", "Конденсаторная установка КУ-75.",
                                       "Характеристика конденсаторной установки.",
                                       "Суточный график нагрузки электроустановки (с компенсацией "
                                       "реактивной мощности)."}));
        QCOMPARE(pages.first(), 1);
        for (int i = 1; i < pages.size(); ++i)
            QVERIFY(pages[i] >= pages[i - 1] && pages[i] <= pages[0] + 5);

        const ZipReader zip(path);
        const QString xml = QString::fromUtf8(zip.read("word/document.xml"));
        // Each entry links to its heading's bookmark and refers to its page.
        const XmlElement body = XmlElement::parse(zip.read("word/document.xml"));
        QStringList bookmarks;
        for (const XmlElement *b : body.descendants("w:bookmarkStart"))
            bookmarks << b->attribute("w:name");
        const auto links = body.descendants("w:hyperlink");
        QCOMPARE(links.size(), bookmarks.size());
        QVERIFY(links.size() >= 4);
        for (const XmlElement *link : links) {
            const QString anchor = link->attribute("w:anchor");
            QVERIFY2(bookmarks.contains(anchor), qPrintable(anchor));
            QCOMPARE(link->descendants("w:instrText").value(0)->text, " PAGEREF " + anchor + " \\h ");
        }
        // Word shows the saved numbers without asking to update the fields.
        QVERIFY(!zip.read("word/settings.xml").contains("w:updateFields"));
        QVERIFY(!zip.read("word/document.xml").contains("w:dirty"));
        // Headings carry the heading styles with their outline levels.
        const QString styles = QString::fromUtf8(zip.read("word/styles.xml"));
        QVERIFY(styles.contains("w:styleId=\"Heading1\""));
        QVERIFY(styles.contains("w:styleId=\"Heading2\""));
        QVERIFY(styles.contains("<w:outlineLvl w:val=\"1\"/>"));
        QVERIFY(xml.contains("<w:pStyle w:val=\"Heading1\"/>"));
        // The engineer is the author; the customer stays in the text only.
        const QString core = QString::fromUtf8(zip.read("docProps/core.xml"));
        QVERIFY(core.contains("<dc:creator>Петренко И. В.</dc:creator>"));
        QVERIFY(!core.contains("Завод"));
        QCOMPARE(t.data->tblProj2->asString("VarNum"), QStringLiteral("2"));
    }

    void variantReportIsAboutItsVariant()
    {
        TestData t;
        createThreeVariantProject(*t.data);
        TTable &v = *t.data->tblProj2;
        QStringList others;
        for (v.first(); !v.eof(); v.next()) {
            if (v.asString("VarNum") != QLatin1String("2"))
                others << v.asString("D$Ws_g") << v.asString("Wak") << v.asString("TipKU");
        }
        v.locate("VarNum", 2);
        const QString mine = v.asString("D$Ws_g");
        const SavedReport doc(exportWithFront(*t.data, false));
        QVERIFY(doc.ok);
        QCOMPARE(doc.paragraphTexts().mid(0, 3),
                 (QStringList{"Полный отчет", "Цех №1.", "Вариант компенсации 2: КУ-60."}));
        const SavedReport::Block *table = doc.tableAfter(doc.find("Сводка по варианту."));
        QVERIFY(table);
        QCOMPARE(table->rows.size(), 2);
        const QString text = allText(doc);
        QVERIFY(text.contains(mine));
        QVERIFY(!text.contains("Вариант 1."));
        QVERIFY(!text.contains("Вариант 3."));
        for (const QString &value : others)
            QVERIFY2(!text.contains(value), qPrintable(value));
        // The calculation blocks show the variant once each: daily, monthly, yearly.
        QCOMPARE(text.count("Вариант 2."), 3);
    }

    // Every figure of the summary has its calculation in the document: a setting without the
    // yearly calculations and the economics gets them, for each variant, in a block at the end;
    // a setting with them gets no such block.
    void summaryFiguresCalculatedInEverySetting()
    {
        TestData t;
        createThreeVariantProject(*t.data);
        setReportFlags(*t.data, {F::ProjName, F::KUHar});
        setReportFront(t.data->store(), t.data->TableReport->currentKod(), {true, false});
        WordApplication word;
        const SavedReport short_(exportReport(*t.data, word, m_out.path(), true));
        const int block = short_.find("Расчет показателей сводки.");
        QVERIFY(block > 0);
        QVERIFY(short_.find("Расчет показателей - в разделе «Расчет показателей сводки» в конце отчета.") > 0);
        TTable &v = *t.data->tblProj2;
        int at = block;
        for (v.first(); !v.eof(); v.next()) {
            at = short_.find(QStringLiteral("Вариант %1 (%2).").arg(v.asString("VarNum"), v.asString("TipKU")), at);
            QVERIFY(at > block);
            QCOMPARE(short_.body.value(short_.find("Экономия в год: d$Wsкг = ", at)).text,
                     QStringLiteral("Экономия в год: d$Wsкг = $Wsг - $Wsкг = %1 - %2 = %3 грн (оплата за год без "
                                    "компенсации и с компенсацией).")
                         .arg(t.data->tblProj0->asString("$Ws_g"), v.asString("$Ws_g"), v.asString("D$Ws_g")));
            QVERIFY(short_.find("Срок окупаемости по цене: Срок = Цена / d$Wsкг = " + v.asString("Cena"), at) > at);
            QVERIFY(short_.find("Чистый дисконтированный доход: ЧДД = ", at) > at);
        }
        // Resonance without supply data has nothing to calculate: no check is written.
        QCOMPARE(short_.find("Проверка резонанса на высших гармониках."), -1);

        setReportFlags(*t.data, {F::ProjName, F::KUHar, F::YearHarKomp, F::YearKompScore});
        setEconomicsReportFlag(t.data->store(), t.data->TableReport->currentKod(), true);
        setReportFront(t.data->store(), t.data->TableReport->currentKod(), {true, false});
        WordApplication word2;
        const SavedReport full(exportReport(*t.data, word2, m_out.path(), true));
        QCOMPARE(full.find("Расчет показателей сводки."), -1);
        QVERIFY(full.find("Экономическая эффективность.") > 0);
        QVERIFY(full.find("Расчет показателей - в разделах годовых характеристик") > 0);
    }

    void noEngineerNoAuthor()
    {
        TestData t;
        createThreeVariantProject(*t.data);
        const ZipReader zip(exportWithFront(*t.data, true));
        QVERIFY(!zip.read("docProps/core.xml").contains("dc:creator"));
        QCOMPARE(SavedReport(exportWithFront(*t.data, true)).find("Исполнитель - "), -1);
    }

    void settingsKeepTheFrontBesideTheRecord()
    {
        TestData t;
        TTable &report = *t.data->TableReport;
        // Every delivered setting opens with the summary and the contents.
        for (report.first(); !report.eof(); report.next()) {
            const ReportFront front = reportFront(*t.store, report.currentKod());
            QVERIFY(front.summary && front.contents);
        }
        report.first();
        const qint64 kod = report.currentKod();
        setReportEngineer(*t.store, kod, {" Петренко И. В. ", "", "ООО «Энергоаудит»"});
        QCOMPARE(reportEngineer(*t.store, kod).text(), QStringLiteral("Петренко И. В., ООО «Энергоаудит»"));
        setReportFront(*t.store, kod, {false, true});
        QCOMPARE(reportFront(*t.store, kod).summary, false);
        report.remove();
        QVERIFY(reportEngineer(*t.store, kod).isEmpty());
        QCOMPARE(t.store->scalar(QString("SELECT count(*) FROM \"report_front.db\" WHERE \"Kod\"=%1").arg(kod)).toInt(),
                 0);

        // A store of the first format gets them on opening, on for each of its records.
        toFirstFormat(*t.store);
        t.reopen();
        QCOMPARE(
            t.store->scalar("SELECT count(*) FROM \"report.DB\"").toInt(),
            t.store->scalar("SELECT count(*) FROM \"report_front.db\" WHERE \"Summary\"=1 AND \"Contents\"=1").toInt());
    }
};

QTEST_GUILESS_MAIN(TestReportFrontPage)
#include "test_report_front_page.moc"
