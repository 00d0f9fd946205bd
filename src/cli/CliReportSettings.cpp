// The report settings in the command-line program: who signs the reports («Исполнитель»), kept
// beside a settings record as the settings window keeps it.
#include "cli/CliCommandList.h"
#include "cli/CliContext.h"
#include "cli/JsonText.h"
#include "core/data/Fields.h"

#include "core/data/ReportFrontTables.h"
#include "core/data/Store.h"
#include "core/data/TDataModule1.h"
#include "core/Messages.h"

namespace korvan::cli {

QByteArray reportSettingsCommand(Context &context)
{
    const QString settings = context.takeOption(QStringLiteral("--settings"));
    const QString name = context.takeOption(QStringLiteral("--engineer"));
    const QString position = context.takeOption(QStringLiteral("--position"));
    const QString organisation = context.takeOption(QStringLiteral("--organisation"));
    context.requireNoArguments();
    TDataModule1 &data = context.data();
    TTable &report = *data.TableReport;
    if (settings.isNull()) {
        report.first();
        if (report.isEmpty())
            throw KorvanError(QStringLiteral("В хранилище нет параметров отчета."));
    } else if (!report.locate(fld::Name, settings)) {
        throw KorvanError(QStringLiteral("Параметры отчета «%1» не найдены.").arg(settings));
    }
    const qint64 kod = report.currentKod();
    Store &store = data.store();
    if (!name.isNull() || !position.isNull() || !organisation.isNull()) {
        ReportEngineer engineer = reportEngineer(store, kod);
        if (!name.isNull())
            engineer.name = name;
        if (!position.isNull())
            engineer.position = position;
        if (!organisation.isNull())
            engineer.organisation = organisation;
        Store::Transaction tx(store);
        setReportEngineer(store, kod, engineer);
        tx.commit();
    }
    const ReportEngineer engineer = reportEngineer(store, kod);
    return json::object({{fld::Kod, QByteArray::number(kod)},
                         {fld::Name, json::string(report.asString(fld::Name))},
                         {QStringLiteral("Engineer"), json::string(engineer.name)},
                         {QStringLiteral("Position"), json::string(engineer.position)},
                         {QStringLiteral("Organisation"), json::string(engineer.organisation)}});
}

} // namespace korvan::cli
