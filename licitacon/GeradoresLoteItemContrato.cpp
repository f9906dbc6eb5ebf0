/*
 * Turns the lote-bound items of contracts into text records, one file with sums per lote and one
 * with single items. Each entry point opens its file, builds its statement and hands both to
 * escreve, which streams the rows, defers the record lines and then writes them out; the entry
 * point closes the file last. Both statements share one FROM and WHERE, so they cover the same
 * contracts, and both records start from the same seven key fields. Columns are read by alias, so
 * an alias renamed in a statement must be renamed in the record builders too.
 */
#include "GeradoresLoteItemContrato.h"

#include "ItensLicitaCon.h"
#include "TabelasLicitaCon.h"
#include "ServicosLicitaCon.h"
#include "funcoes.h"

namespace qorva::licitacon {

namespace {

// Sources and conditions shared by both statements. Only contract items with
// a lote count, so the items join as an inner join.
db::Sql origemECondicoes(const ContextoLicitaCon &ctx)
{
    // The end date is bound to the placeholder, not written into the text. A contract with a null
    // VIGENI or DTASSI fails its comparison and drops out.
    return db::Sql(QStringLiteral(" FROM CONTRATOS a"
                                  " INNER JOIN CADLICITACAO x ON x.NLICITACAO = a.NUMLIC"
                                  " INNER JOIN CADLIC z ON z.NUMLIC = x.NUMLIC"
                                  " INNER JOIN CONTRATOSITEMLICIT c ON c.CONTRATO = a.CODIGO"
                                  " WHERE c.LOTELIC IS NOT NULL AND EXTRACT(YEAR FROM a.VIGENI) > 2015 AND "
                                  "(a.DTASSI <= ?) AND "),
                   {ctx.DtFim}) +
           CondicaoEventoComDocumentoContrato(QStringLiteral("a.CODIGO")) + QStringLiteral(" AND ") +
           CondicaoNaoEnviado(QStringLiteral("a")) + ctx.FILTRO_EMPRESA.sobre(QStringLiteral("a"));
}

QString valor(const db::Registro &r, const char *coluna) { return FormataDecimal(r.decimal(QLatin1String(coluna)), 2); }

// A whole-number field: "0" when empty; a code that is not a number is kept
// as typed rather than stopping the run.
QString inteiro(const db::Registro &r, const char *coluna)
{
    const QString t = r.texto(QLatin1String(coluna)).trimmed();
    if (t.isEmpty())
        return QStringLiteral("0");
    bool ok = false;
    // Conversion also removes leading zeros: 0012 comes out as 12. A text such as 12A, or a number
    // too long for 64 bits, fails and returns trimmed.
    const qint64 n = t.toLongLong(&ok);
    return ok ? QString::number(n) : t;
}

// Fields 1 to 7, shared by both records.
QStringList chave(const db::Registro &r)
{
    auto t = [&](const char *coluna) { return r.texto(QLatin1String(coluna)); };
    // The order here is the field order of both records; callers only append, so a field inserted
    // here shifts the later ones in both files.
    return {inteiro(r, "NR_LICITACAO"),  t("ANO_LICITACAO"),        t("CD_TIPO_MODALIDADE"),
            t("NR_CONTRATO").trimmed(),  t("ANO_CONTRATO").trimmed(), CompletaBranco(1, t("TP_INSTRUMENTO")),
            inteiro(r, "NR_LOTE")};
}

// The statement is read once, row by row; the records wait in the file's
// temporary store until the header can carry their count.
void escreve(ArquivoLicitaCon &a, ServicosLicitaCon &servicos, const db::Sql &c, bool item)
{
    servicos.db().paraCada(c, [&](const db::Registro &r) {
        // A missing item number is reported but does not drop the row. The 08 of the code is the
        // number's place in the record.
        if (item && r.texto(QStringLiteral("NR_ITEM")).trimmed().isEmpty())
            a.GravaErro(QStringLiteral("ICON08"),
                        QStringLiteral("CONTRATO: ") + r.texto(QStringLiteral("NR_CONTRATO")) + QStringLiteral("/") +
                            r.texto(QStringLiteral("ANO_CONTRATO")),
                        QStringLiteral("Número do Item não Informado."),
                        QStringLiteral("INFORME NO MODULO COMPRAS MENU 04.LICITAÇÕES > 04.11.CADASTRO DE CONTRATOS > "
                                       "ABA: ITENS LIC. > IMPORTE OS ITENS DE LICITAÇÃO"));
        a.adia(item ? LinhaITEM_CON(r) : LinhaLOTE_CON(r));
    });
    a.escreveAdiados();
}

} // namespace

db::Sql ConsultaLOTE_CON(const ContextoLicitaCon &ctx)
{
    // Positions count the select list from 1: 6 is the modality, 2 and 1 the procurement's year
    // and number, 5 and 4 the contract's. VL_LOTE, the eighth column, stays out of the grouping.
    return QStringLiteral("SELECT z.NUMPRO AS NR_LICITACAO, z.ANO AS ANO_LICITACAO, "
                          "COALESCE(c.LOTELIC, '0') AS NR_LOTE, ") +
           ctx.parametros.CampoContrato + QStringLiteral(" AS NR_CONTRATO, a.ANO AS ANO_CONTRATO, ") +
           ModalidadeSql(QStringLiteral("z.ESPECIETCE")) +
           QStringLiteral(" AS CD_TIPO_MODALIDADE, a.INSTRUMENTO AS TP_INSTRUMENTO, SUM(c.VLTOTAL) AS VL_LOTE") +
           origemECondicoes(ctx) + QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7") +
           db::ordemPorPosicoes({6, 2, 1, 5, 4}, 7);
}

db::Sql ConsultaITEM_CON(const ContextoLicitaCon &ctx)
{
    // DISTINCT folds rows equal in all fourteen columns into one. The modality stands eleventh
    // here, hence the different first sort position. OBRA is selected only for the choice in
    // LinhaITEM_CON.
    return QStringLiteral("SELECT DISTINCT z.NUMPRO AS NR_LICITACAO, z.ANO AS ANO_LICITACAO, z.OBRA, ") +
           ctx.parametros.CampoContrato +
           QStringLiteral(" AS NR_CONTRATO, a.ANO AS ANO_CONTRATO, c.ITEM AS NR_ITEM, "
                          "COALESCE(c.LOTELIC, '0') AS NR_LOTE, c.QTD AS QT_ITENS, c.VLUNIT AS VL_ITEM, "
                          "c.VLTOTAL AS VL_TOTAL_ITEM, ") +
           ModalidadeSql(QStringLiteral("z.ESPECIETCE")) +
           QStringLiteral(" AS CD_TIPO_MODALIDADE, a.INSTRUMENTO AS TP_INSTRUMENTO, c.PERC_BDI AS PC_BDI, "
                          "c.PERC_ENCSOC AS PC_ENCARGOS_SOCIAIS") +
           origemECondicoes(ctx) + db::ordemPorPosicoes({11, 2, 1, 5, 4}, 14);
}

QString LinhaLOTE_CON(const db::Registro &r)
{
    return LinhaLicitaCon(chave(r) << valor(r, "VL_LOTE"));
}

QString LinhaITEM_CON(const db::Registro &r)
{
    const bool obra = r.texto(QStringLiteral("OBRA")) == QLatin1String("S");
    QStringList c = chave(r);
    // The two percentages are given only for works; otherwise both stay as empty fields, so the
    // record has thirteen fields either way.
    c << inteiro(r, "NR_ITEM") << valor(r, "QT_ITENS") << valor(r, "VL_ITEM") << valor(r, "VL_TOTAL_ITEM")
      << (obra ? valor(r, "PC_BDI") : QString()) << (obra ? valor(r, "PC_ENCARGOS_SOCIAIS") : QString());
    return LinhaLicitaCon(c);
}

void GeraLoteCon(const ContextoLicitaCon &ctx, ServicosLicitaCon &servicos)
{
    ArquivoLicitaCon a = servicos.abreArquivo(*ItemLicitaConPorNome(QStringLiteral("GeraLoteCon")));
    escreve(a, servicos, ConsultaLOTE_CON(ctx), false);
    a.fecha();
}

void GeraItemCon(const ContextoLicitaCon &ctx, ServicosLicitaCon &servicos)
{
    ArquivoLicitaCon a = servicos.abreArquivo(*ItemLicitaConPorNome(QStringLiteral("GeraItemCon")));
    escreve(a, servicos, ConsultaITEM_CON(ctx), true);
    a.fecha();
}

} // namespace qorva::licitacon
