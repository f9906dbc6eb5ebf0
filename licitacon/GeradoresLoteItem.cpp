#include "GeradoresLoteItem.h"

#include "ItensLicitaCon.h"
#include "TabelasLicitaCon.h"
#include "TdmLicitacon.h"
#include "funcoes.h"

#include "AppError.h"

#include <QDataStream>
#include <QTemporaryFile>

#include <algorithm>
#include <optional>
#include <set>

namespace qorva::licitacon {

namespace {

enum class Ramo { GlobalSemLote, GlobalPorLote, PorItem };

bool formaItem(FormaSelecao forma) { return forma == FormaSelecao::ContagemItem || forma == FormaSelecao::DadosItem; }

// The estimated and awarded values are read with extra places: the awarded
// total of a global procurement or lote is spread over its item rows and
// summed back, and two places would lose cents on the way.
const QString kRateio = QStringLiteral("CAST(CFIM.VATOF AS NUMERIC(18,6))");

// One branch of the selection: its columns, sources and conditions.
db::Sql ramo(const ContextoLicitaCon &ctx, FormaSelecao forma, Ramo r, int largura)
{
    const bool dados = forma == FormaSelecao::DadosLote || forma == FormaSelecao::DadosItem;
    const bool item = formaItem(forma);
    const bool global = r != Ramo::PorItem;
    auto porRamo = [r](const QString &a, const QString &b, const QString &c) {
        return r == Ramo::GlobalSemLote ? a : r == Ramo::GlobalPorLote ? b : c;
    };

    // No DISTINCT here: the union of the branches removes repeated rows once.
    db::Sql s = QStringLiteral("SELECT L.NUMPRO AS NR_LICITACAO, L.ANO AS ANO_LICITACAO, L.PROCLIC, ") +
                ModalidadeSql(QStringLiteral("L.ESPECIETCE")) +
                QStringLiteral(
                    " AS CD_TIPO_MODALIDADE, "
                    "CASE WHEN COALESCE(S.ACEITO, 'S') = 'D' THEN 'D' WHEN COALESCE(S.ACEITO, 'S') = 'F' THEN 'F' "
                    "WHEN L.COMP = '7' THEN 'R' WHEN L.COMP = '6' THEN 'F' WHEN L.COMP = '5' THEN 'D' ELSE 'A' END "
                    "AS TP_RESULTADO_LOTE, ") +
                UltimoEventoLicitacao(QStringLiteral("Z"), QStringLiteral("TIPO_FASE"), QStringLiteral("INT")) +
                QStringLiteral(" AS FASE, I.ITEM, ");
    if (dados)
        s += QStringLiteral("F.CODIF, F.NOME, ") + TipoDocumentoSql(QStringLiteral("F")) +
             QStringLiteral(" AS TP_DOCUMENTO, F.AUDESP_NUMERO AS NR_DOCUMENTO, "
                            "TRIM(CASE L.MICROEMPRESA WHEN '0' THEN 'N' WHEN '1' THEN 'L' WHEN '2' THEN 'T' "
                            "ELSE '' END) AS TP_BENEFICIO_MICRO_EPP, ");
    s += porRamo(QStringLiteral("COALESCE(I.LOTELIC, '1')"), QStringLiteral("I.LOTELIC"),
                 QStringLiteral("CAST(COALESCE(S.ITEMP, I.ITEM) AS VARCHAR(10))")) +
         QStringLiteral(" AS NR_LOTE, ");
    const QString homologado =
        porRamo(kRateio + QStringLiteral(" / (SELECT COUNT(*) FROM CADPROLIC c WHERE c.NUMLIC = L.NUMLIC)"),
                kRateio + QStringLiteral(" / (SELECT COUNT(*) FROM CADPROLIC c WHERE c.NUMLIC = L.NUMLIC AND "
                                         "c.LOTELIC = I.LOTELIC)"),
                kRateio);
    const QString estreito = QStringLiteral(" AS VARCHAR(%1)) AS DS_ESTREITO, ").arg(largura);
    if (!item) {
        s += QStringLiteral("CAST(") +
             porRamo(QStringLiteral("COALESCE(LO.DESCR, 'Proposta para todos os itens')"), QStringLiteral("LO.DESCR"),
                     QStringLiteral("TRIM(COALESCE(P.DISC1, '') || ' ' || COALESCE(P.UNID1, ''))")) +
             estreito + QStringLiteral("I.VATOMED1 AS VL_ESTIMADO");
        if (dados)
            s += QStringLiteral(", ") + homologado + QStringLiteral(" AS VL_HOMOLOGADO, '") +
                 porRamo(QStringLiteral("G"), QStringLiteral("L"), QStringLiteral("I")) +
                 QStringLiteral("' AS TP_NIVEL_JULGAMENTO");
    } else {
        s += porRamo(QStringLiteral("COALESCE(I.LOTELIC, '1')"), QStringLiteral("I.LOTELIC"),
                     QStringLiteral("CAST(I.ITEM AS VARCHAR(10))")) +
             QStringLiteral(" AS NR_ITEM, ") +
             (global ? QStringLiteral("CAST('LOTE'") + estreito +
                           QStringLiteral("CAST('UN' AS VARCHAR(2)) AS SG_UNIDADE_MEDIDA, CAST('E' AS VARCHAR(1)) AS "
                                          "TP_ORCAMENTO, CAST(1 AS NUMERIC(15,4)) AS QT_ITENS, "
                                          "I.VATOMED1 AS VL_UNITARIO_ESTIMADO, ")
                     : QStringLiteral("CAST(SUBSTRING(P.DISC1 FROM 1 FOR 500)") + estreito +
                           QStringLiteral("U.SIGLA_TCE AS SG_UNIDADE_MEDIDA, "
                                          "CASE WHEN P.TIPOPRO = 'S' THEN 'S' ELSE 'M' END AS TP_ORCAMENTO, "
                                          "I.QUAN1 AS QT_ITENS, I.VAMED1 AS VL_UNITARIO_ESTIMADO, ")) +
             QStringLiteral("I.VATOMED1 AS VL_TOTAL_ESTIMADO, L.OBRA, L.DATAE AS DT_REF_VALOR_ESTIMADO, ") +
             NivelJulgamentoSql(QStringLiteral("L")) + QStringLiteral(" AS TP_NIVEL_JULGAMENTO");
        if (dados)
            s += QStringLiteral(", ") + homologado +
                 QStringLiteral(" AS VL_TOTAL_HOMOLOGADO, I.PERC_BDI AS PC_BDI_ESTIMADO, "
                                "CFIM.PERC_BDI AS PC_BDI_HOMOLOGADO, I.PERC_ENCSOC AS PC_ENCARGOS_SOCIAIS_ESTIMADO, "
                                "CFIM.PERC_ENCSOC AS PC_ENCARGOS_SOCIAIS_HOMOLOGADO");
    }

    s += QStringLiteral(
             " FROM CADPROLIC I "
             "INNER JOIN CADPROLIC_DETALHE IDX ON IDX.NUMLIC = I.NUMLIC AND IDX.ITEM_CADPROLIC = I.ITEM "
             "INNER JOIN CADLIC L ON L.NUMLIC = I.NUMLIC "
             "INNER JOIN CADLICITACAO Z ON Z.NUMLIC = L.NUMLIC "
             "INNER JOIN CADLIC_SESSAO SS ON SS.NUMLIC = I.NUMLIC AND "
             "SS.SESSAO = (SELECT MAX(x.SESSAO) FROM CADLIC_SESSAO x WHERE x.NUMLIC = I.NUMLIC) "
             "LEFT JOIN CADPRO_STATUS S ON S.NUMLIC = SS.NUMLIC AND S.SESSAO = SS.SESSAO") +
         porRamo({}, QStringLiteral(" AND S.LOTELIC = I.LOTELIC"), QStringLiteral(" AND S.ITEM = I.ITEM"));
    if (dados)
        s += QStringLiteral(" LEFT JOIN CADPRO_FINAL CFIM ON CFIM.NUMLIC = S.NUMLIC AND CFIM.ULT_SESSAO = S.SESSAO AND "
                            "CFIM.ITEMP = S.ITEMP AND ((L.COMP = '3' AND CFIM.SUBEM = 1) OR (L.COMP <> '3'))");
    else
        s += QStringLiteral(" LEFT JOIN CADPRO_PROPOSTA cpro ON cpro.NUMLIC = S.NUMLIC AND cpro.SESSAO = S.SESSAO AND "
                            "cpro.ITEMP = S.ITEMP");
    // Left joins by a whole key whose columns no branch reads (the survey,
    // the budget line; the lote in the item files; the unit outside the item
    // branch) are left out: each gives every row exactly once. The item's
    // detail row is IDX itself.
    s += QStringLiteral(" INNER JOIN CADEST P ON P.CADPRO = I.CADPRO");
    if (item && !global)
        s += QStringLiteral(" LEFT JOIN CADUNIMEDIDA U ON U.SIGLA = P.UNID1");
    if (!item)
        s += QStringLiteral(" LEFT JOIN CADLOTELIC LO ON LO.NUMLIC = I.NUMLIC AND LO.LOTELIC = I.LOTELIC");
    s += QStringLiteral(" LEFT JOIN VCADORC CF ON CF.ID_CADORC = IDX.ID_CADORC AND CF.ITEM = IDX.ITEMORC AND ");
    if (dados && global)
        s += QStringLiteral("CF.CODIF = (SELECT FIRST 1 CFAUX.GANHOU FROM QORVA_LC_ORCAMENTOS QOAUX "
                            "INNER JOIN CADORC COAUX ON COAUX.ID_CADORC = QOAUX.ID_CADORC "
                            "INNER JOIN VCADORC CFAUX ON CFAUX.ID_CADORC = COAUX.ID_CADORC WHERE QOAUX.NUMLIC = L.NUMLIC AND "
                            "(COAUX.LIBERADO_TELA = 'L') AND CFAUX.CODIF = CFAUX.GANHOU AND "
                            "(CAST(CFAUX.VLRUNI AS NUMERIC(18,5)) > 0))");
    else
        s += QStringLiteral("(CAST(CF.VLRUNI AS NUMERIC(18,5)) > 0) AND CF.CODIF = CF.GANHOU");
    // The winner: the lowest-coded active bidder with a winning final price of
    // this status row, else the lowest-coded active bidder, else the survey's
    // winner; the run found the first two once for every procurement.
    if (dados)
        s += QStringLiteral(" LEFT JOIN QORVA_LC_VENCEDORES V1 ON V1.NUMLIC = I.NUMLIC AND V1.ITEMP = S.ITEMP"
                            " LEFT JOIN QORVA_LC_LICITANTES V0 ON V0.NUMLIC = I.NUMLIC"
                            " LEFT JOIN DESFOR F ON F.CODIF = COALESCE(V1.CODIF, V0.CODIF, CF.CODIF)");

    s += db::Sql(QStringLiteral(" WHERE (L.DATAE <= ?) AND "), {ctx.DtFim}) +
         CondicaoEventoComDocumentoLicitacao(QStringLiteral("Z")) + QStringLiteral(" AND ") +
         CondicaoNaoEnviado(QStringLiteral("Z")) +
         db::Sql(QStringLiteral(" AND EXTRACT(YEAR FROM L.DATAE) >= ? AND "), {qint64(ctx.parametros.anoMinimo())}) +
         (global ? QStringLiteral("(COALESCE(L.DISCR7, '') LIKE '%GLOBAL%') AND (COALESCE(S.ITEM, -1) = -1) AND ") +
                       (r == Ramo::GlobalSemLote ? QStringLiteral("(COALESCE(S.LOTELIC, '') = '')")
                                                 : QStringLiteral("(COALESCE(S.LOTELIC, '') <> '')"))
                 : QStringLiteral("(COALESCE(L.DISCR7, '') NOT LIKE '%GLOBAL%')")) +
         ctx.FILTRO_EMPRESA.sobre(QStringLiteral("L"));
    return s;
}

// The description's width as the union of the branches would type it: the
// lote's description (1024) or the product's description, a blank and its
// unit (1024 + 1 + 10); the item's cut to 500.
constexpr int kLarguraDsLote = 1035;
constexpr int kLarguraDsItem = 500;

// A sort's cost grows with the declared width of its text columns, so the
// union sorts the description at the width of the longest one the database
// holds. The groups and the final order take it back at its full width: the
// rows that tie on the order's key come out of the sort in an order that
// follows the size of its records, and the files keep the order they had.
db::Sql sobreSelecao(const ContextoLicitaCon &ctx, FormaSelecao forma, int largura, const QString &antes,
                     const QString &depois)
{
    const bool item = formaItem(forma);
    const int inteira = item ? kLarguraDsItem : kLarguraDsLote;
    if (largura <= 0 || largura > inteira)
        largura = inteira;
    return antes +
           QStringLiteral(" FROM (SELECT U.*, CAST(U.DS_ESTREITO AS VARCHAR(%1)) AS %2 FROM (")
               .arg(inteira)
               .arg(item ? QStringLiteral("DS_ITEM") : QStringLiteral("DS_LOTE")) +
           SelecaoItens(ctx, forma, largura) + QStringLiteral(") AS U) AS TB ") + depois;
}

// The longest description the selection can meet, in the run's snapshot.
int larguraDescricao(db::Database &db, bool item)
{
    const std::optional<db::Row> r = db.first(
        item ? QStringLiteral("SELECT MAX(CHAR_LENGTH(SUBSTRING(P.DISC1 FROM 1 FOR 500))) FROM CADEST P")
             : QStringLiteral("SELECT (SELECT MAX(CHAR_LENGTH(TRIM(COALESCE(P.DISC1, '') || ' ' || "
                              "COALESCE(P.UNID1, '')))) FROM CADEST P), "
                              "(SELECT MAX(CHAR_LENGTH(LO.DESCR)) FROM CADLOTELIC LO) FROM RDB$DATABASE"));
    // The branches' own texts: "LOTE" and "Proposta para todos os itens".
    int largura = item ? 4 : 28;
    if (r)
        for (int i = 0; i < r->columnCount(); ++i)
            if (!r->isNull(i))
                largura = std::max(largura, int(r->integer(i)));
    return largura;
}

// The header count of a file is the number of groups of its count columns
// (the data's key without the winner and the awarded values), plus one. The
// data rows carry those columns, so their distinct values give the count
// without running the selection a second time. They are compared as the
// database groups them: NULL apart from any text, trailing blanks ignored.
// Both statements sort by modality, year and number first, and every count
// column is among the group's, so all rows of a group come within one
// procurement's run of rows: only that run's groups are held.
class Contagem {
public:
    explicit Contagem(std::initializer_list<const char *> colunas)
    {
        for (const char *c : colunas)
            colunas_ << QLatin1String(c);
    }

