/*
 * Writes the code-table files as fixed-width records, one generator per file. Six generators
 * describe their two row sources and hand them to doisPassos, which opens the file, writes the
 * module's own rows, announces the number of suite rows, writes those and closes. RUBRICA follows
 * the same path by hand because its suite rows come from a merged set and not from one query,
 * while RECURSO and CREDOR write suite rows alone. The Linha functions format the values through
 * the matching layout, so both sources give the same columns. Values must be passed in the
 * layout's field order.
 */
#include "GeradoresTabelas.h"

#include "CamposPAD.h"
#include "ServicosPAD.h"
#include "GeradoresDespesa.h"
#include "LayoutsPAD.h"
#include "TabelasCodigos.h"

#include <functional>
#include <map>
#include <set>
#include <vector>

namespace qorva::pad {

namespace {

using LinhaPropria = std::function<QString(const LinhaCodigo &)>;
using LinhaSuite = std::function<QString(const db::Registro &)>;

// The module's own rows of the scope (every year) first: they are counted in
// the trailer but only the suite's rows make the file count as written.
void doisPassos(const ContextoPAD &ctx, ServicosPAD &exp, const QString &arquivo, const QString &legenda,
                TabelaCodigo tabela, const LinhaPropria &propria, const db::Sql &suite, const LinhaSuite &linha)
{
    // Each own row goes out as it is loaded, without a count announced first; the suite's rows
    // need their total beforehand. The callbacks run inside this call, so lambdas that capture the
    // caller's locals by reference stay valid.
    ArquivoPAD a = exp.abreArquivo(ctx, arquivo, legenda);
    for (const LinhaCodigo &l : CarregaTabela(exp.db(), tabela, ctx.escopo))
        a.registroProprio(propria(l));
    // The whole result is held in memory so that its size can go to registros before the first
    // record. An empty result skips registros altogether, and the file is still closed with
    // whatever own rows it got.
    const std::vector<db::Registro> linhas = exp.db().consulta(suite);
    if (!linhas.empty()) {
        a.registros(static_cast<int>(linhas.size()));
        for (const db::Registro &r : linhas)
            a.registro(linha(r));
    }
    a.fecha();
}

// Only the entity's own relation of organs and units to budget lines, when
// the parameters ask for it.
bool relacionaFicha(const ContextoPAD &ctx) { return ctx.parametros.RelacFicha; }

} // namespace

// --- Lines ---------------------------------------------------------------------

QString LinhaORGAO(const QString &ano, const QString &orgao, const QString &nome)
{
    // Blanks in front of the name would shift it inside its 80 columns, hence the trim; trailing
    // ones would be padded back anyway. The other Linha functions pass the name on as it comes.
    return LayoutORGAO().linha({ano, orgao, nome.trimmed()});
}

QString LinhaUNIORCAM(const QString &ano, const QString &orgao, const QString &unidade, const QString &nome,
                      const QString &identificador, const QString &cnpj)
{
    // Six values for six fields, paired by position. A wrong count throws in LayoutPAD::linha, but
    // two swapped texts do not: unidade and identificador are both two-column codes and would
    // simply trade places.
    return LayoutUNIORCAM().linha({ano, orgao, unidade, nome, identificador, cnpj});
}

QString LinhaFUNCAO(const QString &ano, const QString &funcao, const QString &nome)
{
    return LayoutFUNCAO().linha({ano, funcao, nome});
}

QString LinhaSUBFUNC(const QString &ano, const QString &subfuncao, const QString &nome)
{
    return LayoutSUBFUNC().linha({ano, subfuncao, nome});
}

QString LinhaPROGRAMA(const QString &ano, const QString &programa, const QString &nome)
{
    return LayoutPROGRAMA().linha({ano, programa, nome});
}

QString LinhaPROJATIV(const QString &ano, const QString &projativ, const QString &nome, const QString &identificador)
{
    return LayoutPROJATIV().linha({ano, projativ, nome, identificador});
}

QString LinhaRUBRICA(const QString &ano, const QString &codigo, const QString &nome, const QString &tipoNivel,
                     const QString &nivel)
{
    // With the extra "0" a 14-character item fills the 15-column code field: "33903905000000"
    // becomes "033903905000000".
    return LayoutRUBRICA().linha({ano, QStringLiteral("0") + codigo, nome, tipoNivel, nivel});
}

QString RecursoVinculo(const QString &vingrupo, const QString &vincodigo)
{
    // Group "005" with code "201" gives "5201", since mid(2, 1) takes the "5". A group text of two
    // characters, such as "05", adds nothing, and the code alone is brought to four columns.
    return Codigo((vingrupo.size() >= 3 ? vingrupo.mid(2, 1) : QString()) + vincodigo, 4);
}

QString LinhaRECURSO(const QString &codigo, const QString &nome, const QString &detalhe)
{
    return LayoutRECURSO().linha({codigo, nome, detalhe});
}

// --- Queries -------------------------------------------------------------------

EntidadeReferencia EntidadeReferenciaPAD(db::Conexao &db, const ContextoPAD &ctx, bool outraSeNaoHa)
{
    // A group scope looks for an entity of type 1 within the company filter and takes the lowest
    // EMPRESA, so the choice is the same on each run. Any other scope reads its own entity by key,
    // whatever its type.
    std::optional<db::Registro> r;
    if (ctx.escopo.tipo == exportacao::TipoEscopo::Grupo) {
        // The group's executive entity.
        r = db.primeiro(QStringLiteral("SELECT TIPO, CGC FROM TABEMPRESA WHERE TIPO = 1") +
                     ctx.FILTRO_EMPRESA.condicao(QStringLiteral("EMPRESA")) + QStringLiteral(" ORDER BY EMPRESA"));
    } else {
        r = db.primeiro({QStringLiteral("SELECT TIPO, CGC FROM TABEMPRESA WHERE EMPRESA = ?"),
                      {qint64(ctx.escopo.CodGrpEnt())}});
    }
    // The second try leaves out type 1 and again takes the lowest EMPRESA the filter lets through.
    // It serves a group without an executive, and also a single entity that has no row in
    // TABEMPRESA.
    if (!r && outraSeNaoHa) {
        r = db.primeiro(QStringLiteral("SELECT TIPO, CGC FROM TABEMPRESA WHERE TIPO <> 1") +
                     ctx.FILTRO_EMPRESA.condicao(QStringLiteral("EMPRESA")) + QStringLiteral(" ORDER BY EMPRESA"));
    }
    // With no row found the type stays 0 and the CNPJ empty. The queries below compare the type
    // with 1 and 2, so type 0 puts no restriction on the court identifier.
    EntidadeReferencia e;
    if (r) {
        e.TIPO = static_cast<int>(r->inteiro(0));
        e.CGC = r->texto(1);
    }
    return e;
}

db::Sql ConsultaORGAO(const ContextoPAD &ctx, int tipoEntidade)
{
    // PODER is never written, but it is selected because a DISTINCT query can sort only by columns
    // in its list. Rows therefore count as equal when organ, name and PODER all match.
    db::Sql c = QStringLiteral("SELECT DISTINCT A.ORGAO, A.NOME, A.PODER FROM TABORGAO A WHERE A.PODER < 90");
    // The executive lists the organs with a unit outside the chamber.
    if (tipoEntidade == 1)
        c += QStringLiteral(" AND EXISTS (SELECT ORGAO FROM TABUNIDADE WHERE TABUNIDADE.ORGAO = A.ORGAO "
                            "AND TABUNIDADE.CODTCE <> '02')");
    if (relacionaFicha(ctx))
        c += QStringLiteral(" AND EXISTS (SELECT B.ORGAO FROM DESDIS B WHERE B.PODER = A.PODER "
                            "AND B.ORGAO = A.ORGAO)");
    c += QStringLiteral(" ORDER BY A.PODER, A.ORGAO");
    return c;
}

db::Sql ConsultaUNIORCAM(const ContextoPAD &ctx, int tipoEntidade)
{
    // Type 1 and type 2 split the units between them by CODTCE, and any other type lists both
    // sides. A unit whose CODTCE is NULL satisfies neither comparison, so it appears just when no
    // split applies.
    db::Sql c = QStringLiteral("SELECT DISTINCT A.ORGAO, A.UNIDADE, A.CODTCE, A.NOME, A.PODER FROM TABUNIDADE A "
                               "WHERE A.PODER < 90");
    // The chamber's units are those of the court identifier "02".
    if (tipoEntidade == 1)
        c += QStringLiteral(" AND A.CODTCE <> '02'");
    else if (tipoEntidade == 2)
        c += QStringLiteral(" AND A.CODTCE = '02'");
    if (relacionaFicha(ctx))
        c += QStringLiteral(" AND EXISTS (SELECT B.ORGAO FROM DESDIS B WHERE B.PODER = A.PODER "
                            "AND B.ORGAO = A.ORGAO AND B.UNIDADE = A.UNIDADE)");
    // An organ's units by every column shown, so that none tie.
    c += QStringLiteral(" ORDER BY A.PODER, A.ORGAO, A.UNIDADE, A.CODTCE, A.NOME");
    return c;
}

namespace {

// A text the way a concatenation gives it: NULL when either part is.
TextoOrdenado junta(const TextoOrdenado &a, const TextoOrdenado &b)
{
    return a.nulo || b.nulo ? TextoOrdenado{} : TextoOrdenado::valor(a.texto + b.texto);
}

// Carries the column's NULL along as a flag, which the text alone would lose; junta needs it to
// tell a missing part from an empty one.
TextoOrdenado textoDe(const db::LinhaTipada &r, int coluna)
{
    return r.nulo(coluna) ? TextoOrdenado{} : TextoOrdenado::valor(r.texto(coluna));
}

// One line of the suite's part of RUBRICA, compared in the file's order:
// item, year, name, type; equal lines are one.
struct ItemRubrica {
    // The order of these members is the order of the file: the defaulted comparison goes through
    // them from left to right, and the set uses it both to sort and to drop duplicates. Moving one
    // changes the output.
    TextoOrdenado CATEC, ANO, NOME, TIPO_CAT;
    friend auto operator<=>(const ItemRubrica &, const ItemRubrica &) = default;
    friend bool operator==(const ItemRubrica &, const ItemRubrica &) = default;
};

// Each valid item at its own breakdown, and once per year of the
// commitments that use it with the breakdown and sub-breakdown they carry;
// an item no commitment uses, once with the run's year. The commitments'
// classifications come from the pass BAL_DESP reads too.
std::set<ItemRubrica> itensRubrica(const ContextoPAD &ctx, ServicosPAD &exp)
{
    // Groups the commitments' classifications by item code so that each item finds its uses in one
    // lookup. The map holds pointers, not copies, so the list from EmpenhosDaExecucao must stay
    // alive and unchanged until the walk over TABCATEC ends.
    std::map<TextoOrdenado, std::vector<const ClassificacaoEmpenho *>> usos;
    for (const ClassificacaoEmpenho &c : EmpenhosDaExecucao(ctx, exp).classificacoes)
        usos[c.CATEC].push_back(&c);
    const TextoOrdenado semSubdesdobro = TextoOrdenado::valor(QStringLiteral("000000"));
    std::set<ItemRubrica> itens;
    // Positions of the columns in the SELECT below, counted from 0. The two lists must be changed
    // together, because rows are read by position and not by name.
    enum { C_CATEC, C_NOME, C_TIPO_CAT, C_CATEGORIA, C_GRUPO, C_MODALIDADE, C_ELEMENTO, C_DESDOBRO };
    exp.db().percorre(
        QStringLiteral("SELECT A.CATEC, A.NOME, A.TIPO_CAT, A.CATEGORIA, A.GRUPO, A.MODALIDADE, A.ELEMENTO, "
                       "A.DESDOBRO FROM TABCATEC A WHERE A.VALIDO = 'S'"),
        [&](const db::LinhaTipada &r) {
            // Category, group, modality and element joined in that order: "3", "3", "90" and "39"
            // give "339039". One NULL among them makes the whole prefix NULL, and so every code
            // built on it.
            TextoOrdenado classe = textoDe(r, C_CATEGORIA);
            for (int c : {int(C_GRUPO), int(C_MODALIDADE), int(C_ELEMENTO)})
                classe = junta(classe, textoDe(r, c));
            const TextoOrdenado desdobro = textoDe(r, C_DESDOBRO);
            // The item at its own breakdown: prefix "339039", breakdown "05" and six zeros give
            // "33903905000000".
            const TextoOrdenado propria = junta(junta(classe, desdobro), semSubdesdobro);
            const TextoOrdenado nome = textoDe(r, C_NOME), tipo = textoDe(r, C_TIPO_CAT);
            const auto u = usos.find(textoDe(r, C_CATEC));
            // The return leaves the callback for this row and not the walk, so the next item is
            // still read.
            if (u == usos.end()) {
                itens.insert({propria, TextoOrdenado::valor(QString::number(ctx.ano)), nome, tipo});
                return;
            }
            for (const ClassificacaoEmpenho *d : u->second) {
                // The item's own line is repeated for each year of use. Two commitments of the
                // same year give the same line, and the set keeps one of them.
                itens.insert({propria, d->ANO, nome, tipo});
                // Dots are taken out to leave the digits: "01.02.03" becomes "010203". A
                // commitment without a sub-breakdown gets the six zeros.
                const TextoOrdenado subdesdobro =
                    d->SUBDESDOBRO.nulo
                        ? semSubdesdobro
                        : TextoOrdenado::valor(QString(d->SUBDESDOBRO.texto).remove(QLatin1Char('.')));
                // A commitment without a breakdown falls back on the item's. When the
                // sub-breakdown is missing too, this line equals the one inserted above and adds
                // nothing to the set.
                itens.insert({junta(junta(classe, d->DESDOBRO.nulo ? desdobro : d->DESDOBRO), subdesdobro), d->ANO,
                              nome, tipo});
            }
        });
    return itens;
}

} // namespace

// --- Generators ------------------------------------------------------------------

void ORGAO(const ContextoPAD &ctx, ServicosPAD &exp)
{
    // No second choice here: a group without an executive keeps type 0 and lists its organs
    // without the test on units outside the chamber.
    const EntidadeReferencia ref = EntidadeReferenciaPAD(exp.db(), ctx, false);
    doisPassos(
        ctx, exp, QStringLiteral("ORGAO.TXT"), QStringLiteral("2.1. ORGÃO "), TabelaCodigo::Orgao,
        [](const LinhaCodigo &l) { return LinhaORGAO(l.value("ORGANO"), l.value("ORGCOD"), l.value("ORGNOME")); },
        ConsultaORGAO(ctx, ref.TIPO),
        [&ctx](const db::Registro &r) { return LinhaORGAO(QString::number(ctx.ano), r.texto("ORGAO"), r.texto("NOME")); });
}

void UNIORCAM(const ContextoPAD &ctx, ServicosPAD &exp)
{
    // Unlike ORGAO, another entity is accepted when the first lookup finds none, because its CNPJ
    // is written on each suite line as well as its type steering the query.
    const EntidadeReferencia ref = EntidadeReferenciaPAD(exp.db(), ctx, true);
    doisPassos(
        ctx, exp, QStringLiteral("UNIORCAM.TXT"), QStringLiteral("2.2. UNIDADE ORÇAMENTÁRIA"), TabelaCodigo::UnidOrcam,
        [](const LinhaCodigo &l) {
            return LinhaUNIORCAM(l.value("UNIANO"), l.value("UNICOD"), l.value("UNICODORC"), l.value("UNINOME"),
                                 l.value("UNIINDENT"), l.value("UNICNPJ"));
        },
        ConsultaUNIORCAM(ctx, ref.TIPO),
        [&ctx, &ref](const db::Registro &r) {
            return LinhaUNIORCAM(QString::number(ctx.ano), r.texto("ORGAO"), r.texto("UNIDADE"), r.texto("NOME"), r.texto("CODTCE"),
                                 ref.CGC);
        });
}

void FUNCAO(const ContextoPAD &ctx, ServicosPAD &exp)
{
    // Own rows bring their year in FUNCANO, while the suite's table has no year in the query and
    // its rows take the run's. SUBFUNC, PROGRAMA and PROJATIV work in the same way.
    doisPassos(
        ctx, exp, QStringLiteral("FUNCAO.TXT"), QStringLiteral("2.3. FUNÇÃO"), TabelaCodigo::Funcao,
        [](const LinhaCodigo &l) { return LinhaFUNCAO(l.value("FUNCANO"), l.value("FUNCCOD"), l.value("FUNCNOME")); },
        {QStringLiteral("SELECT DISTINCT A.FUNCAO, A.NOME FROM TABFUNCAO A ORDER BY A.FUNCAO"), {}},
        [&ctx](const db::Registro &r) { return LinhaFUNCAO(QString::number(ctx.ano), r.texto("FUNCAO"), r.texto("NOME")); });
}

void SUBFUNC(const ContextoPAD &ctx, ServicosPAD &exp)
{
    doisPassos(
        ctx, exp, QStringLiteral("SUBFUNC.TXT"), QStringLiteral("2.4. SUB FUNÇÃO"), TabelaCodigo::SubFuncao,
        [](const LinhaCodigo &l) {
            return LinhaSUBFUNC(l.value("SUBFUNCANO"), l.value("SUBFUNCCOD"), l.value("SUBFUNCNOME"));
        },
        {QStringLiteral("SELECT DISTINCT A.SUBFUNCAO, A.NOME FROM TABSUBFUNCAO A ORDER BY A.SUBFUNCAO"), {}},
        [&ctx](const db::Registro &r) { return LinhaSUBFUNC(QString::number(ctx.ano), r.texto("SUBFUNCAO"), r.texto("NOME")); });
}

void PROGRAMA(const ContextoPAD &ctx, ServicosPAD &exp)
{
    doisPassos(
        ctx, exp, QStringLiteral("PROGRAMA.TXT"), QStringLiteral("2.5. PROGRAMA"), TabelaCodigo::Programa,
        [](const LinhaCodigo &l) {
            return LinhaPROGRAMA(l.value("PROGANO"), l.value("PROGCOD"), l.value("PROGNOME"));
        },
        {QStringLiteral("SELECT DISTINCT A.PROGRAMA, A.NOME FROM TABPROGRAMA A ORDER BY 1"), {}},
        [&ctx](const db::Registro &r) { return LinhaPROGRAMA(QString::number(ctx.ano), r.texto("PROGRAMA"), r.texto("NOME")); });
}

void PROJATIV(const ContextoPAD &ctx, ServicosPAD &exp)
{
    doisPassos(
        ctx, exp, QStringLiteral("PROJATIV.TXT"), QStringLiteral("2.7. PROJETO ATIVIDADE"), TabelaCodigo::ProjAtiv,
        [](const LinhaCodigo &l) {
            return LinhaPROJATIV(l.value("PROJANO"), l.value("PROJCOD"), l.value("PROJNOME"), l.value("PROJINDENT"));
        },
        {QStringLiteral("SELECT DISTINCT A.PROJATIV, A.NOME, 2 AS TIPO FROM TABPROJATIV A ORDER BY 1"), {}},
        [&ctx](const db::Registro &r) {
            // TIPO is the constant 2 from the query, so each suite row gets the same identifier,
            // zero-filled to two columns. Own rows carry the one stored in PROJINDENT.
            return LinhaPROJATIV(QString::number(ctx.ano), r.texto("PROJATIV"), r.texto("NOME"), QString::number(r.inteiro("TIPO")));
        });
}

void RUBRICA(const ContextoPAD &ctx, ServicosPAD &exp)
{
    ArquivoPAD a = exp.abreArquivo(ctx, QStringLiteral("RUBRICA.txt"), QStringLiteral("2.8. RUBRICA "));
    for (const LinhaCodigo &l : CarregaTabela(exp.db(), TabelaCodigo::Rubrica, ctx.escopo))
        a.registroProprio(LinhaRUBRICA(l.value("RUBRANO"), l.value("RUBRCOD"), l.value("RUBRNOME"),
                                       l.value("RUBRTPNIVEL"), l.value("RUBRNUMNIVEL")));
    // The set is complete before anything of the suite is written, as its size, after duplicates
    // are merged, is the number to announce.
    const std::set<ItemRubrica> itens = itensRubrica(ctx, exp);
    if (!itens.empty()) {
        a.registros(static_cast<int>(itens.size()));
        // The set's order is the record order. The level is worked out from the full item code,
        // before LinhaRUBRICA adds the leading "0".
        for (const ItemRubrica &i : itens)
            a.registro(LinhaRUBRICA(i.ANO.texto, i.CATEC.texto, i.NOME.texto, i.TIPO_CAT.texto,
                                    NivelRubrica(i.CATEC.texto)));
    }
    a.fecha();
}

void RECURSO(const ContextoPAD &ctx, ServicosPAD &exp)
{
    ArquivoPAD a = exp.abreArquivo(ctx, QStringLiteral("RECURSO.txt"), QStringLiteral("2.9. RECURSO "));
    // This one setting decides both the query and how its rows are read below; the two branches
    // have different columns, so they must change together.
    const bool vinculo = ctx.parametros.FormaRecurso == FormaDoRecurso::Vinculo;
    const std::vector<db::Registro> linhas =
        vinculo ? exp.db().consulta(QStringLiteral("SELECT A.VINGRUPO, A.VINCODIGO, A.VINCODIGONOME, "
                                                "COALESCE(A.DETALHAMENTO, A.VINCODIGONOME) AS DETALHAMENTO "
                                                "FROM VINCODIGO A WHERE A.VINGRUPO < 10 "
                                                "ORDER BY A.VINGRUPO, A.VINCODIGO"))
                : exp.db().consulta(QStringLiteral("SELECT A.FONCODIGO, A.FONCODIGODESC FROM FONCODIGO A "
                                                "ORDER BY A.FONCODIGO"));
    // Announced even when the query returns nothing, unlike in doisPassos, where zero rows skip
    // the call.
    a.registros(static_cast<int>(linhas.size()));
    for (const db::Registro &r : linhas) {
        if (vinculo)
            a.registro(LinhaRECURSO(RecursoVinculo(r.texto("VINGRUPO"), r.texto("VINCODIGO")), r.texto("VINCODIGONOME"),
                                    r.texto("DETALHAMENTO")));
        else
            a.registro(LinhaRECURSO(r.texto("FONCODIGO"), r.texto("FONCODIGODESC"), r.texto("FONCODIGODESC")));
    }
    a.fecha();
}

void CREDOR(const ContextoPAD &ctx, ServicosPAD &exp)
{
    ArquivoPAD a = exp.abreArquivo(ctx, QStringLiteral("CREDOR.TXT"), QStringLiteral("2.10. CREDOR "));
    // Every supplier of the suite, not only the scope's, each once (the code
    // is the key), read in the order of the key's index as they come: no
    // sort and no list of them in memory.
    a.registros(static_cast<int>(exp.db().primeiro(QStringLiteral("SELECT COUNT(*) FROM DESFOR"))->inteiro(0)));
    // CASE swaps the type code: '02' is written as '01', and anything else, NULL included, as
    // '02'. The count above comes from the same table without a filter, so it covers the rows read
    // here.
    exp.db().paraCada(QStringLiteral(
        "SELECT CODIF, NOME, INSMF, INEST, INSCIM, CASE WHEN CODTIP = '02' THEN '01' ELSE '02' END AS CODTIP, "
        "ENDER, CEPCI, UF, CEP, TELEF, FAX FROM DESFOR ORDER BY CODIF"), [&](const db::Registro &r) {
        // The values must follow the 13 fields of LayoutCREDOR: these eleven columns, then the
        // constant, then the type. A new column has to be placed in both lists at the same
        // position.
        std::vector<ValorCampo> v;
        for (const char *coluna : {"CODIF", "NOME", "INSMF", "INEST", "INSCIM", "ENDER", "CEPCI", "UF", "CEP", "TELEF",
                                   "FAX"})
            v.emplace_back(r.texto(QLatin1String(coluna)));
        v.emplace_back(QStringLiteral("01"));
        v.emplace_back(r.texto("CODTIP"));
        const QString s = LayoutCREDOR().linha(v);
        a.registro(s);
    });
    a.fecha();
}

} // namespace qorva::pad
