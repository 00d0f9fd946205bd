#pragma once

// One prepared statement on the server, for the server's engine alone (PgEngine.cpp): text with
// numbered placeholders, parameters in binary where their types are known, sent ahead inside a
// command when it can be, answers of stored rows read in binary form.
#include "core/data/PgEngine.h"
#include "core/data/PgPipeline.h"
#include "core/data/Schema.h"
#include "core/data/Statement.h"

#include <QRegularExpression>

#include <libpq-fe.h>

#include <memory>
#include <vector>

namespace korvan {

// A select of a table's rows as the store keeps them (every column, and perhaps each row's
// version): its columns are whole numbers, doubles and text, all read in binary form.
inline bool readsStoredRows(const QString &sql)
{
    static const QRegularExpression rows(QStringLiteral("^SELECT \\*(?:, xmin::text)? FROM \"([^\"]+)\""));
    const QRegularExpressionMatch m = rows.match(sql);
    return m.hasMatch() && tableDef(m.captured(1));
}

class PgStatement : public Statement {
public:
    // A statement run once is not prepared: its text goes with its one run.
    enum Use { Reused, Once };

    PgStatement(PgEngine &engine, const QString &sql, Use use = Reused) : m_engine(engine), m_once(use == Once)
    {
        int count = 0;
        m_text = PgEngine::numberedPlaceholders(sql, &count);
        m_writes = writtenTable(sql);
        // An insert into a table whose key the server numbers returns that key in the same round trip.
        m_inserts = !m_writes.isEmpty() && sql.trimmed().startsWith(QLatin1String("INSERT"), Qt::CaseInsensitive);
        if (m_inserts && !sql.contains(QLatin1String("RETURNING"), Qt::CaseInsensitive)) {
            const TableDef *t = tableDef(m_writes);
            if (t && !t->fields.empty() && t->fields[0].type == FieldType::AutoInc) {
                m_text += " RETURNING \"Kod\"";
                m_returnsKey = true;
            }
        }
        if (m_inserts)
            m_shape = PgPipeline::RowShape::insertOf(m_text, count);
        else if (!m_writes.isEmpty())
            m_shape = PgPipeline::RowShape::updateOf(m_text, count);
        m_parameters.resize(size_t(count));
        if (m_shape.valid())
            m_types = m_shape.types;
        m_binaryAnswers = readsStoredRows(sql);
        if (m_once)
            return;
        // Inside a command the statement is prepared without waiting, like the rows it writes:
        // waiting would make the server finish everything sent before.
        if (m_engine.canSendAhead()) {
            m_name = m_engine.nextStatementName();
            m_generation = m_engine.generation();
            m_engine.prepareAhead(m_name, m_text, m_types, count);
            return;
        }
        const std::unique_ptr<PGresult, void (*)(PGresult *)> r(m_engine.roundTrip([this] { return prepareHere(); }),
                                                                PQclear);
        if (PQresultStatus(r.get()) != PGRES_COMMAND_OK)
            m_engine.failWith(r.get());
    }

    ~PgStatement() override
    {
        clearResult();
        // While statements sent ahead wait for their answers nothing else may be sent: the
        // statement is then left to the end of the session.
        if (!m_name.isEmpty() && m_generation == m_engine.generation() && !m_engine.answersPending() &&
            PQstatus(m_engine.connection()) == CONNECTION_OK)
            m_engine.execQuietly(QStringLiteral("DEALLOCATE %1").arg(QString::fromLatin1(m_name)));
    }

    void reset() override
    {
        clearResult();
        m_parameters.clear();
    }

    void bind(int index, const QVariant &value) override
    {
        if (m_result)
            reset();
        if (index < 0 || size_t(index) >= m_parameters.size())
            m_engine.fail(QStringLiteral("параметр %1 вне запроса").arg(index + 1));
        m_parameters.set(size_t(index), value, m_types.empty() ? 0 : m_types[size_t(index)]);
    }

