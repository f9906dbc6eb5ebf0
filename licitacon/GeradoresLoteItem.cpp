#include "GeradoresLoteItem.h"

#include "GruposLicitaCon.h"
#include "ItensLicitaCon.h"
#include "TabelasLicitaCon.h"
#include "ServicosLicitaCon.h"
#include "funcoes.h"

#include "ErroAplicacao.h"
#include "ArquivoSaida.h"

#include <QDataStream>
#include <QSet>
#include <QTemporaryFile>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qorva::licitacon {

namespace {

enum class FormaSelecao { DadosLote, DadosItem };

bool formaItem(FormaSelecao forma) { return forma == FormaSelecao::DadosItem; }

// The estimated and awarded values are read with extra places: the awarded
// total of a global procurement or lote is spread over its item rows and
// summed back, and two places would lose cents on the way.
const QString kRateio = QStringLiteral("CAST(CFIM.VATOF AS NUMERIC(18,6))");

// The columns of QORVA_LC_ITENS, in its order.
const QString kColunasItens = QStringLiteral(
    "NR_LICITACAO, ANO_LICITACAO, PROCLIC, CD_TIPO_MODALIDADE, TP_RESULTADO_LOTE, FASE, ITEM, CODIF, NOME, "
    "TP_DOCUMENTO, NR_DOCUMENTO, TP_BENEFICIO_MICRO_EPP, NR_LOTE, DS_LOTE, VL_ESTIMADO, VL_HOMOLOGADO, NIVEL_LOTE, "
    "NR_ITEM, DS_ITEM, SG_UNIDADE_MEDIDA, TP_ORCAMENTO, QT_ITENS, VL_UNITARIO_ESTIMADO, OBRA, "
    "DT_REF_VALOR_ESTIMADO, NIVEL_ITEM, PC_BDI_ESTIMADO, PC_BDI_HOMOLOGADO, PC_ENCARGOS_SOCIAIS_ESTIMADO, "
    "PC_ENCARGOS_SOCIAIS_HOMOLOGADO");

// What both branches take from the procurement (L, with the run's row Q)
// and its status row (S): the modality, the lote's result, the phase and the
// small-company benefit.
const QString kResultadoLote = QStringLiteral(
    "CASE WHEN COALESCE(S.ACEITO, 'S') = 'D' THEN 'D' WHEN COALESCE(S.ACEITO, 'S') = 'F' THEN 'F' "
    "WHEN L.COMP = '7' THEN 'R' WHEN L.COMP = '6' THEN 'F' WHEN L.COMP = '5' THEN 'D' ELSE 'A' END");
const QString kFase = QStringLiteral("COALESCE(Q.TIPO_FASE, 'INT')");
const QString kBeneficioMicro =
    QStringLiteral("TRIM(CASE L.MICROEMPRESA WHEN '0' THEN 'N' WHEN '1' THEN 'L' WHEN '2' THEN 'T' ELSE '' END)");

// The run found the procurements with their last session once; the
// lowest-coded active bidder is the procurement's.
const QString kLicitacoes = QStringLiteral(
    " FROM QORVA_LC_LOTE_ITEM Q "
    "INNER JOIN CADLIC L ON L.NUMLIC = Q.NUMLIC "
    "LEFT JOIN QORVA_LC_LICITANTES V0 ON V0.NUMLIC = L.NUMLIC");

// A status row's final prices: the winning ones in a price-comparison
// procurement, every bidder's otherwise.
const QString kPrecoFinal = QStringLiteral(
    " LEFT JOIN CADPRO_FINAL CFIM ON CFIM.NUMLIC = S.NUMLIC AND CFIM.ULT_SESSAO = S.SESSAO AND "
    "CFIM.ITEMP = S.ITEMP AND ((L.COMP = '3' AND CFIM.SUBEM = 1) OR (L.COMP <> '3'))");

// A procurement's items with their detail row and product. Left joins by a
// whole key whose columns the branch does not read (the survey, the budget
// line) are left out: each gives every row exactly once, as do the lote's
// and the unit's. The item's detail row is IDX itself.
QString itens(const QString &licitacao)
{
    return QStringLiteral(" INNER JOIN CADPROLIC I ON I.NUMLIC = %1.NUMLIC "
                          "INNER JOIN CADPROLIC_DETALHE IDX ON IDX.NUMLIC = I.NUMLIC AND IDX.ITEM_CADPROLIC = I.ITEM "
                          "INNER JOIN CADEST P ON P.CADPRO = I.CADPRO")
        .arg(licitacao);
}

// The winner: the lowest-coded active bidder with a winning final price of
// the status row, else the procurement's lowest-coded active bidder (the run
// found both once), else the item's price survey's winner. The survey is
// looked up only for a row without either, and its line is one row by its
// key: the same supplier the left join on it gave.
QString vencedor(const QString &licitante, const QString &pesquisa)
{
    return QStringLiteral(" LEFT JOIN DESFOR F ON F.CODIF = COALESCE(%1, (SELECT CF.CODIF FROM VCADORC CF WHERE "
                          "CF.ID_CADORC = IDX.ID_CADORC AND CF.ITEM = IDX.ITEMORC AND %2))")
        .arg(licitante, pesquisa);
}

db::Sql anoEEmpresa(const ContextoLicitaCon &ctx)
{
    return db::Sql(QStringLiteral(" AND EXTRACT(YEAR FROM L.DATAE) >= ?"), {qint64(ctx.parametros.anoMinimo())}) +
           ctx.FILTRO_EMPRESA.sobre(QStringLiteral("L"));
}

// The procurements judged globally, with the columns of both files (in the
// order of QORVA_LC_ITENS): their lotes come from the last session's status
// rows without an item (one without a lote gives the whole procurement as
// one lote, 'G'; one with a lote gives that lote, 'L'). What does not depend
// on the item is worked out once per status row (G) before its items are
// joined: the final price, the winner, the items the awarded total is spread
// over (those of the procurement or of the lote) and the survey's winner of
// a procurement without an active bidder.
db::Sql ramoGlobal(const ContextoLicitaCon &ctx)
{
    const QString pesquisa = QStringLiteral(
        "(SELECT FIRST 1 CFAUX.GANHOU FROM QORVA_LC_ORCAMENTOS QOAUX "
        "INNER JOIN CADORC COAUX ON COAUX.ID_CADORC = QOAUX.ID_CADORC "
        "INNER JOIN VCADORC CFAUX ON CFAUX.ID_CADORC = COAUX.ID_CADORC WHERE QOAUX.NUMLIC = L.NUMLIC AND "
        "(COAUX.LIBERADO_TELA = 'L') AND CFAUX.CODIF = CFAUX.GANHOU AND (CAST(CFAUX.VLRUNI AS NUMERIC(18,5)) > 0))");
    db::Sql linhas =
        QStringLiteral("SELECT L.NUMLIC, L.NUMPRO, L.ANO, L.PROCLIC, ") + ModalidadeSql(QStringLiteral("L.ESPECIETCE")) +
        QStringLiteral(" AS MODALIDADE, ") + kResultadoLote + QStringLiteral(" AS RESULTADO, ") + kFase +
        QStringLiteral(" AS FASE, ") + kBeneficioMicro +
        QStringLiteral(
            " AS BENEFICIO, S.LOTELIC, CASE WHEN COALESCE(S.LOTELIC, '') = '' THEN 'G' ELSE 'L' END AS NIVEL, ") +
        kRateio +
        QStringLiteral(" AS VATOF, CASE WHEN CFIM.VATOF IS NOT NULL THEN CASE WHEN COALESCE(S.LOTELIC, '') = '' "
                       "THEN (SELECT COUNT(*) FROM CADPROLIC c WHERE c.NUMLIC = L.NUMLIC) "
                       "ELSE (SELECT COUNT(*) FROM CADPROLIC c WHERE c.NUMLIC = L.NUMLIC AND c.LOTELIC = S.LOTELIC) "
                       "END END AS ITENS, L.OBRA, L.DATAE, Q.NIVEL AS NIVEL_ITEM, CFIM.PERC_BDI, CFIM.PERC_ENCSOC, "
                       "COALESCE(V1.CODIF, V0.CODIF) AS LICITANTE, "
                       "CASE WHEN COALESCE(V1.CODIF, V0.CODIF) IS NULL THEN ") +
        pesquisa + QStringLiteral(" END AS PESQUISA") + kLicitacoes +
        QStringLiteral(" LEFT JOIN CADPRO_STATUS S ON S.NUMLIC = Q.NUMLIC AND S.SESSAO = Q.SESSAO") + kPrecoFinal +
        QStringLiteral(" LEFT JOIN QORVA_LC_VENCEDORES V1 ON V1.NUMLIC = Q.NUMLIC AND V1.ITEMP = S.ITEMP"
                       " WHERE Q.EM_GLOBAL = 'S' AND (COALESCE(S.ITEM, -1) = -1)") +
        anoEEmpresa(ctx);

    // Each file's lote number and description by the status row's level.
    const QString lote = QStringLiteral("CASE G.NIVEL WHEN 'G' THEN COALESCE(I.LOTELIC, '1') ELSE I.LOTELIC END");
    db::Sql s = QStringLiteral("SELECT G.NUMPRO, G.ANO, G.PROCLIC, G.MODALIDADE, G.RESULTADO, G.FASE, I.ITEM, "
                               "F.CODIF, F.NOME, ") +
                TipoDocumentoSql(QStringLiteral("F")) +
                QStringLiteral(", F.AUDESP_NUMERO, G.BENEFICIO, ") + lote +
                QStringLiteral(", CASE G.NIVEL WHEN 'G' THEN COALESCE(LO.DESCR, 'Proposta para todos os itens') "
                               "ELSE LO.DESCR END, I.VATOMED1, G.VATOF / G.ITENS, G.NIVEL, ") +
                lote +
                QStringLiteral(", 'LOTE', 'UN', 'E', 1, I.VATOMED1, G.OBRA, G.DATAE, G.NIVEL_ITEM, I.PERC_BDI, "
                               "G.PERC_BDI, I.PERC_ENCSOC, G.PERC_ENCSOC FROM (");
    // A status row with a lote keeps that lote's items.
    return s + linhas + QStringLiteral(") G") + itens(QStringLiteral("G")) +
           QStringLiteral(" LEFT JOIN CADLOTELIC LO ON LO.NUMLIC = I.NUMLIC AND LO.LOTELIC = I.LOTELIC") +
           vencedor(QStringLiteral("G.LICITANTE"), QStringLiteral("CF.CODIF = G.PESQUISA")) +
           QStringLiteral(" WHERE (COALESCE(G.LOTELIC, '') = '' OR G.LOTELIC = I.LOTELIC)");
}

// The procurements judged item by item ('I'), each item with its own status
// row, with the columns of both files (in the order of QORVA_LC_ITENS).
db::Sql ramoItem(const ContextoLicitaCon &ctx)
{
    db::Sql s = QStringLiteral("SELECT L.NUMPRO, L.ANO, L.PROCLIC, ") + ModalidadeSql(QStringLiteral("L.ESPECIETCE")) +
                QStringLiteral(", ") + kResultadoLote + QStringLiteral(", ") + kFase +
                QStringLiteral(", I.ITEM, F.CODIF, F.NOME, ") + TipoDocumentoSql(QStringLiteral("F")) +
                QStringLiteral(", F.AUDESP_NUMERO, ") + kBeneficioMicro +
                QStringLiteral(", CAST(COALESCE(S.ITEMP, I.ITEM) AS VARCHAR(10)), "
                               "TRIM(COALESCE(P.DISC1, '') || ' ' || COALESCE(P.UNID1, '')), I.VATOMED1, ") +
                kRateio +
                QStringLiteral(", 'I', CAST(I.ITEM AS VARCHAR(10)), SUBSTRING(P.DISC1 FROM 1 FOR 500), U.SIGLA_TCE, "
                               "CASE WHEN P.TIPOPRO = 'S' THEN 'S' ELSE 'M' END, I.QUAN1, I.VAMED1, "
                               "L.OBRA, L.DATAE, Q.NIVEL, I.PERC_BDI, CFIM.PERC_BDI, I.PERC_ENCSOC, CFIM.PERC_ENCSOC");
    s += kLicitacoes + itens(QStringLiteral("L")) +
         QStringLiteral(" LEFT JOIN CADPRO_STATUS S ON S.NUMLIC = Q.NUMLIC AND S.SESSAO = Q.SESSAO AND S.ITEM = I.ITEM") +
         kPrecoFinal + QStringLiteral(" LEFT JOIN CADUNIMEDIDA U ON U.SIGLA = P.UNID1") +
         QStringLiteral(" LEFT JOIN QORVA_LC_VENCEDORES V1 ON V1.NUMLIC = I.NUMLIC AND V1.ITEMP = S.ITEMP") +
         vencedor(QStringLiteral("V1.CODIF, V0.CODIF"),
                  QStringLiteral("(CAST(CF.VLRUNI AS NUMERIC(18,5)) > 0) AND CF.CODIF = CF.GANHOU"));
    return s + QStringLiteral(" WHERE Q.EM_GLOBAL = 'N'") + anoEEmpresa(ctx);
}

// The description's width as the lote and item files' rows have always
// typed it: the lote's description (1024) or the product's description, a
// blank and its unit (1024 + 1 + 10); the item's cut to 500.
constexpr int kLarguraDsLote = 1035;
constexpr int kLarguraDsItem = 500;

// A file's statement: the rows of QORVA_LC_ITENS projected on the file's
// columns (in the positions of the enums below, the summed values raw),
// then the item and the numeric lote (and item) the order takes, ordered in
// one sort on every column: first the procurement and the numeric keys,
// then the file's grouped columns in the order that breaks the ties of its
// lines. Grouping and dropping the repeated rows take no sort of their own:
// equal rows and the rows of a group come next to each other.
const QString kSelecaoLote = QStringLiteral(
    "SELECT NR_LICITACAO, ANO_LICITACAO, PROCLIC, CODIF, NOME, CD_TIPO_MODALIDADE, TP_DOCUMENTO, NR_DOCUMENTO, "
    "TP_RESULTADO_LOTE, NR_LOTE, FASE, %1 AS DS_LOTE, NIVEL_LOTE AS TP_NIVEL_JULGAMENTO, TP_BENEFICIO_MICRO_EPP, "
    "VL_ESTIMADO, VL_HOMOLOGADO, ITEM, CAST(NR_LOTE AS INTEGER) AS LOTE_NUMERICO FROM QORVA_LC_ITENS "
    "ORDER BY 6, 2, 1, 18, 10, 3, 4, 5, 7, 8, 9, 11, 12, 13, 14, 17, 15, 16");
const QString kSelecaoItem = QStringLiteral(
    "SELECT NR_LICITACAO, ANO_LICITACAO, CD_TIPO_MODALIDADE, TP_DOCUMENTO, NR_DOCUMENTO, TP_RESULTADO_LOTE, NR_LOTE, "
    "NR_ITEM, %1 AS DS_ITEM, OBRA, DT_REF_VALOR_ESTIMADO, SG_UNIDADE_MEDIDA, PROCLIC, CODIF, NOME, TP_ORCAMENTO, "
    "QT_ITENS, TP_BENEFICIO_MICRO_EPP, VL_UNITARIO_ESTIMADO, VL_ESTIMADO AS VL_TOTAL_ESTIMADO, FASE, "
    "NIVEL_ITEM AS TP_NIVEL_JULGAMENTO, VL_HOMOLOGADO AS VL_TOTAL_HOMOLOGADO, PC_BDI_ESTIMADO, PC_BDI_HOMOLOGADO, "
    "PC_ENCARGOS_SOCIAIS_ESTIMADO, PC_ENCARGOS_SOCIAIS_HOMOLOGADO, ITEM, CAST(NR_LOTE AS INTEGER) AS LOTE_NUMERICO, "
    "CAST(NR_ITEM AS INTEGER) AS ITEM_NUMERICO FROM QORVA_LC_ITENS "
    "ORDER BY 3, 2, 1, 29, 30, 7, 8, 13, 14, 4, 5, 6, 9, 10, 11, 12, 15, 16, 17, 18, 21, 22, 28, 19, 20, 23, 24, 25, "
    "26, 27");

// A sort's cost grows with the declared width of its text columns, so the
// description is taken at the width of the longest one the database holds:
// no value is cut, and the width does not decide the order.
db::Sql sobreSelecao(FormaSelecao forma, int largura)
{
    const bool item = formaItem(forma);
    const int inteira = item ? kLarguraDsItem : kLarguraDsLote;
    if (largura <= 0 || largura > inteira)
        largura = inteira;
    const QString ds = QStringLiteral("CAST(%1 AS VARCHAR(%2))")
                           .arg(item ? QStringLiteral("DS_ITEM") : QStringLiteral("DS_LOTE"))
                           .arg(largura);
    return (item ? kSelecaoItem : kSelecaoLote).arg(ds);
}

// The longest description the selection can meet, in the run's snapshot.
int larguraDescricao(db::Conexao &db, bool item)
{
    const std::optional<db::Registro> r = db.primeiro(
        item ? QStringLiteral("SELECT MAX(CHAR_LENGTH(SUBSTRING(P.DISC1 FROM 1 FOR 500))) FROM CADEST P")
             : QStringLiteral("SELECT (SELECT MAX(CHAR_LENGTH(TRIM(COALESCE(P.DISC1, '') || ' ' || "
                              "COALESCE(P.UNID1, '')))) FROM CADEST P), "
                              "(SELECT MAX(CHAR_LENGTH(LO.DESCR)) FROM CADLOTELIC LO) FROM RDB$DATABASE"));
    // The branches' own texts: "LOTE" and "Proposta para todos os itens".
    int largura = item ? 4 : 28;
    if (r)
        for (int i = 0; i < r->colunas(); ++i)
            if (!r->nulo(i))
                largura = std::max(largura, int(r->inteiro(i)));
    return largura;
}

// The data statements' columns, by position.
namespace lote {
enum { NR_LICITACAO, ANO_LICITACAO, PROCLIC, CODIF, NOME, CD_TIPO_MODALIDADE, TP_DOCUMENTO, NR_DOCUMENTO,
       TP_RESULTADO_LOTE, NR_LOTE, FASE, DS_LOTE, TP_NIVEL_JULGAMENTO, TP_BENEFICIO_MICRO_EPP, VL_ESTIMADO,
       VL_HOMOLOGADO };
}
namespace item {
enum { NR_LICITACAO, ANO_LICITACAO, CD_TIPO_MODALIDADE, TP_DOCUMENTO, NR_DOCUMENTO, TP_RESULTADO_LOTE, NR_LOTE,
       NR_ITEM, DS_ITEM, OBRA, DT_REF_VALOR_ESTIMADO, SG_UNIDADE_MEDIDA, PROCLIC, CODIF, NOME, TP_ORCAMENTO, QT_ITENS,
       TP_BENEFICIO_MICRO_EPP, VL_UNITARIO_ESTIMADO, VL_TOTAL_ESTIMADO, FASE, TP_NIVEL_JULGAMENTO,
       VL_TOTAL_HOMOLOGADO, PC_BDI_ESTIMADO, PC_BDI_HOMOLOGADO, PC_ENCARGOS_SOCIAIS_ESTIMADO,
       PC_ENCARGOS_SOCIAIS_HOMOLOGADO };
}

// Texts compare as the database compares them: trailing blanks do not count.
QStringView semBrancosFinais(QStringView v)
{
    while (v.endsWith(QLatin1Char(' ')))
        v.chop(1);
    return v;
}

// What tells one file's rows apart: the procurement's columns (modality,
// year, number), the columns whose groups the header counts, and the line's
// key (number, year, modality, lote and, for items, item).
struct Colunas {
    std::vector<int> licitacao;
    std::vector<int> contagem;
    std::vector<int> chave;
};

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
    explicit Contagem(const Colunas &colunas) : colunas_(colunas) {}

