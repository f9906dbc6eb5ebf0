/*
 * Checks the period request of a simple annex and works out the health and education annexes from
 * it. valida turns a request into a ContextoAnexo with its dates filled; the Calcula functions
 * take their parameters from it, load revenue, sources and spending with three shared readers and
 * then derive the totals in sequence. The text passed as anexo tells the statements which annex
 * they serve. deducoesEnsino holds the arithmetic common to both education annexes, so a change
 * there alters both.
 */
#include "AnexosConstitucionais.h"

#include "Banco.h"
#include "SqlRelatorios.h"

namespace qorva::relatorios {

ParametrosAnexo PeriodoDoAnexo(const QString &entidade, const QDate &dtIni, const QDate &dtFim, int ano)
{
    // Each end is filled by itself: with year 2024 and only a start of 10 March, the period runs
    // from 10 March to 31 December.
    return {entidade.trimmed(), dtIni.isValid() ? dtIni : QDate(ano, 1, 1),
            dtFim.isValid() ? dtFim : QDate(ano, 12, 31), ano};
}

std::optional<ErroPeriodo> ConferePeriodo(const QDate &dtIni, const QDate &dtFim, int ano)
{
    auto texto = [](const QDate &d) { return d.toString(QStringLiteral("dd/MM/yyyy")); };
    const QDate primeiro(ano, 1, 1), ultimo(ano, 12, 31);
    // The start is checked before the end, so when both lie outside the year the refusal names the
    // start.
    for (const bool noFim : {false, true}) {
        const QDate d = noFim ? dtFim : dtIni;
        if (d.isValid() && (d < primeiro || d > ultimo))
            return ErroPeriodo{noFim, QStringLiteral("A data \"%1\" (%2) está fora do exercício de %3.\r"
                                                     "Informe uma data de %4 a %5.")
                                          .arg(noFim ? QStringLiteral("Até:") : QStringLiteral("De:"), texto(d),
                                               QString::number(ano), texto(primeiro), texto(ultimo))};
    }
    // Compared after filling. Typed dates are known to lie within the year by now, so a blank end
    // cannot cause this refusal; it takes two typed dates in the wrong order.
    const ParametrosAnexo p = PeriodoDoAnexo({}, dtIni, dtFim, ano);
    if (p.dtIni > p.dtFim)
        return ErroPeriodo{false, QStringLiteral("A data \"De:\" (%1) é posterior à data \"Até:\" (%2).")
                                                .arg(texto(p.dtIni), texto(p.dtFim))};
    return std::nullopt;
}

QString TextoPeriodo(const QDate &dtIni, const QDate &dtFim)
{
    return QStringLiteral("Período de ") + dtIni.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" a ") +
           dtFim.toString(QStringLiteral("dd/MM/yyyy"));
}

Recusavel<ContextoAnexo> valida(db::Conexao &conexao, const PedidoAnexo &pedido)
{
    using R = Recusavel<ContextoAnexo>;
    // A code typed with a sign is no code: the same refusal as any other text.
    if (pedido.entidade && *pedido.entidade < 0)
        return R::recusa(kCodigoEntidadeInvalido, kCampoEntidade);
    // Checked before the entity lookup, so a refused request causes no query.
    if (const auto erro = ConferePeriodo(pedido.dtIni, pedido.dtFim, pedido.ano))
        return R::recusa(erro->mensagem, erro->noFim ? kCampoFim : kCampoInicio);
    const QString codigo = pedido.entidade ? QString::number(*pedido.entidade) : QString();
    EntidadeAnexo entidade;
    // A code that is not registered is no refusal: the entity stays empty, while the parameters
    // still carry the code.
    if (pedido.entidade)
        entidade = BuscaEntidade(conexao, *pedido.entidade).value_or(EntidadeAnexo{});
    return ContextoAnexo(pedido, PeriodoDoAnexo(codigo, pedido.dtIni, pedido.dtFim, pedido.ano), std::move(entidade));
}

bool CodigoEntidadeValido(const QString &entidade)
{
    const QString codigo = entidade.trimmed();
    if (codigo.isEmpty())
        return true;
    // isDigit also accepts digits of other scripts, hence the ASCII test. A sign, a point or an
    // inner blank fails here too.
    for (const QChar c : codigo)
        if (!c.isDigit() || c.unicode() > 127)
            return false;
    bool ok = false;
    // Digits alone are not enough: 9223372036854775808 is one above the largest qint64, so the
    // conversion fails and the code is refused.
    codigo.toLongLong(&ok);
    return ok;
}

Decimal PercentualSobre(const Decimal &valor, const Decimal &base)
{
    if (base.zero())
        return Decimal::deInteiro(0);
    // Multiplied by 100 before dividing, so the rounding falls on the percentage itself: 2 over 3
    // gives 66.67.
    return (valor * Decimal::deInteiro(100)).dividido(base, 2, Arredondamento::MetadeLongeDoZero);
}