    bool next() override
    {
        if (!m_result) {
            m_engine.statementSent();
            PGresult *r = run();
            const ExecStatusType status = PQresultStatus(r);
            if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
                const std::unique_ptr<PGresult, void (*)(PGresult *)> guard(r, PQclear);
                reset();
                m_engine.failWith(r);
            }
            if (!m_writes.isEmpty()) {
                m_engine.wrote(m_writes);
                // Whoever reads the new row's key tells the engine (keyTaken) after this.
                if (m_inserts)
                    m_engine.keysUnknown(m_writes);
            }
            m_result = r;
            m_row = -1;
            m_columns = PQnfields(r);
            // A read's answers come in binary form from its second run on, once its first told
            // the columns' types (prepared statements keep them).
            if (m_writes.isEmpty() && status == PGRES_TUPLES_OK && !m_binaryAnswers)
                m_binaryAnswers = pgBinaryReadable(r);
            if (m_returnsKey) {
                if (PQntuples(r) > 0)
                    m_engine.setLastInsertId(PQgetvalue(r, 0, 0) ? QByteArray(PQgetvalue(r, 0, 0)).toLongLong() : 0);
                reset();
                return false;
            }
        }
        if (++m_row < PQntuples(m_result))
            return true;
        reset();
        return false;
    }

    int columnCount() const override { return m_columns; }

    QVariant column(int index) const override
    {
        if (!m_result || m_row < 0 || index < 0 || index >= m_columns)
            return {};
        return pgValue(m_result, m_row, index);
    }

    bool sendAhead(const void *owner, qint64 expectedKey, Answer answer) override
    {
        // A statement not yet prepared on this connection waits for its preparation: not ahead.
        if (!m_engine.canSendAhead() || m_name.isEmpty() || m_generation != m_engine.generation())
            return false;
        if (m_result)
            clearResult();
        m_engine.statementSent();
        PgPipeline::Waiting waiting{owner, expectedKey, std::move(answer)};
        if (m_shape.valid())
            m_engine.gatherAhead(m_shape, m_parameters, std::move(waiting));
        else
            m_engine.sendAhead(m_name, m_parameters, std::move(waiting));
        m_parameters.clear();
        if (!m_writes.isEmpty()) {
            m_engine.wrote(m_writes);
            if (m_inserts && !expectedKey)
                m_engine.keysUnknown(m_writes);
        }
        return true;
    }

private:
    PGresult *run()
    {
        const int format = m_binaryAnswers ? 1 : 0;
        // Writes sent ahead are answered in the same round trip as this statement.
        if (m_engine.answersPending() && m_engine.canSendAhead() &&
            (m_once || (!m_name.isEmpty() && m_generation == m_engine.generation())))
            return m_engine.readAfterAnswers(m_name, m_once ? m_text : QByteArray(), m_types, m_parameters, format);
        const PgParameters::View values = m_parameters.view();
        return m_engine.roundTrip([&]() -> PGresult * {
            if (m_once)
                return PQexecParams(m_engine.connection(), m_text.constData(), values.count(),
                                    m_types.empty() ? nullptr : m_types.data(), values.values.data(),
                                    values.lengths.data(), values.formats.data(), format);
            // A statement prepared on a connection since lost is prepared on the new one first.
            if (m_generation != m_engine.generation()) {
                PGresult *prepared = prepareHere();
                if (PQresultStatus(prepared) != PGRES_COMMAND_OK)
                    return prepared;
                PQclear(prepared);
            }
            return PQexecPrepared(m_engine.connection(), m_name.constData(), values.count(), values.values.data(),
                                  values.lengths.data(), values.formats.data(), format);
        });
    }

    PGresult *prepareHere()
    {
        m_name = m_engine.nextStatementName();
        m_generation = m_engine.generation();
        PGresult *r = PQprepare(m_engine.connection(), m_name.constData(), m_text.constData(), int(m_parameters.size()),
                                m_types.empty() ? nullptr : m_types.data());
        if (PQresultStatus(r) != PGRES_COMMAND_OK)
            m_name.clear();
        return r;
    }

    void clearResult()
    {
        if (m_result)
            PQclear(m_result);
        m_result = nullptr;
        m_row = -1;
    }

    PgEngine &m_engine;
    QByteArray m_text;
    QString m_writes; // the table an INSERT, UPDATE or DELETE writes
    QByteArray m_name;
    int m_generation = -1;
    PgParameters m_parameters;
    std::vector<unsigned> m_types; // declared at preparation; empty: the server infers them
    int m_columns = 0;
    PgPipeline::RowShape m_shape; // a write of one row, which may be gathered with others
    PGresult *m_result = nullptr;
    int m_row = -1;
    bool m_returnsKey = false;
    bool m_binaryAnswers = false;
    const bool m_once;
    bool m_inserts = false;
};

} // namespace korvan
