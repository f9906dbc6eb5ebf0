#include "RclDetalhada.h"

#include "Anexo12Meses.h"
#include "EmendasRgf1.h"

#include <algorithm>
#include <map>

namespace qorva::rgf1 {

using relatorio::Alinhamento;
using relatorio::Celula;
using relatorio::Coluna;
using relatorio::Grupo;
using relatorio::Linha;
using relatorio::SubRelatorio;

namespace {

using Meses = std::array<Decimal, 12>;

// Twelve month columns, as the month-placing routine fills a line's.
struct Colunas {
    Meses MESES{};
    Decimal &mes(int k) { return MESES[static_cast<std::size_t>(k - 1)]; }
};

constexpr auto kMeio = Arredondamento::MetadeLongeDoZero;

// The stored current-net-revenue rows of the run's month from its RCL line on
// (only that line with soLinha), in code order and without the rows other
// writers keep there (the legislative database's typed transfers), in the
// run's unit. Empty when the line is not known or nothing is stored.
std::vector<Meses> fonteRcl(const ContextoRgf1 &ctx, const ServicosRgf1 &servicos, const ParametrosRgf1 &p,
                            bool soLinha)
{
    bool ok = false;
    const int linha = p.linhaRcl.toInt(&ok);
    if (!ok)
        return {};
    const db::Sql s(QStringLiteral("SELECT MES1, MES2, MES3, MES4, MES5, MES6, MES7, MES8, MES9, MES10, MES11, MES12 "
                                   "FROM ANEXO_RREO_03 WHERE CODIGO ") +
                        (soLinha ? QStringLiteral("= ?") : QStringLiteral(">= ?")) +
                        QStringLiteral(" AND MES = ? AND ANO = ? AND LAYOUT_STN = ? AND (TIPO_RELATORIO <> 'TRANSF') "
                                       "AND (TIPO_RELATORIO <> 'TRANSF_BANCADA') ORDER BY CODIGO"),
                    {qint64(linha), ctx.mesTexto(), QString::number(ctx.ano()), rcl::LetraLayout(ctx.modelo().layoutRcl)});
    auto le = [&] {
        std::vector<Meses> fonte;
        for (const db::Registro &r : servicos.conexao.consulta(s)) {
            Meses meses{};
            for (int k = 0; k < 12; ++k)
                meses[static_cast<std::size_t>(k)] = r.nulo(k) ? Decimal() : rcl::DivideRcl(r.decimal(k), ctx.pedido().divisor);
            fonte.push_back(meses);
        }
        return fonte;
    };
    std::vector<Meses> fonte = le();
    // Computed and stored as the run would (never on a legislative database,
    // whose net revenue is typed); a refusal or failure was shown by that
    // engine and leaves the columns at 0.
    if (fonte.empty() && !p.baseLegislativa() &&
        CalculaRclDoMes(ctx, servicos) == ResultadoRgf1::Calculado)
        fonte = le();
    return fonte;
}

// The 2019 deduction: the receipts of item 1718.08 of the current year's
// months up to the reference month and of the previous year's after it (from
// its database, or the typed line 18 placed as the run places typed
// previous-year values), each in its column of the twelve-month window.
Meses deducao2019(const ContextoRgf1 &ctx, db::Conexao &conexao, const ApuracaoRgf1 &a)
{
    const int mes = ctx.mes();
    const int divisor = ctx.pedido().divisor;
    auto porMes = [divisor](db::Conexao &db, const db::Sql &s) {
        std::map<int, Decimal> valores;
        for (const db::Registro &r : db.consulta(s))
            if (!r.nulo(0) && !r.nulo(1))
                valores[static_cast<int>(r.inteiro(0))] = rcl::DivideRcl(r.decimal(1), divisor);
        return valores;
    };
    auto doMapa = [](const std::map<int, Decimal> &mapa) -> anexo::ValorDoMes {
        return [&mapa](int k) -> std::optional<Decimal> {
            const auto it = mapa.find(k);
            return it == mapa.end() ? std::nullopt : std::optional<Decimal>(it->second);
        };
    };
    const std::map<int, Decimal> atual =
        porMes(conexao, ReceitasDasEmendas(kEmendasIndividuais2019, "<=", mes, ctx.ano(), true));
    std::map<int, Decimal> anterior;
    if (mes < 12) {
        if (a.parametros.temAnoAnterior()) {
            anterior = porMes(*a.parametros.anterior, ReceitasDasEmendas(kEmendasIndividuais2019, ">=",
                                                                        a.primeiroMesAnterior(), ctx.ano() - 1, true));
        } else {
            const QString layout = rcl::LetraLayout(ctx.modelo().layoutDigitado);
            const auto r = conexao.primeiro(
                db::Sql(QStringLiteral("SELECT MES1, MES2, MES3, MES4, MES5, MES6, MES7, MES8, MES9, MES10, MES11, MES12 "
                                       "FROM ANEXO_RGF_01 WHERE CODIGO = 18 AND ANO = ? AND LAYOUT_STN = ?"),
                        {QString::number(ctx.ano() - 1), layout}) +
                a.parametros.filtroTipoEntidade);
            if (r)
                for (int k = 1; k <= 12; ++k)
                    anterior[k] = r->nulo(k - 1) ? Decimal() : rcl::DivideRcl(r->decimal(k - 1), divisor);
        }
    }
    Colunas d;
    anexo::ColocaMeses(d, mes, doMapa(atual), doMapa(anterior));
    return d.MESES;
}

Meses menos(const Meses &a, const Meses &b)
{
    Meses r{};
    for (std::size_t k = 0; k < 12; ++k)
        r[k] = a[k] - b[k];
    return r;
}

// Each column × percent / 100, to 2 decimals, half away from zero.
Meses percentual(const Meses &base, const Decimal &percent)
{
    Meses r{};
    for (std::size_t k = 0; k < 12; ++k)
        r[k] = (base[k] * percent).dividido(Decimal::deInteiro(100), 2, kMeio);
    return r;
}

} // namespace

RclDetalhada MONTA_RCL_DETALHADA(const ContextoRgf1 &ctx, const ServicosRgf1 &servicos, const ApuracaoRgf1 &apuracao)
{
    return MONTA_RCL_DETALHADA(ctx, servicos, apuracao, apuracao.parametros.linhaDtp);
}

RclDetalhada MONTA_RCL_DETALHADA(const ContextoRgf1 &ctx, const ServicosRgf1 &servicos, const ApuracaoRgf1 &apuracao,
                                 int linhaDtp)
{
    const LinhasRgf1 &linhas = apuracao.linhas;
    RclDetalhada d;
    d.limites = LinhasImpressas(linhas, QStringLiteral("RCL"));
    const CodigosLimites *c = &ctx.modelo().codigos;
    auto preenche = [&d](int codigo, const Meses &meses) {
        if (codigo == 0)
            return;
        for (LinhaRgf1 &l : d.limites)
            if (l.CODIGO == codigo)
                l.MESES = meses;
    };

    Meses rcl{};
    Meses deducao{};
    Meses baseLimites{};
    if (ctx.ano() == 2019) {
        const std::vector<Meses> fonte = fonteRcl(ctx, servicos, apuracao.parametros, true);
        if (!fonte.empty())
            rcl = fonte.front();
        // Only a catalogue with an amendment line deducts them.
        if (c && c->emendasIndividuais)
            deducao = deducao2019(ctx, servicos.conexao, apuracao);
        if (c) {
            preenche(c->rcl, rcl);
            preenche(c->emendasIndividuais, deducao);
            preenche(c->rclAjustada, menos(rcl, deducao));
        }
        // The limits of 2019 rest on the net revenue before the deduction.
        baseLimites = rcl;
    } else {
        const std::vector<Meses> fonte = fonteRcl(ctx, servicos, apuracao.parametros, false);
        // From the RCL line on, in code order: the individual amendments, the
        // revenue adjusted for debt, the group amendments, the adjusted revenue.
        auto linha = [&fonte](std::size_t i) { return i < fonte.size() ? fonte[i] : Meses{}; };
        rcl = linha(0);
        baseLimites = rcl;
        if (c) {
            preenche(c->rcl, rcl);
            preenche(c->emendasIndividuais, linha(1));
            preenche(c->emendasBancada, linha(3));
            if (c->rclAjustada) {
                baseLimites = linha(4);
                preenche(c->rclAjustada, baseLimites);
            }
        }
        rcl = baseLimites;
    }
    if (c) {
        const ParametrosRgf1 &p = apuracao.parametros;
        preenche(c->maximo, percentual(baseLimites, p.limiteMaximo));
        preenche(c->prudencial, percentual(baseLimites, p.limitePrudencial));
        preenche(c->alerta, percentual(baseLimites, p.limiteAlerta));
    }

    // The share of the expenditure over the base the DTP's percentage uses.
    const Meses base = menos(rcl, deducao);
    const auto despesa = std::find_if(linhas.begin(), linhas.end(), [linhaDtp](const LinhaRgf1 &l) {
        return l.TIPO_RELATORIO == QLatin1String("DESPESA") && l.FILTRO != QLatin1String("MES") &&
               l.CODIGO == linhaDtp;
    });
    if (linhaDtp != 0 && despesa != linhas.end()) {
        LinhaDtpDetalhe detalhe;
        detalhe.DESCRICAO = kDescricaoDtpDetalhe;
        for (int k = 1; k <= 12; ++k) {
            const Decimal &b = base[static_cast<std::size_t>(k - 1)];
            // A month without a base has no share.
            if (!b.zero())
                detalhe.MESES[static_cast<std::size_t>(k - 1)] =
                    (despesa->mes(k) * Decimal::deInteiro(100)).dividido(b, 2, kMeio);
        }
        d.detalhe = detalhe;
    }
    return d;
}

namespace {

// The widths shared by both tables, so that their months line up.
constexpr double kDescricao = 6;
constexpr double kValor = 1.5;
constexpr double kPercentual = 1.1;
constexpr double kTraco = 0.3;
constexpr double kMes = 1.2;

} // namespace

SubRelatorio SecaoDtpDetalhe(const LinhaDtpDetalhe &detalhe)
{
    SubRelatorio s;
    Coluna descricao{QString(), kDescricao + kValor + kPercentual + kTraco};
    descricao.quebra = true;
    s.colunas.push_back(descricao);
    Linha l;
    l.celulas.push_back(Celula::deTexto(detalhe.DESCRICAO));
    for (int k = 1; k <= 12; ++k) {
        s.colunas.push_back(Coluna{QString(), kMes, Alinhamento::Direita});
        const auto &v = detalhe.mes(k);
        l.celulas.push_back(v ? Celula::dePercentual(*v) : Celula::deTexto(QString()));
    }
    Grupo g;
    g.linhas.push_back(l);
    s.grupos.push_back(g);
    return s;
}

SubRelatorio SecaoLimitesMensais(const LinhasRgf1 &limites, const std::array<QString, 12> &meses)
{
    SubRelatorio s;
    Coluna apuracao{QStringLiteral("APURAÇÃO DO CUMPRIMENTO DO LIMITE LEGAL"), kDescricao};
    apuracao.quebra = true;
    s.colunas = {apuracao, Coluna{QStringLiteral("VALOR"), kValor, Alinhamento::Direita},
                 Coluna{QStringLiteral("% SOBRE RCL"), kPercentual, Alinhamento::Direita},
                 Coluna{QString(), kTraco, Alinhamento::Centro}};
    for (const QString &mes : meses)
        s.colunas.push_back(Coluna{mes, kMes, Alinhamento::Direita});
    Grupo g;
    for (const LinhaRgf1 &x : limites) {
        Linha l;
        l.celulas = {Celula::deTexto(x.DESCRICAO),
                     x.VALOR ? Celula::deValor(*x.VALOR) : Celula::deTexto(QString()),
                     x.PERC1 ? Celula::dePercentual(*x.PERC1) : Celula::deTexto(QString()),
                     Celula::deTexto(QStringLiteral("-"))};
        for (int k = 1; k <= 12; ++k)
            l.celulas.push_back(Celula::deValor(x.mes(k)));
        g.linhas.push_back(l);
    }
    s.grupos.push_back(g);
    return s;
}

void AcrescentaTabelasConferencia(relatorio::Relatorio &r, const ContextoRgf1 &ctx, const ServicosRgf1 &servicos,
                                  const ApuracaoRgf1 &apuracao, const std::array<QString, 12> &meses)
{
    const RclDetalhada d = MONTA_RCL_DETALHADA(ctx, servicos, apuracao);
    if (d.detalhe)
        r.secoes.push_back(SecaoDtpDetalhe(*d.detalhe));
    r.secoes.push_back(SecaoLimitesMensais(d.limites, meses));
}

} // namespace qorva::rgf1
