// The state steps of the personnel engine's parameters: RO's report flags
// with its community-health links of 2018, and PI's health-programme links of
// both years. The stored files are read by the current-net-revenue engine's
// routines, so that both annexes read the same lists the same way.

#include "PassosRgf1.h"

#include "AnexoRcl.h"

namespace qorva::rgf1 {

namespace {

const QString kArquivoRO = QStringLiteral("DESPSA_PESSOAL_RO.XML");
const QString kArquivoPI = QStringLiteral("DESPSA_PESSOAL_PI.XML");

db::Conexao *anteriorDe(const ServicosRgf1 &s) { return s.anterior ? s.anterior() : nullptr; }

} // namespace

const QString kMensagemVinculosPI = QStringLiteral("Por favor, informar os vinculos (Grupo e Código) do PAC/PSF para a "
                                                   "geração do layout do Piauí no ANEXO III - RREO e ANEXO I - RGF");

ContextoMontagem AchadosEstaduais::aplicadoA(ContextoMontagem ctx) const
{
    ctx.IRRF = IRRF;
    ctx.PACS = PACS;
    ctx.VERBAS = VERBAS;
    ctx.PACS_RECEITA = PACS_RECEITA;
    if (pacs2018)
        ctx.FILTRO_PACS_2018 = *pacs2018;
    if (piNovo)
        ctx.FILTRO_PI_NOVO = *piNovo;
    if (piAntigo)
        ctx.FILTRO_PI_ANTIGO = *piAntigo;
    return ctx;
}

AchadosEstaduais PARAMETROS_RO(const ContextoRgf1 &ctx, const ServicosRgf1 &servicos)
{
    db::Conexao *anterior = anteriorDe(servicos);
    const int ano = ctx.ano();
    AchadosEstaduais a;
    if (const auto p = servicos.conexao.primeiro(QStringLiteral("select IRRF, PACS, VERBAS, PACS_RE_DESP from PARAMSTN"))) {
        a.IRRF = rcl::BandeiraSN(p->texto(0).trimmed());
        a.PACS = rcl::BandeiraSN(p->texto(1).trimmed());
        a.VERBAS = rcl::BandeiraSN(p->texto(2).trimmed());
        a.PACS_RECEITA = p->texto(3).trimmed() == QLatin1String("R");
    }
    // 2019 reads 2018's liquidations by the links its stored file lists; an
    // empty list matches none, a missing one refuses the run rather than
    // count nothing.
    if (a.PACS == true && ano == 2019 && anterior) {
        const auto contas = rcl::ContasArquivo(*anterior, kArquivoRO, true, ctx.pedido().pastaPrograma);
        if (!contas) {
            a.recusa = rcl::MensagemVinculosPacsRO(ano - 1);
            return a;
        }
        a.pacs2018 = ListaVinculos{*contas};
    }
    return a;
}

AchadosEstaduais PARAMETROS_PI(const ContextoRgf1 &ctx, const ServicosRgf1 &servicos)
{
    db::Conexao *anterior = anteriorDe(servicos);
    const QString &pasta = ctx.pedido().pastaPrograma;
    AchadosEstaduais a;
    // Without the links the health programmes cannot be told apart: the run
    // is refused rather than deduct every or no linked commitment.
    const auto novo = rcl::ContasArquivo(servicos.conexao, kArquivoPI, false, pasta);
    if (!novo || !rcl::TemVinculos(*novo)) {
        a.recusa = kMensagemVinculosPI;
        return a;
    }
    a.piNovo = ListaVinculos{*novo};
    if (anterior) {
        const auto antigo = rcl::ContasArquivo(*anterior, kArquivoPI, false, pasta);
        if (!antigo || !rcl::TemVinculos(*antigo)) {
            a.recusa = kMensagemVinculosPI;
            return a;
        }
        a.piAntigo = ListaVinculos{*antigo};
    }
    return a;
}

} // namespace qorva::rgf1