    void conta(const Grupo &r)
    {
        if (!mesmaLicitacao(r)) {
            total_ += int(grupos_.size());
            grupos_.clear();
            licitacao_.clear();
            for (int c : colunas_.licitacao)
                licitacao_ << r.texto(c);
        }
        // The group's count columns as one text: each value follows its
        // length, a null a length no text has, so different values never
        // make the same text.
        QString chave;
        for (int c : colunas_.contagem) {
            if (r.nulo(c)) {
                acrescentaTamanho(chave, -1);
                continue;
            }
            const QStringView v = semBrancosFinais(r.texto(c));
            acrescentaTamanho(chave, v.size());
            chave += v;
        }
        grupos_.insert(chave);
    }

    int total() const { return total_ + int(grupos_.size()); }

private:
    bool mesmaLicitacao(const Grupo &r) const
    {
        if (licitacao_.isEmpty())
            return false;
        for (std::size_t i = 0; i < colunas_.licitacao.size(); ++i)
            if (semBrancosFinais(r.texto(colunas_.licitacao[i])) != semBrancosFinais(licitacao_[qsizetype(i)]))
                return false;
        return true;
    }

    static void acrescentaTamanho(QString &chave, qsizetype tamanho)
    {
        const auto t = quint32(tamanho);
        chave += QChar(char16_t(t >> 16));
        chave += QChar(char16_t(t & 0xFFFF));
    }