BaseReceitaAnexo LeBaseReceita(db::Conexao &db, const ParametrosAnexo &p, const QString &anexo)
{
    BaseReceitaAnexo b;
    for (const db::Registro &r : db.consulta(getSQLReceita_Anexos(p.ano, p.entidade, p.dtIni, p.dtFim, anexo))) {
        LinhaReceitaAnexo l{static_cast<int>(r.inteiro("TIPO")), r.texto("CODRE").trimmed(),
                            r.texto("NOMRE").trimmed(),       r.texto("N2").trimmed(),
                            r.texto("NOME2").trimmed(),       r.texto("FONCODIGO").trimmed(),
                            r.decimal("TOTALREC"),           r.decimal("PERC")};
        // Both sums must be taken before the row is moved. They include every row, deductions too,
        // with the sign the statement returned.
        b.subtotal += l.totalrec;
        b.parcela += l.perc;
        b.linhas.push_back(std::move(l));
    }
    return b;
}

ReceitaFonteAnexo LeReceitaFonte(db::Conexao &db, const ParametrosAnexo &p, const QString &anexo)
{
    ReceitaFonteAnexo f;
    for (const db::Registro &r : db.consulta(getSQLReceitaFonte_Anexos(p.ano, p.entidade, p.dtIni, p.dtFim, anexo))) {
        LinhaFonteAnexo l{static_cast<int>(r.inteiro("TIPO")), r.texto("N2").trimmed(), r.texto("NOME2").trimmed(),
                          r.texto("FONCODIGO").trimmed(), r.decimal("TOTALREC")};
        f.total += l.totalrec;
        f.linhas.push_back(std::move(l));
    }
    return f;
}

DespesaAnexo LeDespesa(db::Conexao &db, const ParametrosAnexo &p, const QString &anexo)
{
    DespesaAnexo d;
    for (const db::Registro &r : db.consulta(getSQLDespesa_Anexos(p.entidade, p.dtIni, p.dtFim, anexo))) {
        LinhaDespesaAnexo l{r.texto("FONCODIGO").trimmed(), r.texto("SUBFUNCAO").trimmed(), r.decimal("VALORLIQ")};
        // Summed from the same rows that are listed, so the total agrees with the lines.
        d.total += l.valorliq;
        d.linhas.push_back(std::move(l));
    }
    return d;
}

namespace {

// The one amount of a one-row statement; 0 without a row or with a null.
Decimal valorUnico(db::Conexao &db, const db::Sql &sql)
{
    // Reads the first column by position, so the statement must put its amount there.
    const auto r = db.primeiro(sql);
    return r ? r->decimal(0) : Decimal::deInteiro(0);
}

DeducoesEnsino deducoesEnsino(db::Conexao &db, const ParametrosAnexo &p, const QString &anexo,
                              const Decimal &subtotalI, const Decimal &base)
{
    DeducoesEnsino d;
    d.retornoFundeb = valorUnico(db, getSQLRetornoFUNDEB(p.entidade, p.dtIni, p.dtFim));
    d.despLiqRendim = valorUnico(db, getSQLDespesaLiqComRendimentos(p.entidade, p.dtIni, p.dtFim, anexo));
    // A return of exactly 0 takes the label of the gain.
    d.rotuloFundeb = d.retornoFundeb.negativo() ? kRotuloPerdaFundeb : kRotuloPlusFundeb;
    // A gain lowers what was spent from the annex's own revenue, a loss raises it.
    d.linhaFundeb = -d.retornoFundeb;
    // From a subtotalI of 1000, a return of 300 gives 700 and a return of -200 gives 1200. The
    // yields' spending arrives negative and is therefore added: 700 and -50 give 650.
    d.subtotalII = subtotalI - d.retornoFundeb;
    d.subtotalIII = d.subtotalII + d.despLiqRendim;
    d.valorAplicado = d.subtotalIII;
    d.percentual = PercentualSobre(d.valorAplicado, base);
    return d;
}

} // namespace

db::Sql SqlGastosAposentadorias(const ParametrosAnexo &p)
{
    // CFPRO_ANT wins over the budget row's classification when it is not null: characters 1 and 2
    // are compared as the function, 4 to 6 as the subfunction. A null CPECULIAR counts as '000',
    // because comparing null with '502' would drop the row. The fragments are joined in the order
    // of their marks, the entity filter before the two dates.
    return db::Sql(QStringLiteral(
               "SELECT   SUM(A.VADEM) * -1 AS VALORLIQ FROM VIEWLIQ A INNER JOIN DESPES C ON C.PKEMP = A.PKEMP "
               "INNER JOIN DESDIS B ON B.FICHA = C.FICHA LEFT JOIN TABSUBFUNCAO D ON D.SUBFUNCAO = "
               "COALESCE(SUBSTRING(C.CFPRO_ANT FROM 4 FOR 3), B.SUBFUNCAO) "
               "WHERE COALESCE(C.CPECULIAR, '000') <> '502'   AND ((B.EXTRA = 'N') OR (B.BALCO LIKE '3211%')) ")) +
           getFiltroEntidade(QStringLiteral("B"), p.entidade) +
           db::Sql(QStringLiteral("  AND A.DATAE BETWEEN ? AND ? "), {p.dtIni, p.dtFim}) +
           "  AND COALESCE(C.FRC, B.FONCODIGO) = '0040' " +
           "  AND COALESCE(SUBSTRING(C.CFPRO_ANT FROM 1 FOR 2), B.FUNCAO) = '10' " +
           getFiltroGastosComAposentadorias();
}

