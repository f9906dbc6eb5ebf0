/*
 * Holds the fixed table of LicitaCon output files and looks up an entry by name. The rows are
 * spelled out once, in run order, and turned into items on first use; the lookup and every other
 * caller then share that one list.
 */
#include "ItensLicitaCon.h"

namespace qorva::licitacon {

QString ItemLicitaCon::tipo() const
{
    // Cuts at the last dot, so "PESSOAS.txt" gives "PESSOAS"; a name without a dot comes back
    // whole.
    const qsizetype ponto = arquivo.lastIndexOf(QLatin1Char('.'));
    return ponto < 0 ? arquivo : arquivo.left(ponto);
}

const std::vector<ItemLicitaCon> &ItensLicitaCon()
{
    // Built once and kept until the program ends, which is what lets ItemLicitaConPorNome hand out
    // pointers into it.
    static const std::vector<ItemLicitaCon> itens = [] {
        struct Linha {
            const char *numero, *nome, *gerador;
        };
        // The row order is the run order, and the number of rows must stay equal to
        // kTotalArquivosLicitaCon.
        const Linha linhas[] = {
            {"1.1", "PESSOAS", "GeraPessoas"},
            {"1.2", "MEMBROCONS", "GeraMembroCons"},
            {"1.3", "COMISSAO", "GeraComissao"},
            {"1.4", "MEMCOMISSAO", "GeraMemComissao"},
            {"2.1", "LICITACAO", "GeraLicitacao"},
            {"2.2", "LICITANTE", "GeraLicitante"},
            {"2.3", "DOTACAO_LIC", "GeraDotacaoLic"},
            {"2.4", "EVENTO_LIC", "GeraEventoLic"},
            {"2.5", "DOCUMENTO_LIC", "GeraDocumentoLic"},
            {"3.1", "LOTE", "GeraLote"},
            {"3.2", "ITEM", "GeraItem"},
            {"4.1", "PROPOSTA", "GeraProposta"},
            {"4.2", "LOTE_PROP", "GeraLoteProp"},
            {"4.3", "ITEM_PROP", "GeraItemProp"},
            {"5.1", "CONTRATO", "GeraContrato"},
            {"5.2", "DOTACAO_CON", "GeraDotacaoCon"},
            {"5.3", "EVENTO_CON", "GeraEventoCon"},
            {"5.4", "DOCUMENTO_CON", "GeraDocumentoCon"},
            {"5.5", "RESPONSAVEL_CON", "GeraResponsavelCon"},
            {"6.1", "LOTE_CON", "GeraLoteCon"},
            {"6.2", "ITEM_CON", "GeraItemCon"},
            {"7.1", "ALTERACAO", "GeraAlteracao"},
        };
        std::vector<ItemLicitaCon> v;
        for (const Linha &l : linhas) {
            const QString nome = QString::fromLatin1(l.nome);
            v.push_back({nome + QStringLiteral(".txt"),
                         QString::fromLatin1(l.numero) + QStringLiteral(". ") + nome + QLatin1Char(' '),
                         QString::fromLatin1(l.gerador)});
        }
        return v;
    }();
    return itens;
}

// The file name must carry its extension: "pessoas.TXT" and "gerapessoas" are found, "PESSOAS"
// alone is not.
const ItemLicitaCon *ItemLicitaConPorNome(const QString &nome)
{
    const QString n = nome.trimmed();
    for (const ItemLicitaCon &i : ItensLicitaCon())
        if (i.gerador.compare(n, Qt::CaseInsensitive) == 0 || i.arquivo.compare(n, Qt::CaseInsensitive) == 0)
            return &i;
    return nullptr;
}

} // namespace qorva::licitacon