    const Colunas &colunas_;
    QStringList licitacao_;
    QSet<QString> grupos_;
    int total_ = 0;
};

// Awarded total over the quantity, to two places; empty when there is no
// quantity to divide by.
QString valorUnitarioHomologado(const Decimal &total, const Decimal &quantidade)
{
    if (quantidade.zero())
        return {};
    return FormataDecimal(total.dividido(quantidade, 2, Arredondamento::MetadeLongeDoZero), 2);
}

QString valor(const Grupo &r, int coluna)
{
    return FormataDecimal(r.decimal(coluna), 2);
}

const char *const kBeneficio[] = {"RIN", "CNC", "CNV", "PRE", "PRP", "RDC", "CHP", "RDE", "EST", "ESE", "TMP"};

bool beneficioMicro(const QString &modalidade)
{
    for (const char *m : kBeneficio)
        if (modalidade.trimmed() == QLatin1String(m))
            return true;
    return false;
}

// Both files share the checks of the lote number and the winner's document.
struct Verificacao {
    const char *codLote, *codTipo, *codNumero;
    int proclic, nrLote, codif, nome, tpDocumento, nrDocumento;
};

// The texts of a finding are made only when one is written: most rows have none.
void verifica(ArquivoLicitaCon &a, const Grupo &r, const Verificacao &v)
{
    const QString &proclic = r.texto(v.proclic);
    if (ehVazio(r.texto(v.nrLote)))
        a.GravaErro(QLatin1String(v.codLote), QStringLiteral("LICITAÇÃO: ") + proclic,
                    QStringLiteral("Número do Lote da Licitação não informado."),
                    QStringLiteral("ENTRE EM CONTATO COM O SUPORTE DO SISTEMA POIS O NÚMERO DO LOTE DA LICITAÇÃO NÃO "
                                   "PODE ESTAR VAZIO."));
    const bool semTipo = ehVazio(r.texto(v.tpDocumento));
    const bool semNumero = ehVazio(r.texto(v.nrDocumento));
    if (!semTipo && !semNumero)
        return;
    const QString id = QStringLiteral("LICITAÇÃO: ") + proclic + QStringLiteral(", LICITANTE: ") + r.texto(v.codif) +
                       QStringLiteral(", NOME: ") + r.texto(v.nome);
    const QString solucao =
        QStringLiteral("INFORME NO MODULO COMPRAS MENU 05.CADASTROS > 05.02.FORNECEDORES > 05.02.01.CADASTRO DE "
                       "FORNECEDORES.");
    if (semTipo)
        a.GravaErro(QLatin1String(v.codTipo), id,
                    QStringLiteral("Tipo de Documento do Licitante Vencedor não Informado. [Valores Válidos: "
                                   "E(Estrangeiro), F(CPF), J(CNPJ), P(Identificador Provisório)]."),
                    solucao);
    if (semNumero)
        a.GravaErro(QLatin1String(v.codNumero), id,
                    QStringLiteral("Número de Documento do Licitante Vencedor não Informado."), solucao);
}

