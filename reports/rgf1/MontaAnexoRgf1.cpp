/*
 * Builds the rows of the personnel-expenditure annex and the SQL that fetches their figures.
 * ModeloRgf1 forwards to the functions of its model, and ContextoDoMes derives the filters that
 * follow from the closing month. InstrucaoPadrao joins ParteMeses, the VIEWLIQ amounts by month,
 * with ParteRestos, the yearly balance of commitments over those amounts, both driven by one
 * ConsultaPadrao. The element lists further down feed the common filters of 2020 and 2021 and the
 * listing of retornaRgfFiltro. Run-time values travel as bound parameters, so pieces of SQL must
 * be joined in the order of their placeholders.
 */
#include "MontaAnexoRgf1.h"
#include "AnexoRcl.h"
#include "SomasAgrupadas.h"

#include <QStringList>

#include <algorithm>
#include <stdexcept>

namespace qorva::rgf1 {

using anexo::Condicao;
using anexo::Like;
using anexo::Papel;
using rcl::Layout;

// ---- Context -----------------------------------------------------------------

db::Sql FiltroEmpresa::em(const QString &alias) const
{
    // Each fragment starts with AND and ends with a space, so it can be appended to a WHERE clause
    // that already has a condition. Todas adds nothing, which leaves the query open to the rows of
    // all entities.
    switch (tipo) {
    case Tipo::Todas:
        return {};
    case Tipo::NaoLegislativo:
        return QStringLiteral("AND %1.EMPRESA not in (select Z.EMPRESA from TABEMPRESA Z where Z.TIPO = 2) ").arg(alias);
    case Tipo::Legislativo:
        return QStringLiteral("AND %1.EMPRESA in (select Z.EMPRESA from TABEMPRESA Z where Z.TIPO = 2) ").arg(alias);
    case Tipo::Unidade: {
        bool ok = false;
        // A numeric unit is bound as a number and anything else as the original text: " 12 "
        // becomes 12, while "A1" stays text. Binding keeps the user's value out of the SQL string.
        const qint64 n = unidade.trimmed().toLongLong(&ok);
        db::Valor v = ok ? db::Valor(n) : db::Valor(unidade);
        return db::Sql(QStringLiteral("AND %1.EMPRESA = ? ").arg(alias), {v});
    }
    case Tipo::Previdencia:
        return QStringLiteral("AND %1.EMPRESA IN (SELECT Z.EMPRESA FROM TABEMPRESA Z WHERE Z.TIPO = 8) ").arg(alias);
    }
    // Reached when tipo holds none of the values above; like Todas, it restricts nothing.
    return {};
}

db::Sql ListaVinculos::em(const QString &alias) const
{
    // Group and code are joined into one text because the list is compared with the whole account,
    // not with its two columns.
    return rcl::CondicaoVinculos(contas, QStringLiteral("(%1.VINGRUPO||%1.VINCODIGO)").arg(alias));
}

// For April 2021 the window runs from May 2020 to April 2021: MESES_ANO_ANTERIOR is 5,
// FILTRO_RESTOS 2020 and FILTRO_EXTRA true. For December 2021 they are 13, 2021 and false. The 13
// means that no month of the previous year belongs to the window, and filtroComum tests for
// exactly that value. mes is not checked here, and the entity and its filter keep their defaults
// until the caller sets them.
ContextoMontagem ContextoDoMes(int ano, const QString &uf, rcl::Layout layout, int mes)
{
    ContextoMontagem c;
    c.RGF_ANO = ano;
    c.RGF_UF = uf;
    c.RGF_LAYOUT_STN = layout;
    c.MES = mes;
    c.MESES_ANO_ANTERIOR = mes + 1;
    const bool dezembro = mes == 12;
    c.FILTRO_RESTOS = dezembro ? ano : ano - 1;
    c.FILTRO_EXTRA = !dezembro;
    return c;
}

LinhasRgf1 ModeloRgf1::linhas(const ContextoMontagem &ctx) const
{
    // Same result as ModelosRgf1::SetLinhasRelatorio but without a search, so fnCatalogo must be
    // set, as ModeloDe leaves it.
    LinhasRgf1 linhas;
    for (const LinhaCatalogo &l : fnCatalogo())
        TDmMontaAnexoRgf1::AdicionaLinha(ctx, linhas, l);
    return linhas;
}

InstrucaoLinha ModeloRgf1::filtro(const ContextoMontagem &ctx, int codigoLinha, bool filtroAnoAtual, rcl::Passada passada,
                                  int mesReferencia) const
{
    rcl::ConfereMes(mesReferencia);
    return fnFiltro(ctx, codigoLinha, filtroAnoAtual, passada, mesReferencia);
}

LinhasLimites ModeloRgf1::linhasLimites() const
{
    LinhasLimites l;
    // A code of 0 means the catalogue lacks that line, so it is left out; otherwise the caller
    // would look for a row numbered 0. The four limit lines below are taken as they are, so a
    // model must have them all.
    for (int codigo : {codigos.rcl, codigos.emendasIndividuais, codigos.emendasBancada, codigos.rclAjustada})
        if (codigo)
            l.rcl.push_back(codigo);
    l.limites = {codigos.dtp, codigos.maximo, codigos.prudencial, codigos.alerta};
    return l;
}

using ColunasRgf1 = anexo::ColunasSoma<&LinhaRgf1::RNPROC>;

void ModeloRgf1::somas(LinhasRgf1 &linhas) const { anexo::AvaliaSomas(linhas, fnSomas(), ColunasRgf1{}); }

// ---- Rows and sums -------------------------------------------------------------

void TDmMontaAnexoRgf1::AdicionaLinha(const ContextoMontagem &ctx, LinhasRgf1 &linhas, const LinhaCatalogo &c)
{
    // The catalogue entry gives the row its shape, with month and year passed in for LinhaDe to
    // use. The fields below repeat the context on each row, so that a row identifies its own
    // report, entity, year and layout.
    LinhaRgf1 l = anexo::LinhaDe<LinhaRgf1>(c, ctx.MES, ctx.RGF_ANO);
    l.TIPO_RELATORIO = QString::fromUtf8(c.tipoRelatorio);
    l.MES = rcl::MesTexto(ctx.MES);
    l.ENTIDADE = ctx.ENTIDADE;
    l.TIPO_ENTIDADE = LetraFiltro(ctx.TipoEntidade);
    l.ANO = QString::number(ctx.RGF_ANO);
    l.LAYOUT_STN = rcl::LetraLayout(ctx.RGF_LAYOUT_STN);
    linhas.push_back(std::move(l));
}

void TDmMontaAnexoRgf1::SomaLinha(LinhasRgf1 &linhas, const QString &codigo, const QString &formula)
{
    // Evaluates a single formula into the row with this code, where ModeloRgf1::somas runs the
    // model's whole list.
    anexo::AvaliaFormula(linhas, codigo, formula, ColunasRgf1{});
}

QString TDmMontaAnexoRgf1::CADDESPESA(const QString &codigo, const QString &Layout, const QString &Exercicio)
{
    Q_UNUSED(Layout);
    bool ok = false;
    int exercicio = Exercicio.toInt(&ok);
    if (!ok)
        exercicio = 0;
    int c = codigo.toInt(&ok);
    if (!ok)
        c = -1;
    return exercicio == 2021 && c == 28 ? QStringLiteral("25") : codigo;
}

// ---- Standard line query -------------------------------------------------------

namespace {

// The commitment's CODLO_ANT wins over the allocation's unit when it is filled. The LEFT JOIN
// keeps commitments whose unit is not registered. Alias TU exists only when c.unidadePaga is set,
// so a condition that names TU depends on that flag.
QString unidadePaga(const ConsultaPadrao &c, const QString &empenho, const QString &dotacao)
{
    return c.unidadePaga ? QStringLiteral(" LEFT JOIN TABUNIDADE TU ON TU.CODLO = coalesce(%1.CODLO_ANT, %2.CODLO)")
                               .arg(empenho, dotacao)
                         : QString();
}

// " AND (...) " of the line's element condition on one part's aliases.
QString elementoE(const ConsultaPadrao &c, const anexo::Aliases &a = {})
{
    // A filled uniao replaces c.elemento instead of adding to it. Its empty members are skipped,
    // and if all are empty the result is no restriction at all, not a return to c.elemento.
    if (c.uniao.empty())
        return anexo::RenderizaE(c.elemento, a);
    QStringList partes;
    for (const anexo::Condicao &u : c.uniao)
        if (!u.vazia())
            partes << anexo::Renderiza(u, a);
    if (partes.isEmpty())
        return {};
    return QStringLiteral(" AND (") + partes.join(QStringLiteral(" OR ")) + QStringLiteral(") ");
}

// " AND (" + previa + " AND " + element condition + ") " on one part.
db::Sql condicao(const ConsultaPadrao &c, ConsultaPadrao::Parte parte, const anexo::Aliases &a)
{
    // With a previa, c.elemento is the one element condition used and c.uniao is not looked at.
    // previa receives the part being built because the table aliases differ between the three.
    if (!c.previa)
        return elementoE(c, a);
    db::Sql s = QStringLiteral(" AND (") + c.previa(parte);
    // An empty element condition must not leave a dangling AND before the closing parenthesis.
    const QString e = anexo::Renderiza(c.elemento, a);
    if (!e.isEmpty())
        s += QStringLiteral(" AND ") + e;
    s += QStringLiteral(") ");
    return s;
}

} // namespace

db::Sql TDmMontaAnexoRgf1::ParteMeses(const ContextoMontagem &ctx, const ConsultaPadrao &c, const db::Sql &condicaoMes)
{
    // A filter set on the query itself takes precedence over the one of the context.
    const FiltroEmpresa &empresa = c.empresa ? *c.empresa : ctx.FILTRO_EMPRESA;
    const QString soma = QStringLiteral("CAST(SUM(A.VADEM) AS NUMERIC(14,2))");
    // The parentheses keep the sum and its deduction together as one column. The deduction sits in
    // the SELECT list, so its parameters come before those of the WHERE clause.
    db::Sql valor = c.somaEntreParenteses || !c.deducao.vazia()
                        ? QStringLiteral("(") + soma + c.deducao + QStringLiteral(")")
                        : db::Sql(soma);
    // The month comes out as two-digit text, so March is '03': it sorts correctly and shares a
    // column type with the 'RE' row of ParteRestos. EXTRA is fixed at 'N' here, while ParteRestos
    // binds the value chosen by ExtraRestos.
    db::Sql s = QStringLiteral("SELECT right('00'||EXTRACT(MONTH FROM A.DATAE),2) MES, ") + valor +
                QStringLiteral(" VALORMES FROM VIEWLIQ A INNER JOIN DESPES B ON B.PKEMP = A.PKEMP INNER JOIN DESDIS C "
                               "ON C.FICHA = B.FICHA INNER JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA") +
                unidadePaga(c, QStringLiteral("B"), QStringLiteral("C")) + QStringLiteral(" WHERE C.EXTRA = 'N'") +
                condicao(c, ConsultaPadrao::Parte::Meses, anexo::Aliases{}) + condicaoMes;
    s += empresa.em(QStringLiteral("C"));
    // The accrual condition applies to the monthly part alone; ParteRestos does not use
    // c.apuracao. GROUP BY 1 yields a row per month that has movement, so a month without any is
    // absent rather than zero.
    s += CondicaoApuracao(c.apuracao) + QStringLiteral(" GROUP BY 1 ");
    return s;
}

db::Sql TDmMontaAnexoRgf1::ParteRestos(const ContextoMontagem &ctx, const ConsultaPadrao &c)
{
    const QString extra = ExtraRestos(ctx, c);
    const FiltroEmpresa &empresa = c.empresa ? *c.empresa : ctx.FILTRO_EMPRESA;
    const qint64 restos = ctx.FILTRO_RESTOS;
    // Gives one row labelled 'RE': the amount committed in the year FILTRO_RESTOS less the VIEWLIQ
    // amount dated in that year, so 1000 against 800 gives 200. COALESCE matters in the subquery,
    // since a null there would turn the whole difference null. The outer sum has none, so with no
    // commitments VALORMES is null and the reader must cope with it.
    db::Sql s =
        QStringLiteral("SELECT 'RE' MES, CAST(SUM(A.VADEM) AS NUMERIC(14,2)) - (SELECT CAST(COALESCE(SUM(V.VADEM),0) "
                       "AS NUMERIC(14,2)) FROM VIEWLIQ V INNER JOIN DESPES Z ON Z.PKEMP = V.PKEMP INNER JOIN DESDIS Y "
                       "ON Y.FICHA = Z.FICHA INNER JOIN TABEMPRESA T ON T.EMPRESA = Y.EMPRESA") +
        unidadePaga(c, QStringLiteral("Z"), QStringLiteral("Y")) +
        db::Sql(QStringLiteral(" WHERE Y.EXTRA = ?"), {extra}) +
        condicao(c, ConsultaPadrao::Parte::Subconsulta, c.parteZ) +
        db::Sql(QStringLiteral(" AND EXTRACT(YEAR FROM V.DATAE) = ? "), {restos});
    s += empresa.em(QStringLiteral("Y"));
    s += QStringLiteral(") AS VALORMES FROM DESPES A INNER JOIN DESDIS C ON C.FICHA = A.FICHA INNER JOIN TABEMPRESA D "
                        "ON D.EMPRESA = C.EMPRESA") +
         unidadePaga(c, QStringLiteral("A"), QStringLiteral("C")) +
         db::Sql(QStringLiteral(" WHERE C.EXTRA = ?"), {extra}) +
         condicao(c, ConsultaPadrao::Parte::Externa, c.parteA) +
         db::Sql(QStringLiteral(" AND EXTRACT(YEAR FROM A.DATAE) = ? "), {restos});
    s += empresa.em(QStringLiteral("C"));
    return s;
}

// The leading AND and the closing space let the result go straight after the WHERE conditions of
// ParteMeses.
db::Sql TDmMontaAnexoRgf1::CondicaoMes(const QString &coluna, rcl::Passada passada, int mesReferencia)
{
    rcl::ConfereMes(mesReferencia);
    return QStringLiteral(" AND ") + rcl::ComparaMes(coluna, passada, mesReferencia) + QStringLiteral(" ");
}

InstrucaoLinha TDmMontaAnexoRgf1::InstrucaoPadrao(const ContextoMontagem &ctx, const ConsultaPadrao &c,
                                                  rcl::Passada passada, int mesReferencia)
{
    rcl::ConfereMes(mesReferencia);
    ExtraRestos(ctx, c);
    // Both parts return MES and VALORMES in that order, as UNION ALL requires. Each part ends with
    // a space, without which the next keyword would run into it. ORDER BY 1 sorts the months by
    // their two-digit text.
    InstrucaoLinha i = ParteMeses(ctx, c, CondicaoMes(QStringLiteral("A.DATAE"), passada, mesReferencia)) +
                       QStringLiteral("UNION ALL ") + ParteRestos(ctx, c) + QStringLiteral("ORDER BY 1");
    // The engine takes the figure of a standard statement from its grouped pass.
    i.agrupavel = Agrupavel(ctx, c, passada, mesReferencia);
    return i;
}

// ---- Common element conditions ---------------------------------------------------

namespace {

using Lista = std::vector<QString>;

// Takes the first list by value, so the shared constants stay unchanged. Repeated patterns are
// kept.
Lista operator+(Lista a, const Lista &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// clang-format off
const Lista kL1 = {
    "3.1.20%", "3.1.22%", "3.1.31%", "3.1.32%", "3.1.35%", "3.1.36%", "3.1.40%", "3.1.41%", "3.1.42%", "3.1.45%",
    "3.1.46%", "3.1.50%", "3.1.60%", "3.1.67%", "3.1.71%", "3.1.72%", "3.1.73%", "3.1.74%", "3.1.75%", "3.1.76%",
    "3.1.93%", "3.1.94%", "3.1.99%", "3.1.__.04%", "3.1.__.11%", "3.1.90.12%", "3.1.__.16%", "3.1.90.17%",
    "3.1.__.41%", "3.1.__.67%", "3.1.90.91.01%", "3.1.90.91.02%", "3.1.90.91.08%", "3.1.90.91.11%", "3.1.90.91.14%",
    "3.1.90.91.17%", "3.1.90.91.20%", "3.1.90.91.25%", "3.1.90.91.26%", "3.1.90.91.27%", "3.1.90.91.97%",
    "3.1.90.91.99%", "3.1.90.92.04%", "3.1.90.92.11%", "3.1.90.92.12%", "3.1.90.92.16%", "3.1.90.92.17%",
    "3.1.90.92.91%", "3.1.90.92.94%", "3.1.90.92.96%", "3.1.90.92.98%", "3.1.90.92.99%", "3.1.90.94.01%",
    "3.1.90.94.02%", "3.1.90.94.14%", "3.1.90.94.15%", "3.1.90.94.98%", "3.1.90.94.99%", "3.1.__.96%", "3.1.__.99%",
    "3.1.91.91.99%", "3.1.91.92.04%", "3.1.91.92.91%", "3.1.91.92.96%", "3.1.91.92.98%", "3.1.91.92.99%",
    "3.1.91.94.98%", "3.1.91.94.99%", "3.1.95.91%", "3.1.95.92%", "3.1.95.94%", "3.1.96.91%", "3.1.96.92%",
    "3.1.96.94%"};
const Lista kL2 = {
    "3.1.__.07%", "3.1.__.13%", "3.1.90.92.07%", "3.1.90.92.13%", "3.1.91.91.51%", "3.1.91.91.52%", "3.1.91.91.53%",
    "3.1.91.91.54%", "3.1.91.92.13%", "3.1.91.94.51%", "3.1.91.92.05%", "3.1.91.92.06%", "3.1.91.92.07%",
    "3.1.91.92.08%", "3.1.91.92.09%", "3.1.91.92.10%", "3.1.91.92.11%", "3.1.91.92.12%", "3.1.91.92.51%"};
const Lista kL4 = {
    "3.1.90.01%", "3.1.90.91.09%", "3.1.90.91.12%", "3.1.90.91.15%", "3.1.90.91.18%", "3.1.90.91.23%",
    "3.1.90.91.24%", "3.1.90.91.28%", "3.1.90.91.29%", "3.1.90.92.01%", "3.1.90.94.03%", "3.1.90.94.04%"};
const Lista kL5 = {
    "3.1.90.03%", "3.1.90.91.10%", "3.1.90.91.13%", "3.1.90.91.16%", "3.1.90.91.19%", "3.1.90.91.30%",
    "3.1.90.91.31%", "3.1.90.91.36%", "3.1.90.91.37%", "3.1.90.92.59%", "3.1.90.94.06%", "3.1.90.94.13%",
    "3.1.90.92.03%"};
const Lista kBeneficiosAtivos = {
    "3.1.90.05.01%", "3.1.90.05.03%", "3.1.90.04.04%", "3.1.90.05.09%", "3.1.90.05.10%", "3.1.90.92.05%"};
// Adds 3.1.90.05.98 and 3.1.90.05.99 to kBeneficiosAtivos. In the 2020 tables the previous column
// counts these two in code 3 and the current column counts them in code 6, so each column has them
// once. Move them in both lists together.
const Lista kBeneficiosAtivos2020Anterior = {
    "3.1.90.05.01%", "3.1.90.05.03%", "3.1.90.04.04%", "3.1.90.05.09%", "3.1.90.05.10%", "3.1.90.05.98%",
    "3.1.90.05.99%", "3.1.90.92.05%"};
const Lista kOutrosBeneficios4 = {"3.1.90.05.05%", "3.1.90.05.06%", "3.1.90.05.07%", "3.1.90.05.08%"};
// Built from the list above while the program starts, so it must stay below it.
const Lista kOutrosBeneficios6 = kOutrosBeneficios4 + Lista{"3.1.90.05.98%", "3.1.90.05.99%"};
// Matches no element, as their codes start with a digit. An empty condition would not do, since it
// adds no restriction and the line would sum everything.
const Lista kNada = {"-1%"};
const Lista kVinculados3 = {"3.1.90.01%", "3.1.90.03%", "3.1.90.05%"};
const Lista kVinculados4 = {"3.1.90.01%", "3.1.90.03%", "3.1.90.92.01%", "3.1.90.92.03%"};
const Lista kVinculados6 = {"3.1.90.01%", "3.1.90.03%", "3.1.90.05%", "3.1.90.92.01%", "3.1.90.92.03%", "3.1.90.92.05%"};
// Fits a source written as group, point and code: "1.410" matches, "10.410" does not.
const Lista kFontes = {"_.410%", "_.420%"};
// clang-format on

// The source restriction of a form: none, F (the allocation's source), or F
// for reference month 12 and FB (the commitment's source) otherwise.
enum class Fonte { Nenhuma, F, FouFB };

struct Forma {
    Condicao condicao;
    Fonte fonte = Fonte::Nenhuma;
};

// The source restriction is only recorded here; filtroComum adds it once the month is known.
Forma lista(const Lista &l, Fonte f = Fonte::Nenhuma) { return {anexo::Ou(Like(Papel::ElementoNacional, l)), f}; }

struct CodigoComum {
    int codigo;
    const char *seleciona;
    Forma atual2020, anterior2020, atual2021, anterior2021;
};

// Built on the first call and shared afterwards. The four forms of each entry go in the order
// current 2020, previous 2020, current 2021, previous 2021, and swapping two would still compile.
const std::vector<CodigoComum> &codigosComuns()
{
    // clang-format off
    static const std::vector<CodigoComum> v = {
        {1,  "pay and other personnel items",
             lista(kL1), lista(kL1), lista(kL1 + Lista{"3.3.90.04%"}), lista(kL1)},
        {2,  "employer contributions",
             lista(kL2), lista(kL2), lista(kL2), lista(kL2)},
        {3,  "social-security benefits of active staff",
             lista(kBeneficiosAtivos), lista(kBeneficiosAtivos2020Anterior), lista(kNada), lista(kBeneficiosAtivos)},
        {4,  "retirements",
             lista(kL4), lista(kL4), lista(kL4), lista(kL4)},
        {5,  "pensions",
             lista(kL5), lista(kL5), lista(kL5), lista(kL5)},
        {6,  "other social-security benefits",
             lista(kOutrosBeneficios6), lista(kOutrosBeneficios4), lista(kNada), lista(kOutrosBeneficios6)},
        {7,  "outsourcing contracts",
             lista({"3.3.__.34%", "3.3.90.92.34%"}), lista({"3.3.__.34%", "3.3.90.92.34%"}),
             lista({"3.3.__.34%", "3.3.90.92.34%"}), lista({"3.3.__.34%", "3.3.90.92.34%"})},
        {8,  "dismissal indemnities",
             lista({"3.1.__.94%"}), lista({"3.1.__.94%"}), lista({"3.1.__.94%"}), lista({"3.1.__.94%"})},
        {9,  "court decisions",
             lista({"3.1.__.91%"}), lista({"3.1.__.91%"}), lista({"3.1.__.91%"}), lista({"3.1.__.91%"})},
        {10, "previous-period expenditure",
             lista({"3.1.__.92%", "3.3.90.92.34%"}), lista({"3.1.__.92%"}),
             {Condicao{{Like(Papel::ElementoNacional, {"3.1.__.92%"}, {"3.1.90.92.01%", "3.1.90.92.03%"}),
                        Like(Papel::ElementoNacional, {"3.3.90.92.34%"})}, {}}},
             lista({"3.1.__.92%", "3.3.90.92.34%"})},
        {11, "inactive staff and pensioners paid from linked funds",
             lista(kVinculados6, Fonte::FouFB), lista(kVinculados3, Fonte::F), lista(kVinculados4, Fonte::F),
             lista(kVinculados6, Fonte::F)},
    };
    // clang-format on
    return v;
}

FiltroComum filtroComum(const ContextoMontagem &ctx, int codigo, bool atual, bool de2021)
{
    FiltroComum f;
    const auto &v = codigosComuns();
    const auto it = std::find_if(v.begin(), v.end(), [codigo](const CodigoComum &c) { return c.codigo == codigo; });
    // An unknown code gives an empty filter, without element condition or accrual date, and no
    // error; the caller must not take it for a line that selects nothing.
    if (it == v.end())
        return f;
    const Forma &forma = de2021 ? (atual ? it->atual2021 : it->anterior2021) : (atual ? it->atual2020 : it->anterior2020);
    // A copy, so the restrictions pushed below do not pile up in the shared table from call to
    // call.
    f.RGF_FILTRO_ELEMENTO = forma.condicao;
    // Relies on MESES_ANO_ANTERIOR as ContextoDoMes sets it: closing month plus one, so 13 is
    // December.
    const bool dezembro = ctx.MESES_ANO_ANTERIOR == 13;
    // FouFB is used by the current column of code 11 in 2020 alone: it tests the allocation's
    // source in December and the commitment's source in the other months.
    if (forma.fonte == Fonte::F || (forma.fonte == Fonte::FouFB && dezembro))
        f.RGF_FILTRO_ELEMENTO.restricoes.push_back(Like(Papel::FonteDotacao, kFontes));
    else if (forma.fonte == Fonte::FouFB)
        f.RGF_FILTRO_ELEMENTO.restricoes.push_back(Like(Papel::FonteEmpenho, kFontes));
    // Closing in April 2021 gives 2020-05-01, and closing in December 2021 gives 2021-01-01.
    // December needs its own branch, because month 13 would make an invalid QDate.
    if (codigo == 10) {
        // Previous-period expenditure counts only when accrued before the
        // first month of the twelve-month window.
        f.RGF_FILTRO_APURACAO = dezembro ? QDate(ctx.RGF_ANO, 1, 1) : QDate(ctx.RGF_ANO - 1, ctx.MESES_ANO_ANTERIOR, 1);
    }
    return f;
}

} // namespace

FiltroComum TDmMontaAnexoRgf1::filtrosComuns2020(const ContextoMontagem &ctx, int codigoLinha, bool filtroAnoAtual)
{
    return filtroComum(ctx, codigoLinha, filtroAnoAtual, false);
}

FiltroComum TDmMontaAnexoRgf1::filtrosComuns2021(const ContextoMontagem &ctx, int codigoLinha, bool filtroAnoAtual)
{
    return filtroComum(ctx, codigoLinha, filtroAnoAtual, true);
}

// ---- Listing of one month's personnel commitments ----------------------------------

db::Sql TDmMontaAnexoRgf1::retornaRgfFiltro(int ano, const QString &mes)
{
    // The listing uses these two tables without aliases, so the conditions must be rendered with
    // the full table names.
    anexo::Aliases a;
    a.empenho = QStringLiteral("DESPES");
    a.fonteDotacao = QStringLiteral("DESDIS");
    // Every personnel element, in the order of the annex's lines; the later
    // form repeats 3.3.90.92.34% before its linked-funds group.
    Lista todos = kL1 + kL2 + kBeneficiosAtivos2020Anterior + kL4 + kL5 + kOutrosBeneficios4 +
                  Lista{"3.3.__.34%", "3.3.90.92.34%", "3.1.__.94%", "3.1.__.91%", "3.1.__.92%"};
    if (ano != 2019)
        todos.push_back(QStringLiteral("3.3.90.92.34%"));
    const QString elementos = anexo::Renderiza(anexo::Ou(Like(Papel::ElementoNacional, todos)), a);
    const QString vinculados = anexo::Renderiza(
        anexo::Ou(Like(Papel::ElementoNacional, ano == 2019 ? kVinculados3 : kVinculados6), {Like(Papel::FonteDotacao, kFontes)}),
        a);
    // The LEFT JOINs keep a commitment that has no supplier, debt or bidding record; only the
    // allocation is required. The parentheses around the two element groups make the EXTRA and
    // month tests apply to both, since AND binds tighter than OR. The month is the one parameter,
    // attached through an empty piece of SQL at the end.
    return db::Sql(
               QStringLiteral(
                   "SELECT DESPES.*, (SELECT Z.ID_AD_REQ FROM AD_REQUISICAO Z WHERE Z.PK_AD_REQ = DESPES.PK_AD_REQ) AS "
                   "ID_AD_REQ, (MODLIC.DESCMOD||' '||DESPES.NUMLICMOD) AS LICMOD, DESDIS.CODLO, DESDIS.CFPRO, "
                   "DESDIS.PROJATIV, DESDIS.ACAO, DESDIS.EXTRA, DESDIS.EMPRESA, DESFOR.NOME, DESFOR.ENDER, DESFOR.CEP, "
                   "DESFOR.CEPCI, DESFOR.COMPL, DESFOR.INSMF, TABEMPRESA.NOME EMPRESANOME, "
                   "DESDIS.FONGRUPO||'.'||DESDIS.FONCODIGO AS FONTE, TABCATEC.NOME NCATEC, TABACAO.NOME NCFPRO, "
                   "FONGRUPO.FONGRUPODESC AS FONTE_NOME, CASE WHEN DESDIS.EXTRA='S' THEN EXTRA.DESCRICAO ELSE "
                   "TABUNIDADE.NOME END NCODLO, FONRO.DESCRICAO NFONRO, VG.VINGRUPONOME, VC.VINCODIGONOME, "
                   "right('000000'||NDIV,6)||'/'||ANODIV NRDIV, CADLICITACAO.CODMOD, CADLICITACAO.ANOMOD, "
                   "CADLICITACAO.MASCMOD, MODLIC.DESCMODLEI, MODLIC.DESCMOD, MODLIC.SIGLAMOD, MODLIC.MASCMOD AS "
                   "MASCMODLIC, FONTE_STN.NOME as FONTE_STN_NOME "
                   "FROM DESPES "
                   "INNER JOIN DESDIS ON DESDIS.FICHA = DESPES.FICHA "
                   "LEFT JOIN TABUNIDADE ON TABUNIDADE.CODLO = DESDIS.CODLO "
                   "LEFT JOIN EXTRA ON EXTRA.EXTRA = DESDIS.FICHA_EXTRA AND DESDIS.EMPRESA = EXTRA.EMPRESA "
                   "LEFT JOIN DESFOR ON DESFOR.CODIF = DESPES.CODIF "
                   "LEFT JOIN TABCATEC ON TABCATEC.CATEGORIA = DESPES.CATEGORIA AND TABCATEC.GRUPO = DESPES.GRUPO AND "
                   "TABCATEC.MODALIDADE = DESPES.MODALIDADE AND TABCATEC.ELEMENTO = DESPES.ELEMENTO AND "
                   "TABCATEC.DESDOBRO = DESPES.DESDOBRO "
                   "LEFT JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = DESDIS.EMPRESA "
                   "LEFT JOIN FONGRUPO ON FONGRUPO.FONGRUPO = DESDIS.FONGRUPO "
                   "LEFT JOIN FONRO ON FONRO.FONRO = DESPES.FONRO "
                   "LEFT JOIN TABACAO ON TABACAO.PROJATIV = DESDIS.PROJATIV AND TABACAO.ACAO = DESDIS.ACAO "
                   "LEFT JOIN VINGRUPO VG ON VG.VINGRUPO = DESPES.VINGRUPO "
                   "LEFT JOIN VINCODIGO VC ON VC.VINGRUPO = DESPES.VINGRUPO AND VC.VINCODIGO = DESPES.VINCODIGO "
                   "LEFT JOIN DIVIDA DV ON DV.PKDIV = DESPES.PKDIV "
                   "LEFT JOIN CADLICITACAO ON CADLICITACAO.NLICITACAO = DESPES.NUMLIC "
                   "LEFT JOIN MODLICANO ON MODLICANO.CODMOD = CADLICITACAO.CODMOD AND MODLICANO.EMPRESA = "
                   "CADLICITACAO.EMPRESA AND MODLICANO.ANOMOD = CADLICITACAO.ANOMOD "
                   "LEFT JOIN MODLIC ON MODLIC.CODMOD = MODLICANO.CODMOD "
                   "LEFT JOIN FONTE_STN ON FONTE_STN.FONTE_STN = COALESCE(DESDIS.FONTE_STN, DESPES.FONTE_STN) "
                   "WHERE (") +
               elementos + QStringLiteral(" OR ") + vinculados +
               QStringLiteral(") AND DESDIS.EXTRA = 'N' AND EXTRACT(MONTH FROM DESPES.DATAE) = ?")) +
           db::Sql(QString(), {mes});
}

} // namespace qorva::rgf1
