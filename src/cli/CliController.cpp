// The controller command of the command-line program and the settings' JSON.
#include "cli/CliController.h"

#include "cli/CliCommandList.h"
#include "cli/CliContext.h"
#include "cli/CliSupport.h"
#include "cli/JsonText.h"

#include "core/calc/Controller.h"
#include "core/calc/Numbers.h"
#include "core/compensation/ControllerCommands.h"
#include "core/data/ControllerTables.h"
#include "core/data/Fields.h"
#include "core/data/Store.h"
#include "core/data/TDataModule1.h"
#include "core/Messages.h"

#include <QJsonObject>

namespace korvan::cli {

namespace {

using Member = std::optional<double> ControllerSettings::*;

// The settings' keys, their members and the options that set them.
struct SettingKey {
    const char *key;
    Member member;
    const char *option;
};
constexpr SettingKey Keys[] = {
    {"Cos_target", &ControllerSettings::Cos_target, "--cos"},
    {"Band", &ControllerSettings::Band, "--band"},
    {"Ck", &ControllerSettings::Ck, "--ck"},
    {"CT", &ControllerSettings::CT, "--ct"},
    {"Delay", &ControllerSettings::Delay, "--delay"},
    {"Reclose", &ControllerSettings::Reclose, "--reclose"},
    {"Life", &ControllerSettings::Life, "--life"},
};

QByteArray number(const std::optional<double> &v) { return v ? json::value(*v) : QByteArray("null"); }
QByteArray rounded(const std::optional<double> &v, int d) { return v ? json::value(R(*v, d)) : QByteArray("null"); }

// Refuses settings the variant cannot take, naming the option that set the field (or, for the
// settings of an imported file, the field) and the value.
void setChecked(Store &store, qint64 variantKod, const ControllerSettings &s, bool options)
{
    if (const auto problem = checkVariantController(store, variantKod, s)) {
        QString option;
        for (const SettingKey &k : Keys)
            if (options && problem->field == QLatin1String(k.key))
                option = QLatin1String(k.option) + QStringLiteral(": ");
        throw KorvanError(option + problem->message);
    }
    storeVariantController(store, variantKod, s);
}

QByteArray resultJson(qint64 projectKod, const VariantController &vc)
{
    const ControllerResult &r = vc.result;
    const ControllerParams &p = r.params;
    const QByteArray settings = json::object({{QStringLiteral("Cos_target"), json::value(p.Cos_target)},
                                              {QStringLiteral("Band"), json::value(R(p.Band, 3))},
                                              {QStringLiteral("Ck"), rounded(p.Ck, 3)},
                                              {QStringLiteral("CT"), number(p.CT)},
                                              {QStringLiteral("Delay"), json::value(p.Delay)},
                                              {QStringLiteral("Reclose"), json::value(p.Reclose)},
                                              {QStringLiteral("Life"), json::value(p.Life)}});
    QList<QByteArray> steps;
    for (const ControllerStepResult &s : r.steps)
        steps << json::object({{QStringLiteral("Step"), QByteArray::number(s.Step)},
                               {QStringLiteral("Qstup"), json::value(s.Qstup)},
                               {QStringLiteral("Closings_day"), QByteArray::number(s.Closings_day)},
                               {QStringLiteral("Closings_year"), json::value(s.Closings_year)}});
    QList<QByteArray> periods;
    periods.reserve(qsizetype(r.periods.size()));
    for (const ControllerPeriod &c : r.periods)
        periods << json::object({{fld::T1, json::value(c.T1)},
                                 {fld::T2, json::value(c.T2)},
                                 {QStringLiteral("Qc"), json::value(R(c.Qc, 2))},
                                 {fld::Q1, json::value(R(c.Q1, 2))},
                                 {fld::Cosf, number(c.Cosf)}});
    const QByteArray day = json::object({{QStringLiteral("Wq"), json::value(R(r.Wq, 2))},
                                         {QStringLiteral("Wq_lead"), json::value(R(r.Wq_lead, 2))},
                                         {QStringLiteral("Payment"), json::value(R(r.Payment, 2))}});
    return json::object({{fld::Kod, QByteArray::number(projectKod)},
                         {fld::VarNum, json::value(QVariant(vc.VarNum.toLongLong()))},
                         {QStringLiteral("settings"), settings},
                         {QStringLiteral("steps"), json::array(steps)},
                         {QStringLiteral("Life_years"), rounded(r.Life_years, 2)},
                         {QStringLiteral("periods"), json::array(periods)},
                         {QStringLiteral("day"), day},
                         {QStringLiteral("Payment_mode"), json::value(R(r.Payment_mode, 2))},
                         {QStringLiteral("Saving_diff_year"), json::value(R(r.Saving_diff_year, 2))},
                         {QStringLiteral("Below_target_share"), rounded(r.Below_target_share, 4)}});
}

} // namespace

QByteArray controllerJson(const ControllerSettings &s)
{
    QList<QPair<QString, QByteArray>> members;
    for (const SettingKey &k : Keys)
        if (const std::optional<double> &v = s.*k.member)
            members.append({QLatin1String(k.key), json::value(*v)});
    return json::object(members);
}

void importController(Store &store, qint64 variantKod, const QJsonValue &controller)
{
    if (controller.isUndefined() || controller.isNull())
        return;
    const QJsonObject object = controller.toObject();
    ControllerSettings s;
    for (const SettingKey &k : Keys) {
        const QString text = numberText(object, QLatin1String(k.key));
        if (!text.isEmpty())
            s.*k.member = parseNumber(text);
    }
    setChecked(store, variantKod, s, false);
}

QByteArray controllerCommand(Context &context)
{
    const QString variant = context.takeOption(QStringLiteral("--variant"));
    ControllerSettings given;
    for (const SettingKey &k : Keys) {
        const QString text = context.takeNumber(QLatin1String(k.option));
        if (text.isNull())
            continue;
        const std::optional<double> x = parseNumber(text);
        if (!x)
            throw KorvanError(QStringLiteral("Значение параметра %1 должно быть числом, а не «%2».")
                                  .arg(QLatin1String(k.option), text));
        given.*k.member = x;
    }
    const qint64 kod = takeProject(context);
    context.requireNoArguments();
    if (variant.isNull())
        throw KorvanError(QStringLiteral("Не указан вариант компенсации: --variant НОМЕР."));
    bool ok = false;
    const qint64 number = variant.toLongLong(&ok);
    if (!ok)
        throw KorvanError(QStringLiteral("Номер варианта «%1» должен быть целым числом.").arg(variant));
    TDataModule1 &data = context.data();
    if (!data.tblProj2->locate(fld::VarNum, number))
        throw KorvanError(QStringLiteral("Вариант компенсации %1 не найден в проекте.").arg(number));
    const qint64 variantKod = data.tblProj2->currentKod();
    Store &store = data.store();
    if (given.Ck && !given.CT)
        throw KorvanError(QStringLiteral("--ck: для C/k (%1 А) нужно указать и первичный ток трансформатора тока "
                                         "(--ct).")
                              .arg(korvan::numberText(*given.Ck)));
    if (given.Band && given.Ck)
        throw KorvanError(QStringLiteral("--band, --ck: порог регулятора задается либо в квар (--band), либо через "
                                         "C/k (--ck и --ct), но не обоими способами."));
    if (given.isSet()) {
        Store::Transaction tx(store);
        ControllerSettings s = variantController(store, variantKod);
        // A threshold in kVAr replaces one by C/k and the other way round.
        if (given.Band)
            s.Ck.reset();
        if (given.Ck)
            s.Band.reset();
        for (const SettingKey &k : Keys)
            if (given.*k.member)
                s.*k.member = given.*k.member;
        setChecked(store, variantKod, s, true);
        tx.commit();
    }
    return resultJson(kod, runVariantController(store, variantKod));
}

} // namespace korvan::cli
