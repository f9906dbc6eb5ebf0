// The demo municipality (2021, with 2020 before it) gives every part of the
// health, education and councillors' annexes something to show.
#include "AnexoVereadores.h"
#include "AnexosConstitucionais.h"
#include "ContextosAnexos.h"
#include "Gerador.h"
#include "Banco.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qorva;
using namespace qorva::relatorios;

namespace {

// Strictly above zero, so a total of exactly 0 fails the check just as a negative one does.
bool positivo(const Decimal &d) { return d > Decimal::deInteiro(0); }
bool negativo(const Decimal &d) { return d.negativo(); }

TEST(AnexosDemo, EveryPartOfTheAnnexesHasRows)
{
    // Declared before the connections and so destroyed after them: QTemporaryDir deletes the
    // folder given to the generator when it goes out of scope.
    QTemporaryDir pasta;
    datagen::Opcoes o;
    o.tamanho = datagen::Tamanho::Demonstracao;
    o.ano = 2021;
    o.pastaSaida = pasta.path();
    const auto r = datagen::gera(o);
    db::Conexao atual, anterior;
    atual.abre(r.baseAtual);
    anterior.abre(r.baseAnterior);
    const ContextoAnexo p = test::anexos::contextoAnexo(atual, test::anexos::pedidoAnexo(2021));
    const ServicosAnexo servicos = test::anexos::servicos(atual);

    const AnexoSaude s = CalculaAnexoSaude(p, servicos);
    EXPECT_FALSE(s.receita.linhas.empty());
    EXPECT_TRUE(positivo(s.receita.subtotal));
    EXPECT_FALSE(s.receitaFonte.linhas.empty());
    EXPECT_FALSE(s.despesa.linhas.empty());
    // Amounts that reduce the expenditure are carried with a minus sign, so here a negative value
    // is the sign that the demo data has them.
    EXPECT_TRUE(negativo(s.gastosAposen));
    EXPECT_TRUE(negativo(s.despLiqRendiASPS));
    EXPECT_TRUE(positivo(s.percentual));

    const AnexoEnsino1 e1 = CalculaAnexoEnsino1(p, servicos);
    EXPECT_TRUE(positivo(e1.receita.subtotal));
    EXPECT_FALSE(e1.receitaFonte.linhas.empty());
    EXPECT_FALSE(e1.despesa.linhas.empty());
    EXPECT_FALSE(e1.deducoes.retornoFundeb.zero());
    EXPECT_TRUE(negativo(e1.deducoes.despLiqRendim));
    EXPECT_TRUE(positivo(e1.deducoes.percentual));

    // This is the only annex computed with services that are also given the previous year's
    // connection; the others work from the current year alone.
    const AnexoEnsino2 e2 = CalculaAnexoEnsino2(p, test::anexos::servicos(atual, &anterior));
    EXPECT_TRUE(positivo(e2.receita.subtotal));
    EXPECT_FALSE(e2.despesa.linhas.empty());
    EXPECT_TRUE(negativo(e2.deducoes.despLiqRendim));
    EXPECT_TRUE(positivo(e2.receita60.subtotal));
    EXPECT_FALSE(e2.despesa60.linhas.empty());
    EXPECT_TRUE(positivo(e2.percentual60));
    EXPECT_TRUE(positivo(e2.rendimentosAnt));
    EXPECT_TRUE(positivo(e2.totalVI));
    EXPECT_FALSE(e2.despesaSuperavit.linhas.empty());

    ParametrosVereadores v;
    // The result of primeiro is dereferenced at once, so the generated database must have a row in
    // CADCLI.
    v.habitantes = atual.primeiro(QStringLiteral("SELECT HABITANTES FROM CADCLI"))->inteiro(0);
    EXPECT_GT(v.habitantes, 0);
    const AnexoVereadores c = CalculaAnexoVereadores(test::anexos::contextoVereadores(atual, p.pedido(), v), servicos);
    EXPECT_TRUE(positivo(c.totalRec));
    // One row of each type is enough; on failure the type that is missing gets printed.
    for (int tipo : {1, 2})
        EXPECT_TRUE(std::any_of(c.receita.begin(), c.receita.end(), [&](const auto &l) { return l.tipo == tipo; }))
            << tipo;
    EXPECT_FALSE(c.despesa.empty());
    EXPECT_FALSE(c.restos.empty());
    // The expenditure code is printed on failure, since a row without a name could not be told
    // apart otherwise.
    for (const auto &l : c.despesa)
        EXPECT_FALSE(l.nome.isEmpty()) << l.catecsub.toStdString();
    EXPECT_TRUE(positivo(c.percentual));
}

} // namespace
