// The JSON writer's numbers: the program prints every stored number in its shortest exact form, as
// Qt writes it, so exports stay byte for byte what they were when the writer was made faster.
#include "cli/JsonText.h"

#include <QByteArray>
#include <QLocale>
#include <QTest>
#include <cmath>
#include <limits>
#include <random>

using namespace korvan::cli;

namespace {

QByteArray written(double d)
{
    QByteArray out;
    json::appendNumber(out, d);
    return out;
}

QByteArray qtText(double d)
{
    return d == 0 ? QByteArray("0") : QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
}

} // namespace

class TestJsonText : public QObject {
    Q_OBJECT
private slots:
    void numbersAsQtWritesThem_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QByteArray>("text");
        // clang-format off
        const std::initializer_list<std::pair<double, const char *>> cases = {
            {0.0, "0"}, {-0.0, "0"}, {1, "1"}, {-2.5, "-2.5"}, {10000, "10000"}, {100000, "1e+05"},
            {1500000, "1500000"}, {15000000, "1.5e+07"}, {1234567800000, "1234567800000"},
            {12345678000000, "1.2345678e+13"}, {0.001, "0.001"}, {0.0001, "1e-04"}, {0.000125, "0.000125"},
            {0.3 - 0.1, "0.19999999999999998"}, {802.9300000000001, "802.9300000000001"}, {1e100, "1e+100"},
            {1.5e-100, "1.5e-100"}, {5e-324, "5e-324"}, {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        };
        // clang-format on
        for (const auto &[value, text] : cases)
            QTest::addRow("%s", text) << value << QByteArray(text);
    }
    void numbersAsQtWritesThem()
    {
        QFETCH(double, value);
        QTEST(written(value), "text");
        QCOMPARE(written(value), qtText(value));
    }

    // Values of every size the program stores: whole, rounded to hundredths and to millionths, and
    // arbitrary, from 1e-30 to 1e30, each also negative.
    void randomNumbersAsQtWritesThem()
    {
        std::mt19937_64 random(20261213);
        std::uniform_real_distribution<double> unit(0, 1);
        int checked = 0;
        for (int i = 0; i < 200000; ++i) {
            const double d = unit(random) * std::pow(10.0, int(random() % 61) - 30);
            for (double v : {d, -d, std::round(d * 100) / 100, std::round(d * 1e6) / 1e6,
                             double(random() % 100000000) * std::pow(10.0, int(random() % 41) - 20)}) {
                if (written(v) != qtText(v))
                    QFAIL(qPrintable(QStringLiteral("%1: %2 instead of %3")
                                         .arg(v, 0, 'g', 17)
                                         .arg(QString::fromLatin1(written(v)), QString::fromLatin1(qtText(v)))));
                ++checked;
            }
        }
        QCOMPARE(checked, 1000000);
    }

    void notFiniteRefused()
    {
        QByteArray out;
        QVERIFY_THROWS_EXCEPTION(std::exception, json::appendNumber(out, std::numeric_limits<double>::infinity()));
        QVERIFY_THROWS_EXCEPTION(std::exception, json::appendNumber(out, std::nan("")));
    }
};

QTEST_GUILESS_MAIN(TestJsonText)
#include "test_json_text.moc"