AnexoSaude CalculaAnexoSaude(const ContextoAnexo &ctx, const ServicosAnexo &servicos)
{
    db::Conexao &db = servicos.conexao;
    const ParametrosAnexo &p = ctx.parametros();
    const QString s = QStringLiteral("S");
    AnexoSaude a;
    a.receita = LeBaseReceita(db, p, s);
    a.receitaFonte = LeReceitaFonte(db, p, s);
    a.despesa = LeDespesa(db, p, s);
    a.gastosAposen = valorUnico(db, SqlGastosAposentadorias(p));
    a.despLiqRendiASPS = valorUnico(db, getSQLDespesaLiqComRendimentos(p.entidade, p.dtIni, p.dtFim, s));
    // The two amounts added here and below are already negative: 1000 with -100 gives 900, and
    // with -50 more gives 850.
    a.subtotalII = a.despesa.total + a.gastosAposen;
    a.subtotalIII = a.subtotalII + a.despLiqRendiASPS;
    a.valorAplicado = a.subtotalIII;
    // Over the whole revenue base, not over its 15 %.
    a.percentual = PercentualSobre(a.valorAplicado, a.receita.subtotal);
    return a;
}

AnexoEnsino1 CalculaAnexoEnsino1(const ContextoAnexo &ctx, const ServicosAnexo &servicos)
{
    db::Conexao &db = servicos.conexao;
    const ParametrosAnexo &p = ctx.parametros();
    const QString e = QStringLiteral("E");
    AnexoEnsino1 a;
    a.receita = LeBaseReceita(db, p, e);
    a.receitaFonte = LeReceitaFonte(db, p, e);
    a.despesa = LeDespesa(db, p, e);
    // The readings above must come first: the spending total is where the deductions start, and
    // the revenue subtotal is the base of the percentage.
    a.deducoes = deducoesEnsino(db, p, e, a.despesa.total, a.receita.subtotal);
    return a;
}

AnexoEnsino2 CalculaAnexoEnsino2(const ContextoAnexo &ctx, const ServicosAnexo &servicos)
{
    db::Conexao &db = servicos.conexao;
    const ParametrosAnexo &p = ctx.parametros();
    // Asked first, as its opening may tell the user something before the run.
    db::Conexao *anterior = servicos.anterior ? servicos.anterior() : nullptr;
    const QString f = QStringLiteral("F");
    AnexoEnsino2 a;
    a.receita = LeBaseReceita(db, p, f);
    a.receitaFonte = LeReceitaFonte(db, p, f);
    a.despesa = LeDespesa(db, p, f);
    a.deducoes = deducoesEnsino(db, p, f, a.despesa.total, a.receita.subtotal);

    // The F60 block has its own revenue and spending and does not enter the deductions above.
    a.receita60 = LeBaseReceita(db, p, QStringLiteral("F60"));
    a.despesa60 = LeDespesa(db, p, QStringLiteral("F60"));
    a.percentual60 = PercentualSobre(a.despesa60.total, a.receita60.subtotal);

    a.anoAnterior = p.ano - 1;
    if (anterior) {
        // The previous year's own connection: the current one is never pointed elsewhere.
        const QDate ini(a.anoAnterior, 1, 1), fim(a.anoAnterior, 12, 31);
        // Only a gain is carried over: a return of -300 counts as 0, one of 900 as 900.
        const Decimal retorno = valorUnico(*anterior, getSQLRetornoFUNDEB(p.entidade, ini, fim));
        a.retornoFundebAnt = retorno > Decimal::deInteiro(0) ? retorno : Decimal::deInteiro(0);
        a.despLiqRendimAnt =
            valorUnico(*anterior, getSQLDespesaLiqComRendimentos(p.entidade, ini, fim, QStringLiteral("F")));
    }
    // The sign is turned back: yields spending of -100 counts as 100, and with a plus of 900 total
    // VI is 1000 and limite 50.
    a.rendimentosAnt = -a.despLiqRendimAnt;
    a.plusAnt = a.retornoFundebAnt;
    a.totalVI = a.rendimentosAnt + a.plusAnt;
    a.limite = a.totalVI * Decimal(5, 2); // exact: four places at most

    a.despesaSuperavit = LeDespesa(db, p, QStringLiteral("F60_1"));
    return a;
}

} // namespace qorva::relatorios
