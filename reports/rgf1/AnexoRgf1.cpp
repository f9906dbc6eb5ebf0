/*
 * Computes an annex that sets twelve months of expenditure against percentage limits of the
 * current net revenue. The constructor validates the request; calcula then runs
 * CARREGA_PARAMETROS, builds the model's lines, fills them in CALCULA_LINHAS and stores them with
 * GRAVA_LINHAS unless told not to. One ApuracaoRgf1 value carries context, parameters, lines and
 * message through these steps, so the methods are const and keep no run state in the engine. A
 * refusal travels as a result, usually with a message, while an exception caught in calcula
 * becomes Falhou.
 */
#include "AnexoRgf1.h"

#include "SemFalha.h"

#include "ErroAplicacao.h"
#include "LimitesRgf1.h"
#include "DestinoMensagens.h"
#include "ModelosRgf1.h"
#include "MontaAnexoRgf1.h"
#include "SomasAgrupadas.h"
#include "TrataErro.h"
#include "funcoes.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>

namespace qorva::rgf1 {

namespace {

// Appended to reads of ANEXO_RREO_03, hence the leading AND. In SQL a comparison with NULL is not
// true, so rows whose TIPO_RELATORIO is NULL drop out as well.
const QString kOutrosEscritores =
    QStringLiteral(" AND (TIPO_RELATORIO <> 'TRANSF') AND (TIPO_RELATORIO <> 'TRANSF_BANCADA') ");

// The request as the engine keeps it: the unit's code without surrounding blanks.
PedidoRgf1 comUnidadeAparada(PedidoRgf1 p)
{
    p.unidade = p.unidade.trimmed();
    return p;
}

// What the previous year's database is, for the steps, once a run has probed it.
rcl::ConexaoAnterior jaProcurada(db::Conexao *anterior)
{
    // Returns the pointer it captured and never connects again; a null stays null, so a step sees
    // the same answer as the run that probed.
    return [anterior] { return anterior; };
}

// The unit code as the entity columns hold it: a number when it is one.
db::Valor codigoEmpresa(const QString &codigo)
{
    // " 07 " becomes the number 7, while "A1" stays text. A failed conversion leaves ok false, and
    // the trimmed text is then bound instead.
    bool ok = false;
    const qint64 n = codigo.trimmed().toLongLong(&ok);
    return ok ? db::Valor(n) : db::Valor(codigo.trimmed());
}

// somaColunas(3, 5) gives "MES3+MES4+MES5". A start beyond the end gives an empty string, which is
// no valid SQL expression, so callers must keep de at or below ate.
QString somaColunas(int de, int ate)
{
    QStringList c;
    for (int k = de; k <= ate; ++k)
        c << QStringLiteral("MES%1").arg(k);
    return c.join(QLatin1Char('+'));
}

} // namespace

// ---- Request -----------------------------------------------------------------

QString LetraFiltro(FiltroEntidade filtro)
{
    switch (filtro) {
    case FiltroEntidade::Consolidado:
        return QStringLiteral("C");
    case FiltroEntidade::Executivo:
        return QStringLiteral("E");
    case FiltroEntidade::Legislativo:
        return QStringLiteral("L");
    case FiltroEntidade::Unidade:
        return QStringLiteral("UG");
    }
    // Reached only by a value outside the enumerators; the switch has no default, so a compiler
    // can warn when a new filter lacks its letter.
    return {};
}

// The inverse of LetraFiltro, found by trying each filter's letter, so the two cannot drift apart.
// Blanks and case are ignored: " ug " gives Unidade, and an unknown text gives nullopt.
std::optional<FiltroEntidade> FiltroDaLetra(const QString &letra)
{
    for (FiltroEntidade f : {FiltroEntidade::Consolidado, FiltroEntidade::Executivo, FiltroEntidade::Legislativo,
                             FiltroEntidade::Unidade})
        if (letra.trimmed().toUpper() == LetraFiltro(f))
            return f;
    return std::nullopt;
}

// ---- Engine ------------------------------------------------------------------

TDM_RGF_ANEXO1::TDM_RGF_ANEXO1(const ContextoRgf1 &ctx, ServicosRgf1 servicos)
    : TDM_RGF_ANEXO1(std::move(servicos), ctx.pedido(), ctx)
{
}

TDM_RGF_ANEXO1::TDM_RGF_ANEXO1(db::Conexao &conexao, rcl::ConexaoAnterior conexaoAnt, ConexaoDefinicoes conexaoPcasp,
                               const PedidoRgf1 &pedido)
    : TDM_RGF_ANEXO1(ServicosRgf1{conexao, std::move(conexaoAnt), std::move(conexaoPcasp)}, pedido)
{
}

// servicos is copied rather than moved: the same argument list still reads servicos.conexao for
// valida, and C++ does not fix the order in which arguments are evaluated.
TDM_RGF_ANEXO1::TDM_RGF_ANEXO1(ServicosRgf1 servicos, const PedidoRgf1 &pedido)
    : TDM_RGF_ANEXO1(servicos, pedido, valida(servicos.conexao, pedido))
{
}

// The constructor the others end in. Members are initialised in the order the class declares them,
// whatever the order here, so conexao_ has to be declared before dmSTN_, which is built from it. A
// refused validation does not throw; it is kept in validado_ and reported by CARREGA_PARAMETROS.
TDM_RGF_ANEXO1::TDM_RGF_ANEXO1(ServicosRgf1 servicos, const PedidoRgf1 &pedido,
                               Recusavel<ContextoRgf1> validado)
    : pedido_(comUnidadeAparada(pedido)), validado_(std::move(validado)), mes_(rcl::MesTexto(pedido.mes)),
      layout_(rcl::LetraLayout(pedido.layout)), filtro_(LetraFiltro(pedido.filtro)),
      forcaMesReferencia_(pedido.filtroMesReferencia), conexao_(servicos.conexao),
      conexaoAnt_(std::move(servicos.anterior)), conexaoPcasp_(std::move(servicos.definicoes)),
      hoje_(std::move(servicos.hoje)), dmSTN_(conexao_)
{
    if (validado_.aceito()) {
        const ContextoRgf1 &ctx = validado_.valor();
        ano_ = ctx.ano();
        uf_ = ctx.uf();
        nomeCliente_ = ctx.nomeCliente();
        modelo_ = ctx.modelo();
    } else {
        // Refused: the client is still read for what the callers show of it.
        if (const auto c = conexao_.primeiro(QStringLiteral("select mexer, est, CLNT1 from cadcli"))) {
            ano_ = c->texto(0).trimmed().toInt();
            uf_ = c->texto(1).trimmed();
            nomeCliente_ = c->texto(2);
        }
        // May find no model for this year, state and layout; modelo_ must then be tested before
        // use, as layoutRcl does. The calculation steps dereference it untested because they run
        // after an accepted validation.
        modelo_ = ModeloDe(ano_, uf_, pedido_.layout);
    }
}

TDM_RGF_ANEXO1::~TDM_RGF_ANEXO1() = default;

rcl::Layout TDM_RGF_ANEXO1::layoutRcl() const { return modelo_ ? modelo_->layoutRcl : pedido_.layout; }

ServicosRgf1 TDM_RGF_ANEXO1::servicos() const { return ServicosRgf1{conexao_, conexaoAnt_, conexaoPcasp_, hoje_}; }

// Amounts read from the tables pass through here once, where they are read. Sums made afterwards
// are already in the requested unit and must not be divided again.
Decimal TDM_RGF_ANEXO1::divide(const Decimal &v) const { return rcl::DivideRcl(v, pedido_.divisor); }

namespace {

ApuracaoRgf1 recusada(ApuracaoRgf1 a)
{
    a.resultado = ResultadoRgf1::Recusado;
    return a;
}

} // namespace

// Fills the context and parameters in an order the steps depend on: the previous connection and
// the entity filter come before the check of typed values, and the connection also before the
// transfer columns. Some refusals end the method at once, others are remembered so that the
// remaining parameters are still loaded.
ApuracaoRgf1 TDM_RGF_ANEXO1::CARREGA_PARAMETROS() const
{
    ApuracaoRgf1 a;
    a.contexto.RGF_ANO = ano_;
    a.contexto.RGF_UF = uf_;
    if (!validado_.aceito()) {
        // The validation message is kept even when the context can be rebuilt. RecusaDoPedido
        // being empty means the request itself is in order, so MontagemDoPedido may use it.
        a.mensagem = validado_.mensagem();
        // Without a model the builder's context is still the request's.
        if (RecusaDoPedido(pedido_).isEmpty())
            a.contexto = MontagemDoPedido(pedido_, ano_, uf_);
        return recusada(std::move(a));
    }
    a.contexto = validado_.valor().montagem();
    ParametrosRgf1 &p = a.parametros;
    // Collects the refusals that do not stop the loading. When more than one check fails, the
    // message of the last one replaces the earlier ones.
    bool recusa = false;
    leEntidadeDaBase(p);
    // The previous year's database, probed silently (never for December).
    p.anterior = pedido_.mes == 12 ? nullptr : rcl::AnteriorQueResponde(conexaoAnt_);
    carregaLinhasDeTransferencia(p);
    montaFiltroDeEntidade(p);
    // The month's stored rows are replaced when the run is stored.
    if (confereDigitadosDoAnoAnterior(a))
        recusa = true;
    // Ends at once, since without the managing unit there are neither limits nor an entity
    // condition for the later steps.
    if (!carregaLimites(a))
        return recusada(std::move(a));
    if (confereOrigemDaRcl(a))
        recusa = true;
    carregaColunasDeTransferencia(p);
    // The state's own flags and stored files (RO).
    if (modelo_->passoFlags && passoEstadual(modelo_->passoFlags, a))
        recusa = true;
    carregaLinhasDtp(p);
    lePibDaTrajetoria(p);
    // The state's own stored files (PI); a refusal here ends the step.
    if (modelo_->passoVinculos && passoEstadual(modelo_->passoVinculos, a))
        return recusada(std::move(a));
    leRitmoDoPeriodo(p);
    // Tested only after the rest is loaded, so a refused result still carries the period, the DTP
    // lines and the other parameters to its caller.
    if (recusa)
        return recusada(std::move(a));
    a.resultado = ResultadoRgf1::Calculado;
    return a;
}

// Runs one of the model's state-specific steps and merges its findings into the context. The
// findings are applied before the refusal is examined, so the context holds them either way.
// Returns true, with the message set, when the step refuses.
bool TDM_RGF_ANEXO1::passoEstadual(PassoEstadual passo, ApuracaoRgf1 &a) const
{
    // The step receives the connection already probed, wrapped by jaProcurada, instead of
    // conexaoAnt_, which would probe the database a second time.
    db::Conexao *anterior = a.parametros.anterior;
    const AchadosEstaduais achados =
        passo(validado_.valor(), ServicosRgf1{conexao_, jaProcurada(anterior), conexaoPcasp_});
    a.contexto = achados.aplicadoA(std::move(a.contexto));
    if (achados.recusa.isEmpty())
        return false;
    a.mensagem = achados.recusa;
    return true;
}

// The database's own entity.
void TDM_RGF_ANEXO1::leEntidadeDaBase(ParametrosRgf1 &p) const
{
    // Zero stays when the inner join yields no row, for instance when CADCLI's unit is absent from
    // TABEMPRESA, and also when the type is NULL.
    p.tipoEntidade = 0;
    if (const auto r = conexao_.primeiro(QStringLiteral("select coalesce(habitantes,0) as Hab, mexer, tipo from cadcli "
                                                     "INNER JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = CADCLI.EMPRESA")))
        p.tipoEntidade = r->nulo(2) ? 0 : static_cast<int>(r->inteiro(2));
}

// The lines under which the amendment transfers are typed.
void TDM_RGF_ANEXO1::carregaLinhasDeTransferencia(ParametrosRgf1 &p) const
{
    p.linhaTransferencia = modelo_->linhaTransferencia;
    p.linhaTransferenciaBancada = modelo_->linhaTransferenciaBancada;
}

// The entity filter of the stored rows.
void TDM_RGF_ANEXO1::montaFiltroDeEntidade(ParametrosRgf1 &p) const
{
    // A single unit is matched by its own code, the other filters by their letter, such as
    // TIPO_ENTIDADE = 'E' for Executivo. The leading AND means it must follow an existing WHERE
    // condition.
    p.filtroTipoEntidade = pedido_.filtro == FiltroEntidade::Unidade
                               ? db::Sql(QStringLiteral(" AND ENTIDADE = ?"), {pedido_.unidade})
                               : db::Sql(QStringLiteral(" AND TIPO_ENTIDADE = ?"), {filtro_});
}

// Without the previous year's database, its typed values; true (message
// set) when they are missing.
bool TDM_RGF_ANEXO1::confereDigitadosDoAnoAnterior(ApuracaoRgf1 &a) const
{
    const int m = pedido_.mes;
    const QString layoutDigitado = rcl::LetraLayout(modelo_->layoutDigitado);
    // December needs no previous year, because its twelve months all lie in the current one. For
    // other months only the existence of a row is tested here; linhasDigitadasAnteriores later
    // reads with the same year, entity and layout conditions, so the two queries must change
    // together.
    if (!a.parametros.temAnoAnterior() && m != 12) {
        const auto r = conexao_.primeiro(db::Sql(QStringLiteral("select first 1 CODIGO from ANEXO_RGF_01 where ANO = ?"),
                                              {QString::number(ano_ - 1)}) +
                                      a.parametros.filtroTipoEntidade +
                                      db::Sql(QStringLiteral(" AND LAYOUT_STN = ?"), {layoutDigitado}));
        if (!r) {
            a.mensagem = QStringLiteral("A base de ") + QString::number(ano_ - 1) +
                         QStringLiteral(", bem como os valores digitados não foram encontrados. Por favor, digite os "
                                        "valores do ano anterior na aba Digitação -> Digitação para Preenchimento de "
                                        "Dados do Exercício Anterior.");
            return true;
        }
    }
    return false;
}

// Limits and the entity condition of the expenditure; false (message set)
// when the managing unit asked for is not found.
bool TDM_RGF_ANEXO1::carregaLimites(ApuracaoRgf1 &a) const
{
    const bool legislativa = a.parametros.baseLegislativa();
    using T = FiltroEmpresa::Tipo;
    // Each triple is maximum, prudential and alert, the last two being 95% and 90% of the first:
    // 54 gives 51.3 and 48.6, 6 gives 5.7 and 5.4, 60 gives 57 and 54. The fractions are built
    // from text because a value such as 5.7 has no exact binary form.
    const Decimal leg[3] = {Decimal::deInteiro(6), Decimal::deTexto(std::string_view("5.7")), Decimal::deTexto(std::string_view("5.4"))};
    const Decimal exe[3] = {Decimal::deInteiro(54), Decimal::deTexto(std::string_view("51.3")), Decimal::deTexto(std::string_view("48.6"))};
    const Decimal con[3] = {Decimal::deInteiro(60), Decimal::deInteiro(57), Decimal::deInteiro(54)};
    // The default serves the last branch below, which sets only the entity condition.
    const Decimal *limites = leg;
    // Tested before the database's own kind, so a unit requested in a legislative database is
    // still judged by its own type.
    if (pedido_.filtro == FiltroEntidade::Unidade) {
        const auto r = conexao_.primeiro(
            db::Sql(QStringLiteral("select coalesce(tipo,0) tipo from tabempresa where empresa = ?"), {codigoEmpresa(pedido_.unidade)}));
        if (!r) {
            a.mensagem = QStringLiteral("A Unidade Gestora %1 não foi encontrada.").arg(pedido_.unidade);
            return false;
        }
        // Type 2 takes the 6% limits; the rest take the 54% ones, including a NULL type, which the
        // query turns into 0.
        limites = r->inteiro(0) == 2 ? leg : exe;
        a.contexto.FILTRO_EMPRESA = {T::Unidade, pedido_.unidade};
    } else if (pedido_.filtro == FiltroEntidade::Consolidado && !legislativa) {
        limites = con;
        a.contexto.FILTRO_EMPRESA = {T::Todas, {}};
    } else if (pedido_.filtro == FiltroEntidade::Executivo && !legislativa) {
        limites = exe;
        a.contexto.FILTRO_EMPRESA = {T::NaoLegislativo, {}};
    } else {
        // Reached by the legislative filter, and also by the consolidated and executive filters
        // when the database is a legislative one.
        a.contexto.FILTRO_EMPRESA = {T::Legislativo, {}};
    }
    a.parametros.limiteMaximo = limites[0];
    a.parametros.limitePrudencial = limites[1];
    a.parametros.limiteAlerta = limites[2];
    return true;
}

// Where the current net revenue comes from; true (message set) when a
// legislative database lacks its typed value.
bool TDM_RGF_ANEXO1::confereOrigemDaRcl(ApuracaoRgf1 &a) const
{
    const int m = pedido_.mes;
    ParametrosRgf1 &p = a.parametros;
    bool recusa = false;
    // A legislative database has no revenue of its own to compute here, so CALCULA_RCL never
    // starts the revenue run for it and the typed row must already exist. Checking now refuses the
    // run before any expenditure is read.
    if (p.baseLegislativa()) {
        // The typed row the read takes: line 1 of month "12".
        const auto r = conexao_.primeiro(db::Sql(QStringLiteral("select first 1 CODIGO from ANEXO_RREO_03 where CODIGO = 1 "
                                                             "AND MES = '12' AND ANO = ? AND LAYOUT_STN = ?") +
                                                  kOutrosEscritores,
                                              {QString::number(ano_), rcl::LetraLayout(layoutRcl())}));
        if (!r) {
            a.mensagem = QStringLiteral("Não Foram encontrados os valores digitados da RCL para a Camara.\r Por favor, "
                                        "digite os valores na aba Digitação -> Digitação para Preenchimento de Dados "
                                        "do Exercício Anterior.");
            recusa = true;
        }
        // The typed row is stored under month 12 and holds one value per reference month: a run
        // for August reads MES8 of that row. Other databases read TOTAL from the row of the month
        // itself.
        p.campoValor = QStringLiteral("MES%1").arg(m);
        p.linhaRcl = QStringLiteral("1");
    } else {
        p.campoValor = QStringLiteral("TOTAL");
        p.linhaRcl = QString::number(modelo_->linhaRcl);
    }
    return recusa;
}

// The month columns of the amendment sums.
void TDM_RGF_ANEXO1::carregaColunasDeTransferencia(ParametrosRgf1 &p) const
{
    const int m = pedido_.mes;
    // The column lists are needed when the transfers come from typed rows. With a previous-year
    // database and a non-legislative base both are cleared.
    if (!p.temAnoAnterior() || p.baseLegislativa()) {
        // For April this gives MES5 to MES12 of the previous year, and the next line MES1 to MES4
        // of the current one, twelve months together. December is handled apart because a sum from
        // 13 to 12 would be an empty string.
        p.colunasTransferenciaAnterior = m == 12 ? somaColunas(1, 12) : somaColunas(m + 1, 12);
        p.colunasTransferenciaAtual = somaColunas(1, m);
    } else {
        p.colunasTransferenciaAnterior.clear();
        p.colunasTransferenciaAtual.clear();
    }
}

// The DTP lines of the print path. The share is the DTP line the limit
// routine fills, wherever the catalogue puts it (SP 2021 has its amendment
// lines before it, GO its limits after it).
void TDM_RGF_ANEXO1::carregaLinhasDtp(ParametrosRgf1 &p) const
{
    p.linhaDtp = modelo_->linhaDtp;
    p.linhaPercentualDtp = modelo_->linhaPercentualDtp();
}

// PARAMSTN's GDP flag, which the trajectory's deadlines follow.
void TDM_RGF_ANEXO1::lePibDaTrajetoria(ParametrosRgf1 &p) const
{
    // "N" holds when PARAMSTN has no row, matching what the query gives for a NULL flag.
    p.pibTrajetoria = QStringLiteral("N");
    if (const auto r = conexao_.primeiro(QStringLiteral("select coalesce(PIB,'N') as PIB from PARAMSTN")))
        p.pibTrajetoria = r->texto(0).trimmed();
}

// PARAMSTN's import flag and the period's rhythm (four-month or half-year).
void TDM_RGF_ANEXO1::leRitmoDoPeriodo(ParametrosRgf1 &p) const
{
    p.importado = false;
    p.semestral = false;
    if (const auto r = conexao_.primeiro(QStringLiteral("select IMPORTADO, SEMESTRAL from paramstn"))) {
        // The import flag counts only for the consolidated and legislative filters, the two whose
        // figures include the legislative power's typed values that linhasImportadasDoLegislativo
        // adds.
        p.importado = r->texto(0).trimmed() == QLatin1String("S") &&
                      (pedido_.filtro == FiltroEntidade::Consolidado || pedido_.filtro == FiltroEntidade::Legislativo);
        p.semestral = r->texto(1).trimmed() == QLatin1String("S");
    }
    p.mesTrajetoria = p.semestral ? 6 : 4;
    p.nomeDoPeriodo = p.semestral ? QStringLiteral("º Semestre") : QStringLiteral("º Quadrimestre");
}

// ---- The computed lines -------------------------------------------------------

namespace {

// Turns a month map into the lookup ColocaMeses takes. A missing month gives nullopt, which is
// distinct from a stored zero. The map is captured by reference, so it must outlive the returned
// function.
anexo::ValorDoMes doMapa(const std::map<int, Decimal> &mapa)
{
    return [&mapa](int k) -> std::optional<Decimal> {
        const auto it = mapa.find(k);
        return it == mapa.end() ? std::nullopt : std::optional<Decimal>(it->second);
    };
}

// The typed previous-year rows the run reads, by line (the first of each).
std::map<int, db::Registro> porCodigo(std::vector<db::Registro> rows)
{
    std::map<int, db::Registro> mapa;
    // emplace keeps the entry already present, so later rows with the same CODIGO are dropped.
    // std::move is only a cast here; the code is read before emplace can take the record's
    // contents.
    for (db::Registro &r : rows)
        mapa.emplace(static_cast<int>(r.inteiro(QStringLiteral("CODIGO"))), std::move(r));
    return mapa;
}

// The lines of one kind of FILTRO, in code order.
std::vector<LinhaRgf1 *> linhasDoFiltro(LinhasRgf1 &linhas, const char *filtro)
{
    // The pointers refer into linhas, which must not gain or lose lines while they are in use.
    // Equal codes keep their catalogue order through the stable sort.
    std::vector<LinhaRgf1 *> v;
    for (LinhaRgf1 &l : linhas)
        if (l.FILTRO == QLatin1String(filtro))
            v.push_back(&l);
    std::stable_sort(v.begin(), v.end(), [](const LinhaRgf1 *a, const LinhaRgf1 *b) { return a->CODIGO < b->CODIGO; });
    return v;
}

} // namespace

// A NULL column counts as zero rather than as a missing month, so a typed row supplies a value for
// each month asked of it.
Decimal TDM_RGF_ANEXO1::colunaDigitada(const db::Registro &r, int k) const
{
    const QString c = QStringLiteral("MES%1").arg(k);
    return r.nulo(c) ? Decimal() : divide(r.decimal(c));
}

std::map<int, db::Registro> TDM_RGF_ANEXO1::linhasDigitadasAnteriores(const ParametrosRgf1 &p) const
{
    const QString anoAnterior = QString::number(ano_ - 1);
    const int m = pedido_.mes;
    // Needed only when the twelve months reach into the previous year and its database is not
    // available. Otherwise the map is empty.
    if (m < 12 && !p.temAnoAnterior())
        return porCodigo(conexao_.consulta(db::Sql(QStringLiteral("select * from ANEXO_RGF_01 where ANO = ?"), {anoAnterior}) +
                                        p.filtroTipoEntidade +
                                        db::Sql(QStringLiteral(" AND LAYOUT_STN = ?"),
                                                {rcl::LetraLayout(modelo_->layoutDigitado)})));
    return {};
}

std::map<int, db::Registro> TDM_RGF_ANEXO1::linhasImportadasDoLegislativo(const ParametrosRgf1 &p) const
{
    // Requires the previous-year database, whereas linhasDigitadasAnteriores requires its absence,
    // so at most one of the two maps has rows. It also reads under the requested layout, not the
    // model's layoutDigitado.
    if (pedido_.mes < 12 && p.temAnoAnterior() && p.importado)
        return porCodigo(conexao_.consulta(db::Sql(QStringLiteral("select * from ANEXO_RGF_01 where ANO = ? AND "
                                                                "TIPO_ENTIDADE = 'L' AND LAYOUT_STN = ?"),
                                                 {QString::number(ano_ - 1), layout_})));
    return {};
}

// Expects the month, or "RE", in the first column and the amount in the second. The first row with
// an amount wins for a month and for "RE"; NULL amounts and months that are not numbers are
// skipped. "04" and "4" both land on month 4.
TDM_RGF_ANEXO1::MesesDaLinha TDM_RGF_ANEXO1::executaInstrucao(db::Conexao &db, const db::Sql &s) const
{
    MesesDaLinha r;
    for (const db::Registro &row : db.consulta(s)) {
        const QString mes = row.texto(0).trimmed();
        if (row.nulo(1))
            continue;
        if (mes == QLatin1String("RE")) {
            if (!r.restos)
                r.restos = divide(row.decimal(1));
            continue;
        }
        bool ok = false;
        const int k = mes.toInt(&ok);
        if (ok)
            r.meses.emplace(k, divide(row.decimal(1)));
    }
    return r;
}

// Collects the groupable statements of one pass into a single object that resultado queries line
// by line. Returns nullptr when there are none, and resultado then runs the statements alone. The
// callback reports code 0, since a grouped statement belongs to no single line.
std::unique_ptr<SomasAgrupadas> TDM_RGF_ANEXO1::agrupa(db::Conexao &db, const std::vector<InstrucaoLinha> &is,
                                                       bool atual) const
{
    std::vector<ConsultaAgrupavel> consultas;
    for (const InstrucaoLinha &i : is)
        if (i.agrupavel)
            consultas.push_back(*i.agrupavel);
    if (consultas.empty())
        return nullptr;
    return std::make_unique<SomasAgrupadas>(db, consultas, atual, [this, atual](const db::Sql &s) {
        if (aoEnviar)
            aoEnviar(0, atual, s);
    });
}

// Gives one line's months from the grouped sums when its statement is groupable, or by running the
// statement. Both ways divide the amounts exactly once. An empty statement sends nothing and
// yields no months.
TDM_RGF_ANEXO1::MesesDaLinha TDM_RGF_ANEXO1::resultado(db::Conexao &db, int codigo, bool atual,
                                                        const InstrucaoLinha &i, const SomasAgrupadas *somas) const
{
    MesesDaLinha r;
    if (!i.agrupavel || !somas) {
        if (!i.sql.vazia()) {
            if (aoEnviar)
                aoEnviar(codigo, atual, i.sql);
            r = executaInstrucao(db, i.sql);
        }
    } else {
        const FiguraAgrupada f = somas->figura(*i.agrupavel);
        for (const auto &[k, valor] : f.meses)
            r.meses.emplace(k, divide(valor));
        if (f.restos)
            r.restos = divide(*f.restos);
    }
    return r;
}

// Builds the statements of both passes without running them. The results run parallel to sql:
// index i of each list belongs to sql[i], and anteriores stays empty without a previous pass. ctx
// is taken by value, so changing its flag does not touch the run's context.
TDM_RGF_ANEXO1::InstrucoesDasPassadas TDM_RGF_ANEXO1::instrucoes(ContextoMontagem ctx,
                                                                  const std::vector<LinhaRgf1 *> &sql,
                                                                  bool comAnterior) const
{
    // The previous pass may compare with the reference month where the model
    // lets it; the run's own context keeps the flag down.
    const bool forca = modelo_->mesReferencia && forcaMesReferencia_;
    InstrucoesDasPassadas is;
    for (LinhaRgf1 *l : sql) {
        // Lowered again for each line because the previous pass below may have raised it for the
        // line before; the current pass must be built with it down.
        ctx.RGF_FORCA_MES_REFERENCIA = false;
        is.atuais.push_back(modelo_->filtro(ctx, l->CODIGO, true, rcl::Passada::AnoAtual, pedido_.mes));
        if (comAnterior) {
            ctx.RGF_FORCA_MES_REFERENCIA = forca;
            // The previous pass covers MESES_ANO_ANTERIOR instead of the request's month, and
            // receives forca both through the context and as the pass argument.
            is.anteriores.push_back(
                modelo_->filtro(ctx, l->CODIGO, forca, rcl::Passada::AnoAnterior, ctx.MESES_ANO_ANTERIOR));
        }
    }
    return is;
}

// Fills the lines answered by SQL. Current months come from the statements; previous months come
// from the other database, with any imported legislative values added, or from typed rows when
// that database is absent.
void TDM_RGF_ANEXO1::colocaLinhasSql(const ApuracaoRgf1 &a, const std::vector<LinhaRgf1 *> &sql) const
{
    const int m = pedido_.mes;
    const ParametrosRgf1 &p = a.parametros;
    const std::map<int, db::Registro> digitadas = linhasDigitadasAnteriores(p);
    const std::map<int, db::Registro> importadas = linhasImportadasDoLegislativo(p);

    // Every line's statement of each pass, built first: those that carry
    // the standard query are answered by one grouped pass per database, the
    // others run alone. The previous pass reads only its months: its "RE"
    // row is not used.
    const bool comAnterior = m < 12 && p.temAnoAnterior();
    const InstrucoesDasPassadas is = instrucoes(a.contexto, sql, comAnterior);
    const auto somasAtuais = agrupa(conexao_, is.atuais, true);
    // p.anterior may be dereferenced here because comAnterior already implies that the
    // previous-year database answered.
    const auto somasAnteriores = comAnterior ? agrupa(*p.anterior, is.anteriores, false) : nullptr;

    for (std::size_t i = 0; i < sql.size(); ++i) {
        LinhaRgf1 *l = sql[i];
        const MesesDaLinha atual = resultado(conexao_, l->CODIGO, true, is.atuais[i], somasAtuais.get());
        if (atual.restos)
            l->RNPROC = *atual.restos;

        // Declared outside the branches because doAnterior keeps a reference to it until
        // ColocaMeses runs at the end of this iteration.
        MesesDaLinha anterior;
        anexo::ValorDoMes doAnterior;
        if (comAnterior) {
            anterior = resultado(*p.anterior, l->CODIGO, false, is.anteriores[i], somasAnteriores.get());
            const auto imp = importadas.find(l->CODIGO);
            if (imp == importadas.end()) {
                doAnterior = doMapa(anterior.meses);
            } else {
                // The legislative power's typed values added to each month.
                doAnterior = [&, imp](int k) -> std::optional<Decimal> {
                    const auto it = anterior.meses.find(k);
                    // A month the database did not return counts as zero, so a typed value is not
                    // lost: 100 read and 30 typed give 130, nothing read and 30 typed give 30.
                    const Decimal lido = it == anterior.meses.end() ? Decimal() : it->second;
                    return lido + colunaDigitada(imp->second, k);
                };
            }
        } else if (m < 12) {
            // Without a typed row for this line doAnterior stays an empty function, as it does in
            // December, and no previous-year values are offered.
            const auto dig = digitadas.find(l->CODIGO);
            if (dig != digitadas.end())
                doAnterior = [&, dig](int k) -> std::optional<Decimal> { return colunaDigitada(dig->second, k); };
        }
        // Places the months in the line's columns around the reference month and returns the
        // total, so it must come after both sources are settled.
        l->TOTAL = anexo::ColocaMeses(*l, m, doMapa(atual.meses), doAnterior);
    }
}

// Typed executed values of the current year's months.
void TDM_RGF_ANEXO1::colocaLinhasManuais(const ParametrosRgf1 &p, const std::vector<LinhaRgf1 *> &manuais) const
{
    const QString ano = QString::number(ano_);
    // The typed rows use the code CADDESPESA returns, which need not be the line's own. A line
    // without a row is skipped and keeps what the catalogue gave it; the empty function passed
    // last means no previous-year value is supplied.
    for (LinhaRgf1 *l : manuais) {
        const QString codigo = TDmMontaAnexoRgf1::CADDESPESA(QString::number(l->CODIGO), layout_, ano);
        const auto r = conexao_.primeiro(db::Sql(QStringLiteral("select * from ANEXO_RGF_01_EXECUTADA where codigo = ?"),
                                              {qint64(codigo.toInt())}) +
                                      p.filtroTipoEntidade + db::Sql(QStringLiteral(" AND LAYOUT_STN = 'S'")));
        if (!r)
            continue;
        const db::Registro &row = *r;
        l->TOTAL = anexo::ColocaMeses(
            *l, pedido_.mes, [&](int k) -> std::optional<Decimal> { return colunaDigitada(row, k); },
            anexo::ValorDoMes());
    }
}

// The order matters: the model's sums read the SQL and typed lines, and the limit routine started
// by CALCULA_RCL works on the summed lines. Summing earlier would leave the totals without the
// values filled afterwards.
ResultadoRgf1 TDM_RGF_ANEXO1::CALCULA_LINHAS(ApuracaoRgf1 &a) const
{
    colocaLinhasSql(a, linhasDoFiltro(a.linhas, "SQL"));
    colocaLinhasManuais(a.parametros, linhasDoFiltro(a.linhas, "MANUAL"));
    modelo_->somas(a.linhas);
    return CALCULA_RCL(a);
}

// Reads one stored net-revenue figure in the request's unit. nullopt means no such row, which may
// start the revenue run in CALCULA_RCL; a row whose column is NULL counts as zero and starts
// nothing.
std::optional<Decimal> TDM_RGF_ANEXO1::ValorRcl(const ParametrosRgf1 &p, int codigo, rcl::Layout layout) const
{
    const QString mes = p.baseLegislativa() ? QStringLiteral("12") : mes_;
    // A column name cannot be a bound value and is joined into the statement, so only TOTAL and
    // MES1 to MES12 pass. Anything else, such as MES13 or an empty name, throws.
    if (!QRegularExpression(QStringLiteral("^(TOTAL|MES([1-9]|1[0-2]))$")).match(p.campoValor).hasMatch())
        throw std::invalid_argument("coluna da RCL inválida");
    const auto r = conexao_.primeiro(db::Sql(QStringLiteral("select ") + p.campoValor +
                                              QStringLiteral(" from anexo_rreo_03 where codigo = ? and mes = ? AND ANO = "
                                                             "? AND LAYOUT_STN = ?") +
                                              kOutrosEscritores,
                                          {qint64(codigo), mes, QString::number(ano_), rcl::LetraLayout(layout)}));
    if (!r)
        return std::nullopt;
    return r->nulo(0) ? Decimal() : divide(r->decimal(0));
}

namespace {

ResultadoRgf1 calculaRclDoMes(const PedidoRgf1 &pedidoRgf1, rcl::Layout layout, db::Conexao &conexao,
                              const rcl::ConexaoAnterior &anterior)
{
    // In reais, whatever this run's unit.
    rcl::PedidoRcl pedido;
    // The divisor is left as PedidoRcl sets it, because ValorRcl applies this run's divisor when
    // it reads the stored figure.
    pedido.mes = pedidoRgf1.mes;
    pedido.layout = layout;
    pedido.pastaPrograma = pedidoRgf1.pastaPrograma;
    rcl::TDM_RREO_ANEXO3 motor(conexao, anterior, pedido);
    // Each outcome has its own counterpart; Falhou and any unforeseen value leave the switch and
    // return Falhou.
    switch (motor.CALCULA_ANEXO3(false, QString(), false)) {
    case rcl::ResultadoRcl::Calculado:
        return ResultadoRgf1::Calculado;
    case rcl::ResultadoRcl::Recusado:
        return ResultadoRgf1::Recusado;
    case rcl::ResultadoRcl::Falhou:
        break;
    }
    return ResultadoRgf1::Falhou;
}

} // namespace

ResultadoRgf1 CalculaRclDoMes(const ContextoRgf1 &ctx, const ServicosRgf1 &servicos)
{
    return calculaRclDoMes(ctx.pedido(), ctx.modelo().layoutRcl, servicos.conexao, servicos.anterior);
}

// Finds the net revenue and hands it to the model's limit routine. When the figure is not stored
// and the base is not legislative, the revenue annex is calculated and the figure read a second
// time; if it is still missing the run is refused.
ResultadoRgf1 TDM_RGF_ANEXO1::CALCULA_RCL(ApuracaoRgf1 &a) const
{
    const rcl::Layout layout = layoutRcl();
    const ParametrosRgf1 &p = a.parametros;
    bool ok = false;
    const int linha = p.linhaRcl.toInt(&ok);
    if (!ok) {
        a.mensagem = ModelosRgf1::MensagemSemModelo(a.contexto);
        return ResultadoRgf1::Recusado;
    }
    std::optional<Decimal> rcl = ValorRcl(p, linha, layout);
    if (!rcl && !p.baseLegislativa()) {
        if (const ResultadoRgf1 r = CalculaRclDoMes(validado_.valor(), servicos()); r != ResultadoRgf1::Calculado) {
            if (r == ResultadoRgf1::Recusado)
                a.mensagem.clear(); // shown by that run
            // Nothing else is set on this path: the lines filled so far are removed by semLinhas
            // in calcula.
            return r;
        }
        // The figure is read back from the table rather than taken from the revenue run, so it
        // passes through the same filters and divisor as one already stored.
        rcl = ValorRcl(p, linha, layout);
    }
    if (!rcl) {
        a.mensagem = p.baseLegislativa()
                         ? QStringLiteral("Não Foram encontrados os valores digitados da RCL para a Camara.\r Por favor, "
                                          "digite os valores na aba Digitação -> Digitação para Preenchimento de Dados "
                                          "do Exercício Anterior.")
                         : QStringLiteral("Não foi encontrada a Receita Corrente Líquida de ") + mes_ +
                               QLatin1Char('/') + QString::number(ano_) +
                               QStringLiteral(" para o cálculo dos limites.");
        return ResultadoRgf1::Recusado;
    }
    a.rcl = *rcl;
    // A model without a limit routine ends with the net revenue alone and its lines as the sums
    // left them.
    if (modelo_->rotinaLimites) {
        EntradaLimites e;
        // These functions capture p, ctx and a by reference, so they are valid only during the
        // rotinaLimites call below. The amendment sums are computed only if the routine asks for
        // them, and their methods receive the same a whose lines the routine is changing.
        e.valorRcl = [this, &p](int codigo, qorva::rcl::Layout l) { return ValorRcl(p, codigo, l); };
        const ContextoRgf1 &ctx = validado_.valor();
        e.emendasIndividuais = [this, &ctx, &a] { return SOMA_EMENDAS_INDIVIDUAIS(ctx, conexao_, a); };
        e.emendasBancada = [this, &ctx, &a] { return SOMA_EMENDAS_BANCADA(ctx, conexao_, a); };
        e.codigos = modelo_->codigos;
        e.base = modelo_->base;
        e.maximo = p.limiteMaximo;
        e.prudencial = p.limitePrudencial;
        e.alerta = p.limiteAlerta;
        modelo_->rotinaLimites(e, a.linhas, a.rcl);
    }
    return ResultadoRgf1::Calculado;
}

Decimal TDM_RGF_ANEXO1::RETORNA_VALOR_LINHA(const ApuracaoRgf1 &a, int codigo, const QString &campo)
{
    return ValorDaLinha(a.linhas, codigo, campo);
}

// Replaces the stored rows of this month, year, layout and entity. The deletion and the insertions
// share one transaction, confirmed after the last row, so running the same request again does not
// duplicate lines.
void TDM_RGF_ANEXO1::GRAVA_LINHAS(const LinhasRgf1 &linhas) const
{
    db::Transacao t(conexao_, db::ReservaEscrita{{QStringLiteral("ANEXO_RGF_01")}});
    db::Sql apaga(QStringLiteral("delete from ANEXO_RGF_01 where MES = ? AND ANO = ? AND LAYOUT_STN = ? AND "
                                 "TIPO_ENTIDADE = ?"),
                  {mes_, QString::number(ano_), layout_, filtro_});
    // All units share the letter UG in TIPO_ENTIDADE; without this condition, storing one unit
    // would delete the rows of the others.
    if (pedido_.filtro == FiltroEntidade::Unidade)
        apaga += db::Sql(QStringLiteral(" AND ENTIDADE = ?"), {pedido_.unidade});
    conexao_.executa(apaga);
    // The 29 names must match the order of the values built below: six leading fields, twelve
    // months, then eleven closing fields. Adding a column means changing both places at the same
    // position.
    db::InsercaoEmLote insere(
        conexao_, QStringLiteral("ANEXO_RGF_01"),
        QStringLiteral("NIVEL_1 NIVEL_2 NIVEL_3 CODIGO MES DESCRICAO MES1 MES2 MES3 MES4 MES5 MES6 MES7 MES8 MES9 MES10 "
                       "MES11 MES12 RNPROC TOTAL VALOR PERC1 ENTIDADE TIPO_ENTIDADE TIPO_RELATORIO FILTRO ANO "
                       "TIPO_IMPRESSAO LAYOUT_STN")
            .split(QLatin1Char(' ')));
    // An absent VALOR or PERC1 is stored as NULL, so it remains distinct from a calculated zero.
    auto opcional = [](const std::optional<Decimal> &v) { return v ? db::Valor(*v) : db::Valor(db::Nulo{}); };
    auto texto = [](const QString &s) { return s.isEmpty() ? db::Valor(db::Nulo{}) : db::Valor(s); };
    for (const LinhaRgf1 &l : linhas) {
        db::Valores p = {qint64(l.NIVEL_1), qint64(l.NIVEL_2), qint64(l.NIVEL_3), qint64(l.CODIGO), l.MES, l.DESCRICAO};
        for (int k = 1; k <= 12; ++k)
            p.emplace_back(l.mes(k));
        p.insert(p.end(), {l.RNPROC, l.TOTAL, opcional(l.VALOR), opcional(l.PERC1), texto(l.ENTIDADE), l.TIPO_ENTIDADE,
                           l.TIPO_RELATORIO, l.FILTRO, l.ANO, l.TIPO_IMPRESSAO, l.LAYOUT_STN});
        insere.adiciona(p);
    }
    // The batch is concluded before the transaction is confirmed, so its rows belong to the same
    // unit of work as the deletion.
    insere.conclui();
    t.confirma();
}

namespace {

// A run that did not compute keeps its context and parameters, never rows.
ApuracaoRgf1 semLinhas(ApuracaoRgf1 a, ResultadoRgf1 r)
{
    a.resultado = r;
    a.linhas.clear();
    return a;
}

} // namespace

// Runs the whole calculation and returns its outcome instead of throwing. Lines are present only
// when the result is Calculado; after a refusal or failure the context and parameters reached so
// far remain available to the caller.
ApuracaoRgf1 TDM_RGF_ANEXO1::calcula(bool naoSalva) const
{
    // Declared outside the lambda so that what was loaded survives an exception in a later step.
    // If CARREGA_PARAMETROS itself throws, the assignment never happens and a keeps its initial
    // state.
    ApuracaoRgf1 a;
    const bool concluiu = semFalha([&] {
        a = CARREGA_PARAMETROS();
        // Returning here still counts as concluded for semFalha, so the refused result reaches the
        // caller unchanged instead of becoming Falhou.
        if (!a.calculado()) {
            if (!a.mensagem.isEmpty())
                MostraMensagem(a.mensagem, TipoMensagem::Aviso, BotaoMensagem::Ok);
            return;
        }
        a.linhas = modelo_->linhas(a.contexto);
        const ResultadoRgf1 r = CALCULA_LINHAS(a);
        if (r != ResultadoRgf1::Calculado) {
            if (r == ResultadoRgf1::Recusado && !a.mensagem.isEmpty())
                MostraMensagem(a.mensagem, TipoMensagem::Aviso, BotaoMensagem::Ok);
            a = semLinhas(std::move(a), r);
            return;
        }
        // Still inside the guarded block: a failure while storing turns a finished calculation
        // into Falhou and clears its lines.
        if (!naoSalva)
            GRAVA_LINHAS(a.linhas);
    });
    return concluiu ? a : semLinhas(std::move(a), ResultadoRgf1::Falhou);
}

ApuracaoRgf1 TDM_RGF_ANEXO1::CALCULA_ANEXO_RGF1(bool comImpressao, bool naoSalva) const
{
    ApuracaoRgf1 a = calcula(naoSalva);
    // Printing needs a calculated result, the caller's wish and a print function that has been
    // set.
    if (a.calculado() && comImpressao && imprime) {
        // The return value is ignored on purpose of the result: a failed print leaves the run
        // Calculado, and the rows already stored stay.
        semFalha([this, &a] { imprime(validado_.valor(), servicos(), a); });
    }
    return a;
}

// ---- Listing of one month's commitments ----------------------------------------

db::Sql TDM_RGF_ANEXO1::RETORNA_RGF(const QString &MES, const QString &ANO) const
{
    // The year goes to the builder as an argument: the run's own year stays.
    bool ok = false;
    const int ano = ANO.trimmed().toInt(&ok);
    // No semFalha surrounds this method, so the exception reaches the caller. " 2021 " is accepted
    // after trimming, while "2021a" and an empty text are rejected.
    if (!ok)
        throw ErroAplicacao(QStringLiteral("\"%1\" não é um ano válido para a listagem dos empenhos.").arg(ANO));
    return TDmMontaAnexoRgf1::retornaRgfFiltro(ano, MES);
}

} // namespace qorva::rgf1
