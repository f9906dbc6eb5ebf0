// The personnel-expenditure engine's stored files: the same routines as the
// current-net-revenue engine's, on this engine's connections.

#include "AnexoRgf1.h"

namespace qorva::rgf1 {

void TDM_RGF_ANEXO1::CARREGA_XML(rcl::ArquivoXml &destino, const QString &nome, bool anoAnterior)
{
    db::Conexao *db = anoAnterior ? rcl::AnteriorQueResponde(conexaoAnt_) : &conexao_;
    if (!db)
        return;
    rcl::ArquivosXml(*db, pedido_.pastaPrograma).CARREGA_XML(destino, nome);
}

bool TDM_RGF_ANEXO1::GRAVA_ARQUIVO_XML(const QString &nome)
{
    return rcl::ArquivosXml(conexao_, pedido_.pastaPrograma).GRAVA_ARQUIVO_XML(nome);
}

void TDM_RGF_ANEXO1::GRAVA_XML(const rcl::ArquivoXml &origem, const QString &nome)
{
    rcl::ArquivosXml(conexao_, pedido_.pastaPrograma).GRAVA_XML(origem, nome);
}

void TDM_RGF_ANEXO1::CRIA_XML_PI()
{
    rcl::ArquivosXml arquivos(conexao_, pedido_.pastaPrograma);
    rcl::CriaArquivoPI(arquivos);
}

} // namespace qorva::rgf1