QString linhaLote(const Grupo &r, LayoutLicitaCon layout)
{
    using namespace lote;
    const QString mod = r.texto(CD_TIPO_MODALIDADE);
    const QString fase = r.texto(FASE);
    const bool porLote = r.texto(TP_NIVEL_JULGAMENTO).trimmed() == QLatin1String("L");
    const bool adjudicada = fase.trimmed() == QLatin1String("ADH");
    const bool direta = Listado(mod, QStringLiteral("PRD,PRI,RPO"));
    const bool faseAdh = Listado(fase, QStringLiteral("ADH"));
    const bool vencedor = faseAdh && !direta;
    const bool homologado = adjudicada && !Listado(mod, QStringLiteral("CPC,RPO,PRD,PRI,MAI"));

    CamposLicitaCon c;
    c << r.texto(NR_LICITACAO) << r.texto(ANO_LICITACAO) << mod                                 // 1-3
      << QString::number(r.inteiro(NR_LOTE))                                                 // 4
      << TextoLicitaCon(r.texto(DS_LOTE)).left(500)                                           // 5
      << valor(r, VL_ESTIMADO)                                                               // 6
      << (homologado ? valor(r, VL_HOMOLOGADO) : QString())                                  // 7
      << se(porLote && faseAdh && !Listado(mod, QStringLiteral("CPC,MAI,RPO,PRD,PRI,CPP")),
            r.texto(TP_RESULTADO_LOTE))                                                       // 8
      << se(vencedor, r.texto(TP_DOCUMENTO)) << se(vencedor, r.texto(NR_DOCUMENTO))            // 9-10
      << se(direta, r.texto(TP_DOCUMENTO)) << se(direta, r.texto(NR_DOCUMENTO));               // 11-12
    if (layout14(layout))
        c << se(porLote && beneficioMicro(mod), r.texto(TP_BENEFICIO_MICRO_EPP)) << QString() << QString(); // 13-15
    return c.linha();
}

