/*
 * Moves rows of QORVA_CADASTRO between the database and RegistroSuplementar, and looks up the
 * people and entities those rows refer to by code. Reading goes from LinhasCadastro to
 * RegistroDaLinha, which finds columns by name. Writing goes through valores, which binds columns
 * by position, and then gravaSozinho, which commits one statement at a time. The two lookups
 * return nothing when the code has no row.
 */
#include "CadastroSuplementar.h"

namespace qorva::pad {

namespace {

db::Valor valor(const std::optional<qint64> &v) { return v ? db::Valor(*v) : db::Valor(db::Nulo{}); }
db::Valor valor(const QString &s) { return s.isEmpty() ? db::Valor(db::Nulo{}) : db::Valor(s); }

// The values of the twelve columns, in their order.
db::Valores valores(const RegistroSuplementar &r)
{
    // The order here must match the column lists of both the INSERT and the UPDATE, since the
    // placeholders are positional: 2 keys, 7 persons and 3 texts make the 12 values. Swapping two
    // of them would store data in the wrong column without any SQL error.
    db::Valores p = {valor(r.SEQUENCIA), valor(r.EMPRESA)};
    for (const auto &c : r.pessoa)
        p.push_back(valor(c));
    p.push_back(valor(r.CRC_CONTABILISTA));
    p.push_back(valor(r.OBS));
    p.push_back(valor(r.OBS30));
    return p;
}

void gravaSozinho(db::Conexao &db, const db::Sql &sql)
{
    // Confirmation comes last, so a statement that throws leaves before anything is confirmed.
    db::Transacao tr(db);
    db.executa(sql);
    tr.confirma();
}

} // namespace

std::vector<db::Registro> LinhasCadastro(db::Conexao &db)
{
    // The LEFT JOIN keeps rows whose EMPRESA is null or has no match in TABEMPRESA; their
    // NOME_EMPRESA comes back null.
    return db.consulta(QStringLiteral("SELECT A.*, E.NOME AS NOME_EMPRESA FROM QORVA_CADASTRO A "
                                   "LEFT JOIN TABEMPRESA E ON E.EMPRESA = A.EMPRESA ORDER BY A.SEQUENCIA"));
}

RegistroSuplementar RegistroDaLinha(const db::Registro &l)
{
    // Tests for null before converting, so that an unset code stays distinct from a stored 0.
    auto opcional = [&l](const QString &c) {
        return l.nulo(c) ? std::nullopt : std::optional<qint64>(l.inteiro(c));
    };
    RegistroSuplementar r;
    r.SEQUENCIA = opcional(QStringLiteral("SEQUENCIA"));
    r.EMPRESA = opcional(QStringLiteral("EMPRESA"));
    r.NOME_EMPRESA = l.texto(QStringLiteral("NOME_EMPRESA"));
    // Slot i takes the column named at i, the same order in which valores writes the persons back.
    for (std::size_t i = 0; i < r.pessoa.size(); ++i)
        r.pessoa[i] = opcional(QString::fromLatin1(kColunasPessoaCadastro[i]));
    r.CRC_CONTABILISTA = l.texto(QStringLiteral("CRC_CONTABILISTA"));
    r.OBS = l.texto(QStringLiteral("OBS"));
    r.OBS30 = l.texto(QStringLiteral("OBS30"));
    return r;
}

void InsereCadastro(db::Conexao &db, const RegistroSuplementar &r)
{
    gravaSozinho(db, {QStringLiteral("INSERT INTO QORVA_CADASTRO (SEQUENCIA, EMPRESA, CODIF_RESPENTE, "
                                     "CODIF_RESPENTE_EPOCA, CODIF_EMPRESA_PREST, CODIF_RESPEMP_PREST, "
                                     "CODIF_RESPGERADADOS, CODIF_CONTABILISTA, CODIF_CONTRINT, CRC_CONTABILISTA, OBS, "
                                     "OBS30) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      valores(r)});
}

void AlteraCadastro(db::Conexao &db, std::optional<qint64> chave, const RegistroSuplementar &r)
{
    // The old key is bound last, after the twelve new values: with chave 5 and r.SEQUENCIA 8, the
    // row found under 5 is renumbered to 8.
    gravaSozinho(db, db::Sql(QStringLiteral("UPDATE QORVA_CADASTRO SET SEQUENCIA = ?, EMPRESA = ?, CODIF_RESPENTE = ?, "
                                            "CODIF_RESPENTE_EPOCA = ?, CODIF_EMPRESA_PREST = ?, CODIF_RESPEMP_PREST = ?, "
                                            "CODIF_RESPGERADADOS = ?, CODIF_CONTABILISTA = ?, CODIF_CONTRINT = ?, "
                                            "CRC_CONTABILISTA = ?, OBS = ?, OBS30 = ?"),
                             valores(r)) +
                         db::Sql(QStringLiteral(" WHERE SEQUENCIA = ?"), {valor(chave)}));
}

void ExcluiCadastro(db::Conexao &db, qint64 sequencia)
{
    gravaSozinho(db, {QStringLiteral("DELETE FROM QORVA_CADASTRO WHERE SEQUENCIA = ?"), {sequencia}});
}

std::optional<PessoaCadastro> BuscaPessoaCadastro(db::Conexao &db, qint64 codif)
{
    const auto f =
        db.primeiro({QStringLiteral("SELECT NOME, CARGO, TELEF, CRCINSC FROM DESFOR WHERE CODIF = ?"), {codif}});
    if (!f)
        return std::nullopt;
    return PessoaCadastro{f->texto(0), f->texto(1), f->texto(2)};
}

std::optional<EntidadeCadastro> BuscaEntidadeCadastro(db::Conexao &db, qint64 codigo)
{
    const auto e = db.primeiro({QStringLiteral("SELECT EMPRESA, NOME, CODAUDESP, TIPO, CRC_CONT, NOME_CONT FROM "
                                            "TABEMPRESA WHERE EMPRESA = ?"),
                             {codigo}});
    if (!e)
        return std::nullopt;
    EntidadeCadastro r;
    r.codigo = e->inteiro(0);
    r.nome = e->texto(1);
    // A null TIPO leaves tipo without a value, so it is not mistaken for type 0.
    if (!e->nulo(QStringLiteral("TIPO")))
        r.tipo = static_cast<int>(e->inteiro(QStringLiteral("TIPO")));
    r.contabilista = e->texto(QStringLiteral("NOME_CONT")).trimmed();
    r.crc = e->texto(QStringLiteral("CRC_CONT")).trimmed();
    return r;
}

} // namespace qorva::pad
