// The state steps of the personnel engine's parameters: RO's report flags
// with its community-health links of 2018, and PI's health-programme links of
// both years. The stored files are read by the current-net-revenue engine's
// routines, so that both annexes read the same lists the same way.

#include "AnexoRgf1.h"

namespace qorva::rgf1 {

namespace {

const QString kArquivoRO = QStringLiteral("DESPSA_PESSOAL_RO.XML");
const QString kArquivoPI = QStringLiteral("DESPSA_PESSOAL_PI.XML");

} // namespace

const QString kMensagemVinculosPI = QStringLiteral("Por favor, informar os vinculos (Grupo e Código) do PAC/PSF para a "
                                                   "geração do layout do Piauí no ANEXO III - RREO e ANEXO I - RGF");

bool PARAMETROS_RO(TDM_RGF_ANEXO1 &e)
{
    ContextoRgf1 &ctx = e.contexto();
    if (const auto p = e.conexao().first(QStringLiteral("select IRRF, PACS, VERBAS, PACS_RE_DESP from PARAMSTN"))) {
        ctx.IRRF = rcl::BandeiraSN(p->text(0).trimmed());
        ctx.PACS = rcl::BandeiraSN(p->text(1).trimmed());
        ctx.VERBAS = rcl::BandeiraSN(p->text(2).trimmed());
        ctx.PACS_RECEITA = p->text(3).trimmed() == QLatin1String("R");
    }
    // 2019 reads 2018's liquidations by the links its stored file lists; an
    // empty list matches none, a missing one refuses the run rather than
    // count nothing.
    if (ctx.PACS == true && e.temAnoAnterior() && e.ano() == 2019 && e.conexaoAnterior()) {
        const auto contas = rcl::ContasArquivo(*e.conexaoAnterior(), kArquivoRO, true, e.pastaPrograma());
        if (!contas) {
            e.recusa(rcl::MensagemVinculosPacsRO(e.ano() - 1));
            return true;
        }
        ctx.FILTRO_PACS_2018.contas = *contas;
    }
    return false;
}

bool PARAMETROS_PI(TDM_RGF_ANEXO1 &e)
{
    ContextoRgf1 &ctx = e.contexto();
    // Without the links the health programmes cannot be told apart: the run
    // is refused rather than deduct every or no linked commitment.
    const auto novo = rcl::ContasArquivo(e.conexao(), kArquivoPI, false, e.pastaPrograma());
    if (!novo || !rcl::TemVinculos(*novo)) {
        e.recusa(kMensagemVinculosPI);
        return true;
    }
    ctx.FILTRO_PI_NOVO.contas = *novo;
    if (e.temAnoAnterior() && e.conexaoAnterior()) {
        const auto antigo = rcl::ContasArquivo(*e.conexaoAnterior(), kArquivoPI, false, e.pastaPrograma());
        if (!antigo || !rcl::TemVinculos(*antigo)) {
            e.recusa(kMensagemVinculosPI);
            return true;
        }
        ctx.FILTRO_PI_ANTIGO.contas = *antigo;
    }
    return false;
}

} // namespace qorva::rgf1