QString linhaItem(const Grupo &r, LayoutLicitaCon layout)
{
    using namespace item;
    const QString mod = r.texto(CD_TIPO_MODALIDADE);
    const QString fase = r.texto(FASE);
    const bool porItem = r.texto(TP_NIVEL_JULGAMENTO).trimmed() == QLatin1String("I");
    const bool obra = r.texto(OBRA) == QLatin1String("S");
    const bool homologado =
        fase.trimmed() == QLatin1String("ADH") && !Listado(mod, QStringLiteral("CPC,RPO,PRD,PRI,MAI"));
    const bool direta = Listado(mod, QStringLiteral("PRD,PRI,RPO"));
    const bool vencedor = Listado(fase, QStringLiteral("ADH")) && !direta;
    const QString nrItem = QString::number(r.inteiro(NR_ITEM));
    // An amount the line leaves empty is not formatted.
    auto valorSe = [&r](bool condicao, int coluna) { return condicao ? valor(r, coluna) : QString(); };

    CamposLicitaCon c;
    c << r.texto(NR_LICITACAO) << r.texto(ANO_LICITACAO) << mod                                 // 1-3
      << QString::number(r.inteiro(NR_LOTE)) << nrItem << nrItem                             // 4-6
      << TextoLicitaCon(r.texto(DS_ITEM)).left(500)                                           // 7
      << valor(r, QT_ITENS) << r.texto(SG_UNIDADE_MEDIDA)                                     // 8-9
      << valor(r, VL_UNITARIO_ESTIMADO) << valor(r, VL_TOTAL_ESTIMADO)                       // 10-11
      << se(obra, r.texto(DT_REF_VALOR_ESTIMADO))                                             // 12
      << valorSe(obra, PC_BDI_ESTIMADO) << valorSe(obra, PC_ENCARGOS_SOCIAIS_ESTIMADO)       // 13-14
      << se(obra, QStringLiteral("1")) << se(obra, QStringLiteral("COTACAO"))                // 15-16
      << se(porItem && homologado, r.texto(TP_RESULTADO_LOTE))                                // 17
      << (homologado ? valorUnitarioHomologado(r.decimal(VL_TOTAL_HOMOLOGADO), r.decimal(QT_ITENS))
                     : QString())                                                            // 18
      << valorSe(homologado, VL_TOTAL_HOMOLOGADO)                                            // 19
      << valorSe(obra, PC_BDI_HOMOLOGADO) << valorSe(obra, PC_ENCARGOS_SOCIAIS_HOMOLOGADO)   // 20-21
      << r.texto(TP_ORCAMENTO) << QString() << QString()                                      // 22-24
      << se(vencedor, r.texto(TP_DOCUMENTO)) << se(vencedor, r.texto(NR_DOCUMENTO))            // 25-26
      << se(direta, r.texto(TP_DOCUMENTO)) << se(direta, r.texto(NR_DOCUMENTO));               // 27-28
    if (layout14(layout))
        c << se(porItem && beneficioMicro(mod), r.texto(TP_BENEFICIO_MICRO_EPP)) << QString() << QString(); // 29-31
    return c.linha();
}

