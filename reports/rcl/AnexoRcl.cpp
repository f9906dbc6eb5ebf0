#include "AnexoRcl.h"

#include "AppError.h"
#include "ImpressaoRcl.h"
#include "BaseDados.h"
#include "MessageSink.h"
#include "MontaAnexo3.h"
#include "TrataErro.h"
#include "funcoes.h"

#include <QStringList>

#include <algorithm>
#include <map>
#include <stdexcept>

namespace qorva::rcl {

namespace {

const QString kOutrosEscritores =
    QStringLiteral(" AND (TIPO_RELATORIO <> 'TRANSF') AND (TIPO_RELATORIO <> 'TRANSF_BANCADA') ");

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
    return QStringLiteral("S");
}

std::optional<Layout> LayoutDaLetra(const QString &letra)
{
    for (const Layout l : {Layout::Tribunal, Layout::Stn, Layout::TribunalX})
        if (letra == LetraLayout(l))
            return l;
    return std::nullopt;
}

QString MesTexto(int mes) { return QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0')); }

QString ComparacaoMes(Passada passada)
{
    return passada == Passada::AnoAtual ? QStringLiteral("<=") : QStringLiteral(">=");
}

db::Sql ComparaMes(const QString &coluna, Passada passada, int mes)
{
    return db::Sql(QStringLiteral("EXTRACT(MONTH FROM %1) %2 ?").arg(coluna, ComparacaoMes(passada)), {qint64(mes)});
}

void ConfereMes(int mes)
{
    if (mes < 1 || mes > 13)
        throw std::invalid_argument(QStringLiteral("mês de referência inválido: %1").arg(mes).toStdString());
}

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
    return valor.divided(Decimal::fromInt(divisor), 2, Rounding::HalfAwayFromZero);
}

db::Sql CondicaoVinculos(const QString &contas, const QString &coluna)
{
    db::Params valores;
    QStringList termos;
    for (const QString &item : contas.split(QLatin1Char(';'))) {
        const QString i = item.trimmed().toUpper();
        if (i.isEmpty())
            continue;
        // Cast, or the server would size the value by the characters of the link.
        termos << QStringLiteral("(%1 LIKE CAST(? AS VARCHAR(260)))").arg(coluna);
        valores.emplace_back(i + QLatin1Char('%'));
    }
    if (termos.isEmpty())
        return db::Sql(QStringLiteral("(1 = 0)"));
    return db::Sql(QStringLiteral("(") + termos.join(QStringLiteral(" OR ")) + QLatin1Char(')'), std::move(valores));
}

QString MensagemVinculosPacsRO(int anoAnterior)
{
    return QStringLiteral("A lista de vínculos do PACS/PSF (arquivo DESPSA_PESSOAL_RO.XML) não foi encontrada na base "
                          "de dados do exercício anterior (%1). Com o parâmetro PACS marcado, os meses de %1 são "
                          "calculados por essa lista: cadastre-a na base de %1 e gere o relatório novamente.")
        .arg(anoAnterior);
}

bool TemVinculos(const QString &contas)
{
    const QStringList itens = contas.split(QLatin1Char(';'));
    return std::any_of(itens.begin(), itens.end(), [](const QString &i) { return !i.trimmed().isEmpty(); });
}

FiltroVinculo FiltroVinculos(const QString &contas)
{
    return QStringLiteral(" AND ") + CondicaoVinculos(contas, QStringLiteral("(Y.VINGRUPO||Y.VINCODIGO)"));
}

std::optional<QString> ContasArquivo(db::Database &db, const QString &nome, bool importar, const QString &pasta)
{
    ArquivoXml arquivo;
    if (importar) {
        ArquivosXml(db, pasta).CARREGA_XML(arquivo, nome);
    } else {
        const auto row = db.first(db::Sql(QStringLiteral("select arquivo from xmlforfiles where nomearquivo = ?"), {nome}));
        if (!row)
            return std::nullopt;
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
            throw AppError(QStringLiteral("O arquivo %1 tem na lista de vínculos (campo CONTAS) um item de %2 "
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
    return [&tdm]() -> db::Database * {
        const QString anoAnt = QString::number(tdm.Mexer.trimmed().toInt() - 1);
        if (!Tdm::AbreConexaoAnoAnterior(anoAnt, QString()))
            return nullptr;
        try {
            return &tdm.ConexaoAnt();
        } catch (const db::DbError &) {
            return nullptr;
        }
    };
}

TDM_RREO_ANEXO3::TDM_RREO_ANEXO3(db::Database &conexao, ConexaoAnterior conexaoAnt, const PedidoRcl &pedido)
    : pedido_(pedido), recusa_(RecusaDoPedido(pedido)), mes_(MesTexto(pedido.mes)), layout_(LetraLayout(pedido.layout)),
      conexao_(conexao), conexaoAnt_(std::move(conexaoAnt))
{
    if (const auto c = conexao_.first(QStringLiteral("select mexer, est, CLNT1 from cadcli"))) {
        ano_ = c->text(0).trimmed().toInt();
        uf_ = c->text(1).trimmed();
        nomeCliente_ = c->text(2);
    }
    modelo_ = EscolheModelo(ano_, pedido_.layout, uf_);
}

TDM_RREO_ANEXO3::~TDM_RREO_ANEXO3() = default;

db::Database &TDM_RREO_ANEXO3::anterior()
{
    if (!ant_)
        throw AppError(QStringLiteral("A base de dados do exercício de %1 não foi encontrada.").arg(ano_ - 1));
    return *ant_;
}

db::Database *AnteriorQueResponde(const ConexaoAnterior &conexao)
{
    db::Database *a = conexao ? conexao() : nullptr;
    if (!a)
        return nullptr;
    try {
        a->first(QStringLiteral("select * from cadcli"));
        return a;
    } catch (const db::DbError &) {
        return nullptr;
    }
}

bool TDM_RREO_ANEXO3::TEM_ANO_ANTERIOR()
{
    ant_ = AnteriorQueResponde(conexaoAnt_);
    return ant_ != nullptr;
}

bool TDM_RREO_ANEXO3::CARREGA_PARAMETROS(const QString &anoReferencia)
{
    msg_.clear();
    // The previous year's database, probed silently; December needs none.
    temAnoAnterior_ = pedido_.mes == 12 ? false : TEM_ANO_ANTERIOR();
    anoReferencia_ = anoReferencia;
    msg_ = recusaDaReferencia();
    if (!msg_.isEmpty())
        return true;
    publicaContexto();
    // Before anything is read or imported: an exercise or state without a model.
    if (!modelo_) {
        msg_ = QStringLiteral("Não há modelo do Demonstrativo da Receita Corrente Líquida para o exercício %1, estado %2 "
                              "e layout %3.")
                   .arg(QString::number(ano_), uf_, layout_);
        return true;
    }
    // The month's rows are replaced when the run is stored (GRAVA_LINHAS).
    // Missing previous-year rows refuse the run, but the state's steps still
    // run and a refusal of theirs is the one told.
    msg_ = recusaSemAnoAnterior();
    if (const QString recusa = passosDoEstado(); !recusa.isEmpty()) {
        msg_ = recusa;
        return true;
    }
    indiceRestos_ = modelo_->linhaNegativa;
    return !msg_.isEmpty();
}

QString TDM_RREO_ANEXO3::recusaDaReferencia() const
{
    if (!recusa_.isEmpty())
        return recusa_;
    if (!anoReferencia_.isEmpty() && !anoValido(anoReferencia_))
        return QStringLiteral("Ano de referência inválido: \"%1\".").arg(anoReferencia_);
    return {};
}

void TDM_RREO_ANEXO3::publicaContexto()
{
    ctx_ = ContextoRcl{};
    ctx_.RCL_ANO = ano_;
    ctx_.RCL_LAYOUT_STN = pedido_.layout;
    ctx_.RCL_UF = uf_;
    ctx_.MES = pedido_.mes;
    ctx_.ANOREFERENCIA = anoReferencia_;
    ctx_.RCL_LINHAS = &linhasReais_;
    // The servers' contributions are left out unless the state's steps keep them.
    ctx_.RCL_FILTRO_CONTR = QStringLiteral(" AND (Y.CODRE NOT LIKE '1218.03%') AND (Y.CODRE NOT LIKE '1218.04%') ");
}

QString TDM_RREO_ANEXO3::recusaSemAnoAnterior() const
{
    if (temAnoAnterior_ || pedido_.mes == 12)
        return {};
    const auto r = conexao_.first(db::Sql(QStringLiteral("select first 1 CODIGO from ANEXO_RREO_03 where ANO = ? AND "
                                                         "MES = '12' AND LAYOUT_STN = ?") +
                                              kOutrosEscritores,
                                          {QString::number(ano_ - 1), layout_}));
    if (r)
        return {};
    return QStringLiteral("A base de ") + QString::number(ano_ - 1) +
           QStringLiteral(", bem como os valores digitados não foram encontrados.\rPor favor, digite os valores "
                          "do ano anterior DO ANEXO III na aba Digitação -> Digitação para Preenchimento de "
                          "Dados do Exercício Anterior.");
}

QString TDM_RREO_ANEXO3::passosDoEstado()
{
    const ParametrosEstado p{conexao_, ant_, ano_, pedido_.mes, pedido_.pastaPrograma};
    for (const PassoParametros passo : modelo_->passos)
        if (QString recusa = passo(p, ctx_); !recusa.isEmpty())
            return recusa;
    return {};
}

namespace {

std::map<QString, Decimal> porMes(const std::vector<db::Row> &rows)
{
    std::map<QString, Decimal> m;
    for (const db::Row &r : rows)
        m[r.text(QStringLiteral("MES"))] = r.decimal(QStringLiteral("VALOR"));
    return m;
}

} // namespace

void TDM_RREO_ANEXO3::CALCULA_LINHAS()
{
    db::Database &base = anoReferencia_.isEmpty() ? conexao_ : anterior();
    const std::map<int, db::Row> digitadas = linhasDigitadas();
    std::vector<LinhaRcl *> sql;
    for (LinhaRcl &l : linhasReais_)
        if (l.FILTRO == QLatin1String("SQL"))
            sql.push_back(&l);
    std::stable_sort(sql.begin(), sql.end(), [](const LinhaRcl *a, const LinhaRcl *b) { return a->CODIGO < b->CODIGO; });
    for (LinhaRcl *l : sql)
        calculaLinha(base, *l, digitadas);
    modelo_->somas(ctx_);
}

std::map<int, db::Row> TDM_RREO_ANEXO3::linhasDigitadas() const
{
    std::map<int, db::Row> digitadas;
    if (temAnoAnterior_ || pedido_.mes == 12)
        return digitadas;
    for (const db::Row &r : conexao_.query(db::Sql(
             QStringLiteral("select CODIGO, MES1, MES2, MES3, MES4, MES5, MES6, MES7, MES8, MES9, MES10, MES11, MES12 "
                            "from ANEXO_RREO_03 where ANO = ? AND MES = '12' AND LAYOUT_STN = ?") +
                 kOutrosEscritores,
             {QString::number(ano_ - 1), layout_})))
        digitadas.emplace(static_cast<int>(r.integer(0)), r);
    return digitadas;
}

std::vector<db::Row> TDM_RREO_ANEXO3::envia(db::Database &db, int codigo, bool passoAtual, const db::Sql &instrucao) const
{
    if (aoEnviar)
        aoEnviar(codigo, passoAtual, instrucao);
    return db.query(instrucao);
}

void TDM_RREO_ANEXO3::calculaLinha(db::Database &base, LinhaRcl &l, const std::map<int, db::Row> &digitadas)
{
    const bool negativa = l.CODIGO == indiceRestos_;
    auto sinal = [negativa](const Decimal &v) { return negativa ? -v : v; };
    auto doMapa = [&sinal](const std::map<QString, Decimal> &m) -> anexo::ValorDoMes {
        return [&m, &sinal](int k) -> std::optional<Decimal> {
            const auto it = m.find(IntZero(k, 2));
            if (it == m.end())
                return std::nullopt;
            return sinal(Arredonda(it->second, 2));
        };
    };

    const auto rows =
        envia(base, l.CODIGO, true,
              modelo_->Instrucao(ctx_, l.CODIGO, anoReferencia_.isEmpty(), Passada::AnoAtual, pedido_.mes));
    for (const db::Row &r : rows)
        if (r.text(QStringLiteral("MES")).isEmpty() && r.indexOf(QStringLiteral("VALOR_DOTACAO")) >= 0)
            l.DOT_ATUAL = sinal(Arredonda(r.decimal(QStringLiteral("VALOR_DOTACAO")), 2));
    const auto atuais = porMes(rows);

    std::map<QString, Decimal> anteriores;
    anexo::ValorDoMes doAnterior;
    if (temAnoAnterior_) {
        anteriores = porMes(envia(anterior(), l.CODIGO, false,
                                  modelo_->Instrucao(ctx_, l.CODIGO, false, Passada::AnoAnterior, pedido_.mes + 1)));
        doAnterior = doMapa(anteriores);
    } else if (auto it = digitadas.find(l.CODIGO); it != digitadas.end()) {
        // Typed values are taken as typed, not negated.
        const db::Row &r = it->second;
        doAnterior = [&r](int k) -> std::optional<Decimal> { return Arredonda(r.decimal(k), 2); };
    }
    l.TOTAL = anexo::ColocaMeses(l, pedido_.mes, doMapa(atuais), doAnterior);
}

ResultadoRcl TDM_RREO_ANEXO3::CALCULA_ANEXO3(bool comImpressao, const QString &anoReferencia, bool naoSalva)
{
    const ResultadoRcl r = calcula(anoReferencia, naoSalva);
    if (r == ResultadoRcl::Calculado && comImpressao) {
        try {
            IMPRIMIR();
        } catch (const FatalError &) {
            throw;
        } catch (const db::DbError &e) {
            TrataErroBanco(e.message());
        } catch (const AppError &e) {
            TrataErroBanco(e.message());
        } catch (const std::exception &e) {
            TrataErroBanco(QString::fromUtf8(e.what()));
        }
    }
    return r;
}

void TDM_RREO_ANEXO3::IMPRIMIR()
{
    const relatorio::Relatorio r = RelatorioAnexo3(conexao_, entradaDaImpressao());
    if (imprime)
        imprime(r);
}

EntradaAnexo3 TDM_RREO_ANEXO3::entradaDaImpressao() const
{
    EntradaAnexo3 e;
    e.linhas = linhas();
    e.MES = pedido_.mes;
    e.Ano = ano_;
    // Without a model nothing was computed: the plain print of no rows.
    e.impressao = modelo_ ? modelo_->impressao : ImpressaoModelo{};
    e.DIVISOR = pedido_.divisor;
    e.NomeCliente = nomeCliente_;
    e.RCL_IRRF = ctx_.RCL_IRRF;
    e.RCL_PACS = ctx_.RCL_PACS;
    e.NOTA_EXP = pedido_.notaExp;
    e.ERRATA = pedido_.errata;
    return e;
}

void TDM_RREO_ANEXO3::CRIA_XML_PI()
{
    ArquivosXml arquivos(conexao_, pedido_.pastaPrograma);
    CriaArquivoPI(arquivos);
}

ResultadoRcl TDM_RREO_ANEXO3::calcula(const QString &anoReferencia, bool naoSalva)
{
    linhasReais_.clear();
    linhasDivididas_.clear();
    try {
        if (CARREGA_PARAMETROS(anoReferencia)) {
            MostraMensagem(msg_, MessageKind::Warning, MessageButton::Ok);
            return ResultadoRcl::Recusado;
        }
        modelo_->catalogo(ctx_);
        CALCULA_LINHAS();
        if (pedido_.divisor != 1)
            divideLinhas();
        if (!naoSalva)
            GRAVA_LINHAS();
        return ResultadoRcl::Calculado;
    } catch (const FatalError &) {
        throw;
    } catch (const db::DbError &e) {
        TrataErroBanco(e.message());
    } catch (const AppError &e) {
        TrataErroBanco(e.message());
    } catch (const std::exception &e) {
        TrataErroBanco(QString::fromUtf8(e.what()));
    }
    linhasReais_.clear();
    linhasDivididas_.clear();
    return ResultadoRcl::Falhou;
}

void TDM_RREO_ANEXO3::divideLinhas()
{
    linhasDivididas_ = linhasReais_;
    for (LinhaRcl &l : linhasDivididas_) {
        if (l.FILTRO == QLatin1String("MES"))
            continue;
        l.TOTAL = Decimal();
        for (int k = 1; k <= 12; ++k) {
            l.mes(k) = DivideRcl(l.mes(k), pedido_.divisor);
            l.TOTAL += l.mes(k);
        }
        l.DOT_ATUAL = DivideRcl(l.DOT_ATUAL, pedido_.divisor);
    }
    ContextoRcl c = ctx_;
    c.RCL_LINHAS = &linhasDivididas_;
    modelo_->somas(c);
}

void TDM_RREO_ANEXO3::GRAVA_LINHAS()
{
    // Another user storing the same month at once would otherwise add a
    // second set: with no rows yet, the two deletes never meet.
    db::Transaction t(conexao_, db::ReservaEscrita{{QStringLiteral("ANEXO_RREO_03")}});
    if (pedido_.apaga) {
        const int ano = anoReferencia_.isEmpty() ? ano_ : ano_ - 1;
        conexao_.execute(db::Sql(QStringLiteral("delete from ANEXO_RREO_03 where MES = ? AND LAYOUT_STN = ? AND ANO = ?") +
                                     kOutrosEscritores,
                                 {mes_, layout_, QString::number(ano)}));
    }
    const QString insere = QStringLiteral(
        "INSERT INTO ANEXO_RREO_03 (NIVEL_1, NIVEL_2, NIVEL_3, CODIGO, MES, DESCRICAO, MES1, MES2, MES3, MES4, MES5, MES6, "
        "MES7, MES8, MES9, MES10, MES11, MES12, TOTAL, DOT_ATUAL, TIPO_RELATORIO, FILTRO, ANO, LAYOUT_STN, "
        "TIPO_IMPRESSAO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const LinhaRcl &l : linhasReais_) {
        db::Params p = {qint64(l.NIVEL_1), qint64(l.NIVEL_2), qint64(l.NIVEL_3), qint64(l.CODIGO), l.MES, l.DESCRICAO};
        for (int k = 1; k <= 12; ++k)
            p.emplace_back(l.mes(k));
        p.insert(p.end(), {l.TOTAL, l.DOT_ATUAL, l.TIPO_RELATORIO, l.FILTRO, l.ANO, l.LAYOUT_STN, l.TIPO_IMPRESSAO});
        conexao_.execute(db::Sql(insere, std::move(p)));
    }
    t.commit();
}

db::Sql TDM_RREO_ANEXO3::RETORNA_RCL(int mes) const
{
    return TDmMontaAnexo3::retornaRclFiltro(mes);
}

} // namespace qorva::rcl
