#include "core/compensation/ResonanceCommands.h"

#include "core/calc/Limits.h"
#include "core/calc/Numbers.h"
#include "core/compensation/AnalysisTable.h"
#include "core/data/CatalogueVariants.h"
#include "core/data/Fields.h"
#include "core/data/ProjectResults.h"
#include "core/data/RatingTables.h"
#include "core/data/ResonanceTables.h"
#include "core/data/Store.h"
#include "core/data/TDataModule1.h"
#include "core/calc/NumericChecks.h"

#include <cmath>

#include <algorithm>

namespace korvan {

namespace {

const QString StrDesc = QStringLiteral("поля \"Номинальная мощность трансформатора Sт, кВА\"");
const QString UkDesc = QStringLiteral("поля \"Напряжение короткого замыкания трансформатора uк, %\"");
const QString SscDesc = QStringLiteral("поля \"Мощность короткого замыкания сети Sкз, МВА\"");
// Below these no real supply exists, and the voltage rise they give is a number of hundreds of digits.
constexpr double MinTransformerPower = 1; // kVA
constexpr double MinNetworkPower = 0.1;   // MVA

std::optional<InputProblem> problem(int field, const std::optional<QString> &message)
{
    if (!message)
        return std::nullopt;
    return InputProblem{field, *message};
}

qint64 currentProject(TDataModule1 &data)
{
    if (data.tblProj0->isEmpty())
        throw KorvanError(QStringLiteral("Нет текущего проекта."));
    return data.tblProj0->currentKod();
}

QString editText(double x) { return numberText(x); }

// The transformer's losses, each at most a share of Str, and its no-load current.
std::optional<InputProblem> checkTransformerInput(const SupplyInput &in)
{
    const double str = numberValue(in.str.trimmed());
    const double maxLoss = MaxTransformerLossShare * str;
    struct Loss {
        int field;
        const QString *text;
        QString desc;
        double max;
    };
    const Loss fields[] = {
        {SupplyInput::P0, &in.p0, QStringLiteral("поля \"Потери холостого хода P0, кВт\""), maxLoss},
        {SupplyInput::Pk, &in.pk, QStringLiteral("поля \"Потери короткого замыкания Pк, кВт\""), maxLoss},
        {SupplyInput::I0, &in.i0, QStringLiteral("поля \"Ток холостого хода I0, %\""), MaxNoLoadCurrent},
    };
    for (const Loss &f : fields) {
        const QString t = f.text->trimmed();
        if (t.isEmpty())
            continue;
        if (auto p = problem(f.field, numberProblem(t, f.desc)))
            return p;
        const double x = numberValue(t);
        if (x < 0 || x > f.max)
            return InputProblem{f.field,
                                QStringLiteral("Значение %1 должно быть не меньше 0 и не больше %2%3, а не "
                                               "\"%4\".")
                                    .arg(f.desc, numberText(f.max),
                                         f.field == SupplyInput::I0 ? QString() : QStringLiteral(" (5 % от Sт)"), t)};
    }
    const QString m = in.metering.trimmed();
    if (!m.isEmpty() && !meteringOfWord(m))
        return InputProblem{SupplyInput::Metering,
                            QStringLiteral("Значение поля \"Metering\" (учет) должно быть \"lv\" (на стороне "
                                           "низкого напряжения) или \"hv\" (высокого), а не \"%1\".")
                                .arg(in.metering)};
    return std::nullopt;
}

} // namespace

bool SupplyInput::hasTransformer() const
{
    return !p0.trimmed().isEmpty() || !pk.trimmed().isEmpty() || !i0.trimmed().isEmpty() ||
           !metering.trimmed().isEmpty();
}

std::optional<InputProblem> checkSupplyInput(const SupplyInput &in)
{
    using F = SupplyInput;
    if (auto p = problem(F::Str, positiveNumberProblem(in.str.trimmed(), StrDesc)))
        return p;
    if (auto p = problem(F::Uk, positiveNumberProblem(in.uk.trimmed(), UkDesc)))
        return p;
    if (numberValue(in.uk.trimmed()) > 20)
        return InputProblem{F::Uk, QStringLiteral("Значение %1 должно быть больше 0 и не больше 20.").arg(UkDesc)};
    if (!in.sscNet.trimmed().isEmpty())
        if (auto p = problem(F::SscNet, positiveNumberProblem(in.sscNet.trimmed(), SscDesc)))
            return p;
    // Beyond the limit, or so small that the bus short-circuit power stops being a number, the
    // resonance orders and the voltage rise would be infinite.
    const double str = numberValue(in.str.trimmed()), uk = numberValue(in.uk.trimmed());
    if (str > MaxPower)
        return InputProblem{F::Str,
                            QStringLiteral("Значение %1 должно быть не больше %2.").arg(StrDesc, numberText(MaxPower))};
    if (str < MinTransformerPower)
        return InputProblem{
            F::Str,
            QStringLiteral("Значение %1 должно быть не меньше %2.").arg(StrDesc, numberText(MinTransformerPower))};
    std::optional<double> ssc;
    if (!in.sscNet.trimmed().isEmpty()) {
        ssc = numberValue(in.sscNet.trimmed());
        if (*ssc > MaxPower)
            return InputProblem{
                F::SscNet, QStringLiteral("Значение %1 должно быть не больше %2.").arg(SscDesc, numberText(MaxPower))};
        if (*ssc < MinNetworkPower)
            return InputProblem{
                F::SscNet,
                QStringLiteral("Значение %1 должно быть не меньше %2.").arg(SscDesc, numberText(MinNetworkPower))};
    }
    const double transformer = uk / (100.0 * str), network = ssc ? 1.0 / (1000.0 * *ssc) : 0.0;
    const auto tooSmall = [](int field, const QString &desc) {
        return InputProblem{field, QStringLiteral("Значение %1 слишком мало: мощность короткого замыкания на шинах "
                                                  "не определяется.")
                                       .arg(desc)};
    };
    if (!std::isfinite(transformer) || !std::isfinite(100.0 * MaxPower * transformer))
        return tooSmall(F::Str, StrDesc);
    if (!std::isfinite(network) || !std::isfinite(100.0 * MaxPower * network))
        return tooSmall(F::SscNet, SscDesc);
    if (!std::isfinite(1.0 / (transformer + network)))
        return tooSmall(F::Uk, UkDesc);
    const auto orders = resonance_tables::parseHarmonics(in.harmonics);
    if (!orders)
        return InputProblem{F::Harmonics,
                            QStringLiteral("\"%1\" - некорректное значение для поля \"Порядки гармоник нагрузки\": "
                                           "введите целые числа через запятую.")
                                .arg(in.harmonics)};
    if (orders->empty())
        return InputProblem{
            F::Harmonics,
            QStringLiteral("Введите хотя бы один порядок гармоники в поле \"Порядки гармоник нагрузки\".")};
    for (int n : *orders)
        if (n < 2 || n > 50)
            return InputProblem{F::Harmonics,
                                QStringLiteral("Порядок гармоники %1 в поле \"Порядки гармоник нагрузки\" должен быть "
                                               "в пределах от 2 до 50.")
                                    .arg(n)};
    return checkTransformerInput(in);
}

std::optional<TransformerData> transformerData(const SupplyInput &in)
{
    if (!in.hasTransformer())
        return std::nullopt;
    const auto number = [](const QString &text) {
        return text.trimmed().isEmpty() ? 0.0 : numberValue(text.trimmed());
    };
    TransformerData t;
    t.P0 = number(in.p0);
    t.Pk = number(in.pk);
    t.I0 = number(in.i0);
    t.metering = meteringOfWord(in.metering.trimmed()).value_or(Metering::Lv);
    return t;
}

SupplyData supplyData(const SupplyInput &in)
{
    SupplyData s;
    s.Str = numberValue(in.str.trimmed());
    s.Uk = numberValue(in.uk.trimmed());
    if (!in.sscNet.trimmed().isEmpty())
        s.Ssc_net = numberValue(in.sscNet.trimmed());
    s.Harmonics = resonance_tables::parseHarmonics(in.harmonics).value_or(std::vector<int>{});
    return s;
}

SupplyInput currentSupplyInput(TDataModule1 &data)
{
    SupplyInput in;
    if (data.tblProj0->isEmpty())
        return in;
    if (const auto s = resonance_tables::supply(data.store(), data.tblProj0->currentKod())) {
        in.str = editText(s->Str);
        in.uk = editText(s->Uk);
        in.sscNet = s->Ssc_net ? editText(*s->Ssc_net) : QString();
        in.harmonics = resonance_tables::harmonicsText(s->Harmonics);
    }
    if (const auto t = rating_tables::transformer(data.store(), data.tblProj0->currentKod())) {
        in.p0 = editText(t->P0);
        in.pk = editText(t->Pk);
        in.i0 = editText(t->I0);
        in.metering = meteringWord(t->metering);
    }
    return in;
}

bool currentProjectHasSupply(TDataModule1 &data)
{
    return !data.tblProj0->isEmpty() && resonance_tables::supply(data.store(), data.tblProj0->currentKod()).has_value();
}

void setSupply(TDataModule1 &data, const SupplyInput &input)
{
    const qint64 project = currentProject(data);
    throwIf(checkSupplyInput(input));
    Store::Transaction tx(data.store());
    const std::optional<TransformerData> transformer = transformerData(input);
    resonance_tables::setSupply(data.store(), project, supplyData(input));
    rating_tables::setTransformer(data.store(), project, transformer);
    // The variants' check and the analysis rows' check alike, and under high-voltage metering the bills.
    refreshProjectResults(data.store(), project);
    tx.commit();
}

void clearSupply(TDataModule1 &data)
{
    const qint64 project = currentProject(data);
    Store::Transaction tx(data.store());
    resonance_tables::setSupply(data.store(), project, std::nullopt);
    rating_tables::setTransformer(data.store(), project, std::nullopt);
    refreshProjectResults(data.store(), project);
    tx.commit();
}

std::optional<InputProblem> checkDetuningText(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    const QString desc = QStringLiteral("поля \"p, %\"");
    if (auto p = numberProblem(t, desc))
        return InputProblem{0, *p};
    const double p = numberValue(t);
    if (p < 0 || p >= 100)
        return InputProblem{0, QStringLiteral("Значение %1 должно быть не меньше 0 и меньше 100.").arg(desc)};
    return std::nullopt;
}

void setCurrentTypeDetuning(TDataModule1 &data, const QString &text)
{
    if (data.tblsKU1->isEmpty())
        throw KorvanError(QStringLiteral("Не выбрана конденсаторная установка."));
    setTypeDetuning(data, data.tblsKU1->currentKod(), text);
}

void setTypeDetuning(TDataModule1 &data, qint64 type, const QString &text)
{
    throwIf(checkDetuningText(text));
    const QString t = text.trimmed();
    Store::Transaction tx(data.store());
    resonance_tables::setDetuning(data.store(), type,
                                  t.isEmpty() ? std::nullopt : std::optional<double>(numberValue(t)));
    // Every project whose variants or analysis rows use the type.
    refreshProjectResults(data.store(), projectsUsingType(data.store(), type));
    tx.commit();
}

QString currentTypeDetuningText(TDataModule1 &data)
{
    if (data.tblsKU1->isEmpty())
        return {};
    const auto p = resonance_tables::detuning(data.store(), data.tblsKU1->currentKod());
    return p ? numberText(*p) : QString();
}

int dropResonanceRisk(TDataModule1 &data, const Progress &progress)
{
    Store *store = &data.store();
    return dropCandidates(
        data,
        [store](const TTable &row) {
            const auto orders = resonance_tables::candidateValues(*store, row.currentKod()).Resonance;
            return orders && !orders->empty();
        },
        progress);
}

QString resonanceText(const std::optional<std::vector<int>> &orders)
{
    if (!orders)
        return {};
    if (orders->empty())
        return QStringLiteral("нет");
    return resonance_tables::harmonicsText(*orders);
}

} // namespace korvan
