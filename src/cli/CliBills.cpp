// The bills command of the command-line program and the bills' JSON.
#include "cli/CliBills.h"
#include "core/data/Fields.h"

#include "cli/CliCommandList.h"
#include "cli/CliContext.h"
#include "cli/CliSupport.h"
#include "cli/JsonShape.h"
#include "cli/JsonText.h"

#include "core/data/ProjectResults.h"
#include "core/data/Store.h"
#include "core/data/TDataModule1.h"
#include "core/graphs/BillCommands.h"
#include "core/Messages.h"

#include <QJsonArray>
#include <QJsonObject>

namespace korvan::cli {

namespace {

const QString MonthKeys[] = {QStringLiteral("Month"), QStringLiteral("Wp"), QStringLiteral("Wq"),
                             QStringLiteral("Days")};

QByteArray number(const std::optional<double> &v) { return v ? json::value(*v) : QByteArray("null"); }

// The bills of an object the shape check passed, for the current project, with their typical
// graph from the catalogue.
MonthlyBills projectBillsFromJson(TDataModule1 &data, const QJsonObject &in)
{
    Store &store = data.store();
    return billsFromJson(in, int(data.tblProj0->asFloat(fld::MonthDay)),
                         [&store](const QString &industry, const QString &enterprise) {
                             return catalogueTypicalGraph(store, industry, enterprise);
                         });
}

QByteArray basisJson(const BillBasis &basis)
{
    return basis.kind == BillBasis::Month ? QByteArray::number(basis.month) : json::string(basisText(basis));
}

QByteArray monthJson(const Bill &b, const QList<QPair<QString, QByteArray>> &extra = {})
{
    QList<QPair<QString, QByteArray>> members{{MonthKeys[0], json::value(b.Month)},
                                              {MonthKeys[1], json::value(b.Wp)},
                                              {MonthKeys[2], json::value(b.Wq)},
                                              {MonthKeys[3], json::value(b.Days)}};
    return json::object(members + extra);
}

// What the bills made: the basis bill, the scaled maxima, the project's year and each variant's
// yearly saving and payback, and the months with the saving of each variant.
QByteArray outcomeJson(TDataModule1 &data, const MonthlyBills &bills, const BillsOutcome &outcome)
{
    const TTable &project = *data.tblProj0;
    Bill basis = outcome.basis;
    QList<QPair<QString, QByteArray>> year;
    for (const QString &f : {fld::Wa_g, fld::Wq_g, fld::Ws_g, fld::PayWa_g, fld::PayWq_g, fld::PayWs_g})
        year.append({f, number(project.asOptional(f))});
    QList<QByteArray> variants;
    TTable &v = *data.tblProj2;
    for (v.first(); !v.eof(); v.next())
        variants << json::object({{fld::VarNum, json::value(v.value(fld::VarNum))},
                                  {fld::DPayWs_g, number(v.asOptional(fld::DPayWs_g))},
                                  {fld::Srok, number(v.asOptional(fld::Srok))}});
    QList<QByteArray> months;
    for (const BillMonth &m : projectBillMonths(data.store(), project.currentKod()).months) {
        QList<QByteArray> savings;
        for (const std::optional<VariantTotals> &t : m.variants)
            savings << number(t ? t->DPayWs_m : std::nullopt);
        months << monthJson(m.bill, {{fld::PayWs_m, json::value(m.project.PayWs_m)},
                                     {QStringLiteral("savings"), json::array(savings)}});
    }
    return json::object({{fld::Kod, QByteArray::number(project.currentKod())},
                         {QStringLiteral("Basis"), basisJson(bills.bills.basis)},
                         {QStringLiteral("basis"), monthJson(basis)},
                         {QStringLiteral("Pmax"), json::value(outcome.maxima.Pmax)},
                         {fld::Qmax, json::value(outcome.maxima.Qmax)},
                         {QStringLiteral("Yearly"), json::value(bills.bills.yearly)},
                         {QStringLiteral("year"), json::object(year)},
                         {QStringLiteral("variants"), json::array(variants)},
                         {QStringLiteral("months"), json::array(months)}});
}

} // namespace

MonthlyBills billsFromJson(const QJsonObject &in, int monthDay, const TypicalGraphLookup &typicalGraph)
{
    MonthlyBills out;
    QList<BillText> rows;
    for (const QJsonValue &v : in.value(QStringLiteral("months")).toArray()) {
        const QJsonObject o = v.toObject();
        rows.append({numberText(o, MonthKeys[0]), numberText(o, MonthKeys[1]), numberText(o, MonthKeys[2]),
                     numberText(o, MonthKeys[3])});
    }
    out.bills.months = parseBills(rows, monthDay);
    const QJsonValue basis = in.value(QStringLiteral("Basis"));
    if (!basis.isUndefined() && !basis.isNull()) {
        const QString text = basis.isString() ? basis.toString() : QString::number(basis.toInt());
        const std::optional<BillBasis> b = parseBasis(text);
        if (!b) // the shape check lets no other value through
            throw KorvanError(QStringLiteral("Поле «Basis»: неизвестное значение «%1».").arg(text));
        out.bills.basis = *b;
    }
    out.bills.yearly = in.value(QStringLiteral("Yearly")).toBool(false);
    const QJsonObject typical = in.value(QStringLiteral("typical")).toObject();
    out.industry = textOf(typical, fld::Otrasl);
    out.enterprise = textOf(typical, fld::Name);
    const auto graph = typicalGraph(out.industry, out.enterprise);
    if (!graph)
        throw KorvanError(QStringLiteral("Поле «typical»: предприятие «%1» отрасли «%2» не найдено в справочнике "
                                         "суточных графиков.")
                              .arg(out.enterprise, out.industry));
    out.typical = *graph;
    return out;
}

void importBills(TDataModule1 &data, const QJsonValue &bills)
{
    if (bills.isUndefined())
        return;
    applyProjectBills(data, projectBillsFromJson(data, bills.toObject()));
}

QByteArray billsJson(Store &store, qint64 projectKod)
{
    const std::optional<MonthlyBills> bills = projectMonthlyBills(store, projectKod);
    if (!bills)
        return {};
    QList<QByteArray> months;
    for (const Bill &b : bills->bills.months)
        months << monthJson(b);
    return json::object({{QStringLiteral("months"), json::array(months)},
                         {QStringLiteral("typical"), json::object({{fld::Otrasl, json::string(bills->industry)},
                                                                   {fld::Name, json::string(bills->enterprise)}})},
                         {QStringLiteral("Basis"), basisJson(bills->bills.basis)},
                         {QStringLiteral("Yearly"), json::value(bills->bills.yearly)}});
}

QByteArray billsCommand(Context &context)
{
    QString path = context.takeOption(QStringLiteral("--file"));
    if (path.isNull())
        path = QStringLiteral("-");
    takeProject(context);
    context.requireNoArguments();
    const QJsonValue input = readJsonInput(path);
    checkJson(billsInput(), input);
    TDataModule1 &data = context.data();
    const MonthlyBills bills = projectBillsFromJson(data, input.toObject());
    const BillsOutcome outcome = applyProjectBills(data, bills);
    return outcomeJson(data, bills, outcome);
}

} // namespace korvan::cli
