/*
 * Passes a generator's requests on to the two objects it was built with: Tdm gives the databases,
 * Execucao takes files, findings and captions. Both are held by reference, so they must outlive
 * this object.
 */
#include "ServicosPAD.h"

#include "BaseDados.h"

namespace qorva::pad {

// With daExecucao false, jaDaExecucao answers null even when a result is stored.
ServicosPAD::ServicosPAD(Tdm &dm, exportacao::Execucao &run, bool daExecucao)
    : dm_(dm), run_(run), emExecucao_(daExecucao)
{
}

db::Conexao &ServicosPAD::db() { return dm_.Conexao(); }

db::Conexao &ServicosPAD::dbAnterior() { return dm_.ConexaoAnt(); }

ArquivoPAD ServicosPAD::abreArquivo(const ContextoPAD &ctx, const QString &nome, const QString &legenda,
                                    FormatoCabecalho formato)
{
    return ArquivoPAD(run_, ctx, nome, legenda, formato);
}

bool ServicosPAD::GravaErro(const QString &SEQ, const QString &TIPO, const QString &ID, const QString &ERRO,
                            const QString &SOLUCAO)
{
    return run_.GravaErro(SEQ, TIPO, ID, ERRO, SOLUCAO);
}

void ServicosPAD::legenda(const QString &texto) { run_.legenda(texto); }

const std::vector<exportacao::LinhaStatus> &ServicosPAD::status() const { return run_.status(); }

} // namespace qorva::pad
