/*
 * Runs statements through SOCI and turns result rows into Registro. varre is the core of the
 * reading side: it binds the values, picks typed targets or SOCI's dynamic row, and calls a
 * function per row until that returns false; paraCada, consulta and primeiro are thin layers over
 * it. executa runs a statement for its row count, and plano prepares one just to ask for its plan.
 * These paths begin with sessaoEmTransacao and end a success with concluiComando, while a driver
 * error goes through abandonaComando and then relanca.
 */
#include "Conexao.h"

#include "ClienteFirebird.h"
#include "ErroBanco.h"
#include "ParametrosDriver.h"
#include "Win1252.h"

#include <QDateTime>

#include <ctime>

// Statements through the driver (Conexao::consulta, paraCada, primeiro, executa,
// plano): values bound to their marks, rows read into Registro.

namespace qorva::db {

namespace {

QDateTime momentoDe(const std::tm &t)
{
    // std::tm counts years from 1900 and months from 0, so tm_year 124 with tm_mon 0 is January
    // 2024.
    return QDateTime(QDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday),
                     QTime(t.tm_hour, t.tm_min, t.tm_sec));
}

// The choice rests on the clock fields and not on the column's type: a TIMESTAMP of exactly
// midnight comes out as a QDate, and one second later as a QDateTime. Callers reading a TIMESTAMP
// must accept both kinds.
Valor valorDoMomento(const std::tm &t)
{
    if (t.tm_hour == 0 && t.tm_min == 0 && t.tm_sec == 0)
        return QDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
    return momentoDe(t);
}

// Whether every column has a typed target below; a statement with another
// kind of column is read through the driver's dynamic row.
bool colunasTipadas(const XSQLDA *out)
{
    // A missing description, or one without output columns, also goes the way of the dynamic row.
    if (!out || out->sqld <= 0)
        return false;
    for (short i = 0; i < out->sqld; ++i) {
        // The lowest bit of sqltype says that the column may be null and is masked off, so a
        // nullable column (VARYING is 448, or 449 when nullable) matches the same case.
        switch (out->sqlvar[i].sqltype & ~1) {
        case SQL_TEXT:
        case SQL_VARYING:
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64:
        case SQL_FLOAT:
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
        case SQL_TIMESTAMP:
        case SQL_TYPE_DATE:
        case SQL_TYPE_TIME:
        case SQL_BLOB:
            break;
        default:
            return false;
        }
    }
    return true;
}

// Rows are read into typed targets bound once per statement, one of its
// kind per column from the statement's description, and not into the
// driver's dynamic row (which builds its holders again on every fetch, and
// never reads blobs). Values come out as a dynamic row would give them; text
// blobs as text, binary blobs as their bytes.
struct Colunas {
    enum Tipo { Texto, Inteiro, Real, Momento, BlobTexto, BlobBinario };
    // tipos, lugares and inds run parallel to the columns; lugares gives the slot inside the
    // vector of that kind. For VARCHAR, INTEGER, VARCHAR, tipos holds Texto, Inteiro, Texto and
    // lugares holds 0, 0, 1, with two entries in textos and one in inteiros.
    std::vector<Tipo> tipos;
    std::vector<std::size_t> lugares;
    std::vector<std::string> textos;
    std::vector<long long> inteiros;
    std::vector<double> reais;
    std::vector<std::tm> momentos;
    std::vector<std::unique_ptr<soci::blob>> blobs;
    std::vector<soci::indicator> inds;
    // Shared, so that every Registro of the statement can refer to one list of names.
    std::shared_ptr<std::vector<QString>> nomes = std::make_shared<std::vector<QString>>();