    void conta(const db::Row &r)
    {
        QStringList licitacao;
        for (const char *c : {"CD_TIPO_MODALIDADE", "ANO_LICITACAO", "NR_LICITACAO"})
            licitacao << semBrancosFinais(r.text(QLatin1String(c)));
        if (licitacao != licitacao_) {
            total_ += int(grupos_.size());
            grupos_.clear();
            licitacao_ = licitacao;
        }
        QStringList chave;
        for (const QString &nome : colunas_)
            chave << (r.isNull(nome) ? QString() : QLatin1Char('=') + semBrancosFinais(r.text(nome)));
        grupos_.insert(chave);
    }

    int total() const { return total_ + int(grupos_.size()); }

private:
    static QString semBrancosFinais(QString v)
    {
        while (v.endsWith(QLatin1Char(' ')))
            v.chop(1);
        return v;
    }

    QStringList colunas_;
    QStringList licitacao_;
    std::set<QStringList> grupos_;
    int total_ = 0;
};

// Awarded total over the quantity, to two places; empty when there is no
// quantity to divide by.
QString valorUnitarioHomologado(const Decimal &total, const Decimal &quantidade)
{
    if (quantidade.isZero())
        return {};
    return FormataDecimal(total.divided(quantidade, 2, Rounding::HalfAwayFromZero), 2);
}

QString valor(const db::Row &r, const char *coluna) { return FormataDecimal(r.decimal(QLatin1String(coluna)), 2); }

const char *const kBeneficio[] = {"RIN", "CNC", "CNV", "PRE", "PRP", "RDC", "CHP", "RDE", "EST", "ESE", "TMP"};

bool beneficioMicro(const QString &modalidade)
{
    for (const char *m : kBeneficio)
        if (modalidade.trimmed() == QLatin1String(m))
            return true;
    return false;
}

// Both files share the checks of the lote number and the winner's document.
void verifica(ArquivoLicitaCon &a, const db::Row &r, const char *codLote, const char *codTipo, const char *codNumero)
{
    const QString proclic = r.text(QStringLiteral("PROCLIC"));
    if (r.text(QStringLiteral("NR_LOTE")).trimmed().isEmpty())
        a.GravaErro(QLatin1String(codLote), QStringLiteral("LICITAÇÃO: ") + proclic,
                    QStringLiteral("Número do Lote da Licitação não informado."),
                    QStringLiteral("ENTRE EM CONTATO COM O SUPORTE DO SISTEMA POIS O NÚMERO DO LOTE DA LICITAÇÃO NÃO "
                                   "PODE ESTAR VAZIO."));
    const QString id = QStringLiteral("LICITAÇÃO: ") + proclic + QStringLiteral(", LICITANTE: ") +
                       r.text(QStringLiteral("CODIF")) + QStringLiteral(", NOME: ") + r.text(QStringLiteral("NOME"));
    const QString solucao =
        QStringLiteral("INFORME NO MODULO COMPRAS MENU 05.CADASTROS > 05.02.FORNECEDORES > 05.02.01.CADASTRO DE "
                       "FORNECEDORES.");
    if (r.text(QStringLiteral("TP_DOCUMENTO")).trimmed().isEmpty())
        a.GravaErro(QLatin1String(codTipo), id,
                    QStringLiteral("Tipo de Documento do Licitante Vencedor não Informado. [Valores Válidos: "
                                   "E(Estrangeiro), F(CPF), J(CNPJ), P(Identificador Provisório)]."),
                    solucao);
    if (r.text(QStringLiteral("NR_DOCUMENTO")).trimmed().isEmpty())
        a.GravaErro(QLatin1String(codNumero), id, QStringLiteral("Número de Documento do Licitante Vencedor não Informado."),
                    solucao);
}

// Writes the rows of a data query, one line per key: a row whose key repeats
// the previous one is skipped altogether. The header needs the count of all
// rows, so the lines wait in a spool file, not in memory, while the rows are
// read once.
void escreve(ArquivoLicitaCon &a, db::Database &db, const db::Sql &consulta, Contagem contagem, bool item,
             const QString &layout)
{
    QTemporaryFile spool;
    if (!spool.open())
        throw AppError(QStringLiteral("Não foi possível criar um arquivo temporário: ") + spool.errorString());
    QDataStream saida(&spool);
    int lidas = 0, escritas = 0;
    QStringList anterior;
    db.forEach(consulta, [&](const db::Row &r) {
        ++lidas;
        contagem.conta(r);
        QStringList chave{r.text(QStringLiteral("NR_LICITACAO")), r.text(QStringLiteral("ANO_LICITACAO")),
                          r.text(QStringLiteral("CD_TIPO_MODALIDADE")), r.text(QStringLiteral("NR_LOTE"))};
        if (item)
            chave << r.text(QStringLiteral("NR_ITEM"));
        if (chave == anterior)
            return;
        anterior = chave;
        if (item)
            verifica(a, r, "LIT04", "LIT25", "LIT26");
        else
            verifica(a, r, "LLO04", "LLO09", "LLO10");
        saida << (item ? LinhaITEM(r, layout) : LinhaLOTE(r, layout));
        ++escritas;
    });
    if (saida.status() != QDataStream::Ok || !spool.flush() || !spool.seek(0))
        throw AppError(QStringLiteral("Não foi possível gravar o arquivo temporário: ") + spool.errorString());
    a.cabecalhoComContagem(contagem.total() + 1, lidas);
    QDataStream entrada(&spool);
    for (int i = 0; i < escritas; ++i) {
        QString linha;
        entrada >> linha;
        if (entrada.status() != QDataStream::Ok)
            throw AppError(QStringLiteral("Não foi possível ler o arquivo temporário: ") + spool.errorString());
        a.registro(linha);
    }
}

} // namespace

db::Sql SelecaoItens(const ContextoLicitaCon &ctx, FormaSelecao forma, int largura)
{
    return ramo(ctx, forma, Ramo::GlobalSemLote, largura) + QStringLiteral(" UNION ") +
           ramo(ctx, forma, Ramo::GlobalPorLote, largura) + QStringLiteral(" UNION ") +
           ramo(ctx, forma, Ramo::PorItem, largura);
}

db::Sql ConsultaLOTE(const ContextoLicitaCon &ctx, int largura)
{
    return sobreSelecao(
        ctx, FormaSelecao::DadosLote, largura,
        QStringLiteral("SELECT TB.NR_LICITACAO, TB.ANO_LICITACAO, TB.PROCLIC, TB.CODIF, TB.NOME, TB.CD_TIPO_MODALIDADE, "
                       "TB.TP_DOCUMENTO, TB.NR_DOCUMENTO, TB.TP_RESULTADO_LOTE, TB.NR_LOTE, TB.FASE, TB.DS_LOTE, "
                       "TB.TP_NIVEL_JULGAMENTO, TB.TP_BENEFICIO_MICRO_EPP, SUM(TB.VL_ESTIMADO) AS VL_ESTIMADO, "
                       "SUM(TB.VL_HOMOLOGADO) AS VL_HOMOLOGADO"),
        QStringLiteral("GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14 "
                       "ORDER BY TB.CD_TIPO_MODALIDADE, TB.ANO_LICITACAO, TB.NR_LICITACAO, CAST(TB.NR_LOTE AS INTEGER)"));
}

db::Sql ConsultaITEM(const ContextoLicitaCon &ctx, int largura)
{
    return sobreSelecao(
        ctx, FormaSelecao::DadosItem, largura,
        QStringLiteral("SELECT TB.NR_LICITACAO, TB.ANO_LICITACAO, TB.CD_TIPO_MODALIDADE, TB.TP_DOCUMENTO, "
                       "TB.NR_DOCUMENTO, TB.TP_RESULTADO_LOTE, TB.NR_LOTE, TB.NR_ITEM, TB.DS_ITEM, TB.OBRA, "
                       "TB.DT_REF_VALOR_ESTIMADO, TB.SG_UNIDADE_MEDIDA, TB.PROCLIC, TB.CODIF, TB.NOME, "
                       "TB.TP_ORCAMENTO, TB.QT_ITENS, TB.TP_BENEFICIO_MICRO_EPP, "
                       "SUM(TB.VL_UNITARIO_ESTIMADO) AS VL_UNITARIO_ESTIMADO, "
                       "SUM(TB.VL_TOTAL_ESTIMADO) AS VL_TOTAL_ESTIMADO, TB.FASE, TB.TP_NIVEL_JULGAMENTO, "
                       "SUM(TB.VL_TOTAL_HOMOLOGADO) AS VL_TOTAL_HOMOLOGADO, SUM(TB.PC_BDI_ESTIMADO) AS PC_BDI_ESTIMADO, "
                       "SUM(TB.PC_BDI_HOMOLOGADO) AS PC_BDI_HOMOLOGADO, "
                       "SUM(TB.PC_ENCARGOS_SOCIAIS_ESTIMADO) AS PC_ENCARGOS_SOCIAIS_ESTIMADO, "
                       "SUM(TB.PC_ENCARGOS_SOCIAIS_HOMOLOGADO) AS PC_ENCARGOS_SOCIAIS_HOMOLOGADO"),
        QStringLiteral("GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 21, 22 "
                       "ORDER BY TB.CD_TIPO_MODALIDADE, TB.ANO_LICITACAO, TB.NR_LICITACAO, CAST(TB.NR_LOTE AS INTEGER), "
                       "CAST(TB.NR_ITEM AS INTEGER), SUM(TB.VL_TOTAL_ESTIMADO) DESC"));
}

QString LinhaLOTE(const db::Row &r, const QString &layout)
{
    auto t = [&](const char *coluna) { return r.text(QLatin1String(coluna)); };
    const QString mod = t("CD_TIPO_MODALIDADE");
    const QString fase = t("FASE");
    const bool porLote = t("TP_NIVEL_JULGAMENTO").trimmed() == QLatin1String("L");
    const bool adjudicada = fase.trimmed() == QLatin1String("ADH");
    const bool direta = Listado(mod, QStringLiteral("PRD,PRI,RPO"));
    const bool vencedor = Listado(fase, QStringLiteral("ADH")) && !direta;

    QStringList c;
    c << t("NR_LICITACAO") << t("ANO_LICITACAO") << mod                                       // 1-3
      << QString::number(r.integer(QStringLiteral("NR_LOTE")))                               // 4
      << TextoLicitaCon(t("DS_LOTE")).left(500)                                              // 5
      << valor(r, "VL_ESTIMADO")                                                             // 6
      << se(adjudicada && !Listado(mod, QStringLiteral("CPC,RPO,PRD,PRI,MAI")), valor(r, "VL_HOMOLOGADO")) // 7
      << se(porLote && Listado(fase, QStringLiteral("ADH")) &&
                !Listado(mod, QStringLiteral("CPC,MAI,RPO,PRD,PRI,CPP")),
            t("TP_RESULTADO_LOTE"))                                                          // 8
      << se(vencedor, t("TP_DOCUMENTO")) << se(vencedor, t("NR_DOCUMENTO"))                  // 9-10
      << se(direta, t("TP_DOCUMENTO")) << se(direta, t("NR_DOCUMENTO"));                     // 11-12
    if (layout14(layout))
        c << se(porLote && beneficioMicro(mod), t("TP_BENEFICIO_MICRO_EPP")) << QString() << QString(); // 13-15
    return LinhaLicitaCon(c);
}

QString LinhaITEM(const db::Row &r, const QString &layout)
{
    auto t = [&](const char *coluna) { return r.text(QLatin1String(coluna)); };
    const QString mod = t("CD_TIPO_MODALIDADE");
    const QString fase = t("FASE");
    const bool porItem = t("TP_NIVEL_JULGAMENTO").trimmed() == QLatin1String("I");
    const bool obra = t("OBRA") == QLatin1String("S");
    const bool homologado =
        fase.trimmed() == QLatin1String("ADH") && !Listado(mod, QStringLiteral("CPC,RPO,PRD,PRI,MAI"));
    const bool direta = Listado(mod, QStringLiteral("PRD,PRI,RPO"));
    const bool vencedor = Listado(fase, QStringLiteral("ADH")) && !direta;
    const QString nrItem = QString::number(r.integer(QStringLiteral("NR_ITEM")));

    QStringList c;
    c << t("NR_LICITACAO") << t("ANO_LICITACAO") << mod                                       // 1-3
      << QString::number(r.integer(QStringLiteral("NR_LOTE"))) << nrItem << nrItem            // 4-6
      << TextoLicitaCon(t("DS_ITEM")).left(500)                                              // 7
      << valor(r, "QT_ITENS") << t("SG_UNIDADE_MEDIDA")                                      // 8-9
      << valor(r, "VL_UNITARIO_ESTIMADO") << valor(r, "VL_TOTAL_ESTIMADO")                   // 10-11
      << se(obra, t("DT_REF_VALOR_ESTIMADO"))                                                // 12
      << se(obra, valor(r, "PC_BDI_ESTIMADO")) << se(obra, valor(r, "PC_ENCARGOS_SOCIAIS_ESTIMADO")) // 13-14
      << se(obra, QStringLiteral("1")) << se(obra, QStringLiteral("COTACAO"))                // 15-16
      << se(porItem && homologado, t("TP_RESULTADO_LOTE"))                                   // 17
      << se(homologado, valorUnitarioHomologado(r.decimal(QStringLiteral("VL_TOTAL_HOMOLOGADO")),
                                                r.decimal(QStringLiteral("QT_ITENS"))))      // 18
      << se(homologado, valor(r, "VL_TOTAL_HOMOLOGADO"))                                     // 19
      << se(obra, valor(r, "PC_BDI_HOMOLOGADO")) << se(obra, valor(r, "PC_ENCARGOS_SOCIAIS_HOMOLOGADO")) // 20-21
      << t("TP_ORCAMENTO") << QString() << QString()                                         // 22-24
      << se(vencedor, t("TP_DOCUMENTO")) << se(vencedor, t("NR_DOCUMENTO"))                  // 25-26
      << se(direta, t("TP_DOCUMENTO")) << se(direta, t("NR_DOCUMENTO"));                     // 27-28
    if (layout14(layout))
        c << se(porItem && beneficioMicro(mod), t("TP_BENEFICIO_MICRO_EPP")) << QString() << QString(); // 29-31
    return LinhaLicitaCon(c);
}

void GeraLote(const ContextoLicitaCon &ctx, TdmLicitacon &dm)
{
    ArquivoLicitaCon a = dm.abreArquivo(*ItemLicitaConPorNome(QStringLiteral("GeraLote")));
    escreve(a, dm.db(), ConsultaLOTE(ctx, larguraDescricao(dm.db(), false)),
            Contagem({"NR_LICITACAO", "ANO_LICITACAO", "PROCLIC", "CD_TIPO_MODALIDADE", "TP_RESULTADO_LOTE", "NR_LOTE",
                      "DS_LOTE", "FASE"}),
            false, ctx.Layout);
    a.fecha();
}

void GeraItem(const ContextoLicitaCon &ctx, TdmLicitacon &dm)
{
    ArquivoLicitaCon a = dm.abreArquivo(*ItemLicitaConPorNome(QStringLiteral("GeraItem")));
    escreve(a, dm.db(), ConsultaITEM(ctx, larguraDescricao(dm.db(), true)),
            Contagem({"NR_LICITACAO", "ANO_LICITACAO", "CD_TIPO_MODALIDADE", "TP_RESULTADO_LOTE", "NR_LOTE", "NR_ITEM",
                      "DS_ITEM", "OBRA", "DT_REF_VALOR_ESTIMADO", "SG_UNIDADE_MEDIDA", "PROCLIC", "TP_ORCAMENTO",
                      "QT_ITENS", "FASE", "TP_NIVEL_JULGAMENTO"}),
            true, ctx.Layout);
    a.fecha();
}

} // namespace qorva::licitacon
