// The report's «Трансформатор» section and the capacitor voltage line: written only where the
// project's supply has the transformer's losses or the type its capacitors' rated voltage.
#include "MessageRecorder.h"
#include "ReportFixture.h"
#include "SavedReport.h"

#include "core/compensation/RatingCommands.h"
#include "core/compensation/ResonanceCommands.h"
#include "core/data/TDataModule1.h"
#include "core/reports/WordApplication.h"

#include <QtTest>

using namespace korvan;
using namespace korvan::test;

class TestTransformerReport : public QObject {
    Q_OBJECT

    QTemporaryDir m_out;

    SavedReport run(TDataModule1 &data)
    {
        WordApplication word;
        return SavedReport(exportReport(data, word, m_out.path(), false));
    }

private slots:
    void noTransformerDataNoSection()
    {
        TestData t;
        MessageRecorder rec;
        createThreeVariantProject(*t.data);
        setSupply(*t.data, {"1000", "6", "", "5, 7"});
        const SavedReport doc = run(*t.data);
        QVERIFY(doc.ok);
        QCOMPARE(doc.find("Трансформатор."), -1);
        QCOMPARE(doc.find("Напряжение на конденсаторах"), -1);
    }

    void sectionWithFormulasAndMetering()
    {
        TestData t;
        MessageRecorder rec;
        createThreeVariantProject(*t.data);
        setSupply(*t.data, {"1000", "6", "", "5, 7", "1,5", "10,5", "2", "hv"});
        const SavedReport doc = run(*t.data);
        QVERIFY(doc.ok);
        // The section follows the installation's characteristic (and the resonance check, whose
        // first line also names the transformer).
        const int at = doc.find("Трансформатор: Sт = 1000 кВА, uк = 6 %, P0");
        QVERIFY(at > doc.find("Характеристика конденсаторной установки."));
        QCOMPARE(doc.body.value(at).text,
                 QStringLiteral("Трансформатор: Sт = 1000 кВА, uк = 6 %, P0 = 1,5 кВт, Pк = 10,5 кВт, I0 = 2 %."));
        const int heading = doc.find("Трансформатор.", at - 2);
        QVERIFY(heading >= at - 2 && heading < at);
        QVERIFY(doc.find("Учет электроэнергии на стороне высокого напряжения", at) > at);
        QVERIFY(doc.find("Нагрузочные потери ΔPт = Pк · (S / Sт)², кВт", at) > at);
        QVERIFY(doc.find("Снижение потерь энергии в трансформаторе за сутки", at) > at);
        QVERIFY(doc.find("Наибольшая полная мощность: без компенсации", at) > at);
        QCOMPARE(doc.body.value(doc.find("Реактивная мощность холостого хода", at)).text,
                 QStringLiteral("Реактивная мощность холостого хода трансформатора I0 · Sт / 100 = 2 · 1000 / 100 = 20 "
                                "кВАр обычно покрывается постоянно включенной частью установки (Qfix)."));
    }

    void capacitorVoltageLine()
    {
        TestData t;
        MessageRecorder rec;
        createThreeVariantProject(*t.data);
        const qint64 type = t.data->tblProj2->asInteger("KodKU1");
        setTypeDetuning(*t.data, type, "7");
        setTypeRating(*t.data, type, {"440", "delivered"});
        setSupply(*t.data, {"1000", "6", "", "5, 7"});
        const SavedReport doc = run(*t.data);
        QVERIFY(doc.ok);
        QCOMPARE(doc.body.value(doc.find("Напряжение на конденсаторах")).text,
                 QStringLiteral("Напряжение на конденсаторах 430 В при номинальном 440 В: запас 2 % (Uc = Uном / (1 - "
                                "p / 100)). Выберите установку с конденсаторами на большее номинальное напряжение."));
    }
};

QTEST_GUILESS_MAIN(TestTransformerReport)
#include "test_transformer_report.moc"
