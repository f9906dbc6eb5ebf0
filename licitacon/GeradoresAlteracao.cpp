#include "GeradoresAlteracao.h"

#include "GeradoresContrato.h"

#include "TabelasLicitaCon.h"
#include "ServicosLicitaCon.h"
#include "funcoes.h"

#include <QDate>

#include <map>
#include <stdexcept>

namespace qorva::licitacon {

namespace {

const QString kSep = QStringLiteral("|");
const QString kTipoEvento = QStringLiteral("REPLACE(SUBSTRING(a.TIPO_EVENTO FROM 1 FOR 3), '___', '')");

// One register of changes: the amendments or the apostilles of a contract;
// marca tells its rows apart among both registers' rows.
struct Registro {
    QString tabela, alias, tipo, abertura, descricao, marca;
};

const Registro kAditamento{QStringLiteral("CONTRATOSADITAMENTO"), QStringLiteral("cad"), QStringLiteral("TIPO_TCE"),
                           QStringLiteral("DATAABERTURA"), QStringLiteral("TIPOHIST"), QStringLiteral("D")};
const Registro kApostilamento{QStringLiteral("CONTRATOSAPOSTILAMENTO"), QStringLiteral("cap"),
                              QStringLiteral("TIPO_APOSTILA"), QStringLiteral("DTLAN"), QStringLiteral("DESCRICAO"),
                              QStringLiteral("P")};

// A register's rows with the columns the file takes from them, named alike
// for both registers.
QString linhasRegistro(const Registro &g)
{
    return QStringLiteral("SELECT '%6' AS REGISTRO, %2.CONTRATO, %2.TERMO, %2.DTLAN, %2.%4 AS ABERTURA, "
                          "%2.DATAENCERRAMENTO, %2.%3 AS TIPO, CAST(SUBSTRING(%2.%5 FROM 1 FOR 60) AS VARCHAR(60)) "
                          "AS DESCRICAO, %2.VALOR FROM %1 %2")
        .arg(g.tabela, g.alias, g.tipo, g.abertura, g.descricao, g.marca);
}

// The latest earlier new value (type "13") of the change reg's own register
// (of two on one date, the higher term).
QString novoValorAnterior(const Registro &g)
{
    return QStringLiteral("(SELECT FIRST 1 R.VALOR FROM %1 R WHERE R.CONTRATO = reg.CONTRATO AND R.%2 = '13' "
                          "AND R.DTLAN < reg.DTLAN ORDER BY R.DTLAN DESC, R.TERMO DESC)")
        .arg(g.tabela, g.tipo);
}

QString dias(const db::Registro &r)
{
    const QDate de = r.data(QStringLiteral("DATAABERTURA"));
    const QDate ate = r.data(QStringLiteral("DATAENCERRAMENTO"));
    // A term without both ends has no length to tell.
    if (!de.isValid() || !ate.isValid())
        return {};
    return QString::number(de.daysTo(ate));
}

QString valor(const Decimal &v) { return FormataDecimal(v, 2); }

} // namespace

QString CodigoOperacao(const QString &tipo)
{
    static const char *const kCodigos[] = {"ACA", "ACC", "ADO", "AGF", "ANR", "AVI", "MFP", "MMF", "MPE",
                                           "MRE", "PPC", "REF", "REN", "RJP", "RVP", "RVS", "SGE"};
    bool ok = false;
    const int n = tipo.trimmed().toInt(&ok);
    if (ok && n >= 1 && n <= 17 && tipo.trimmed() == QString::number(n))
        return QLatin1String(kCodigos[n - 1]);
    return QStringLiteral("OUT");
}

Decimal Percentual(const Decimal &parte, const Decimal &base)
{
    if (parte.zero() || base.zero())
        return Decimal::deCentavos(0);
    return (parte * Decimal::deInteiro(100)).dividido(base, 2, Arredondamento::MetadeLongeDoZero);
}

namespace {

// Codes compare as the database compares them: trailing blanks do not count.
QString chaveContrato(QString c)
{
    while (c.endsWith(QLatin1Char(' ')))
        c.chop(1);
    return c;
}

} // namespace

void ValoresContratos::carrega()
{
    const Registro *registros[] = {&kAditamento, &kApostilamento};
    for (int g = 0; g < 2; ++g) {
        db_.paraCada({QStringLiteral("SELECT R.CONTRATO, R.%1, R.DTLAN, R.VALOR FROM %2 R WHERE R.DTLAN <= ? "
                                    "AND R.%1 IS NOT NULL")
                         .arg(registros[g]->tipo, registros[g]->tabela),
                     {fim_}},
                    [&](const db::Registro &r) {
                        Contrato &c = contratos_[chaveContrato(r.texto(0))];
                        const QString tipo = r.texto(1);
                        const QDate data = r.data(2);
                        if (tipo == QLatin1String("13")) {
                            // The latest by date; of two on the same date, the first read.
                            NovoValor &n = c.novo[g];
                            if (!n.achou || data > n.data)
                                n = {true, r.decimal(3), data};
                        } else if (tipo != QLatin1String("14") && !r.nulo(3)) {
                            c.somadas.push_back({data, r.decimal(3)});
                        }
                    });
    }
    db_.paraCada(QStringLiteral("SELECT CODIGO, VALCON FROM CONTRATOS WHERE VALCON IS NOT NULL"),
                [&](const db::Registro &r) { assinados_[chaveContrato(r.texto(0))] = r.decimal(1); });
    carregado_ = true;
}

Decimal ValoresContratos::valor(const QString &contrato)
{
    if (!carregado_)
        carrega();
    const QString chave = chaveContrato(contrato);
    const auto c = contratos_.find(chave);
    // The latest new value of each register up to the end date; the larger
    // one counts (the amendments' when both are equal).
    const NovoValor *escolhido = nullptr;
    if (c != contratos_.end())
        for (const NovoValor &n : c->second.novo)
            if (n.achou && (!escolhido || n.valor > escolhido->valor))
                escolhido = &n;
    Decimal v;
    QDate inicio;
    if (escolhido) {
        v = escolhido->valor;
        inicio = escolhido->data;
    } else if (const auto a = assinados_.find(chave); a != assinados_.end()) {
        v = a->second;
    }
    // Then the other changes from that new value's date (every one without it) up to the end date.
    if (c != contratos_.end())
        for (const Alteracao &a : c->second.somadas)
            if (!inicio.isValid() || a.data >= inicio)
                v += a.valor;
    return v;
}

db::Sql ConsultaALTERACAO(const ContextoLicitaCon &ctx)
{
    const QString nrContrato = QString(ctx.parametros.CampoContrato).replace(QStringLiteral("a."), QStringLiteral("e."));
    db::Sql s = QStringLiteral("SELECT ") +
                PorRamoLicitacao(QStringLiteral("CAST(z.NUMPRO AS VARCHAR(20))"),
                                 QStringLiteral("CAST(SUBSTRING(e.PROCLIC FROM 1 FOR 6) AS VARCHAR(20))")) +
                QStringLiteral(" AS NR_LICITACAO, ") +
                PorRamoLicitacao(QStringLiteral("CAST(z.ANO AS VARCHAR(4))"),
                                 QStringLiteral("CAST('20' || SUBSTRING(e.PROCLIC FROM 8 FOR 2) AS VARCHAR(4))")) +
                QStringLiteral(" AS ANO_LICITACAO, ");
    s += QStringLiteral("a.DT_EVENTO AS DT_EVENTO, ") + kTipoEvento + QStringLiteral(" AS CD_TIPO_EVENTO, ") +
         nrContrato +
         QStringLiteral(" AS NR_CONTRATO, e.ANO AS ANO_CONTRATO, a.SQ_EVENTO, '' AS NR_REGISTRO, b.TITULO, "
                        "CAST('Contrato_' || REPLACE(REPLACE(REPLACE(e.CODIGO || '_' || a.SQ_EVENTO, '.', '_'), "
                        "'-', '_'), '/', '_') || '.' || b.TPARQDIGITAL AS VARCHAR(200)) AS NOME_ARQUIVO_DOCUMENTO, "
                        "b.VEICPUB AS TP_VEICULO_PUBLICACAO, ") +
         ModalidadeSql(PorRamoLicitacao(QStringLiteral("z.ESPECIETCE"), QStringLiteral("x.ESPECIETCE"))) +
         QStringLiteral(" AS CD_TIPO_MODALIDADE, reg.ABERTURA AS DATAABERTURA, "
                        "reg.DATAENCERRAMENTO AS DATAENCERRAMENTO, reg.TIPO AS TIPO_ALTERACAO, "
                        "reg.DESCRICAO AS DS_OUTRA_OPERACAO, '' AS TP_REGIME_EXECUCAO_NOVO, "
                        "'' AS TP_FORNECIMENTO_NOVO, reg.VALOR AS VALOR, ") +
         // The previous contract value of a new value (type "13"): the
         // latest earlier one of its register, else the signed value; 0 for
         // other types.
         QStringLiteral("CASE WHEN reg.TIPO = '13' THEN COALESCE(CASE reg.REGISTRO WHEN '%1' THEN %2 ELSE %3 END, "
                        "e.VALCON) ELSE 0 END")
             .arg(kAditamento.marca, novoValorAnterior(kAditamento), novoValorAnterior(kApostilamento)) +
         QStringLiteral(" AS VL_CONTRATO_ATUALIZADO, e.INSTRUMENTO AS TP_INSTRUMENTO FROM QORVA_EVENTO a ") +
         DocumentosDoEvento(QStringLiteral("a"), QStringLiteral("b")) +
         QStringLiteral("INNER JOIN CONTRATOS e ON e.CODIGO = a.CONTRATO") + JuncaoLicitacaoContrato(QStringLiteral("e"));
    // One pass over the events reaches the changes of both registers: their
    // rows, few, are read once and matched to the events by a hash join,
    // where a branch per register would read the events and all they join
    // twice.
    s += db::Sql(QStringLiteral("INNER JOIN (") + linhasRegistro(kAditamento) + QStringLiteral(" UNION ALL ") +
                     linhasRegistro(kApostilamento) +
                     QStringLiteral(") reg ON reg.CONTRATO = a.CONTRATO AND reg.TERMO = a.TERMO AND "
                                    "reg.DTLAN = a.DTLAN WHERE e.DTASSI <= ? AND "),
                 {ctx.DtFim}) +
         CondicaoEventoComDocumentoContrato(QStringLiteral("a.CONTRATO")) + QStringLiteral(" AND ") +
         CondicaoNaoEnviado(QStringLiteral("e")) + QStringLiteral(" AND a.TIPO = 'C' AND ") + kTipoEvento +
         QStringLiteral(" IN ('APO', 'TAD')") +
         // The scope is the procurement row's: CADLIC's, or CADLICITACAO's when there is none.
         ctx.FILTRO_EMPRESA.condicao(PorRamoLicitacao(QStringLiteral("z.EMPRESA"), QStringLiteral("x.EMPRESA")));
    // An event with a change in both registers gives a row of each; the rows
    // that show the same columns come once.
    return db::distintasOrdenadas(s, {11, 2, 1, 5, 4}, 21);
}

QString LinhaALTERACAO(const db::Registro &r, LayoutLicitaCon layout,
                       const std::function<Decimal(const QString &)> &valorAtualizado)
{
    auto t = [&](const char *coluna) { return r.texto(QLatin1String(coluna)); };
    const QString op = CodigoOperacao(t("TIPO_ALTERACAO"));
    const Decimal valorAlteracao = r.decimal(QStringLiteral("VALOR"));
    const Decimal acrescimo = valorAlteracao >= Decimal() ? valorAlteracao : Decimal();
    const Decimal reducao = valorAlteracao < Decimal() ? -valorAlteracao : Decimal();
    const Decimal anterior = r.decimal(QStringLiteral("VL_CONTRATO_ATUALIZADO"));
    const Decimal zero;
    const QString nrContrato = t("NR_CONTRATO").trimmed();
    const QString anoContrato = t("ANO_CONTRATO").trimmed();
    const QString chave = nrContrato + QLatin1Char('/') + anoContrato.mid(2, 2);
    const QString descricao = TrocaQuebraLinha(t("DS_OUTRA_OPERACAO"), QStringLiteral(" "));

    bool ok = false;
    const qint64 nr = t("NR_LICITACAO").trimmed().toLongLong(&ok);

    QString l;
    auto campo = [&](const QString &v) { l += CampoLicitaCon(v) + kSep; };
    campo(ok ? QString::number(nr) : t("NR_LICITACAO").trimmed()); // 1
    campo(t("ANO_LICITACAO"));                                      // 2
    campo(t("CD_TIPO_MODALIDADE"));                                 // 3
    campo(nrContrato);                                              // 4
    campo(anoContrato);                                             // 5
    campo(CompletaBranco(1, t("TP_INSTRUMENTO")));                  // 6
    campo(t("SQ_EVENTO"));                                          // 7
    campo(op);                                                      // 8
    campo(op == QLatin1String("OUT") ? descricao : QString());      // 9
    campo(Listado(op, QStringLiteral("PPC,REN")) ? dias(r) : QString()); // 10
    const bool reajuste = Listado(op, QStringLiteral("REF,RJP"));
    if (Listado(op, QStringLiteral("ACA,AVI,REN")) || (reajuste && acrescimo > zero)) // 11
        campo(valor(acrescimo));
    else
        campo({});
    if (Listado(op, QStringLiteral("RVP,RVS")) || (reajuste && reducao > zero)) // 12
        campo(valor(reducao));
    else
        campo({});
    const bool renovacao = Listado(op, QStringLiteral("REN"));
    const bool rjp = Listado(op, QStringLiteral("RJP"));
    if (renovacao && !(anterior > acrescimo))                       // 13
        campo(valor(Percentual(acrescimo - anterior, anterior)));
    else if (rjp && acrescimo > zero)
        campo(valor(Percentual(acrescimo, valorAtualizado(chave))));
    else
        campo({});
    if (renovacao && anterior > acrescimo)                          // 14
        campo(valor(Percentual(anterior - acrescimo, anterior)));
    else if (rjp && reducao > zero)
        campo(valor(Percentual(reducao, valorAtualizado(chave))));
    else
        campo({});
    campo({});                                                      // 15
    campo({});                                                      // 16
    l += CampoLicitaCon(reajuste ? descricao : QString());          // 17
    if (layout != LayoutLicitaCon::V1_3)
        l += QStringLiteral("||||");                                // 18-21
    return l;
}

void GeraAlteracao(const ContextoLicitaCon &ctx, ServicosLicitaCon &servicos)
{
    ArquivoLicitaCon a = servicos.abreArquivo(*ItemLicitaConPorNome(QStringLiteral("GeraAlteracao")));
    const db::Sql consulta = ConsultaALTERACAO(ctx);
    // The contracts' values are read while the statement is open: one
    // transaction keeps its cursor (a run's own snapshot when there is one).
    db::Transacao leitura(servicos.db(), db::TipoTransacao::LeituraInstantanea);
    // The readjustments' bases: both registers and the signed values read
    // once, not a statement per contract.
    ValoresContratos valores(servicos.db(), ctx.DtFim);
    auto valorAtualizado = [&](const QString &contrato) { return valores.valor(contrato); };
    // Read once, row by row; the records wait in the file's temporary store
    // until the header can carry their count.
    servicos.db().paraCada(consulta, [&](const db::Registro &r) { a.adia(LinhaALTERACAO(r, ctx.Layout, valorAtualizado)); });
    leitura.confirma();
    a.escreveAdiados();
    a.fecha();
}

} // namespace qorva::licitacon