// Writes the rows of a data query, one line per key: a row whose key repeats
// the previous one is skipped altogether. The header needs the count of all
// rows, so the lines wait in a spool file, not in memory, while the rows are
// read once through typed rows.
void escreve(ArquivoLicitaCon &a, db::Conexao &db, const db::Sql &consulta, const FormaGrupos &forma,
             const Colunas &colunas, const Verificacao &verificacao,
             QString (*linha)(const Grupo &, LayoutLicitaCon), LayoutLicitaCon layout)
{
    QTemporaryFile spool;
    if (!spool.open())
        FalhaArquivoTemporario(spool.fileTemplate(), spool.errorString());
    QDataStream saida(&spool);
    Contagem contagem(colunas);
    int lidas = 0, escritas = 0;
    // The last line's key, compared in place with each group's as the
    // database compares the values it grouped: trailing blanks do not count,
    // so which spelling of a group the database would hand back does not
    // decide whether its line is written.
    QStringList anterior;
    auto mesmaChave = [&](const Grupo &r) {
        if (anterior.isEmpty())
            return false;
        for (std::size_t i = 0; i < colunas.chave.size(); ++i)
            if (semBrancosFinais(r.texto(colunas.chave[i])) != semBrancosFinais(anterior[qsizetype(i)]))
                return false;
        return true;
    };
    Agrupamento grupos(forma, [&](Grupo &r) {
        ++lidas;
        contagem.conta(r);
        if (mesmaChave(r))
            return;
        anterior.clear();
        for (int c : colunas.chave)
            anterior << r.texto(c);
        verifica(a, r, verificacao);
        saida << linha(r, layout);
        ++escritas;
    });
    db.percorre(consulta, [&](const db::LinhaTipada &r) { grupos.le(r); });
    grupos.fim();
    if (saida.status() != QDataStream::Ok || !spool.flush() || !spool.seek(0))
        FalhaArquivoTemporario(spool.fileName(), spool.errorString());
    a.cabecalhoComContagem(contagem.total() + 1, lidas);
    QDataStream entrada(&spool);
    for (int i = 0; i < escritas; ++i) {
        QString linha;
        entrada >> linha;
        if (entrada.status() != QDataStream::Ok)
            throw ErroAplicacao(QStringLiteral("Não foi possível ler o arquivo temporário: ") + spool.errorString());
        a.registro(linha);
    }
}

} // namespace

