/*
 * Counts the rows that twelve fixed tables hold for one scope and derives from the counts whether
 * the code tables, or four of the movement tables, are still empty for it. The counts travel as a
 * plain array, so the table list, the two emptiness tests and the labels are tied together by
 * index alone: moving a table in the list changes what the others read.
 */
#include "DadosAnteriores.h"

#include <QStringList>

namespace qorva::pad {

const std::array<TabelaContada, 12> &TabelasContadas()
{
    auto t = [](const char *tabela, const char *tipo, const char *escopo) {
        return TabelaContada{QString::fromLatin1(tabela), QString::fromLatin1(tipo), QString::fromLatin1(escopo)};
    };
    static const std::array<TabelaContada, 12> tabelas{
        t("QORVA_BREC_ANT", "TIPO", "CODENTGRP"),
        t("QORVA_REC_ANT", "TIPO", "CODENTGRP"),
        t("QORVA_BRUB_ANT", "TIPO", "CODENTGRP"),
        t("QORVA_BVER_ANT", "TIPO", "CODENTGRP"),
        t("QORVA_BVMOVANT", "TIPO", "CODENTGRP"),
        t("QORVA_FUNCAO", "FUNCTIPO", "FUNCCODENTGRP"),
        t("QORVA_ORGAO", "ORGTIPO", "ORGCODENTGRP"),
        t("QORVA_PROGRAMA", "PROGTIPO", "PROGCODENTGRP"),
        t("QORVA_PROJATIV", "PROJTIPO", "PROJCODENTGRP"),
        t("QORVA_RUBRICA", "RUBRTIPO", "RUBRCODENTGRP"),
        t("QORVA_SUBFUNCAO", "SUBFUNCTIPO", "SUBFUNCENTGRP"),
        t("QORVA_UNIORCAM", "UNITIPO", "UNICODENTGRP"),
    };
    return tabelas;
}

ContagemAnt GetQtdeRegistrosAnt(db::Conexao &db, const exportacao::Escopo &escopo)
{
    ContagemAnt c{};
    const auto &tabelas = TabelasContadas();
    for (std::size_t i = 0; i < tabelas.size(); ++i) {
        const TabelaContada &t = tabelas[i];
        // Table and column names cannot be bound as parameters, so they are joined into the text
        // from the fixed list; the scope's values are bound.
        const auto r = db.primeiro({QStringLiteral("SELECT COUNT(*) FROM ") + t.tabela + QStringLiteral(" WHERE ") +
                                     t.colunaTipo + QStringLiteral(" = ? AND ") + t.colunaEscopo +
                                     QStringLiteral(" = ?"),
                                 {escopo.TipoEntidade(), qint64(escopo.CodGrpEnt())}});
        c[i] = r ? r->inteiro(0) : 0;
    }
    return c;
}

bool HabilitaArqAuxCadAnt(const ContagemAnt &c)
{
    // Indexes 5 to 11 are the code tables; a single row in one of them gives false.
    for (std::size_t i = 5; i < 12; ++i)
        if (c[i] > 0)
            return false;
    return true;
}

bool HabilitaArqAuxMovAnt(const ContagemAnt &c, bool &ImpArqAntTabela)
{
    // Index 2 is left out on purpose. With c[3] = 4 and the others 0 the result is false and
    // ImpArqAntTabela becomes true; with only c[2] = 4 it is the reverse.
    const bool vazias = c[0] <= 0 && c[1] <= 0 && c[3] <= 0 && c[4] <= 0;
    ImpArqAntTabela = !vazias;
    return vazias;
}

bool HabilitaArqAuxCadAnt(db::Conexao &db, const exportacao::Escopo &escopo)
{
    return HabilitaArqAuxCadAnt(GetQtdeRegistrosAnt(db, escopo));
}

bool HabilitaArqAuxMovAnt(db::Conexao &db, const exportacao::Escopo &escopo, bool &ImpArqAntTabela)
{
    // The counting runs before the inner overload is entered, so an exception from it leaves
    // before the flag is written.
    return HabilitaArqAuxMovAnt(GetQtdeRegistrosAnt(db, escopo), ImpArqAntTabela);
}

QStringList RotulosQtdeRegistrosAnt(const ContagemAnt &c)
{
    static const char *const nomes[5] = {"BREC_ANT", "REC_ANT", "BRUB_ANT", "BVER_ANT", "BVMOVANT"};
    QStringList l;
    for (int i = 0; i < 5; ++i)
        l << QString::fromLatin1(nomes[i]) + QStringLiteral(" - ") + QString::number(c[static_cast<std::size_t>(i)]) +
                 QStringLiteral(" Registro(s)");
    return l;
}

} // namespace qorva::pad