    // Adds one target per column and registers it with the statement. It has to run after the
    // statement is prepared, which is when out describes the columns, and before define_and_bind.
    // No vector receives more than one entry per column, so reserving n for each is enough to keep
    // their elements from moving.
    void ligaColunas(soci::session &s, soci::statement &st, const XSQLDA *out)
    {
        const auto n = static_cast<std::size_t>(out->sqld);
        // Reserve first: SOCI keeps pointers into these vectors.
        textos.reserve(n);
        inteiros.reserve(n);
        reais.reserve(n);
        momentos.reserve(n);
        blobs.reserve(n);
        inds.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            const XSQLVAR &var = out->sqlvar[i];
            nomes->push_back(
                deWin1252(std::string(var.aliasname, static_cast<std::size_t>(var.aliasname_length))).toUpper());
            // Pushed before the switch, since the target made there takes inds.back() as the
            // indicator of this column.
            inds.push_back(soci::i_ok);
            switch (var.sqltype & ~1) {
            case SQL_TEXT:
            case SQL_VARYING:
                liga(st, Texto, textos);
                break;
            case SQL_SHORT:
            case SQL_LONG:
            case SQL_INT64:
                // A negative scale means decimal places: a NUMERIC(9,2) is read as text such as
                // "12.34", while scale 0 fits a long long without loss.
                if (var.sqlscale < 0) // NUMERIC kept exact as text
                    liga(st, Texto, textos);
                else
                    liga(st, Inteiro, inteiros);
                break;
            case SQL_FLOAT:
            case SQL_DOUBLE:
            case SQL_D_FLOAT:
                liga(st, Real, reais);
                break;
            case SQL_TIMESTAMP:
            case SQL_TYPE_DATE:
            case SQL_TYPE_TIME:
                liga(st, Momento, momentos);
                break;
            case SQL_BLOB:
                // The slot number is taken before the push, while blobs.size() is still the index
                // the new blob will get.
                acrescenta(var.sqlsubtype == isc_blob_text ? BlobTexto : BlobBinario, blobs.size());
                blobs.push_back(std::make_unique<soci::blob>(s));
                st.exchange(soci::into(*blobs.back(), inds.back()));
                break;
            default:
                // colunasTipadas lets the same kinds through as this switch handles. A kind added
                // to one must be added to the other, or its statements end here instead of using
                // the dynamic row.
                throw ErroBanco(QStringLiteral("Tipo de coluna não suportado: %1").arg(nomes->back()));
            }
        }
    }

    void acrescenta(Tipo k, std::size_t slot)
    {
        tipos.push_back(k);
        lugares.push_back(slot);
    }

    // A column of kind k read into a new slot of destino.
    template <class T>
    void liga(soci::statement &st, Tipo k, std::vector<T> &destino)
    {
        // As with blobs, the size before the new element is its slot.
        acrescenta(k, destino.size());
        destino.emplace_back();
        st.exchange(soci::into(destino.back(), inds.back()));
    }

    Valor valor(std::size_t i) const
    {
        // The indicator is looked at first because the slots are reused from row to row and say
        // nothing about null themselves.
        if (inds[i] == soci::i_null)
            return Nulo{};
        const std::size_t k = lugares[i];
        switch (tipos[i]) {
        case Texto:
            return deWin1252(textos[k]);
        case Inteiro:
            return static_cast<qint64>(inteiros[k]);
        case Real:
            return reais[k];
        case Momento:
            return valorDoMomento(momentos[k]);
        case BlobTexto: {
            soci::blob &b = *blobs[k];
            // The length is asked anew for each row, since the same blob object serves the column
            // throughout the statement. An empty blob skips the read and gives an empty text, not
            // a null.
            std::string bytes(b.get_len(), '\0');
            if (!bytes.empty())
                b.read(0, bytes.data(), bytes.size());
            return deWin1252(bytes);
        }
        case BlobBinario: {
            // Straight into the value's own buffer: documents run to
            // megabytes, and each copy of them costs as much as their reading.
            soci::blob &b = *blobs[k];
            // Left uninitialized because the read below fills the whole buffer, and clearing
            // megabytes first would be wasted work.
            QByteArray bytes(static_cast<qsizetype>(b.get_len()), Qt::Uninitialized);
            if (!bytes.isEmpty())
                b.read(0, bytes.data(), static_cast<std::size_t>(bytes.size()));
            return bytes;
        }
        }
        return Nulo{};
    }
};