db::Sql SelecaoItens(const ContextoLicitaCon &ctx)
{
    return ramoGlobal(ctx) + QStringLiteral(" UNION ALL ") + ramoItem(ctx);
}

void PreparaItensLicitaCon(db::Conexao &db, const ContextoLicitaCon &ctx)
{
    EncheTabelaDaExecucao(db, QStringLiteral("QORVA_LC_ITENS"), kColunasItens, SelecaoItens(ctx));
}

db::Sql ConsultaLOTE(int largura) { return sobreSelecao(FormaSelecao::DadosLote, largura); }

db::Sql ConsultaITEM(int largura) { return sobreSelecao(FormaSelecao::DadosItem, largura); }

void GeraLote(const ContextoLicitaCon &ctx, ServicosLicitaCon &servicos)
{
    using namespace lote;
    static const Colunas colunas{{CD_TIPO_MODALIDADE, ANO_LICITACAO, NR_LICITACAO},
                                 {NR_LICITACAO, ANO_LICITACAO, PROCLIC, CD_TIPO_MODALIDADE, TP_RESULTADO_LOTE, NR_LOTE,
                                  DS_LOTE, FASE},
                                 {NR_LICITACAO, ANO_LICITACAO, CD_TIPO_MODALIDADE, NR_LOTE}};
    ArquivoLicitaCon a = servicos.abreArquivo(*ItemLicitaConPorNome(QStringLiteral("GeraLote")));
    // The lotes by modality, year, number and numeric lote, then, of one
    // lote, by the least estimate (the row most files carried when the engine
    // chose), then by the other grouped columns: the first is written.
    static const FormaGrupos forma{16, 18, {VL_ESTIMADO, VL_HOMOLOGADO}, {}, {NR_LOTE}, true, {5, 1, 0, 17},
                                   VL_ESTIMADO, false};
    escreve(a, servicos.db(), ConsultaLOTE(larguraDescricao(servicos.db(), false)), forma, colunas,
            {"LLO04", "LLO09", "LLO10", PROCLIC, NR_LOTE, CODIF, NOME, TP_DOCUMENTO, NR_DOCUMENTO},
            linhaLote, ctx.Layout);
    a.fecha();
}

