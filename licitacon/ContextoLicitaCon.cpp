#include "ContextoLicitaCon.h"

#include "Execucao.h"
#include "TabelasLicitaCon.h"
#include "funcoes.h"

namespace qorva::licitacon {

ParametrosLicitaCon ParametrosLicitaCon::de(const std::optional<exportacao::LinhaParametros> &linha)
{
    ParametrosLicitaCon p;
    if (!linha)
        return p;
    if (!linha->LICANO.trimmed().isEmpty())
        p.LicAno = linha->LICANO.trimmed();
    p.CampoContrato = linha->CONTRATO_PAD.trimmed() == QLatin1String("C")
                          ? QStringLiteral("SUBSTRING(a.CODIGO FROM 1 FOR 4)")
                          : QStringLiteral("a.CONTRATONUM");
    return p;
}

int ParametrosLicitaCon::anoMinimo() const
{
    bool ok = false;
    const int ano = LicAno.trimmed().toInt(&ok);
    return ok ? ano : 1899;
}

LayoutLicitaCon VersaoLayout(const QDate &fim)
{
    const int ano = fim.year();
    const bool janeiro2019 = ano == 2019 && fim.month() == 1;
    if (ano >= 2019 && !janeiro2019)
        return LayoutLicitaCon::V1_4A;
    if (ano == 2018 || janeiro2019 || (ano == 2017 && fim.month() == 12))
        return LayoutLicitaCon::V1_4;
    return LayoutLicitaCon::V1_3;
}

QString ContextoLicitaCon::caminho(const QString &arquivo) const
{
    return exportacao::juntaCaminho(pastaSaida, arquivo);
}

QString CondicaoNaoEnviado(const QString &alias)
{
    return QStringLiteral("(%1.ENVIOU_TCE IS NULL OR %1.ENVIOU_TCE <> 'S')").arg(alias);
}

QString CondicaoEventoComDocumentoLicitacao(const QString &alias)
{
    return QStringLiteral("EXISTS (SELECT x.NUMLIC FROM QORVA_LC_EVENTOS x WHERE x.NUMLIC = %1.NLICITACAO AND "
                          "x.COM_DOCUMENTO = 'S')")
        .arg(alias);
}

QString CondicaoEventoComDocumentoContrato(const QString &colunaContrato)
{
    return QStringLiteral("EXISTS (SELECT x.CONTRATO FROM QORVA_LC_CONTRATOS x WHERE x.CONTRATO = %1)")
        .arg(colunaContrato);
}

QString JuncaoEventoComDocumentoLicitacao(const QString &alias, const QString &juncao)
{
    return QStringLiteral(" INNER JOIN QORVA_LC_EVENTOS %2 ON %2.NUMLIC = %1.NLICITACAO AND %2.COM_DOCUMENTO = 'S' ")
        .arg(alias, juncao);
}

QString JuncaoEventoComDocumentoContrato(const QString &colunaContrato, const QString &juncao)
{
    return QStringLiteral(" INNER JOIN QORVA_LC_CONTRATOS %2 ON %2.CONTRATO = %1 ").arg(colunaContrato, juncao);
}

QString DocumentosDoEvento(const QString &evento, const QString &documento)
{
    return QStringLiteral("LEFT JOIN QORVA_LC_DOCUMENTOS %2_k ON %2_k.CODEVENTO = %1.CODEVENTO "
                          "LEFT JOIN QORVA_DOCUMENTO %2 ON %2.CODDOCUMENTO = %2_k.CODDOCUMENTO ")
        .arg(evento, documento);
}

void PreparaEventosLicitacoes(db::Conexao &db, const QDate &fim)
{
    db.executa(QStringLiteral("DELETE FROM QORVA_LC_EVENTOS"));
    // One pass over the procurement events: the document flag over all of
    // them, the phase and event of the first in (date, sequence, key)
    // descending order among those up to the end date.
    db.executa(db::Sql(QStringLiteral(
                           "INSERT INTO QORVA_LC_EVENTOS (NUMLIC, COM_DOCUMENTO, TIPO_FASE, TIPO_EVENTO) "
                           "SELECT e.NUMLIC, "
                           "MAX(CASE WHEN e.TIPO_DOCUMENTO IS NOT NULL AND e.TIPO_DOCUMENTO <> '' THEN 'S' END), "
                           "MAX(CASE WHEN e.ORDEM = 1 THEN e.TIPO_FASE END), "
                           "MAX(CASE WHEN e.ORDEM = 1 THEN e.TIPO_EVENTO END) "
                           "FROM (SELECT x.NUMLIC, x.TIPO_DOCUMENTO, x.TIPO_FASE, x.TIPO_EVENTO, "
                           "CASE WHEN x.DT_EVENTO <= ? THEN ROW_NUMBER() OVER (PARTITION BY x.NUMLIC, "
                           "CASE WHEN x.DT_EVENTO <= ? THEN 0 ELSE 1 END "
                           "ORDER BY x.DT_EVENTO DESC, x.SQ_EVENTO DESC, x.CODEVENTO DESC) END AS ORDEM "
                           "FROM QORVA_EVENTO x WHERE x.TIPO = 'L' AND x.NUMLIC IS NOT NULL) e "
                           "GROUP BY e.NUMLIC"),
                       {fim, fim}));
}

void PreparaEventosLicitaCon(db::Conexao &db, const QDate &fim)
{
    PreparaEventosLicitacoes(db, fim);
    // Each table of the run starts empty (a connection may run twice).
    for (const char *tabela : {"CONTRATOS", "DOCUMENTOS", "ORCAMENTOS", "MEMBROS", "VIGENTES", "PRIMEIRO_VENCEDOR",
                               "PROPOSTAS", "PARTICIPANTES", "LICITANTES", "VENCEDORES", "SESSOES", "LOTE_ITEM"})
        db.executa(QStringLiteral("DELETE FROM QORVA_LC_") + QLatin1String(tabela));
    db.executa(QStringLiteral("INSERT INTO QORVA_LC_CONTRATOS (CONTRATO) "
                              "SELECT DISTINCT x.CONTRATO FROM QORVA_EVENTO x WHERE x.TIPO = 'C' AND "
                              "x.CONTRATO IS NOT NULL AND x.TIPO_DOCUMENTO IS NOT NULL AND x.TIPO_DOCUMENTO <> ''"));
    // The keys the statements would otherwise look up by a column without an
    // index, each set in one pass over its table.
    db.executa(QStringLiteral("INSERT INTO QORVA_LC_DOCUMENTOS (CODEVENTO, CODDOCUMENTO) "
                              "SELECT b.CODEVENTO, b.CODDOCUMENTO FROM QORVA_DOCUMENTO b WHERE b.CODEVENTO IS NOT NULL"));
    db.executa(QStringLiteral("INSERT INTO QORVA_LC_ORCAMENTOS (NUMLIC, ID_CADORC) "
                              "SELECT o.NUMLIC, o.ID_CADORC FROM CADORC o WHERE o.NUMLIC IS NOT NULL"));
    db.executa(QStringLiteral("INSERT INTO QORVA_LC_MEMBROS (CPF, CODIF) "
                              "SELECT DISTINCT f.INSMF, f.CODIF FROM DESFOR f "
                              "INNER JOIN (SELECT DISTINCT m.CPF FROM MEMBROS m) m ON m.CPF = f.INSMF"));
    db.executa(db::Sql(QStringLiteral("INSERT INTO QORVA_LC_VIGENTES (NUMLIC) "
                                      "SELECT DISTINCT con.NUMLIC FROM CONTRATOS con "
                                      "LEFT JOIN CONTRATOSADITAMENTO cad ON cad.CONTRATO = con.CODIGO "
                                      "LEFT JOIN CONTRATOSAPOSTILAMENTO cap ON cap.CONTRATO = con.CODIGO "
                                      "WHERE con.NUMLIC IS NOT NULL AND (con.VIGENF IS NULL OR con.VIGENF >= ? "
                                      "OR cad.DATAENCERRAMENTO >= ? OR cap.DATAENCERRAMENTO >= ?)"),
                       {fim, fim, fim}));
    // Each send row's procurement, last bidding session and last session of
    // item statuses, for the run's procurements with a document-bearing event
    // not yet sent, the sessions grouped in one pass; the proposal, lote and
    // item files' procurements are taken from these rows.
    db.executa(QStringLiteral("INSERT INTO QORVA_LC_SESSOES (NLICITACAO, NUMLIC, SESSAO, SESSAO_STATUS) "
                              "SELECT z.NLICITACAO, z.NUMLIC, ss.SESSAO, "
                              "(SELECT MAX(y.SESSAO) FROM CADPRO_STATUS y WHERE y.NUMLIC = z.NUMLIC) "
                              "FROM QORVA_LC_EVENTOS e INNER JOIN CADLICITACAO z ON z.NLICITACAO = e.NUMLIC "
                              "INNER JOIN (SELECT x.NUMLIC, MAX(x.SESSAO) AS SESSAO FROM CADLIC_SESSAO x "
                              "GROUP BY x.NUMLIC) ss ON ss.NUMLIC = z.NUMLIC WHERE e.COM_DOCUMENTO = 'S' AND ") +
               CondicaoNaoEnviado(QStringLiteral("z")));
    // The procurements the proposal files start from, each with its last
    // bidding session and its judgement level.
    db.executa(QStringLiteral("INSERT INTO QORVA_LC_PROPOSTAS (NLICITACAO, NUMLIC, SESSAO, NIVEL) "
                              "SELECT s.NLICITACAO, b.NUMLIC, s.SESSAO, ") +
               NivelJulgamentoSql(QStringLiteral("b")) +
               db::Sql(QStringLiteral(" FROM QORVA_LC_SESSOES s INNER JOIN CADLIC b ON b.NUMLIC = s.NUMLIC "
                                      "WHERE b.DTREAL <= ? AND b.ESPECIETCE NOT IN (10, 11, 13)"),
                       {fim}));
    // The procurements of the lote and item files, with what each of their
    // rows would otherwise look up again: the last session, the latest
    // event's phase and the way it is judged.
    db.executa(QStringLiteral("INSERT INTO QORVA_LC_LOTE_ITEM (NLICITACAO, NUMLIC, SESSAO, TIPO_FASE, EM_GLOBAL, NIVEL) "
                              "SELECT s.NLICITACAO, b.NUMLIC, s.SESSAO, e.TIPO_FASE, "
                              "CASE WHEN COALESCE(b.DISCR7, '') LIKE '%GLOBAL%' THEN 'S' ELSE 'N' END, ") +
               NivelJulgamentoSql(QStringLiteral("b")) +
               db::Sql(QStringLiteral(" FROM QORVA_LC_SESSOES s INNER JOIN CADLIC b ON b.NUMLIC = s.NUMLIC "
                                      "INNER JOIN QORVA_LC_EVENTOS e ON e.NUMLIC = s.NLICITACAO WHERE b.DATAE <= ?"),
                       {fim}));
    // The bidders the proposal files accept: active or inactive in some
    // session of the procurement.
    db.executa(QStringLiteral("INSERT INTO QORVA_LC_PARTICIPANTES (NUMLIC, CODIF) "
                              "SELECT DISTINCT x.NUMLIC, x.CODIF FROM PROLICS x "
                              "WHERE COALESCE(x.STATUS, 'A') IN ('A', 'I')"));
    // The lote and item files' winners: each procurement's lowest-coded
    // active bidder, and each item's or lote's among those with a final price
    // of their own session marked SUBEM 1 (found by the bidder's key).
    db.executa(QStringLiteral("INSERT INTO QORVA_LC_LICITANTES (NUMLIC, CODIF) "
                              "SELECT x.NUMLIC, MIN(x.CODIF) FROM PROLICS x WHERE COALESCE(x.STATUS, 'A') = 'A' "
                              "GROUP BY x.NUMLIC"));
    db.executa(QStringLiteral("INSERT INTO QORVA_LC_VENCEDORES (NUMLIC, ITEMP, CODIF) "
                              "SELECT cpf.NUMLIC, cpf.ITEMP, MIN(cpf.CODIF) FROM CADPRO_FINAL cpf "
                              "INNER JOIN PROLICS x ON x.NUMLIC = cpf.NUMLIC AND x.SESSAO = cpf.ULT_SESSAO AND "
                              "x.CODIF = cpf.CODIF "
                              "WHERE cpf.SUBEM = 1 AND COALESCE(x.STATUS, 'A') = 'A' GROUP BY cpf.NUMLIC, cpf.ITEMP"));
    db.executa(QStringLiteral("INSERT INTO QORVA_LC_PRIMEIRO_VENCEDOR (NUMLIC, CODIF, TP_DOCUMENTO, NR_DOCUMENTO) "
                              "SELECT g.NUMLIC, g.CODIF, ") +
               TipoDocumentoSql(QStringLiteral("y")) +
               QStringLiteral(", y.AUDESP_NUMERO FROM (SELECT x.NUMLIC, MIN(x.CODIF) AS CODIF FROM CADPRO_FINAL x "
                              "INNER JOIN DESFOR v ON v.CODIF = x.CODIF WHERE x.SUBEM = 1 GROUP BY x.NUMLIC) g "
                              "INNER JOIN DESFOR y ON y.CODIF = g.CODIF"));
}

void EncheTabelaDaExecucao(db::Conexao &db, const QString &tabela, const QString &colunas, const db::Sql &selecao)
{
    db.executa(QStringLiteral("DELETE FROM ") + tabela);
    db.executa(QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" (") + colunas + QStringLiteral(") ") + selecao);
}

QString CampoLicitaCon(const QString &valor)
{
    if (!valor.contains(QLatin1Char('|')))
        return valor;
    return QString(valor).replace(QLatin1Char('|'), QLatin1Char(' '));
}

QString CabecalhoLicitaCon(const QString &cnpj, const QDate &fim, const QDate &hoje, const QString &nome)
{
    const QString sep = QStringLiteral("|");
    // The month's last day in the end date's own year: February follows that year.
    const QDate ultimo(fim.year(), fim.month(), UltimoDiaMes(fim.month(), fim.year()));
    return ZeroEsquerda(SoNumero(cnpj), 14) + sep + QStringLiteral("01/01/") +
           QStringLiteral("%1").arg(fim.year(), 4, 10, QLatin1Char('0')) + sep +
           ultimo.toString(QStringLiteral("dd/MM/yyyy")) + sep + hoje.toString(QStringLiteral("dd/MM/yyyy")) + sep +
           CampoLicitaCon(nome) + sep;
}

} // namespace qorva::licitacon
