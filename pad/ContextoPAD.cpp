/*
 * Builds the read-only description of a run that the generators receive. The settings come from
 * the parameter row, or stay at their defaults without one; the context copies a finished draft,
 * and its path helpers join a file name to the output folder or the previous year's folder.
 */
#include "ContextoPAD.h"

#include "Execucao.h"

namespace qorva::pad {

ParametrosPAD ParametrosPAD::de(const std::optional<exportacao::LinhaParametros> &linha)
{
    ParametrosPAD p;
    if (!linha)
        return p;
    // A missing row and a row with another letter differ: without a row the reduced account stays,
    // while any value but "R" selects the accounting one.
    p.CampoConta = linha->CTA_DISP == QLatin1String("R") ? ColunaConta::Conta : ColunaConta::ContaContabil;
    p.FormaRecurso = FormaRecursoDoSIAPC(linha->SIAPC);
    p.RelacFicha = linha->CAD_RELAC_FICHA == QLatin1String("S");
    p.RubZeros = linha->RUBZEROS;
    p.Municipio = linha->MUNICIPIO;
    p.CampoContrato = linha->CONTRATO_PAD == QLatin1String("C") ? QStringLiteral("SUBSTRING(CTR.CODIGO FROM 1 FOR 4)")
                                                                : QStringLiteral("CTR.CONTRATONUM");
    // Only "N" selects the tables; any other value is the file form.
    p.importaDasTabelas = linha->FORMA_IMPORTA_ARQAUX == QLatin1String("N");
    p.PATH_ARQUIVO_EXEC_UG = linha->PATH_ARQUIVO_EXEC_UG;
    return p;
}

// The members are const, so this list is the only place to set them. A new field has to be added
// to the draft, here and in comTipoEntidade; left out of the latter, it would silently fall back
// to the draft's default in the copy that the generators get.
ContextoPAD::ContextoPAD(const RascunhoContextoPAD &r)
    : escopo(r.escopo), CNPJ(r.CNPJ), NOMEENTIDADE(r.NOMEENTIDADE), FILTRO_EMPRESA(r.FILTRO_EMPRESA),
      TIPO_ENTIDADE(r.TIPO_ENTIDADE), ano(r.ano), mes(r.mes), DtIni(r.DtIni), DtFim(r.DtFim),
      pastaSaida(r.pastaSaida), CaminhoTXTAnt(r.CaminhoTXTAnt), ImpArqAntTabela(r.ImpArqAntTabela),
      parametros(r.parametros)
{
}

ContextoPAD ContextoPAD::comTipoEntidade(int tipo) const
{
    return ContextoPAD(RascunhoContextoPAD{.escopo = escopo,
                                           .CNPJ = CNPJ,
                                           .NOMEENTIDADE = NOMEENTIDADE,
                                           .FILTRO_EMPRESA = FILTRO_EMPRESA,
                                           .TIPO_ENTIDADE = tipo,
                                           .ano = ano,
                                           .mes = mes,
                                           .DtIni = DtIni,
                                           .DtFim = DtFim,
                                           .pastaSaida = pastaSaida,
                                           .CaminhoTXTAnt = CaminhoTXTAnt,
                                           .ImpArqAntTabela = ImpArqAntTabela,
                                           .parametros = parametros});
}

QString ContextoPAD::caminho(const QString &arquivo) const { return exportacao::juntaCaminho(pastaSaida, arquivo); }

QString ContextoPAD::caminhoAnt(const QString &arquivo) const
{
    return exportacao::juntaCaminho(CaminhoTXTAnt, arquivo);
}

} // namespace qorva::pad
