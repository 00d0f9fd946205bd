#include "gui/reports/ReportExportRun.h"

#include "core/data/CursorPositions.h"
#include "core/data/Fields.h"
#include "core/data/Store.h"
#include "core/data/TDataModule1.h"
#include "core/Messages.h"
#include "core/reports/IntervalTable.h"
#include "core/reports/PdfExport.h"
#include "core/reports/ProjectReport.h"
#include "core/reports/WordApplication.h"
#include "gui/widgets/LongWork.h"

#include <QFileInfo>
#include <QTemporaryDir>

namespace korvan {

QString runReportExport(QWidget *parent, TDataModule1 &data, WordApplication &word, bool allVariants, bool pdf)
{
    LongWork work(parent,
                  pdf ? QStringLiteral("Экспорт отчета в PDF") : QStringLiteral("Экспорт отчета в Microsoft Word"));
    ProgressControl &control = work.control();
    word.setDocumentTitle(data.tblProj0->asString(fld::Name));
    const QString pdfPath = pdf ? word.newDocumentPath(QStringLiteral("pdf")) : QString();
    QTemporaryDir temp;
    if (pdf && !temp.isValid())
        throw KorvanError(QStringLiteral("Не удалось создать временную папку для отчета."));
    const QString docx = temp.filePath(QStringLiteral("report.docx"));
    // A graph read by the hour has its intervals in a spreadsheet beside the report, which names it.
    const QString intervals = reportsGraphByTheHour(data)
                                  ? (pdf ? intervalTablePathFor(pdfPath) : word.newDocumentPath(QStringLiteral("xlsx")))
                                  : QString();
    const QString intervalName = intervals.isEmpty() ? QString() : QFileInfo(intervals).fileName();
    WordApplication pdfWord;
    pdfWord.setTargetFile(docx);
    WordApplication &target = pdf ? pdfWord : word;
    // The document is opened by the caller, in the window's thread.
    word.setOpening(false);
    struct Reopen {
        WordApplication &word;
        ~Reopen() { word.setOpening(true); }
    } reopen{word};

    control.setStep(QStringLiteral("Формирование отчета..."));
    Store &store = data.store();
    if (!store.inMemory()) {
        // A connection of its own to the same data (a data folder read-only, a server as the
        // window's connection reached it): the window's cursors stay the window's.
        const CursorPositions rows = CursorPositions::of(data);
        const QString folder = store.dataDirectory();
        work.beside([&] {
            const std::unique_ptr<Store> own =
                store.onServer() ? store.openBeside() : Store::open(folder, Store::Access::ReadOnly);
            TDataModule1 module(*own);
            rows.placeOn(module);
            rows.throwIfGone(module);
            ExportProjectReport(module, target, allVariants, {control.progress(), {}}, intervalName);
            if (!intervals.isEmpty())
                WriteIntervalTable(module, allVariants, intervals);
        });
    } else {
        // An in-memory store's connection cannot be opened again: the report is read here, the
        // window repainting at each of its steps.
        work.here([&] {
            ExportProjectReport(data, target, allVariants, {work.progress(), {}}, intervalName);
            if (!intervals.isEmpty())
                WriteIntervalTable(data, allVariants, intervals);
        });
    }
    if (!pdf)
        return word.documentPath();
    work.beside([&] { ConvertToPdf(docx, pdfPath, &control); });
    return pdfPath;
}

} // namespace korvan
