/*
 * Decides which procurements and contracts count as sent to the court, stamps them in the
 * database, and keeps the lists in which sent ones are searched, unlocked or flagged.
 * SelecionaEnviados collects the keys and MarcaEnviados writes flag and date for them; the date
 * then keeps a row from being selected again until an unlock clears it. SelecaoLicit loads the
 * rows flagged 'S' and narrows them in memory to lists of indices. Those index lists are rebuilt
 * after each load and each search, since a load replaces the rows they point to.
 */
#include "Enviados.h"

#include "ContextoLicitaCon.h"
#include "funcoes.h"

#include <algorithm>
#include <set>

namespace qorva::licitacon {

namespace {


// The scope's condition on a column; nothing without a scope.
db::Sql condicaoEscopo(const std::optional<exportacao::FiltroEmpresa> &escopo, const QString &coluna)
{
    // Without a scope the empty statement adds nothing to the WHERE, so the list covers the rows
    // of every EMPRESA.
    if (!escopo)
        return {};
    return escopo->condicao(coluna);
}

QDate dataDoFiltro(const QString &texto)
{
    // An empty date, or one that does not parse such as "31/02/2024", comes out as an invalid
    // QDate, which dentroDoPeriodo reads as no limit on that side.
    if (DataVazia(texto))
        return {};
    return QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
}

// Equality as the list compares a typed value with a column: numbers as
// numbers, anything else as trimmed text.
bool igual(const QString &coluna, const QString &valor)
{
    // Both sides must parse whole to be compared as numbers, so "007" finds 7. "7A" does not parse
    // and is compared as text, where it differs from "007A".
    bool ok1 = false, ok2 = false;
    const qint64 a = coluna.trimmed().toLongLong(&ok1);
    const qint64 b = valor.trimmed().toLongLong(&ok2);
    if (ok1 && ok2)
        return a == b;
    return coluna.trimmed() == valor.trimmed();
}

// Both ends are inclusive, and an invalid limit leaves its side open. A row without a date passes
// only when neither limit is set: with de at 01/03/2024 alone, 01/03/2024 passes, while 29/02/2024
// and a missing date do not.
bool dentroDoPeriodo(const QDate &data, const QDate &de, const QDate &ate)
{
    if (de.isValid() && (!data.isValid() || data < de))
        return false;
    if (ate.isValid() && (!data.isValid() || data > ate))
        return false;
    return true;
}

// A process number is searched when something more than the bare mask was typed.
bool processoInformado(const QString &licitacao)
{
    // Trimming removes the blanks around the mask, so an untouched field comes down to "/" and
    // counts as nothing typed.
    const QString t = licitacao.trimmed();
    return !t.isEmpty() && t != QLatin1String("/");
}

// Works by position: the first digitos characters are the number, the next one is skipped as the
// separator, and the two after it are the year. With digitos 6 and exercicio 2024, "12" gives
// "000012/24", while "000012/23" keeps its own year. When neither a year nor a positive exercicio
// is given, the result ends in "/".
QString completa(const QString &texto, int digitos, int exercicio)
{
    const QString numero = ZeroEsquerda(SoNumero(texto.mid(0, digitos)), digitos);
    QString ano = SoNumero(texto.mid(digitos + 1, 2));
    // Without a typed year, the fiscal year's last two digits (none when unknown).
    if (ano.isEmpty())
        ano = exercicio > 0 ? QStringLiteral("%1").arg(exercicio % 100, 2, 10, QLatin1Char('0')) : QString();
    else
        ano = ZeroEsquerda(ano, 2);
    return numero + QLatin1Char('/') + ano;
}

} // namespace

// Each kind takes two steps: the keys with a closing event go into a set, then the rows without a
// send date are kept when their key is in it. The event queries carry no entity condition, so the
// scope rests on FILTRO_EMPRESA in the second query. Nothing is written here.
SelecaoEnviados SelecionaEnviados(const ContextoLicitaCon &ctx, db::Conexao &db)
{
    SelecaoEnviados s;
    // The closed procurements and contracts are read in one pass over the
    // events and looked up here, so the selection stays linear whether or
    // not the events are indexed.
    std::set<qint64> licitacoesFechadas;
    // One event of these types up to DtFim is enough. An event in April does not close a
    // procurement for a run ending on 31 March; the row keeps its null date and can be taken by a
    // later run.
    db.paraCada({QStringLiteral("SELECT DISTINCT x.NUMLIC FROM QORVA_EVENTO x WHERE x.TIPO = 'L' "
                               "AND x.NUMLIC IS NOT NULL "
                               "AND x.TIPO_EVENTO IN ('ANO','ENC','EFI','EFH','EFC','REO') AND x.DT_EVENTO <= ?"),
                {ctx.DtFim}},
               [&](const db::Registro &r) { licitacoesFechadas.insert(r.inteiro(0)); });
    db.paraCada(db::Sql(QStringLiteral("SELECT a.NLICITACAO FROM CADLICITACAO a WHERE a.DTENVIO_TCE IS NULL "
                                      "AND a.NLICITACAO IS NOT NULL")) +
                   ctx.FILTRO_EMPRESA.sobre(QStringLiteral("a")),
               [&](const db::Registro &r) {
                   if (licitacoesFechadas.count(r.inteiro(0)))
                       s.licitacoes.push_back(r.inteiro(0));
               });
    // Contract codes compare as the database compares them: trailing blanks do not count.
    auto chave = [](QString c) {
        // Only blanks at the end go: "0012  " and "0012" share one key, while " 0012" has another.
        while (c.endsWith(QLatin1Char(' ')))
            c.chop(1);
        return c;
    };
    std::set<QString> contratosFechados;
    db.paraCada({QStringLiteral("SELECT DISTINCT x.CONTRATO FROM QORVA_EVENTO x WHERE x.TIPO = 'C' "
                               "AND x.CONTRATO IS NOT NULL "
                               "AND x.TIPO_EVENTO IN ('CON','RES','AOC','ADC') AND x.DT_EVENTO <= ?"),
                {ctx.DtFim}},
               [&](const db::Registro &r) { contratosFechados.insert(chave(r.texto(0))); });
    db.paraCada(db::Sql(QStringLiteral("SELECT a.CODIGO FROM CONTRATOS a WHERE a.DTENVIO_TCE IS NULL "
                                      "AND a.CODIGO IS NOT NULL")) +
                   ctx.FILTRO_EMPRESA.sobre(QStringLiteral("a")),
               [&](const db::Registro &r) {
                   // The set is searched by the shortened key, but the code is stored as it was
                   // read, for MarcaEnviados to bind in its update.
                   if (contratosFechados.count(chave(r.texto(0))))
                       s.contratos.push_back(r.texto(0));
               });
    return s;
}

namespace {

// Runs the update once for each slice of the keys, the slice bound as an
// IN list, so that a large run needs few statements.
template <typename Chave>
void atualizaPorChaves(db::Conexao &db, const QString &update, const std::vector<Chave> &chaves,
                       const QDate &data)
{
    constexpr std::size_t kFatia = 200;
    // 450 keys run as three statements of 200, 200 and 50; without keys no statement runs. The
    // slices open no transaction, so the caller must hold one for them to stand or fall together.
    for (std::size_t i = 0; i < chaves.size(); i += kFatia) {
        const std::size_t fim = std::min(chaves.size(), i + kFatia);
        // Values bind by position: the date goes first because the update text has its one "?" in
        // the SET part, ahead of the IN list. That text must also end in the key column, since "
        // IN (...)" is appended to it.
        db::Valores valores{data};
        QStringList marcas;
        for (std::size_t k = i; k < fim; ++k) {
            valores.emplace_back(chaves[k]);
            marcas << QStringLiteral("?");
        }
        db.executa(db::Sql(update + QStringLiteral(" IN (") + marcas.join(QStringLiteral(", ")) +
                               QStringLiteral(")"),
                           std::move(valores)));
    }
}

} // namespace

void MarcaEnviados(const ContextoLicitaCon &ctx, db::Conexao &db, const SelecaoEnviados &selecao)
{
    // Both or neither: procurements marked with their contracts left unmarked
    // would send the contracts again without them.
    db::Transacao t(db);
    // Asking again for a null DTENVIO_TCE keeps the date of a row stamped after the selection was
    // read. The date written is the run's end date, not the day the run takes place.
    atualizaPorChaves(db,
                      QStringLiteral("UPDATE CADLICITACAO SET CADLIC = 'S', ENVIOU_TCE = 'S', DTENVIO_TCE = ? "
                                     "WHERE DTENVIO_TCE IS NULL AND NLICITACAO"),
                      selecao.licitacoes, ctx.DtFim);
    atualizaPorChaves(db,
                      QStringLiteral("UPDATE CONTRATOS SET ENVIOU_TCE = 'S', DTENVIO_TCE = ? "
                                     "WHERE DTENVIO_TCE IS NULL AND CODIGO"),
                      selecao.contratos, ctx.DtFim);
    t.confirma();
}

void MarcaEnviados(const ContextoLicitaCon &ctx, db::Conexao &db)
{
    // The transaction opens before SelecionaEnviados is called, so that the keys are read as well
    // as updated after it begins.
    db::Transacao t(db);
    MarcaEnviados(ctx, db, SelecionaEnviados(ctx, db));
    t.confirma();
}

// The name must match exactly, case and accents included; a name outside the table gives an empty
// code. filtraLicitacoes compares the result with MODLIC.
QString CodigoModalidade(const QString &modalidade)
{
    static const struct {
        const char *nome, *codigo;
    } modalidades[] = {
        {"DISPENSA", "DIS1"},
        {"MAT / SERV - CONVITE", "CCO2"},
        {"MAT / SERV - TOMADA", "TOM3"},
        {"MAT / SERV - CONCORRENCIA", "CON4"},
        {"OBRA DISPENSA", "DIS8"},
        {"OBRA CONVITE", "CCO5"},
        {"OBRA TOMADA", "TOM6"},
        {"OBRA CONCORRENCIA", "CON7"},
        {"INEXIGIBILIDADE", "INE9"},
        {"LEILÃO", "LEIL"},
        {"CONCURSO", "CS01"},
        {"PREGÃO PRESENCIAL", "PP01"},
        {"PREGÃO ELETRÔNICO", "PE01"},
    };
    // The names hold accented letters as UTF-8 bytes, hence fromUtf8: read as Latin-1, "LEILÃO"
    // would not match the typed name. The codes are plain ASCII.
    for (const auto &m : modalidades)
        if (modalidade == QString::fromUtf8(m.nome))
            return QString::fromLatin1(m.codigo);
    return {};
}

// The flag is matched as it comes, without trimming and minding the case, so a single blank or "s"
// gives Outro. The two loads below trim the column before calling.
EstadoEnvio EstadoEnvioDe(const QString &ENVIOU_TCE)
{
    if (ENVIOU_TCE.isEmpty())
        return EstadoEnvio::NaoEnviado;
    if (ENVIOU_TCE.size() > 1)
        return EstadoEnvio::Outro;
    switch (ENVIOU_TCE.front().unicode()) {
    case u'N':
        return EstadoEnvio::NaoEnviado;
    case u'X':
        return EstadoEnvio::Marcado;
    case u'S':
        return EstadoEnvio::Enviado;
    default:
        return EstadoEnvio::Outro;
    }
}

// Six digits put the year on characters 8 and 9, where abreLicitacoes cuts it from PROCLIC: "12"
// in 2024 becomes "000012/24".
QString CompletaProcesso(const QString &texto, int exercicio) { return completa(texto, 6, exercicio); }

// Contract numbers take four digits: "7" in 2024 becomes "0007/24".
QString CompletaContrato(const QString &texto, int exercicio) { return completa(texto, 4, exercicio); }

void SelecaoLicit::AbreTabela_SelecaoLicit()
{
    abreLicitacoes();
    abreContratos();
}

// Loads the sent procurements anew and applies the filter already kept, so a reload after an
// unlock does not lose the user's search. Only flag 'S' is read, so a row marked "X" drops out at
// the next load.
void SelecaoLicit::abreLicitacoes()
{
    const db::Sql escopo = condicaoEscopo(_empresa, QStringLiteral("A.EMPRESA"));
    // The scope is appended straight after the WHERE text, so it must bring its own AND and come
    // before the ORDER BY. That order goes by position in the select list, 4 being ANO and 5
    // NUMERO: a column inserted ahead of them would change the sorting without an error. TIPOLIC
    // gives LOTE to a GLOBAL judgement when no item has a null LOTELIC, which includes a
    // procurement without items.
    const auto linhas = db_.consulta(
        QStringLiteral(
            "SELECT A.NLICITACAO, A.ENVIOU_TCE, A.DTENVIO_TCE, SUBSTRING(L.PROCLIC FROM 8 FOR 2) AS ANO, "
            "SUBSTRING(L.PROCLIC FROM 1 FOR 6) AS NUMERO, L.NUMLIC, L.PROCESSO, L.PROCESSO_ANO, L.EMPRESA, L.PROCLIC, "
            "L.LICIT, L.NUMPRO, L.DISCR, L.DTREAL, L.HORREAL, L.DATAE, L.HORABE, L.DTENC, L.HORENC, L.COMP, "
            "L.CONTROLE_ATA_RP, L.ARTIGO_INCISO, CAST(L.NUMPRO AS VARCHAR(60)) AS CODTCE, "
            "(SELECT FIRST 1 R.DTPRAZO FROM REGPRECO R WHERE R.NUMLIC = L.NUMLIC AND R.ULTIMA = 'S') AS DTPRAZO, "
            "TRIM(CASE L.COMP WHEN '0' THEN 'INICIADA' WHEN '1' THEN 'ABERTA' WHEN '2' THEN 'CLASSIFICADA' "
            "WHEN '3' THEN 'ENCERRADA' WHEN '4' THEN 'ANULADA' WHEN '5' THEN 'DESERTA' WHEN '6' THEN 'FRACASSADA' "
            "WHEN '7' THEN 'REVOGADA' ELSE '' END) AS SITUACAO, "
            "CAST(CASE WHEN L.REGISTROPRECO = 'S' THEN 'Sim' ELSE 'Não' END AS VARCHAR(3)) AS REGPRECO, "
            "CAST(CASE WHEN L.CHAMADAPUB = 'S' THEN 'Sim' ELSE 'Não' END AS VARCHAR(3)) AS DESC_CHAMADAPUB, "
            "CAST(CASE WHEN L.CARONA = 'S' THEN 'Sim' ELSE 'Não' END AS VARCHAR(3)) AS DESC_CARONA, "
            "L.NOME_ORGAO_CARONA_RP, L.DTAUTORIZA_CARONA_RP, L.LIBERACOMPRA, "
            "TRIM(CASE WHEN UPPER(L.DISCR7) LIKE '%GLOBAL%' AND NOT EXISTS (SELECT 1 FROM CADPROLIC P "
            "WHERE P.NUMLIC = L.NUMLIC AND P.LOTELIC IS NULL) THEN 'LOTE' "
            "WHEN UPPER(L.DISCR7) LIKE '%GLOBAL%' THEN 'GLOBAL' ELSE 'ITEM' END) AS TIPOLIC, "
            "A.CADLIC, COALESCE(L.VALOR, 0) AS VALORCOT, COALESCE(L.VALOR1, 0) AS VALORLIC, L.REGISTROPRECO, "
            "L.CHAMADAPUB, L.CARONA, L.MODLIC "
            "FROM CADLICITACAO A INNER JOIN CADLIC L ON L.NUMLIC = A.NUMLIC WHERE (A.ENVIOU_TCE = 'S')") +
            escopo + QStringLiteral(" ORDER BY 4 DESC, 5 DESC"));
    lic_.clear();
    colunasLic_.clear();
    // The names come from the first row, so an empty result leaves colunasLic_ empty.
    if (!linhas.empty())
        for (int c = 0; c < linhas.front().colunas(); ++c)
            colunasLic_ << linhas.front().nomeColuna(c);
    for (const auto &r : linhas)
        lic_.push_back({r, EstadoEnvioDe(r.texto(QStringLiteral("ENVIOU_TCE")).trimmed())});
    filtraLicitacoes();
}

// Follows the same course as abreLicitacoes, with CONTRATOS alone; position 1 of the order is
// CODIGO.
void SelecaoLicit::abreContratos()
{
    const db::Sql escopo = condicaoEscopo(_empresa, QStringLiteral("CONTRATOS.EMPRESA"));
    const auto linhas = db_.consulta(
        QStringLiteral("SELECT CODIGO, DTENVIO_TCE, ENVIOU_TCE, PROCLIC, VALCON, EMPENHADO, EMPENHADOANT, LIQUIDADO, "
                       "LIQUIDADOANT, ADITADO, SALDOEMPENHAR, SALDOLIQUIDAR, OBJETO FROM CONTRATOS "
                       "WHERE (ENVIOU_TCE = 'S')") +
        escopo + QStringLiteral(" ORDER BY 1"));
    con_.clear();
    for (const auto &r : linhas)
        con_.push_back({r, EstadoEnvioDe(r.texto(QStringLiteral("ENVIOU_TCE")).trimmed())});
    filtraContratos();
}

void SelecaoLicit::pesquisa_licitacao(const QString &CodTCE, const QString &DtEnvioDe, const QString &DtEnvioAte,
                                      const QString &Licitacao, const QString &Ano, const QString &Modalidade,
                                      const QString &NroModalidade, const QString &ProcAdm, const QString &ProcAno,
                                      const QString &Desc, const QString &Situacao)
{
    // The filter is built from scratch, so a criterion now blank drops what an earlier search had
    // set. Only the rows in memory are searched, without a new query.
    FiltroLic f;
    f.CodTCE = CodTCE.trimmed();
    f.de = dataDoFiltro(DtEnvioDe);
    f.ate = dataDoFiltro(DtEnvioAte);
    f.Licitacao = processoInformado(Licitacao) ? Licitacao.trimmed() : QString();
    // The field holds the four-digit year; the list the process's two digits.
    f.Ano = Ano.trimmed().isEmpty() ? QString() : Ano.trimmed().mid(2, 2).trimmed();
    f.Modalidade = Modalidade.trimmed().isEmpty() ? QString() : Modalidade.trimmed();
    f.NroModalidade = NroModalidade.trimmed();
    f.ProcAdm = ProcAdm.trimmed();
    f.ProcAno = ProcAno.trimmed();
    f.Desc = Desc.trimmed().toLower();
    f.Situacao = Situacao.trimmed();
    filtroLic_ = f;
    filtraLicitacoes();
}

void SelecaoLicit::pesquisa_contrato(const QString &Contrato, const QString &DtEnvioDe, const QString &DtEnvioAte,
                                     const QString &Licitacao, const QString &Desc)
{
    FiltroCon f;
    f.Contrato = Contrato.trimmed();
    f.de = dataDoFiltro(DtEnvioDe);
    f.ate = dataDoFiltro(DtEnvioAte);
    f.Licitacao = processoInformado(Licitacao) ? Licitacao.trimmed() : QString();
    // Lowered once here, while filtraContratos lowers each OBJETO, so the search ignores case.
    f.Desc = Desc.trimmed().toLower();
    filtroCon_ = f;
    filtraContratos();
}

void SelecaoLicit::filtraLicitacoes()
{
    const FiltroLic &f = filtroLic_;
    // ABERTA takes COMP 0 and 1, so it also brings the rows that the query labels INICIADA. The
    // other situations have one code and repeat it to fill both places.
    static const struct {
        const char *situacao, *comp1, *comp2;
    } situacoes[] = {{"ABERTA", "0", "1"},    {"CLASSIFICADA", "2", "2"}, {"ENCERRADA", "3", "3"},
                     {"ANULADA", "4", "4"},   {"DESERTA", "5", "5"},      {"FRACASSADA", "6", "6"},
                     {"REVOGADA", "7", "7"}};
    // Stays empty for a blank or unlisted situation and then restricts nothing.
    QStringList comps;
    for (const auto &s : situacoes)
        if (f.Situacao == QLatin1String(s.situacao))
            comps << QString::fromLatin1(s.comp1) << QString::fromLatin1(s.comp2);
    // A modality outside the list searches for the empty code, which no procurement has.
    const QString modalidade = f.Modalidade.isEmpty() ? QString() : CodigoModalidade(f.Modalidade);

    // A row must pass every criterion given. What is kept is its index in lic_, in ascending
    // order, so the query's sorting holds in the visible list.
    visiveisLic_.clear();
    for (std::size_t i = 0; i < lic_.size(); ++i) {
        const db::Registro &r = lic_[i].linha;
        auto t = [&r](const char *c) { return r.texto(QLatin1String(c)).trimmed(); };
        if (!f.CodTCE.isEmpty() && !igual(t("NUMPRO"), f.CodTCE))
            continue;
        if (!dentroDoPeriodo(r.data(QStringLiteral("DTENVIO_TCE")), f.de, f.ate))
            continue;
        if (!f.Licitacao.isEmpty() && t("PROCLIC") != f.Licitacao)
            continue;
        // The filter holds the last two digits of the typed year, "24" for "2024", to meet the two
        // that the query cuts from PROCLIC.
        if (!f.Ano.isEmpty() && t("ANO") != f.Ano)
            continue;
        if (!f.Modalidade.isEmpty() && t("MODLIC") != modalidade)
            continue;
        if (!f.NroModalidade.isEmpty() && !igual(t("NUMPRO"), f.NroModalidade))
            continue;
        if (!f.ProcAdm.isEmpty() && t("PROCESSO") != f.ProcAdm)
            continue;
        if (!f.ProcAno.isEmpty() && t("PROCESSO_ANO") != f.ProcAno)
            continue;
        if (!f.Desc.isEmpty() && !r.texto(QStringLiteral("DISCR")).toLower().contains(f.Desc))
            continue;
        if (!comps.isEmpty() && !comps.contains(t("COMP")))
            continue;
        visiveisLic_.push_back(i);
    }
}

void SelecaoLicit::filtraContratos()
{
    // The contract code and the process number must match whole once trimmed, while the
    // description may stand anywhere in OBJETO.
    const FiltroCon &f = filtroCon_;
    visiveisCon_.clear();
    for (std::size_t i = 0; i < con_.size(); ++i) {
        const db::Registro &r = con_[i].linha;
        if (!f.Contrato.isEmpty() && r.texto(QStringLiteral("CODIGO")).trimmed() != f.Contrato)
            continue;
        if (!dentroDoPeriodo(r.data(QStringLiteral("DTENVIO_TCE")), f.de, f.ate))
            continue;
        if (!f.Licitacao.isEmpty() && r.texto(QStringLiteral("PROCLIC")).trimmed() != f.Licitacao)
            continue;
        if (!f.Desc.isEmpty() && !r.texto(QStringLiteral("OBJETO")).toLower().contains(f.Desc))
            continue;
        visiveisCon_.push_back(i);
    }
}

// Takes a sent procurement back to unsent: with flag and date null it meets CondicaoNaoEnviado and
// the null-date test of SelecionaEnviados again. CADLICITACAO and the copy in CADLIC change in one
// transaction. A refusal or a database error in the updates gives false, with the reason in
// MsgErro.
bool SelecaoLicit::desbloqueiaLicitacao(int i)
{
    MsgErro.clear();
    bool ok = false;
    // The range test stands first so that licitacao(i) is not evaluated for an index outside the
    // list.
    if (!valida(i, totalLicitacoes()) || licitacao(i).envio != EstadoEnvio::Enviado) {
        MsgErro = QStringLiteral("Licitação não Enviada ao TCE!!!");
    } else {
        const db::Registro &r = licitacao(i).linha;
        const bool temNumlic = !r.nulo(QStringLiteral("NUMLIC"));
        try {
            db::Transacao t(db_);
            db_.executa({QStringLiteral("UPDATE CADLICITACAO SET ENVIOU_TCE = NULL, DTENVIO_TCE = NULL") +
                            (temNumlic ? QStringLiteral(", CADLIC = 'S'") : QString()) +
                            QStringLiteral(" WHERE NLICITACAO = ?"),
                         {r.inteiro(QStringLiteral("NLICITACAO"))}});
            if (temNumlic)
                db_.executa({QStringLiteral("UPDATE CADLIC SET ENVIOTCE = NULL, DTENVIO_TCE = NULL WHERE NUMLIC = ?"),
                             {r.inteiro(QStringLiteral("NUMLIC"))}});
            // ok is set only after this, so an error while committing also ends in false with its
            // message.
            t.confirma();
            ok = true;
        } catch (const db::ErroBanco &e) {
            MsgErro = QStringLiteral("Erro:") + e.mensagem() + QStringLiteral("\r\rOperação Cancelada!");
        }
    }
    // Runs after a refusal or a caught error too, and must stay below the block above: r refers to
    // a row of lic_, which the reload clears. An unlocked row leaves the list, so the positions
    // after it shift.
    abreLicitacoes();
    return ok;
}

// Works as desbloqueiaLicitacao does, but the flag and date are cleared in CONTRATOS alone, with
// no second table to keep in step.
bool SelecaoLicit::desbloqueiaContrato(int i)
{
    MsgErro.clear();
    bool ok = false;
    if (!valida(i, totalContratos()) || contrato(i).envio != EstadoEnvio::Enviado) {
        MsgErro = QStringLiteral("Contrato não Enviado ao TCE!!!");
    } else {
        const QString codigo = contrato(i).linha.texto(QStringLiteral("CODIGO")).trimmed();
        try {
            db::Transacao t(db_);
            if (!codigo.isEmpty())
                db_.executa({QStringLiteral("UPDATE CONTRATOS SET ENVIOU_TCE = NULL, DTENVIO_TCE = NULL WHERE CODIGO = ?"),
                             {codigo}});
            t.confirma();
            ok = true;
        } catch (const db::ErroBanco &e) {
            MsgErro = QStringLiteral("Erro:") + e.mensagem() + QStringLiteral("\r\rOperação Cancelada!");
        }
    }
    // The code was copied into codigo, and the reload comes last because it replaces the rows that
    // contrato(i) reads.
    abreContratos();
    return ok;
}

// Flags a sent procurement "X" in both tables. The send date stays, unlike in
// desbloqueiaLicitacao, and a database error is not caught here but reaches the caller.
void SelecaoLicit::atualizaStatusLicitacao(int i, const QString &Campo)
{
    if (!valida(i, totalLicitacoes()) || Campo != QLatin1String("ENVIOU_TCE") || licitacao(i).envio != EstadoEnvio::Enviado)
        return;
    // i counts visible rows, and visiveisLic_ turns it into an index in lic_. The row is taken by
    // reference because its envio changes below.
    ItemEnviado &item = lic_.at(visiveisLic_.at(static_cast<std::size_t>(i)));
    const QString marca = QStringLiteral("X");
    const bool temNumlic = !item.linha.nulo(QStringLiteral("NUMLIC"));
    // The flag and the suite's copy change together.
    db::Transacao t(db_);
    db_.executa({QStringLiteral("UPDATE CADLICITACAO SET ENVIOU_TCE = ?") +
                    (temNumlic ? QStringLiteral(", CADLIC = 'S'") : QString()) + QStringLiteral(" WHERE NLICITACAO = ?"),
                 {marca, item.linha.inteiro(QStringLiteral("NLICITACAO"))}});
    if (temNumlic)
        db_.executa({QStringLiteral("UPDATE CADLIC SET ENVIOTCE = ? WHERE NUMLIC = ?"),
                     {marca, item.linha.inteiro(QStringLiteral("NUMLIC"))}});
    t.confirma();
    // Memory follows only after the commit, so a failed update leaves the row as Enviado. Without
    // a reload the row also keeps its place in the list.
    item.envio = EstadoEnvio::Marcado;
}

void SelecaoLicit::atualizaStatusContrato(int i, const QString &Campo)
{
    if (!valida(i, totalContratos()) || Campo != QLatin1String("ENVIOU_TCE") || contrato(i).envio != EstadoEnvio::Enviado)
        return;
    db_.executa({QStringLiteral("UPDATE CONTRATOS SET ENVIOU_TCE = 'S' WHERE CODIGO = ?"),
                 {contrato(i).linha.texto(QStringLiteral("CODIGO")).trimmed()}});
}

} // namespace qorva::licitacon