Valor converte(const soci::row &r, std::size_t i)
{
    if (r.get_indicator(i) == soci::i_null)
        return Nulo{};
    switch (r.get_properties(i).get_data_type()) {
    case soci::dt_string:
    case soci::dt_xml: {
        // NUMERIC columns come as text (decimals_as_strings) and are kept exact.
        return deWin1252(r.get<std::string>(i));
    }
    case soci::dt_date:
        return valorDoMomento(r.get<std::tm>(i));
    case soci::dt_double:
        return r.get<double>(i);
    case soci::dt_integer:
        return static_cast<qint64>(r.get<int>(i));
    case soci::dt_long_long:
        return static_cast<qint64>(r.get<long long>(i));
    case soci::dt_unsigned_long_long:
        return static_cast<qint64>(r.get<unsigned long long>(i));
    case soci::dt_blob:
        // The dynamic row does not deliver blob contents, so a blob column in a statement read
        // this way comes out as Nulo.
        break;
    }
    return Nulo{};
}

} // namespace

// Wraps fn in a function that always returns true, so varre goes through all the rows.
void Conexao::paraCada(const Sql &sql, const std::function<void(const Registro &)> &fn)
{
    varre(sql, [&fn](const Registro &r) {
        fn(r);
        return true;
    });
}

// fn returning false stops the reading early, and that counts as success: the loop is left and
// concluiComando still runs. The statement and its targets live inside the try block, so they are
// already destroyed when concluiComando or one of the catch handlers is reached.
void Conexao::varre(const Sql &sql, const std::function<bool(const Registro &)> &fn)
{
    soci::session &s = sessaoEmTransacao();
    try {
        // Declared before the statement so that it is destroyed after it, as the statement holds a
        // reference to it in the dynamic branch.
        soci::row r;
        soci::statement st(s);
        st.alloc();
        st.prepare(paraWin1252Std(sql.texto()));
        Parametros parametros;
        // Declared after the statement and the parameters, so its destructor runs while both still
        // exist. liberaColunas stands in the same order to colunas.
        LiberaNaFalha liberaParametros(s, st, parametros.blobs);
        parametros.liga(s, st, sql.valores());
        const XSQLDA *out = descricao(s, st, false);
        if (colunasTipadas(out)) {
            Colunas colunas;
            LiberaNaFalha liberaColunas(s, st, colunas.blobs);
            colunas.ligaColunas(s, st, out);
            st.define_and_bind();
            bool more = false;
            {
                // The inner block ends the life of flags right after the driver's call, so it is
                // not in force while fn runs.
                const FlagsLimpos flags;
                // execute(true) also fetches the first row, so more tells whether there is a row
                // to hand over before any call to fetch.
                more = st.execute(true);
            }
            // One row object for the whole statement: the caller sees each
            // row during its call and copies what it keeps.
            Registro row;
            // Names are set once; the loop then overwrites the values in place for each row.
            row.nomes_ = colunas.nomes;
            row.valores_.resize(colunas.tipos.size());
            while (more) {
                for (std::size_t i = 0; i < colunas.tipos.size(); ++i)
                    row.valores_[i] = colunas.valor(i);
                if (!fn(row))
                    break;
                const FlagsLimpos flags;
                more = st.fetch();
            }
        } else {
            st.exchange(soci::into(r));
            st.define_and_bind();
            bool more = false;
            {
                const FlagsLimpos flags;
                more = st.execute(true);
            }
            std::shared_ptr<std::vector<QString>> nomes;
            while (more) {
                // Names are taken when the first row is there, because the properties of r are
                // filled by the driver during execution. A statement without rows never builds
                // them.
                if (!nomes) {
                    nomes = std::make_shared<std::vector<QString>>();
                    for (std::size_t i = 0; i < r.size(); ++i)
                        nomes->push_back(QString::fromStdString(r.get_properties(i).get_name()).toUpper());
                }
                Registro row;
                row.nomes_ = nomes;
                row.valores_.reserve(r.size());
                for (std::size_t i = 0; i < r.size(); ++i)
                    row.valores_.push_back(converte(r, i));
                if (!fn(row))
                    break;
                const FlagsLimpos flags;
                more = st.fetch();
            }
        }
    } catch (const soci::soci_error &e) {
        abandonaComando();
        relanca(e);
    } catch (...) {
        // The caller's own failure (or a stop request) passes through unchanged.
        abandonaComando();
        throw;
    }
    concluiComando();
}

