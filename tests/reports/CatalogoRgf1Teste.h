#pragma once

// What the tests of the personnel-expenditure catalogues share: a catalogue
// line as the published tables give it, and the checks of a context's
// catalogue and sums against those tables.

#include "ModelosRgf1.h"
#include "MontaAnexoRgf1.h"

#include <QDate>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace qorva::test {

// How many times a statement binds v.
inline long Vezes(const qorva::db::Sql &s, const qorva::db::Valor &v)
{
    return std::count(s.valores().begin(), s.valores().end(), v);
}

// Whether a statement counts only what was accrued before dia: the
// condition once, its day bound (never written into the text).
inline bool ApuradoAntesDe(const qorva::db::Sql &s, const QDate &dia)
{
    return s.texto().count(QLatin1String(" AND B.DT_APURACAO < ? ")) == 1 && Vezes(s, dia) >= 1 &&
           !s.texto().contains(QLatin1String("DT_APURACAO < '"));
}

// How many LIKE patterns (bound text ending in '%') a statement binds.
inline long Padroes(const qorva::db::Sql &s)
{
    return std::count_if(s.valores().begin(), s.valores().end(), [](const qorva::db::Valor &v) {
        const auto *t = std::get_if<QString>(&v);
        return t && t->endsWith(QLatin1Char('%'));
    });
}

struct LinhaEsperada {
    int codigo;
    const char *niveis;
    const char *legenda;
    const char *tipo;
    const char *impressao;
};

// The catalogue of a context against the table; rows before linhasDespesa
// are "DESPESA", the rest "RCL"; every row carries the context's layout.
inline void confere(const qorva::rgf1::ContextoMontagem &ctx, const std::vector<LinhaEsperada> &esperado,
                    std::size_t linhasDespesa)
{
    const qorva::rgf1::LinhasRgf1 linhas = qorva::rgf1::ModelosRgf1::SetLinhasRelatorio(ctx);
    const std::string nome =
        std::to_string(ctx.RGF_ANO) + qorva::rcl::LetraLayout(ctx.RGF_LAYOUT_STN).toStdString() + ctx.RGF_UF.toStdString();
    ASSERT_EQ(linhas.size(), esperado.size()) << nome;
    for (std::size_t i = 0; i < esperado.size(); ++i) {
        const LinhaEsperada &e = esperado[i];
        const qorva::rgf1::LinhaRgf1 &l = linhas[i];
        EXPECT_EQ(l.CODIGO, e.codigo) << nome << " row " << i;
        EXPECT_EQ(QStringLiteral("%1.%2.%3").arg(l.NIVEL_1).arg(l.NIVEL_2).arg(l.NIVEL_3), QLatin1String(e.niveis))
            << nome << " " << e.codigo;
        EXPECT_EQ(l.DESCRICAO, QString::fromUtf8(e.legenda)) << nome << " " << e.codigo;
        EXPECT_EQ(l.FILTRO, QLatin1String(e.tipo)) << nome << " " << e.codigo;
        EXPECT_EQ(l.TIPO_IMPRESSAO, QLatin1String(e.impressao)) << nome << " " << e.codigo;
        EXPECT_EQ(l.TIPO_RELATORIO, i < linhasDespesa ? QStringLiteral("DESPESA") : QStringLiteral("RCL"))
            << nome << " " << e.codigo;
        EXPECT_EQ(l.LAYOUT_STN, qorva::rcl::LetraLayout(ctx.RGF_LAYOUT_STN)) << nome << " " << e.codigo;
    }
}

// The sums of the context's variant against the table, in order.
inline void confereSomas(const qorva::rgf1::ContextoMontagem &ctx, const std::vector<std::pair<int, const char *>> &esperado)
{
    const qorva::rgf1::CelulaModelo *c = qorva::rgf1::ModelosRgf1::CelulaDe(ctx);
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->fnSomas, nullptr);
    const auto &somas = c->fnSomas();
    const std::string nome =
        std::to_string(ctx.RGF_ANO) + qorva::rcl::LetraLayout(ctx.RGF_LAYOUT_STN).toStdString() + ctx.RGF_UF.toStdString();
    ASSERT_EQ(somas.size(), esperado.size()) << nome;
    for (std::size_t i = 0; i < esperado.size(); ++i) {
        EXPECT_EQ(somas[i].destino, esperado[i].first) << nome;
        EXPECT_STREQ(somas[i].formula, esperado[i].second) << nome;
    }
}

} // namespace qorva::test
