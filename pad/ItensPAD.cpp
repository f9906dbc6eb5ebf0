/*
 * Holds the fixed list of items the export can write, with each item's files and the condition for
 * writing it. The list is built once, on first use, and shared by all callers. Lookups compare
 * names without regard to letter case or surrounding blanks, so callers should not rely on an
 * item's position to recognize it.
 */
#include "ItensPAD.h"

namespace qorva::pad {

const std::vector<ItemPAD> &ItensPAD()
{
    using C = CondicaoItem;
    static const std::vector<ItemPAD> itens = [] {
        // Indices are left out of the table because they follow from the row order; inserting a
        // row renumbers those after it. A new file also counts towards kMaxArquivosPAD: 26 items
        // with one file and one with three make 29.
        struct Def {
            const char *nome;
            QStringList arquivos;
            C condicao;
        };
        const Def defs[] = {
            {"EMPENHO", {QStringLiteral("EMPENHO.txt")}, C::Sempre},
            {"LIQUIDAC", {QStringLiteral("LIQUIDAC.txt")}, C::Sempre},
            {"PAGAMENT", {QStringLiteral("PAGAMENT.txt")}, C::Sempre},
            {"BAL_REC", {QStringLiteral("BAL_REC.txt")}, C::NaoTipo2},
            {"RECEITA", {QStringLiteral("RECEITA.txt")}, C::NaoTipo2},
            {"BAL_DESP", {QStringLiteral("BAL_DESP.txt")}, C::Sempre},
            {"BAL_VER", {QStringLiteral("BAL_VER.txt")}, C::Sempre},
            {"BVER_ENC", {QStringLiteral("BVER_ENC.txt")}, C::SoDezembro},
            {"RD_EXTRA", {QStringLiteral("RD_EXTRA.txt")}, C::Sempre},
            {"DECRETO", {QStringLiteral("DECRETO.txt")}, C::Sempre},
            {"ORGAO", {QStringLiteral("ORGAO.TXT")}, C::Sempre},
            {"UNIORCAM", {QStringLiteral("UNIORCAM.TXT")}, C::Sempre},
            {"FUNCAO", {QStringLiteral("FUNCAO.TXT")}, C::Sempre},
            {"SUBFUNC", {QStringLiteral("SUBFUNC.TXT")}, C::Sempre},
            {"PROGRAMA", {QStringLiteral("PROGRAMA.TXT")}, C::Sempre},
            {"PROJATIV", {QStringLiteral("PROJATIV.TXT")}, C::Sempre},
            {"RUBRICA", {QStringLiteral("RUBRICA.txt")}, C::Sempre},
            {"RECURSO", {QStringLiteral("RECURSO.txt")}, C::Sempre},
            {"CREDOR", {QStringLiteral("CREDOR.TXT")}, C::Sempre},
            {"CTA_DISP", {QStringLiteral("CTA_DISP.txt")}, C::Sempre},
            {"CTA_OPER", {QStringLiteral("CTA_OPER.txt")}, C::NaoTipo2},
            {"BREC_ANT", {QStringLiteral("BREC_ANT.TXT")}, C::NaoTipo2},
            {"REC_ANT", {QStringLiteral("REC_ANT.txt")}, C::NaoTipo2},
            {"BRUB_ANT", {QStringLiteral("BRUB_ANT.txt")}, C::Sempre},
            {"BVER_ANT", {QStringLiteral("BVER_ANT.txt")}, C::Sempre},
            {"BVMOVANT", {QStringLiteral("BVMOVANT.TXT")}, C::Sempre},
            {"TCE_4111",
             {QStringLiteral("TCE_4111.txt"), QStringLiteral("CADASTRO.txt"), QStringLiteral("LEIAME.txt")},
             C::Sempre},
        };
        std::vector<ItemPAD> v;
        // The index equals the position in the vector, starting at 0 for EMPENHO.
        int i = 0;
        for (const auto &d : defs)
            v.push_back({i++, QString::fromLatin1(d.nome), d.arquivos, d.condicao});
        return v;
    }();
    return itens;
}

// The pointer leads into the static list, so it stays valid until the program ends and must not be
// deleted.
const ItemPAD *ItemPorNome(const QString &nome)
{
    for (const auto &item : ItensPAD())
        if (item.nome.compare(nome.trimmed(), Qt::CaseInsensitive) == 0)
            return &item;
    return nullptr;
}

bool usaArquivosAnoAnterior(const QString &nome)
{
    // By name, so that the list's order can change without another item
    // asking for the folder. The bimonthly movement (BVMOVANT) does not need it.
    static const QStringList itens{QStringLiteral("BREC_ANT"), QStringLiteral("REC_ANT"),
                                   QStringLiteral("BRUB_ANT"), QStringLiteral("BVER_ANT")};
    // Unknown names simply give false, so no prior check with ItemPorNome is needed.
    return itens.contains(nome.trimmed(), Qt::CaseInsensitive);
}

} // namespace qorva::pad