std::vector<Registro> Conexao::consulta(const Sql &sql)
{
    std::vector<Registro> rows;
    // push_back copies the record, which is needed because varre reuses one row object for typed
    // columns.
    paraCada(sql, [&rows](const Registro &r) { rows.push_back(r); });
    return rows;
}

// Stops varre after the first row by returning false. The result stays empty when the query has no
// rows, which differs from a row whose values are null.
std::optional<Registro> Conexao::primeiro(const Sql &sql)
{
    std::optional<Registro> out;
    varre(sql, [&out](const Registro &r) {
        out = r;
        return false;
    });
    return out;
}

QString Conexao::plano(const Sql &sql)
{
    soci::session &s = sessaoEmTransacao();
    // Checked ahead of the static_cast below, which is valid for no other backend.
    if (s.get_backend_name() != "firebird")
        throw ErroBanco(QStringLiteral("O plano só é lido de uma base Firebird."));
    std::string texto;
    try {
        soci::statement st(s);
        st.alloc();
        // The statement is prepared but not executed, so asking for a plan changes no data.
        st.prepare(paraWin1252Std(sql.texto()));
        auto *fb = static_cast<soci::firebird_statement_backend *>(st.get_backend());
        ISC_STATUS_ARRAY status;
        char pedido = isc_info_sql_get_plan;
        // 32767 is the largest size that fits the short in which the call takes the buffer's
        // length.
        std::vector<char> resposta(32767);
        const bool lido = isc_dsql_sql_info(status, &fb->stmtp_, 1, &pedido, static_cast<short>(resposta.size()),
                                            resposta.data()) == 0 &&
                          resposta[0] == isc_info_sql_get_plan;
        if (lido)
            texto.assign(resposta.data() + 3, static_cast<std::size_t>(isc_vax_integer(resposta.data() + 1, 2)));
        liberaComando(s, st);
        if (!lido)
            throw ErroBanco(QStringLiteral("O plano do comando não pôde ser lido."));
    } catch (const soci::soci_error &e) {
        abandonaComando();
        relanca(e);
    }
    concluiComando();
    return deWin1252(texto).trimmed();
}

// Returns the number of rows the statement touched, or 0 when the driver can give no count. A
// result row is not read here, so queries belong to varre and its callers.
long long Conexao::executa(const Sql &sql)
{
    soci::session &s = sessaoEmTransacao();
    long long affected = 0;
    try {
        soci::statement st(s);
        st.alloc();
        st.prepare(paraWin1252Std(sql.texto()));
        Parametros parametros;
        LiberaNaFalha liberaParametros(s, st, parametros.blobs);
        parametros.liga(s, st, sql.valores());
        st.define_and_bind();
        st.execute(true);
        // This has its own try because the statement has already run: a failure to count must not
        // reach the outer handler, which would abandon work that succeeded.
        try {
            affected = st.get_affected_rows();
        } catch (const soci::soci_error &) {
            affected = 0; // DDL has no row count
        }
    } catch (const soci::soci_error &e) {
        abandonaComando();
        relanca(e);
    }
    concluiComando();
    return affected;
}

} // namespace qorva::db
