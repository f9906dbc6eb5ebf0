// On a generated municipality the three ways to last year's bimonthly
// movement agree: this year's file exported and imported next year, the
// previous year's database, and the builder fed with that year's monthly
// trial balances.

#include "BaseDados.h"
#include "CargaArquivo.h"
#include "Configuracao.h"
#include "ConstrucaoBVMOVANT.h"
#include "Gerador.h"
#include "FixturePAD.h"
#include "GeraPAD.h"
#include "GeradoresBVMOVANT.h"
#include "DestinoMensagens.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qorva;
using namespace qorva::pad;

namespace {

void escreveIni(const QString &pasta, int ano)
{
    QFile f(pasta + QStringLiteral("/KVOL.INI"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(datagen::kvolIni(pasta, ano));
}

// The record lines without those whose twelve amounts are all zero, sorted.
QStringList comMovimento(const QStringList &linhas)
{
    QStringList r;
    for (const QString &l : linhas)
        if (l.mid(24) != QString(156, QLatin1Char('0')))
            r << l;
    r.sort();
    return r;
}

ValidacaoPAD valida(ExportacaoPAD &exp, int mes, const QStringList &itens, const QString &raiz)
{
    PedidoPAD p;
    p.gerarPor = exportacao::TipoEscopo::Entidade;
    p.empresa = QStringLiteral("1");
    p.mes = mes;
    p.itens = itens;
    p.raiz = raiz;
    ValidacaoPAD v = exp.valida(p);
    EXPECT_FALSE(v.recusado) << v.mErro.join(QLatin1Char('\n')).toStdString();
    return v;
}

} // namespace

TEST(BvmovantRotas, TheThreeRoutesGiveTheSameMovement)
{
    QTemporaryDir pasta, saida, erros, anterior;
    datagen::Opcoes o;
    o.tamanho = datagen::Tamanho::Pequeno;
    o.ano = 2025;
    o.pastaSaida = pasta.path();
    datagen::gera(o);
    DestinoMensagensGravadas mensagens;
    DestinoMensagensNoEscopo escopoMensagens(&mensagens);

    // In 2024: the month runs' trial balances and this year's movement file.
    QStringList balancetes;
    {
        escreveIni(pasta.path(), 2024);
        definePastaDoPrograma(pasta.path());
        Tdm dm;
        ExportacaoPAD exp(dm, nullptr, erros.path());
        for (int mes = 1; mes <= 12; ++mes) {
            const QString item = mes == 12 ? QStringLiteral("BVER_ENC") : QStringLiteral("BAL_VER");
            const ValidacaoPAD v = valida(exp, mes, {item}, saida.path());
            exp.GERA_PAD(v.contexto.value(), {item});
            const QString arquivo = v.contexto.value().caminho(item + QStringLiteral(".txt"));
            ASSERT_TRUE(QFile::exists(arquivo)) << arquivo.toStdString();
            balancetes << arquivo;
        }
        const ValidacaoPAD v = valida(exp, 12, {QStringLiteral("BVMOVANT")}, saida.path());
        ASSERT_TRUE(BVMOVANT(v.contexto.value(), exp.servicos(), 1));
        ASSERT_TRUE(QFile::copy(v.contexto.value().caminho(QStringLiteral("BVMOVANT_2024.TXT")),
                                anterior.filePath(QStringLiteral("BVMOVANT_2024.TXT"))));
    }

    // In 2025.
    escreveIni(pasta.path(), 2025);
    definePastaDoPrograma(pasta.path());
    Tdm dm;
    ExportacaoPAD exp(dm, nullptr, erros.path());
    ValidacaoPAD v = valida(exp, 3, {QStringLiteral("BVMOVANT")}, saida.path());
    test::ContextoDeTeste ctx(v.contexto.value());
    auto escreve = [&](bool tabela) {
        ctx.ImpArqAntTabela = tabela;
        EXPECT_TRUE(BVMOVANT(ctx, exp.servicos(), 2));
        return test::registrosPAD(ctx.caminho(QStringLiteral("BVMOVANT.TXT")), kTamanhoBVMOVANT);
    };

    // The old form, from the 2024 database.
    const QStringList base = comMovimento(escreve(false));
    ASSERT_GT(base.size(), 10);

    // The exported file imported into the table.
    ContextoCarga carga;
    carga.CaminhoTXTAnt = anterior.path();
    carga.escopo = ctx.escopo;
    carga.CNPJ = ctx.CNPJ;
    carga.exercicio = 2025;
    const ResultadoAnt r = CARGA_ARQUIVO(dm.Conexao(), carga, QStringLiteral("BVMOVANT_2024.TXT"));
    ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
    EXPECT_EQ(comMovimento(escreve(true)), base);

    // The builder fed with the twelve monthly trial balances.
    const ResultadoAnt b =
        CriaArquivoBVMOVANT(dm.Conexao(), {ctx.escopo, ctx.CNPJ, 2025, PerIncorpBalVer(2025)}, balancetes);
    ASSERT_TRUE(b.ok) << b.mensagem.toStdString();
    EXPECT_EQ(comMovimento(escreve(true)), base);
}
