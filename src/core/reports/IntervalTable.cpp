#include "core/reports/IntervalTable.h"

#include "core/calc/HourlySums.h"
#include "core/data/Fields.h"
#include "core/data/Records.h"
#include "core/data/Statement.h"
#include "core/data/Store.h"
#include "core/data/TDataModule1.h"
#include "core/Messages.h"
#include "core/OutputFile.h"
#include "core/project/MainGrids.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <memory>

namespace korvan {

namespace {

QString shownPath(const QString &path) { return QDir::toNativeSeparators(path); }

// A workbook being written; closed (and so written out) once, or freed unwritten on a failure.
class Workbook {
public:
    Workbook(const QString &path, const QString &shown, const QString &tmpdir) : m_shown(shown)
    {
        m_tmpdir = QFile::encodeName(tmpdir);
        lxw_workbook_options options{};
        // Rows go out as they are written: a day of minutes and twenty variants stays small.
        options.constant_memory = LXW_TRUE;
        options.tmpdir = m_tmpdir.data();
        m_book = workbook_new_opt(QFile::encodeName(path).constData(), &options);
        if (!m_book)
            fail(QStringLiteral("не удалось создать книгу"));
        m_header = workbook_add_format(m_book);
        format_set_bold(m_header);
        format_set_text_wrap(m_header);
        m_time = workbook_add_format(m_book);
        // Hours and minutes; [h] so that the day's end reads 24:00, not 0:00.
        format_set_num_format(m_time, "[h]:mm");
    }
    ~Workbook()
    {
        if (m_book)
            workbook_close(m_book); // only after a failure: its file is thrown away with its folder
    }
    Workbook(const Workbook &) = delete;
    Workbook &operator=(const Workbook &) = delete;

    // A sheet of the columns' titles, then the rows of the select, whose columns are the fields of
    // the grid columns in their order. T1 and T2 are written as times of the day.
    void addSheet(const QString &name, const QList<GridColumn> &columns, Statement &rows)
    {
        lxw_worksheet *sheet = workbook_add_worksheet(m_book, name.toUtf8().constData());
        if (!sheet)
            fail(QStringLiteral("не удалось добавить лист «%1»").arg(name));
        for (int c = 0; c < columns.size(); ++c) {
            check(worksheet_write_string(sheet, 0, lxw_col_t(c), columns[c].title.toUtf8().constData(), m_header));
            worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), 11, nullptr);
        }
        worksheet_freeze_panes(sheet, 1, 0);
        lxw_row_t row = 1;
        while (rows.next()) {
            for (int c = 0; c < columns.size(); ++c) {
                const QVariant value = rows.column(c);
                if (value.isNull())
                    continue;
                const bool time = columns[c].field == fld::T1 || columns[c].field == fld::T2;
                check(time ? worksheet_write_number(sheet, row, lxw_col_t(c), value.toDouble() / 24, m_time)
                           : worksheet_write_number(sheet, row, lxw_col_t(c), value.toDouble(), nullptr));
            }
            ++row;
        }
        rows.reset();
    }

    void close()
    {
        const lxw_error error = workbook_close(m_book);
        m_book = nullptr;
        check(error);
    }

private:
    void check(lxw_error error)
    {
        if (error != LXW_NO_ERROR)
            fail(QString::fromUtf8(lxw_strerror(error)));
    }
    [[noreturn]] void fail(const QString &what)
    {
        throw KorvanError(QStringLiteral("Не удалось записать таблицу интервалов «%1»: %2.").arg(m_shown, what));
    }

    QString m_shown;
    QByteArray m_tmpdir;
    lxw_workbook *m_book = nullptr;
    lxw_format *m_header = nullptr;
    lxw_format *m_time = nullptr;
};

QString fieldList(const QList<GridColumn> &columns)
{
    QStringList fields;
    for (const GridColumn &c : columns)
        fields << QLatin1Char('"') + c.field + QLatin1Char('"');
    return fields.join(QLatin1Char(','));
}

} // namespace

bool reportsGraphByTheHour(TDataModule1 &data)
{
    const QList<LoadPeriod> periods = loadPeriodsOf(*data.tblProj1);
    return readByTheHour(std::vector<LoadPeriod>(periods.begin(), periods.end()));
}

QString intervalTablePathFor(const QString &reportPath)
{
    const QFileInfo info(reportPath);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".xlsx"));
}

void WriteIntervalTable(TDataModule1 &data, bool allVariants, const QString &path)
{
    const QString shown = shownPath(path);
    checkOutputFile(path);
    QTemporaryDir work;
    if (!work.isValid())
        throw KorvanError(QStringLiteral("Не удалось создать временную папку для таблицы интервалов."));
    const QString made = work.filePath(QStringLiteral("intervals.xlsx"));
    {
        Store &store = data.store();
        Store::Transaction tx(store, Store::Transaction::OnlyReading);
        Workbook book(made, shown, work.path());
        const qint64 project = data.tblProj0->currentKod();
        Statement &load =
            store.prepared(QStringLiteral("SELECT %1 FROM \"project1.db\" WHERE \"Kod0\"=? ORDER BY \"Kod\"")
                               .arg(fieldList(loadPeriodColumns())));
        load.bind(0, project);
        book.addSheet(QStringLiteral("Без компенсации"), loadPeriodColumns(), load);
        // The variants in the order of the report, or the one reported.
        QList<QPair<qint64, QString>> variants;
        const TTable &v = *data.tblProj2;
        if (allVariants) {
            const int kod = v.fieldIndex(fld::Kod), number = v.fieldIndex(fld::VarNum);
            for (const TTable::Row &row : v.rows())
                variants.append({row[kod].toLongLong(), row[number].toString()});
        } else if (v.recNo() >= 0) {
            variants.append({v.currentKod(), v.asString(fld::VarNum)});
        }
        Statement &compensated =
            store.prepared(QStringLiteral("SELECT %1 FROM \"project3.DB\" WHERE \"Kod0\"=? ORDER BY \"Kod\"")
                               .arg(fieldList(compensatedPeriodColumns())));
        for (const auto &[kod, number] : variants) {
            compensated.bind(0, kod);
            book.addSheet(QStringLiteral("Вариант %1").arg(number), compensatedPeriodColumns(), compensated);
        }
        tx.commit();
        book.close();
    }
    QFile file(made);
    if (!file.open(QIODevice::ReadOnly))
        throw KorvanError(QStringLiteral("Не удалось прочитать подготовленную таблицу интервалов «%1».").arg(shown));
    writeOutputFile(path, [&file](QIODevice &out) {
        QByteArray chunk;
        while (!(chunk = file.read(1 << 20)).isEmpty())
            if (out.write(chunk) != chunk.size())
                throw KorvanError(QStringLiteral("Не удалось записать таблицу интервалов."));
    });
}

} // namespace korvan
