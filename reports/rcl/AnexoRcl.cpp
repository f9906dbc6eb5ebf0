/*
 * Computes a twelve-month revenue table ending at a reference month, stores it and turns it into a
 * report. A request goes through valida, which reads the client and picks a model; CalculaRcl then
 * has a Calculo object run the model's SQL lines against the current year's database and fill the
 * earlier months from the previous year's database or from typed rows. GravaRcl stores the rows in
 * reais, while RelatorioRcl uses the rows in the divisor's unit. ExecutaModelo1 and
 * TDM_RREO_ANEXO3 drive this sequence and turn refusals and exceptions into messages.
 */
#include "AnexoRcl.h"

#include "SemFalha.h"

#include "ErroAplicacao.h"
#include "ImpressaoRcl.h"
#include "BaseDados.h"
#include "DestinoMensagens.h"
#include "MontaAnexo3.h"
#include "TrataErro.h"
#include "funcoes.h"

#include <QStringList>

#include <algorithm>
#include <map>
#include <stdexcept>

namespace qorva::rcl {

namespace {

// Appended to a statement that already has a WHERE, hence the leading AND. It keeps the lookups
// and the delete away from these two kinds of row. In SQL a null TIPO_RELATORIO fails both
// comparisons, so such a row is left out too.
const QString kOutrosEscritores =
    QStringLiteral(" AND (TIPO_RELATORIO <> 'TRANSF') AND (TIPO_RELATORIO <> 'TRANSF_BANCADA') ");

// The length test matters because all_of alone would accept an empty text. The range is tested
// later: "0999" passes here and is refused in valida.
bool anoValido(const QString &ano)
{
    return ano.size() == 4 && std::all_of(ano.begin(), ano.end(), [](QChar c) { return c.isDigit(); });
}

} // namespace

QString LetraLayout(Layout layout)
{
    switch (layout) {
    case Layout::Tribunal:
        return QStringLiteral("N");
    case Layout::Stn:
        return QStringLiteral("S");
    case Layout::TribunalX:
        return QStringLiteral("X");
    }
    // Reached only by a value outside the enumerators; it falls back to the letter of Layout::Stn.
    return QStringLiteral("S");
}

// Searches through LetraLayout instead of keeping a second table, so the two directions cannot
// disagree. A new layout must be added to this list or its letter will give nullopt. The match is
// exact: "n" is not "N".
std::optional<Layout> LayoutDaLetra(const QString &letra)
{
    for (const Layout l : {Layout::Tribunal, Layout::Stn, Layout::TribunalX})
        if (letra == LetraLayout(l))
            return l;
    return std::nullopt;
}

QString MesTexto(int mes) { return QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0')); }

// The two passes split the window around the reference month. With month 3 the current pass asks
// for months <= 3 and the previous pass, called with 4, for months >= 4, so together they cover
// twelve months without overlap.
QString ComparacaoMes(Passada passada)
{
    return passada == Passada::AnoAtual ? QStringLiteral("<=") : QStringLiteral(">=");
}

// The column goes into the text as it is, so it must come from code; only the month is bound. For
// the previous pass and month 4 the result is "EXTRACT(MONTH FROM col) >= ?" with the value 4.
db::Sql ComparaMes(const QString &coluna, Passada passada, int mes)
{
    return db::Sql(QStringLiteral("EXTRACT(MONTH FROM %1) %2 ?").arg(coluna, ComparacaoMes(passada)), {qint64(mes)});
}

void ConfereMes(int mes)
{
    // The bound is 13 rather than 12 because the previous pass starts at the month after the
    // reference one. For December that is 13, which matches no month with ">=".
    if (mes < 1 || mes > 13)
        throw std::invalid_argument(QStringLiteral("mês de referência inválido: %1").arg(mes).toStdString());
}

// Needs no database, so callers can test it first. Zero and negative divisors stop here, before
// DivideRcl would throw on them in the middle of a run.
QString RecusaDoPedido(const PedidoRcl &pedido)
{
    if (pedido.mes < 1 || pedido.mes > 12)
        return QStringLiteral("Mês de referência inválido: \"%1\". Informe um mês de 01 a 12.").arg(MesTexto(pedido.mes));
    if (pedido.divisor <= 0)
        return QStringLiteral("Divisor inválido: %1. Use 1 (reais) ou 1000 (milhares).").arg(pedido.divisor);
    return {};
}

Decimal DivideRcl(const Decimal &valor, int divisor)
{
    if (divisor <= 0)
        throw std::invalid_argument("divisor inválido");
    // A half cent is rounded away from zero: 5.00 by 1000 is 0.005 and becomes 0.01, and -5.00
    // becomes -0.01.
    return valor.dividido(Decimal::deInteiro(divisor), 2, Arredondamento::MetadeLongeDoZero);
}

// Each item becomes a prefix test: "12; ab;" binds "12%" and "AB%" and drops the empty last item.
// Items are upper-cased but the column is not. A % or _ inside an item acts as a wildcard.
db::Sql CondicaoVinculos(const QString &contas, const QString &coluna)
{
    db::Valores valores;
    QStringList termos;
    for (const QString &item : contas.split(QLatin1Char(';'))) {
        const QString i = item.trimmed().toUpper();
        if (i.isEmpty())
            continue;
        // Cast, or the server would size the value by the characters of the link.
        termos << QStringLiteral("(%1 LIKE CAST(? AS VARCHAR(260)))").arg(coluna);
        valores.emplace_back(i + QLatin1Char('%'));
    }
    // An empty list must still give a complete condition, since FiltroVinculos puts " AND " in
    // front of it. This one matches no row.
    if (termos.isEmpty())
        return db::Sql(QStringLiteral("(1 = 0)"));
    return db::Sql(QStringLiteral("(") + termos.join(QStringLiteral(" OR ")) + QLatin1Char(')'), std::move(valores));
}

QString MensagemVinculosPacsRO(int anoAnterior)
{
    // The single arg call fills each %1, so the year appears in all the places of the text.
    return QStringLiteral("A lista de vínculos do PACS/PSF (arquivo DESPSA_PESSOAL_RO.XML) não foi encontrada na base "
                          "de dados do exercício anterior (%1). Com o parâmetro PACS marcado, os meses de %1 são "
                          "calculados por essa lista: cadastre-a na base de %1 e gere o relatório novamente.")
        .arg(anoAnterior);
}

// Uses the same trimming as CondicaoVinculos, so " ; " counts as having no item in both.
bool TemVinculos(const QString &contas)
{
    const QStringList itens = contas.split(QLatin1Char(';'));
    return std::any_of(itens.begin(), itens.end(), [](const QString &i) { return !i.trimmed().isEmpty(); });
}

FiltroVinculo FiltroVinculos(const QString &contas)
{
    // Group and code are joined before the test, so an item may reach across both: "0105" matches
    // group "01" with any code that begins with "05".
    return QStringLiteral(" AND ") + CondicaoVinculos(contas, QStringLiteral("(Y.VINGRUPO||Y.VINCODIGO)"));
}

// Callers must tell three results apart: nullopt when there is no row to read, an empty text when
// the first row has no CONTAS field, and otherwise the list exactly as stored, untrimmed.
std::optional<QString> ContasArquivo(db::Conexao &db, const QString &nome, bool importar, const QString &pasta)
{
    ArquivoXml arquivo;
    if (importar) {
        ArquivosXml(db, pasta).CARREGA_XML(arquivo, nome);
    } else {
        const auto row = db.primeiro(db::Sql(QStringLiteral("select arquivo from xmlforfiles where nomearquivo = ?"), {nome}));
        if (!row)
            return std::nullopt;
        // A packet that cannot be read leaves arquivo empty, so it ends in the same nullopt as a
        // missing file.
        if (auto lido = LeDataPacket(row->bytes(0)))
            arquivo = std::move(*lido);
    }
    if (arquivo.empty())
        return std::nullopt;
    const auto it = arquivo.front().find(QStringLiteral("CONTAS"));
    if (it == arquivo.front().end())
        return QString();
    // A file written elsewhere may hold more than its column: such an item
    // could not be looked for, and is no link code anyway.
    for (const QString &item : it->second.split(QLatin1Char(';')))
        if (item.trimmed().size() > kLarguraContas)
            throw ErroAplicacao(QStringLiteral("O arquivo %1 tem na lista de vínculos (campo CONTAS) um item de %2 "
                                          "caracteres, mais que os %3 do campo: \"%4...\". Corrija a lista e tente "
                                          "novamente.")
                               .arg(nome)
                               .arg(item.trimmed().size())
                               .arg(kLarguraContas)
                               .arg(item.trimmed().left(40)));
    return it->second;
}

ConexaoAnterior conexaoAnteriorDe(Tdm &tdm)
{
    // The lambda holds tdm by reference, so tdm must outlive it. Nothing is opened until the call,
    // and the exercise is read again each time.
    return [&tdm]() -> db::Conexao * {
        const int anoAnt = tdm.exercicio() - 1;
        if (!Tdm::AbreConexaoAnoAnterior(anoAnt, QString()))
            return nullptr;
        try {
            return &tdm.ConexaoAnt();
        } catch (const db::ErroBanco &) {
            // Only database errors turn into "not there"; other exceptions go on to the caller.
            return nullptr;
        }
    };
}

ContextoRcl::ContextoRcl(PedidoRcl pedido, int ano, QString uf, QString nomeCliente, ModeloRcl modelo)
    : pedido_(std::move(pedido)), ano_(ano), uf_(std::move(uf)), nomeCliente_(std::move(nomeCliente)),
      modelo_(std::move(modelo))
{
}

Recusavel<ContextoRcl> valida(db::Conexao &conexao, const PedidoRcl &pedido)
{
    using R = Recusavel<ContextoRcl>;
    if (QString recusa = RecusaDoPedido(pedido); !recusa.isEmpty())
        return R::recusa(recusa);
    // Zero stands for the current exercise and skips the range test.
    if (pedido.anoReferencia != 0 && (pedido.anoReferencia < 1000 || pedido.anoReferencia > 9999))
        return R::recusa(QStringLiteral("Ano de referência inválido: \"%1\".").arg(pedido.anoReferencia));
    int ano = 0;
    QString uf, nomeCliente;
    // Without a client row, or with a year that is not a number, the year stays 0; EscolheModelo
    // then decides with that.
    if (const auto c = conexao.primeiro(QStringLiteral("select mexer, est, CLNT1 from cadcli"))) {
        ano = c->texto(0).trimmed().toInt();
        uf = c->texto(1).trimmed();
        nomeCliente = c->texto(2);
    }
    // Before anything is read or imported: an exercise or state without a model.
    std::optional<ModeloRcl> modelo = EscolheModelo(ano, pedido.layout, uf);
    if (!modelo)
        return R::recusa(QStringLiteral("Não há modelo do Demonstrativo da Receita Corrente Líquida para o exercício "
                                        "%1, estado %2 e layout %3.")
                             .arg(QString::number(ano), uf, LetraLayout(pedido.layout)));
    return ContextoRcl(pedido, ano, uf, nomeCliente, std::move(*modelo));
}

// Having a connection is not taken as proof that it works, so a query is sent and its rows
// ignored: an empty cadcli still counts as an answer. An empty function gives nullptr without a
// call.
db::Conexao *AnteriorQueResponde(const ConexaoAnterior &conexao)
{
    db::Conexao *a = conexao ? conexao() : nullptr;
    if (!a)
        return nullptr;
    try {
        a->primeiro(QStringLiteral("select * from cadcli"));
        return a;
    } catch (const db::ErroBanco &) {
        return nullptr;
    }
}

namespace {

// Keys are the MES texts as returned, and calculaLinha looks them up with two digits, "03" and not
// "3". Values are not added up: if a month comes twice, the later row wins.
std::map<QString, Decimal> porMes(const std::vector<db::Registro> &rows)
{
    std::map<QString, Decimal> m;
    for (const db::Registro &r : rows)
        m[r.texto(QStringLiteral("MES"))] = r.decimal(QStringLiteral("VALOR"));
    return m;
}

// One run of the engine: lives for one call of CalculaRcl.
class Calculo {
public:
    Calculo(const ContextoRcl &ctx, const ServicosRcl &s) : ctx_(ctx), s_(s) {}

    // The order matters: montagem_ must exist before the state's steps, which receive it and may
    // change it, and the catalogue and line statements then work from the result. Division comes
    // last because it starts from the finished rows in reais.
    Recusavel<CalculoRcl> executa()
    {
        // The previous year's database, probed silently; December needs none.
        temAnoAnterior_ = ctx_.mes() != 12 && (ant_ = AnteriorQueResponde(s_.anterior)) != nullptr;
        montagem_ = montagem();
        // Missing previous-year rows refuse the run, but the state's steps
        // still run and a refusal of theirs is the one told.
        QString recusa = recusaSemAnoAnterior();
        if (QString doEstado = passosDoEstado(); !doEstado.isEmpty())
            recusa = doEstado;
        if (!recusa.isEmpty())
            return Recusavel<CalculoRcl>::recusa(recusa);
        // The catalogue reaches the rows through RCL_LINHAS, and calculaLinhas then walks the same
        // rows as resultado_.reais.
        ctx_.modelo().catalogo(montagem_);
        calculaLinhas();
        if (ctx_.divisor() != 1)
            divideLinhas();
        resultado_.irrf = montagem_.RCL_IRRF;
        resultado_.pacs = montagem_.RCL_PACS;
        return std::move(resultado_);
    }

private:
    // What the builder reads for this run.
    MontagemRcl montagem()
    {
        MontagemRcl m;
        m.RCL_ANO = ctx_.ano();
        m.RCL_LAYOUT_STN = ctx_.layout();
        m.RCL_UF = ctx_.uf();
        m.MES = ctx_.mes();
        m.ANOREFERENCIA = ctx_.pedido().anoReferencia;
        // Points into this object, so montagem_ is valid only while this Calculo lives.
        m.RCL_LINHAS = &resultado_.reais;
        // The servers' contributions are left out unless the state's steps keep them.
        m.RCL_FILTRO_CONTR = QStringLiteral(" AND (Y.CODRE NOT LIKE '1218.03%') AND (Y.CODRE NOT LIKE '1218.04%') ");
        return m;
    }

    // Typed rows can let a run pass recusaSemAnoAnterior, but they cannot stand in for the
    // database when the rows of a reference year are asked for; that case stops here.
    db::Conexao &anterior() const
    {
        if (!ant_)
            throw ErroAplicacao(QStringLiteral("A base de dados do exercício de %1 não foi encontrada.").arg(ctx_.ano() - 1));
        return *ant_;
    }

    // Without the previous year's database and without its typed rows: the
    // message that refuses the run; empty when either is there.
    QString recusaSemAnoAnterior() const
    {
        // In December the twelve months all belong to the current year, so nothing earlier is
        // needed.
        if (temAnoAnterior_ || ctx_.mes() == 12)
            return {};
        // The set looked for is the previous year's December one, whose twelve month columns are
        // that year's January to December. One row is enough to go on.
        const auto r = s_.conexao.primeiro(
            db::Sql(QStringLiteral("select first 1 CODIGO from ANEXO_RREO_03 where ANO = ? AND MES = '12' AND "
                                   "LAYOUT_STN = ?") +
                        kOutrosEscritores,
                    {QString::number(ctx_.ano() - 1), LetraLayout(ctx_.layout())}));
        if (r)
            return {};
        return QStringLiteral("A base de ") + QString::number(ctx_.ano() - 1) +
               QStringLiteral(", bem como os valores digitados não foram encontrados.\rPor favor, digite os valores "
                              "do ano anterior DO ANEXO III na aba Digitação -> Digitação para Preenchimento de "
                              "Dados do Exercício Anterior.");
    }

    // The state's own steps of the model; the first refusal's message, or empty.
    QString passosDoEstado()
    {
        // ant_ may be null here, so a step has to cope without the previous database. The steps
        // share montagem_ and run in the model's order; after a refusal the later ones do not run.
        const ParametrosEstado p{s_.conexao, ant_, ctx_.ano(), ctx_.mes(), ctx_.pedido().pastaPrograma};
        for (const PassoParametros passo : ctx_.modelo().passos)
            if (QString recusa = passo(p, montagem_); !recusa.isEmpty())
                return recusa;
        return {};
    }

    void calculaLinhas()
    {
        // With a reference year, the current pass runs against the previous year's database.
        db::Conexao &base = ctx_.doAnoAtual() ? s_.conexao : anterior();
        const std::map<int, db::Registro> digitadas = linhasDigitadas();
        // Holds pointers into resultado_.reais, so its rows must stay in place until the loop
        // ends. Sorting the pointers sets the order of sending by CODIGO without moving the rows
        // themselves.
        std::vector<LinhaRcl *> sql;
        for (LinhaRcl &l : resultado_.reais)
            if (l.FILTRO == QLatin1String("SQL"))
                sql.push_back(&l);
        std::stable_sort(sql.begin(), sql.end(),
                         [](const LinhaRcl *a, const LinhaRcl *b) { return a->CODIGO < b->CODIGO; });
        for (LinhaRcl *l : sql)
            calculaLinha(base, *l, digitadas);
        // Comes after the loop because the sums need the months of the computed lines.
        ctx_.modelo().somas(montagem_);
    }

    // The rows typed for the previous year, by line, when its database is not there.
    std::map<int, db::Registro> linhasDigitadas() const
    {
        std::map<int, db::Registro> digitadas;
        // An empty map here means typed rows are not used: either the database has the months or
        // December needs none.
        if (temAnoAnterior_ || ctx_.mes() == 12)
            return digitadas;
        // CODIGO is selected first so that column k is MESk; calculaLinha reads the months by that
        // position. If a CODIGO comes twice, emplace keeps the first row.
        for (const db::Registro &r : s_.conexao.consulta(db::Sql(
                 QStringLiteral("select CODIGO, MES1, MES2, MES3, MES4, MES5, MES6, MES7, MES8, MES9, MES10, MES11, "
                                "MES12 from ANEXO_RREO_03 where ANO = ? AND MES = '12' AND LAYOUT_STN = ?") +
                     kOutrosEscritores,
                 {QString::number(ctx_.ano() - 1), LetraLayout(ctx_.layout())})))
            digitadas.emplace(static_cast<int>(r.inteiro(0)), r);
        return digitadas;
    }

    std::vector<db::Registro> envia(db::Conexao &db, int codigo, bool passoAtual, const db::Sql &instrucao) const
    {
        // Called before the query, so a statement that then fails has already been reported.
        if (s_.aoEnviar)
            s_.aoEnviar(codigo, passoAtual, instrucao);
        return db.consulta(instrucao);
    }

    // One computed line: its statements of both passes sent and its months,
    // total and forecast placed (negated for the model's negated line).
    void calculaLinha(db::Conexao &base, LinhaRcl &l, const std::map<int, db::Registro> &digitadas)
    {
        const bool negativa = l.CODIGO == ctx_.modelo().linhaNegativa;
        auto sinal = [negativa](const Decimal &v) { return negativa ? -v : v; };
        // The returned function keeps only a reference to the map, so the map must live until
        // ColocaMeses has run. A month without a row gives nullopt, not zero.
        auto doMapa = [&sinal](const std::map<QString, Decimal> &m) -> anexo::ValorDoMes {
            return [&m, &sinal](int k) -> std::optional<Decimal> {
                const auto it = m.find(IntZero(k, 2));
                if (it == m.end())
                    return std::nullopt;
                return sinal(Arredonda(it->second, 2));
            };
        };
        const int mes = ctx_.mes();
        const auto rows = envia(base, l.CODIGO, true,
                                ctx_.modelo().Instrucao(montagem_, l.CODIGO, ctx_.doAnoAtual(), Passada::AnoAtual, mes));
        // The forecast comes in a row with an empty MES. The column is checked by index because
        // not every row set has to carry VALOR_DOTACAO.
        for (const db::Registro &r : rows)
            if (r.texto(QStringLiteral("MES")).isEmpty() && r.indiceDe(QStringLiteral("VALOR_DOTACAO")) >= 0)
                l.DOT_ATUAL = sinal(Arredonda(r.decimal(QStringLiteral("VALOR_DOTACAO")), 2));
        const auto atuais = porMes(rows);

        // Declared outside the if because doAnterior refers to it until the end of the method.
        std::map<QString, Decimal> anteriores;
        anexo::ValorDoMes doAnterior;
        if (temAnoAnterior_) {
            // Starting at mes + 1 continues where the current pass stopped: with reference month 3
            // this asks for April to December.
            anteriores = porMes(envia(anterior(), l.CODIGO, false,
                                      ctx_.modelo().Instrucao(montagem_, l.CODIGO, false, Passada::AnoAnterior, mes + 1)));
            doAnterior = doMapa(anteriores);
        } else if (auto it = digitadas.find(l.CODIGO); it != digitadas.end()) {
            // Typed values are taken as typed, not negated.
            const db::Registro &r = it->second;
            // r refers to a row of digitadas, which calculaLinhas keeps alive for the whole loop.
            // Month 4 is column 4, MES4.
            doAnterior = [&r](int k) -> std::optional<Decimal> { return Arredonda(r.decimal(k), 2); };
        }
        // doAnterior is still empty in December, or when no typed row has this CODIGO.
        l.TOTAL = anexo::ColocaMeses(l, mes, doMapa(atuais), doAnterior);
    }

    // The rows in the divisor's unit: each value divided and rounded, the
    // totals and sums over the rounded values.
    void divideLinhas()
    {
        // Works on a copy, because the rows in reais are the ones that get stored.
        resultado_.divididas = resultado_.reais;
        for (LinhaRcl &l : resultado_.divididas) {
            if (l.FILTRO == QLatin1String("MES"))
                continue;
            // The total is rebuilt so that it agrees with the months shown. Twelve months of
            // 1004.00 by 1000 are 1.00 each and total 12.00, while dividing the total 12048.00
            // would give 12.05.
            l.TOTAL = Decimal();
            for (int k = 1; k <= 12; ++k) {
                l.mes(k) = DivideRcl(l.mes(k), ctx_.divisor());
                l.TOTAL += l.mes(k);
            }
            l.DOT_ATUAL = DivideRcl(l.DOT_ATUAL, ctx_.divisor());
        }
        // somas writes to whatever RCL_LINHAS points at, so a copy aimed at the divided rows
        // leaves the sums in reais untouched.
        MontagemRcl c = montagem_;
        c.RCL_LINHAS = &resultado_.divididas;
        ctx_.modelo().somas(c);
    }

    // References only: the arguments of CalculaRcl outlive this object, which exists for that one
    // call.
    const ContextoRcl &ctx_;
    const ServicosRcl &s_;
    db::Conexao *ant_ = nullptr;
    // True exactly when ant_ is set.
    bool temAnoAnterior_ = false;
    MontagemRcl montagem_;
    CalculoRcl resultado_;
};

void avisa(const QString &mensagem) { MostraMensagem(mensagem, TipoMensagem::Aviso, BotaoMensagem::Ok); }

} // namespace

Recusavel<CalculoRcl> CalculaRcl(const ContextoRcl &ctx, const ServicosRcl &servicos)
{
    return Calculo(ctx, servicos).executa();
}

// The delete finds rows by month, layout and year, so each row's own MES, LAYOUT_STN and ANO must
// agree with the context or the next store will leave it behind.
void GravaRcl(db::Conexao &conexao, const ContextoRcl &ctx, const CalculoRcl &calculo)
{
    // Another user storing the same month at once would otherwise add a
    // second set: with no rows yet, the two deletes never meet.
    db::Transacao t(conexao, db::ReservaEscrita{{QStringLiteral("ANEXO_RREO_03")}});
    // Without this flag the new rows are added beside those already stored.
    if (ctx.pedido().apaga)
        conexao.executa(db::Sql(QStringLiteral("delete from ANEXO_RREO_03 where MES = ? AND LAYOUT_STN = ? AND ANO = ?") +
                                    kOutrosEscritores,
                                {MesTexto(ctx.mes()), LetraLayout(ctx.layout()), QString::number(ctx.anoDasLinhas())}));
    // The names must keep the order in which the values are built below: 6 leading fields, 12
    // months and 7 trailing ones, 25 in all.
    db::InsercaoEmLote insere(
        conexao, QStringLiteral("ANEXO_RREO_03"),
        QStringLiteral("NIVEL_1 NIVEL_2 NIVEL_3 CODIGO MES DESCRICAO MES1 MES2 MES3 MES4 MES5 MES6 MES7 MES8 MES9 MES10 "
                       "MES11 MES12 TOTAL DOT_ATUAL TIPO_RELATORIO FILTRO ANO LAYOUT_STN TIPO_IMPRESSAO")
            .split(QLatin1Char(' ')));
    for (const LinhaRcl &l : calculo.reais) {
        db::Valores p = {qint64(l.NIVEL_1), qint64(l.NIVEL_2), qint64(l.NIVEL_3), qint64(l.CODIGO), l.MES, l.DESCRICAO};
        for (int k = 1; k <= 12; ++k)
            p.emplace_back(l.mes(k));
        p.insert(p.end(), {l.TOTAL, l.DOT_ATUAL, l.TIPO_RELATORIO, l.FILTRO, l.ANO, l.LAYOUT_STN, l.TIPO_IMPRESSAO});
        insere.adiciona(p);
    }
    // The batch is finished before the commit so that its rows belong to the transaction. An
    // exception before confirma leaves the table as it was.
    insere.conclui();
    t.confirma();
}

relatorio::Relatorio RelatorioRcl(db::Conexao &conexao, const ContextoRcl &ctx, const CalculoRcl &calculo)
{
    EntradaAnexo3 e;
    // The rows and DIVISOR must come from the same context, or the printed unit would not match
    // the figures.
    e.linhas = calculo.linhas(ctx.divisor());
    e.MES = ctx.mes();
    e.Ano = ctx.ano();
    e.impressao = ctx.modelo().impressao;
    e.DIVISOR = ctx.divisor();
    e.NomeCliente = ctx.nomeCliente();
    e.RCL_IRRF = calculo.irrf;
    e.RCL_PACS = calculo.pacs;
    e.NOTA_EXP = ctx.pedido().notaExp;
    e.ERRATA = ctx.pedido().errata;
    return RelatorioAnexo3(conexao, e);
}

std::optional<relatorio::Relatorio> ExecutaModelo1(db::Conexao &conexao, ConexaoAnterior conexaoAnt, int mes,
                                                   const QString &pastaPrograma)
{
    if (mes < 1 || mes > 12) {
        avisa(QStringLiteral("Especifique o Mês de Referência!"));
        return std::nullopt;
    }
    // The other fields keep their defaults: divisor 1, earlier rows deleted, current exercise.
    PedidoRcl pedido;
    pedido.mes = mes;
    pedido.layout = Layout::Tribunal;
    pedido.pastaPrograma = pastaPrograma;
    std::optional<ContextoRcl> ctx;
    std::optional<Recusavel<CalculoRcl>> calculo;
    // A false result means an exception was already shown, and calculo may still be empty, so the
    // method returns before reading it.
    if (!semFalha([&] {
            auto v = valida(conexao, pedido);
            // The refusal is carried in calculo so that one warning below serves both validation
            // and computation.
            if (!v.aceito())
                calculo = Recusavel<CalculoRcl>::recusa(v.mensagem());
            else {
                ctx.emplace(std::move(v).valor());
                calculo = CalculaRcl(*ctx, ServicosRcl{conexao, std::move(conexaoAnt), {}});
            }
        }))
        return std::nullopt;
    if (!calculo->aceito()) {
        avisa(calculo->mensagem());
        return std::nullopt;
    }
    // Kept apart from the computation so that a database error while storing does not stop the
    // report.
    try {
        GravaRcl(conexao, *ctx, calculo->valor());
    } catch (const db::ErroBanco &e) {
        // Rolled back: the month keeps its earlier rows.
        TrataErroBanco(e.mensagem());
    }
    // The list starts at 0, so January is item 0; the month test at the top keeps the index in
    // range.
    return RelatorioModelo1(conexao, calculo->valor().reais, ItensMesReferencia().at(mes - 1),
                            ctx->modelo().impressao);
}

TDM_RREO_ANEXO3::TDM_RREO_ANEXO3(db::Conexao &conexao, ConexaoAnterior conexaoAnt, const PedidoRcl &pedido)
    : pedido_(pedido), conexao_(conexao), conexaoAnt_(std::move(conexaoAnt))
{
}

TDM_RREO_ANEXO3::~TDM_RREO_ANEXO3() = default;

const LinhasRcl &TDM_RREO_ANEXO3::linhas() const
{
    // Lets the method return a reference even before a run. A reference to computed rows is valid
    // only until the next run clears them.
    static const LinhasRcl nenhuma;
    return calculo_ ? calculo_->linhas(pedido_.divisor) : nenhuma;
}

QString TDM_RREO_ANEXO3::preparaContexto(const QString &anoReferencia)
{
    // valida repeats this test, but doing it first means a wrong month or divisor is told before a
    // wrong year text.
    if (QString recusa = RecusaDoPedido(pedido_); !recusa.isEmpty())
        return recusa;
    // A copy, so a reference year given for one run does not carry over to the next.
    PedidoRcl pedido = pedido_;
    if (!anoReferencia.isEmpty()) {
        if (!anoValido(anoReferencia))
            return QStringLiteral("Ano de referência inválido: \"%1\".").arg(anoReferencia);
        pedido.anoReferencia = anoReferencia.toInt();
    }
    auto v = valida(conexao_, pedido);
    if (!v.aceito())
        return v.mensagem();
    ctx_.emplace(std::move(v).valor());
    return {};
}

ResultadoRcl TDM_RREO_ANEXO3::CALCULA_ANEXO3(bool comImpressao, const QString &anoReferencia, bool naoSalva)
{
    const ResultadoRcl r = calcula(anoReferencia, naoSalva);
    // A failed print is shown by semFalha and does not change r, so the caller still sees
    // Calculado.
    if (r == ResultadoRcl::Calculado && comImpressao)
        semFalha([this] { IMPRIMIR(); });
    return r;
}

ResultadoRcl TDM_RREO_ANEXO3::calcula(const QString &anoReferencia, bool naoSalva)
{
    // Cleared first, so a refused or failed run cannot leave the previous run's rows to be printed
    // or stored.
    calculo_.reset();
    ctx_.reset();
    QString recusa;
    const bool ok = semFalha([&] {
        recusa = preparaContexto(anoReferencia);
        if (!recusa.isEmpty())
            return;
        // conexaoAnt_ is copied, not moved, because this object may run again.
        auto c = CalculaRcl(*ctx_, ServicosRcl{conexao_, conexaoAnt_, aoEnviar});
        if (!c.aceito()) {
            recusa = c.mensagem();
            return;
        }
        calculo_.emplace(std::move(c).valor());
        // Inside semFalha, so a store that throws makes the whole run Falhou and its rows are
        // dropped, unlike in ExecutaModelo1.
        if (!naoSalva)
            GravaRcl(conexao_, *ctx_, *calculo_);
    });
    if (ok && recusa.isEmpty())
        return ResultadoRcl::Calculado;
    // Only the rows are dropped. If validation had passed, ctx_ stays, and impressao and
    // indiceRestos still answer from its model.
    calculo_.reset();
    if (!ok)
        return ResultadoRcl::Falhou;
    avisa(recusa);
    return ResultadoRcl::Recusado;
}

// Does nothing without a computed run. Called directly, it lets exceptions through to the caller;
// only CALCULA_ANEXO3 wraps it.
void TDM_RREO_ANEXO3::IMPRIMIR()
{
    if (!ctx_ || !calculo_)
        return;
    const relatorio::Relatorio r = RelatorioRcl(conexao_, *ctx_, *calculo_);
    if (imprime)
        imprime(r);
}

// Meant for runs made with naoSalva. Storing again replaces the rows when the request has apaga
// set and otherwise adds a second set.
void TDM_RREO_ANEXO3::GRAVA_LINHAS()
{
    if (ctx_ && calculo_)
        GravaRcl(conexao_, *ctx_, *calculo_);
}

void TDM_RREO_ANEXO3::CRIA_XML_PI()
{
    ArquivosXml arquivos(conexao_, pedido_.pastaPrograma);
    CriaArquivoPI(arquivos);
}

// Uses no state of the object, so it can be called before any run.
db::Sql TDM_RREO_ANEXO3::RETORNA_RCL(int mes) const
{
    return TDmMontaAnexo3::retornaRclFiltro(mes);
}

} // namespace qorva::rcl