void GeraItem(const ContextoLicitaCon &ctx, ServicosLicitaCon &servicos)
{
    using namespace item;
    static const Colunas colunas{{CD_TIPO_MODALIDADE, ANO_LICITACAO, NR_LICITACAO},
                                 {NR_LICITACAO, ANO_LICITACAO, CD_TIPO_MODALIDADE, TP_RESULTADO_LOTE, NR_LOTE, NR_ITEM,
                                  DS_ITEM, OBRA, DT_REF_VALOR_ESTIMADO, SG_UNIDADE_MEDIDA, PROCLIC, TP_ORCAMENTO,
                                  QT_ITENS, FASE, TP_NIVEL_JULGAMENTO},
                                 {NR_LICITACAO, ANO_LICITACAO, CD_TIPO_MODALIDADE, NR_LOTE, NR_ITEM}};
    ArquivoLicitaCon a = servicos.abreArquivo(*ItemLicitaConPorNome(QStringLiteral("GeraItem")));
    // The items by modality, year, number, numeric lote and item, then, of
    // one item, by the largest estimated total, then by the other grouped
    // columns: the first is written.
    static const FormaGrupos forma{27,
                                   30,
                                   {VL_UNITARIO_ESTIMADO, VL_TOTAL_ESTIMADO, VL_TOTAL_HOMOLOGADO, PC_BDI_ESTIMADO,
                                    PC_BDI_HOMOLOGADO, PC_ENCARGOS_SOCIAIS_ESTIMADO, PC_ENCARGOS_SOCIAIS_HOMOLOGADO},
                                   {QT_ITENS},
                                   {NR_LOTE, NR_ITEM},
                                   true,
                                   {2, 1, 0, 28, 29},
                                   VL_TOTAL_ESTIMADO,
                                   true};
    escreve(a, servicos.db(), ConsultaITEM(larguraDescricao(servicos.db(), true)), forma, colunas,
            {"LIT04", "LIT25", "LIT26", PROCLIC, NR_LOTE, CODIF, NOME, TP_DOCUMENTO, NR_DOCUMENTO},
            linhaItem, ctx.Layout);
    a.fecha();
}

} // namespace qorva::licitacon
