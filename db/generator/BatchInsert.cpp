#include "BatchInsert.h"

#include "Win1252.h"

#include <soci/firebird/soci-firebird.h>
#include <soci/soci.h>

#include <stdexcept>

namespace qorva::datagen {

namespace {
constexpr long long kRowsPerCommit = 50000;

std::string quoted(const QString &v)
{
    std::string s = toWin1252Std(v);
    if (s.find_first_of(" '\"") == std::string::npos)
        return s;
    std::string q = "'";
    for (char c : s) {
        if (c == '\'')
            q += '\\';
        q += c;
    }
    return q + "'";
}
} // namespace

// The statement and the buffers its parameters are bound to; the buffers
// never move once bound.
struct BatchInsert::Prepared {
    explicit Prepared(soci::session &s) : st(s) {}
    soci::statement st;
    std::vector<std::string> values;
    std::vector<soci::indicator> nulls;
};

BatchInsert::BatchInsert(const QString &databasePath)
{
    const std::string cs = "service=" + quoted(databasePath) + " user=" + quoted(db::kUsuario) +
                           " password=" + quoted(db::kSenha) + " charset=WIN1252";
    try {
        sql_ = std::make_unique<soci::session>(soci::firebird, cs);
    } catch (const std::exception &e) {
        throw db::ErroBanco(fromWin1252(std::string(e.what())));
    }
}

BatchInsert::~BatchInsert()
{
    statements_.clear();
    try {
        if (sql_)
            sql_->rollback();
    } catch (...) {
    }
}

BatchInsert::Prepared &BatchInsert::prepared(const QString &table, const QString &columns, std::size_t count)
{
    const QString key = table + QLatin1Char('(') + columns + QLatin1Char(')');
    auto it = statements_.find(key);
    if (it != statements_.end())
        return *it->second;
    auto p = std::make_unique<Prepared>(*sql_);
    p->values.resize(count);
    p->nulls.resize(count, soci::i_ok);
    for (std::size_t i = 0; i < count; ++i)
        p->st.exchange(soci::use(p->values[i], p->nulls[i]));
    QString text = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns + QStringLiteral(") VALUES (");
    for (std::size_t i = 0; i < count; ++i)
        text += i ? QStringLiteral(", ?") : QStringLiteral("?");
    text += QLatin1Char(')');
    p->st.alloc();
    p->st.prepare(toWin1252Std(text));
    p->st.define_and_bind();
    return *statements_.emplace(key, std::move(p)).first->second;
}

void BatchInsert::add(const QString &table, const QString &columns, const db::Valores &values)
{
    try {
        Prepared &p = prepared(table, columns, values.size());
        if (p.values.size() != values.size())
            throw std::logic_error("column count changed");
        for (std::size_t i = 0; i < values.size(); ++i) {
            const db::Valor &v = values[i];
            p.nulls[i] = soci::i_ok;
            if (std::holds_alternative<db::Nulo>(v)) {
                p.nulls[i] = soci::i_null;
                p.values[i].clear();
            } else if (const auto *n = std::get_if<qint64>(&v)) {
                p.values[i] = std::to_string(*n);
            } else if (const auto *d = std::get_if<double>(&v)) {
                p.values[i] = QString::number(*d, 'f', 6).toStdString();
            } else if (const auto *s = std::get_if<QString>(&v)) {
                p.values[i] = toWin1252Std(*s);
            } else if (const auto *m = std::get_if<Decimal>(&v)) {
                p.values[i] = m->toString();
            } else if (const auto *date = std::get_if<QDate>(&v)) {
                p.values[i] = date->toString(QStringLiteral("yyyy-MM-dd")).toStdString();
            } else {
                p.values[i] = std::get<QDateTime>(v).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
            }
        }
        p.st.execute(true);
    } catch (const soci::soci_error &e) {
        throw db::ErroBanco(db::normalizaMensagemServidor(e.what()) + QStringLiteral("\nTabela: ") + table);
    }
    ++rows_;
    if (++rowsSinceCommit_ >= kRowsPerCommit) {
        sql_->commit();
        rowsSinceCommit_ = 0;
    }
}

void BatchInsert::finish()
{
    statements_.clear();
    sql_->commit();
    rowsSinceCommit_ = 0;
}

} // namespace qorva::datagen
