// Fuzz target: the strict JSON reader and the shape checks of the inputs (import, catalogue-import
// and bills), then the bills' reading and checks and the scaling of a typical graph to them, and
// a project's billing rules with the day's bill under them in and out of their season. Any bytes
// must end in a value or a refusal, never in a crash.
#include "cli/CliBilling.h"
#include "cli/CliBills.h"
#include "cli/JsonReader.h"
#include "cli/JsonShape.h"
#include "core/Messages.h"
#include "core/calc/Billing.h"
#include "core/calc/Bills.h"
#include "core/graphs/BillCommands.h"

#include <cstddef>
#include <cstdint>

namespace {

// A day of three periods, one of them without reactive load: the graphs a bill is scaled on.
std::optional<std::vector<korvan::LoadPeriod>> typicalGraph(const QString &industry, const QString &)
{
    if (industry.isEmpty())
        return std::nullopt;
    if (industry.startsWith(QLatin1Char('P')))
        return std::vector<korvan::LoadPeriod>{{0, 8, 40, 0}, {8, 20, 100, 0}, {20, 24, 50, 0}};
    return std::vector<korvan::LoadPeriod>{{0, 8, 40, 30}, {8, 20, 100, 100}, {20, 24, 50, 0}};
}

void readBills(const QJsonValue &value)
{
    try {
        korvan::cli::checkJson(korvan::cli::billsInput(), value);
        const korvan::MonthlyBills bills = korvan::cli::billsFromJson(value.toObject(), 21, typicalGraph);
        if (!korvan::billsProblem(bills.bills, bills.typical))
            korvan::billsOutcome(bills);
    } catch (const korvan::KorvanError &) {
    }
}

// The rules of a project that passed its shape, over a day whose periods cross midnight's and
// the zones' borders; their text goes back and forth as the command-line option reads it.
void billRules(const QJsonValue &project)
{
    try {
        const korvan::BillingRules rules =
            korvan::cli::billingFromJson(project.toObject().value(QStringLiteral("billing")));
        const std::vector<korvan::BillPeriod> day{{0, 7.5, 75, 30}, {7.5, 19, 230, -12}, {19, 24, 60, 25}};
        for (const bool inSeason : {true, false})
            korvan::computeDayBill(day, rules, 1.5, 0.1, inSeason);
        korvan::parseZonesText(korvan::zonesText(rules.zones));
        korvan::parseMonthsText(korvan::monthsText(rules.Tg_months));
    } catch (const korvan::KorvanError &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QJsonValue value;
    try {
        value = korvan::cli::parseJsonText(bytes, QStringLiteral("fuzz"));
    } catch (const korvan::KorvanError &) {
        return 0;
    }
    for (const korvan::cli::JsonInput *input : {&korvan::cli::projectInput(), &korvan::cli::catalogueInput()}) {
        try {
            korvan::cli::checkJson(*input, value);
            if (input == &korvan::cli::projectInput())
                billRules(value);
        } catch (const korvan::KorvanError &) {
        }
    }
    readBills(value);
    // An imported project carries its bills as a member.
    if (value.isObject() && value.toObject().contains(QStringLiteral("bills")))
        readBills(value.toObject().value(QStringLiteral("bills")));
    return 0;
}
