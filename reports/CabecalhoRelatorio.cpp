/*
 * Fills the header and footer data of a report: first the entity block, then the logo and the
 * maker's credit. The three public fillers differ in where the entity block comes from: a typed
 * code looked up in the database, a record fetched earlier through BuscaEntidade, or a plain
 * label. Each of them ends in logoERodape, so the logo rule is kept in one place.
 */
#include "CabecalhoRelatorio.h"

#include "ErroAplicacao.h"
#include "Bandeira.h"
#include "Banco.h"
#include "Saidas.h"

namespace qorva::relatorios {

namespace {

QString cnpj(const QString &cgc)
{
    // A blank number gives an empty text, so the header shows no bare label.
    const QString t = cgc.trimmed();
    return t.isEmpty() ? QString() : QStringLiteral("CNPJ: ") + t;
}

relatorio::Entidade cliente(db::Conexao &db)
{
    // With no row in CADCLI the entity block is left empty rather than failing.
    const auto c = db.primeiro(QStringLiteral("SELECT FIRST 1 CLNT1, ENDERE, CGC FROM CADCLI"));
    return c ? relatorio::Entidade{c->texto(0).trimmed(), c->texto(1).trimmed(), cnpj(c->texto(2))}
             : relatorio::Entidade{};
}

void logoERodape(relatorio::Relatorio &r, db::Conexao &db)
{
    // Cleared first, so a report filled again keeps no earlier picture when the flag is off or the
    // table is empty.
    r.logo.clear();
    // A picture that cannot be read is left out by the layout.
    if (const auto l = db.primeiro(QStringLiteral("SELECT FIRST 1 LOGO, MOSTRA FROM LOGO"));
        l && Marcada(l->texto(1).trimmed()) && !l->nulo(0))
        r.logo = l->bytes(0);
    r.credito = relatorio::kFabricante;
}

} // namespace

void PreencheCabecalho(relatorio::Relatorio &r, db::Conexao &db, const QString &entidade)
{
    const QString codigo = entidade.trimmed();
    if (codigo.isEmpty()) {
        r.entidade = cliente(db);
    } else {
        bool ok = false;
        const qint64 numero = codigo.toLongLong(&ok);
        if (!ok)
            throw ErroAplicacao(QStringLiteral("Código de entidade inválido: ") + codigo);
        const auto e =
            db.primeiro(db::Sql(QStringLiteral("SELECT NOME, ENDERECO, CGC FROM TABEMPRESA WHERE EMPRESA = ?"), {numero}));
        if (!e)
            throw ErroAplicacao(QStringLiteral("Entidade não cadastrada: ") + codigo);
        r.entidade = {e->texto(0).trimmed(), e->texto(1).trimmed(), cnpj(e->texto(2))};
    }
    logoERodape(r, db);
}

std::optional<EntidadeAnexo> BuscaEntidade(db::Conexao &db, qint64 codigo)
{
    const auto e =
        db.primeiro(db::Sql(QStringLiteral("SELECT NOME, CGC, ENDERECO FROM TABEMPRESA WHERE EMPRESA = ?"), {codigo}));
    if (!e)
        return std::nullopt;
    // The fields follow this query's column order, NOME, CGC, ENDERECO, which differs from the one
    // in PreencheCabecalho. CGC stays unlabelled here; PreencheCabecalhoAnexo adds the label.
    return EntidadeAnexo{e->texto(0).trimmed(), e->texto(1).trimmed(), e->texto(2).trimmed()};
}

void PreencheCabecalhoAnexo(relatorio::Relatorio &r, db::Conexao &db, const EntidadeAnexo &entidade)
{
    r.entidade = entidade.nome.isEmpty() ? cliente(db)
                                         : relatorio::Entidade{entidade.nome, entidade.endereco, cnpj(entidade.cgc)};
    logoERodape(r, db);
}

void PreencheCabecalhoRotulo(relatorio::Relatorio &r, db::Conexao &db, const QString &rotulo)
{
    r.entidade = relatorio::Entidade{rotulo, {}, {}};
    logoERodape(r, db);
}

} // namespace qorva::relatorios
