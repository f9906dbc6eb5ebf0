/*
 * Turns a chosen entity or group into what an export needs: a name, a CNPJ, a type and a filter
 * for its queries. A group is first expanded into its member codes, and the filter built from them
 * then serves to pick the representative and the type. Refusals for an unknown entity or an empty
 * group travel back as text in the result.
 */
#include "EscopoExportacao.h"

#include <QStringList>

namespace qorva::exportacao {

// The piece starts with AND, so the statement it joins must already have a WHERE condition.
db::Sql FiltroEmpresa::condicao(const QString &coluna) const
{
    if (codigos_.empty())
        return QStringLiteral(" AND (1 = 0)");
    db::Valores codigos;
    for (int c : codigos_)
        codigos.emplace_back(qint64(c));
    if (codigos_.size() == 1)
        return {QStringLiteral(" AND (%1 = ?)").arg(coluna), codigos};
    // One mark per code, in step with the values: codes 3 and 7 on EMPRESA give " AND (EMPRESA IN
    // (?, ?))" with 3 and 7 bound.
    QStringList marks;
    for (std::size_t i = 0; i < codigos_.size(); ++i)
        marks << QStringLiteral("?");
    return {QStringLiteral(" AND (%1 IN (%2))").arg(coluna, marks.join(QStringLiteral(", "))), codigos};
}

QString mensagemEntidadeNaoEncontrada(int codigo)
{
    return QStringLiteral("Entidade Contábil %1 não Encontrada!").arg(codigo);
}

// A group without rows gives an empty vector, which CarregaEscopo turns into a refusal.
std::vector<int> MembrosGrupo(db::Conexao &db, int grupo)
{
    std::vector<int> membros;
    for (const auto &r : db.consulta({QStringLiteral("SELECT EMPRESA FROM TABEMPREL WHERE GRUPO = ? ORDER BY EMPRESA"),
                                   {qint64(grupo)}}))
        membros.push_back(static_cast<int>(r.inteiro(0)));
    return membros;
}

namespace {

// Ends at WHERE so that each use adds its own condition. The nested REPLACE calls strip dots,
// dashes and slashes: 12.345.678/0001-95 becomes 12345678000195.
const QString kSelectIdentidade =
    QStringLiteral("SELECT NOME, REPLACE(REPLACE(REPLACE(CGC, '.', ''), '-', ''), '/', '') AS CNPJ, TIPO "
                   "FROM TABEMPRESA WHERE ");

} // namespace

// Fills either identidade or recusa, so the caller must test identidade before using it.
CargaEscopo CarregaEscopo(db::Conexao &db, const Escopo &escopo)
{
    CargaEscopo carga;
    IdentidadeEscopo id;
    if (escopo.tipo == TipoEscopo::Entidade) {
        const auto r = db.primeiro({kSelectIdentidade + QStringLiteral("EMPRESA = ?"), {qint64(escopo.codigo)}});
        if (!r) {
            carga.recusa = mensagemEntidadeNaoEncontrada(escopo.codigo);
            return carga;
        }
        id.NOMEENTIDADE = r->texto(QStringLiteral("NOME"));
        id.CNPJ = r->texto(QStringLiteral("CNPJ"));
        id.FILTRO_EMPRESA = FiltroEmpresa({escopo.codigo});
        id.TIPO_ENTIDADE = static_cast<int>(r->inteiro(QStringLiteral("TIPO")));
        carga.identidade = id;
        return carga;
    }
    const auto membros = MembrosGrupo(db, escopo.codigo);
    if (membros.empty()) {
        carga.recusa = kGrupoSemEmpresas;
        return carga;
    }
    id.FILTRO_EMPRESA = FiltroEmpresa(membros);
    // The member of type 1 represents the group; failing one, the first other member.
    const db::Sql doGrupo = id.FILTRO_EMPRESA.condicao(QStringLiteral("EMPRESA")) + QStringLiteral(" ORDER BY EMPRESA");
    // The order by code makes the lowest one win: with members 4 (type 2), 6 and 9 (both type 1),
    // 6 represents the group. The fallback query tests NULL explicitly because TIPO <> 1 is not
    // true for a missing type.
    auto representante = db.primeiro(kSelectIdentidade + QStringLiteral("TIPO = 1") + doGrupo);
    if (!representante)
        representante = db.primeiro(kSelectIdentidade + QStringLiteral("(TIPO <> 1 OR TIPO IS NULL)") + doGrupo);
    // When no member is registered in TABEMPRESA, name and CNPJ stay empty but the scope is still
    // accepted.
    if (representante) {
        id.NOMEENTIDADE = representante->texto(QStringLiteral("NOME"));
        id.CNPJ = representante->texto(QStringLiteral("CNPJ"));
    }
    id.TIPO_ENTIDADE = TipoDoEscopo(db, escopo, id.FILTRO_EMPRESA);
    carga.identidade = id;
    return carga;
}

// The filter matters only for a group; an entity is looked up by its own code. No matching row
// gives 0.
int TipoDoEscopo(db::Conexao &db, const Escopo &escopo, const FiltroEmpresa &filtro)
{
    // A group counts as type 1 when it has a member of type 1, else 0: never 2.
    const db::Sql sql = escopo.tipo == TipoEscopo::Grupo
                            ? QStringLiteral("SELECT FIRST 1 TIPO FROM TABEMPRESA WHERE TIPO = 1") +
                                  filtro.condicao(QStringLiteral("EMPRESA"))
                            : db::Sql(QStringLiteral("SELECT FIRST 1 TIPO FROM TABEMPRESA WHERE EMPRESA = ?"),
                                      {qint64(escopo.codigo)});
    const auto r = db.primeiro(sql);
    return r ? static_cast<int>(r->inteiro(0)) : 0;
}

std::optional<EscopoRegistrado> BuscaEscopo(db::Conexao &db, const Escopo &escopo)
{
    const bool entidade = escopo.tipo == TipoEscopo::Entidade;
    const auto r = db.primeiro({entidade ? QStringLiteral("SELECT NOME, TIPO FROM TABEMPRESA WHERE EMPRESA = ?")
                                      : QStringLiteral("SELECT DESCRICAO FROM TABEMPGRUPO WHERE GRUPO = ?"),
                             {qint64(escopo.codigo)}});
    if (!r)
        return std::nullopt;
    EscopoRegistrado achado{r->texto(0).trimmed(), std::nullopt};
    // The group query returns a single column, so entidade must be tested before column 1 is read.
    if (entidade && !r->nulo(1))
        achado.tipo = static_cast<int>(r->inteiro(1));
    return achado;
}

} // namespace qorva::exportacao
